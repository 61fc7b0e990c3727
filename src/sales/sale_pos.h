#pragma once

#include <QString>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "sales/sale_pos_store.h"

class QCheckBox;
class QLineEdit;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace sales {

// The cash desk "صندوق فروش & فروش ": a second entry screen for ordinary sales invoices, built for
// the keyboard and the barcode scanner. One row per scanned unit at the item's base price; F2
// saves, F5 starts the next sale with the same buyer, agent, warehouse and centre; F3 and F4
// take a discount and the customer's payment for display. It shows and walks every sales
// invoice of the company; the store (sale_pos_store.h) writes and deletes them.
class sale_pos : public documents::document_screen {
    Q_OBJECT
public:
    explicit sale_pos(session_state& session, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }
    QString saved_text() const override { return {}; }

    // The sale as the screen shows it.
    pos_sale read_sale() const;
    // The total of the rows' prices, shown in `sum_amount`.
    void compute_pos_total();

protected:
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    bool keep_typed_after_save(const QString& code) override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void apply_rights() override;
    void mode_changed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void bind_lists();
    void look_up_barcode(int row);
    void delete_sale();
    void find_factor();
    void open_figure(QLineEdit* box);
    sale_pos_store store();

    QLineEdit* box(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;
    QCheckBox* check(const char* name) const;

    lookup_lists lookups_;
    widgets::data_grid* lines_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    bool loaded_final_ = false;
    documents::document_identity identity_;
    QString loaded_factor_;
    std::optional<pos_save_outcome> saved_;  // the last save, until the screen takes it
    db::row_set agents_;
};

void register_sale_pos_screen();

}  // namespace sales

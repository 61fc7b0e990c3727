#pragma once

#include <QString>

#include "documents/document_screen.h"
#include "sales/sale_proforma_store.h"

class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace sales {

// The serial of the pro-forma the next opening of the screen shows (0: the last one).
qint64& open_pish_serial();

// The sales pro-forma screen "پيش فاكتور فروش": one pro-forma of the active company at a time;
// its header (date, buyer, warehouse, centre, remark), its terms, its lines grid `SSDBGrid1` and
// totals. Load, save, delete and conversion come from the pro-forma store, the checks from
// check_proforma.
class sale_sanad_pish : public documents::document_screen {
    Q_OBJECT
public:
    explicit sale_sanad_pish(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the checks run on the pro-forma read back (save_record)
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }  // the store's delete names its own refusals

    // The pro-forma shown, as read back from the controls.
    sale_proforma read_proforma();
    // The pro-forma as last loaded or saved.
    const loaded_proforma& loaded() const { return loaded_; }

protected:
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void mode_changed() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }

private:
    sale_proforma_store store();
    void delete_proforma();
    void open_request();
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    void search();
    void show_result_lines();
    std::vector<qint64> listed_serials() const;
    void convert_listed_to_invoices();
    void convert_listed_to_goods_requests();
    void print_listed_proformas();
    void tab_shown(int index) override;
    void copy_lines_of(QLineEdit* copy_box);
    void open_finalising();
    void on_cell_changed(int row, const QString& column);
    void show_totals();
    void show_buyer();
    QLineEdit* box(const char* name) const;

    loaded_proforma loaded_;
    widgets::data_grid* lines_ = nullptr;
    QWidget* entry_page_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* result_lines_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
};

// Registers the pro-forma screen with the main window's screen registry.
void register_proforma_screens();

}  // namespace sales

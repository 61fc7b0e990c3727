#pragma once

// The cheque screens: cheque receipts (`nagad_sanad_res_check`, one row per received cheque in
// the cheque grid, with the state history of the current cheque) and cheque payments
// (`nagad_sanad_pay_check`, one issued cheque in plain fields, with its delivery, collection and
// return marks). Both on the document-screen frame: navigation by serial, new, save, delete with
// renumbering, and the search tab with its list. No menu item opens them; other screens open
// them by name on a chosen document (open_cheque_serial).

#include <QtGlobal>
#include <optional>

#include "documents/document_identity.h"
#include "documents/document_screen.h"
#include "treasury/cheque_record.h"
#include "treasury/cheque_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace treasury {

// The serial the next opening of a cheque screen shows (set by the screen that opens it).
qint64& open_cheque_serial(int kind);

void register_cheque_screens();

class cheque_screen : public documents::document_screen {
    Q_OBJECT
public:
    cheque_screen(session_state& session, int kind, qint64 open_serial = 0, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    // The document as the controls hold it.
    cheque_document read_document() const;

protected:
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override;
    void mode_changed() override;

private:
    cheque_store store();
    void build();
    QWidget* build_receipt_fields(QWidget* page);
    QWidget* build_payment_fields(QWidget* page);
    QWidget* build_search_tab();
    QWidget* build_settlements(QWidget* page);
    void show_links(const std::vector<settlement_link>& links);
    std::vector<settlement_link> read_links(const QString& cheque) const;
    void show_document(const cheque_document& d);
    void show_history();
    void run_search();
    void print_leaf();
    QString account_text(qint64 serial) const;
    qint64 account_serial(const QString& text) const;

    int kind_;
    std::vector<account_choice> accounts_;
    documents::document_identity identity_;
    // The settlement grids: what the document's cheques pay for.
    struct settlement_grid {
        widgets::data_grid* grid = nullptr;
        bool statement_kind = false;  // statements and petty cash
        bool sales_side = true;       // the number goes to `zavlin` (else `kharid`)
        int vagozar = 0;              // 1: the grids of cheques passed on
    };
    std::vector<settlement_grid> settlements_;
    QLineEdit* serial_ = nullptr;
    QLineEdit* barg_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QLineEdit* person_ = nullptr;
    QLineEdit* babat_ = nullptr;
    QComboBox* account_list_ = nullptr;  // receiving place (receipts) or paying account (payments)
    widgets::data_grid* cheques_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    QPushButton* final_ = nullptr;
    // Payments.
    QLineEdit* money_ = nullptr;
    QLineEdit* number_ = nullptr;
    widgets::jalali_date_edit* due_ = nullptr;
    QCheckBox* hamel_ = nullptr;
    QCheckBox* other_ = nullptr;
    QLineEdit* attach_ = nullptr;
    QCheckBox* tahvil_ = nullptr;
    QCheckBox* vosol_ = nullptr;
    QCheckBox* return_ = nullptr;
    widgets::jalali_date_edit* vosol_date_ = nullptr;
    QLineEdit* sorat_bank_ = nullptr;
    // Search.
    widgets::jalali_date_edit* due_from_ = nullptr;
    widgets::jalali_date_edit* due_to_ = nullptr;
    QComboBox* state_filter_ = nullptr;
    widgets::data_grid* results_ = nullptr;
};

}  // namespace treasury

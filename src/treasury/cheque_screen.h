#pragma once

// The cheque screens: cheque receipts (`nagad_sanad_res_check`, one row per received cheque in
// the cheque grid, with the state history of the current cheque) and cheque payments
// (`nagad_sanad_pay_check`, one issued cheque in plain fields, with its delivery, collection and
// return marks). Both on the document-screen frame: navigation by serial, new, save, delete with
// renumbering, the search tab with its list, the look-up boxes of the document (person, centre,
// project, counter account, cash-flow category, currency, description), the settlement grids,
// the automation tab, the pictures tab, the batch finalisation, the review and the referral.
// The received-cheque screen adds the row tools of the cheque grid, the serial cheque series and
// the history tools (voucher numbers written, a history row removed, the voucher opened).

#include <QtGlobal>
#include <optional>

#include "documents/document_identity.h"
#include "treasury/treasury_document_screen.h"
#include "library/lookup_catalogue.h"
#include "treasury/cash/cash_store.h"
#include "treasury/cheque_record.h"
#include "treasury/cheque_store.h"
#include "treasury/review/review_store.h"
#include "treasury/treasury_screen_parts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace treasury {

class treasury_search_panel;

void register_cheque_screens();

class cheque_screen : public treasury_screen_over<cheque_store, cheque_document> {
    Q_OBJECT
public:
    // The entry screen on `open_serial` (0 or gone: the last one). With `review`, the review of a
    // referred document: the screen read-only under the review's name (`nagad_sanad_res_check_view`,
    // `nagad_sanad_pay_check_view`), without the search and list tabs, with the reply area for
    // `review` in its automation tab and without the user's cashier confinement. On a cheque
    // payment the reviewer sets the approval marks and the delivery mark, each by its right;
    // nothing else writes.
    cheque_screen(session_state& session, int kind, qint64 open_serial = 0, const review_context* review = nullptr,
                  QWidget* parent = nullptr);

    // The document as the controls hold it; throws a refusal for an amount that is no number.
    cheque_document read_document() const;

    // The history tools of the received-cheque screen (`m_update1`, `m_delete1`).
    void save_history_vouchers();
    void delete_history_row();

protected:

    bool chk_sanad() override;
    void empty_file() override;
    // Empties the counter accounts, cash-flow category, contract, currency, book number and the
    // settlement grids with their totals.
    void clear_document_details();
    void copy_to_mem() override {}
    bool chk_exist() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    void mode_changed() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // With the settings' F2/F5 keys on, F2 saves and F5 starts a new document.
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void use_review_mode(const review_context& review);
    cheque_store store() override;
    cheque_save_options save_options();
    bool receipt() const { return kind_ == cheque_receipt_kind; }
    void build();
    QWidget* build_header(QWidget* page);
    QWidget* build_receipt_fields(QWidget* page);
    QWidget* build_payment_fields(QWidget* page);
    // The payment review's frames and pages as its own design has them.
    void arrange_payment_review();
    // The receipt review's frames as its own design has them.
    void arrange_receipt_review();
    // The received cheques' entry page: the cancelled mark in its own frame, the referral button
    // and the cashier label on the cheque page, the header's picture button.
    void arrange_receipt_entry(QWidget* entry);
    // The issued-cheque entry screen's own arrangement of the pieces the screens share.
    void arrange_payment_entry();
    QWidget* build_references(QWidget* page);
    QWidget* build_history_tab();
    QWidget* build_search_tab();
    QWidget* build_settlements(QWidget* page, bool statements);
    void bind_lookups();
    void bind_cheque_drop_downs();
    // The transfer account list `moein_DropDown` of the cheque grid: the company's accounts of the
    // kind (`accounts`), else every ledger account.
    void bind_transfer_accounts(const db::row_set& accounts);
    void bind_marks();
    bool may_set_mark(const QCheckBox* box);
    void show_links(const std::vector<settlement_link>& links);
    std::vector<settlement_link> read_links(const QString& cheque) const;
    void show_document(const cheque_document& d) override;
    void show_history();
    void show_cheque_total();
    void insert_cheque_row();
    void delete_cheque_rows();
    void open_series();
    // m_calc: the criteria checked against the user's confinement, the list filled.
    void run_search();
    // The list filled again by the criteria of the last search (after a save or a delete).
    void fill_results();
    // `sum_sum_res` placed under the list's amount column.
    void place_list_total();
    void print_leaf();
    QString account_text(qint64 serial) const;
    // The text of any account of the company, one the user is not offered too (the history).
    QString any_account_text(qint64 serial) const;
    qint64 account_serial(const QString& text) const;

    bool f2f5_ = false;    // the settings' F2/F5 keys, read when the screen opens
    std::optional<cheque_settings> settings_;  // the company's settings as the screen opened
    mutable std::vector<int> cheque_rows_;  // the grid row of each cheque read_document() read
    int shown_final_ = 0;  // the final mark of the document shown, saved back as it was
    lookup_lists lookups_;
    // The settlement grids: what the document's cheques pay for.
    struct settlement_grid {
        widgets::data_grid* grid = nullptr;
        bool statement_kind = false;  // statements and petty cash
        bool sales_side = true;       // the number goes to `zavlin` (else `kharid`)
        int vagozar = 0;              // 1: the grids of cheques passed on
    };
    std::vector<settlement_grid> settlements_;
    // The links as loaded. A link that no grid shows is written back as it was; a link a grid
    // shows keeps, through the save, the columns its grid rows do not hold.
    std::vector<settlement_link> stored_links_;
    // The settlement grids that show a link: the sales-side grid when it names a sales invoice
    // (statement), the purchase-side grid when it names a purchase (advance); both, or none.
    std::vector<int> grids_of(const settlement_link& l) const;
    std::vector<std::pair<widgets::data_grid*, QLineEdit*>> totals_;  // each grid with its total box
    void show_settlement_totals();
    // `check_list` on the `check` column of a received document's settlement grid.
    void attach_cheque_choices(widgets::data_grid* grid, bool passed_on);
    QLineEdit* serial_ = nullptr;
    QLineEdit* barg_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    // The look-up boxes and their hidden name and code fields.
    widgets::lookup_combo* person_list_ = nullptr;
    QLineEdit* mperson_ = nullptr;
    QLineEdit* person_ = nullptr;  // `mperson_code`
    QLineEdit* mno_person_ = nullptr;
    widgets::lookup_combo* center_list_ = nullptr;
    QLineEdit* mcenter_ = nullptr;
    QLineEdit* center_ = nullptr;
    widgets::lookup_combo* projeh_list_ = nullptr;
    QLineEdit* mprojeh_ = nullptr;
    QLineEdit* projeh_ = nullptr;
    widgets::lookup_combo* moein_list_ = nullptr;
    widgets::lookup_combo* moein_vaghozar_ = nullptr;  // received cheques: `moein_list_vaghozar`
    widgets::lookup_combo* sorat_list_ = nullptr;
    QLineEdit* sorat_ = nullptr;
    widgets::lookup_combo* gharar_ = nullptr;
    QLineEdit* hasab_ = nullptr;  // `list_hasab_sanad`
    QLineEdit* vosol_hasab_ = nullptr;  // issued cheques: `list_hasab_sanad1`, the collection's voucher
    QLineEdit* daftar_ = nullptr;       // issued cheques: `mdaftar`
    QComboBox* no_dollar_ = nullptr;
    QLineEdit* dollar_ = nullptr;
    QLineEdit* dollar_change_ = nullptr;
    QComboBox* account_list_ = nullptr;  // receiving place (receipts) or paying account (payments)
    QCheckBox* batel_ = nullptr;
    QCheckBox* control_red_ = nullptr;
    QCheckBox* control_green_ = nullptr;
    QPushButton* final_ = nullptr;
    // Receipts.
    widgets::data_grid* cheques_ = nullptr;
    QLineEdit* sum_money_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::grid_drop_down* person_dropdown_ = nullptr;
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
    automation_grids automation_;
    // Search.
    treasury_search_panel* search_ = nullptr;
    cash_search searched_;  // the criteria the list was filled by
    QLabel* sum_sum_res_ = nullptr;
    QWidget* sum_strip_ = nullptr;  // holds `sum_sum_res` under the list's amount column
    bool marks_cleared_ = false;    // the screen was cleared for no document since the last new one
};

}  // namespace treasury

#pragma once

#include <QString>
#include <optional>

#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "library/sale_price_queries.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_request_rules.h"
#include "sales/sale_request_store.h"

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace sales {

// The columns of the referral grid `SSDBGrid_auto` of a document's automation tab: sender, date
// sent, recipient, answer, answer date, who answered, approved and refused; and its rows from the
// document's referrals, each mark -1 when set and 0 when not.
std::vector<widgets::grid_column> referral_columns();
void show_referrals(widgets::data_grid* grid, const std::vector<invoice_referral>& referrals);

// The customer request screen "درخواست خريد مشتري": one request of the active company at a time,
// within the user's marketer and seller control. Its header (customer, sales agent, warehouse,
// selling centre, date, pro-forma, marks), the lines grid `SSDBGrid1` with its totals, the remark,
// terms, history and referral tabs, the search and list tabs with the issue of pro-formas
// (`SSCommand1`), and the picture tab. Load, checks, save, delete, marks, picture and issue come
// from the request store.
class sale_request_screen : public documents::document_screen {
    Q_OBJECT
public:
    explicit sale_request_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    bool chk_sanad() override { return true; }  // the store's checks run on the request read back
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override { return false; }

    // The request shown, as read back from the controls (numbers read strictly).
    sale_request read_request();
    request_totals calc_totals();
    // The totals of the request shown, as last worked out.
    const request_totals& totals() const { return totals_; }
    // The preview of the request on `layout` (sale_request_print.h).
    void print_request(const QString& layout);

protected:
    // The review of one request (sale_request_view): `open_serial` alone, read wherever it was
    // entered (no seller or marketer control); a request that is not there leaves the screen empty.
    struct review_of_one {};
    sale_request_screen(session_state& session, qint64 open_serial, review_of_one, QWidget* parent);

    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool navigate_own(const QString& button) override;
    bool load_serial(qint64 serial) override;
    void apply_rights() override;
    void mode_changed() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override {}
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override { return {}; }
    void tab_shown(int index) override;

private:
    sale_request_screen(session_state& session, qint64 open_serial, bool review, QWidget* parent);
    // Every field, list, total and history emptied: what showing or beginning a request starts from.
    void clear_request();
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_search_tab();
    QWidget* build_list_tab();
    QWidget* build_picture_tab();
    // A header list whose choice fills the hidden name, code (and person kind) boxes.
    void keep_chosen(widgets::lookup_combo* p, const char* name_box, const char* code_box, const char* kind_box);
    // The user's saved layouts of the lines and the list, and the history lists' row heights.
    void use_grid_layouts();
    void on_cell_changed(int row, const QString& column);
    // Entering the fee cell proposes the fee when the line has none or the fee is locked;
    // entering the shown company-discount cell proposes the discount.
    void on_current_moved();
    // The company discounts the announcements give the lines, then the totals.
    void refresh_request_totals();
    // The line buttons: fees for the lines without one, company discounts for every line, an
    // empty line at the current one, and the selected lines removed (each after its question).
    void propose_fees();
    void propose_discounts();
    void insert_line();
    void delete_lines();
    sale_line_query line_query(int row);
    void delete_request();
    void side_button(const QString& name);
    void find_typed_serial();
    // sale_request_search.cpp
    void run_search();
    void clear_filters(QWidget* page);
    void issue_proformas();
    request_search_filters read_filters();
    sale_request_store store();

    QLineEdit* box(const char* name) const;
    QCheckBox* check(const char* name) const;
    widgets::lookup_combo* pick(const char* name) const;

    loaded_request loaded_;
    request_totals totals_;
    lookup_lists lookups_;
    QWidget* entry_page_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* results_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::grid_drop_down* item_names_ = nullptr;  // the lines' item-name list
    std::vector<qint64> found_;  // the requests of the last search
    qint64 picture_serial_ = 0;
    bool f2f5_ = false;  // F2 saves and F5 starts a new request
    bool fee_locked_ = false;  // the fee and amount columns take no typing (the fee is proposed)
    bool review_ = false;
};

// The batch finalisation of requests `sale_request_final` "قطعي نمودن درخواست هاي خريد مشتري".
class sale_request_final : public QWidget {
    Q_OBJECT
public:
    explicit sale_request_final(session_state& session, QWidget* parent = nullptr);

private:
    session_state& session_;
};

// Registers the request screens with the main window's screen registry.
void register_request_screens();

}  // namespace sales

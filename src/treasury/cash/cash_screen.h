#pragma once

// The cash screens: cash receipts (`nagad_sanad_res_nagad`) and cash payments
// (`nagad_sanad_pay_nagad`), twins on the document-screen frame. One document is money received
// from, or paid to, one person through one cash box or bank account, optionally in a foreign
// currency, with its settlement rows against sales and purchase invoices, statements and
// petty-cash advances. Navigation by serial, leaf number or deposit slip, new, save (with the
// voucher the settings ask for), delete with renumbering, the search tab with its list, the batch
// finalisation, the quick balance of the cash box and the standard descriptions.

#include <QtGlobal>
#include <array>
#include <utility>
#include <optional>

#include "documents/document_identity.h"
#include "library/lookup_catalogue.h"
#include "treasury/cash/cash_store.h"
#include "treasury/review/review_store.h"
#include "treasury/treasury_screen_parts.h"
#include "treasury/treasury_document_screen.h"
#include "treasury/treasury_search_panel.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class lookup_combo;
class picture_panel;
class jalali_date_edit;
}  // namespace widgets

namespace treasury {

void register_cash_screens();

class cash_screen : public treasury_screen_over<cash_store, cash_document> {
    Q_OBJECT
public:
    // The entry screen on `open_serial` (0 or gone: the last one). With `review`, the review of a
    // referred document: the screen read-only under the review's name (`nagad_sanad_res_nagad_view`,
    // `nagad_sanad_pay_nagad_view`), without the search and list tabs, with the reply area for
    // `review` in its automation tab and without the user's cashier confinement. The approval
    // marks only show; nothing but the reply writes.
    cash_screen(session_state& session, int kind, qint64 open_serial = 0, const review_context* review = nullptr,
                QWidget* parent = nullptr);

    // The document as the controls hold it; throws a refusal for an amount that is no number.
    cash_document read_document() const;

protected:

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    void mode_changed() override;
    void keyPressEvent(QKeyEvent* e) override;
    // A save that can read back neither its document nor any other of the kind leaves the screen
    // empty without a notice.
    QString saved_text() const override {
        return mode() == screen_mode::shown ? documents::document_screen::saved_text() : QString();
    }

private:
    void use_review_mode(const review_context& review);
    // The inner tabs' basic page (the document's secondary boxes, the marks and the currency) and
    // the references beside the invoice lists, moved there from the header.
    void arrange_pages();
    // The review's own additions and omissions over that arrangement.
    void arrange_review();
    cash_store store() override;
    cash_save_options save_options();
    void build();
    QWidget* build_header(QWidget* page);
    QWidget* build_settlements(QWidget* page);
    QWidget* build_search_tab();
    void show_document(const cash_document& d) override;
    // m_calc: the criteria checked against the user's confinement and the list filled.
    void run_search();
    // The list filled again by the criteria of the last search (after a save or a delete).
    void fill_results();
    void clear_search();
    // The list takes the user's saved layout again (after every search and clearing).
    void reload_results_layout();
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The four settlement lists, each with the lines it holds.
    std::array<std::pair<cash_settlement::against, widgets::data_grid*>, 4> settlement_grids() const;
    // The row of `grid` that holds the `nth` line of the list of `what` as the document reads it.
    int settlement_row(const widgets::data_grid* grid, cash_settlement::against what, std::size_t nth) const;
    // The four settlement lists' totals, each in its box ('' for a sum of 0).
    void show_totals();
    void show_referrals(qint64 serial);
    // The button that leads from the document to its voucher.
    void open_voucher();
    // The look-up boxes of the person, the centre and the project with their hidden fields.
    void bind_lookups();
    void show_lookups();
    void show_currency(const QString& currency);

    cash_settings settings_;  // the company's treasury settings as the screen opened
    bool settings_read_ = false;
    std::function<void()> place_total_;  // puts `sum_sum_res` under the list's amount column
    QLineEdit* serial_ = nullptr;
    QLineEdit* barg_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::jalali_date_edit* vosol_date_ = nullptr;
    lookup_lists lookups_;
    QLineEdit* person_ = nullptr;  // the hidden codes and chosen texts of the look-up boxes
    QLineEdit* mperson_ = nullptr;
    QLineEdit* mno_person_ = nullptr;
    QLineEdit* mcenter_ = nullptr;
    QLineEdit* mprojeh_ = nullptr;
    widgets::lookup_combo* person_list_ = nullptr;
    widgets::lookup_combo* center_list_ = nullptr;
    widgets::lookup_combo* projeh_list_ = nullptr;
    widgets::lookup_combo* moein_list_ = nullptr;  // its text is the counter account (`moein_` holds it)
    widgets::lookup_combo* sorat_list_ = nullptr;  // the category chosen is kept in `sorat_`
    QComboBox* bank_list_ = nullptr;
    QLineEdit* money_ = nullptr;
    QLineEdit* dollar_ = nullptr;
    QComboBox* no_dollar_ = nullptr;
    QLineEdit* dollar_change_ = nullptr;
    QLineEdit* attach_ = nullptr;
    QLineEdit* center_ = nullptr;
    QLineEdit* projeh_ = nullptr;
    widgets::lookup_combo* gharar_ = nullptr;  // the contract number, picked or typed
    QLineEdit* moein_ = nullptr;
    QLineEdit* sorat_ = nullptr;
    QLineEdit* fish_ = nullptr;
    QLineEdit* daftar_ = nullptr;
    QLineEdit* dabir_ = nullptr;
    QComboBox* no_dabir_ = nullptr;
    QLineEdit* hasab_ = nullptr;
    QCheckBox* batel_ = nullptr;
    QCheckBox* control_red_ = nullptr;
    QCheckBox* control_green_ = nullptr;
    QPushButton* final_ = nullptr;
    QBoxLayout* record_bar_ = nullptr;  // the record buttons with the finality and referral buttons
    QGridLayout* basic_grid_ = nullptr;  // the basic page's
    QHBoxLayout* marks_row_ = nullptr;  // the approval marks on the basic page
    widgets::data_grid* sales_ = nullptr;
    widgets::data_grid* purchases_ = nullptr;
    widgets::data_grid* statements_ = nullptr;
    widgets::data_grid* petty_ = nullptr;
    QLineEdit* sum_zavlin_ = nullptr;
    QLineEdit* sum_kharid_ = nullptr;
    QLineEdit* sum_sorat_ = nullptr;
    QLineEdit* sum_tankhah_ = nullptr;
    automation_grids automation_;
    QLabel* pos_label_ = nullptr;
    QLabel* center_label_ = nullptr;
    // Search.
    treasury_search_panel* search_ = nullptr;
    cash_search searched_;  // the criteria the list was filled by
    QWidget* search_panel_ = nullptr;
    QLabel* sum_sum_res_ = nullptr;
};

}  // namespace treasury

// The search tab of the cash screens: the treasury search panel of the kind, the search that
// fills the list `SSDBGrid3` with its total within the user's confinement, and the clearing of
// the criteria. The store binds every typed value.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "library/record_screen.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/treasury_search_panel.h"

namespace treasury {

QWidget* cash_screen::build_search_tab() {
    std::vector<QString> users;
    guarded(QStringLiteral("list_carbar_auto"), [&] { users = store().automation_users(); });
    search_ = new treasury_search_panel(*this, session(), lookups_, kind_, accounts_, users, scope_.center);
    search_panel_ = search_->panel();
    search_->on_search = [this] { run_search(); };
    search_->on_clear = [this] { clear_search(); };
    return search_->page();
}

void cash_screen::run_search() {
    // A confined user names his centre (seller control) or else his cash box (cashier control).
    search_->check_scope(scope_);
    searched_ = search_->read();
    fill_results();
    reload_results_layout();
}

void cash_screen::fill_results() {
    const cash_search_result found = store().search(kind_, searched_);
    results_->fill(found.rows);
    sum_sum_res_->setText(found.total.format(true));
    place_total_();
}

void cash_screen::clear_search() {
    // With the list emptied the navigation runs over every document of the kind again.
    results_->clear_rows();
    sum_sum_res_->setText(QStringLiteral("0"));
    reload_results_layout();
}

void cash_screen::reload_results_layout() {
    // The user's saved layout of the list; a missing file leaves the columns as they are.
    take_saved_grid_layout(session().layout_report_folder, results_,
                           kind_ == cash_receipt_kind ? QStringLiteral("nagad_sanad_res_nagad2.grd")
                                                      : QStringLiteral("nagad_sanad_pay_nagad2.grd"));
    place_total_();
}

}  // namespace treasury

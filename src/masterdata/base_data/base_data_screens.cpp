/*
 * Fills the main window's screen registry with one factory per screen name, and ties print actions
 * to the grids of three of those screens. A factory runs when its screen is opened: it takes the
 * session current at that moment and builds a new widget under the parent it is handed. Most
 * widget classes here serve several names, and the second argument (a side, a kind or a log side)
 * decides which data the widget works on. A print action receives a plain QWidget and casts it
 * back to its own class before calling it.
 */
#include "masterdata/base_data/base_data_screens.h"

#include "library/session_state.h"
#include "masterdata/base_data/activity_log_report.h"
#include "masterdata/base_data/activity_log_screen.h"
#include "masterdata/base_data/archive_screen.h"
#include "masterdata/base_data/base_launcher.h"
#include "masterdata/base_data/cost_group_screen.h"
#include "masterdata/base_data/cost_master.h"
#include "masterdata/base_data/cost_setup.h"
#include "masterdata/base_data/item_accounts_screen.h"
#include "masterdata/base_data/kharid_setup_screen.h"
#include "masterdata/base_data/person_list_screen.h"
#include "masterdata/base_data/sale_setup_screen.h"
#include "masterdata/base_data/sale_visitor_report.h"
#include "masterdata/base_data/seller_control_screen.h"
#include "library/print_layouts.h"
#include "shell/screen_registry.h"

namespace masterdata::base_data {

// The lambdas capture nothing, so no session is held from registration time; current_session() is
// called anew for each widget. The names are keys shared with other code: the launcher leaves open
// `sale_visitor` and `kharid_agent` by the same spelling, so a renamed entry must be renamed in
// launcher_tree too.
void register_base_data_screens() {
    // Centres and projects share one class for each task. center_side() and projeh_side() carry
    // the table and column names that differ, so a change to a cost screen reaches both names.
    register_screen(QStringLiteral("center"),
                    [](QWidget* p) { return new cost_master(current_session(), center_side(), p); });
    register_screen(QStringLiteral("projeh"),
                    [](QWidget* p) { return new cost_master(current_session(), projeh_side(), p); });
    register_screen(QStringLiteral("center_setup"),
                    [](QWidget* p) { return new cost_setup(current_session(), center_side(), p); });
    register_screen(QStringLiteral("projeh_setup"),
                    [](QWidget* p) { return new cost_setup(current_session(), projeh_side(), p); });
    register_screen(QStringLiteral("center_rename_code"),
                    [](QWidget* p) { return new cost_rename_code(current_session(), center_side(), p); });
    register_screen(QStringLiteral("projeh_rename_code"),
                    [](QWidget* p) { return new cost_rename_code(current_session(), projeh_side(), p); });
    // One list class serves visitors, purchase agents and sales agents, told apart by the kind
    // passed in. Of the three, only the visitors list is given a print layout here.
    register_screen(QStringLiteral("sale_visitor"),
                    [](QWidget* p) { return new person_list_screen(current_session(), sale_visitor_kind(), p); });
    // The toolbar's print on the visitors screen shows the printed visitors list when its grid
    // has rows.
    print_layouts::add({QStringLiteral("SALE_VISITOR_REP"),
                        [](QWidget* screen) {
                            // The cast gives null for a widget of another class, and the print
                            // then does nothing.
                            if (auto* list = dynamic_cast<person_list_screen*>(screen)) list->print_list();
                        },
                        QStringLiteral("sale_visitor"), QStringLiteral("SSDBGrid1")});
    register_screen(QStringLiteral("kharid_agent"),
                    [](QWidget* p) { return new person_list_screen(current_session(), kharid_agent_kind(), p); });
    register_screen(QStringLiteral("sale_agent"),
                    [](QWidget* p) { return new person_list_screen(current_session(), sale_agent_kind(), p); });
    register_screen(QStringLiteral("sale_control_center"),
                    [](QWidget* p) { return new seller_control_screen(current_session(), p); });
    // The purchase log is registered at the end of the function, but its print layout is added in
    // the loop just below. The two are linked by the screen name alone, so both spellings must
    // stay equal.
    register_screen(QStringLiteral("sale_carbar_control"),
                    [](QWidget* p) { return new activity_log_screen(current_session(), log_side::sale, p); });
    // The toolbar's print on the activity logs shows the printed log when the grid has rows.
    for (const auto& [side, screen] : {std::pair{log_side::sale, QStringLiteral("sale_carbar_control")},
                                       std::pair{log_side::kharid, QStringLiteral("kharid_carbar_control")}})
        print_layouts::add({activity_log_layout(side),
                            [](QWidget* w) {
                                // The same callback serves both logs: each screen was given its
                                // side when it was built, so the side need not be captured here.
                                if (auto* log = dynamic_cast<activity_log_screen*>(w)) log->print_log();
                            },
                            screen, QStringLiteral("SSDBGrid1")});
    register_screen(QStringLiteral("sale_setup"),
                    [](QWidget* p) { return new sale_setup_screen(current_session(), p); });
    register_screen(QStringLiteral("kharid_setup"),
                    [](QWidget* p) { return new kharid_setup_screen(current_session(), p); });
    // The launcher sets these same names as its object name, `sale_base` or `kharid_base`, and
    // passes that name along when it reports an error.
    register_screen(QStringLiteral("sale_base"),
                    [](QWidget* p) { return new base_launcher(current_session(), launcher_side::sale, p); });
    register_screen(QStringLiteral("kharid_base"),
                    [](QWidget* p) { return new base_launcher(current_session(), launcher_side::kharid, p); });
    register_screen(QStringLiteral("sale_part_factor"),
                    [](QWidget* p) { return new item_accounts_screen(current_session(), item_account_side::sale, p); });
    register_screen(QStringLiteral("kharid_part_factor"), [](QWidget* p) {
        return new item_accounts_screen(current_session(), item_account_side::kharid, p);
    });
    register_screen(QStringLiteral("center_collection"),
                    [](QWidget* p) { return new cost_group_screen(current_session(), center_side(), p); });
    register_screen(QStringLiteral("projeh_collection"),
                    [](QWidget* p) { return new cost_group_screen(current_session(), projeh_side(), p); });
    register_screen(QStringLiteral("sale_nameh"),
                    [](QWidget* p) { return new archive_screen(current_session(), archive_side::sale, p); });
    register_screen(QStringLiteral("kharid_nameh"),
                    [](QWidget* p) { return new archive_screen(current_session(), archive_side::kharid, p); });
    // Counterpart of `sale_carbar_control`, and the screen to which the second pass of the print
    // loop refers.
    register_screen(QStringLiteral("kharid_carbar_control"),
                    [](QWidget* p) { return new activity_log_screen(current_session(), log_side::kharid, p); });
}

}  // namespace masterdata::base_data

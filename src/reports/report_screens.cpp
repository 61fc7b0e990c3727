/*
 * Fixes the order in which the reports set themselves up: both sets of layouts first, then the
 * described reports, then the two launcher names, each bound to a factory that takes the session
 * current when its launcher is made.
 */
#include "reports/report_screens.h"

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "reports/book_printing.h"
#include "reports/described_reports.h"
#include "reports/layout_printing.h"
#include "reports/report_launcher.h"

using namespace Qt::StringLiterals;

namespace reports {

void register_report_screens() {
    declare_book_layouts();
    declare_report_grid_layouts();
    register_described_reports();
    register_screen(QStringLiteral("sale_report"),
                    [](QWidget* p) { return new report_launcher(current_session(), report_side::sale, p); });
    register_screen(QStringLiteral("kharid_report"),
                    [](QWidget* p) { return new report_launcher(current_session(), report_side::kharid, p); });
}

}  // namespace reports

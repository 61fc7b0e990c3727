#pragma once

#include <QString>

namespace db {
class row_set;
}
namespace report {
struct layout;
struct loaded_layout;
class report_run;
}  // namespace report
struct session_state;

// The common set-up of the report engine's layouts: one look (restyle_report_layout on the
// layout's detail, page header and page footer) and the print settings stored for the layout.
// Detail controls take the installation's first report font, headers and footers the second.

// Restyles the layout, loads its print settings into the session and returns the top margin.
int format_report(const QString& layout_name, report::layout& l);

// Sets the layout's page from the session's print settings (orientation, paper or custom size,
// the four margins, the given top margin). A layout drawn wider or taller than the page of the
// stored orientation keeps its own orientation when that page holds more of it.
void apply_print_settings_to_page(report::layout& l, const session_state& s, int top_margin);

// The one set-up of every printed layout: the installation's two report fonts (report_fonts.ini of
// the program folder of `s`) as the engine's faces 1 (detail) and 2 (titles and headers), the
// common look, the print settings stored for it (its own row, else the row "main") in the company
// of `s`, loaded into the current session (the print time among them), and the layout's page set
// from them. With no settings stored the layout prints on the default settings (landscape, paper
// 9, margins of 150 twips). A layout looks up no settings where page_set_up_of says otherwise.
void set_up_print_layout(const QString& layout_name, report::layout& l, const session_state& s);

// How a layout sets its page: from its stored settings or the defaults (every layout but two),
// as designed (the monthly profit, SALE_SOOD_MONTH_REP), or from the session's print settings as
// the layout printed before left them (the purchase book's eighth page, kharid_BOOK_DAF8_REP).
enum class page_set_up { stored_or_defaults, designed, as_left };
page_set_up page_set_up_of(const QString& layout_name);

// Loads the printed layout `name` (the user's copy in the session's print-layout folder, written
// there from the built-in design when missing; the built-in design without a folder) and sets it
// up as above.
report::loaded_layout load_print_layout(const QString& name, const session_state& s);

// Sets a run of a printed layout over `rows` from their first row, its sub-reports found in the
// session's print-layout folder.
void start_print_run(report::report_run& run, const db::row_set& rows, const session_state& s);

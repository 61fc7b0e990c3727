#pragma once

#include <QString>

namespace report {
struct layout;
}
struct session_state;

// The common set-up of the report engine's layouts: one look (restyle_report_layout on the
// layout's detail, page header and page footer) and the print settings stored for the layout.
// Detail controls take the installation's first report font, headers and footers the second.

// Restyles the layout, loads its print settings into the session and returns the top margin.
int format_report(const QString& layout_name, report::layout& l);

// Sets the layout's page from the session's print settings (orientation, paper or custom size,
// the four margins, the given top margin).
void apply_print_settings_to_page(report::layout& l, const session_state& s, int top_margin);

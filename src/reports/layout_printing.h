#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/report/report_run.h"

class QWidget;
struct session_state;

// The printed layouts of the turnover, cardex, comparison, stock-level and control-list screens
// and of the centre, project and contract reports. Each prints exactly the rows its screen's grid shows (a clone, in the grid's order and under its
// filter) with the company heading, the report's title, the screen's filters, page totals and
// running report totals; what differs between them is data: the layout file and the table below.
namespace reports {

struct grid_layout {
    QString layout{};     // the layout's name (its file is the name followed by ".rpx")
    QString screen{};     // the screen that prints it alone (upper case); empty when a print rule picks it
    int grid = 1;         // the screen's grid whose rows it prints
    QString title_key{};  // the report title's key; the title reads " گزارش " + title + tail
    QString title_tail{};
    // Columns whose cells print "###,###" for a whole value and "###,###.##" otherwise.
    QStringList whole_or_fraction{};
    // The row's name column, written trimmed into the cell `name_text`.
    QString name_column{};
    // Header cells taken, trimmed, from the current row of the screen's SSDBGrid1 (the centre,
    // project or contract whose rows are printed): control and column.
    std::vector<std::pair<QString, QString>> list_cells = {};
    // The grid that must hold a row before the layout prints; 0: the printed grid. A contract's
    // report prints its header when the contract has no line in the period.
    int shown_by = 0;
    // The item code pattern prints as typed, blanks and all, instead of trimmed.
    bool pattern_as_typed = false;
};

// The layouts of these screens, as declared to the print machinery, with those the described
// reports add.
const std::vector<grid_layout>& report_grid_layouts();
void declare_report_grid_layouts();
// Lists the layout (once) and declares it to the print machinery: a described report's, at its
// registration.
void add_report_grid_layout(const grid_layout& l);

// Fills and renders `l` from the open screen; `message` receives the notice of an unreadable
// user copy of the layout. Without a row in the grid the document is empty.
report::report_document render_grid_layout(QWidget* screen, const grid_layout& l, QString* message = nullptr);

}  // namespace reports

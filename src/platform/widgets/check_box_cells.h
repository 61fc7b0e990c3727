#pragma once

// Flag columns of a data grid shown as check boxes: a cell holding "-1" (or any other number
// but 0, or "true") shows a ticked box and no text; a tick by the user writes "-1" into the
// cell, clearing it "0", and the grid reports the change as it reports a typed cell. A locked
// column or a read-only grid shows the box but cannot be ticked.
//
//   widgets::show_as_check_box(grid, u"year"_s);

#include <QString>
#include <QStringList>

namespace widgets {

class data_grid;

void show_as_check_box(data_grid* grid, const QString& column, bool on = true);
// The columns of `grid` shown as check boxes.
QStringList check_box_columns(const data_grid* grid);

// Whether a flag cell's text stands for a ticked box, and the text a tick writes.
bool flag_ticked(const QString& text);
inline QString flag_text(bool ticked) { return ticked ? QStringLiteral("-1") : QStringLiteral("0"); }

}  // namespace widgets

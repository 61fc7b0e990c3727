#pragma once

// The settlement tick column `money` of the invoice settlement screens (sales and purchase): a
// cell holding 1 or -1 is ticked; a click sets 1 or 0; the copy button gives every row the
// current row's tick after asking.

class QWidget;

namespace widgets {
class data_grid;
}

namespace reports {

bool settlement_marked(const widgets::data_grid* grid, int row);
void set_settlement_mark(widgets::data_grid* grid, int row, bool settled);
void copy_settlement_mark(QWidget* screen, widgets::data_grid* grid);

}  // namespace reports

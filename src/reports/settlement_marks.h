#pragma once

// The settlement tick column `money` of the invoice settlement screens (sales and purchase): a
// cell holding 1 or -1 is ticked; a click sets 1 or 0; the copy button gives every row the
// current row's tick after asking.

#include <QString>
#include <functional>

class QWidget;

namespace widgets {
class data_grid;
}

namespace reports {

bool settlement_marked(const widgets::data_grid* grid, int row);
void set_settlement_mark(widgets::data_grid* grid, int row, bool settled);
void copy_settlement_mark(QWidget* screen, widgets::data_grid* grid);

// The search button m_select: asks for a phrase (`ask` fills it and says whether the user chose
// ok) again and again until the user cancels, and makes the first row whose trimmed cell of the
// grid's first selected column holds the trimmed phrase the current row; with no such row it says
// so and makes the first row current. Without a selected column it asks for one and ends.
void search_settlement_column(QWidget* screen, widgets::data_grid* grid, const std::function<bool(QString&)>& ask);

}  // namespace reports

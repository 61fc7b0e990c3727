#pragma once

// The settlement tick column `money` of the invoice settlement screens (sales and purchase): a
// cell holding 1 or -1 is ticked; a click sets 1 or 0; the copy button gives every row the
// current row's tick after asking; the search button finds a phrase in the chosen column.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace widgets {
class data_grid;
}

namespace reports {

bool settlement_marked(const widgets::data_grid* grid, int row);
void set_settlement_mark(widgets::data_grid* grid, int row, bool settled);
void copy_settlement_mark(QWidget* screen, widgets::data_grid* grid);

// `m_select`: asks for a phrase again and again until the user cancels; each phrase moves the
// grid, from its first row down, to the first row whose cell in the column the user chose by
// its header holds the phrase (exact, case-sensitive) and highlights it, or says that nothing
// was found and goes back to the first row. Without a chosen column it says so and stops.
void search_settlement_column(QWidget* screen, widgets::data_grid* grid);

// Where the search takes its phrases: the library's phrase dialog `find_string_sale`; a test
// puts a scripted source in place (nullopt: the user cancelled). An empty function restores
// the dialog.
using search_phrase_source = std::function<std::optional<QString>(QWidget* screen)>;
void set_search_phrase_source(search_phrase_source source);

}  // namespace reports

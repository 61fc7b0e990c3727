#pragma once

// The two item drop-downs of a lines grid, written once for every screen whose grid takes items
// by their code and by their name.

#include <QString>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"

class QWidget;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace documents {

// The item drop-downs of a grid's code and name columns (`number` and `name` unless named) over
// `kind` of the look-up catalogue (the company's items with `number`, `name`, ...): picking or
// typing a code or a name fills both cells of the row, a typed text that names no item is
// refused, and a cleared cell clears the other one.
struct item_drop_downs {
    widgets::grid_drop_down* by_number = nullptr;
    widgets::grid_drop_down* by_name = nullptr;
};
item_drop_downs attach_item_drop_downs(QWidget* screen, widgets::data_grid* grid, lookup_lists& lists,
                                       session_state& s, const QString& kind, const char* number_name,
                                       const char* name_name,
                                       const QString& code_column = QStringLiteral("number"),
                                       const QString& name_column = QStringLiteral("name"));

}  // namespace documents

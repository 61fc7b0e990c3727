#pragma once

// The two item drop-downs of a lines grid, written once for every screen whose grid takes items
// by their code and by their name.

#include <QString>
#include <memory>
#include <vector>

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
// refused, and a cleared cell clears the other one. F9 in the grid narrows the name list by the
// row's name (as typed so far while the cell is in edit); F9 on an empty name, and the closing of
// the name list once it was used, show every item again.
struct item_drop_downs {
    widgets::grid_drop_down* by_number = nullptr;
    widgets::grid_drop_down* by_name = nullptr;
    // The name lists narrowed together (this grid's, and those of the grids sharing it).
    std::shared_ptr<std::vector<widgets::grid_drop_down*>> narrowed_names;
    // Whether an F9 of any of those grids narrowed them: the closing of any of their name lists
    // then shows every item again in all of them.
    std::shared_ptr<bool> names_narrowed;
};

// How a grid's item drop-downs narrow and refuse, where a screen's rules are not the common ones.
struct item_drop_down_rules {
    // F9 keeps the items whose name holds each of the first three words of the row's name, or
    // (one_piece) the whole name as one piece; with `none` F9 narrows nothing.
    enum class narrowing { words, one_piece, none };
    narrowing f9 = narrowing::words;
    // F9 narrows the code list too: both drop-downs stand on one list of items.
    bool narrows_codes = false;
    // A typed code or name that names no item is refused without a message and empties the other
    // cell of the row; otherwise the refusal says so and the other cell keeps its text.
    bool silent_refusal = false;
    // The grid whose name list this grid's shares: a narrowing made in either holds in both.
    const item_drop_downs* shares_names_with = nullptr;
    // The name list in the order of the names (the code list keeps the order of its kind).
    bool names_by_name = false;
};

item_drop_downs attach_item_drop_downs(QWidget* screen, widgets::data_grid* grid, lookup_lists& lists,
                                       session_state& s, const QString& kind, const char* number_name,
                                       const char* name_name,
                                       const QString& code_column = QStringLiteral("number"),
                                       const QString& name_column = QStringLiteral("name"),
                                       const item_drop_down_rules& rules = {});

}  // namespace documents

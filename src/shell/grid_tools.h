#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/core/exact_total.h"
#include "platform/db/column_kind.h"
#include "shell/grid_access.h"
#include "shell/shell_state.h"

// The toolbar's tools on the active grid: search, filter, sort, column sum, and the names of
// grid layout files. They change only what the grid shows (its row set's view, current row
// and highlighted rows), never the database.
namespace grid_tools {

// Messages of the tools.
QString msg_choose_column();  // " لطفا يك ستون را انتخاب نماييد ... "
QString msg_bad_text();       // search and filter failures
QString msg_problem();        // "مشكلي وجود دارد  "
QString msg_sum_problem();    // " مشكلي وجود دارد "

// The chosen column: the first selected one from number 0 upwards; nullopt when none.
std::optional<int> chosen_column(const grid_access& grid);

// Search and filter text preparation: apostrophes removed, trimmed, one blank appended, runs
// of blanks made one.
QString prepare_text(const QString& typed);
// The first three words of a prepared text (missing words empty).
QStringList three_words(const QString& prepared);
// The leading number of a text: optional sign, digits and one decimal point, blanks inside
// skipped, reading stops at the first other character; 0 without one.
double leading_number(const QString& text);
// The same number as exact decimal text ("0" without one).
QString leading_text(const QString& text);
// Whether a value counts as a number for search and filter: a value of an int, bigint or decimal
// column (a small integer, a real, money, a text, a date and an empty value are searched as
// text). A column of unknown kind (an expression, rows made by hand) goes by the value's type:
// whole numbers and reals count.
bool is_numeric_value(const QVariant& v, db::column_kind kind = db::column_kind::unknown);

enum class outcome { done, not_found, nothing, failed };

// One search pass (the search button's OK). For bound grids the row set's cursor moves to the
// found record and its row is highlighted; for unbound grids the grid's current row moves.
outcome search(grid_access& grid, int column, const search_answers& answers);

// Sets the filter of a bound grid's row set from the prepared text; a blank text clears it.
outcome filter(grid_access& grid, int column, const search_answers& answers);

// Sorts a bound grid (1 to 7) by the column, ascending or descending.
outcome sort(grid_access& grid, int column, bool ascending);

// Column sum of a bound grid (1 to 7) over the records its filter lets through. `failed` is
// set when a value could not be read; the total so far is returned. Added exactly.
core::exact_total column_sum(grid_access& grid, int column, bool* failed = nullptr);
// "###,##0.0#": grouped, one or two decimals (halves away from zero).
QString format_sum(const core::exact_total& total);

// Grid layout file name of grid `number` of a screen: screen, nothing for grid 1 or the
// number − 1, ".grd".
QString layout_file_name(const QString& screen, int number);
// The existing file of that name in the folder, matched without regard to letter case, or the
// path it would have.
QString find_layout_file(const QString& folder, const QString& file_name);

}  // namespace grid_tools

#pragma once

// The controls and grid tools the price, credit and raw-material screens share: a coded list as an
// editable combo, the item drop-downs of a grid's code and name
// columns, and the two copy tools of the editable grids.

#include <QString>
#include <QStringList>
#include <functional>

#include "documents/item_drop_downs.h"
#include "library/lookup_catalogue.h"
#include "library/session_state.h"
#include "platform/db/row_set.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class connection;
}

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
}  // namespace widgets

namespace salesmgmt {

// An editable list of the entry texts of a coded list, followed by an empty entry when
// `empty_entry` and the list has any.
QComboBox* coded_box(QWidget* parent, const char* name, db::connection& c, int kind, int company,
                     bool empty_entry = false);

// The grid's saved column layout `file` in the user's layout folder, or the built-in one
// written there when the user has none.
void use_saved_layout(const session_state& s, widgets::data_grid* grid, const QString& file);

// The number keys of amount and percentage cells: digits, the thousands comma and the point.
bool number_key(QChar ch);

// The item drop-downs of a grid's code and name columns (documents/item_drop_downs.h).
using documents::attach_item_drop_downs;
using documents::item_drop_downs;

// Opens the record of a person of `kind` (1 a natural person, anything else a legal one) on
// `code` (the kind's last person when empty), when the user may open that persons screen.
// Gives the screen's name, empty when nothing was opened.
QString open_person_record(QWidget* owner, const session_state& s, int kind, const QString& code);

// The kind of the look-up catalogue that lists the company's sellable items.
QString sellable_items_kind();

// The copy tools: the current row's `columns` onto every row, after the question; and the
// current row's value of each chosen (selected) column onto the whole column, the columns in
// `fixed` left out. The grid ends on its first row at `focus`.
void copy_row_to_all(QWidget* screen, widgets::data_grid* grid, const QStringList& columns, const QString& focus);
void copy_cell_to_column(QWidget* screen, widgets::data_grid* grid, const QStringList& fixed, const QString& focus);

// "همه" and the 33 index letters of the person lists, kaf and yeh in their Arabic forms.
QStringList index_letters();
// Fills `letters` (a grid of one `letter` column) with the index letters, no wider than
// `max_width`; moving to a letter hands it to `picked`.
void fill_letter_grid(widgets::data_grid* letters, int max_width, std::function<void(const QString&)> picked);

// The rows of `rows` whose `char_name` is `letter`; with `both_kafs` the Arabic kaf also keeps
// the rows of the Persian one. "همه" or an empty letter keeps every row.
db::row_set rows_with_letter(const db::row_set& rows, const QString& letter, bool both_kafs);

}  // namespace salesmgmt

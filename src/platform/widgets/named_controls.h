#pragma once

// The makers of the named controls the screens are built from. Each gives the widget its object
// name (the name the toolbar, the print fills and the tests find it by) and what every control of
// its kind has; what one screen wants beyond that (a width, a key filter, a check) its caller adds.
// A name is ASCII: a literal, a QString or a QByteArray.

#include <QAnyStringView>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace widgets {

class jalali_date_edit;
class lookup_combo;

// A text box taking at most `max_length` characters (0: no limit), hidden when `hidden`.
QLineEdit* text_box(QWidget* parent, QAnyStringView name, int max_length = 0, bool hidden = false);
// A text box that shows a value the user cannot type over.
QLineEdit* read_only_box(QWidget* parent, QAnyStringView name, int max_length = 0);
QCheckBox* check_box(QWidget* parent, QAnyStringView name, const QString& caption);
QPushButton* push_button(QWidget* parent, QAnyStringView name, const QString& caption);
// A caption beside a control; `name` may be null for a caption nothing looks up.
QLabel* caption_label(QWidget* parent, QAnyStringView name, const QString& text);
// A list that changes only by choosing one of `items`; nothing is chosen at first, or, with
// `empty_entry`, the empty entry that comes before them.
QComboBox* choice_combo(QWidget* parent, QAnyStringView name, const QStringList& items, bool empty_entry = false);
// A look-up combo no narrower than `min_width` pixels (0: its own size).
lookup_combo* lookup_box(QWidget* parent, QAnyStringView name, int min_width = 0);
// A Solar Hijri date box; the library's checked form adds the date check on leaving.
jalali_date_edit* date_box(QWidget* parent, QAnyStringView name);
// A table of `columns` columns with the given captions that its screen fills row by row (the
// company lists). A key typed into it does not move its current row: the view's own search by
// first letters is off, as in every grid of the program.
QTableWidget* table_box(QWidget* parent, QAnyStringView name, const QStringList& captions);

}  // namespace widgets

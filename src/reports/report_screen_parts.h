#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "platform/db/row_set.h"
#include "reports/report_frame.h"
#include "reports/report_period.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

// Small pieces the drill-down report screens share: the date boxes' check on leaving, the
// default period, the red or blue sign of a figure, empty zero cells and the screens' own buttons.
namespace reports {

// Whether a cell value reads as the number 0.
bool is_zero(const QVariant& v);

// The first figure red when below 0, blue otherwise (`signed_column` empty: none); the named
// zero cells shown empty.
void sign_look(widgets::data_grid* g, const QString& signed_column, const QStringList& empty_zero);
// A zero in any of the first `count` columns of the grid's current layout shown empty: a saved
// layout that moves the columns moves the rule with their positions.
void empty_zero_leading(widgets::data_grid* g, int count);

// Leaving a date box checks its text; a refused date shows its message and keeps the focus.
void checked_dates(report_frame* screen, std::initializer_list<widgets::jalali_date_edit*> dates);

// The side's default period (its first or last document date by `date_report`, to the last).
void default_dates(session_state& s, report_side side, widgets::jalali_date_edit* from, widgets::jalali_date_edit* to);

// The calculation of a drill-down screen: `list` reads the upper list in the background; then
// grid 1 shows it (kept in `*kept` too, when given), and when it holds a row its first row
// becomes current at `column`, whose row change (follow_rows on grid 1) fetches what stands below
// it, once. An empty list leaves the lists below as they were.
report_frame::calc_job drill_down(report_frame* screen, std::function<db::row_set(db::connection&)> list,
                                  const QString& column, db::row_set* kept = nullptr);

// A move to another row of the list `g` runs `step` (a move within the row does not); so does a
// click on the list while it holds exactly one row, which no move can reach (a changed filter then
// takes effect below it).
void follow_rows(report_frame* screen, widgets::data_grid* g, std::function<void()> step);

// Only the click of follow_rows: for a list whose row change runs its own step.
void rerun_on_single_row_click(report_frame* screen, widgets::data_grid* g, std::function<void()> step);

// At most one of the two boxes is ticked: ticking one unticks the other.
void exclusive_pair(QCheckBox* a, QCheckBox* b);
// The warehouse list of the grouped turnovers: the code (the value, hidden) and the name shown.
std::vector<widgets::grid_column> warehouse_list_columns();

// A range box left-aligned while it has the focus and right-aligned once left.
void align_while_editing(QLineEdit* box);

// As align_while_editing, and the box takes only the digits, "," and "." (any other character
// beeps and is dropped; keys that type nothing pass).
void number_keys_while_editing(QLineEdit* box);

// A quantity, fee or amount range box, taking the keys of number_keys_while_editing. Entered, it shows its number as the whole
// number to the nearest, ungrouped, left-aligned, and takes `editing_limit` characters; left, it
// shows that number grouped in threes, right-aligned, and holds `resting_limit` (room for the
// separators). A zero shows empty; a text that reads as no number stays as typed.
void figure_box(QLineEdit* box, int editing_limit, int resting_limit);

// The figure box's two forms of a text: ungrouped (`grouped` false) or grouped.
QString figure_form(const QString& text, bool grouped);

// A drop-down of texts whose list shows them under one column headed `caption`, `width` twips
// wide; the chosen text is its value. With `choose_only`, typing changes nothing: the box is set
// by choosing a row.
widgets::lookup_combo* text_drop_down(QWidget* parent, const QString& name, const QString& caption, int width,
                                      bool choose_only = false);

// Puts `texts` in a list of texts (a plain one or a text_drop_down), one entry each, none chosen.
void fill_texts(QComboBox* list, const QStringList& texts);

// Gives a button of the frame its name and its own guarded action in place of the frame's.
QPushButton* own_button(report_frame* screen, QPushButton* b, const QString& name, std::function<void()> action);

}  // namespace reports

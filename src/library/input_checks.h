#pragma once

#include <QAnyStringView>
#include <QList>
#include <QString>

// Checks of what the user types, with the system's messages and beeps.

// True when the typed date is acceptable or empty; otherwise shows its message in the message
// dialog and returns false (the date box keeps the focus).
bool validate_jalali_date(const QString& text);

// Key filters of number boxes: true for an accepted key, a beep and false for any other.
bool keypress_number_chars(int key);
bool keypress_percent_chars(int key);
bool keypress_digit_chars(int key);

// Makes a text box refuse, with a beep, the characters its key filter does not take; Persian and
// Arabic-Indic digits are typed as the ASCII digits they are. Keys that type nothing (arrows,
// Enter, Tab, Esc) pass to the screen.
enum class key_filter_kind { number, percent, digits };
class QWidget;
namespace widgets {
class jalali_date_edit;
}
void filter_number_keys(QWidget* box, key_filter_kind kind = key_filter_kind::number);

// False, after the user has closed the refusal notice, when the text holds a character or word
// that must not reach a query.
bool is_safe_text(const QString& text);

// A named date box (widgets::date_box, which checks its date whenever it is left) that checks
// its date `when` asks: `on_finish` checks a typed date on Enter and on every leave until it
// passes (a date typed in part is refused too), and leaves a date the screen put in unchecked;
// `on_leave` checks every leave. Neither lets a refused date be left. A disabled box is not
// checked.
enum class date_check { on_finish, on_leave };
widgets::jalali_date_edit* checked_date_box(QWidget* parent, QAnyStringView name,
                                            date_check when = date_check::on_finish);

// The save's check of the dates a screen shows: false, after the first wrong date's message, with
// the focus on it, when a shown date box or a date cell of a shown grid that checks its dates
// holds a wrong one. Boxes and grids inside `apart` (pages that are not the record's, such as a
// search page's filters) are not the save's to check.
bool dates_pass(QWidget* screen, const QList<QWidget*>& apart = {});

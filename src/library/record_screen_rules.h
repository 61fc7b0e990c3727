#pragma once

// Rules of the record frame (library/record_screen.h) that only a few screens set otherwise;
// the frame's own rule holds unless a screen sets another.

class QWidget;

// When the delete button `m_delete` is enabled, always only for a user with the delete right:
// by default while a record is shown; `with_nothing_shown` on the empty screen as well (a new
// record not); `always` in every state. A delete with no stored record on the screen does nothing.
// while_shown: the delete button is on while a stored record is shown; with_nothing_shown: also on
// the empty screen (not while a new record is entered); always: in every mode; at_activation: as
// while_shown, and on in every mode each time the screen becomes the active window.
enum class delete_button_rule { while_shown, with_nothing_shown, always, at_activation };
void set_delete_button_rule(QWidget* screen, delete_button_rule rule);
delete_button_rule delete_button_rule_of(const QWidget* screen);

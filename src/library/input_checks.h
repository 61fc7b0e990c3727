#pragma once

#include <QString>

// Checks of what the user types, with the system's messages and beeps.

// True when the typed date is acceptable or empty; otherwise shows its message in the message
// dialog and returns false (the date box keeps the focus).
bool validate_jalali_date(const QString& text);

// Key filters of number boxes: true for an accepted key, a beep and false for any other.
bool keypress_number_chars(int key);
bool keypress_percent_chars(int key);
bool keypress_digit_chars(int key);

// Makes a text box refuse, with a beep, the characters its key filter does not take. Keys that
// type nothing (arrows, Enter, Tab, Esc) pass to the screen.
enum class key_filter_kind { number, percent, digits };
class QWidget;
void filter_number_keys(QWidget* box, key_filter_kind kind = key_filter_kind::number);

// False, after the user has closed the refusal notice, when the text holds a character or word
// that must not reach a query.
bool is_safe_text(const QString& text);

#pragma once

#include <QString>
#include <optional>

// Which keystrokes number boxes take, zero-filled codes, and the one reading of typed numbers.

// Digits, Backspace (8), the comma and the full stop: what amount, quantity and number boxes take.
bool number_key_allowed(int key);
// The same and the percent sign: percent cells of the document line grids.
bool percent_key_allowed(int key);
// Digits and Backspace only: serial, year and range boxes, where a separator has no meaning.
bool digit_key_allowed(int key);

// Removes every blank from `text` (the caller's variable too) and puts zeros in front up to
// `width`; a text already as long as the width, or longer, gets no zeros.
QString pad_left_zeros(QString& text, int width);

// Reads a typed number: thousands separators are dropped and "." is the decimal point (Persian
// digits and separators are read too). Text that is not a number gives nothing, never a part
// of it; the empty text gives nothing.
std::optional<double> read_number_text(const QString& text);
// The same for whole numbers (serials, years, counts): a fraction is refused.
std::optional<qint64> read_whole_number_text(const QString& text);

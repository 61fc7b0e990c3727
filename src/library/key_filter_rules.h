#pragma once

#include <QString>
#include <optional>

#include "platform/core/money.h"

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

// Reads a typed number exactly: thousands separators are dropped and "." is the decimal point
// (Persian digits and separators are read too). Text that is not a number gives nothing, never
// a part of it; the empty text gives nothing. A number is a quantity of at most six decimals
// (the scale of the quantity columns); more decimals are refused.
std::optional<core::quantity> read_number_text(const QString& text);
// The same for an amount of rials: a fraction is rounded to whole rials by `mode`.
std::optional<core::money> read_amount_text(const QString& text, core::rounding mode = core::rounding::half_away);
// The same for whole numbers (serials, years, counts): a fraction is refused.
std::optional<qint64> read_whole_number_text(const QString& text);

// A grid cell's number as the arithmetic of a lines grid reads it: the number at the start of its
// text (blanks before it skipped, an optional sign, digits with their thousands separators, an
// optional "." and decimals), in millionths ("12.5 kg" gives 12500000, "5-" gives 5000000);
// places beyond the sixth rounded half to even; 0 for an empty text, one that does not begin with
// a number, or one beyond twelve whole digits.
qint64 cell_micros(const QString& text);

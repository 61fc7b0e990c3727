#pragma once

#include <QString>

namespace widgets {

// Persian (U+06F0..U+06F9) and Arabic-Indic (U+0660..U+0669) digits become ASCII digits; the
// Arabic decimal and thousands separators become "." and ",". Everything else is kept.
QString to_ascii_digits(const QString& text);

// The number at the start of a text, as cells and captions are read: leading blanks skipped, an
// optional sign, digits with optional grouping commas and one decimal point. Empty or
// non-numeric text reads as 0. Persian digits count as digits.
double leading_number(const QString& text);
// The same number as exact decimal text ("-1250000.5"; "0" for empty or non-numeric text), for
// sums that must not pass through binary floating point.
QString leading_decimal(const QString& text);

// Formats a numeric text by a pattern: "#" an optional digit, "0" a required digit, "," the
// thousands separator, "." the decimal point ("###,###", "###,##0.0#", "#########.##").
// Halves round away from zero, on the decimal digits themselves (no binary rounding). A pattern
// without "0" shows nothing for zero. Text that is not a number, or a pattern that is not a
// number pattern, gives the text back unchanged.
QString format_number(const QString& text, const QString& pattern);

// True when the pattern is a number pattern format_number understands.
bool is_number_pattern(const QString& pattern);

// True when a typed text is a whole number as a number cell takes it: empty, or an optional
// leading "-", digits (Persian digits count) with optional grouping commas, an optional decimal
// point with digits, and, when `percent` is allowed, an optional closing "%". "1a00" and
// "14x0000" are not.
bool is_number_text(const QString& text, bool percent = false);

}  // namespace widgets

#pragma once

#include <QString>
#include <QVariant>

namespace report {

// Output formats of bound fields and summaries: '#' an optional digit, '0' a digit always shown,
// ',' thousands grouping, '.' the decimal point ("###,###", "###,###.##", "###.#", "#,##0.00").
// A value is rounded half away from zero to the decimals of the format; optional decimals drop
// their trailing zeros (and the point when none remain); a value that rounds to zero shows as
// nothing unless the format has a '0'; a negative value gets a leading minus. Text that is not a
// number is shown unchanged, and so is any value under an empty format.
QString format_value(const QVariant& value, const QString& format);

// The number in a text as the formats print it ("12,345.5", " -7 "); 0 for an empty text.
// Returns false when the text is not a number.
bool parse_number(const QString& text, double& out);

}  // namespace report

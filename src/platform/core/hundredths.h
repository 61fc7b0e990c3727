#pragma once

#include <QString>
#include <QtGlobal>

// The reading of number boxes and stored texts in hundredths, as the master-data screens and the
// number boxes read them.
namespace core {

// Persian and Arabic-Indic digits and separators as ASCII digits, "." and ",".
QString ascii_digits(const QString& s);
// Decimal text with up to two decimals ("1234.5", "1,234.57") into hundredths; false when not a number.
bool parse_hundredths(const QString& s, qint64& out);

}  // namespace core

#pragma once

#include <QString>
#include <QVariant>

namespace db {

// A database value as text, for grids, sums, exports and reports: a real number in plain
// decimal, the shortest that reads back as the same number ("300000", "12.5", "0.000001",
// "100000000000000000000"), where QVariant writes the round ones with an exponent ("3e+05"),
// which no reader of a cell or a sum takes for the amount; anything else as QVariant writes it.
QString value_text(const QVariant& v);

}  // namespace db

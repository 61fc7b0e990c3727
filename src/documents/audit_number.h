#pragma once

#include <QString>

namespace documents {

// A number as the usage-log texts write it: one leading blank when it is not negative
// (" 12", "-3").
inline QString audit_number(qint64 n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

}  // namespace documents

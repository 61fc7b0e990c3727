/*
 * Writes floating-point values without an exponent and leaves everything else, infinities and NaN
 * included, to QVariant's own conversion.
 */
#include "platform/db/value_text.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace db {

QString value_text(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Double: {
            const double d = v.toDouble();
            if (!std::isfinite(d)) break;
            return QString::number(d, 'f', QLocale::FloatingPointShortest);
        }
        case QMetaType::Float: {
            // The shortest decimal of the single-precision number itself, not of its double.
            const float f = v.toFloat();
            if (!std::isfinite(f)) break;
            char buf[64];
            // Widened to double, 0.1f would come out as 0.10000000149011612 instead of 0.1. In
            // fixed form the longest floats take under 50 characters, so the buffer holds them.
            const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
            if (r.ec != std::errc()) break;
            return QString::fromLatin1(buf, qsizetype(r.ptr - buf));
        }
        default:
            break;
    }
    return v.toString();
}

}  // namespace db

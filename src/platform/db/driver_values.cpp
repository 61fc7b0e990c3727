/*
 * Decides which bound values count as NULL and reads short decimal texts into whole units without
 * floating point. The two functions are independent and keep no state.
 */
#include "platform/db/driver_values.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "platform/core/exact_total.h"

namespace db {

bool bound_as_null(const QVariant& v) {
    if (v.isNull()) return true;
    // In Qt 6 a QVariant that holds a null QString is not null itself, hence the look inside by
    // type. An empty but non-null string remains a value.
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return static_cast<const QDateTime*>(v.constData())->isNull();
        case QMetaType::QDate:
            return static_cast<const QDate*>(v.constData())->isNull();
        case QMetaType::QTime:
            return static_cast<const QTime*>(v.constData())->isNull();
        default:
            return false;
    }
}

bool plain_decimal_units(std::string_view t, __int128& out) {
    constexpr int scale = core::exact_total::scale;
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) ++i;
    // With 32 characters at most and six places of padding, the result stays below 10^38, within
    // the range of __int128.
    if (i == t.size() || t.size() > 32) return false;
    __int128 v = 0;
    int places = -1;
    bool digits = false;
    for (; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            if (places >= scale) return false;
            v = v * 10 + (ch - '0');
            digits = true;
            if (places >= 0) ++places;
        } else if (ch == '.' && places < 0) {
            places = 0;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    // Pads to full scale: "3.25" arrives as 325 with two places and becomes 3250000.
    for (int p = places < 0 ? 0 : places; p < scale; ++p) v *= 10;
    out = negative ? -v : v;
    return true;
}

}  // namespace db

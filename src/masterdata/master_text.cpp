/*
 * Cleans typed text and converts between text, database values and whole numbers of hundredths, so
 * that amounts are kept as integers.
 */
#include <QVariant>
#include <cmath>

#include "masterdata/stock_part_record.h"

namespace masterdata::text {

QString clean(const QString& s) {
    QString t = s;
    // Tabs inside the text go too, without a space in their place: "a", tab, "b" becomes "ab".
    t.remove(QLatin1Char('\t'));
    t.remove(QLatin1Char('\r'));
    return t.trimmed();
}

bool parse_whole(const QString& s, qint64& out) {
    qint64 h = 0;
    if (!parse_hundredths(s, h)) return false;
    const qint64 sign = h < 0 ? -1 : 1;
    const qint64 a = h * sign;
    // Halves round away from zero: 250 hundredths give 3, 249 give 2 and -250 give -3.
    out = sign * ((a + 50) / 100);
    return true;
}

QString hundredths_literal(qint64 v) {
    // The sign is kept apart because -5 / 100 is 0 and would lose it; -5 gives "-0.05".
    const bool negative = v < 0;
    const qint64 a = negative ? -v : v;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

qint64 hundredths_from(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    qint64 out = 0;
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray) {
        if (parse_hundredths(v.toString(), out)) return out;
        return 0;
    }
    // Rounding matters: 19.99 * 100 falls just below 1999 as a double, and cutting it off would
    // give 1998.
    const double d = v.toDouble();
    return qint64(std::llround(d * 100.0));
}

}  // namespace masterdata::text

/*
 * Turns typed digits and separators into ASCII, then reads decimal text into a 64-bit count of
 * hundredths.
 */
#include "platform/core/hundredths.h"

namespace core {

QString ascii_digits(const QString& s) {
    QString t = s;
    for (QChar& ch : t) {
        const char16_t u = ch.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            ch = QChar(u'0' + (u - 0x06F0));  // Persian digits
        else if (u >= 0x0660 && u <= 0x0669)
            ch = QChar(u'0' + (u - 0x0660));  // Arabic-Indic digits
        else if (u == 0x066B)
            ch = QLatin1Char('.');  // Arabic decimal separator
        else if (u == 0x066C)
            ch = QLatin1Char(',');  // Arabic thousands separator
    }
    return t;
}

bool parse_hundredths(const QString& s, qint64& out) {
    QString t = ascii_digits(s).trimmed();
    t.remove(QLatin1Char(','));
    // Blank text, or commas alone, counts as zero and not as an error.
    if (t.isEmpty()) {
        out = 0;
        return true;
    }
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1);
    }
    const int dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    // A lone sign or point is refused, while ".5" and "5." pass.
    if (whole.isEmpty() && frac.isEmpty()) return false;
    for (const QChar ch : whole + frac)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    // Sixteen digits times 100 stay within 10^18, so neither toLongLong nor the sum below can
    // overflow.
    if (whole.size() > 16) return false;
    qint64 w = whole.isEmpty() ? 0 : whole.toLongLong();
    qint64 cents = 0;
    int third = 0;
    if (frac.size() >= 1) cents += frac.at(0).digitValue() * 10;
    if (frac.size() >= 2) cents += frac.at(1).digitValue();
    if (frac.size() >= 3) third = frac.at(2).digitValue();
    // Only the third decimal decides the rounding: "1,234.567" gives 123400 + 56 + 1 = 123457. The
    // sign goes on afterwards, so "-0.005" becomes -1.
    qint64 v = w * 100 + cents + (third >= 5 ? 1 : 0);
    out = negative ? -v : v;
    return true;
}

}  // namespace core

/*
 * Turns typed filter texts into numbers, refusing bad ones with the name of their box, and works
 * out ratios of exact decimals. The ratios avoid doubles: scaled() makes both operands 128-bit
 * integers, the division rounds by comparing twice the remainder with the divisor, and
 * int128_text() prints the result. item_sum_rows() uses this for the fee of each item.
 */
#include "reports/book_input.h"

#include "library/jalali_calendar.h"
#include "library/refusal.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The decimal of an exact text as a number scaled by 10^6 (wide enough for any book total).
__int128 scaled(const QString& decimal) {
    QString t = decimal.trimmed();
    const bool negative = t.startsWith(u'-');
    if (negative) t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    const QString whole_part = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    // Places past the sixth are cut, not rounded: 12.5 becomes 12500000 and 0.1234567 becomes
    // 123456.
    fraction = fraction.left(6).leftJustified(6, u'0');
    __int128 v = 0;
    // Characters that are not digits are skipped, so 1,250 reads as 1250 and an empty text as 0.
    for (QChar ch : whole_part + fraction)
        if (ch.isDigit()) v = v * 10 + ch.digitValue();
    return negative ? -v : v;
}

QString int128_text(__int128 v) {
    if (v == 0) return u"0"_s;
    const bool negative = v < 0;
    if (negative) v = -v;
    QString out;
    while (v > 0) {
        out.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return negative ? u"-"_s + out : out;
}

}  // namespace

QString invalid_number_text() {
    return u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
}

double typed_number(const QString& text, const QString& box) {
    QString t = text.trimmed();
    t.remove(u',').remove(u'٬');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw refusal(invalid_number_text(), box);
    return v;
}

// Halves go away from zero, as the cast only truncates: 2.5 gives 3 and -2.5 gives -3.
qint64 whole_number(double v) {
    return qint64(v < 0 ? v - 0.5 : v + 0.5);
}

// Stops at 18 digits, which still fit a qint64. 120/5 gives 120; a text that starts with a letter
// or a sign gives 0.
qint64 leading_number(const QString& text) {
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t[n].isDigit() && n < 18) ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

void checked_date(const QString& date, const QString& box) {
    const QString message = jalali_date_error(date);
    if (!message.isEmpty()) throw refusal(message, box);
}

bool blank_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

// A quantity that scales to zero gives an empty text. The rounding works on magnitudes and the
// sign returns at the end: 5 / 2 gives 2 under half_even, 3 under half_away and 2 under
// toward_zero, while 7 / 2 gives 4 under half_even.
QString whole_ratio(const QString& amount, const QString& quantity, core::rounding mode) {
    const __int128 a = scaled(amount), qn = scaled(quantity);
    if (qn == 0) return {};
    // a / qn with the scales cancelling.
    const bool negative = (a < 0) != (qn < 0);
    const __int128 aa = a < 0 ? -a : a, qq = qn < 0 ? -qn : qn;
    __int128 quotient = aa / qq;
    const __int128 rest = aa % qq;
    switch (mode) {
        case core::rounding::half_even:
            if (rest * 2 > qq || (rest * 2 == qq && quotient % 2 == 1)) ++quotient;
            break;
        case core::rounding::half_away:
            if (rest * 2 >= qq) ++quotient;
            break;
        case core::rounding::toward_zero:
            break;
    }
    return int128_text(negative ? -quotient : quotient);
}

// For 1 / 8 with 2 places the quotient is 12 with exactly half left over, and 12 is even, so it
// stays. Padding makes it 012, which splits into 0 and 12 and gives 0.12.
QString decimal_ratio(const QString& numerator, const QString& denominator, int places) {
    __int128 a = scaled(numerator);
    const __int128 qn = scaled(denominator);
    if (qn == 0) return {};
    for (int i = 0; i < places; ++i) a *= 10;
    const bool negative = (a < 0) != (qn < 0);
    const __int128 aa = a < 0 ? -a : a, qq = qn < 0 ? -qn : qn;
    __int128 quotient = aa / qq;
    const __int128 rest = aa % qq;
    if (rest * 2 > qq || (rest * 2 == qq && quotient % 2 == 1)) ++quotient;
    QString digits = int128_text(quotient);
    while (digits.size() <= places) digits.prepend(u'0');
    QString text = digits.left(digits.size() - places);
    QString fraction = digits.right(places);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    if (!fraction.isEmpty()) text += u'.' + fraction;
    // A negative ratio that rounds to zero is shown without its sign.
    if (negative && text != u"0"_s) text.prepend(u'-');
    return text;
}

QString absolute_text(const QString& decimal) {
    return decimal.startsWith(u'-') ? decimal.mid(1) : decimal;
}

db::row_set item_sum_rows(const std::map<QString, item_figures>& items) {
    std::vector<QVector<QVariant>> rows;
    rows.reserve(items.size());
    for (const auto& [part, it] : items) {
        // With a quantity of zero there is no ratio, and the fee cell below gets a null value, not
        // an empty text.
        const QString fee = whole_ratio(it.amount.decimal_text(), it.quantity.decimal_text());
        rows.push_back({part, it.name, it.unit, it.quantity.decimal_text(), it.amount.decimal_text(),
                        fee.isEmpty() ? QVariant() : QVariant(fee), it.takhfif.decimal_text(),
                        it.arzesh.decimal_text()});
    }
    return db::row_set({QStringLiteral("part"), QStringLiteral("part_name"), QStringLiteral("unit"),
                        QStringLiteral("quantity"), QStringLiteral("amount"), QStringLiteral("fee"),
                        QStringLiteral("takhfif"), QStringLiteral("sum_arzesh_row")},
                       std::move(rows));
}

}  // namespace reports

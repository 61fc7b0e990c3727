/*
 * Turns typed cheque numbers and one set of shared details into grid rows. Both ends are parsed
 * and the range is checked before a row is made, so a refused run yields nothing; each row then
 * repeats the shared cells after its own number.
 */
#include "treasury/cheque_series.h"

#include <limits>

#include "library/refusal.h"

namespace treasury {

namespace {

// The leading run of digits of the text (blanks before it skipped); 0 when there is none.
qint64 leading_number(QString text) {
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    qint64 v = 0;
    for (const QChar ch : text) {
        if (!ch.isDigit()) break;
        // Stops while v * 10 + 9 still fits in qint64; further digits are dropped.
        if (v > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        v = v * 10 + ch.digitValue();
    }
    return v;
}

}  // namespace

std::vector<QStringList> build_cheque_series(const cheque_series_input& in) {
    const qint64 first = leading_number(in.first), last = leading_number(in.last);
    std::vector<QStringList> rows;
    if (last < first) return rows;
    // Both ends count, so 101 to 105 is 5 cheques.
    if (last - first + 1 > cheque_series_limit)
        throw refusal(QStringLiteral(" تعداد چکهاي سريالي بيش از ") + QString::number(cheque_series_limit) +
                      QStringLiteral(" برگ است ... لطفا شماره ها را اصلاح نماييد "));
    const QString amount = QString::number(leading_number(in.amount));
    for (qint64 n = first; n <= last; ++n)
        rows.push_back({QString::number(n), in.due_date, amount, in.state.trimmed(), in.state_date,
                        in.account.trimmed(), in.bank.trimmed(), in.shoab.trimmed(), in.number_hasab.trimmed(),
                        in.out_of_city ? QStringLiteral("-1") : QStringLiteral("0"), in.sorat.trimmed(),
                        in.desc.trimmed()});
    return rows;
}

}  // namespace treasury

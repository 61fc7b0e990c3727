/*
 * Turns the six ";"-joined serial lists of an invoice line into rows and back, and produces runs
 * of consecutive serial numbers. Entry position ties the lists together, so joining writes a
 * filler for blank cells and replaces ";" inside cells before any length is measured. Splitting
 * lets the internal serials decide the row count. The range fill works apart from both, on numbers
 * parsed by a shared helper.
 */
#include "sales/sale_invoice_serials.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace sales {

namespace {

const QString empty_date = u"    /  /  "_s;

// The number a text begins with (blanks first skipped): digits with at most one decimal point;
// 0 when none. Kept as its whole part and its decimals (trailing zeros dropped), so that stepping
// by one and writing it back stay exact.
struct leading_value {
    qint64 whole = 0;
    QString decimals;
    bool operator<=(const leading_value& o) const {
        if (whole != o.whole) return whole < o.whole;
        // Padding to equal length compares 1.5 and 1.25 as "50" against "25".
        const qsizetype n = std::max(decimals.size(), o.decimals.size());
        return decimals.leftJustified(n, u'0') <= o.decimals.leftJustified(n, u'0');
    }
    QString text() const { return decimals.isEmpty() ? QString::number(whole) : QString::number(whole) + u'.' + decimals; }
};

leading_value leading_number(const QString& text) {
    const QString t = text.trimmed();
    leading_value v;
    // Digits are taken only while whole is below 10^14, so it ends below 10^15 and cannot overflow
    // qint64.
    qsizetype i = 0;
    while (i < t.size() && t[i].isDigit() && v.whole < 100000000000000LL) v.whole = v.whole * 10 + t[i++].digitValue();
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit(); ++i) v.decimals += t[i];
        while (v.decimals.endsWith(u'0')) v.decimals.chop(1);
    }
    return v;
}

QString entry(const QString& cell) {
    const QString t = QString(cell).replace(u';', u' ').trimmed();
    // The filler matters for a single blank row: an empty serial_in would be split into no rows at
    // all.
    return t.isEmpty() ? u" "_s : t;
}

QString date_entry(const QString& cell) {
    // Not trimmed, unlike entry(), so blanks inside a partly filled date keep their positions.
    const QString t = QString(cell).replace(u';', u' ');
    return t.trimmed().isEmpty() ? empty_date : t;
}

}  // namespace

std::vector<serial_row> split_serial_lists(const serial_lists& l) {
    std::vector<serial_row> rows;
    if (l.serial_in.isEmpty()) return rows;
    const QStringList in = l.serial_in.split(u';'), out = l.serial_out.split(u';'), d1 = l.date1.split(u';'),
                      d2 = l.date2.split(u';'), at = l.attach.split(u';'), q = l.quantity_serial.split(u';');
    auto at_k = [](const QStringList& list, qsizetype k) { return k < list.size() ? list[k] : QString(); };
    for (qsizetype k = 0; k < in.size(); ++k)
        rows.push_back({in[k], at_k(out, k), at_k(d1, k), at_k(d2, k), at_k(at, k), at_k(q, k)});
    return rows;
}

std::optional<serial_lists> join_serial_rows(const std::vector<serial_row>& rows, bool quantities_limited) {
    QStringList in, out, d1, d2, at, q;
    for (const serial_row& r : rows) {
        in << entry(r.in);
        out << entry(r.out);
        d1 << date_entry(r.first);
        d2 << date_entry(r.end);
        at << entry(r.desc);
        q << entry(r.quantity);
    }
    serial_lists l{in.join(u';'), out.join(u';'), d1.join(u';'), d2.join(u';'), at.join(u';'), q.join(u';')};
    // Separators count too: 272 blank dates of 10 characters make 2991 and pass, 273 make 3002 and
    // are refused.
    for (const QString* s : {&l.serial_in, &l.serial_out, &l.date1, &l.date2})
        if (s->size() > 3000) return std::nullopt;
    if (quantities_limited && l.quantity_serial.size() > 3000) return std::nullopt;
    if (l.attach.size() > 5000) return std::nullopt;
    return l;
}

std::vector<QString> serial_range(const QString& from, const QString& to, int limit) {
    std::vector<QString> out;
    const leading_value last = leading_number(to);
    // Only the whole part steps, so 7.5 to 10 gives 7.5, 8.5 and 9.5.
    for (leading_value v = leading_number(from); v <= last && int(out.size()) < limit; ++v.whole)
        out.push_back(v.text());
    return out;
}

}  // namespace sales

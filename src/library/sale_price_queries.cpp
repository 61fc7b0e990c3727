#include "library/sale_price_queries.h"

#include <cmath>

#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace {

bool empty_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date || d.trimmed() == QLatin1String("/  /");
}

// A decimal with two places as a whole number of hundredths.
qint64 hundredths(double v) {
    return qint64(std::llround(v * 100.0));
}

}  // namespace

qint64 percent_of_amount(double amount, double percent) {
    // amount × percent / 100 = A × P / 10^6 with A, P in hundredths.
    const __int128 product = __int128(hundredths(amount)) * hundredths(percent);
    const __int128 unit = 1000000;
    __int128 q = product / unit;
    __int128 r = product % unit;
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = 2 * r;
    if (twice > unit || (twice == unit && (q % 2 != 0))) q += product < 0 ? -1 : 1;
    return qint64(q);
}

double lookup_sale_price(db::connection& c, int company, const sale_line_query& line) {
    const auto& d = c.sql();
    auto q = [&d](const char* n) { return d.quote(QLatin1String(n)); };
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0 AND %4 = ? AND %5 = ?")
                      .arg(q("fee"), q("sale_price"), q("batel"), q("company"), q("part"));
    db::binds b{company, line.item};
    if (!line.customer.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("person"));
        b.push_back(line.customer.trimmed());
    }
    if (!line.agent.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(q("person_sale"));
        b.push_back(line.agent.trimmed());
    }
    if (line.quantity != 0) {
        sql += QStringLiteral(" AND %1 <= ? AND %2 >= ?").arg(q("quantity1"), q("quantity2"));
        b.push_back(line.quantity);
        b.push_back(line.quantity);
    }
    if (!empty_date(line.date)) {
        sql += QStringLiteral(" AND %1 <= ? AND %2 >= ?").arg(q("date1"), q("date2"));
        b.push_back(line.date);
        b.push_back(line.date);
    }
    sql += QStringLiteral(" ORDER BY coalesce(%1, '') DESC, coalesce(%2, '') DESC, coalesce(%3, '') DESC, %4 DESC")
               .arg(q("person"), q("person_sale"), q("date"), q("serial"));
    double price = c.scalar(d.limit(sql, 1), b).toDouble();
    if (price == 0) {
        price = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(q("price"), q("stock_part"), q("number"), q("company")),
                         {line.item, company})
                    .toDouble();
    }
    return price;
}

double lookup_discount(db::connection& c, int company, const sale_line_query& line) {
    const auto& d = c.sql();
    auto q = [&d](const char* n) { return d.quote(QLatin1String(n)); };
    const QString sql =
        QStringLiteral(
            "SELECT %1, %2 FROM %3 WHERE %4 = 0 AND %5 = ? AND %6 = ?"
            " AND (%7 = ? OR coalesce(%7, '') = '')"
            " AND (%8 = ? OR coalesce(%8, '') = '')"
            " AND coalesce(%9, 0) <= ? AND (CASE WHEN coalesce(%10, 0) = 0 THEN 99999999999 ELSE %10 END) >= ?"
            " AND coalesce(%11, 0) <= ? AND (CASE WHEN coalesce(%12, 0) = 0 THEN 999999999999 ELSE %12 END) >= ?"
            " AND coalesce(%13, '') <= ?"
            " AND (CASE WHEN trim(coalesce(%14, '')) IN ('', '/  /') THEN '9999/99/99' ELSE %14 END) >= ?"
            " ORDER BY coalesce(%8, '') DESC, coalesce(%7, '') DESC, coalesce(%15, '') DESC, %16 DESC")
            .arg(q("fee"), q("darsad"), q("sale_takhfif"), q("batel"), q("company"), q("part"), q("person_sale"),
                 q("person"), q("quantity1"))
            .arg(q("quantity2"), q("money1"), q("money2"), q("date1"), q("date2"), q("date"), q("serial"));
    db::row_set rows =
        c.query(d.limit(sql, 1), {company, line.item, line.agent.trimmed(), line.customer.trimmed(), line.quantity,
                                  line.quantity, line.line_amount, line.line_amount, line.date, line.date});
    if (rows.empty()) return 0;
    rows.move_first();
    const double fee = rows.value(QStringLiteral("fee")).toDouble();
    if (fee != 0) return double(__int128(hundredths(line.quantity)) * hundredths(fee)) / 10000.0;
    return double(percent_of_amount(line.line_amount, rows.value(QStringLiteral("darsad")).toDouble()));
}

double lookup_sale_price(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_sale_price(*s.conn, s.company, line) : 0;
}

double lookup_discount(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_discount(*s.conn, s.company, line) : 0;
}

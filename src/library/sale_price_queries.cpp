#include "library/sale_price_queries.h"

#include "library/jalali_calendar.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace {

bool empty_date(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date || d.trimmed() == QLatin1String("/  /");
}

// A stored amount as whole rials (0 when the column holds no number).
core::money amount_of(const QVariant& v) {
    return core::money::from_db(v).value_or(core::money());
}

}  // namespace

core::money percent_of_amount(core::money amount, core::rate percent) {
    return amount.percent(percent, core::rounding::half_even).value_or(core::money());
}

core::money lookup_sale_price(db::connection& c, int company, const sale_line_query& line) {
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
    if (!line.quantity.is_zero()) {
        sql += QStringLiteral(" AND %1 <= ? AND %2 >= ?").arg(q("quantity1"), q("quantity2"));
        b.push_back(line.quantity.to_sql_number());
        b.push_back(line.quantity.to_sql_number());
    }
    if (!empty_date(line.date)) {
        sql += QStringLiteral(" AND %1 <= ? AND %2 >= ?").arg(q("date1"), q("date2"));
        b.push_back(line.date);
        b.push_back(line.date);
    }
    sql += QStringLiteral(" ORDER BY coalesce(%1, '') DESC, coalesce(%2, '') DESC, coalesce(%3, '') DESC, %4 DESC")
               .arg(q("person"), q("person_sale"), q("date"), q("serial"));
    core::money price = amount_of(c.scalar(d.limit(sql, 1), b));
    if (price.is_zero()) {
        price = amount_of(c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                       .arg(q("price"), q("stock_part"), q("number"), q("company")),
                                   {line.item, company}));
    }
    return price;
}

core::money lookup_discount(db::connection& c, int company, const sale_line_query& line) {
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
        c.query(d.limit(sql, 1), {company, line.item, line.agent.trimmed(), line.customer.trimmed(),
                                  line.quantity.to_sql_number(), line.quantity.to_sql_number(), line.line_amount.to_db(),
                                  line.line_amount.to_db(), line.date, line.date});
    if (rows.empty()) return {};
    rows.move_first();
    // The amount per unit keeps its decimals (numeric(15,2)) until the product is rounded.
    const core::quantity fee = core::quantity::from_db(rows.value(QStringLiteral("fee"))).value_or(core::quantity());
    if (!fee.is_zero()) {
        qint64 rials = 0;
        if (!core::detail::divide_rounded(__int128(fee.units()) * line.quantity.units(),
                                          __int128(core::quantity::one) * core::quantity::one,
                                          core::rounding::half_even, rials))
            return {};
        return core::money::from_rials(rials);
    }
    const core::rate percent = core::rate::from_db(rows.value(QStringLiteral("darsad"))).value_or(core::rate());
    return percent_of_amount(line.line_amount, percent);
}

core::money lookup_sale_price(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_sale_price(*s.conn, s.company, line) : core::money();
}

core::money lookup_discount(const sale_line_query& line) {
    session_state& s = current_session();
    return s.conn ? lookup_discount(*s.conn, s.company, line) : core::money();
}

#include "reports/best_sellers_query.h"

#include <QHash>
#include <map>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

QString invoices(const db::dialect& d) {
    return u"s.company = ? AND s.no_sanad = 1 AND s.final = 1 AND COALESCE(s.batel, 0) = 0 AND "
           "COALESCE(s.by_pass, 0) = 0 AND s.%1 >= ? AND s.%1 <= ?"_s.arg(d.quote(u"date"_s));
}

}  // namespace

db::row_set best_parts(db::connection& c, int company, const QString& from, const QString& to, int count) {
    const db::dialect& d = c.sql();
    // The lines are summed per item code first and the items looked up once per code, not once
    // per line (the same sums: a code's lines meet the same item rows either way).
    const db::row_set raw = c.query(
        u"SELECT SUM(x.quantity) AS quantity, TRIM(x.part) AS part, TRIM(COALESCE(p.%1, '')) AS part_name "
        "FROM (SELECT s.company, sr.part, SUM(sr.quantity) AS quantity FROM sale_book s JOIN sale_book_radif sr "
        "ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad WHERE %2 "
        "GROUP BY s.company, sr.part) x JOIN stock_part p ON p.company = x.company AND p.number = x.part "
        "GROUP BY TRIM(x.part), TRIM(COALESCE(p.%1, '')) ORDER BY SUM(x.quantity) DESC, TRIM(x.part) LIMIT ?"_s.arg(
            d.quote(u"name"_s), invoices(d)),
        {company, from, to, std::max(count, 0)});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({exact(raw.value_at(i, 0)), raw.value_at(i, 1).toString(), raw.value_at(i, 2).toString()});
    return db::row_set({u"quantity"_s, u"part"_s, u"part_name"_s}, std::move(rows));
}

db::row_set best_persons(db::connection& c, int company, const QString& from, const QString& to, int count) {
    const db::dialect& d = c.sql();
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(n)); };
    const QString family = part(u"family"_s), given = part(u"name"_s), title = part(u"laghab"_s);
    const QString name = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(family, given, title);
    // Buyers are one when their three name parts are, not when the joined names read alike
    // ("X Y" and "Z" against "X" and "Y Z").
    const db::row_set raw = c.query(
        u"SELECT SUM(s.sum_amount_f) AS sum_amount_f, SUM(s.sum_amount) AS sum_amount, %1 AS person_name "
        "FROM sale_book s JOIN file_person f ON f.company = s.company AND f.serial = s.person WHERE %2 "
        "GROUP BY %3, %4, %5 ORDER BY SUM(s.sum_amount) DESC, %1, %3, %4, %5 LIMIT ?"_s.arg(name, invoices(d), family,
                                                                                         given, title),
        {company, from, to, std::max(count, 0)});
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({exact(raw.value_at(i, 0)), exact(raw.value_at(i, 1)), raw.value_at(i, 2).toString()});
    return db::row_set({u"sum_amount_f"_s, u"sum_amount"_s, u"person_name"_s}, std::move(rows));
}

stock_value_result stock_value(db::connection& c, int company, const stock_value_filters& f) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    report_filter where({u"p.tabag"_s, u"p.band"_s, u"sr.part"_s});
    where.add_fixed(u"s.company = ? AND COALESCE(s.batel, 0) = 0 AND s.final = 1 AND s.%1 <= ?"_s.arg(d.quote(u"date"_s)),
                    {company, f.date_to});
    const QString tabag = f.last_price ? f.tabag.trimmed() : f.tabag;
    const QString group = f.last_price ? f.group.trimmed() : f.group;
    if (!f.tabag.trimmed().isEmpty()) where.add(u"p.tabag"_s, op::eq, tabag);
    if (!f.group.trimmed().isEmpty()) where.add(u"p.band"_s, op::eq, group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    const QString price = f.last_price ? u"p.last_sale"_s : u"p.price"_s;
    // The stock of each item in each warehouse, then valued exactly item by item.
    const db::row_set raw = c.query(
        u"SELECT TRIM(s.stock) AS stock, TRIM(COALESCE(w.%1, '')) AS stock_name, SUM(sr.i_quantity - sr.o_quantity) AS "
        "quantity, %2 AS price FROM stock_book s JOIN stock_book_radif sr ON sr.company = s.company AND "
        "sr.serial = s.serial AND sr.no_sanad = s.no_sanad JOIN stock_part p ON p.company = s.company AND "
        "p.number = sr.part LEFT JOIN stock_stock w ON w.company = s.company AND w.serial = s.stock WHERE %3 "
        "GROUP BY TRIM(s.stock), TRIM(COALESCE(w.%1, '')), sr.part, %2 ORDER BY TRIM(s.stock)"_s.arg(
            d.quote(u"name"_s), price, where.where(d)),
        where.values());
    std::map<QString, std::pair<QString, core::exact_total>> warehouses;
    core::exact_total total;
    for (int i = 0; i < raw.record_count(); ++i) {
        const auto q = core::quantity::from_db(raw.value_at(i, u"quantity"_s));
        const auto p = core::money::from_db(raw.value_at(i, u"price"_s));
        core::money value;
        if (q && p)
            if (const auto v = p->times(*q, core::rounding::half_even)) value = *v;
        auto& w = warehouses[raw.value_at(i, u"stock"_s).toString()];
        w.first = raw.value_at(i, u"stock_name"_s).toString();
        w.second.add(value);
        total.add(value);
    }
    std::vector<QVector<QVariant>> rows;
    for (const auto& [stock, w] : warehouses) rows.push_back({stock, w.first, w.second.decimal_text()});
    return {db::row_set({u"stock"_s, u"stock_name"_s, u"amount"_s}, std::move(rows)), total.decimal_text()};
}

}  // namespace reports

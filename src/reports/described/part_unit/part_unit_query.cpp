#include "reports/described/part_unit/part_unit_query.h"

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

db::row_set run_part_units(db::connection& c, int company, const turn_filters& f, bool with_returns) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    report_filter where({u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s});
    where.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND COALESCE(s.batel, 0) = 0"_s,
                    {company, sale ? 1 : 2, sale ? 7 : 8});
    where.add_fixed(u"sr.%1 <= ?"_s.arg(d.quote(u"date"_s)), {f.date_to});
    if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    if (!f.tabag.trimmed().isEmpty()) where.add(u"p.tabag"_s, op::eq, f.tabag);
    if (!f.group.trimmed().isEmpty()) where.add(u"p.band"_s, op::eq, f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    where.add_fixed(u"TRIM(COALESCE(p.unit1, '')) <> ''"_s);
    if (!with_returns) where.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    const QString name = d.quote(u"name"_s);
    const db::row_set raw = c.query(
        u"SELECT TRIM(sr.part) AS part, p.%1 AS part_name, p.unit AS unit, p.unit1 AS unit1, p.unit2 AS unit2, "
        "p.zarib1 AS zarib1, p.zarib2 AS zarib2, SUM(sr.quantity) AS inv_unit "
        "FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND "
        "p.number = sr.part WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 "
        "GROUP BY TRIM(sr.part), p.%1, p.unit, p.unit1, p.unit2, p.zarib1, p.zarib2 ORDER BY TRIM(sr.part)"_s.arg(
            name, where.where(d)),
        where.values());
    std::vector<QVector<QVariant>> rows;
    auto exact = [](const QVariant& v) {
        core::exact_total t;
        t.add(v);
        return t.decimal_text();
    };
    for (int i = 0; i < raw.record_count(); ++i) {
        const QString quantity = exact(raw.value_at(i, u"inv_unit"_s));
        auto in_unit = [&](const char* factor) -> QVariant {
            const QString f = exact(raw.value_at(i, QString::fromLatin1(factor)));
            const QString r = decimal_ratio(quantity, f, 6);
            return r.isEmpty() ? QVariant() : QVariant(r);
        };
        const QString unit2 = raw.value_at(i, u"unit2"_s).toString().trimmed();
        rows.push_back({raw.value_at(i, u"part"_s).toString(), raw.value_at(i, u"part_name"_s).toString().trimmed(),
                        raw.value_at(i, u"unit"_s).toString().trimmed(), quantity,
                        raw.value_at(i, u"unit1"_s).toString().trimmed(), in_unit("zarib1"), unit2,
                        unit2.isEmpty() ? QVariant() : in_unit("zarib2")});
    }
    return db::row_set({u"part"_s, u"part_name"_s, u"unit"_s, u"inv_unit"_s, u"unit1"_s, u"inv_unit1"_s, u"unit2"_s,
                        u"inv_unit2"_s},
                       std::move(rows));
}

}  // namespace reports

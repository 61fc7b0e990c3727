#include "reports/described/part_unit/part_unit_query.h"

#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "reports/book_input.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

query::grouped_read part_units_read(const db::dialect& d, int company, const turn_filters& f, bool with_returns) {
    using op = report_filter::op;
    const bool sale = f.side == report_side::sale;
    // The final documents of the side (and their returns) up to the date of each line.
    report_filter header({u"s.stock"_s});
    if (!f.stock.trimmed().isEmpty()) header.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    report_filter lines({u"sr.part"_s});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        lines.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (!with_returns) lines.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {sale ? 1 : 2, sale ? 7 : 8};
    r.from.lines = u"sale_book_radif"_s;
    r.from.date_alias = u"sr"_s;
    r.from.to = f.date_to;
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s, {}},
                    {header.where(d), header.values()},
                    {lines.where(d), lines.values()}};
    // The items with a first secondary unit, each row of a code under its own name, units and
    // factors (a missing name or unit as the empty text, a missing factor as 0): a code's lines
    // count once under each of its rows, and a code no such row holds has none.
    report_filter items({u"t.tabag"_s, u"t.band"_s});
    items.add_fixed(u"TRIM(COALESCE(t.unit1, '')) <> ''"_s);
    if (!f.tabag.trimmed().isEmpty()) items.add(u"t.tabag"_s, op::eq, f.tabag);
    if (!f.group.trimmed().isEmpty()) items.add(u"t.band"_s, op::eq, f.group);
    const QString name = d.quote(u"name"_s);
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s,
                u"number"_s,
                {u"COALESCE(t.%1, '')"_s.arg(name), u"COALESCE(t.unit, '')"_s, u"COALESCE(t.unit1, '')"_s,
                 u"COALESCE(t.unit2, '')"_s, u"COALESCE(t.zarib1, 0)"_s, u"COALESCE(t.zarib2, 0)"_s},
                {u"name"_s, u"unit"_s, u"unit1"_s, u"unit2"_s},
                false,
                {items.where(d), items.values()}};
    r.columns = {{u"part"_s, 0, -1, true},        {u"part_name"_s, -1, 0},       {u"unit"_s, -1, 1},
                 {u"unit1"_s, -1, 2},             {u"unit2"_s, -1, 3},           {u"zarib1"_s, -1, 4, false, false, true},
                 {u"zarib2"_s, -1, 5, false, false, true}};
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}}};
    return r;
}

db::row_set run_part_units(db::connection& c, int company, const turn_filters& f, bool with_returns) {
    const query::grouped_read r = part_units_read(c.sql(), company, f, with_returns);
    const QStringList columns{u"part"_s,  u"part_name"_s, u"unit"_s,  u"inv_unit"_s,
                              u"unit1"_s, u"inv_unit1"_s, u"unit2"_s, u"inv_unit2"_s};
    // When no item has a secondary unit no line is read.
    db::binds any_item{company};
    any_item.insert(any_item.end(), r.lookup.filter.values.begin(), r.lookup.filter.values.end());
    if (c.query(u"SELECT 1 FROM stock_part t WHERE t.company = ? AND %1 LIMIT 1"_s.arg(r.lookup.filter.sql), any_item)
            .record_count() == 0)
        return db::row_set(columns, {});
    const db::row_set read = query::run(c, r);
    // Each row's quantity in the main unit, and over each secondary unit's factor.
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(read.record_count()));
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& g = read.row_at(i);
        core::exact_total total;
        total.add(g[7]);
        const QString quantity = total.decimal_text();
        auto in_unit = [&](const QVariant& factor) -> QVariant {
            core::exact_total t;
            t.add(factor);
            const QString q = decimal_ratio(quantity, t.decimal_text(), 6);
            return q.isEmpty() ? QVariant() : QVariant(q);
        };
        const QString unit2 = g[4].toString().trimmed();
        rows.push_back({g[0], g[1].toString().trimmed(), g[2].toString().trimmed(), quantity,
                        g[3].toString().trimmed(), in_unit(g[5]), unit2, unit2.isEmpty() ? QVariant() : in_unit(g[6])});
    }
    return db::row_set(columns, std::move(rows));
}

}  // namespace reports

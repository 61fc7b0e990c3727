#include "reports/turnover_query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/pg_rows.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The parts of the serials the place turnovers read at once, each on a connection of its own:
// each connection plans one of the server's parallel workers for its part while any is left
// (eight by default), and twelve parts, some read on one core, ended sooner than eight parts with
// a worker each, whose part on the busiest core set the time.
constexpr int turnover_parts = 12;

const QStringList figure_columns = {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s,
                                    u"f_amount"_s,   u"o_amount"_s,   u"I_amount"_s,   u"amount"_s};

// The turnovers by expiry date, production date and lot show the item's name as stored, blanks
// and all; every other key column (and the name of the other keys) is shown without its outer blanks.
bool keeps_name_as_stored(turn_key key) {
    return key == turn_key::part_expire || key == turn_key::part_tolid || key == turn_key::part_lot;
}

}  // namespace

// The turnover of a key as one grouped read of the lines (see query::grouped_read): the lines
// summed per stored code of the item (and the breakdown of its lines) or of the header, each in
// its bucket, and then under each row of the code's item (warehouse, person, centre).
query::grouped_read turnover_read(const db::dialect& d, int company, const turn_filters& f, turn_key key) {
    using op = report_filter::op;
    using query::figure_kind;
    const bool sale = f.side == report_side::sale;
    const bool attributes = key == turn_key::part_dish;
    // Keys of the item (the item, its class or group, and the breakdowns of its lines) group the
    // lines per item and look the items up; keys of the header per code of the header.
    const bool item_level = key != turn_key::stock && key != turn_key::person && key != turn_key::center;
    query::grouped_read r;
    // Sales: invoices and returns of this year's sales; purchases: their counterparts. Returns of
    // earlier years' documents are not counted. (The cancellation mark is tested without
    // COALESCE: PostgreSQL cannot estimate a COALESCE test, takes it to keep almost no document
    // and reads the lines document by document instead of in one pass.)
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = {sale ? 1 : 2, sale ? 7 : 8};
    r.from.fixed.push_back({u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s, {}});
    // The sales side selects by the line's date, the purchase side by the header's (the
    // attribute turnover by the header's on both sides), up to D2.
    const bool by_line_date = sale && !attributes;
    r.from.date_alias = by_line_date ? u"sr"_s : u"s"_s;
    r.from.to = f.date_to;
    const QString line_date = u"sr."_s + d.quote(u"date"_s);

    report_filter where({u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"s.person"_s, u"sr.lot_number"_s,
                         u"sr.expire_date"_s, u"sr.tolid_date"_s, u"sr.dish"_s, u"sr.dish_serial"_s});
    // The item's own filters: on the item rows looked up (keys of the item), or on the item row
    // each line is joined to (keys of the header).
    report_filter items({u"t.tabag"_s, u"t.band"_s});
    const QString item = item_level ? u"t"_s : u"p"_s;
    report_filter& on_item = item_level ? items : where;
    if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    // The class and group are compared trimmed on the sales turnovers and on both attribute
    // turnovers; as shown on the purchase turnovers and on both turnovers by expiry, production
    // date and lot.
    const bool by_batch = key == turn_key::part_expire || key == turn_key::part_tolid || key == turn_key::part_lot;
    const bool trimmed = attributes || (sale && !by_batch);
    if (!f.tabag.trimmed().isEmpty()) on_item.add(item + u".tabag"_s, op::eq, trimmed ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) on_item.add(item + u".band"_s, op::eq, trimmed ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (sale && !f.person.trimmed().isEmpty()) where.add(u"s.person"_s, op::eq, f.person.trimmed());
    auto bound = [&](const QString& value, const QString& column, op how) {
        const QString t = value.trimmed();
        if (t.isEmpty() || t == u"/  /"_s) return;  // an empty box or the empty date
        where.add(column, how, t);
    };
    if (!f.dish.trimmed().isEmpty()) where.add(u"sr.dish"_s, op::eq, f.dish.trimmed());
    if (!f.dish_serial.trimmed().isEmpty()) where.add(u"sr.dish_serial"_s, op::eq, f.dish_serial.trimmed());
    bound(f.lot_from, u"sr.lot_number"_s, op::ge);
    bound(f.lot_to, u"sr.lot_number"_s, op::le);
    bound(f.expire_from, u"sr.expire_date"_s, op::ge);
    bound(f.expire_to, u"sr.expire_date"_s, op::le);
    bound(f.tolid_from, u"sr.tolid_date"_s, op::ge);
    bound(f.tolid_to, u"sr.tolid_date"_s, op::le);
    // Items without a class (group) have no row of the turnover by class (group).
    if (key == turn_key::tabag) items.add_fixed(u"TRIM(COALESCE(t.tabag, '')) <> ''"_s);
    if (key == turn_key::band) items.add_fixed(u"TRIM(COALESCE(t.band, '')) <> ''"_s);
    // A key of the header counts each line once under each item row of its code, and a line of
    // no item row not at all.
    if (!item_level)
        r.from.joins.push_back({u"JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s, {}});
    r.from.fixed.push_back({where.where(d), where.values()});

    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    if (item_level) {
        r.keys = {{u"sr"_s, u"part"_s}};
        r.lookup.table = u"stock_part"_s;
        r.lookup.code = u"number"_s;
        r.lookup.filter = {items.where(d), items.values()};
        QStringList breakdown;
        if (key == turn_key::part_expire) breakdown = {u"expire_date"_s};
        if (key == turn_key::part_tolid) breakdown = {u"tolid_date"_s};
        if (key == turn_key::part_lot) breakdown = {u"lot_number"_s};
        if (attributes) breakdown = {u"dish"_s, u"dish_serial"_s};
        if (key == turn_key::tabag || key == turn_key::band) {
            const QString column = key == turn_key::tabag ? u"tabag"_s : u"band"_s;
            r.lookup.columns = {text(u"t."_s + column)};
            r.lookup.read_columns = {column};
            r.columns = {{column, -1, 0}};
        } else {
            r.lookup.columns = {u"t.name"_s};
            r.lookup.read_columns = {u"name"_s};
            r.columns = {{u"part"_s, 0, -1}, {u"name"_s, -1, 0}};
            r.order = {{0}};
            for (const QString& column : breakdown) {
                r.keys.push_back({u"sr"_s, column, text(u"sr."_s + column)});
                r.columns.push_back({column, int(r.keys.size()) - 1, -1});
                // By expiry date, production date or lot: the code, then the value, then the name.
                if (!attributes) r.order.push_back({int(r.columns.size()) - 1});
            }
        }
    } else {
        const QString header = key == turn_key::person ? u"person"_s : key == turn_key::stock ? u"stock"_s : u"center"_s;
        r.keys = {{u"s"_s, header}};
        r.lookup.outer = true;
        r.columns = {{header, 0, -1, true, true}};
        if (key == turn_key::stock) {
            r.lookup = {u"stock_stock"_s, u"serial"_s, {text(u"t.name"_s)}, {u"name"_s}, true};
            r.columns.push_back({u"stock_name"_s, -1, 0});
        } else if (key == turn_key::center) {
            r.lookup = {u"center"_s, u"center_code"_s, {text(u"t.center_name"_s)}, {u"center_name"_s}, true};
            r.columns.push_back({u"center_name"_s, -1, 0});
        } else {
            r.lookup = {u"file_person"_s,
                        u"serial"_s,
                        {u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(text(u"t.family"_s), text(u"t.name"_s),
                                                                    text(u"t.laghab"_s)),
                         text(u"t.char_name"_s), u"t.no_person"_s},
                        {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s},
                        true};
            r.columns.push_back({u"person_name"_s, -1, 0});
            r.columns.push_back({u"char_name"_s, -1, 1});
            r.columns.push_back({u"no_person"_s, -1, 2});
        }
        r.order = {{0}};
    }
    // Each line falls in one bucket: 1 sold before the period, 2 sold within it, 3 returned, 4
    // neither (no quantity), 0 after the period (a purchase line dated after D2, or not at all,
    // on a document dated up to it: its key has a row, yet it adds to no figure). SQLite keeps
    // the widened line quantity as decimal text: it is compared as a number.
    const QString in_buckets =
        u"WHEN CAST(sr.quantity AS NUMERIC) > 0 THEN (CASE WHEN %1 < ? THEN 1 ELSE 2 END) WHEN CAST(sr.quantity AS "
        "NUMERIC) < 0 THEN 3 ELSE 4 END"_s.arg(line_date);
    if (by_line_date)
        r.bucket = {u"CASE "_s + in_buckets, {f.date_from}};
    else
        r.bucket = {u"CASE WHEN %1 IS NULL OR %1 > ? THEN 0 "_s.arg(line_date) + in_buckets, {f.date_to, f.date_from}};
    // The line amount: gross, or (sales, when asked) net of both discounts.
    const QStringList discounts = sale && f.with_takhfif && !attributes ? QStringList{u"sr.takhfif"_s, u"sr.takhfif_s"_s}
                                                                        : QStringList{};
    auto figure = [&](const QString& name, const QString& value, std::vector<int> buckets, bool negated,
                      const QStringList& less) {
        r.figures.push_back({name, figure_kind::sum, value, {}, -1, std::move(buckets), negated, less});
    };
    figure(u"f_quantity"_s, u"sr.quantity"_s, {1}, false, {});
    figure(u"o_quantity"_s, u"sr.quantity"_s, {2}, false, {});
    figure(u"I_quantity"_s, u"sr.quantity"_s, {3}, true, {});
    figure(u"quantity"_s, u"sr.quantity"_s, {1, 2, 3}, false, {});
    figure(u"f_amount"_s, u"sr.amount"_s, {1}, false, discounts);
    figure(u"o_amount"_s, u"sr.amount"_s, {2}, false, discounts);
    figure(u"I_amount"_s, u"sr.amount"_s, {3}, true, {});
    figure(u"amount"_s, u"sr.amount"_s, {1, 2, 3, 4}, false, discounts);
    // The key columns as texts (a NULL as empty), each figure an exact decimal (0 of none).
    r.step = [keys = qsizetype(r.columns.size()), whole_name = keeps_name_as_stored(key)](QVector<QVariant>& row) {
        for (qsizetype j = 0; j < keys; ++j)
            row[j] = j == 1 && whole_name ? row[j].toString() : row[j].toString().trimmed();
        for (qsizetype j = keys; j < row.size(); ++j)
            if (row[j].isNull()) row[j] = u"0"_s;
    };
    return r;
}

turn_result run_turnover(db::connection& c, int company, const turn_filters& f, turn_key key) {
    turn_result out;
    out.rows = query::run(c, turnover_read(c.sql(), company, f, key));
    if (key == turn_key::part_dish) {
        // A pair of attribute values whose quantities net to zero has no row.
        const int quantity = out.rows.column_index(u"quantity"_s);
        std::vector<QVector<QVariant>> rows;
        rows.reserve(size_t(out.rows.record_count()));
        for (int i = 0; i < out.rows.record_count(); ++i)
            if (out.rows.text_at(i, quantity) != u"0"_s) rows.push_back(out.rows.row_at(i));
        out.rows = out.rows.with_rows(std::move(rows));
    }
    out.totals = turnover_totals(out.rows);
    return out;
}

namespace {

// An exact decimal text with its sign turned.
QString negated(const QString& t) {
    if (t == u"0"_s) return t;
    return t.startsWith(u'-') ? t.mid(1) : u"-"_s + t;
}

QString exact_text(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

// The bucket of a line's date over the lines `sr`, bound with D2, D1 and D1: 1 before D1 and up
// to D2, 2 within the period, 3 before D1 and after D2 (which only the figures before the period
// count), 0 of no date or after both.
QString place_bucket_sql(const db::quoter& q) {
    const QString date = u"sr."_s + q(u"date"_s);
    return u"CASE WHEN %1 <= ? THEN (CASE WHEN %1 < ? THEN 1 ELSE 2 END) WHEN %1 < ? THEN 3 ELSE 0 END"_s.arg(date);
}

}  // namespace

query::grouped_read place_turnover_read(const db::dialect& d, int company, const turn_filters& f, turn_key key) {
    using op = report_filter::op;
    const bool sale = f.side == report_side::sale;
    const db::quoter q(d);
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const QString line_date = u"sr."_s + q(u"date"_s);
    const QString d1 = f.date_from, d2 = f.date_to;
    QString key_column;
    switch (key) {
    case turn_key::stock: key_column = u"stock"_s; break;
    case turn_key::center: key_column = u"center"_s; break;
    case turn_key::person: key_column = u"person"_s; break;
    default: throw std::invalid_argument("run_place_turnover: the key is a warehouse, a person or a centre");
    }
    // The invoices and lines counted, with the filters (the item's own, its class and group, over
    // the item rows `p` each line is joined to).
    report_filter where({u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s});
    where.add_fixed(u"s.company = ? AND s.no_sanad = ? AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "
                    "(s.by_pass = 0 OR s.by_pass IS NULL)"_s,
                    {company, sale ? 1 : 2});
    // Sales select the lines by their own date, purchases by the document's; the figures count
    // the lines dated up to D2 on both sides.
    where.add_fixed(u"%1 <= ?"_s.arg(sale ? line_date : u"s."_s + q(u"date"_s)), {d2});
    if (!f.tabag.trimmed().isEmpty()) where.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) where.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    if (sale && f.only_agent)
        where.add_fixed(u"s.person IN (SELECT a.person FROM sale_agent a WHERE a.no_sanad = 1 AND a.company = ?)"_s,
                        {company});
    // Each line once per item row of its code, and, by buyer on the sales side, per warehouse row
    // of its invoice's.
    const QString items = u"JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s;
    const QString stocks = sale && key == turn_key::person
                               ? u" JOIN stock_stock kk ON kk.company = s.company AND kk.serial = s.stock"_s
                               : QString();

    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {sale ? 1 : 2};
    r.from.lines = u"sale_book_radif"_s;
    r.from.joins = {{items + stocks, {}}};
    r.from.fixed = {{where.where(d), where.values()}};
    r.keys = {{u"s"_s, key_column}};
    // The key's rows joined to its code, a code of no row counting nowhere; the rows by the key's
    // texts: the code and the name, or the family name, name, title, code, letter, number and full
    // name; a key's texts met more than once add up.
    switch (key) {
    case turn_key::stock:
        r.lookup = {u"stock_stock"_s, u"serial"_s, {text(u"t."_s + q(u"name"_s))}, {u"name"_s}};
        r.columns = {{u"stock_name"_s, -1, 0}, {u"stock"_s, 0, -1, true}};
        r.order = {{1}};
        break;
    case turn_key::center:
        r.lookup = {u"center"_s, u"center_code"_s, {text(u"t.center_name"_s)}, {u"center_name"_s}};
        r.columns = {{u"center_name"_s, -1, 0}, {u"center"_s, 0, -1, true}};
        r.order = {{1}};
        break;
    default: {
        const QString family = text(u"t."_s + q(u"family"_s)), name = text(u"t."_s + q(u"name"_s)),
                      laghab = text(u"t."_s + q(u"laghab"_s));
        r.lookup = {u"file_person"_s,
                    u"serial"_s,
                    {family, name, laghab, u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(family, name, laghab),
                     text(u"t.char_name"_s), u"t.no_person"_s},
                    {u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s}};
        r.columns = {{u"family"_s, -1, 0},     {u"first_name"_s, -1, 1}, {u"laghab"_s, -1, 2},
                     {u"person"_s, 0, -1, true}, {u"char_name"_s, -1, 4},  {u"no_person"_s, -1, 5, false, false, true},
                     {u"person_name"_s, -1, 3}};
        break;
    }
    }
    r.bucket = {place_bucket_sql(q), {d2, d1, d1}};
    r.figures = {{u"f_quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}, -1, {1, 3}},
                 {u"o_quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}, -1, {2}},
                 {u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}, -1, {1, 2}},
                 {u"f_amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}, -1, {1, 3}},
                 {u"o_amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}, -1, {2}},
                 {u"line_amount"_s, query::figure_kind::sum, u"sr.amount"_s, {}, -1, {1, 2}}};
    if (!sale) return r;

    // Sales: the additions, deductions and header discounts of the invoices whose lines are
    // counted, each invoice once per row (however many of its lines, item rows or key rows the
    // row holds): an invoice after the period, or whose lines the filters leave out, adds nothing,
    // and a header discount is not charged again for every line. Each invoice's additions and
    // deductions are summed per invoice serial once for the read (for a range of serials, those of
    // its invoices alone).
    r.from.joins.push_back(
        {u"LEFT JOIN (SELECT sam.factor AS factor, SUM(CASE WHEN sam.amount > 0 THEN sam.amount ELSE 0 END) AS plus, "
         "SUM(CASE WHEN sam.amount < 0 THEN sam.amount ELSE 0 END) AS minus FROM sale_sanad_add_menus sam WHERE "
         "sam.company = ? AND sam.no_sanad = 1{range} GROUP BY sam.factor) ad ON ad.factor = s.serial"_s,
         {company},
         u"sam.factor"_s});
    auto of_invoice = [](const QString& name, const QString& sql) {
        query::figure f{name, query::figure_kind::sum, sql, {}};
        f.per_document = true;
        return f;
    };
    r.figures.push_back(of_invoice(u"add_amount"_s, u"COALESCE(ad.plus, 0)"_s));
    r.figures.push_back(of_invoice(u"minus_amount"_s, u"COALESCE(ad.minus, 0)"_s));
    r.figures.push_back(of_invoice(u"discounts"_s, u"COALESCE(s.sum_takhfif, 0) + COALESCE(s.sum_takhfif_s, 0)"_s));
    return r;
}

place_result run_place_turnover(db::connection& c, int company, const turn_filters& f, turn_key key) {
    const bool sale = f.side == report_side::sale;
    const db::row_set raw = query::run(c, place_turnover_read(c.sql(), company, f, key));
    QStringList columns = {u"f_quantity"_s, u"o_quantity"_s, u"quantity"_s, u"f_amount"_s, u"o_amount"_s};
    if (sale) columns << u"add_amount"_s << u"menus_amount"_s;
    columns << u"amount"_s;
    // The key's columns of the rows, by their places among the read's.
    QStringList keyed;
    if (key == turn_key::stock) keyed = {u"stock_name"_s, u"stock"_s};
    if (key == turn_key::center) keyed = {u"center_name"_s, u"center"_s};
    if (key == turn_key::person) keyed = {u"person_name"_s, u"char_name"_s, u"person"_s, u"no_person"_s};
    std::vector<int> keyed_at;
    for (const QString& k : keyed) keyed_at.push_back(raw.column_index(k));
    columns << keyed;
    const int figures_at = raw.column_index(u"f_quantity"_s);
    std::vector<QVector<QVariant>> rows(size_t(raw.record_count()));
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QVector<QVariant>& g = raw.row_at(int(i));
            QVector<QVariant>& row = rows[size_t(i)];
            row.reserve(columns.size());
            for (int k = 0; k < 5; ++k) row << exact_text(g[figures_at + k]);
            core::exact_total amount;
            amount.add(g[figures_at + 5]);
            if (sale) {
                // The deductions and the header discounts, taken off.
                const QString plus = exact_text(g[figures_at + 6]);
                core::exact_total menus;
                menus.add_text(exact_text(g[figures_at + 7]));
                menus.add_text(negated(exact_text(g[figures_at + 8])));
                amount.add_text(plus);
                amount += menus;
                row << plus << menus.decimal_text();
            }
            row << amount.decimal_text();
            for (qsizetype k = 0; k < keyed.size(); ++k) {
                const QVariant& v = g[keyed_at[size_t(k)]];
                row << (keyed[k] == u"no_person"_s ? QVariant(v.toInt()) : QVariant(v.toString().trimmed()));
            }
        }
    });
    place_result out;
    out.rows = db::row_set(columns, std::move(rows));
    out.totals = place_turnover_totals(out.rows);
    return out;
}

place_totals place_turnover_totals(const db::row_set& rows) {
    const bool sale = rows.column_index(u"add_amount"_s) >= 0;
    core::exact_total fq, oq, fa, oa, add, menus;
    const int fq_at = rows.column_index(u"f_quantity"_s), oq_at = rows.column_index(u"o_quantity"_s),
              fa_at = rows.column_index(u"f_amount"_s), oa_at = rows.column_index(u"o_amount"_s),
              add_at = rows.column_index(u"add_amount"_s), menus_at = rows.column_index(u"menus_amount"_s);
    for (int i = 0; i < rows.record_count(); ++i) {
        fq.add(rows.value_at(i, fq_at));
        oq.add(rows.value_at(i, oq_at));
        fa.add(rows.value_at(i, fa_at));
        oa.add(rows.value_at(i, oa_at));
        if (!sale) continue;
        add.add(rows.value_at(i, add_at));
        menus.add(rows.value_at(i, menus_at));
    }
    core::exact_total quantity = fq, amount = fa;
    quantity += oq;
    amount += oa;
    amount += add;
    amount += menus;
    return {fq.decimal_text(),  oq.decimal_text(),
            absolute_text(quantity.decimal_text()), fa.decimal_text(),
            oa.decimal_text(),  sale ? add.decimal_text() : u"0"_s,
            sale ? negated(menus.decimal_text()) : u"0"_s, absolute_text(amount.decimal_text())};
}

turn_totals turnover_totals(const db::row_set& rows) {
    int at[8];
    for (int k = 0; k < 8; ++k) at[k] = rows.column_index(figure_columns[k]);
    // The rows in parts at once, each part's sums added up.
    core::exact_total t[8];
    std::mutex adding;
    db::in_row_parts(rows.record_count(), db::rows_per_part(8), [&](qsizetype from, qsizetype to) {
        core::exact_total part[8];
        for (qsizetype i = from; i < to; ++i)
            for (int k = 0; k < 8; ++k)
                if (at[k] >= 0) part[k].add(rows.value_at(int(i), at[k]));
        const std::lock_guard<std::mutex> hold(adding);
        for (int k = 0; k < 8; ++k) t[k] += part[k];
    });
    return {t[0].decimal_text(), t[1].decimal_text(), t[2].decimal_text(), t[3].decimal_text(),
            t[4].decimal_text(), t[5].decimal_text(), t[6].decimal_text(), t[7].decimal_text()};
}

}  // namespace reports

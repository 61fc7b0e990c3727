#include "reports/profit_query.h"

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/row_parts.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"

#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// An exact decimal text of a database value (null: 0).
QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

__int128 units_of(const QString& decimal) {
    __int128 u = 0;
    core::detail::wide_from_db(QVariant(decimal), core::exact_total::scale, core::rounding::half_even, u);
    return u;
}

// The margin of sales `a` and cost `b` in millionths.
QString margin_of(__int128 a, __int128 b, core::rounding mode, bool zero_without_cost) {
    if (a == 0 || (zero_without_cost && b == 0)) return u"0"_s;
    __int128 hundredths = 0;  // the margin in hundredths of a percent
    if (!core::detail::divide_wide((a - b) * 10000, a, mode, hundredths)) return u"0"_s;
    return core::detail::format_fixed(hundredths, 2, -1, false);
}

QString margin_of(const QString& sales, const QString& cost, core::rounding mode, bool zero_without_cost) {
    return margin_of(units_of(sales), units_of(cost), mode, zero_without_cost);
}

QString difference(__int128 a, __int128 b) {
    return core::detail::format_fixed(a - b, core::exact_total::scale, -1, false);
}

QString difference(const QString& a, const QString& b) { return difference(units_of(a), units_of(b)); }

// The person's family, name and title joined by single blanks.
QString name_of(const db::dialect& d, const QString& alias) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

// An issue that counts (`b`): final in the accounts and not cancelled.
const QString issue_counts = u"b.no_sanad = 2 AND b.final_acc = 1 AND (b.batel = 0 OR b.batel IS NULL)"_s;
// The qualifying invoices and their issues: `s` joined to `b`, with the company and the
// period bound in `where`.
const QString issue_on = u"b.company = s.company AND b.serial = s.sanad_stock AND "_s + issue_counts;
const QString issue_join = u"JOIN stock_book b ON "_s + issue_on;
const QString invoices_and_issues = u"sale_book s "_s + issue_join;

void qualifying(report_filter& where, const db::dialect& d, int company, const profit_filters& f, bool by_pass) {
    where.add_fixed(u"s.company = ? AND s.no_sanad = 1 AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "
                    "s.sanad_stock > 0"_s,
                    {company});
    if (by_pass) where.add_fixed(u"(s.by_pass = 0 OR s.by_pass IS NULL)"_s);
    const QString date = u"s."_s + d.quote(u"date"_s);
    where.add_fixed(u"%1 >= ? AND %1 <= ?"_s.arg(date), {f.date_from, f.date_to});
}

// Appends darcad and sum_sood to rows ending in sum_factor and sum_amount (kept as exact texts),
// and sums the totals over every row. A year's invoices are worked on in parts at once, each row
// in place where it was read (read with room for the two values more).
profit_result finish(db::row_set raw, bool drop_empty_key) {
    profit_result out;
    QStringList columns = raw.columns();
    const int n = int(columns.size());
    std::vector<QVector<QVariant>> rows = raw.take_rows();
    std::vector<char> dropped(rows.size(), 0);
    core::exact_total sales, cost;
    std::mutex adding;
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(n + 2), [&](qsizetype from, qsizetype to) {
        core::exact_total part_sales, part_cost;
        for (qsizetype i = from; i < to; ++i) {
            QVector<QVariant>& row = rows[size_t(i)];
            // Each sum read once; its text, the margin and the profit all come from the same units.
            core::exact_total a, b;
            a.add(row[n - 2]);
            b.add(row[n - 1]);
            part_sales += a;
            part_cost += b;
            if (drop_empty_key && row[0].toString().trimmed().isEmpty()) {
                dropped[size_t(i)] = 1;
                continue;
            }
            for (int j = 0; j < n - 2; ++j)
                if (row[j].typeId() == QMetaType::QString) row[j] = row[j].toString().trimmed();
            row[n - 2] = a.decimal_text();
            row[n - 1] = b.decimal_text();
            row.push_back(margin_of(a.units(), b.units(), core::rounding::half_away, false));
            row.push_back(difference(a.units(), b.units()));
        }
        const std::lock_guard lock(adding);
        sales += part_sales;
        cost += part_cost;
    });
    if (drop_empty_key) {
        size_t kept = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!dropped[i]) rows[kept++] = std::move(rows[i]);
        rows.resize(kept);
    }
    columns[n - 2] = u"sum_factor"_s;
    columns[n - 1] = u"sum_amount"_s;
    columns << u"darcad"_s << u"sum_sood"_s;
    out.rows = db::row_set(columns, std::move(rows));
    out.totals.sales = sales.decimal_text();
    out.totals.cost = cost.decimal_text();
    out.totals.profit = difference(out.totals.sales, out.totals.cost);
    return out;
}

// The ranges of dates the invoice rows are read in at once (PostgreSQL), each on a connection of
// its own: four read a year faster than one, two, six or eight.
constexpr int invoice_date_ranges = 4;

const char* const month_names[12] = {"فروردين ", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور",
                                     "مهر",      "آبان",     "آذر",  "دي",  "بهمن",  "اسفند"};

}  // namespace

QString profit_margin(const QString& sales, const QString& cost) {
    return margin_of(sales, cost, core::rounding::half_away, false);
}

query::line_list profit_invoice_list(const db::dialect& d, int company, const profit_filters& f) {
    report_filter where({});
    qualifying(where, d, company, f, true);
    using query::list_join;
    query::line_list l;
    l.tables = {{u"sale_book"_s, u"s"_s, list_join::first},
                {u"stock_book"_s, u"b"_s, list_join::inner, issue_on},
                {u"file_person"_s, u"f"_s, list_join::inner, u"f.company = s.company AND f.serial = s.person"_s}};
    const QString text = u"TRIM(COALESCE(%1, ''))"_s;
    const QString date = u"s."_s + d.quote(u"date"_s);
    l.columns = {u"s.serial AS serial"_s, u"s.sanad_stock AS sanad_stock"_s, text.arg(u"s.factor"_s) + u" AS factor"_s,
                 date + u" AS "_s + d.quote(u"date"_s), text.arg(u"s.person"_s) + u" AS person"_s,
                 name_of(d, u"f"_s) + u" AS person_name"_s, text.arg(u"f.char_name"_s) + u" AS char_name"_s,
                 u"s.sum_amount AS sum_factor"_s, u"b.sum_amount AS sum_amount"_s};
    l.where = {where.where(d), where.values()};
    l.order = {date, u"s.serial"_s};
    return l;
}

profit_invoice_page run_profit_invoice_page(db::connection& c, int company, const profit_filters& f, int rows) {
    const db::dialect& d = c.sql();
    query::list_sums sums;
    sums.values = {{u"s.sum_amount"_s}, {u"b.sum_amount"_s}};
    sums.long_read = true;
    sums.span = serial_span(company, true);
    sums.serial = sums.line_serial = u"s.serial"_s;
    sums.joined_by = {{u"b.serial"_s, u"s.sanad_stock"_s}};
    auto [first, totals] = query::run_with_sums(c, profit_invoice_list(d, company, f), query::list_page{0, rows}, sums);
    profit_invoice_page out;
    out.rows = finish(std::move(first), false).rows;
    out.count = totals.lines;
    out.totals.sales = totals.sums[0].decimal_text();
    out.totals.cost = totals.sums[1].decimal_text();
    out.totals.profit = difference(out.totals.sales, out.totals.cost);
    return out;
}

db::row_set run_profit_invoices_after(db::connection& c, int company, const profit_filters& f, const db::row_set& last,
                                      int count) {
    // The list goes on after the last row read: its date and serial are its place.
    query::list_mark mark;
    mark.read = last.record_count();
    if (const int at = last.record_count() - 1; at >= 0) {
        mark.keys = {last.value_at(at, u"date"_s), last.value_at(at, u"serial"_s)};
        mark.skip = 1;
        // The rows before it of the same date and serial were read as well (an invoice of two
        // issue or buyer rows).
        for (int i = at - 1; i >= 0 && last.value_at(i, u"date"_s) == mark.keys[0] &&
                             last.value_at(i, u"serial"_s) == mark.keys[1];
             --i)
            ++mark.skip;
    }
    return finish(query::run_after(c, profit_invoice_list(c.sql(), company, f), mark, count), false).rows;
}

namespace {

// The grouped rows (buyer, agent, the buyer's province or city, the centre) as a grouped read: the
// qualifying invoices' and their issues' amounts summed per code of the key's invoice column, the
// code's rows of the key's table joined (a code counts once for each row of it, a code no row
// holds counts nowhere), grouped by the rows' columns shown and in their order.
query::grouped_read grouped_profit(profit_key key, const db::dialect& d, int company, const report_filter& where) {
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {1};
    r.from.joins = {{issue_join, {}}};
    r.from.fixed = {{where.where(d), where.values()}};
    const QString text = u"TRIM(COALESCE(t.%1, ''))"_s;
    const QStringList person_columns{u"serial"_s, u"family"_s, u"name"_s, u"laghab"_s, u"char_name"_s};
    switch (key) {
    case profit_key::person:
    case profit_key::agent: {
        const bool agent = key == profit_key::agent;
        r.keys = {{u"s"_s, agent ? u"person_sale"_s : u"person"_s}};
        r.lookup = {u"file_person"_s,
                    u"serial"_s,
                    {text.arg(u"serial"_s), u"t.no_person"_s, name_of(d, u"t"_s), text.arg(u"char_name"_s)},
                    person_columns};
        r.columns = {{u"serial"_s, -1, 0}, {u"no_person"_s, -1, 1, false, false, true}};
        if (!agent) r.columns.push_back({u"person"_s, 0, -1, true});
        r.columns.push_back({u"person_name"_s, -1, 2});
        r.columns.push_back({u"char_name"_s, -1, 3});
        // In the order of the grouped columns: the code's row, its number, name and letter.
        r.order = {{0}, {1}, {int(r.columns.size()) - 2}, {int(r.columns.size()) - 1}};
        break;
    }
    case profit_key::ostan:
    case profit_key::city: {
        const QString column = key == profit_key::ostan ? u"ostan"_s : u"city"_s;
        r.keys = {{u"s"_s, u"person"_s}};
        r.lookup = {u"file_person"_s, u"serial"_s, {text.arg(column)}, {column}};
        r.columns = {{column, -1, 0}};
        break;
    }
    case profit_key::center:
        r.keys = {{u"s"_s, u"center"_s}};
        r.lookup = {u"center"_s, u"center_code"_s, {text.arg(u"center_name"_s), text.arg(u"center_code"_s)},
                    {u"center_name"_s, u"center_code"_s}};
        r.columns = {{u"center_name"_s, -1, 0}, {u"center"_s, -1, 1}};
        break;
    default:
        break;
    }
    r.figures = {{u"sum_factor"_s, query::figure_kind::sum, u"s.sum_amount"_s, {}},
                 {u"sum_amount"_s, query::figure_kind::sum, u"b.sum_amount"_s, {}}};
    return r;
}

}  // namespace

profit_result run_profit(db::connection& c, int company, const profit_filters& f, profit_key key) {
    return run_profit(c, company, f, key, 1);
}

profit_result run_profit(db::connection& c, int company, const profit_filters& f, profit_key key, int) {
    const db::dialect& d = c.sql();
    report_filter where({});
    qualifying(where, d, company, f, true);
    if (key == profit_key::person && f.only_agent)
        where.add_fixed(u"s.person IN (SELECT a.person FROM sale_agent a WHERE a.no_sanad = 1 AND a.company = ?)"_s,
                        {company});
    if (key == profit_key::factor) {
        // A year's invoices read in ranges of their dates at once on PostgreSQL, each on a
        // connection of its own: read at once, they were joined and sorted on a few cores and
        // every row then sent by one process.
        query::list_parts parts;
        parts.long_read = true;
        parts.documents = {u"s.company = ? AND s.no_sanad = 1"_s, {company}};
        parts.parts = invoice_date_ranges;
        return finish(query::run_in_parts(c, profit_invoice_list(d, company, f), parts, [](size_t, const db::row_set&) {}),
                      false);
    }
    if (key != profit_key::part) {
        return finish(query::run(c, grouped_profit(key, d, company, where)),
                      key == profit_key::ostan || key == profit_key::city);
    }
    return finish(query::run(c, profit_items_read(d, company, f)), false);
}

query::grouped_read profit_items_read(const db::dialect& d, int company, const profit_filters& f) {
    // Each invoice line against the lines of the same item on the invoice's issue (an invoice line
    // under each issue its invoice is joined to); an item missing on either side counts on
    // neither. An item on several lines of one document counts once per pair of lines, as the
    // books have always shown it. The pairs are summed per item code, and each code counts once
    // under each item row of its code the items' filters keep (a code of no such row nowhere),
    // by the item's code, then its name.
    using op = report_filter::op;
    report_filter where({});
    qualifying(where, d, company, f, true);
    report_filter lines({u"sr.part"_s});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, op::like, pattern);
    report_filter items({u"t.tabag"_s, u"t.band"_s});
    if (!f.tabag.trimmed().isEmpty()) items.add(u"t.tabag"_s, op::eq, f.tabag.trimmed());
    if (!f.group.trimmed().isEmpty()) items.add(u"t.band"_s, op::eq, f.group.trimmed());
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {1};
    r.from.lines = u"sale_book_radif"_s;
    // The lines of the item on the issue the invoice names (its serial, of kind 2), of an issue
    // that counts; a range of invoices reads the issues they name alone.
    r.from.paired = {u"stock_book_radif"_s,
                     {{u"s.sanad_stock"_s, u"serial"_s}, {u"sr.part"_s, u"part"_s}},
                     {u"p.no_sanad = 2"_s, {}},
                     {u"JOIN stock_book b ON b.company = {company} AND b.serial = {number} AND "_s + issue_counts +
                          u"{range}"_s,
                      {},
                      u"b.serial"_s}};
    r.from.fixed = {{where.where(d), where.values()}, {lines.where(d), lines.values()}};
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s,
                u"number"_s,
                {u"TRIM(t.%1)"_s.arg(d.quote(u"name"_s)), u"TRIM(t.number)"_s},
                {u"name"_s, u"number"_s},
                false,
                {items.where(d), items.values()}};
    r.columns = {{u"name"_s, -1, 0}, {u"number"_s, -1, 1}};
    r.order = {{1}, {0}};
    r.figures = {{u"sum_factor"_s, query::figure_kind::sum, u"sr.amount"_s, {}},
                 {u"sum_amount"_s, query::figure_kind::sum, u"p.o_amount"_s, {}}};
    r.figures[1].paired = true;
    return r;
}

db::row_set run_profit_invoices(db::connection& c, int company, const profit_filters& f, profit_key key,
                                const QString& value) {
    const db::dialect& d = c.sql();
    report_filter where({u"s.person"_s, u"s.person_sale"_s, u"f.ostan"_s, u"f.city"_s, u"s.center"_s});
    qualifying(where, d, company, f, false);
    const QString v = value.trimmed();
    switch (key) {
    case profit_key::person: where.add(u"s.person"_s, report_filter::op::eq, v); break;
    case profit_key::agent: where.add(u"s.person_sale"_s, report_filter::op::eq, v); break;
    case profit_key::ostan: where.add_fixed(u"TRIM(COALESCE(f.ostan, '')) = ?"_s, {v}); break;
    case profit_key::city: where.add_fixed(u"TRIM(COALESCE(f.city, '')) = ?"_s, {v}); break;
    case profit_key::center: where.add(u"s.center"_s, report_filter::op::eq, v); break;
    default: return {};
    }
    const QString date = u"s."_s + d.quote(u"date"_s);
    const QString sql =
        u"SELECT s.serial AS serial, s.sanad_stock AS sanad_stock, TRIM(COALESCE(s.factor, '')) AS factor, "
        "%1 AS %2, TRIM(COALESCE(s.person, '')) AS person, %3 AS person_name, TRIM(COALESCE(f.char_name, '')) AS "
        "char_name, %4 AS person_sale_name, TRIM(COALESCE(ff.char_name, '')) AS char_name_sale, "
        "s.sum_amount AS sum_factor, b.sum_amount AS sum_amount FROM %5 "
        "JOIN file_person f ON f.company = s.company AND f.serial = s.person "
        "JOIN file_person ff ON ff.company = s.company AND ff.serial = s.person_sale "
        "WHERE %6 ORDER BY %1, s.serial"_s.arg(date, d.quote(u"date"_s), name_of(d, u"f"_s), name_of(d, u"ff"_s),
                                               invoices_and_issues, where.where(d));
    const db::row_set raw = c.query(sql, where.values());
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i) {
        QVector<QVariant> row = raw.row_at(i);
        const QString a = exact(row[9]), b = exact(row[10]);
        row[3] = row[3].toString().trimmed();
        row[9] = a;
        row[10] = b;
        row.push_back(difference(a, b));
        rows.push_back(std::move(row));
    }
    QStringList columns = raw.columns();
    columns << u"sum_sood"_s;
    return db::row_set(columns, std::move(rows));
}

query::grouped_read profit_months_read(const db::dialect& d, int company) {
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {1};
    r.from.joins = {{issue_join, {}}};
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND (s.by_pass = 0 OR s.by_pass IS NULL) AND "
                     "s.sanad_stock > 0"_s,
                     {}}};
    r.keys = {{u"s"_s, u"date"_s, u"SUBSTR(s.%1, 6, 5)"_s.arg(d.quote(u"date"_s))}};
    r.columns = {{u"month_day"_s, 0}};
    r.figures = {{u"sum_factor"_s, query::figure_kind::sum, u"s.sum_amount"_s, {}},
                 {u"sum_amount"_s, query::figure_kind::sum, u"b.sum_amount"_s, {}}};
    return r;
}

db::row_set run_profit_months(db::connection& c, int company) {
    // The month of a 'mm/dd' (0 to 11), or -1.
    auto month_of = [](const QString& md) {
        for (int m = 1; m <= 12; ++m) {
            const QString month = u"%1"_s.arg(m, 2, 10, QChar(u'0'));
            const QString last = month + (m <= 6 ? u"/31"_s : u"/30"_s);
            if (md >= month + u"/01"_s && md <= last) return m - 1;
        }
        return -1;
    };
    // The year's invoices with their issues summed per 'mm/dd' of the date, then per month.
    core::exact_total sales[12], cost[12];
    const db::row_set days = query::run(c, profit_months_read(c.sql(), company));
    for (int i = 0; i < days.record_count(); ++i) {
        const QVector<QVariant>& day = days.row_at(i);
        if (day[0].isNull()) continue;
        const int m = month_of(day[0].toString());
        if (m < 0) continue;
        sales[m].add(day[1]);
        cost[m].add(day[2]);
    }
    std::vector<QVector<QVariant>> rows;
    for (int m = 0; m < 12; ++m) {
        const QString a = sales[m].decimal_text(), b = cost[m].decimal_text();
        rows.push_back({margin_of(a, b, core::rounding::half_even, true), difference(a, b), b, a,
                        QString::fromUtf8(month_names[m])});
    }
    return db::row_set({u"darcad"_s, u"col1"_s, u"col2"_s, u"col3"_s, u"col4"_s}, std::move(rows));
}

}  // namespace reports

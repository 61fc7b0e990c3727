#include "reports/profit_query.h"

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/parallel_read.h"
#include "platform/db/pg_rows.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_parts.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/query/line_list.h"
#include "reports/report_filter.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The qualifying invoices and their issues: `s` joined to `b`, with the company and the
// period bound in `where`.
const QString issue_on = u"b.company = s.company AND b.serial = s.sanad_stock AND b.no_sanad = 2 AND b.final_acc = 1 "
                         "AND (b.batel = 0 OR b.batel IS NULL)"_s;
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

// A code's sums of the invoices' amounts and of their issues' (`any_`: a number among them, without
// which the statement's sum is empty), in millionths.
struct code_sums {
    __int128 sales = 0, cost = 0;
    bool any_sales = false, any_cost = false;
    void add(const code_sums& o) {
        sales += o.sales;
        cost += o.cost;
        any_sales = any_sales || o.any_sales;
        any_cost = any_cost || o.any_cost;
    }
    // Adds a row's invoice amount (column 1) and issue amount (column 2), where they are numbers.
    void take(const db::streamed_row& r) {
        __int128 v = 0;
        if (r.units(1, v)) {
            sales += v;
            any_sales = true;
        }
        if (r.units(2, v)) {
            cost += v;
            any_cost = true;
        }
    }
};

// The pages of two tables (PostgreSQL), for reads of each in ranges of its pages (page_range).
std::pair<qint64, qint64> pages_of(db::connection& c, const QString& first, const QString& second) {
    const db::row_set pages = c.query(
        u"SELECT COALESCE(pg_relation_size(to_regclass(?)), 0) / CAST(current_setting('block_size') AS INTEGER), "
        "COALESCE(pg_relation_size(to_regclass(?)), 0) / CAST(current_setting('block_size') AS INTEGER)"_s,
        {first, second});
    return {pages.value_at(0, 0).toLongLong(), pages.value_at(0, 1).toLongLong()};
}

// Part k of `parts` of a table of `count` pages, as the bounds of its rows' ctid: from page
// count * k / parts up to the next part's first; the first from the table's start and the last to
// its end, pages added since included, so that every row lies in exactly one part.
std::pair<QString, QString> page_range(qint64 count, int k, int parts) {
    const qint64 from = k == 0 ? 0 : count * k / parts;
    const qint64 to = k == parts - 1 ? qint64(0xFFFFFFFF) : count * (k + 1) / parts;
    return {u"(%1,0)"_s.arg(from), u"(%1,0)"_s.arg(to)};
}

// The parts the item rows' pairs are read in at once (SQLite): each invoice line searches the
// index of its issue's lines, and a year's pairs keep eight cores busy about as well as four.
constexpr int pair_slices = 8;

// The parts of the pages of the invoice lines and of the issue lines the item rows are read in at
// once (PostgreSQL), each part of both on a connection of its own: sixteen read a year faster
// than eight, twelve or twenty-four.
constexpr int profit_line_parts = 2 * db::year_slices;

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
    return run_profit(c, company, f, key, profit_line_parts);
}

profit_result run_profit(db::connection& c, int company, const profit_filters& f, profit_key key, int line_parts) {
    using op = report_filter::op;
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
    // Items: each invoice line against the lines of the same item on the invoice's issue; an
    // item missing on either side counts on neither. (An item on several lines of one document
    // counts once per pair of lines, as the books have always shown it.) The lines are summed
    // per item first and the items looked up once each.
    report_filter lines({u"sr.part"_s});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, op::like, pattern);
    report_filter items({u"p.tabag"_s, u"p.band"_s});
    if (!f.tabag.trimmed().isEmpty()) items.add(u"p.tabag"_s, op::eq, f.tabag.trimmed());
    if (!f.group.trimmed().isEmpty()) items.add(u"p.band"_s, op::eq, f.group.trimmed());
    const QString name = d.quote(u"name"_s);
    db::binds values = where.values();
    values.insert(values.end(), lines.values().begin(), lines.values().end());
    if (c.kind() == db::backend::sqlite) {
        const QString pairing =
            u"JOIN stock_book_radif br ON br.company = b.company AND br.serial = b.serial AND br.no_sanad = b.no_sanad "
            "AND br.part = sr.part"_s;
        // SQLite groups only by sorting the year's pairs: they are summed per item here while
        // stepped through, and the items looked up once each (the rows the statement gives, in
        // its order: item codes compared as bytes, as SQLite orders texts).
        db::binds iv{company};
        iv.insert(iv.end(), items.values().begin(), items.values().end());
        const line_lookup named = read_line_lookup(
            c, u"SELECT p.number, TRIM(p.%1), TRIM(p.number) FROM stock_part p WHERE p.company = ? AND %2"_s.arg(
                   name, items.where(d)),
            iv);
        // Each part sums its pairs by the item's place among the company's (chosen) items, found
        // with one probe of a flat table; a code that names no such item counts nowhere.
        const code_places places(named);
        struct sums : code_sums {
            bool seen = false;
        };
        std::vector<std::vector<sums>> parts(size_t(pair_slices), std::vector<sums>(size_t(places.size())));
        db::each_row_in_slices(
            c,
            u"SELECT sr.part, sr.amount, br.o_amount FROM %1 JOIN sale_book_radif sr ON sr.company = s.company "
            "AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad %2 WHERE %3 AND %4"_s.arg(
                invoices_and_issues, pairing, where.where(d), lines.where(d)),
            values, u"sale_book"_s, u"s.rowid"_s, [&](int part, const db::streamed_row& r) {
                if (r.is_null(0)) return;
                const int place = places.find(r.text(0));
                if (place < 0) return;
                sums& t = parts[size_t(part)][size_t(place)];
                t.seen = true;
                t.take(r);
            },
            pair_slices);
        std::vector<sums> by_place = std::move(parts[0]);
        std::vector<int> order;
        for (int place = 0; place < places.size(); ++place) {
            sums& all = by_place[size_t(place)];
            for (size_t k = 1; k < parts.size(); ++k) {
                const sums& t = parts[k][size_t(place)];
                all.add(t);
                all.seen = all.seen || t.seen;
            }
            if (all.seen) order.push_back(place);
        }
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return places.entry(a).first < places.entry(b).first; });
        std::vector<QVector<QVariant>> rows;
        for (const int place : order) {
            const sums& t = by_place[size_t(place)];
            for (const auto& item : places.entry(place).second)
                rows.push_back({utf8_text(item[0]), utf8_text(item[1]),
                                t.any_sales ? QVariant(exact_units_text(t.sales)) : QVariant(),
                                t.any_cost ? QVariant(exact_units_text(t.cost)) : QVariant()});
        }
        return finish(db::row_set({u"name"_s, u"number"_s, u"sum_factor"_s, u"sum_amount"_s}, std::move(rows)), false);
    }
    // PostgreSQL hashes a year's issue lines and probes them with the invoice lines one step after
    // another, and sums the pairs after that, on a few cores whichever way the read is split: most
    // of a second for a year, and twice the server's processor time of reading the lines alone.
    // The lines are read as they are stored and paired here instead: the company's issue lines
    // and invoice lines, each table in `line_parts` ranges of its pages (which the server reads by
    // those pages alone), the same part of both on one connection, beside the items and the
    // qualifying invoices with their issues, all in one snapshot (read_beside). A line is summed
    // under its issue (an invoice line under each issue its invoice is joined to, an issue line
    // under its own serial) and the item of its code without the blanks that pad it, as the server
    // compares the invoice line's code of fixed width with the issue line's; a code that names no
    // item counts nowhere.
    const std::pair<qint64, qint64> pages = pages_of(c, u"sale_book_radif"_s, u"stock_book_radif"_s);
    const int parts = std::max(1, line_parts);
    auto part_of = [&](int table, int k) { return page_range(table == 0 ? pages.first : pages.second, k, parts); };
    const QString invoice_lines =
        u"SELECT sr.serial, sr.part, sr.amount FROM sale_book_radif sr WHERE sr.company = ? AND sr.no_sanad = 1 AND "
        "sr.ctid >= CAST(? AS tid) AND sr.ctid < CAST(? AS tid) AND %1"_s.arg(lines.where(d));
    const QString issue_lines =
        u"SELECT br.serial, br.part, br.o_amount FROM stock_book_radif br WHERE br.company = ? AND br.no_sanad = 2 AND "
        "br.ctid >= CAST(? AS tid) AND br.ctid < CAST(? AS tid)"_s;
    const QString issues = u"SELECT s.serial, s.sanad_stock FROM %1 WHERE %2"_s.arg(invoices_and_issues, where.where(d));
    db::binds iv{company};
    iv.insert(iv.end(), items.values().begin(), items.values().end());
    const QString item_rows =
        u"SELECT TRIM(p.%1), TRIM(p.number), p.number FROM stock_part p WHERE p.company = ? AND %2 ORDER BY p.number"_s
            .arg(name, items.where(d));

    // Read first, before the lines are placed: the items in the server's order of their codes and
    // each code's place, then the issues of each qualifying invoice (first and count).
    db::row_set named;
    line_lookup codes;
    std::optional<code_places> places;
    std::vector<qint64> issue_serials;
    std::unordered_map<qint64, std::pair<quint32, quint32>> issues_of;
    std::promise<void> items_read, invoices_read;
    const std::shared_future<void> items_ready = items_read.get_future().share(),
                                   invoices_ready = invoices_read.get_future().share();
    auto look_up = [&](db::connection& on) {
        named = on.query(item_rows, iv);
        for (int i = 0; i < named.record_count(); ++i) codes[code_text(named.value_at(i, 2)).toStdString()];
        places.emplace(codes);
        items_read.set_value();
        std::vector<std::pair<qint64, qint64>> joined;
        db::read_pg_rows(on, issues, where.values(), [&](const db::pg_rows& r) {
            joined.reserve(size_t(r.count()));
            for (int i = 0; i < r.count(); ++i) {
                qint64 invoice = 0, issue = 0;
                if (r.whole_number(i, 0, invoice) && r.whole_number(i, 1, issue)) joined.emplace_back(invoice, issue);
            }
        });
        std::sort(joined.begin(), joined.end());
        issue_serials.reserve(joined.size());
        issues_of.reserve(joined.size());
        for (const auto& [invoice, issue] : joined) {
            auto& at = issues_of.try_emplace(invoice, quint32(issue_serials.size()), 0).first->second;
            ++at.second;
            issue_serials.push_back(issue);
        }
        invoices_read.set_value();
    };
    auto unpadded = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    // A placed line: its issue, its item's place and its amount (`valued`: not NULL). Each part
    // gathers its lines by groups of issues, and the groups are paired at once once all is read.
    struct placed {
        qint64 issue;
        int place;
        bool valued;
        __int128 units;
    };
    constexpr size_t groups = db::year_slices;
    auto group_of = [](qint64 issue) { return size_t((quint64(issue) * 0x9E3779B97F4A7C15ULL) >> 32) % groups; };
    using by_group = std::vector<std::vector<placed>>;
    const by_group none(groups);
    std::vector<by_group> sold(size_t(parts), none), issued(size_t(parts), none);
    auto read_issued = [&](db::connection& on, int k) {
        const auto [from, to] = part_of(1, k);
        by_group& placed_here = issued[size_t(k)];
        db::read_pg_rows(on, issue_lines, {company, from, to}, [&](const db::pg_rows& r) {
            items_ready.get();
            for (auto& g : placed_here) g.reserve(size_t(r.count()) / groups * 2);
            for (int i = 0; i < r.count(); ++i) {
                qint64 issue = 0;
                if (!r.whole_number(i, 0, issue) || r.is_null(i, 1)) continue;
                const int place = places->find(unpadded(r.text(i, 1)));
                if (place < 0) continue;
                __int128 v = 0;
                const bool valued = r.units(i, 2, v);
                placed_here[group_of(issue)].push_back({issue, place, valued, v});
            }
        });
    };
    auto read_sold = [&](db::connection& on, int k) {
        const auto [from, to] = part_of(0, k);
        db::binds sv{company, from, to};
        sv.insert(sv.end(), lines.values().begin(), lines.values().end());
        by_group& placed_here = sold[size_t(k)];
        db::read_pg_rows(on, invoice_lines, sv, [&](const db::pg_rows& r) {
            invoices_ready.get();
            for (auto& g : placed_here) g.reserve(size_t(r.count()) / groups * 2);
            for (int i = 0; i < r.count(); ++i) {
                qint64 invoice = 0;
                if (!r.whole_number(i, 0, invoice) || r.is_null(i, 1)) continue;
                const int place = places->find(unpadded(r.text(i, 1)));
                if (place < 0) continue;
                const auto found = issues_of.find(invoice);
                if (found == issues_of.end()) continue;
                __int128 v = 0;
                const bool valued = r.units(i, 2, v);
                for (quint32 j = 0; j < found->second.second; ++j) {
                    const qint64 issue = issue_serials[found->second.first + j];
                    placed_here[group_of(issue)].push_back({issue, place, valued, v});
                }
            }
        });
    };
    // List 0 the look-ups, list 1 + k part k of the issue lines and then of the invoice lines
    // (which wait for the invoices' issues, the longest look-up).
    db::read_beside(c, size_t(parts) + 1, [&](db::connection& on, size_t list) {
        if (list == 0) {
            try {
                look_up(on);
            } catch (...) {
                // Every part waits for them: they all fail with them.
                if (!places) items_read.set_exception(std::current_exception());
                invoices_read.set_exception(std::current_exception());
                throw;
            }
            return;
        }
        read_issued(on, int(list) - 1);
        read_sold(on, int(list) - 1);
    });
    // Each group pairs its lines by issue and item, its sums kept by the item's place; then the
    // sums of every group. The n invoice lines and m issue lines of one issue and item make n × m
    // pairs: their sales are the invoice lines' amounts m times over and their cost the issue
    // lines' n times over.
    struct sums {
        __int128 sales = 0, cost = 0;
        bool seen = false, any_sales = false, any_cost = false;
    };
    const size_t place_count = size_t(places->size());
    std::vector<std::vector<sums>> group_sums(groups, std::vector<sums>(place_count));
    db::in_row_parts(qsizetype(groups), 1, [&](qsizetype from, qsizetype to) {
        for (size_t g = size_t(from); g < size_t(to); ++g) {
            // The issue lines of each issue and item: how many, their cost, and how many invoice
            // lines meet them; found by an open-addressed table of their places + 1 (0: free).
            struct pairing {
                qint64 issue;
                int place;
                bool any_cost = false;
                qint64 issue_lines = 0, invoice_lines = 0;
                __int128 cost = 0;
            };
            std::vector<pairing> met;
            size_t lines_here = 0;
            for (const by_group& part : issued) lines_here += part[g].size();
            size_t width = 16;
            while (width < lines_here * 2) width *= 2;
            std::vector<int> cells(width, 0);
            const size_t mask = width - 1;
            auto cell_of = [&](qint64 issue, int place) {
                quint64 h = quint64(issue) * 0x9E3779B97F4A7C15ULL ^ quint64(quint32(place)) * 0xC2B2AE3D27D4EB4FULL;
                h ^= h >> 29;
                size_t at = size_t(h) & mask;
                while (cells[at] != 0) {
                    const pairing& p = met[size_t(cells[at] - 1)];
                    if (p.issue == issue && p.place == place) break;
                    at = (at + 1) & mask;
                }
                return at;
            };
            met.reserve(lines_here);
            for (by_group& part : issued) {
                for (const placed& l : part[g]) {
                    const size_t at = cell_of(l.issue, l.place);
                    if (cells[at] == 0) {
                        met.push_back({l.issue, l.place});
                        cells[at] = int(met.size());
                    }
                    pairing& p = met[size_t(cells[at] - 1)];
                    ++p.issue_lines;
                    if (l.valued) {
                        p.cost += l.units;
                        p.any_cost = true;
                    }
                }
                part[g] = {};
            }
            std::vector<sums>& out = group_sums[g];
            for (by_group& part : sold) {
                for (const placed& l : part[g]) {
                    const int index = cells[cell_of(l.issue, l.place)];
                    if (index == 0) continue;  // no issue line of the item
                    pairing& p = met[size_t(index - 1)];
                    ++p.invoice_lines;
                    sums& t = out[size_t(l.place)];
                    t.seen = true;
                    if (l.valued) {
                        t.sales += l.units * p.issue_lines;
                        t.any_sales = true;
                    }
                }
                part[g] = {};
            }
            for (const pairing& p : met) {
                if (p.invoice_lines == 0) continue;
                sums& t = out[size_t(p.place)];
                t.cost += p.cost * p.invoice_lines;
                t.any_cost = t.any_cost || p.any_cost;
            }
        }
    });
    std::vector<sums> by_place = std::move(group_sums[0]);
    for (size_t g = 1; g < groups; ++g)
        for (size_t place = 0; place < place_count; ++place) {
            sums& all = by_place[place];
            const sums& t = group_sums[g][place];
            all.sales += t.sales;
            all.cost += t.cost;
            all.seen = all.seen || t.seen;
            all.any_sales = all.any_sales || t.any_sales;
            all.any_cost = all.any_cost || t.any_cost;
        }
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < named.record_count(); ++i) {
        const QVector<QVariant>& item = named.row_at(i);
        const int place = places->find(code_text(item[2]).toStdString());
        if (place < 0 || !by_place[size_t(place)].seen) continue;
        const sums& t = by_place[size_t(place)];
        rows.push_back({item[0], item[1], t.any_sales ? QVariant(exact_units_text(t.sales)) : QVariant(),
                        t.any_cost ? QVariant(exact_units_text(t.cost)) : QVariant()});
    }
    return finish(db::row_set({u"name"_s, u"number"_s, u"sum_factor"_s, u"sum_amount"_s}, std::move(rows)), false);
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

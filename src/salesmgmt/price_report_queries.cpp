#include "salesmgmt/price_report_queries.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "reports/query/grouped_read.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

int kind_of(report_twin t) { return t == report_twin::sale ? 1 : 2; }

}  // namespace

namespace {

// The conditions of the item filters on the items of alias `p` (the item's own company bound
// first), appended to `where` with their values in `b`.
void add_item_filters(QStringList& where, db::binds& b, int company, const price_list_filters& f, const QString& p) {
    const bool sale = f.twin == report_twin::sale;
    // The sales list compares the trimmed class and group, the purchase list the text as typed.
    if (!f.tabag.trimmed().isEmpty()) {
        where << p + u"tabag = ?"_s;
        b.push_back(sale ? f.tabag.trimmed() : f.tabag);
    }
    if (!f.group.trimmed().isEmpty()) {
        where << p + u"band = ?"_s;
        b.push_back(sale ? f.group.trimmed() : f.group);
    }
    const QString pattern = f.pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) {
        where << p + u"number LIKE ?"_s;
        b.push_back(pattern);
    }
    if (!f.mix.trimmed().isEmpty()) {
        where << p + u"number IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s;
        b.push_back(f.mix.trimmed().toLongLong());
        b.push_back(company);
    }
}

}  // namespace

db::row_set price_list_rows(db::connection& c, int company, const price_list_filters& f) {
    const bool sale = f.twin == report_twin::sale;
    QStringList where{u"active = 1"_s, sale ? u"active_sale = 1"_s : u"active_kharid = 1"_s, u"company = ?"_s,
                      u"COALESCE(price, 0) + COALESCE(last_kharid, 0) + COALESCE(last_sale, 0) + "
                      u"COALESCE(max_kharid, 0) + COALESCE(max_sale, 0) <> 0"_s};
    db::binds b{company};
    add_item_filters(where, b, company, f, QString());
    return c.query(u"SELECT number, name, price, last_kharid, last_sale, max_kharid, max_sale FROM stock_part WHERE "_s +
                       where.join(u" AND "_s) + u" ORDER BY number"_s,
                   b);
}

namespace {

// The sold-line conditions of the fee control on invoice alias `s`, the company bound last. The
// cancelled flag is tested as two comparisons: PostgreSQL cannot guess COALESCE's share of the
// invoices, took them for a few hundred and looked up each one's lines by its serial.
QString fee_control_sold() { return u"s.no_sanad = 1 AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND s.company = ?"_s; }

// The company's yearly target of an item (of alias `t`): no centre, agent, manager, month or
// quarter.
QString fee_control_yearly(const QString& t) {
    return u"%1.no_sanad = 3 AND %1.company = ? AND %1.center = '' AND %1.person = '' AND"
           u" %1.collection = '' AND %1.month = '' AND %1.fasl = ''"_s.arg(t);
}

// The sold lines of the fee control: each line with its invoice, its item and the item's targets.
const QString fee_control_lines =
    u"sale_book_radif r JOIN sale_book s ON s.serial = r.serial AND s.no_sanad = r.no_sanad AND"
    u" s.company = r.company JOIN stock_part p ON p.number = r.part AND p.company = s.company"
    u" JOIN bojeh_stock t ON t.part = r.part"_s;

// The month `w.m` of each invoice `s` (none when its date lies in no month's days), joining the
// twelve months to the month part of its date. A month and day lie between 'mm/01' and 'mm/dd'
// exactly when they begin with 'mm/' (as both bounds do) and the rest lies between '01' and 'dd'
// (31 in the first six months, 30 in the others, so that a leap Esfand's 30th counts).
QString fee_control_month_join(const QString& date) {
    QStringList windows;
    for (int m = 1; m <= 12; ++m)
        windows << u"SELECT '%1/' AS prefix, %2 AS m"_s.arg(m, 2, 10, QLatin1Char('0')).arg(m);
    return u" LEFT JOIN (%1) w ON w.prefix = SUBSTR(s.%2, 6, 3) AND SUBSTR(s.%2, 9, 2) >="
           u" '01' AND (SUBSTR(s.%2, 9, 2) <= '30' OR w.m <= 6 AND SUBSTR(s.%2, 9, 2) <= '31')"_s.arg(
               windows.join(u" UNION ALL "_s), date);
}

// The fee control as one statement: each invoice's month found once and each item's lines
// averaged per month, one average a line (twelve averages each cutting every line's date apart
// twice took most of the read).
std::pair<QString, db::binds> fee_control_statement(const db::connection& c, int company, const price_list_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    // The sold items with their months' averages, their conditions left as %1.
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << u"COALESCE(MAX(CASE WHEN g.m = %1 THEN g.average END), 0) AS month%1"_s.arg(m);
    const QString sold_items =
        u"SELECT %1, g.part, g.name, g.fee FROM (SELECT r.part, p.name, t.fee, w.m, AVG(r.fee) AS average"_s.arg(
            months.join(u", "_s)) +
        u" FROM "_s + fee_control_lines + fee_control_month_join(date) +
        u" WHERE %1 GROUP BY r.part, p.name, t.fee, w.m) g GROUP BY g.part, g.name, g.fee"_s;
    QStringList zeros;
    for (int m = 1; m <= 12; ++m) zeros << u"0 AS month%1"_s.arg(m);
    const QString yearly = fee_control_yearly(u"t"_s);
    const QString sold = fee_control_sold();
    // The sold items are read only when the company has a yearly target at all: SQLite, which
    // knows no figures of an empty table, would otherwise step through every line of the year
    // before it looked for their targets. The test refers to no line, so it runs once, first.
    QStringList first{u"EXISTS (SELECT 1 FROM bojeh_stock y WHERE "_s + fee_control_yearly(u"y"_s) + u")"_s, yearly,
                      sold};
    db::binds b{company, company, company};
    add_item_filters(first, b, company, f, u"p."_s);
    QStringList second{yearly, u"NOT EXISTS (SELECT 1 FROM sale_book_radif r JOIN sale_book s ON s.serial = r.serial"
                               u" AND s.no_sanad = r.no_sanad AND s.company = r.company WHERE r.part = t.part AND "_s +
                                   sold + u")"_s};
    b.push_back(company);
    b.push_back(company);
    add_item_filters(second, b, company, f, u"p."_s);
    return {u"SELECT * FROM ("_s + sold_items.arg(first.join(u" AND "_s)) +
                u" UNION SELECT %1, t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON p.number ="
                u" t.part AND p.company = t.company WHERE %2) u ORDER BY part"_s.arg(zeros.join(u", "_s),
                                                                                     second.join(u" AND "_s)),
            b};
}

db::row_set read_fee_control_statement(db::connection& c, int company, const price_list_filters& f) {
    const auto [sql, b] = fee_control_statement(c, company, f);
    // A year's lines, on several cores.
    const db::parallel_read cores(c, db::year_workers, u"sale_book_radif"_s);
    return c.query(sql, b);
}

// Below 2^53 a double holds every whole number, so a sum of whole fees that stays below it is
// exact as a double whatever the order of its terms.
constexpr qint64 exact_doubles = qint64(1) << 53;

// How many month averages one statement divides.
constexpr int averages_per_statement = 2000;

// The fee control with the year's sold lines summed per item code and month by the one grouped
// read (in parts at once), each line paired with the yearly targets of its code as the database
// compares codes, and each month's average divided by the database itself from the exact sum and
// the count, as its AVG divides them: the statement's rows, values and types while every fee is a
// whole number (each month's sizes below 2^53, so that a sum of doubles adds them exactly too)
// and each item is listed once among the targets; otherwise nothing is answered and the statement
// is read.
std::optional<db::row_set> fee_control_summed(db::connection& c, int company, const price_list_filters& f) {
    const db::dialect& d = c.sql();
    // The yearly targets with their items, in the statement's order.
    QStringList where{fee_control_yearly(u"t"_s)};
    db::binds b{company};
    add_item_filters(where, b, company, f, u"p."_s);
    const db::row_set targets = c.query(u"SELECT DISTINCT t.part, p.name, t.fee FROM bojeh_stock t JOIN stock_part p ON"
                                        u" p.number = t.part AND p.company = t.company WHERE "_s +
                                            where.join(u" AND "_s) + u" ORDER BY t.part"_s,
                                        b);
    if (targets.empty()) return std::nullopt;
    QHash<QString, int> target_of;
    for (int i = 0; i < targets.record_count(); ++i) {
        // A target of no code joins no line; two rows of one code list its lines twice.
        const QVariant part = targets.value_at(i, 0);
        if (part.isNull() || target_of.contains(part.toString())) return std::nullopt;
        target_of.insert(part.toString(), i);
    }

    namespace q = reports::query;
    q::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.lines = u"sale_book_radif"_s;
    r.from.kinds = {1};
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND sr.part IN (SELECT y.part FROM"
                     u" bojeh_stock y WHERE "_s +
                         fee_control_yearly(u"y"_s) + u")"_s,
                     {company}}};
    // The month of a line's invoice, none when its date lies in no month's days.
    const QString date = u"s."_s + d.quote(u"date"_s);
    r.keys = {{u"sr"_s, u"part"_s},
              {u"s"_s, u"date"_s,
               u"CASE WHEN SUBSTR(%1, 8, 1) = '/' AND SUBSTR(%1, 9, 2) >= '01' AND (SUBSTR(%1, 9, 2) <= '30' OR"
               u" SUBSTR(%1, 6, 2) <= '06' AND SUBSTR(%1, 9, 2) <= '31') THEN SUBSTR(%1, 6, 2) END"_s.arg(date)}};
    for (int m = 1; m <= 12; ++m) r.across.values << u"%1"_s.arg(m, 2, 10, QLatin1Char('0'));
    r.across.key = 1;
    // Each line under the targets of its code, as the statement pairs them.
    r.lookup = {u"bojeh_stock"_s, u"part"_s, {u"t.part"_s}, {u"part"_s}, false, {fee_control_yearly(u"t"_s), {company}}};
    r.columns = {{u"part"_s, -1, 0}};
    using q::figure_kind;
    r.figures = {{u"total"_s, figure_kind::sum, u"sr.fee"_s, {}},
                 {u"n"_s, figure_kind::count, u"sr.fee"_s, {}},
                 // The sizes of the fees, a fee of a fraction as 2^53 (which leaves the month to
                 // the statement).
                 {u"size"_s, figure_kind::sum,
                  u"CASE WHEN sr.fee IS NULL OR sr.fee = CAST(sr.fee AS bigint) THEN ABS(sr.fee) ELSE %1 END"_s.arg(
                      exact_doubles),
                  {}}};
    r.order = {{0, -1, false}};
    const db::row_set sums = q::run(c, r);

    // Each target's months: the exact sum and the count, read as the database writes them.
    constexpr int per_figure = 13;  // the twelve months, then the lines of no month
    const int total_at = 1, n_at = total_at + per_figure, size_at = n_at + per_figure;
    struct month {
        QString total;
        qint64 count = 0;
    };
    std::vector<std::array<month, 12>> months(size_t(targets.record_count()));
    std::vector<char> sold(size_t(targets.record_count()), 0);
    for (int i = 0; i < sums.record_count(); ++i) {
        const auto found = target_of.constFind(sums.value_at(i, 0).toString());
        // A group of another target's code: the statement lists it under that code's items, which
        // the filters left out.
        if (found == target_of.cend()) continue;
        sold[size_t(*found)] = 1;
        for (int m = 0; m < 12; ++m) {
            const qint64 count = sums.value_at(i, n_at + m).toLongLong();
            if (count == 0) continue;
            core::exact_total size;
            if (!size.add(sums.value_at(i, size_at + m)) || size.units() >= __int128(exact_doubles) * 1000000)
                return std::nullopt;
            months[size_t(*found)][size_t(m)] = {sums.value_at(i, total_at + m).toString(), count};
        }
    }

    // The averages as the database's AVG makes them of the exact sum and the count: each divided by
    // the database (a decimal where it sums decimals exactly), a month of no fee 0 as the
    // statement's COALESCE gives it.
    std::vector<std::pair<size_t, int>> divided;  // (target, month) of each average
    std::vector<QVariant> averages;
    const QString division = d.exact_number(u"v.column2"_s) + u" / v.column3"_s;
    for (size_t t = 0; t < months.size(); ++t)
        for (int m = 0; m < 12; ++m)
            if (months[t][size_t(m)].count > 0) divided.emplace_back(t, m);
    const QVariant zero = c.scalar(u"SELECT COALESCE(%1, 0)"_s.arg(d.exact_number(u"CAST(NULL AS bigint)"_s)));
    for (size_t from = 0; from < divided.size(); from += averages_per_statement) {
        const size_t to = std::min(divided.size(), from + averages_per_statement);
        QStringList rows;
        db::binds values;
        for (size_t k = from; k < to; ++k) {
            const month& one = months[divided[k].first][size_t(divided[k].second)];
            rows << u"(CAST(? AS bigint), ?, CAST(? AS bigint))"_s;
            // A whole sum is written with a point, so that the division is a decimal one.
            values.push_back(qint64(k));
            values.push_back(one.total.contains(u'.') ? one.total : one.total + u".0"_s);
            values.push_back(one.count);
        }
        const db::row_set read = c.query(u"SELECT v.column1, "_s + division + u" FROM (VALUES "_s + rows.join(u", "_s) +
                                             u") v ORDER BY v.column1"_s,
                                         values);
        if (read.record_count() != int(to - from)) return std::nullopt;
        for (int i = 0; i < read.record_count(); ++i) averages.push_back(read.value_at(i, 1));
    }
    std::vector<std::array<QVariant, 12>> shown(months.size());
    for (auto& row : shown) row.fill(zero);
    for (size_t k = 0; k < divided.size(); ++k) shown[divided[k].first][size_t(divided[k].second)] = averages[k];

    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(targets.record_count()));
    for (int i = 0; i < targets.record_count(); ++i) {
        QVector<QVariant> row;
        row.reserve(15);
        for (const QVariant& v : shown[size_t(i)]) row << v;
        row << targets.value_at(i, 0) << targets.value_at(i, 1) << targets.value_at(i, 2);
        rows.push_back(std::move(row));
    }
    QStringList columns;
    for (int m = 1; m <= 12; ++m) columns << u"month%1"_s.arg(m);
    columns << u"part"_s << u"name"_s << u"fee"_s;
    db::row_set result(columns, std::move(rows));
    const auto [sql, values] = fee_control_statement(c, company, f);
    result.remember_source(&c, sql, values);
    return result;
}

}  // namespace

db::row_set fee_control_rows(db::connection& c, int company, const price_list_filters& f) {
    if (std::optional<db::row_set> rows = fee_control_summed(c, company, f)) return std::move(*rows);
    return read_fee_control_statement(c, company, f);
}

namespace {

// A flag of invoice alias `s` that is not set: 0 or no value, tested as two comparisons: PostgreSQL
// cannot guess COALESCE's share of the invoices, took it for a handful and looked up each one's rows
// by its serial.
QString flag_unset(const QString& column) { return u"(%1 = 0 OR %1 IS NULL)"_s.arg(column); }

// The invoices of an item's list (aliases `sa`, `s`, `f` and `k`) as a FROM and WHERE with their
// values. An invoice whose person or warehouse is missing from its file stays in the list with an
// empty name, so that the list and its sum hold every invoice the item's total counts. The invoice's kind is bound beside the line's rather than joined to it, and the item is
// also compared untrimmed: PostgreSQL can then tell how many invoices of the kind, and how many
// lines of the item, there are, and walks the invoices by date for a first page.
std::pair<QString, db::binds> invoice_list_from(const db::connection& c, int company, const add_menu_period& p,
                                                const QString& item) {
    const db::dialect& d = c.sql();
    const int kind = kind_of(p.twin);
    const QString code = item.trimmed();
    db::binds b{company, kind, kind, code, code, p.from, p.to};
    QString stock;
    if (p.twin == report_twin::sale && !p.stock.trimmed().isEmpty()) {
        stock = u" AND s.stock = ?"_s;
        b.push_back(p.stock.trimmed());
    }
    return {u" FROM sale_sanad_add_menus sa"
            u" JOIN sale_book s ON s.serial = sa.factor AND s.company = sa.company"
            u" LEFT JOIN file_person f ON f.serial = s.person AND f.company = s.company"
            u" LEFT JOIN stock_stock k ON k.serial = s.stock AND k.company = s.company"
            u" WHERE sa.company = ? AND sa.no_sanad = ? AND s.no_sanad = ? AND (sa.serial = ? OR TRIM(sa.serial) = ?)"
            u" AND s.final = 1 AND %2 AND %3 AND s.%1 >= ? AND s.%1 <= ?%4"_s.arg(
                d.quote(u"date"_s), flag_unset(u"s.batel"_s), flag_unset(u"s.by_pass"_s), stock),
            b};
}

}  // namespace

db::row_set add_menu_totals(db::connection& c, int company, const add_menu_period& p) {
    const db::dialect& d = c.sql();
    const int kind = kind_of(p.twin);
    // Returned invoices count neither in the totals nor in the invoice list, so that a total is
    // always the sum of the invoices listed under it. The invoice's kind is bound as the line's is,
    // which lets PostgreSQL reckon how many lines join an invoice.
    return c.query(u"SELECT SUM(s.amount) AS amount, a.name, a.serial FROM sale_sanad_add_menus s"
                   u" JOIN sale_add_menus a ON a.serial = s.serial AND a.company = s.company"
                   u" JOIN sale_book sb ON sb.serial = s.factor AND sb.company = s.company"
                   u" WHERE s.company = ? AND s.no_sanad = ? AND sb.no_sanad = ? AND %2 AND sb.final = 1"
                   u" AND %3 AND sb.%1 >= ? AND sb.%1 <= ?"
                   u" GROUP BY a.name, a.serial ORDER BY a.serial"_s.arg(d.quote(u"date"_s), flag_unset(u"sb.by_pass"_s),
                                                                         flag_unset(u"sb.batel"_s)),
                   {company, kind, kind, p.from, p.to});
}

db::row_set add_menu_invoices(db::connection& c, int company, const add_menu_period& p, const QString& item) {
    return std::move(add_menu_invoices_after(c, company, p, item, db::row_set(), -1).lines);
}

add_menu_invoice_page add_menu_invoices_after(db::connection& c, int company, const add_menu_period& p,
                                              const QString& item, const db::row_set& read, int rows) {
    const db::dialect& d = c.sql();
    auto [from, b] = invoice_list_from(c, company, p, item);
    // The list goes on from the date and serial of the last invoice read, after the lines of that
    // invoice read already: the order below the two is every column's, so that the lines of one
    // invoice come in the same order on every read. A list ends within the period, so every line
    // has a date.
    qint64 skip = 0;
    const int n = read.record_count();
    const int date_at = read.column_index(u"date"_s), serial_at = read.column_index(u"serial"_s);
    if (n > 0 && date_at >= 0 && serial_at >= 0) {
        const QVariant date = read.value_at(n - 1, date_at), serial = read.value_at(n - 1, serial_at);
        while (skip < n && read.value_at(int(n - 1 - skip), date_at) == date &&
               read.value_at(int(n - 1 - skip), serial_at) == serial)
            ++skip;
        from += u" AND s.%1 >= ? AND (s.%1 > ? OR s.serial >= ?)"_s.arg(d.quote(u"date"_s));
        b.insert(b.end(), {date, date, serial});
    }
    b.push_back(rows < 0 ? std::numeric_limits<qint64>::max() : qint64(rows) + 1);
    b.push_back(skip);
    add_menu_invoice_page out;
    out.lines = c.query(
        u"SELECT sa.amount, s.factor, s.%1 AS date, s.serial, s.no_sanad,"
        u" TRIM(COALESCE(f.family, '') || ' ' || COALESCE(f.name, '') || ' ' || COALESCE(f.laghab, '')) AS person_name,"
        u" COALESCE(k.name, '') AS stock_name"_s.arg(d.quote(u"date"_s)) +
            from +
            u" ORDER BY s.%1, s.serial, sa.amount, s.factor, person_name, stock_name LIMIT ? OFFSET ?"_s.arg(
                d.quote(u"date"_s)),
        b);
    if (out.lines.keep_first(rows)) out.more = true;
    return out;
}

qint64 add_menu_invoices_sum(db::connection& c, int company, const add_menu_period& p, const QString& item) {
    // The database sums the amounts while each is a whole number, as the amounts of invoices are;
    // a list holding another value is summed as amount_sum sums it, rounding each.
    auto [from, b] = invoice_list_from(c, company, p, item);
    const db::row_set sum = c.query(
        u"SELECT SUM(sa.amount), SUM(CASE WHEN sa.amount = CAST(sa.amount AS bigint) THEN 0 ELSE 1 END)"_s + from, b);
    const QVariant others = sum.value_at(0, 1);
    if (others.isNull()) return 0;  // no invoice
    qint64 total = 0;
    if (others.toLongLong() == 0 &&
        core::detail::fixed_from_db(sum.value_at(0, 0), 0, core::rounding::half_even, total))
        return total;
    return amount_sum(add_menu_invoices(c, company, p, item));
}

qint64 amount_sum(const db::row_set& rows, const QString& column) {
    qint64 total = 0;
    for (int i = 0; i < rows.record_count(); ++i) {
        qint64 v = 0;
        core::detail::fixed_from_db(rows.value_at(i, column), 0, core::rounding::half_even, v);
        total += v;
    }
    return total;
}

QString exact_sum(const db::row_set& rows, const QString& column) {
    core::exact_total total;
    const int k = rows.column_index(column);
    for (int i = 0; k >= 0 && i < rows.record_count(); ++i) total.add(rows.value_at(i, k));
    return total.decimal_text();
}

}  // namespace salesmgmt

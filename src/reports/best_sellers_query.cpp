#include "reports/best_sellers_query.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/parallel_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

// The marks are tested without COALESCE: PostgreSQL cannot estimate a COALESCE test, takes the
// two of them to keep almost no invoice, and then reads the year's lines invoice by invoice and
// sums them after sorting them all instead of hashing them in one pass on several cores.
QString invoices(const db::dialect& d) {
    return u"s.company = ? AND s.no_sanad = 1 AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "
           "(s.by_pass = 0 OR s.by_pass IS NULL) AND s.%1 >= ? AND s.%1 <= ?"_s.arg(d.quote(u"date"_s));
}

// The best-selling items on SQLite, which groups only by sorting a year's lines: the lines are
// summed per stored code while stepped through (the year's invoices in parts at once), the items
// looked up once per code. The rows of the grouped statement: a code's lines counted once per
// item row of its code, the sums per trimmed code and trimmed name, by sum (largest first), then
// code (as bytes, as SQLite orders texts), the first `count` of them.
db::row_set best_parts_summed_here(db::connection& c, int company, const QString& from, const QString& to,
                                   int count) {
    const db::dialect& d = c.sql();
    struct summed {
        __int128 quantity = 0;
        bool any = false;  // a quantity that is a number: without one the sum is empty
    };
    std::vector<std::unordered_map<std::string, summed>> parts(db::read_slices);
    db::each_row_in_slices(
        c,
        u"SELECT sr.part, sr.quantity FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.company = s.company AND "
        "sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND "_s + invoices(d),
        {company, from, to}, u"sale_book"_s, u"s.rowid"_s, [&](int slice, const db::streamed_row& r) {
            if (r.is_null(0)) return;
            summed& t = parts[size_t(slice)][std::string(r.text(0))];
            __int128 v = 0;
            if (!r.units(1, v)) return;
            t.quantity += v;
            t.any = true;
        });
    std::unordered_map<std::string, summed> by_code = std::move(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k)
        for (const auto& [code, t] : parts[k]) {
            summed& all = by_code[code];
            all.quantity += t.quantity;
            all.any = all.any || t.any;
        }
    const line_lookup items = read_line_lookup(
        c, u"SELECT number, TRIM(COALESCE(%1, '')) FROM stock_part WHERE company = ?"_s.arg(d.quote(u"name"_s)),
        {company});
    std::map<std::pair<std::string, std::string>, summed> named;
    for (const auto& [code, t] : by_code) {
        const auto found = items.find(code);
        if (found == items.end()) continue;
        for (const auto& item : found->second) {
            summed& all = named[{std::string(trim_blanks(code)), item[0]}];
            all.quantity += t.quantity;
            all.any = all.any || t.any;
        }
    }
    std::vector<std::pair<const std::pair<std::string, std::string>*, const summed*>> order;
    order.reserve(named.size());
    for (const auto& [key, t] : named) order.emplace_back(&key, &t);
    // Largest first; an empty sum after every number, as SQLite orders NULL below any number.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second->any != b.second->any) return a.second->any;
        if (a.second->quantity != b.second->quantity) return a.second->quantity > b.second->quantity;
        return a.first->first < b.first->first;
    });
    std::vector<QVector<QVariant>> rows;
    for (size_t i = 0; i < order.size() && int(i) < count; ++i)
        rows.push_back({order[i].second->any ? exact_units_text(order[i].second->quantity) : exact(QVariant()),
                        utf8_text(order[i].first->first), utf8_text(order[i].first->second)});
    return db::row_set({u"quantity"_s, u"part"_s, u"part_name"_s}, std::move(rows));
}

// The best buyers on SQLite, which groups only by sorting a year's invoices joined to their
// buyers: the invoices are summed per stored buyer code while stepped through (in parts at once),
// the buyers looked up once per code. The rows of the grouped statement: a code's invoices counted
// once per person row of its code (a code no row holds counts nowhere), the sums per trimmed
// family name, name and title, by the invoices' total (largest first, an empty sum last), then the
// joined name, family name, name and title (as bytes, as SQLite orders texts), the first `count`.
db::row_set best_persons_summed_here(db::connection& c, int company, const QString& from, const QString& to,
                                     int count) {
    const db::dialect& d = c.sql();
    struct summed {
        __int128 final_amount = 0, amount = 0;
        bool any_final = false, any = false;  // a sum with a number in it: without one it is empty
        void add(const summed& o) {
            final_amount += o.final_amount;
            amount += o.amount;
            any_final = any_final || o.any_final;
            any = any || o.any;
        }
    };
    std::vector<std::unordered_map<std::string, summed>> parts(db::read_slices);
    db::each_row_in_slices(c, u"SELECT s.person, s.sum_amount_f, s.sum_amount FROM sale_book s WHERE "_s + invoices(d),
                           {company, from, to}, u"sale_book"_s, u"s.rowid"_s,
                           [&](int slice, const db::streamed_row& r) {
                               if (r.is_null(0)) return;  // an invoice without a buyer joins no person
                               summed& t = parts[size_t(slice)][std::string(r.text(0))];
                               __int128 v = 0;
                               if (r.units(1, v)) {
                                   t.final_amount += v;
                                   t.any_final = true;
                               }
                               if (r.units(2, v)) {
                                   t.amount += v;
                                   t.any = true;
                               }
                           });
    std::unordered_map<std::string, summed> by_code = std::move(parts[0]);
    for (size_t k = 1; k < parts.size(); ++k)
        for (const auto& [code, t] : parts[k]) by_code[code].add(t);
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(n)); };
    const QString family = part(u"family"_s), given = part(u"name"_s), title = part(u"laghab"_s);
    const line_lookup persons = read_line_lookup(
        c,
        u"SELECT f.serial, %1, %2, %3, TRIM(%1 || ' ' || %2 || ' ' || %3) FROM file_person f WHERE f.company = ?"_s.arg(
            family, given, title),
        {company});
    struct named {
        summed sums;
        std::string name;
    };
    std::map<std::tuple<std::string, std::string, std::string>, named> grouped;
    for (const auto& [code, t] : by_code) {
        const auto found = persons.find(code);
        if (found == persons.end()) continue;
        for (const std::vector<std::string>& person : found->second) {
            named& n = grouped[{person[0], person[1], person[2]}];
            n.sums.add(t);
            n.name = person[3];
        }
    }
    std::vector<std::pair<const std::tuple<std::string, std::string, std::string>*, const named*>> order;
    order.reserve(grouped.size());
    for (const auto& [key, n] : grouped) order.emplace_back(&key, &n);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const summed &x = a.second->sums, &y = b.second->sums;
        if (x.any != y.any) return x.any;
        if (x.amount != y.amount) return x.amount > y.amount;
        if (a.second->name != b.second->name) return a.second->name < b.second->name;
        return *a.first < *b.first;
    });
    std::vector<QVector<QVariant>> rows;
    for (size_t i = 0; i < order.size() && int(i) < count; ++i) {
        const summed& t = order[i].second->sums;
        rows.push_back({t.any_final ? exact_units_text(t.final_amount) : exact(QVariant()),
                        t.any ? exact_units_text(t.amount) : exact(QVariant()), utf8_text(order[i].second->name)});
    }
    return db::row_set({u"sum_amount_f"_s, u"sum_amount"_s, u"person_name"_s}, std::move(rows));
}

// The stock of one item in one warehouse up to the date: the quantity in less the quantity out
// of their lines, in millionths, by the codes as the warehouse documents store them (a NULL
// warehouse code read as empty, joining no warehouse row).
struct item_stock {
    std::string stock, part;
    __int128 quantity = 0;
    bool stock_null = false;
};

// A price of an item row: as written (the rows of an item are valued apart where their prices
// differ) and in whole rials (none where it is no number).
struct item_price {
    item_price(std::string written, const QVariant& v) : text(std::move(written)), value(core::money::from_db(v)) {}
    std::string text;
    std::optional<core::money> value;
};
// The prices of the chosen items' rows by the item's code as stored.
using item_prices = std::unordered_map<std::string, std::vector<item_price>>;

// The rows of the stock's value: a pair's stock counts under every row of its item and every row
// of its warehouse (under an empty name where the warehouse has none), and not at all without an
// item row. The stock of a trimmed warehouse code (a NULL code apart from the empty one), warehouse
// name, item code and price is valued at once, rounded half to even to whole rials, and the values
// summed per trimmed warehouse code (the NULL code with the empty one); the warehouse's name is the
// greatest of its names.
stock_value_result valued_stock(const std::vector<item_stock>& stocks, const item_prices& prices,
                                const line_lookup& warehouses) {
    static const std::vector<std::vector<std::string>> unnamed{{std::string()}};
    struct valued {
        __int128 quantity = 0;
        const item_price* price = nullptr;
    };
    std::map<std::tuple<std::string_view, std::string_view, bool, std::string_view, std::string_view>, valued> groups;
    for (const item_stock& s : stocks) {
        const auto item = prices.find(s.part);
        if (item == prices.end()) continue;
        const auto named = s.stock_null ? warehouses.end() : warehouses.find(s.stock);
        const auto& names = named == warehouses.end() ? unnamed : named->second;
        for (const item_price& p : item->second)
            for (const std::vector<std::string>& name : names) {
                valued& g = groups[{trim_blanks(s.stock), name[0], s.stock_null, s.part, p.text}];
                g.quantity += s.quantity;
                g.price = &p;
            }
    }
    std::map<QString, std::pair<QString, core::exact_total>> by_stock;
    core::exact_total total;
    for (const auto& [key, g] : groups) {
        core::money value;
        const bool fits =
            g.quantity >= std::numeric_limits<qint64>::min() && g.quantity <= std::numeric_limits<qint64>::max();
        if (fits && g.price->value)
            if (const auto v =
                    g.price->value->times(core::quantity::from_units(qint64(g.quantity)), core::rounding::half_even))
                value = *v;
        auto& w = by_stock[utf8_text(std::get<0>(key))];
        w.first = utf8_text(std::get<1>(key));
        w.second.add(value);
        total.add(value);
    }
    std::vector<QVector<QVariant>> rows;
    for (const auto& [stock, w] : by_stock) rows.push_back({stock, w.first, w.second.decimal_text()});
    return {db::row_set({u"stock"_s, u"stock_name"_s, u"amount"_s}, std::move(rows)), total.decimal_text()};
}

// The ranges of serials whose lines the best items sum at once on PostgreSQL.
constexpr int best_parts_ranges = 12;

// The best-selling items on PostgreSQL, outside a unit of work: the lines' quantities are summed
// per stored code in ranges of the invoices' serials at once, each range on a connection of its
// own that asks for no parallel workers, the items read beside them; the codes' sums are added up
// and named here. As one statement the year's lines waited for the server's parallel workers,
// which other sessions may hold, and every worker's sums per code went through one core at the
// end. The rows of that statement: a code (its blanks at the end not counting, as the fixed-width
// codes compare) joins the item rows of its number, the sums per trimmed code and trimmed name,
// by sum (largest first, as the driver reads the decimal sum), then code as bytes, the first
// `count`. None, when a code or a number does not compare its bytes (another collation), the
// quantity is not a whole number or a decimal kept exactly, or a code has no quantity summed.
std::optional<db::row_set> best_parts_in_ranges(db::connection& c, int company, const QString& from, const QString& to,
                                                int count) {
    const db::dialect& d = c.sql();
    auto as_bytes = [](const QString& collation) { return collation == u"C"_s || collation == u"POSIX"_s; };
    if (!as_bytes(column_collations(c, u"sale_book_radif"_s, {u"part"_s}).value(u"part"_s)) ||
        !as_bytes(column_collations(c, u"stock_part"_s, {u"number"_s}).value(u"number"_s)))
        return std::nullopt;
    static const QRegularExpression decimal(u"^numeric\\([0-9]+,([0-9]+)\\)$"_s);
    const QString quantity_type = column_types(c, u"sale_book_radif"_s, {u"quantity"_s}).value(u"quantity"_s);
    const QRegularExpressionMatch m = decimal.match(quantity_type);
    if (!(m.hasMatch() && m.captured(1).toInt() <= core::exact_total::scale) && quantity_type != u"bigint"_s &&
        quantity_type != u"integer"_s && quantity_type != u"smallint"_s)
        return std::nullopt;
    const std::pair<QString, db::binds> serial_workers{
        u"SELECT set_config('max_parallel_workers_per_gather', '0', true)"_s, {}};
    std::vector<db::reads> lists{
        {serial_workers,
         {u"SELECT p.number, TRIM(COALESCE(p.%1, '')) FROM stock_part p WHERE p.company = ?"_s.arg(d.quote(u"name"_s)),
          {company}}}};
    const auto& [span_sql, span_values] = serial_span(company, true);
    const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), best_parts_ranges);
    for (size_t k = 0; k + 1 < bounds.size(); ++k)
        lists.push_back(
            {serial_workers,
             {u"SELECT sr.part, CAST(SUM(sr.quantity) AS text) FROM sale_book s JOIN sale_book_radif sr ON sr.company "
              "= s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad WHERE %1 AND s.serial > ? AND "
              "s.serial <= ? AND sr.serial > ? AND sr.serial <= ? GROUP BY sr.part"_s.arg(invoices(d)),
              {company, from, to, bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]}}});
    const std::vector<db::row_set> read = db::query_beside(c, lists);
    // A code as the fixed-width codes compare it: without its blanks at the end.
    auto stored_key = [](const QVariant& v) {
        std::string t = v.toString().toStdString();
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    std::unordered_map<std::string, core::exact_total> by_code;
    // read[0]: the workers' setting and the items; each range: the setting and its sums.
    for (size_t list = 1; list < lists.size(); ++list) {
        const db::row_set& sums = read[2 * list + 1];
        for (int i = 0; i < sums.record_count(); ++i) {
            const QVector<QVariant>& row = sums.row_at(i);
            if (row[0].isNull()) continue;  // a line of no item joins none
            if (row[1].isNull()) return std::nullopt;
            by_code[stored_key(row[0])].add_text(row[1].toString());
        }
    }
    std::unordered_map<std::string, std::vector<std::string>> names;
    const db::row_set& items = read[1];
    for (int i = 0; i < items.record_count(); ++i) {
        const QVector<QVariant>& row = items.row_at(i);
        if (row[0].isNull()) continue;
        names[stored_key(row[0])].push_back(row[1].toString().toStdString());
    }
    std::map<std::pair<std::string, std::string>, core::exact_total> grouped;
    for (const auto& [code, total] : by_code) {
        const auto found = names.find(code);
        if (found == names.end()) continue;
        for (const std::string& name : found->second) grouped[{std::string(trim_blanks(code)), name}] += total;
    }
    std::vector<std::pair<const std::pair<std::string, std::string>*, const core::exact_total*>> order;
    order.reserve(grouped.size());
    for (const auto& [key, total] : grouped) {
        if (total.overflowed()) return std::nullopt;
        order.emplace_back(&key, &total);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second->units() != b.second->units()) return a.second->units() > b.second->units();
        return a.first->first < b.first->first;
    });
    std::vector<QVector<QVariant>> rows;
    for (size_t i = 0; i < order.size() && int(i) < count; ++i) {
        // The sum as the driver reads a decimal: the double nearest it (its millionths, when a
        // double holds them exactly, divided by a million, both exact and rounded once).
        constexpr __int128 exact_in_double = __int128(1) << 53;
        const __int128 units = order[i].second->units();
        const QVariant sum = units <= exact_in_double && units >= -exact_in_double
                                 ? QVariant(double(qint64(units)) / 1e6)
                                 : QVariant(order[i].second->decimal_text().toLatin1().toDouble());
        rows.push_back({exact(sum), utf8_text(order[i].first->first), utf8_text(order[i].first->second)});
    }
    return db::row_set({u"quantity"_s, u"part"_s, u"part_name"_s}, std::move(rows));
}

}  // namespace


db::row_set best_parts(db::connection& c, int company, const QString& from, const QString& to, int count) {
    const db::dialect& d = c.sql();
    if (c.kind() == db::backend::sqlite) return best_parts_summed_here(c, company, from, to, count);
    if (c.transaction_depth() == 0)
        if (std::optional<db::row_set> summed = best_parts_in_ranges(c, company, from, to, count)) return *summed;
    // The lines are summed per item code first and the items looked up once per code, not once
    // per line (the same sums: a code's lines meet the same item rows either way). A year's
    // lines, on several cores (the order leaves no ties: item codes are unique).
    const db::row_set raw = [&] {
        db::parallel_read cores(c);
        return c.query(
        u"SELECT SUM(x.quantity) AS quantity, TRIM(x.part) AS part, TRIM(COALESCE(p.%1, '')) AS part_name "
        "FROM (SELECT s.company, sr.part, SUM(sr.quantity) AS quantity FROM sale_book s JOIN sale_book_radif sr "
        "ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad WHERE %2 "
        "GROUP BY s.company, sr.part) x JOIN stock_part p ON p.company = x.company AND p.number = x.part "
        "GROUP BY TRIM(x.part), TRIM(COALESCE(p.%1, '')) ORDER BY SUM(x.quantity) DESC, TRIM(x.part) LIMIT ?"_s.arg(
            d.quote(u"name"_s), invoices(d)),
        {company, from, to, std::max(count, 0)});
    }();
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < raw.record_count(); ++i)
        rows.push_back({exact(raw.value_at(i, 0)), raw.value_at(i, 1).toString(), raw.value_at(i, 2).toString()});
    return db::row_set({u"quantity"_s, u"part"_s, u"part_name"_s}, std::move(rows));
}

db::row_set best_persons(db::connection& c, int company, const QString& from, const QString& to, int count) {
    if (c.kind() == db::backend::sqlite) return best_persons_summed_here(c, company, from, to, count);
    const db::dialect& d = c.sql();
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(f.%1, ''))"_s.arg(d.quote(n)); };
    const QString family = part(u"family"_s), given = part(u"name"_s), title = part(u"laghab"_s);
    const QString name = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(family, given, title);
    // Buyers are one when their three name parts are, not when the joined names read alike
    // ("X Y" and "Z" against "X" and "Y Z"). A year's invoices, on every core allowed (the order
    // leaves no ties: it holds every key of the grouping): the invoices' rows are wide, and four
    // cores spent most of the read's time scanning them.
    const db::parallel_read cores(c, db::year_workers, u"sale_book"_s);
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
    report_filter lines({u"sr.part"_s});
    lines.add_fixed(
        u"s.company = ? AND (s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND s.%1 <= ?"_s.arg(d.quote(u"date"_s)),
        {company, f.date_to});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, op::like, pattern);
    report_filter items({u"p.tabag"_s, u"p.band"_s});
    items.add_fixed(u"p.company = ?"_s, {company});
    const QString tabag = f.last_price ? f.tabag.trimmed() : f.tabag;
    const QString group = f.last_price ? f.group.trimmed() : f.group;
    if (!f.tabag.trimmed().isEmpty()) items.add(u"p.tabag"_s, op::eq, tabag);
    if (!f.group.trimmed().isEmpty()) items.add(u"p.band"_s, op::eq, group);
    const QString price = f.last_price ? u"p.last_sale"_s : u"p.price"_s;
    const QString item_sql = u"SELECT p.number, %1 FROM stock_part p WHERE %2"_s.arg(price, items.where(d));
    const QString warehouse_sql =
        u"SELECT w.serial, TRIM(COALESCE(w.%1, '')) FROM stock_stock w WHERE w.company = ?"_s.arg(d.quote(u"name"_s));
    const QString joined =
        u"FROM stock_book s CROSS JOIN stock_book_radif sr WHERE sr.company = s.company AND "
        "sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND "_s +
        lines.where(d);
    std::vector<item_stock> stocks;
    item_prices prices;
    line_lookup warehouses;
    if (c.kind() == db::backend::sqlite) {
        // SQLite groups only by sorting, and it sorted a year's lines, each joined to its item and
        // warehouse, on one core: the lines are summed per stored warehouse and item code while
        // they are stepped through, the year's documents in parts at once, and the items and the
        // warehouses read beside them.
        using by_part = std::unordered_map<std::string, __int128>;
        std::vector<std::unordered_map<std::string, by_part>> parts(db::year_slices);
        std::vector<by_part> without_stock(db::year_slices);  // the lines of a NULL warehouse code
        db::column_texts price_texts;
        const std::vector<db::read_beside_slices> beside{
            {item_sql, items.values(),
             [&](const db::streamed_row& r) {
                 if (r.is_null(0)) return;
                 prices[std::string(r.text(0))].push_back(item_price(std::string(r.text(1)), r.value(1, price_texts)));
             }},
            {warehouse_sql, {company}, [&](const db::streamed_row& r) { add_line_lookup_row(warehouses, r); }}};
        db::each_row_in_slices(
            c, u"SELECT s.stock, sr.part, sr.i_quantity, sr.o_quantity "_s + joined, lines.values(), u"stock_book"_s,
            u"s.rowid"_s,
            [&](int slice, const db::streamed_row& r) {
                if (r.is_null(1)) return;  // joins no item
                __int128 in = 0, out = 0;
                r.units(2, in);
                r.units(3, out);
                by_part& to =
                    r.is_null(0) ? without_stock[size_t(slice)] : parts[size_t(slice)][std::string(r.text(0))];
                to[std::string(r.text(1))] += in - out;
            },
            db::year_slices, beside);
        std::unordered_map<std::string, by_part> all = std::move(parts[0]);
        for (size_t k = 1; k < parts.size(); ++k)
            for (auto& [stock, items_of] : parts[k])
                for (const auto& [part, quantity] : items_of) all[stock][part] += quantity;
        for (auto& [stock, items_of] : all)
            for (const auto& [part, quantity] : items_of) stocks.push_back({stock, part, quantity});
        by_part unstocked;
        for (const by_part& part : without_stock)
            for (const auto& [code, quantity] : part) unstocked[code] += quantity;
        for (const auto& [part, quantity] : unstocked) stocks.push_back({{}, part, quantity, true});
    } else {
        // The lines are summed per warehouse and item code first and the items and warehouses
        // looked up once per pair, not once per line: the server took the pairs for one per line,
        // joined each line to its item and sorted them all by the four keys, on disk, before it
        // summed them. A year's lines, on several cores.
        std::vector<db::row_set> read;
        {
            const db::parallel_read cores(c, db::year_workers, u"stock_book_radif"_s);
            read = c.query_all({{u"SELECT s.stock, sr.part, SUM(sr.i_quantity - sr.o_quantity) "_s + joined +
                                     u" GROUP BY s.stock, sr.part"_s,
                                 lines.values()},
                                {item_sql, items.values()},
                                {warehouse_sql, {company}}});
        }
        auto utf8 = [](const QVariant& v) { return v.toString().toStdString(); };
        stocks.reserve(size_t(read[0].record_count()));
        for (int i = 0; i < read[0].record_count(); ++i) {
            const QVector<QVariant>& r = read[0].row_at(i);
            if (r[1].isNull()) continue;  // joins no item
            core::exact_total quantity;
            quantity.add(r[2]);
            stocks.push_back({utf8(r[0]), utf8(r[1]), quantity.units(), r[0].isNull()});
        }
        for (int i = 0; i < read[1].record_count(); ++i) {
            const QVector<QVariant>& r = read[1].row_at(i);
            if (!r[0].isNull()) prices[utf8(r[0])].push_back(item_price(utf8(r[1]), r[1]));
        }
        for (int i = 0; i < read[2].record_count(); ++i) {
            const QVector<QVariant>& r = read[2].row_at(i);
            if (!r[0].isNull()) warehouses[utf8(r[0])].push_back({utf8(r[1])});
        }
    }
    return valued_stock(stocks, prices, warehouses);
}

}  // namespace reports

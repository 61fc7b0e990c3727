#include "reports/best_sellers_query.h"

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
#include "reports/line_sums.h"
#include "reports/query/grouped_read.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The period's final, uncancelled sales invoices (by_pass 0), and with `lines` their lines. The
// marks are tested without COALESCE: PostgreSQL cannot estimate a COALESCE test, takes the two of
// them to keep almost no invoice, and then reads the year's lines invoice by invoice and sums
// them after sorting them all instead of hashing them in one pass on several cores.
query::grouped_read period_sales(int company, const QString& from, const QString& to, bool lines) {
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"sale_book"_s;
    r.from.kinds = {1};
    if (lines) r.from.lines = u"sale_book_radif"_s;
    r.from.from = from;
    r.from.to = to;
    r.from.fixed = {{u"s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND (s.by_pass = 0 OR s.by_pass IS NULL)"_s, {}}};
    return r;
}

// A sum of the ranking: an empty one (no value was a number) reads 0.
QVariant ranked_sum(const QVariant& v) { return v.isNull() ? QVariant(u"0"_s) : v; }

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

}  // namespace

db::row_set best_parts(db::connection& c, int company, const QString& from, const QString& to, int count) {
    // A code's lines count once under each item row of its code (none without one), summed per
    // trimmed code and name, largest first, then by code and name as bytes.
    query::grouped_read r = period_sales(company, from, to, true);
    r.keys = {{u"sr"_s, u"part"_s}};
    r.lookup = {u"stock_part"_s, u"number"_s, {u"TRIM(COALESCE(t.%1, ''))"_s.arg(c.sql().quote(u"name"_s))}, {u"name"_s}};
    r.columns = {{u"part"_s, 0, -1, true}, {u"part_name"_s, -1, 0, false}};
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.quantity"_s, {}}};
    r.order = {{-1, 0, true}};
    r.limit = std::max(count, 0);
    const db::row_set ranked = query::run(c, r);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < ranked.record_count(); ++i)
        rows.push_back({ranked_sum(ranked.value_at(i, 2)), ranked.value_at(i, 0), ranked.value_at(i, 1)});
    return db::row_set({u"quantity"_s, u"part"_s, u"part_name"_s}, std::move(rows));
}

db::row_set best_persons(db::connection& c, int company, const QString& from, const QString& to, int count) {
    // Buyers are one when their three name parts are, not when the joined names read alike ("X Y"
    // and "Z" against "X" and "Y Z"); a code's invoices count under each person row of its code.
    // Largest total first, then by the joined name and its parts.
    const db::dialect& d = c.sql();
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(t.%1, ''))"_s.arg(d.quote(n)); };
    const QString family = part(u"family"_s), given = part(u"name"_s), title = part(u"laghab"_s);
    query::grouped_read r = period_sales(company, from, to, false);
    r.keys = {{u"s"_s, u"person"_s}};
    r.lookup = {u"file_person"_s,
                u"serial"_s,
                {u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(family, given, title), family, given, title},
                {u"family"_s, u"name"_s, u"laghab"_s}};
    r.columns = {{u"person_name"_s, -1, 0, false},
                 {u"family"_s, -1, 1, false},
                 {u"given"_s, -1, 2, false},
                 {u"title"_s, -1, 3, false}};
    r.figures = {{u"sum_amount_f"_s, query::figure_kind::sum, u"s.sum_amount_f"_s, {}},
                 {u"sum_amount"_s, query::figure_kind::sum, u"s.sum_amount"_s, {}}};
    r.order = {{-1, 1, true}};
    r.limit = std::max(count, 0);
    const db::row_set ranked = query::run(c, r);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < ranked.record_count(); ++i)
        rows.push_back({ranked_sum(ranked.value_at(i, 4)), ranked_sum(ranked.value_at(i, 5)), ranked.value_at(i, 0)});
    return db::row_set({u"sum_amount_f"_s, u"sum_amount"_s, u"person_name"_s}, std::move(rows));
}

query::grouped_read stock_value_read(const db::dialect& d, int company, const stock_value_filters& f) {
    report_filter lines({u"sr.part"_s});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, report_filter::op::like, pattern);
    query::grouped_read r;
    r.from.company = company;
    r.from.documents = u"stock_book"_s;
    r.from.lines = u"stock_book_radif"_s;
    r.from.to = f.date_to;
    r.from.fixed = {{u"(s.batel = 0 OR s.batel IS NULL) AND s.final = 1"_s, {}}, {lines.where(d), lines.values()}};
    r.keys = {{u"s"_s, u"stock"_s}, {u"sr"_s, u"part"_s}};
    r.columns = {{u"stock"_s, 0}, {u"part"_s, 1}};
    r.figures = {{u"quantity"_s, query::figure_kind::sum, u"sr.i_quantity"_s, {}, -1, {}, false, {u"sr.o_quantity"_s}}};
    return r;
}

stock_value_result stock_value(db::connection& c, int company, const stock_value_filters& f) {
    const db::dialect& d = c.sql();
    report_filter items({u"p.tabag"_s, u"p.band"_s});
    items.add_fixed(u"p.company = ?"_s, {company});
    const QString tabag = f.last_price ? f.tabag.trimmed() : f.tabag;
    const QString group = f.last_price ? f.group.trimmed() : f.group;
    if (!f.tabag.trimmed().isEmpty()) items.add(u"p.tabag"_s, report_filter::op::eq, tabag);
    if (!f.group.trimmed().isEmpty()) items.add(u"p.band"_s, report_filter::op::eq, group);
    const QString price = f.last_price ? u"p.last_sale"_s : u"p.price"_s;
    const QString item_sql = u"SELECT p.number, %1 FROM stock_part p WHERE %2"_s.arg(price, items.where(d));
    const QString warehouse_sql =
        u"SELECT w.serial, TRIM(COALESCE(w.%1, '')) FROM stock_stock w WHERE w.company = ?"_s.arg(d.quote(u"name"_s));
    // The lines are summed per warehouse and item code first, and the items and warehouses looked
    // up once per pair, not once per line.
    const db::row_set pairs = query::run(c, stock_value_read(d, company, f));
    auto utf8 = [](const QVariant& v) { return v.toString().toStdString(); };
    std::vector<item_stock> stocks;
    stocks.reserve(size_t(pairs.record_count()));
    for (int i = 0; i < pairs.record_count(); ++i) {
        const QVector<QVariant>& r = pairs.row_at(i);
        if (r[1].isNull()) continue;  // joins no item
        core::exact_total quantity;
        quantity.add(r[2]);
        stocks.push_back({utf8(r[0]), utf8(r[1]), quantity.units(), r[0].isNull()});
    }
    const std::vector<db::row_set> read = c.query_all({{item_sql, items.values()}, {warehouse_sql, {company}}});
    item_prices prices;
    for (int i = 0; i < read[0].record_count(); ++i) {
        const QVector<QVariant>& r = read[0].row_at(i);
        if (!r[0].isNull()) prices[utf8(r[0])].push_back(item_price(utf8(r[1]), r[1]));
    }
    line_lookup warehouses;
    for (int i = 0; i < read[1].record_count(); ++i) {
        const QVector<QVariant>& r = read[1].row_at(i);
        if (!r[0].isNull()) warehouses[utf8(r[0])].push_back({utf8(r[1])});
    }
    return valued_stock(stocks, prices, warehouses);
}

}  // namespace reports

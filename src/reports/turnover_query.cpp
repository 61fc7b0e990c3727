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

// The turnover by warehouse, buyer or centre summed here (see run_place_turnover): each code of
// the key, as the invoices store it, with its lines' sums by where their date falls (the buckets
// of place_sums: 1 before D1 and up to D2, 2 within the period, 3 before D1 and after D2, which
// only the figure before the period counts, 0 in no figure), each line counted once per item
// row of its code (and, by buyer on the sales side, per warehouse row of its invoice's), as the
// joins count it. Grouped by the server, the year's lines went through one core to be grouped by
// the key's texts, and the additions were read once per invoice in a second pass over the lines.

// A code's quantity and amount per bucket, in millionths.
struct place_sums {
    __int128 q[4] = {}, a[4] = {};
    void add(const place_sums& o) {
        for (int b = 0; b < 4; ++b) {
            q[b] += o.q[b];
            a[b] += o.a[b];
        }
    }
};

// The bucket of a line's date (none: a NULL date), `first` and `last` the period's ends.
int place_bucket(bool dated, std::string_view date, std::string_view first, std::string_view last) {
    if (!dated) return 0;
    const bool before = date < first;
    if (date <= last) return before ? 1 : 2;
    return before ? 3 : 0;
}

// The SQL of that bucket over the lines `sr` (bound with D2, D1 and D1).
QString place_bucket_sql(const db::quoter& q) {
    const QString date = u"sr."_s + q(u"date"_s);
    return u"CASE WHEN %1 <= ? THEN (CASE WHEN %1 < ? THEN 1 ELSE 2 END) WHEN %1 < ? THEN 3 ELSE 0 END"_s.arg(date);
}

// An invoice whose lines are counted (sales): its serial, the place of its key's code among the
// key's codes, its header discounts and the additions and deductions recorded on it.
struct counted_invoice {
    qint64 serial = 0;
    int place = 0;
    __int128 discounts = 0, plus = 0, minus = 0;
};

// The key's rows by their code (the code of the key's table, as the invoices' code joins it),
// each with the texts the statement groups: the name (warehouse, centre), or the family name,
// name, title, full name, letter and number (person; a NULL number read as empty).
QString place_key_rows(turn_key key, const db::quoter& q) {
    auto text = [](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    switch (key) {
        case turn_key::stock:
            return u"SELECT kk.serial, %1 FROM stock_stock kk WHERE kk.company = ?"_s.arg(
                text(u"kk."_s + q(u"name"_s)));
        case turn_key::center:
            return u"SELECT cn.center_code, %1 FROM center cn WHERE cn.company = ?"_s.arg(text(u"cn.center_name"_s));
        default: {
            const QString family = text(u"f."_s + q(u"family"_s)), name = text(u"f."_s + q(u"name"_s)),
                          laghab = text(u"f."_s + q(u"laghab"_s));
            return u"SELECT f.serial, %1, %2, %3, TRIM(%1 || ' ' || %2 || ' ' || %3), %4, f.no_person FROM file_person "
                   u"f "
                   "WHERE f.company = ?"_s.arg(family, name, laghab, text(u"f.char_name"_s));
        }
    }
}

// PostgreSQL: whether the codes of the key (the invoices' and its table's) and the columns its
// rows are ordered by are texts that the server compares byte by byte (collation "C"), as the
// schema makes them: a code then joins the rows of the very same bytes, and the rows come in the
// order of their bytes, as they are put in order here. A database made before keeps the server's
// collation, whose order only the server knows.
bool place_columns_compare_as_bytes(db::connection& c, turn_key key) {
    std::vector<std::pair<QString, QString>> columns;
    if (key == turn_key::stock) columns = {{u"sale_book"_s, u"stock"_s}, {u"stock_stock"_s, u"serial"_s}};
    if (key == turn_key::center) columns = {{u"sale_book"_s, u"center"_s}, {u"center"_s, u"center_code"_s}};
    if (key == turn_key::person)
        columns = {{u"sale_book"_s, u"person"_s},
                   {u"file_person"_s, u"serial"_s},
                   {u"file_person"_s, u"family"_s},
                   {u"file_person"_s, u"name"_s},
                   {u"file_person"_s, u"laghab"_s}};
    QStringList any;
    db::binds values;
    for (const auto& [table, column] : columns) {
        any << u"(a.attrelid = to_regclass(?) AND a.attname = ?)"_s;
        values.insert(values.end(), {table, column});
    }
    values.insert(values.end(), {u"C"_s, u"POSIX"_s, u"character varying"_s, u"text"_s});
    const db::row_set r = c.query(
        u"SELECT COUNT(*) FROM pg_attribute a JOIN pg_collation co ON co.oid = a.attcollation WHERE (%1) AND NOT "
        "a.attisdropped AND co.collname IN (?, ?) AND format_type(a.atttypid, NULL) IN (?, ?)"_s.arg(
            any.join(u" OR "_s)),
        values);
    return r.value_at(0, 0).toLongLong() == qint64(columns.size());
}

// The rows and totals from each code's sums (`sums`, by the code's place among `places`, the
// codes of the key's rows `named`) and, on the sales side, from the invoices counted: a code's
// rows are those of its key rows' texts, every figure of a row the sum of its codes' and key
// rows', in the statement's order (the key's texts compared as bytes: the code, or the family
// name, name and title, and then the rest of the key); the additions, deductions and discounts
// of each invoice count once under its trimmed code, as the statement's distinct invoices do.
place_result place_rows(turn_key key, bool sale, const code_places& places, const sums_by_place<place_sums>& sums,
                        std::vector<counted_invoice>& invoices) {
    // The trimmed codes, in the order of their bytes, each with its index among them.
    std::vector<std::pair<std::string_view, int>> by_bytes;
    by_bytes.reserve(size_t(places.size()));
    for (int place = 0; place < places.size(); ++place)
        by_bytes.emplace_back(trim_blanks(places.entry(place).first), place);
    std::sort(by_bytes.begin(), by_bytes.end());
    std::vector<std::pair<std::string_view, int>> trimmed;  // each trimmed code once, and its index
    std::vector<int> trimmed_of(size_t(places.size()));
    for (const auto& [code, place] : by_bytes) {
        if (trimmed.empty() || trimmed.back().first != code) trimmed.emplace_back(code, int(trimmed.size()));
        trimmed_of[size_t(place)] = trimmed.back().second;
    }
    const int n = int(trimmed.size());
    // Each trimmed code's additions, deductions and discounts, an invoice counted once under it.
    struct extras {
        bool any = false;
        __int128 plus = 0, minus = 0, discounts = 0;
    };
    std::vector<extras> by_code(static_cast<size_t>(n));
    auto order = [&](const counted_invoice& x) {
        return std::tuple(x.serial, trimmed_of[size_t(x.place)], x.discounts);
    };
    std::sort(invoices.begin(), invoices.end(),
              [&](const counted_invoice& x, const counted_invoice& y) { return order(x) < order(y); });
    for (size_t i = 0; i < invoices.size(); ++i) {
        if (i > 0 && order(invoices[i - 1]) == order(invoices[i])) continue;
        extras& e = by_code[size_t(trimmed_of[size_t(invoices[i].place)])];
        e.any = true;
        e.plus += invoices[i].plus;
        e.minus += invoices[i].minus;
        e.discounts += invoices[i].discounts;
    }
    // A row finds its code's extras by the code as shown (trimmed once more, of any white space):
    // of two codes shown alike, the later in the order of their bytes.
    QHash<QString, extras> added;
    for (const auto& [code, index] : trimmed)
        if (by_code[size_t(index)].any) added.insert(utf8_text(code).trimmed(), by_code[size_t(index)]);

    // The rows by their key's texts, in their order: the trimmed code and the name; or the family
    // name, name, title, trimmed code, letter, number and full name. The sums of a key met more
    // than once are added up; the texts a key does not use stay empty.
    using key_texts = std::array<std::string_view, 7>;
    std::vector<std::pair<key_texts, place_sums>> keyed_sums;
    for (int place = 0; place < places.size(); ++place) {
        place_sums s;
        if (!sums.add_parts(place, [&s](const place_sums& p) { s.add(p); })) continue;
        const auto& [code, rows] = places.entry(place);
        const std::string_view shown = trim_blanks(code);
        for (const std::vector<std::string>& m : rows) {
            key_texts keyed;
            if (key == turn_key::person)
                keyed = {m[0], m[1], m[2], shown, m[4], m[5], m[3]};
            else
                keyed = {shown, m[0]};
            keyed_sums.emplace_back(keyed, s);
        }
    }
    std::vector<size_t> order_of_keys(keyed_sums.size());
    for (size_t i = 0; i < order_of_keys.size(); ++i) order_of_keys[i] = i;
    std::sort(order_of_keys.begin(), order_of_keys.end(),
              [&](size_t x, size_t y) { return keyed_sums[x].first < keyed_sums[y].first; });
    std::vector<std::pair<key_texts, place_sums>> rows_by_key;
    rows_by_key.reserve(keyed_sums.size());
    for (const size_t i : order_of_keys) {
        if (!rows_by_key.empty() && rows_by_key.back().first == keyed_sums[i].first)
            rows_by_key.back().second.add(keyed_sums[i].second);
        else
            rows_by_key.push_back(keyed_sums[i]);
    }
    QStringList columns = {u"f_quantity"_s, u"o_quantity"_s, u"quantity"_s, u"f_amount"_s, u"o_amount"_s};
    if (sale) columns << u"add_amount"_s << u"menus_amount"_s;
    columns << u"amount"_s;
    if (key == turn_key::stock) columns << u"stock_name"_s << u"stock"_s;
    if (key == turn_key::center) columns << u"center_name"_s << u"center"_s;
    if (key == turn_key::person) columns << u"person_name"_s << u"char_name"_s << u"person"_s << u"no_person"_s;
    // The rows are written out in parts at once, each row from its key's sums alone.
    std::vector<QVector<QVariant>> rows(rows_by_key.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const auto& [keyed, s] = rows_by_key[size_t(i)];
            QVector<QVariant>& row = rows[size_t(i)];
            row.reserve(columns.size());
            const __int128 line_amount = s.a[1] + s.a[2];
            row << exact_units_text(s.q[1] + s.q[3]) << exact_units_text(s.q[2])
                << exact_units_text(s.q[1] + s.q[2]) << exact_units_text(s.a[1] + s.a[3])
                << exact_units_text(s.a[2]);
            const QString code = utf8_text(key == turn_key::person ? keyed[3] : keyed[0]).trimmed();
            if (sale) {
                const extras x = added.value(code);
                const __int128 menus = x.minus - x.discounts;
                row << exact_units_text(x.plus) << exact_units_text(menus)
                    << exact_units_text(line_amount + x.plus + menus);
            } else {
                row << exact_units_text(line_amount);
            }
            if (key == turn_key::person)
                row << utf8_text(keyed[6]).trimmed() << utf8_text(keyed[4]).trimmed() << code
                    << int(QByteArray(keyed[5].data(), qsizetype(keyed[5].size())).toLongLong());
            else
                row << utf8_text(keyed[1]).trimmed() << code;
        }
    });
    place_result out;
    out.rows = db::row_set(columns, std::move(rows));
    out.totals = place_turnover_totals(out.rows);
    return out;
}

// SQLite: the year's invoices in parts at once (db::each_row_in_slices), each part summing its
// lines per code of the key and noting the invoices it counts; the items (with the filters of
// their own, `items`) and the key's rows are looked up here, and the additions and deductions
// read beside the parts and summed per invoice. `lines` holds the conditions of the invoices and
// lines (over `s` and `sr`). None, when an invoice's serial or an addition's invoice is not
// stored as a whole number: the statement then matches them as SQLite compares values.
// The parts the year's invoices are stepped through in for the turnover by warehouse, buyer and
// centre: each invoice's lines are found by their serial, which costs each part more than a plain
// walk through the lines, and in eight parts each still took a fifth of a second.
constexpr int place_slices = 12;

std::optional<place_result> place_turnover_in_slices(db::connection& c, int company, turn_key key, bool sale,
                                                     const QString& d1, const QString& d2, const QString& header,
                                                     const report_filter& lines, const report_filter& items) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    db::binds iv{company};
    iv.insert(iv.end(), items.values().begin(), items.values().end());
    const line_lookup parts =
        read_line_lookup(c, u"SELECT p.number FROM stock_part p WHERE p.company = ? AND "_s + items.where(d), iv);
    const code_places part_places(parts);
    // By buyer on the sales side the invoice's warehouse joins too.
    const bool by_stock = sale && key == turn_key::person;
    line_lookup stocks;
    if (by_stock)
        stocks = read_line_lookup(c, u"SELECT kk.serial FROM stock_stock kk WHERE kk.company = ?"_s, {company});
    const code_places stock_places(stocks);
    const line_lookup named = read_line_lookup(c, place_key_rows(key, q), {company});
    const code_places places(named);

    const QByteArray from = d1.toUtf8(), to = d2.toUtf8();
    const std::string_view first(from.constData(), size_t(from.size())), last(to.constData(), size_t(to.size()));
    sums_by_place<place_sums> sums(place_slices, places.size());
    struct slice_invoices {
        std::vector<counted_invoice> counted;
        std::optional<qint64> last_row;  // the invoice row of the latest one noted
        bool odd = false;
    };
    std::vector<slice_invoices> noted(place_slices);
    // The additions (plus) and deductions (minus) of each invoice's serial.
    std::unordered_map<qint64, std::pair<__int128, __int128>> additions;
    bool odd_addition = false;
    std::vector<db::read_beside_slices> beside;
    if (sale)
        beside.push_back(
            {u"SELECT sam.factor, sam.amount FROM sale_sanad_add_menus sam WHERE sam.company = ? AND "
             "sam.no_sanad = 1"_s,
             {company},
             [&](const db::streamed_row& r) {
                 if (r.is_null(0)) return;  // of no invoice
                 qint64 factor = 0;
                 __int128 amount = 0;
                 if (!r.whole_number(0, factor)) {
                     odd_addition = true;
                     return;
                 }
                 if (!r.units(1, amount)) return;
                 auto& [plus, minus] = additions[factor];
                 if (amount > 0)
                     plus += amount;
                 else
                     minus += amount;
             }});
    db::each_row_in_slices(
        c,
        u"SELECT s.rowid, s.serial, s.%1, COALESCE(s.sum_takhfif, 0) + COALESCE(s.sum_takhfif_s, 0), sr.part, sr.%2, "
        "sr.quantity, sr.amount%3 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
        "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %4"_s.arg(
            header, q(u"date"_s), by_stock ? u", s.stock"_s : QString(), lines.where(d)),
        lines.values(), u"sale_book"_s, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& r) {
            if (r.is_null(4) || r.is_null(2)) return;  // a line of no item, an invoice of no key
            const int part = part_places.find(r.text(4));
            if (part < 0) return;
            __int128 times = __int128(part_places.entry(part).second.size());
            if (by_stock) {
                const int stock = r.is_null(8) ? -1 : stock_places.find(r.text(8));
                if (stock < 0) return;
                times *= __int128(stock_places.entry(stock).second.size());
            }
            const int place = places.find(r.text(2));
            if (place < 0) return;
            __int128 quantity = 0, amount = 0;
            r.units(6, quantity);
            r.units(7, amount);
            place_sums& s = sums.at(slice, place);
            const int bucket = place_bucket(!r.is_null(5), r.text(5), first, last);
            s.q[bucket] += quantity * times;
            s.a[bucket] += amount * times;
            if (!sale) return;
            slice_invoices& mine = noted[size_t(slice)];
            qint64 row = 0;
            r.whole_number(0, row);
            if (mine.last_row == row) return;
            mine.last_row = row;
            counted_invoice& x = mine.counted.emplace_back();
            if (!r.whole_number(1, x.serial)) mine.odd = true;
            x.place = place;
            r.units(3, x.discounts);
        },
        place_slices, beside);
    if (odd_addition) return std::nullopt;
    std::vector<counted_invoice> counted;
    for (slice_invoices& s : noted) {
        if (s.odd) return std::nullopt;
        counted.insert(counted.end(), s.counted.begin(), s.counted.end());
    }
    for (counted_invoice& x : counted)
        if (const auto found = additions.find(x.serial); found != additions.end())
            std::tie(x.plus, x.minus) = found->second;
    return place_rows(key, sale, places, sums, counted);
}

// PostgreSQL: the year's invoices in parts of their serials at once, each on a connection of its
// own (read_beside): each part sums its lines per invoice and bucket on the server, joined to the
// additions and deductions of each of its invoices (sales), and the key's rows are read on the
// first connection before its part. `lines` holds the conditions of the invoices, lines and items
// (over `s`, `sr` and `p`). None, when the key's codes or the columns its rows are ordered by
// are not compared as bytes (see place_columns_compare_as_bytes).
std::optional<place_result> place_turnover_in_parts(db::connection& c, int company, turn_key key, bool sale,
                                                    const QString& d1, const QString& d2, const QString& header,
                                                    const report_filter& lines) {
    if (!place_columns_compare_as_bytes(c, key)) return std::nullopt;
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // By buyer on the sales side the invoice's warehouse joins too.
    const QString stock_join = sale && key == turn_key::person
                                   ? u" JOIN stock_stock kk ON kk.company = s.company AND kk.serial = s.stock"_s
                                   : QString();
    const QString range = u"s.serial > ? AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ?"_s;
    const QString counted =
        u"FROM sale_book s CROSS JOIN sale_book_radif sr JOIN stock_part p ON p.company = sr.company AND p.number = "
        "sr.part%1 WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2 AND %3"_s
            .arg(stock_join, lines.where(d), range);
    // Each row: the serial, the code, the header discounts, the bucket, the sums of the quantity
    // and the amount, the additions and the deductions (the purchases' by code and bucket only).
    const QString part_sql =
        sale ? u"SELECT x.serial, x.code, x.discounts, x.bucket, x.q, x.a, ad.plus, ad.minus FROM (SELECT s.serial AS "
               "serial, s.%1 AS code, COALESCE(s.sum_takhfif, 0) + COALESCE(s.sum_takhfif_s, 0) AS discounts, %2 AS "
               "bucket, SUM(sr.quantity) AS q, SUM(sr.amount) AS a %3 GROUP BY 1, 2, 3, 4) x LEFT JOIN (SELECT "
               "sam.factor AS factor, SUM(CASE WHEN sam.amount > 0 THEN sam.amount ELSE 0 END) AS plus, SUM(CASE WHEN "
               "sam.amount < 0 THEN sam.amount ELSE 0 END) AS minus FROM sale_sanad_add_menus sam WHERE sam.company = "
               "? AND sam.no_sanad = 1 AND sam.factor > ? AND sam.factor <= ? GROUP BY sam.factor) ad ON ad.factor = "
               "x.serial"_s.arg(header, place_bucket_sql(q), counted)
             : u"SELECT NULL, s.%1, NULL, %2, SUM(sr.quantity), SUM(sr.amount) %3 GROUP BY 2, 4"_s.arg(
                   header, place_bucket_sql(q), counted);
    const auto& [span_sql, span_values] = serial_span(company, sale);
    const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), turnover_parts);
    const size_t part_count = bounds.size() - 1;
    struct part_row {
        size_t at = 0, size = 0;  // the code's bytes in the part's `codes`
        int bucket = 0;
        __int128 quantity = 0, amount = 0;
        counted_invoice invoice;
    };
    struct part_read {
        std::string codes;
        std::vector<part_row> rows;
        bool odd = false;
    };
    std::vector<part_read> parts(part_count);
    db::row_set key_rows;
    db::read_beside(c, part_count, [&](db::connection& on, size_t k) {
        // The key's rows are read on this connection, before its part, while the others open.
        if (k == 0) key_rows = on.query(place_key_rows(key, q), {company});
        db::binds v{d2, d1, d1};
        v.insert(v.end(), lines.values().begin(), lines.values().end());
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        if (sale) v.insert(v.end(), {company, bounds[k], bounds[k + 1]});
        part_read& mine = parts[k];
        db::read_pg_rows(on, part_sql, v, [&](const db::pg_rows& r) {
            mine.rows.reserve(size_t(r.count()));
            for (int i = 0; i < r.count(); ++i) {
                if (r.is_null(i, 1)) continue;  // an invoice of no key
                part_row& x = mine.rows.emplace_back();
                const std::string_view code = r.text(i, 1);
                x.at = mine.codes.size();
                x.size = code.size();
                mine.codes.append(code);
                qint64 bucket = 0;
                r.whole_number(i, 3, bucket);
                x.bucket = int(bucket);
                r.units(i, 4, x.quantity);
                r.units(i, 5, x.amount);
                if (!sale) continue;
                if (!r.whole_number(i, 0, x.invoice.serial)) mine.odd = true;
                r.units(i, 2, x.invoice.discounts);
                r.units(i, 6, x.invoice.plus);
                r.units(i, 7, x.invoice.minus);
            }
        });
    });
    // The key's rows by their code, as read_line_lookup keeps them.
    line_lookup named;
    for (int i = 0; i < key_rows.record_count(); ++i) {
        const QVector<QVariant>& row = key_rows.row_at(i);
        if (row[0].isNull()) continue;
        std::vector<std::string> texts;
        for (int j = 1; j < row.size(); ++j)
            texts.push_back(row[j].isNull() ? std::string() : row[j].toString().toStdString());
        named[row[0].toString().toStdString()].push_back(std::move(texts));
    }
    const code_places places(named);
    sums_by_place<place_sums> sums(1, places.size());
    std::vector<counted_invoice> invoices;
    for (const part_read& part : parts) {
        if (part.odd) return std::nullopt;
        for (const part_row& x : part.rows) {
            const int place = places.find(std::string_view(part.codes).substr(x.at, x.size));
            if (place < 0) continue;  // a code of no key row joins none
            place_sums& s = sums.at(0, place);
            s.q[x.bucket] += x.quantity;
            s.a[x.bucket] += x.amount;
            if (!sale) continue;
            invoices.push_back(x.invoice);
            invoices.back().place = place;
        }
    }
    return place_rows(key, sale, places, sums, invoices);
}

}  // namespace

place_result run_place_turnover(db::connection& c, int company, const turn_filters& f, turn_key key) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const db::quoter q(d);
    auto text = [&](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const QString line_date = u"sr."_s + q(u"date"_s);
    const QString d1 = f.date_from, d2 = f.date_to;

    // The key: its columns, the tables it reads and its order.
    QStringList keys, group;
    QString joins, order, key_column;
    const QString person_name = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(
        text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)), text(u"f."_s + q(u"laghab"_s)));
    const QString stock_join = u" JOIN stock_stock kk ON kk.company = s.company AND kk.serial = s.stock"_s;
    switch (key) {
    case turn_key::stock:
        keys = {text(u"kk."_s + q(u"name"_s)) + u" AS stock_name"_s, text(u"s.stock"_s) + u" AS stock"_s};
        group = {text(u"kk."_s + q(u"name"_s)), text(u"s.stock"_s)};
        joins = stock_join;
        order = text(u"s.stock"_s);
        key_column = u"stock"_s;
        break;
    case turn_key::center:
        keys = {text(u"cn.center_name"_s) + u" AS center_name"_s, text(u"s.center"_s) + u" AS center"_s};
        group = {text(u"cn.center_name"_s), text(u"s.center"_s)};
        joins = u" JOIN center cn ON cn.company = s.company AND cn.center_code = s.center"_s;
        order = text(u"s.center"_s);
        key_column = u"center"_s;
        break;
    case turn_key::person:
        keys = {person_name + u" AS person_name"_s, text(u"f.char_name"_s) + u" AS char_name"_s,
                text(u"s.person"_s) + u" AS person"_s, u"f.no_person AS no_person"_s};
        group = {person_name, text(u"f.char_name"_s), text(u"s.person"_s), u"f.no_person"_s,
                 text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)), text(u"f."_s + q(u"laghab"_s))};
        joins = (sale ? stock_join : QString()) +
                u" JOIN file_person f ON f.company = s.company AND f.serial = s.person"_s;
        order = u"%1, %2, %3"_s.arg(text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)),
                                    text(u"f."_s + q(u"laghab"_s)));
        key_column = u"person"_s;
        break;
    default:
        throw std::invalid_argument("run_place_turnover: the key is a warehouse, a person or a centre");
    }

    db::binds values;
    auto sum = [&](const QString& when, const QString& what, const QString& name, const db::binds& v) {
        values.insert(values.end(), v.begin(), v.end());
        return u"SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS %3"_s.arg(when, what, name);
    };
    QStringList select = keys;
    select << sum(u"%1 < ?"_s.arg(line_date), u"sr.quantity"_s, u"f_quantity"_s, {d1})
           << sum(u"%1 >= ? AND %1 <= ?"_s.arg(line_date), u"sr.quantity"_s, u"o_quantity"_s, {d1, d2})
           << sum(u"%1 <= ?"_s.arg(line_date), u"sr.quantity"_s, u"quantity"_s, {d2})
           << sum(u"%1 < ?"_s.arg(line_date), u"sr.amount"_s, u"f_amount"_s, {d1})
           << sum(u"%1 >= ? AND %1 <= ?"_s.arg(line_date), u"sr.amount"_s, u"o_amount"_s, {d1, d2})
           << sum(u"%1 <= ?"_s.arg(line_date), u"sr.amount"_s, u"line_amount"_s, {d2});

    // The invoices and lines counted, with the filters; the item's own (its class and group) in
    // `on_item`.
    const QStringList filtered = {u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s};
    auto conditions = [&](report_filter& where, report_filter& on_item) {
        where.add_fixed(
            u"s.company = ? AND s.no_sanad = ? AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL) AND "
            "(s.by_pass = 0 OR s.by_pass IS NULL)"_s,
            {company, sale ? 1 : 2});
        // Sales select the lines by their own date, purchases by the document's; the figures count
        // the lines dated up to D2 on both sides.
        where.add_fixed(u"%1 <= ?"_s.arg(sale ? line_date : u"s."_s + q(u"date"_s)), {d2});
        if (!f.tabag.trimmed().isEmpty()) on_item.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
        if (!f.group.trimmed().isEmpty()) on_item.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
        const QString pattern = f.part_pattern.trimmed();
        if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
        if (!f.mix.trimmed().isEmpty())
            where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                            {f.mix.trimmed().toLongLong(), company});
        if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
        if (sale && f.only_agent)
            where.add_fixed(u"s.person IN (SELECT a.person FROM sale_agent a WHERE a.no_sanad = 1 AND a.company = ?)"_s,
                            {company});
    };
    // The lines summed here (see place_turnover_in_slices and place_turnover_in_parts); SQLite
    // looks the items up itself.
    {
        const bool sqlite = c.kind() == db::backend::sqlite;
        report_filter lines(filtered), items({u"p.tabag"_s, u"p.band"_s});
        conditions(lines, sqlite ? items : lines);
        std::optional<place_result> summed =
            sqlite ? place_turnover_in_slices(c, company, key, sale, d1, d2, key_column, lines, items)
                   : place_turnover_in_parts(c, company, key, sale, d1, d2, key_column, lines);
        if (summed) return std::move(*summed);
    }
    // Otherwise one statement groups the lines and another sums each invoice's additions.
    report_filter where(filtered);
    conditions(where, where);
    values.insert(values.end(), where.values().begin(), where.values().end());
    const QString selected_lines =
        u"FROM sale_book s CROSS JOIN sale_book_radif sr "
        "JOIN stock_part p ON p.company = sr.company AND p.number = sr.part%1 "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2"_s.arg(
            joins, where.where(d));
    const db::row_set raw = c.query(
        u"SELECT %1 %2 GROUP BY %3 ORDER BY %4"_s.arg(select.join(u", "_s), selected_lines, group.join(u", "_s), order),
        values);

    // Sales: the additions, deductions and header discounts of the invoices whose lines are
    // counted, each invoice once: an invoice after the period, or whose lines the filters leave
    // out, adds nothing, and a header discount is not charged again for every line.
    struct invoice_extras {
        QString plus = u"0"_s, minus = u"0"_s, discounts = u"0"_s;
    };
    QHash<QString, invoice_extras> added;
    if (sale) {
        db::binds extra_values{company, company};
        extra_values.insert(extra_values.end(), where.values().begin(), where.values().end());
        const QString additions =
            u"COALESCE((SELECT SUM(CASE WHEN sam.amount %1 0 THEN sam.amount ELSE 0 END) FROM sale_sanad_add_menus "
            "sam WHERE sam.company = ? AND sam.no_sanad = 1 AND sam.factor = x.serial), 0)"_s;
        const db::row_set a = c.query(
            u"SELECT x.k AS k, SUM(%1) AS add_amount, SUM(%2) AS menus_amount, SUM(x.discounts) AS discounts FROM "
            "(SELECT DISTINCT s.serial AS serial, %3 AS k, COALESCE(s.sum_takhfif, 0) + COALESCE(s.sum_takhfif_s, 0) "
            "AS discounts %4) x GROUP BY x.k"_s.arg(additions.arg(u">"_s), additions.arg(u"<"_s),
                                                    text(u"s."_s + key_column), selected_lines),
            extra_values);
        for (int i = 0; i < a.record_count(); ++i)
            added.insert(a.text_at(i, u"k"_s).trimmed(),
                         {exact_text(a.value_at(i, u"add_amount"_s)), exact_text(a.value_at(i, u"menus_amount"_s)),
                          exact_text(a.value_at(i, u"discounts"_s))});
    }

    QStringList columns = {u"f_quantity"_s, u"o_quantity"_s, u"quantity"_s, u"f_amount"_s, u"o_amount"_s};
    if (sale) columns << u"add_amount"_s << u"menus_amount"_s;
    columns << u"amount"_s;
    const int first_key = int(columns.size());
    for (const QString& k : keys) columns << k.section(u" AS "_s, -1);
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(raw.record_count()));
    for (int i = 0; i < raw.record_count(); ++i) {
        QVector<QVariant> row;
        for (const char* n : {"f_quantity", "o_quantity", "quantity", "f_amount", "o_amount"})
            row << exact_text(raw.value_at(i, QString::fromLatin1(n)));
        core::exact_total amount;
        amount.add(raw.value_at(i, u"line_amount"_s));
        if (sale) {
            const invoice_extras x = added.value(raw.text_at(i, key_column).trimmed());
            core::exact_total menus;
            menus.add_text(x.minus);
            menus.add_text(negated(x.discounts));
            amount.add_text(x.plus);
            amount += menus;
            row << x.plus << menus.decimal_text();
        }
        row << amount.decimal_text();
        for (int k = first_key; k < columns.size(); ++k) {
            const QVariant v = raw.value_at(i, columns[k]);
            row << (columns[k] == u"no_person"_s ? QVariant(v.toInt()) : QVariant(v.toString().trimmed()));
        }
        rows.push_back(std::move(row));
    }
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

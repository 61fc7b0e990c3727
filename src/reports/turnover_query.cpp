#include "reports/turnover_query.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/parallel_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QStringList figure_columns = {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s,
                                    u"f_amount"_s,   u"o_amount"_s,   u"I_amount"_s,   u"amount"_s};

// The key columns of a row, as selected and grouped.
struct key_sql {
    QStringList select;  // "expr AS name"
    QStringList group;
    QString joins;
    QString order;
};

key_sql key_of(turn_key key, const db::dialect& d) {
    const db::quoter q(d);
    auto text = [&](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    const QString person_name = u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(
        text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)), text(u"f."_s + q(u"laghab"_s)));
    switch (key) {
    case turn_key::part:
        return {{u"x.part AS part"_s, u"p.%1 AS name"_s.arg(q(u"name"_s))},
                {u"x.part"_s, u"p.%1"_s.arg(q(u"name"_s))}, {}, u"x.part"_s};
    case turn_key::tabag:
        return {{u"%1 AS tabag"_s.arg(text(u"p.tabag"_s))}, {text(u"p.tabag"_s)}, {}, text(u"p.tabag"_s)};
    case turn_key::band:
        return {{u"%1 AS band"_s.arg(text(u"p.band"_s))}, {text(u"p.band"_s)}, {}, text(u"p.band"_s)};
    case turn_key::stock:
        return {{u"%1 AS stock"_s.arg(text(u"s.stock"_s)), u"%1 AS stock_name"_s.arg(text(u"w."_s + q(u"name"_s)))},
                {text(u"s.stock"_s), text(u"w."_s + q(u"name"_s))},
                u" LEFT JOIN stock_stock w ON w.company = s.company AND w.serial = s.stock"_s,
                text(u"s.stock"_s)};
    case turn_key::person:
        return {{u"%1 AS person"_s.arg(text(u"s.person"_s)), person_name + u" AS person_name"_s,
                 u"%1 AS char_name"_s.arg(text(u"f.char_name"_s)), u"f.no_person AS no_person"_s},
                {text(u"s.person"_s), person_name, text(u"f.char_name"_s), u"f.no_person"_s},
                u" LEFT JOIN file_person f ON f.company = s.company AND f.serial = s.person"_s,
                text(u"s.person"_s)};
    case turn_key::part_expire:
    case turn_key::part_tolid:
    case turn_key::part_lot: {
        const QString column = key == turn_key::part_expire   ? u"expire_date"_s
                               : key == turn_key::part_tolid ? u"tolid_date"_s
                                                              : u"lot_number"_s;
        return {{u"x.part AS part"_s, u"p.%1 AS name"_s.arg(q(u"name"_s)), u"x.%1 AS %1"_s.arg(column)},
                {u"x.part"_s, u"p.%1"_s.arg(q(u"name"_s)), u"x."_s + column}, {}, u"x.part, x."_s + column};
    }
    case turn_key::part_dish:
        return {{u"x.part AS part"_s, u"p.%1 AS name"_s.arg(q(u"name"_s)), u"x.dish AS dish"_s,
                 u"x.dish_serial AS dish_serial"_s},
                {u"x.part"_s, u"p.%1"_s.arg(q(u"name"_s)), u"x.dish"_s, u"x.dish_serial"_s}, {}, u"x.part"_s};
    case turn_key::center:
        return {{u"%1 AS center"_s.arg(text(u"s.center"_s)), u"%1 AS center_name"_s.arg(text(u"cn.center_name"_s))},
                {text(u"s.center"_s), text(u"cn.center_name"_s)},
                u" LEFT JOIN center cn ON cn.company = s.company AND cn.center_code = s.center"_s,
                text(u"s.center"_s)};
    }
    return {};
}


// SQLite has no grouping by hashing: it sorts a year's lines to group them, and the sort, with
// the per-line lookups of each line's item and the eight conditional sums, took most of a
// second and more. There the lines are stepped through once, their figures summed per key
// here, exactly, and the items, warehouses, buyers and centres looked up once per key. The rows
// are the ones the grouped statement gives: the same keys (trimmed as it trims them), the same
// figures, in its order (the key columns compared as bytes, as SQLite orders texts).
struct bucket_sums {
    // Per bucket (0 after the period, 1 sold before it, 2 sold within it, 3 returned, 4
    // neither): the quantity, the amount and the gross amount.
    __int128 q[5] = {}, a[5] = {}, g[5] = {};
    void add(const bucket_sums& o) {
        for (int b = 0; b < 5; ++b) {
            q[b] += o.q[b];
            a[b] += o.a[b];
            g[b] += o.g[b];
        }
    }
};

struct summed_key {
    std::vector<std::string> parts;  // the key columns, as grouped
    bucket_sums sums;
};

turn_result summed_turnover(db::connection& c, int company, turn_key key, bool net, const QString& d1,
                            const QString& d2, const QString& line_where, const db::binds& line_values,
                            const QString& item_where, const db::binds& item_values) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    const bool attributes = key == turn_key::part_dish;
    const bool item_level = key != turn_key::stock && key != turn_key::person && key != turn_key::center;
    QString line_value;
    if (key == turn_key::part_expire) line_value = u"expire_date"_s;
    if (key == turn_key::part_tolid) line_value = u"tolid_date"_s;
    if (key == turn_key::part_lot) line_value = u"lot_number"_s;
    // The items the filters keep (a line of any other item, or of none, is left out as the join
    // to the items leaves it out), with what a key of the item takes from them.
    db::binds iv{company};
    iv.insert(iv.end(), item_values.begin(), item_values.end());
    const line_lookup items = read_line_lookup(
        c,
        u"SELECT p.number%1 FROM stock_part p WHERE p.company = ? AND %2"_s.arg(
            item_level ? u", p.%1, TRIM(COALESCE(p.tabag, '')), TRIM(COALESCE(p.band, ''))"_s.arg(q(u"name"_s)) : QString(),
            item_where),
        iv);
    QString header;  // the header's column the key takes
    if (key == turn_key::stock) header = u"s.stock"_s;
    if (key == turn_key::person) header = u"s.person"_s;
    if (key == turn_key::center) header = u"s.center"_s;
    // What the key's rows take from the header's value.
    line_lookup named;
    const bool header_named = !header.isEmpty();
    if (key == turn_key::stock)
        named = read_line_lookup(c, u"SELECT w.serial, TRIM(COALESCE(w.%1, '')), '', '' FROM stock_stock w WHERE w.company = ?"_s.arg(q(u"name"_s)),
                            {company});
    if (key == turn_key::center)
        named = read_line_lookup(c, u"SELECT cn.center_code, TRIM(COALESCE(cn.center_name, '')), '', '' FROM center cn "
                               "WHERE cn.company = ?"_s,
                            {company});
    if (key == turn_key::person) {
        auto text = [&](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
        named = read_line_lookup(
            c,
            u"SELECT f.serial, TRIM(%1 || ' ' || %2 || ' ' || %3), TRIM(COALESCE(f.char_name, '')), f.no_person "
            "FROM file_person f WHERE f.company = ?"_s.arg(text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)),
                                                         text(u"f."_s + q(u"laghab"_s))),
            {company});
    }
    // (The discounts are read only for amounts net of them.)
    QStringList columns{u"sr.part"_s, u"sr."_s + q(u"date"_s), u"sr.quantity"_s, u"sr.amount"_s,
                        net ? u"sr.takhfif"_s : u"NULL"_s, net ? u"sr.takhfif_s"_s : u"NULL"_s};
    if (!header.isEmpty()) columns << header;
    if (!line_value.isEmpty()) columns << u"sr."_s + line_value;
    if (attributes) columns << u"sr.dish"_s << u"sr.dish_serial"_s;
    const QByteArray from = d1.toUtf8(), to = d2.toUtf8();
    const std::string_view first(from.constData(), size_t(from.size())), last(to.constData(), size_t(to.size()));

    // The lines summed per item (and breakdown) or per header value: the year's invoices in parts
    // at once, each part summed on its own and the parts added.
    struct summed {
        std::unordered_map<std::string, summed_key> by_line;
        std::string k;
    };
    std::vector<summed> parts(db::year_slices);
    // The keys of the item alone (item, class, group): each part sums its lines by the item's
    // place, found with one probe of a flat table instead of two hashed look-ups of the code.
    const code_places item_places(items);
    const bool by_place = item_level && line_value.isEmpty() && !attributes;
    sums_by_place<bucket_sums> dense(by_place ? db::year_slices : 0, item_places.size());
    // The keys of the header: each part sums its lines by the place of the header's value among
    // the values looked up (a value none of them holds is summed by its text).
    const code_places header_places(named);
    sums_by_place<bucket_sums> by_header(header_named ? db::year_slices : 0, header_places.size());
    db::each_row_in_slices(
        c,
        u"SELECT %1 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
        "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2"_s.arg(columns.join(u", "_s), line_where),
        line_values, u"sale_book"_s, u"s.rowid"_s, [&](int slice, const db::streamed_row& r) {
            if (r.is_null(0)) return;
            const std::string_view part = r.text(0);
            const int place = item_places.find(part);
            if (place < 0) return;
            int bucket = 0;
            __int128 quantity = 0, amount = 0, gross = 0;
            const bool has_quantity = r.units(2, quantity);
            const bool has_amount = r.units(3, gross);
            if (!r.is_null(1) && r.text(1) <= last) {
                if (has_quantity && quantity > 0) bucket = r.text(1) < first ? 1 : 2;
                else if (has_quantity && quantity < 0) bucket = 3;
                else bucket = 4;
            }
            // A line after the period (a purchase line dated after D2 on a document dated up to
            // it) adds to no figure, yet its key has a row, as the grouped statement gives it one.
            amount = gross;
            if (net && has_amount) {
                __int128 cut = 0;
                if (r.units(4, cut)) amount -= cut;
                if (r.units(5, cut)) amount -= cut;
            }
            if (by_place) {
                bucket_sums& sums = dense.at(slice, place);
                sums.q[bucket] += quantity;
                if (has_amount) {
                    sums.a[bucket] += amount;
                    sums.g[bucket] += gross;
                }
                return;
            }
            // A line of an item listed twice counts twice, as the join counts it (the
            // item-level keys join the items to the summed lines, below).
            const auto times = item_level ? 1 : qsizetype(item_places.entry(place).second.size());
            if (header_named) {
                if (const int value = header_places.find(r.text(6)); value >= 0) {
                    bucket_sums& sums = by_header.at(slice, value);
                    sums.q[bucket] += quantity * times;
                    if (has_amount) {
                        sums.a[bucket] += amount * times;
                        sums.g[bucket] += gross * times;
                    }
                    return;
                }
            }
            summed& mine = parts[size_t(slice)];
            std::string& k = mine.k;
            k.clear();
            int at = 6;
            if (item_level) {
                k.append(part);
            } else {
                k.append(r.text(at));
                ++at;
            }
            const int breakdown = at;
            for (; at < int(columns.size()); ++at) {
                k += '\0';
                k.append(r.trimmed(at));
            }
            auto [it, fresh] = mine.by_line.try_emplace(k);
            if (fresh) {
                it->second.parts.emplace_back(item_level ? part : r.text(6));
                for (int i = breakdown; i < int(columns.size()); ++i) it->second.parts.emplace_back(r.trimmed(i));
            }
            bucket_sums& sums = it->second.sums;
            sums.q[bucket] += quantity * times;
            if (has_amount) {
                sums.a[bucket] += amount * times;
                sums.g[bucket] += gross * times;
            }
        },
        db::year_slices);
    std::unordered_map<std::string, summed_key> by_line = std::move(parts[0].by_line);
    for (size_t n = 1; n < parts.size(); ++n)
        for (auto& [key_text, line] : parts[n].by_line) {
            auto [it, fresh] = by_line.try_emplace(key_text, std::move(line));
            if (!fresh) it->second.sums.add(line.sums);
        }
    // Every code summed by its place becomes the line of that code.
    auto take_places = [&by_line](const code_places& places, sums_by_place<bucket_sums>& table) {
        for (int place = 0; place < places.size(); ++place) {
            summed_key line;
            if (!table.add_parts(place, [&line](const bucket_sums& p) { line.sums.add(p); })) continue;
            const std::string& code = places.entry(place).first;
            line.parts.push_back(code);
            by_line.emplace(code, std::move(line));
        }
        table.clear();
    };
    if (by_place) take_places(item_places, dense);
    if (header_named) take_places(header_places, by_header);

    // The rows' keys, as the statement groups them.
    std::map<std::vector<std::string>, bucket_sums> rows_by_key;
    for (auto& [unused, line] : by_line) {
        if (header_named) {
            const std::string code = line.parts[0];
            const auto found = named.find(code);
            const std::vector<std::vector<std::string>> none{{std::string(), std::string(), std::string()}};
            const auto& matches = found == named.end() ? none : found->second;
            for (const auto& m : matches) {
                std::vector<std::string> keyed{std::string(trim_blanks(code)), m[0]};
                if (key == turn_key::person) keyed.insert(keyed.end(), {m[1], m[2]});
                rows_by_key[keyed].add(line.sums);
            }
            continue;
        }
        for (const auto& item : items.at(line.parts[0])) {
            std::vector<std::string> keyed;
            if (key == turn_key::tabag) keyed = {item[1]};
            else if (key == turn_key::band) keyed = {item[2]};
            else {
                keyed = {line.parts[0], item[0]};
                keyed.insert(keyed.end(), line.parts.begin() + 1, line.parts.end());
            }
            if ((key == turn_key::tabag || key == turn_key::band) && keyed[0].empty()) continue;
            rows_by_key[keyed].add(line.sums);
        }
    }

    QStringList names;
    switch (key) {
    case turn_key::part: names = {u"part"_s, u"name"_s}; break;
    case turn_key::tabag: names = {u"tabag"_s}; break;
    case turn_key::band: names = {u"band"_s}; break;
    case turn_key::stock: names = {u"stock"_s, u"stock_name"_s}; break;
    case turn_key::person: names = {u"person"_s, u"person_name"_s, u"char_name"_s, u"no_person"_s}; break;
    case turn_key::part_expire: names = {u"part"_s, u"name"_s, u"expire_date"_s}; break;
    case turn_key::part_tolid: names = {u"part"_s, u"name"_s, u"tolid_date"_s}; break;
    case turn_key::part_lot: names = {u"part"_s, u"name"_s, u"lot_number"_s}; break;
    case turn_key::part_dish: names = {u"part"_s, u"name"_s, u"dish"_s, u"dish_serial"_s}; break;
    case turn_key::center: names = {u"center"_s, u"center_name"_s}; break;
    }
    std::vector<QVector<QVariant>> rows;
    rows.reserve(rows_by_key.size());
    __int128 totals[8] = {};  // the figures' sums over the rows, as turnover_totals adds them up
    for (const auto& [keyed, s] : rows_by_key) {
        const __int128 quantity = s.q[1] + s.q[2] + s.q[3];
        // A pair of attribute values whose quantities net to zero has no row.
        if (attributes && quantity == 0) continue;
        QVector<QVariant> row;
        row.reserve(names.size() + 8);
        for (const std::string& v : keyed) {
            const std::string_view t = trim_blanks(v);
            row << QString::fromUtf8(t.data(), qsizetype(t.size()));
        }
        const __int128 figures[8] = {s.q[1], s.q[2], -s.q[3], quantity, s.a[1], s.a[2], -s.g[3],
                                     s.a[1] + s.a[2] + s.a[3] + s.a[4]};
        for (int k = 0; k < 8; ++k) {
            row << exact_units_text(figures[k]);
            totals[k] += figures[k];
        }
        rows.push_back(std::move(row));
    }
    turn_result out;
    out.rows = db::row_set(names + figure_columns, std::move(rows));
    out.totals = {exact_units_text(totals[0]), exact_units_text(totals[1]), exact_units_text(totals[2]),
                  exact_units_text(totals[3]), exact_units_text(totals[4]), exact_units_text(totals[5]),
                  exact_units_text(totals[6]), exact_units_text(totals[7])};
    return out;
}

// The turnover by item, class or group on PostgreSQL, read in two halves of the documents'
// serials at once, each on a connection of its own (query_beside): the server gives one statement
// four workers and sums the workers' sums per item and bucket on one core at the end; two halves
// keep twice the workers busy and sum their halves side by side. Every figure is a sum of lines,
// so a key's figures are those of its two halves added up.
//
// Each half lists every key of the items the filters keep (the items joined to the half's sums,
// or to none), in the statement's order, and counts the sums it joined: both halves then list the
// same keys in the same order, and a key whose lines fall in one half only keeps its place. A key
// neither half joined to any sum has no row, as in the grouped statement over the whole year.
// `figures`: the eight spread sums of the grouped lines `x`, `select` and `lines` the grouped
// read of the lines (`values` their bound values).
db::row_set turnover_in_halves(db::connection& c, int company, turn_key key, bool sale, const QStringList& figures,
                               const QString& select, const QString& lines, const QString& inner_group,
                               const db::binds& values, const QString& item_where, const db::binds& item_values) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // The item's code as the lines' code compares with it (a char code), so that its groups and
    // their order are those of the lines' codes joined to it.
    const QString code = u"CAST(p.number AS bpchar)"_s;
    QStringList keys, group;
    QString order;
    switch (key) {
    case turn_key::part:
        keys = {code + u" AS part"_s, u"p.%1 AS name"_s.arg(q(u"name"_s))};
        group = {code, u"p.%1"_s.arg(q(u"name"_s))};
        order = code;
        break;
    case turn_key::tabag:
    case turn_key::band: {
        const QString e = u"TRIM(COALESCE(p.%1, ''))"_s.arg(key == turn_key::tabag ? u"tabag"_s : u"band"_s);
        keys = {e + u" AS "_s + (key == turn_key::tabag ? u"tabag"_s : u"band"_s)};
        group = {e};
        order = e;
        break;
    }
    default:
        throw std::invalid_argument("turnover_in_halves: the key is an item, its class or its group");
    }
    const QString sql =
        u"SELECT %1, %2, COUNT(x.part) AS sums_joined FROM stock_part p LEFT JOIN (SELECT %3 %4 AND s.serial > ? "
        "AND s.serial <= ? GROUP BY %5) x ON x.part = p.number WHERE p.company = ? AND %6 GROUP BY %7 ORDER BY %8"_s
            .arg(keys.join(u", "_s), figures.join(u", "_s), select, lines, inner_group, item_where,
                 group.join(u", "_s), order);
    // The documents of the side (its invoices and returns) split at the middle of their serials;
    // each half is bound by serials beyond any stored, so that every document falls in one.
    const qint64 middle = middle_serial(c, company, sale);
    auto half = [&](qint64 above, qint64 up_to) {
        db::binds v = values;
        v.push_back(above);
        v.push_back(up_to);
        v.push_back(company);
        v.insert(v.end(), item_values.begin(), item_values.end());
        return v;
    };
    const std::vector<db::row_set> read =
        db::query_beside(c, {{sql, half(std::numeric_limits<qint64>::min(), middle)}},
                         {{sql, half(middle, std::numeric_limits<qint64>::max())}});
    const db::row_set &a = read[0], &b = read[1];
    const int key_count = int(keys.size()), figure_count = int(figures.size());
    const int joined = key_count + figure_count;
    auto key_text = [&](const QVector<QVariant>& row) {
        QString t;
        for (int j = 0; j < key_count; ++j) {
            if (j > 0) t += QChar(0);
            t += row[j].toString();
        }
        return t;
    };
    QHash<QString, int> in_b;
    in_b.reserve(b.record_count());
    for (int i = 0; i < b.record_count(); ++i) in_b.insert(key_text(b.row_at(i)), i);
    std::vector<char> in_a(size_t(b.record_count()), 0);
    std::vector<int> partner(size_t(a.record_count()), -1);
    for (int i = 0; i < a.record_count(); ++i) {
        const auto found = in_b.constFind(key_text(a.row_at(i)));
        if (found == in_b.cend()) continue;
        partner[size_t(i)] = *found;
        in_a[size_t(*found)] = 1;
    }
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(a.record_count()));
    auto add = [&](const QVector<QVariant>* x, const QVector<QVariant>* y) {
        const QVector<QVariant>& some = x ? *x : *y;
        const qlonglong count = (x ? (*x)[joined].toLongLong() : 0) + (y ? (*y)[joined].toLongLong() : 0);
        if (count == 0) return;
        QVector<QVariant> row;
        row.reserve(joined);
        for (int j = 0; j < key_count; ++j) row << some[j].toString().trimmed();
        for (int j = key_count; j < joined; ++j) {
            core::exact_total t;
            if (x) t.add((*x)[j]);
            if (y) t.add((*y)[j]);
            row << t.decimal_text();
        }
        rows.push_back(std::move(row));
    };
    // Both halves read one snapshot and list the same keys. Read one after the other (inside a
    // unit of work), a key only the second lists comes after the keys listed before it by both.
    int next_b = 0;
    auto keys_of_b_alone = [&](int before) {
        for (; next_b < before; ++next_b)
            if (!in_a[size_t(next_b)]) add(nullptr, &b.row_at(next_b));
    };
    for (int i = 0; i < a.record_count(); ++i) {
        const int j = partner[size_t(i)];
        if (j < 0) {
            add(&a.row_at(i), nullptr);
            continue;
        }
        keys_of_b_alone(j);
        add(&a.row_at(i), &b.row_at(j));
        next_b = std::max(next_b, j + 1);
    }
    keys_of_b_alone(b.record_count());
    return db::row_set(a.columns().mid(0, key_count) + figure_columns, std::move(rows));
}
}  // namespace

turn_result run_turnover(db::connection& c, int company, const turn_filters& f, turn_key key) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const QString date = d.quote(u"date"_s);
    const QString line_date = u"sr."_s + date;
    // The line amount: gross, or (sales, when asked) net of both discounts.
    const bool attributes = key == turn_key::part_dish;
    const QString amount = sale && f.with_takhfif && !attributes
                               ? u"(sr.amount - COALESCE(sr.takhfif, 0) - COALESCE(sr.takhfif_s, 0))"_s
                               : u"sr.amount"_s;
    const QString d1 = f.date_from, d2 = f.date_to;
    db::binds values;
    const key_sql k = key_of(key, d);
    // Keys of the item (the item, its class or group, and the breakdowns of its lines) sum the
    // lines per item first and look the items up once per item, not once per line.
    const bool item_level = key != turn_key::stock && key != turn_key::person && key != turn_key::center;
    QString line_value;  // the breakdown's column of the line
    if (key == turn_key::part_expire) line_value = u"expire_date"_s;
    if (key == turn_key::part_tolid) line_value = u"tolid_date"_s;
    if (key == turn_key::part_lot) line_value = u"lot_number"_s;
    QStringList select = item_level ? QStringList{u"sr.part AS part"_s} : k.select;
    if (!line_value.isEmpty()) select << u"TRIM(COALESCE(sr.%1, '')) AS %1"_s.arg(line_value);
    if (attributes) select << u"TRIM(COALESCE(sr.dish, '')) AS dish"_s << u"TRIM(COALESCE(sr.dish_serial, '')) AS dish_serial"_s;
    // Each line falls in one bucket: 1 sold before the period, 2 sold within it, 3 returned, 4
    // neither (no quantity), 0 after the period. The lines are summed per key (the item, or the
    // header's code) and bucket, and the buckets are spread into the eight figures per key
    // afterwards: three sums a line instead of eight conditional ones.
    // SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
    select << u"CASE WHEN %1 IS NULL OR %1 > ? THEN 0 WHEN CAST(sr.quantity AS NUMERIC) > 0 THEN (CASE WHEN %1 < ? THEN 1 "
              "ELSE 2 END) WHEN CAST(sr.quantity AS NUMERIC) < 0 THEN 3 ELSE 4 END AS turn_bucket"_s.arg(line_date);
    values.insert(values.end(), {d2, d1});
    if (item_level) select << u"SUM(sr.quantity) AS q"_s << u"SUM(%1) AS a"_s.arg(amount) << u"SUM(sr.amount) AS g"_s;

    report_filter where({u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"s.person"_s, u"sr.lot_number"_s,
                         u"sr.expire_date"_s, u"sr.tolid_date"_s, u"sr.dish"_s, u"sr.dish_serial"_s});
    // Sales: invoices and returns of this year's sales; purchases: their counterparts. Returns of
    // earlier years' documents are not counted. (The cancellation mark is tested without
    // COALESCE: PostgreSQL cannot estimate a COALESCE test, takes it to keep almost no document
    // and reads the lines document by document instead of in one pass.)
    where.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s,
                    {company, sale ? 1 : 2, sale ? 7 : 8});
    // The sales side selects by the line's date, the purchase side by the header's.
    // (The attribute turnover selects by the header's date on both sides.)
    where.add_fixed(u"%1 <= ?"_s.arg(sale && !attributes ? line_date : u"s."_s + date), {d2});
    if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    // The item's own filters: on the items of the summed lines, or on each line.
    report_filter items({u"p.tabag"_s, u"p.band"_s});
    // SQLite: the lines are summed here (see summed_turnover), the items filtered on their own.
    const bool summed_here = c.kind() == db::backend::sqlite;
    report_filter& on_item = item_level || summed_here ? items : where;
    if (!f.tabag.trimmed().isEmpty()) on_item.add(u"p.tabag"_s, op::eq, sale ? f.tabag.trimmed() : f.tabag);
    if (!f.group.trimmed().isEmpty()) on_item.add(u"p.band"_s, op::eq, sale ? f.group.trimmed() : f.group);
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) where.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        where.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (sale && !f.person.trimmed().isEmpty()) where.add(u"s.person"_s, op::eq, f.person.trimmed());
    // Items without a class (group) have no row of the turnover by class (group).
    if (key == turn_key::tabag) items.add_fixed(u"TRIM(COALESCE(p.tabag, '')) <> ''"_s);
    if (key == turn_key::band) items.add_fixed(u"TRIM(COALESCE(p.band, '')) <> ''"_s);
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
    if (summed_here) {
        return summed_turnover(c, company, key, sale && f.with_takhfif && !attributes, d1, d2, where.where(d),
                               where.values(), items.where(d), items.values());
    }
    values.insert(values.end(), where.values().begin(), where.values().end());

    // The header comes first (as in the books): its filters pick the documents and their lines
    // are found by serial.
    const QString from_lines =
        u"FROM sale_book s CROSS JOIN sale_book_radif sr%1 "
        "WHERE sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2"_s;
    QString sql;
    // Keys of the header: the figures in the order of figure_columns, each as the parts of its
    // sums (below).
    line_figure quantity_sums, gross_sums, net_sums;
    std::vector<const line_figure*> parted;
    if (item_level) {
        QStringList outer = k.select;
        auto spread = [](const QString& buckets, const QString& what, const QString& name) {
            return u"SUM(CASE WHEN x.turn_bucket IN (%1) THEN %2 ELSE 0 END) AS %3"_s.arg(buckets, what, name);
        };
        outer << spread(u"1"_s, u"x.q"_s, u"f_quantity"_s) << spread(u"2"_s, u"x.q"_s, u"o_quantity"_s)
              << spread(u"3"_s, u"-x.q"_s, u"I_quantity"_s) << spread(u"1, 2, 3"_s, u"x.q"_s, u"quantity"_s)
              << spread(u"1"_s, u"x.a"_s, u"f_amount"_s) << spread(u"2"_s, u"x.a"_s, u"o_amount"_s)
              << spread(u"3"_s, u"-x.g"_s, u"I_amount"_s) << spread(u"1, 2, 3, 4"_s, u"x.a"_s, u"amount"_s);
        QString inner_group = u"sr.part"_s;
        if (!line_value.isEmpty()) inner_group += u", TRIM(COALESCE(sr.%1, ''))"_s.arg(line_value);
        if (attributes) inner_group += u", TRIM(COALESCE(sr.dish, '')), TRIM(COALESCE(sr.dish_serial, ''))"_s;
        inner_group += u", turn_bucket"_s;
        if (key == turn_key::part || key == turn_key::tabag || key == turn_key::band) {
            turn_result out;
            out.rows = turnover_in_halves(c, company, key, sale, outer.mid(k.select.size()), select.join(u", "_s),
                                          from_lines.arg(QString(), where.where(d)), inner_group, values,
                                          items.where(d), items.values());
            out.totals = turnover_totals(out.rows);
            return out;
        }
        values.push_back(company);
        values.insert(values.end(), items.values().begin(), items.values().end());
        sql = u"SELECT %1 FROM (SELECT %2 %3 GROUP BY %4) x JOIN stock_part p ON p.company = ? AND p.number = x.part "
              "WHERE %5 GROUP BY %6 ORDER BY %7"_s.arg(outer.join(u", "_s), select.join(u", "_s),
                                                      from_lines.arg(QString(), where.where(d)), inner_group,
                                                      items.where(d), k.group.join(u", "_s), k.order);
    } else {
        // A key of the header (buyer, warehouse, centre): the lines are summed per stored code
        // first, and the names looked up once per code rather than once per line. The sums are
        // named `s` with the header's company and code, so the key's joins read them unchanged.
        // Each of the three figures is summed in whole-number parts where its type allows it
        // (see summed_figure): the server's cores then hand on 64-bit sums for the last sum,
        // instead of writing out eight decimals per code for it to read back. The parts are
        // spread into the eight figures on the server and added up here.
        const QString header = key == turn_key::person ? u"person"_s : key == turn_key::stock ? u"stock"_s : u"center"_s;
        const QHash<QString, QString> types =
            column_types(c, u"sale_book_radif"_s, {u"quantity"_s, u"amount"_s, u"takhfif"_s, u"takhfif_s"_s});
        auto whole = [&](const QString& column) {
            const QString t = types.value(column);
            return t == u"bigint"_s || t == u"integer"_s || t == u"smallint"_s;
        };
        quantity_sums = summed_figure(u"sr.quantity"_s, types.value(u"quantity"_s));
        gross_sums = summed_figure(u"sr.amount"_s, types.value(u"amount"_s));
        const bool net = amount != u"sr.amount"_s;
        // Net of the discounts: a whole number where the amount and both discounts are.
        net_sums = net ? summed_figure(amount, whole(u"amount"_s) && whole(u"takhfif"_s) && whole(u"takhfif_s"_s)
                                                   ? u"bigint"_s
                                                   : QString())
                       : gross_sums;
        QStringList inner = select.mid(k.select.size());
        auto add_parts = [&](const line_figure& f, const QString& name) {
            for (qsizetype i = 0; i < f.sums.size(); ++i) inner << f.sums[i] + u" AS "_s + name + QString::number(i);
        };
        add_parts(quantity_sums, u"q"_s);
        add_parts(gross_sums, u"g"_s);
        if (net) add_parts(net_sums, u"a"_s);
        const QString a = net ? u"a"_s : u"g"_s;
        // The figures in the order of figure_columns: their buckets, sign and summed figure.
        const struct {
            const char* buckets;
            bool negated;
            const line_figure* sums;
            QString name;
        } spread[] = {{"1", false, &quantity_sums, u"q"_s},       {"2", false, &quantity_sums, u"q"_s},
                      {"3", true, &quantity_sums, u"q"_s},        {"1, 2, 3", false, &quantity_sums, u"q"_s},
                      {"1", false, &net_sums, a},                 {"2", false, &net_sums, a},
                      {"3", true, &gross_sums, u"g"_s},           {"1, 2, 3, 4", false, &net_sums, a}};
        QStringList outer = k.select;
        for (const auto& figure : spread) {
            parted.push_back(figure.sums);
            const QString sign = figure.negated ? u"-"_s : QString();
            for (qsizetype i = 0; i < figure.sums->sums.size(); ++i)
                outer << u"SUM(CASE WHEN s.turn_bucket IN (%1) THEN %2s.%3 ELSE 0 END)"_s.arg(
                    QLatin1String(figure.buckets), sign, figure.name + QString::number(i));
        }
        // The workers group their lines by the code's bytes (the same groups: the code's text
        // compares equal only to the same bytes) and sort them so, instead of comparing texts in
        // the database's collation; the code keeps its own collation for the last sums and the
        // order (each group's codes are one text, its least).
        const QString code_type = column_types(c, u"sale_book"_s, {header}).value(header);
        const bool text_code = code_type.startsWith(u"character"_s) || code_type == u"text"_s;
        const QString code = text_code ? u"MIN(s.%1)"_s.arg(header) : u"s."_s + header;
        const QString grouped = text_code ? u"s.%1 COLLATE \"C\""_s.arg(header) : u"s."_s + header;
        sql = u"SELECT %1 FROM (SELECT s.company AS company, %8 AS %2, %3 %4 GROUP BY s.company, %9, turn_bucket) "
              "s%5 GROUP BY %6 ORDER BY %7"_s.arg(
                  outer.join(u", "_s), header, inner.join(u", "_s),
                  from_lines.arg(u" JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s,
                                 where.where(d)),
                  k.joins, k.group.join(u", "_s), k.order, code, grouped);
    }
    turn_result out;
    // A year's lines grouped: SQLite sorts them on helper threads, PostgreSQL may scan them on
    // several cores. Every order but the one by item alone (beside dishes) leaves no ties.
    db::row_set raw = [&] {
        std::optional<db::parallel_read> cores;
        // By header code on every worker allowed: each worker meets the codes of a few months.
        if (!item_level)
            cores.emplace(c, db::year_workers, u"sale_book_radif"_s);
        else if (key != turn_key::part_dish)
            cores.emplace(c);
        return c.query(sql, values);
    }();
    if (!parted.empty()) {
        // The key's columns as read, trimmed, and each figure added up from its parts.
        const int keys = int(k.select.size());
        std::vector<QVector<QVariant>> rows;
        rows.reserve(size_t(raw.record_count()));
        core::exact_total totals[8];  // the figures' sums over the rows, as turnover_totals adds them up
        for (int i = 0; i < raw.record_count(); ++i) {
            const QVector<QVariant>& r = raw.row_at(i);
            QVector<QVariant> row;
            row.reserve(keys + int(parted.size()));
            for (int j = 0; j < keys; ++j) row << r[j].toString().trimmed();
            int at = keys;
            for (size_t f = 0; f < parted.size(); ++f) {
                const core::exact_total t = figure_sum(*parted[f], r, at);
                row << t.decimal_text();
                totals[f] += t;
            }
            rows.push_back(std::move(row));
        }
        out.rows = db::row_set(raw.columns().mid(0, keys) + figure_columns, std::move(rows));
        out.totals = {totals[0].decimal_text(), totals[1].decimal_text(), totals[2].decimal_text(),
                      totals[3].decimal_text(), totals[4].decimal_text(), totals[5].decimal_text(),
                      totals[6].decimal_text(), totals[7].decimal_text()};
        return out;
    }
    // Exact decimals whatever the back-end returned (binary numbers on SQLite, numerics on the
    // server); a figure with nothing to count is 0.
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(raw.record_count()));
    std::vector<int> figures;
    for (const QString& n : figure_columns) figures.push_back(raw.column_index(n));
    for (int i = 0; i < raw.record_count(); ++i) {
        QVector<QVariant> row = raw.row_at(i);
        for (int j = 0; j < row.size(); ++j)
            if (std::find(figures.begin(), figures.end(), j) == figures.end()) row[j] = row[j].toString().trimmed();
        for (int j : figures) {
            core::exact_total t;
            t.add(row[j]);
            row[j] = t.decimal_text();
        }
        // A pair of attribute values whose quantities net to zero has no row.
        if (attributes && row[figures[3]].toString() == u"0"_s) continue;
        rows.push_back(std::move(row));
    }
    QStringList columns = raw.columns();
    // The key columns keep the names they were selected under; the figures the names above.
    for (int j = 0; j < int(figures.size()); ++j)
        if (figures[size_t(j)] >= 0) columns[figures[size_t(j)]] = figure_columns[j];
    out.rows = db::row_set(columns, std::move(rows));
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
            added.insert(a.value_at(i, u"k"_s).toString().trimmed(),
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
            const invoice_extras x = added.value(raw.value_at(i, key_column).toString().trimmed());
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
    for (int i = 0; i < rows.record_count(); ++i) {
        fq.add(rows.value_at(i, u"f_quantity"_s));
        oq.add(rows.value_at(i, u"o_quantity"_s));
        fa.add(rows.value_at(i, u"f_amount"_s));
        oa.add(rows.value_at(i, u"o_amount"_s));
        if (!sale) continue;
        add.add(rows.value_at(i, u"add_amount"_s));
        menus.add(rows.value_at(i, u"menus_amount"_s));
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
    core::exact_total t[8];
    for (int i = 0; i < rows.record_count(); ++i)
        for (int k = 0; k < 8; ++k) t[k].add(rows.value_at(i, figure_columns[k]));
    return {t[0].decimal_text(), t[1].decimal_text(), t[2].decimal_text(), t[3].decimal_text(),
            t[4].decimal_text(), t[5].decimal_text(), t[6].decimal_text(), t[7].decimal_text()};
}

}  // namespace reports

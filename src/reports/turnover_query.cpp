#include "reports/turnover_query.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <map>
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
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QStringList figure_columns = {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s,
                                    u"f_amount"_s,   u"o_amount"_s,   u"I_amount"_s,   u"amount"_s};

// The turnovers by expiry date, production date and lot show the item's name as stored, blanks
// and all; every other key column (and the name of the other keys) is shown without its outer blanks.
bool keeps_name_as_stored(turn_key key) {
    return key == turn_key::part_expire || key == turn_key::part_tolid || key == turn_key::part_lot;
}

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

// SQLite: a part's sums of the item and a breakdown of its lines, by the item's place and the
// breakdown's values (each value after a 0 byte): each item's values (a few) listed with their sums.
struct valued_sums {
    std::string values;
    bucket_sums sums;
};
struct broken_sums {
    std::vector<std::vector<valued_sums>> by_place;
    std::string k;  // the values of the line at hand
    bucket_sums& at(int place, const std::string& values) {
        std::vector<valued_sums>& listed = by_place[size_t(place)];
        for (valued_sums& v : listed)
            if (v.values == values) return v.sums;
        return listed.emplace_back(valued_sums{values, {}}).sums;
    }
};

// The parts' sums added up into the first part's, each place's values in the order of their bytes.
void add_up_values(std::vector<broken_sums>& parts) {
    if (parts.empty()) return;
    std::vector<std::vector<valued_sums>>& all = parts[0].by_place;
    db::in_row_parts(qsizetype(all.size()), 256, [&](qsizetype from, qsizetype to) {
        for (qsizetype place = from; place < to; ++place) {
            std::vector<valued_sums>& listed = all[size_t(place)];
            for (size_t n = 1; n < parts.size(); ++n) {
                for (valued_sums& v : parts[n].by_place[size_t(place)]) {
                    auto it = std::find_if(listed.begin(), listed.end(),
                                           [&v](const valued_sums& x) { return x.values == v.values; });
                    if (it == listed.end()) listed.push_back(std::move(v));
                    else it->sums.add(v.sums);
                }
                std::vector<valued_sums>().swap(parts[n].by_place[size_t(place)]);
            }
            std::sort(listed.begin(), listed.end(),
                      [](const valued_sums& x, const valued_sums& y) { return x.values < y.values; });
        }
    });
}

// SQLite: the rows of the item and a breakdown of its lines from their sums by the item's place
// and the breakdown's values, as the grouped statement gives them: a row for each item row of the
// code (the rows of one code and name one row, counted once for each), in the order of the code,
// the name and the values, each compared by its bytes. A pair of attribute values whose
// quantities net to zero has no row.
turn_result breakdown_rows(turn_key key, const code_places& places, const std::vector<std::vector<valued_sums>>& sums) {
    // The codes in the order of their bytes, and each code's names in theirs, with how many item
    // rows hold each.
    std::vector<int> by_bytes(size_t(places.size()));
    for (int place = 0; place < places.size(); ++place) by_bytes[size_t(place)] = place;
    std::sort(by_bytes.begin(), by_bytes.end(),
              [&](int x, int y) { return places.entry(x).first < places.entry(y).first; });
    std::vector<int> rank(size_t(places.size()));
    for (size_t i = 0; i < by_bytes.size(); ++i) rank[size_t(by_bytes[i])] = int(i);
    struct named {
        std::string_view name;
        int times = 0;
    };
    std::vector<std::vector<named>> names(size_t(places.size()));
    for (int place = 0; place < places.size(); ++place) {
        std::vector<named>& mine = names[size_t(place)];
        for (const std::vector<std::string>& item : places.entry(place).second) mine.push_back({item[0], 1});
        std::sort(mine.begin(), mine.end(), [](const named& x, const named& y) { return x.name < y.name; });
        size_t kept = 0;
        for (size_t i = 0; i < mine.size(); ++i) {
            if (kept > 0 && mine[kept - 1].name == mine[i].name) ++mine[kept - 1].times;
            else mine[kept++] = mine[i];
        }
        mine.resize(kept);
    }
    const bool attributes = key == turn_key::part_dish;
    const bool whole_name = keeps_name_as_stored(key);
    struct keyed {
        int place, rank;
        const named* name;
        std::string_view values;
        const bucket_sums* sums;
    };
    std::vector<keyed> ordered;
    for (const int place : by_bytes)
        for (const named& n : names[size_t(place)])
            for (const valued_sums& v : sums[size_t(place)]) {
                const bucket_sums& s = v.sums;
                if (attributes && s.q[1] + s.q[2] + s.q[3] == 0) continue;
                ordered.push_back({place, rank[size_t(place)], &n, v.values, &s});
            }
    QStringList columns{u"part"_s, u"name"_s};
    if (key == turn_key::part_expire) columns << u"expire_date"_s;
    if (key == turn_key::part_tolid) columns << u"tolid_date"_s;
    if (key == turn_key::part_lot) columns << u"lot_number"_s;
    if (attributes) columns << u"dish"_s << u"dish_serial"_s;
    const int breakdowns = int(columns.size()) - 2;
    columns += figure_columns;
    auto figures_of = [](const keyed& r, __int128 (&figures)[8]) {
        const bucket_sums& s = *r.sums;
        const __int128 times = r.name->times;
        const __int128 each[8] = {s.q[1], s.q[2], -s.q[3], s.q[1] + s.q[2] + s.q[3], s.a[1], s.a[2], -s.g[3],
                                  s.a[1] + s.a[2] + s.a[3] + s.a[4]};
        for (int f = 0; f < 8; ++f) figures[f] = each[f] * times;
    };
    // The rows are written out in parts at once, each from its key's sums alone.
    std::vector<QVector<QVariant>> rows(ordered.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const keyed& r = ordered[size_t(i)];
            QVector<QVariant>& row = rows[size_t(i)];
            row.reserve(columns.size());
            row << utf8_text(trim_blanks(places.entry(r.place).first))
                << utf8_text(whole_name ? std::string_view(r.name->name) : trim_blanks(r.name->name));
            std::string_view rest = r.values;
            for (int j = 0; j < breakdowns; ++j) {
                rest.remove_prefix(1);  // the 0 byte before the value
                const size_t end = std::min(rest.find('\0'), rest.size());
                row << utf8_text(trim_blanks(rest.substr(0, end)));
                rest.remove_prefix(end);
            }
            __int128 figures[8];
            figures_of(r, figures);
            for (const __int128 figure : figures) row << exact_units_text(figure);
        }
    });
    __int128 totals[8] = {};  // the figures' sums over the rows, as turnover_totals adds them up
    for (const keyed& r : ordered) {
        __int128 figures[8];
        figures_of(r, figures);
        for (int f = 0; f < 8; ++f) totals[f] += figures[f];
    }
    turn_result out;
    out.rows = db::row_set(columns, std::move(rows));
    out.totals = {exact_units_text(totals[0]), exact_units_text(totals[1]), exact_units_text(totals[2]),
                  exact_units_text(totals[3]), exact_units_text(totals[4]), exact_units_text(totals[5]),
                  exact_units_text(totals[6]), exact_units_text(totals[7])};
    return out;
}

// `header_where` (over the documents `s`, with `header_values`): the documents counted, when they
// are read apart from the lines' own conditions (`line_where`); empty when `line_where` holds them.
turn_result summed_turnover(db::connection& c, int company, turn_key key, bool sale, bool net, const QString& d1,
                            const QString& d2, const QString& header_where, const db::binds& header_values,
                            const QString& line_where, const db::binds& line_values,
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
    // The keys of the item and a breakdown of its lines: each part sums its lines by the item's
    // place and the breakdown's values (see broken_sums).
    std::vector<broken_sums> broken(item_level && !by_place ? db::year_slices : 0);
    for (broken_sums& part : broken) part.by_place.resize(size_t(item_places.size()));
    // The keys of the header: each part sums its lines by the place of the header's value among
    // the values looked up (a value none of them holds is summed by its text).
    const code_places header_places(named);
    sums_by_place<bucket_sums> by_header(header_named ? db::year_slices : 0, header_places.size());
    // A line's bucket and figures, from its date, quantity, amount and discounts (its columns from
    // `at` on, after its item).
    struct line_figures {
        int bucket = 0;
        __int128 quantity = 0, amount = 0, gross = 0;
        bool has_amount = false;
    };
    auto figures_of = [&](const db::streamed_row& r, int at) {
        line_figures x;
        const bool has_quantity = r.units(at + 1, x.quantity);
        x.has_amount = r.units(at + 2, x.gross);
        if (!r.is_null(at) && r.text(at) <= last) {
            if (has_quantity && x.quantity > 0) x.bucket = r.text(at) < first ? 1 : 2;
            else if (has_quantity && x.quantity < 0) x.bucket = 3;
            else x.bucket = 4;
        }
        // A line after the period (a purchase line dated after D2 on a document dated up to
        // it) adds to no figure, yet its key has a row, as the grouped statement gives it one.
        x.amount = x.gross;
        if (net && x.has_amount) {
            __int128 cut = 0;
            if (r.units(at + 3, cut)) x.amount -= cut;
            if (r.units(at + 4, cut)) x.amount -= cut;
        }
        return x;
    };
    // A line of a key of the item alone added to its item's sums, `documents` times.
    auto add_at_place = [&](int slice, int place, const line_figures& x, __int128 documents) {
        bucket_sums& sums = dense.at(slice, place);
        sums.q[x.bucket] += x.quantity * documents;
        if (x.has_amount) {
            sums.a[x.bucket] += x.amount * documents;
            sums.g[x.bucket] += x.gross * documents;
        }
    };
    const bool scanned =
        by_place && !header_where.isEmpty() &&
        lines_as_stored(c, company, sale, header_where, header_values,
                        u"SELECT sr.serial, sr.no_sanad, %1 FROM sale_book_radif sr WHERE sr.company = ? AND "
                        "sr.no_sanad IN (?, ?) AND %2"_s.arg(columns.join(u", "_s), line_where),
                        line_values, [&](int slice, const db::streamed_row& r, qint64 documents) {
                            if (r.is_null(2)) return;
                            const int place = item_places.find(r.text(2));
                            if (place >= 0) add_at_place(slice, place, figures_of(r, 3), documents);
                        });
    // What a read of the lines as they are stored summed is let go.
    if (!scanned && by_place) dense = sums_by_place<bucket_sums>(db::year_slices, item_places.size());
    QString joined = line_where;
    db::binds joined_values = line_values;
    if (!header_where.isEmpty()) {
        joined = header_where + u" AND "_s + line_where;
        joined_values = header_values;
        joined_values.insert(joined_values.end(), line_values.begin(), line_values.end());
    }
    if (!scanned) {
        db::each_row_in_slices(
            c,
            u"SELECT %1 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
            "sr.no_sanad = s.no_sanad AND sr.company = s.company AND %2"_s.arg(columns.join(u", "_s), joined),
            joined_values, u"sale_book"_s, u"s.rowid"_s, [&](int slice, const db::streamed_row& r) {
                if (r.is_null(0)) return;
                const std::string_view part = r.text(0);
                const int place = item_places.find(part);
                if (place < 0) return;
                const line_figures x = figures_of(r, 1);
                if (by_place) {
                    add_at_place(slice, place, x, 1);
                    return;
                }
                const int bucket = x.bucket;
                const __int128 quantity = x.quantity, amount = x.amount, gross = x.gross;
                const bool has_amount = x.has_amount;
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
                if (item_level) {
                    // A breakdown of the item's lines: summed by the item's place and the values.
                    broken_sums& mine = broken[size_t(slice)];
                    std::string& k = mine.k;
                    k.clear();
                    for (int at = 6; at < int(columns.size()); ++at) {
                        k += '\0';
                        k.append(r.trimmed(at));
                    }
                    bucket_sums& sums = mine.at(place, k);
                    sums.q[bucket] += quantity;
                    if (has_amount) {
                        sums.a[bucket] += amount;
                        sums.g[bucket] += gross;
                    }
                    return;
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
    }
    if (item_level && !by_place) {
        add_up_values(broken);
        return breakdown_rows(key, item_places, broken[0].by_place);
    }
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
        for (size_t j = 0; j < keyed.size(); ++j) {
            const std::string_view t = j == 1 && keeps_name_as_stored(key) ? std::string_view(keyed[j]) : trim_blanks(keyed[j]);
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

// The parts of the serials the turnovers by item and by buyer read at once, each on a connection
// of its own.
// Each connection plans one of the server's parallel workers for its part while any is left
// (eight by default): twelve parts, some read on one core, ended sooner than eight parts with a
// worker each, whose part on the busiest core set the time.
constexpr int turnover_parts = 12;

// The turnover by item, class or group, or by item and a breakdown of its lines, on PostgreSQL,
// read in parts of the documents' serials at once, each on a connection of its own
// (read_beside): each part sums its lines per stored code (and breakdown) and bucket, and the
// parts' sums are added up here per code and key, as SQLite adds its parts. Grouped on the
// server, every line of a year went through one core at the end (the workers hand their lines on
// to the step that groups them), and the eight figures were spread from the buckets and joined to
// the items there too. Every figure is a sum of lines, so a key's figures are those of its parts
// added up.
//
// The keys are the items the filters keep, read in the order of the statement's key: a line
// counts under each item row of its code (the join's rows), a code compared as the lines' char
// code compares with it (its blanks at the end left out), and a key none of whose codes has a line
// has no row. Each part's rows: the code, the breakdown's values (`breakdown`, SQL over the lines
// grouped beside the code, shown as `breakdown_names`), the bucket (see run_turnover), the sums of
// the quantity and the gross amount, and (`net`) of the amount net of the discounts. `lines` ends
// with the lines' conditions (`values` the bound values of `select` and `lines`). `totals` is
// given the figures' sums over the rows.
//
// A breakdown's values are put in order by their bytes, as the server orders texts of collation
// "C" (breakdown_compares_as_bytes): by expiry date, production date or lot, the rows of a code
// follow the value and then the item row's name; by attribute, the item row's name and then the
// pair of values, as the server sorts them to group them. A pair whose quantities net to zero has
// no row.
db::row_set turnover_in_slices(db::connection& c, int company, turn_key key, bool sale, bool net,
                               const QString& select, const QString& lines, const db::binds& values,
                               const QString& item_where, const db::binds& item_values, __int128 (&totals)[8],
                               const QStringList& breakdown = {}, const QStringList& breakdown_names = {}) {
    const db::dialect& d = c.sql();
    const db::quoter q(d);
    // The item's code as the lines' code compares with it (a char code), so that its groups and
    // their order are those of the lines' codes joined to it; as a text, without its blanks at the end.
    const QString code = u"CAST(p.number AS bpchar)"_s;
    QStringList keys;
    QString order;
    switch (key) {
    case turn_key::part:
    case turn_key::part_expire:
    case turn_key::part_tolid:
    case turn_key::part_lot:
    case turn_key::part_dish:
        keys = {code + u" AS part"_s, u"p.%1 AS name"_s.arg(q(u"name"_s))};
        order = u"%1, p.%2"_s.arg(code, q(u"name"_s));
        break;
    case turn_key::tabag:
    case turn_key::band: {
        const QString e = u"TRIM(COALESCE(p.%1, ''))"_s.arg(key == turn_key::tabag ? u"tabag"_s : u"band"_s);
        keys = {e + u" AS "_s + (key == turn_key::tabag ? u"tabag"_s : u"band"_s)};
        order = e;
        break;
    }
    default:
        throw std::invalid_argument("turnover_in_slices: the key is an item, its class or its group");
    }
    const int breakdowns = int(breakdown.size());
    const bool attributes = key == turn_key::part_dish;
    db::binds iv{company};
    iv.insert(iv.end(), item_values.begin(), item_values.end());
    const QString items_sql =
        u"SELECT %1, CAST(%2 AS text) FROM stock_part p WHERE p.company = ? AND %3 AND p.number IS NOT NULL "
        "ORDER BY %4"_s.arg(keys.join(u", "_s), code, item_where, order);
    QString grouped = u"sr.part"_s;
    for (const QString& e : breakdown) grouped += u", "_s + e;
    const QString part_sql =
        u"SELECT %1 %2 AND s.serial > ? AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ? GROUP BY %3, "
        "turn_bucket"_s.arg(select, lines, grouped);
    const auto& [span_sql, span_values] = serial_span(company, sale);
    const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), turnover_parts);
    const size_t part_count = bounds.size() - 1;
    // Each part's sums per code (and breakdown) and bucket as read, the code and the breakdown's
    // values (each after a 0 byte) copied one after another.
    struct code_sums {
        size_t at = 0, code_size = 0, size = 0;  // the code and values' bytes in the part's `texts`
        int bucket = 0;
        __int128 quantity = 0, gross = 0, amount = 0;
    };
    struct part_read {
        std::string texts;
        std::vector<code_sums> sums;
    };
    std::vector<part_read> parts(part_count);
    db::row_set items;
    db::read_beside(c, part_count, [&](db::connection& on, size_t k) {
        // The items are read on this connection, before its part, while the others open.
        if (k == 0) items = on.query(items_sql, iv);
        db::binds v = values;
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        part_read& mine = parts[k];
        db::read_pg_rows(on, part_sql, v, [&](const db::pg_rows& r) {
            mine.sums.reserve(size_t(r.count()));
            for (int i = 0; i < r.count(); ++i) {
                if (r.is_null(i, 0)) continue;  // a line without a code joins no item
                code_sums& s = mine.sums.emplace_back();
                s.at = mine.texts.size();
                mine.texts.append(r.text(i, 0));
                s.code_size = mine.texts.size() - s.at;
                for (int j = 1; j <= breakdowns; ++j) {
                    mine.texts += '\0';
                    mine.texts.append(r.text(i, j));
                }
                s.size = mine.texts.size() - s.at;
                qint64 bucket = 0;
                r.whole_number(i, breakdowns + 1, bucket);
                s.bucket = int(bucket);
                r.units(i, breakdowns + 2, s.quantity);
                r.units(i, breakdowns + 3, s.gross);
                if (net) r.units(i, breakdowns + 4, s.amount);
                else s.amount = s.gross;
            }
        });
    });
    const int key_count = int(keys.size());

    // The codes' places, and the keys in order with the keys of each code (once per item row).
    // (code_place views the codes of item_codes, which holds room for every item row, so that
    // they never move.)
    std::vector<std::string> item_codes;  // each code once, by its place
    std::unordered_map<std::string_view, int> code_place;
    std::vector<std::vector<int>> keys_of_code;
    std::vector<int> key_item;  // the first item row of each key, whose key columns its row shows
    {
        item_codes.reserve(size_t(items.record_count()));
        code_place.reserve(size_t(items.record_count()));
        QHash<QString, int> key_of_text;
        key_of_text.reserve(items.record_count());
        for (int i = 0; i < items.record_count(); ++i) {
            const QVector<QVariant>& row = items.row_at(i);
            const QString item_code = row[key_count].toString();
            // The key as the statement groups it: the item's code (as the lines' codes compare with
            // it) and the texts as they are (a null name apart from an empty one).
            QString text;
            for (int j = 0; j < key_count; ++j) {
                if (j > 0) text += QChar(0);
                if (key != turn_key::tabag && key != turn_key::band && j == 0) text += item_code;
                else text += row[j].isNull() ? u"\1"_s : u"\2"_s + row[j].toString();
            }
            auto k = key_of_text.constFind(text);
            if (k == key_of_text.cend()) {
                k = key_of_text.insert(text, int(key_item.size()));
                key_item.push_back(i);
            }
            std::string bytes = item_code.toStdString();
            auto place = code_place.find(bytes);
            if (place == code_place.end()) {
                item_codes.push_back(std::move(bytes));
                place = code_place.emplace(item_codes.back(), int(keys_of_code.size())).first;
                keys_of_code.emplace_back();
            }
            keys_of_code[size_t(place->second)].push_back(*k);
        }
    }
    auto add_sums = [](bucket_sums& to, const code_sums& s) {
        to.q[s.bucket] += s.quantity;
        to.a[s.bucket] += s.amount;
        to.g[s.bucket] += s.gross;
    };
    // The rows in order, each with its key and, after a breakdown, its values, and its sums.
    struct row_sums {
        int key = 0;
        std::string_view values;
        bucket_sums sums;
    };
    std::vector<row_sums> ordered;
    if (breakdowns > 0) {
        // The places of the parts' codes, found in parts at once.
        std::vector<std::vector<int>> places_of(parts.size());
        db::in_row_parts(qsizetype(parts.size()), 1, [&](qsizetype from, qsizetype to) {
            for (qsizetype n = from; n < to; ++n) {
                const part_read& part = parts[size_t(n)];
                std::vector<int>& mine = places_of[size_t(n)];
                mine.reserve(part.sums.size());
                for (const code_sums& s : part.sums) {
                    const auto place = code_place.find(std::string_view(part.texts).substr(s.at, s.code_size));
                    mine.push_back(place == code_place.end() ? -1 : place->second);
                }
            }
        });
        // The parts' sums per code and breakdown: each code's values (a few) listed with their sums.
        struct summed_values {
            std::string_view values;  // each value after a 0 byte
            bucket_sums sums;
        };
        std::vector<std::vector<summed_values>> by_code(keys_of_code.size());
        for (size_t n = 0; n < parts.size(); ++n) {
            const std::string_view texts(parts[n].texts);
            for (size_t i = 0; i < parts[n].sums.size(); ++i) {
                const int place = places_of[n][i];
                if (place < 0) continue;  // a code of no item row joins none
                const code_sums& s = parts[n].sums[i];
                const std::string_view values = texts.substr(s.at + s.code_size, s.size - s.code_size);
                std::vector<summed_values>& listed = by_code[size_t(place)];
                auto it = std::find_if(listed.begin(), listed.end(),
                                       [values](const summed_values& v) { return v.values == values; });
                if (it == listed.end()) it = listed.insert(listed.end(), {values, {}});
                add_sums(it->sums, s);
            }
        }
        // Each code's values under every key of its code, in the rows' order (the codes come in
        // the keys' order, each code's keys one after another); a key met twice (an item row listed
        // twice) counts twice.
        for (size_t place = 0; place < by_code.size(); ++place) {
            std::vector<summed_values>& listed = by_code[place];
            if (listed.empty()) continue;
            std::sort(listed.begin(), listed.end(),
                      [](const summed_values& x, const summed_values& y) { return x.values < y.values; });
            const std::vector<int>& of_code = keys_of_code[place];
            auto add_row = [&](int k, const summed_values& v) {
                if (!ordered.empty() && ordered.back().key == k && ordered.back().values.data() == v.values.data())
                    ordered.back().sums.add(v.sums);
                else
                    ordered.push_back({k, v.values, v.sums});
            };
            if (attributes) {
                for (size_t j = 0; j < of_code.size();) {
                    size_t next = j;
                    while (next < of_code.size() && of_code[next] == of_code[j]) ++next;
                    for (const summed_values& v : listed)
                        for (size_t times = j; times < next; ++times) add_row(of_code[j], v);
                    j = next;
                }
            } else {
                for (const summed_values& v : listed)
                    for (const int k : of_code) add_row(k, v);
            }
        }
        // A pair of attribute values whose quantities net to zero has no row.
        if (attributes)
            ordered.erase(std::remove_if(ordered.begin(), ordered.end(),
                                         [](const row_sums& r) { return r.sums.q[1] + r.sums.q[2] + r.sums.q[3] == 0; }),
                          ordered.end());
    } else {
        // The parts' sums per code, then each code's sums under each of its keys; a key none of
        // whose codes has a line has no row.
        std::vector<bucket_sums> by_code(keys_of_code.size());
        std::vector<char> code_reached(keys_of_code.size(), 0);
        for (const part_read& part : parts)
            for (const code_sums& s : part.sums) {
                const auto place = code_place.find(std::string_view(part.texts).substr(s.at, s.code_size));
                if (place == code_place.end()) continue;
                code_reached[size_t(place->second)] = 1;
                add_sums(by_code[size_t(place->second)], s);
            }
        std::vector<bucket_sums> sums(key_item.size());
        std::vector<char> reached(key_item.size(), 0);
        for (size_t place = 0; place < keys_of_code.size(); ++place) {
            if (!code_reached[place]) continue;
            for (const int k : keys_of_code[place]) {
                sums[size_t(k)].add(by_code[place]);
                reached[size_t(k)] = 1;
            }
        }
        for (size_t k = 0; k < key_item.size(); ++k)
            if (reached[k]) ordered.push_back({int(k), {}, sums[k]});
    }
    // The rows are written out in parts at once, each row from its key's sums alone; the totals
    // are added after.
    const QStringList columns = items.columns().mid(0, key_count) + breakdown_names + figure_columns;
    std::vector<QVector<QVariant>> rows(ordered.size());
    db::in_row_parts(qsizetype(rows.size()), db::rows_per_part(columns.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const row_sums& r = ordered[size_t(i)];
            QVector<QVariant>& row = rows[size_t(i)];
            row.reserve(columns.size());
            const QVector<QVariant>& item = items.row_at(key_item[size_t(r.key)]);
            for (int j = 0; j < key_count; ++j)
                row << (j == 1 && keeps_name_as_stored(key) ? item[j].toString() : item[j].toString().trimmed());
            std::string_view rest = r.values;
            for (int j = 0; j < breakdowns; ++j) {
                rest.remove_prefix(1);  // the 0 byte before the value
                const size_t end = std::min(rest.find('\0'), rest.size());
                row << utf8_text(rest.substr(0, end)).trimmed();
                rest.remove_prefix(end);
            }
            const bucket_sums& s = r.sums;
            for (const __int128 figure : {s.q[1], s.q[2], -s.q[3], s.q[1] + s.q[2] + s.q[3], s.a[1], s.a[2], -s.g[3],
                                          s.a[1] + s.a[2] + s.a[3] + s.a[4]})
                row << exact_units_text(figure);
        }
    });
    for (const row_sums& r : ordered) {
        const bucket_sums& s = r.sums;
        const __int128 figures[8] = {s.q[1], s.q[2], -s.q[3], s.q[1] + s.q[2] + s.q[3], s.a[1], s.a[2], -s.g[3],
                                     s.a[1] + s.a[2] + s.a[3] + s.a[4]};
        for (int f = 0; f < 8; ++f) totals[f] += figures[f];
    }
    return db::row_set(columns, std::move(rows));
}

// Whether the breakdown's columns of the lines (`columns` of sale_book_radif) are texts that the
// server compares byte by byte (collation "C"), as the schema makes them, so that their values
// can be put in order here as the server orders them. A database made before keeps the server's
// collation, whose order only the server knows.
bool breakdown_compares_as_bytes(db::connection& c, const QStringList& columns) {
    const QHash<QString, QString> collations = column_collations(c, u"sale_book_radif"_s, columns);
    for (const QString& column : columns) {
        const QString collation = collations.value(column);
        if (collation != u"C"_s && collation != u"POSIX"_s) return false;
    }
    return true;
}
// Whether the buyer's code of the documents and the persons' code are texts that the server
// compares byte by byte (collation "C"), as the schema makes them: a database made before keeps
// the server's collation, whose order only the server knows.
bool buyer_codes_compare_as_bytes(db::connection& c) {
    const db::row_set r = c.query(
        u"SELECT COUNT(*) FROM pg_attribute a JOIN pg_collation co ON co.oid = a.attcollation "
        "WHERE ((a.attrelid = to_regclass(?) AND a.attname = ?) OR (a.attrelid = to_regclass(?) AND a.attname = ?)) "
        "AND NOT a.attisdropped AND co.collname IN (?, ?) AND format_type(a.atttypid, NULL) IN (?, ?)"_s,
        {u"sale_book"_s, u"person"_s, u"file_person"_s, u"serial"_s, u"C"_s, u"POSIX"_s, u"character varying"_s,
         u"text"_s});
    return r.value_at(0, 0).toLongLong() == 2;
}

// The turnover by buyer (or supplier) on PostgreSQL, read in parts of the documents' serials at
// once, each on a connection of its own (read_beside): each part sums its lines per stored code of
// the buyer and bucket, and the parts' sums are added up here per code, then under each person row
// of the code (the join's rows; a code of none has a row of its own without a name) per key.
// Grouped on the server, the workers' sums per code and bucket all went through one core at the
// end, to be summed again, joined to the persons, sorted and grouped there.
//
// Only where buyer_codes_compare_as_bytes(): a code then joins the person rows of the very same
// bytes, and the keys are ordered by their bytes (the trimmed code, the name, the letter, then the
// person's number, none last), as the statement groups and orders them. `bucket` selects the
// line's bucket (see run_turnover), `lines` ends with the lines' conditions, `values` holds the
// bound values of both, and `amount` is the line's amount summed (gross or net of the discounts).
// `totals` is given the figures' sums over the rows.
db::row_set buyer_turnover_in_slices(db::connection& c, int company, bool sale, const QString& bucket,
                                     const QString& lines, const db::binds& values, const QString& amount,
                                     __int128 (&totals)[8]) {
    const db::quoter q(c.sql());
    const bool net = amount != u"sr.amount"_s;
    auto text = [&](const QString& e) { return u"TRIM(COALESCE(%1, ''))"_s.arg(e); };
    // The person rows, with the key's columns as the statement groups them, and a row of no code
    // whose number is the NULL of a buyer without a person row.
    const QString persons =
        u"SELECT f.serial, TRIM(%1 || ' ' || %2 || ' ' || %3), %4, f.no_person FROM file_person f "
        "WHERE f.company = ? AND f.serial IS NOT NULL "
        "UNION ALL SELECT NULL, '', '', (SELECT n.no_person FROM file_person n WHERE 1 = 0)"_s.arg(
            text(u"f."_s + q(u"family"_s)), text(u"f."_s + q(u"name"_s)), text(u"f."_s + q(u"laghab"_s)),
            text(u"f.char_name"_s));
    const QString part_sql =
        u"SELECT s.person, %1, SUM(sr.quantity), SUM(sr.amount)%2 %3 AND s.serial > ? AND s.serial <= ? AND "
        "sr.serial > ? AND sr.serial <= ? GROUP BY s.person, turn_bucket"_s.arg(
            bucket, net ? u", SUM(%1)"_s.arg(amount) : QString(), lines);
    const auto& [span_sql, span_values] = serial_span(company, sale);
    const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), turnover_parts);
    const size_t part_count = bounds.size() - 1;
    // Each part's sums per stored code and bucket as read, the codes copied one after another.
    struct code_sums {
        size_t at = 0, size = 0;  // the code's bytes in the part's `codes`
        bool null = false;
        int bucket = 0;
        __int128 quantity = 0, gross = 0, amount = 0;
    };
    struct part_read {
        std::string codes;
        std::vector<code_sums> sums;
    };
    std::vector<part_read> parts(part_count);
    db::row_set person_rows;
    db::read_beside(c, part_count, [&](db::connection& on, size_t k) {
        // The persons are read on this connection, before its part, while the others open.
        if (k == 0) person_rows = on.query(persons, {company});
        db::binds v = values;
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        part_read& mine = parts[k];
        db::read_pg_rows(on, part_sql, v, [&](const db::pg_rows& r) {
            mine.sums.resize(size_t(r.count()));
            for (int i = 0; i < r.count(); ++i) {
                code_sums& s = mine.sums[size_t(i)];
                s.null = r.is_null(i, 0);
                const std::string_view code = r.text(i, 0);
                s.at = mine.codes.size();
                s.size = code.size();
                mine.codes.append(code);
                qint64 b = 0;
                r.whole_number(i, 1, b);
                s.bucket = int(b);
                r.units(i, 2, s.quantity);
                r.units(i, 3, s.gross);
                if (net) r.units(i, 4, s.amount);
                else s.amount = s.gross;
            }
        });
    });
    // The parts' sums per code (a NULL code apart).
    std::unordered_map<std::string_view, size_t> place_of;
    place_of.reserve(parts[0].sums.size() * 2);
    std::vector<std::string_view> codes;
    std::vector<bucket_sums> by_code;
    std::optional<bucket_sums> no_code;
    for (const part_read& part : parts)
        for (const code_sums& s : part.sums) {
            bucket_sums* to = nullptr;
            if (s.null) {
                if (!no_code) no_code.emplace();
                to = &*no_code;
            } else {
                const std::string_view code = std::string_view(part.codes).substr(s.at, s.size);
                const auto [at, fresh] = place_of.try_emplace(code, codes.size());
                if (fresh) {
                    codes.push_back(code);
                    by_code.emplace_back();
                }
                to = &by_code[at->second];
            }
            to->q[s.bucket] += s.quantity;
            to->a[s.bucket] += s.amount;
            to->g[s.bucket] += s.gross;
        }

    // The person rows of each code: its name and letter (as compared and as shown) and number.
    struct person_row {
        QByteArray name, letter;
        QString name_text, letter_text;
        QVariant number;
    };
    std::vector<person_row> person_list;
    person_list.reserve(size_t(person_rows.record_count()));
    std::vector<QByteArray> person_codes;
    person_codes.reserve(size_t(person_rows.record_count()));
    QVariant no_number;
    for (int i = 0; i < person_rows.record_count(); ++i) {
        const QVector<QVariant>& p = person_rows.row_at(i);
        if (p[0].isNull()) {
            no_number = p[3];
            continue;
        }
        const QString name = p[1].toString(), letter = p[2].toString();
        person_codes.push_back(p[0].toString().toUtf8());
        person_list.push_back({name.toUtf8(), letter.toUtf8(), name, letter, p[3]});
    }
    std::unordered_multimap<std::string_view, size_t> persons_of;
    persons_of.reserve(person_list.size());
    for (size_t i = 0; i < person_list.size(); ++i)
        persons_of.emplace(std::string_view(person_codes[i].constData(), size_t(person_codes[i].size())), i);

    // The rows' keys: the trimmed code, and the name, letter and number of a person row of the
    // code (none, empty and NULL for a code of no person row), with the sums counted under it.
    static const person_row nobody{{}, {}, u""_s, u""_s, {}};
    struct keyed {
        std::string_view code;
        const person_row* person;
        const bucket_sums* sums;
    };
    std::vector<keyed> keys;
    keys.reserve(codes.size() + 1);
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string_view trimmed = trim_blanks(codes[i]);
        const auto [first, last] = persons_of.equal_range(codes[i]);
        if (first == last) keys.push_back({trimmed, &nobody, &by_code[i]});
        for (auto it = first; it != last; ++it) keys.push_back({trimmed, &person_list[it->second], &by_code[i]});
    }
    if (no_code) keys.push_back({std::string_view(), &nobody, &*no_code});
    auto view = [](const QByteArray& b) { return std::string_view(b.constData(), size_t(b.size())); };
    // The key's texts by their bytes, then the number, NULL after every number.
    auto compare = [&](const keyed& x, const keyed& y) {
        if (const int n = x.code.compare(y.code)) return n;
        if (const int n = view(x.person->name).compare(view(y.person->name))) return n;
        if (const int n = view(x.person->letter).compare(view(y.person->letter))) return n;
        const QVariant& a = x.person == &nobody ? no_number : x.person->number;
        const QVariant& b = y.person == &nobody ? no_number : y.person->number;
        if (a.isNull() || b.isNull()) return int(a.isNull()) - int(b.isNull());
        const qlonglong m = a.toLongLong(), n = b.toLongLong();
        return m < n ? -1 : m > n ? 1 : 0;
    };
    std::sort(keys.begin(), keys.end(), [&](const keyed& x, const keyed& y) { return compare(x, y) < 0; });

    // A figure's text; most are nothing.
    static const QString zero = exact_units_text(0);
    auto figure_text = [](__int128 units) { return units == 0 ? zero : exact_units_text(units); };
    std::vector<QVector<QVariant>> rows;
    rows.reserve(keys.size());
    for (size_t i = 0; i < keys.size();) {
        // The keys that compare equal are one row, their sums added up.
        bucket_sums s = *keys[i].sums;
        size_t next = i + 1;
        for (; next < keys.size() && compare(keys[i], keys[next]) == 0; ++next) s.add(*keys[next].sums);
        const keyed& k = keys[i];
        QVector<QVariant> row;
        row.reserve(4 + 8);
        row << QString::fromUtf8(k.code.data(), qsizetype(k.code.size())).trimmed() << k.person->name_text.trimmed()
            << k.person->letter_text.trimmed()
            << (k.person == &nobody ? no_number : k.person->number).toString().trimmed();
        const __int128 figures[8] = {s.q[1], s.q[2], -s.q[3], s.q[1] + s.q[2] + s.q[3], s.a[1], s.a[2], -s.g[3],
                                     s.a[1] + s.a[2] + s.a[3] + s.a[4]};
        for (int f = 0; f < 8; ++f) {
            row << figure_text(figures[f]);
            totals[f] += figures[f];
        }
        rows.push_back(std::move(row));
        i = next;
    }
    return db::row_set(QStringList{u"person"_s, u"person_name"_s, u"char_name"_s, u"no_person"_s} + figure_columns,
                       std::move(rows));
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
    // Sales lines are selected by their own date up to D2 (below): none falls after the period, and
    // the test of each line's date against D2 is left to the selection.
    const QString in_buckets =
        u"WHEN CAST(sr.quantity AS NUMERIC) > 0 THEN (CASE WHEN %1 < ? THEN 1 ELSE 2 END) WHEN CAST(sr.quantity AS "
        "NUMERIC) < 0 THEN 3 ELSE 4 END AS turn_bucket"_s.arg(line_date);
    if (sale && !attributes) {
        select << u"CASE "_s + in_buckets;
        values.push_back(d1);
    } else {
        select << u"CASE WHEN %1 IS NULL OR %1 > ? THEN 0 "_s.arg(line_date) + in_buckets;
        values.insert(values.end(), {d2, d1});
    }
    if (item_level) select << u"SUM(sr.quantity) AS q"_s << u"SUM(%1) AS a"_s.arg(amount) << u"SUM(sr.amount) AS g"_s;

    report_filter where({u"s.stock"_s, u"p.tabag"_s, u"p.band"_s, u"sr.part"_s, u"s.person"_s, u"sr.lot_number"_s,
                         u"sr.expire_date"_s, u"sr.tolid_date"_s, u"sr.dish"_s, u"sr.dish_serial"_s});
    // Sales: invoices and returns of this year's sales; purchases: their counterparts. Returns of
    // earlier years' documents are not counted. (The cancellation mark is tested without
    // COALESCE: PostgreSQL cannot estimate a COALESCE test, takes it to keep almost no document
    // and reads the lines document by document instead of in one pass.)
    const QString documents =
        u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s;
    const db::binds document_values{company, sale ? 1 : 2, sale ? 7 : 8};
    // SQLite: the lines are summed here (see summed_turnover), the items filtered on their own;
    // the sales documents, when no filter of theirs is asked, are read apart from the lines' own
    // conditions.
    const bool summed_here = c.kind() == db::backend::sqlite;
    const bool lines_apart =
        summed_here && sale && !attributes && f.stock.trimmed().isEmpty() && f.person.trimmed().isEmpty();
    if (!lines_apart) where.add_fixed(documents, document_values);
    // The sales side selects by the line's date, the purchase side by the header's.
    // (The attribute turnover selects by the header's date on both sides.)
    where.add_fixed(u"%1 <= ?"_s.arg(sale && !attributes ? line_date : u"s."_s + date), {d2});
    if (!f.stock.trimmed().isEmpty()) where.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    // The item's own filters: on the items of the summed lines, or on each line.
    report_filter items({u"p.tabag"_s, u"p.band"_s});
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
        return summed_turnover(c, company, key, sale, sale && f.with_takhfif && !attributes, d1, d2,
                               lines_apart ? documents : QString(), lines_apart ? document_values : db::binds{},
                               where.where(d), where.values(), items.where(d), items.values());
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
        // The breakdown of the lines beside the item: its columns, as grouped and as named.
        QStringList breakdown_columns;
        if (!line_value.isEmpty()) breakdown_columns << line_value;
        if (attributes) breakdown_columns << u"dish"_s << u"dish_serial"_s;
        QStringList breakdown;
        for (const QString& column : breakdown_columns) breakdown << u"TRIM(COALESCE(sr.%1, ''))"_s.arg(column);
        if (key == turn_key::part || key == turn_key::tabag || key == turn_key::band ||
            (!breakdown.isEmpty() && breakdown_compares_as_bytes(c, breakdown_columns))) {
            // Each code's sums of the quantity, the gross amount and the amount (when net).
            const bool net = amount != u"sr.amount"_s;
            QStringList sums{u"CAST(sr.part AS text) AS part"_s};
            sums << select.mid(1, breakdown.size() + 1);  // the breakdown and the bucket
            sums << u"SUM(sr.quantity) AS q"_s << u"SUM(sr.amount) AS g"_s;
            if (net) sums << u"SUM(%1) AS a"_s.arg(amount);
            turn_result out;
            __int128 totals[8] = {};  // the figures' sums over the rows, as turnover_totals adds them up
            out.rows = turnover_in_slices(c, company, key, sale, net, sums.join(u", "_s),
                                          from_lines.arg(QString(), where.where(d)), values, items.where(d),
                                          items.values(), totals, breakdown, breakdown_columns);
            out.totals = {exact_units_text(totals[0]), exact_units_text(totals[1]), exact_units_text(totals[2]),
                          exact_units_text(totals[3]), exact_units_text(totals[4]), exact_units_text(totals[5]),
                          exact_units_text(totals[6]), exact_units_text(totals[7])};
            return out;
        }
        values.push_back(company);
        values.insert(values.end(), items.values().begin(), items.values().end());
        sql = u"SELECT %1 FROM (SELECT %2 %3 GROUP BY %4) x JOIN stock_part p ON p.company = ? AND p.number = x.part "
              "WHERE %5 GROUP BY %6 ORDER BY %7"_s.arg(outer.join(u", "_s), select.join(u", "_s),
                                                      from_lines.arg(QString(), where.where(d)), inner_group,
                                                      items.where(d), k.group.join(u", "_s), k.order);
    } else {
        // By buyer: in parts of the serials, summed here (see buyer_turnover_in_slices).
        if (key == turn_key::person && buyer_codes_compare_as_bytes(c)) {
            turn_result out;
            __int128 totals[8] = {};  // the figures' sums over the rows, as turnover_totals adds them up
            out.rows = buyer_turnover_in_slices(
                c, company, sale, select.back(),
                from_lines.arg(u" JOIN stock_part p ON p.company = sr.company AND p.number = sr.part"_s, where.where(d)),
                values, amount, totals);
            out.totals = {exact_units_text(totals[0]), exact_units_text(totals[1]), exact_units_text(totals[2]),
                          exact_units_text(totals[3]), exact_units_text(totals[4]), exact_units_text(totals[5]),
                          exact_units_text(totals[6]), exact_units_text(totals[7])};
            return out;
        }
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
            if (std::find(figures.begin(), figures.end(), j) == figures.end() && !(j == 1 && keeps_name_as_stored(key)))
                row[j] = row[j].toString().trimmed();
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
    core::exact_total t[8];
    for (int i = 0; i < rows.record_count(); ++i)
        for (int k = 0; k < 8; ++k) t[k].add(rows.value_at(i, figure_columns[k]));
    return {t[0].decimal_text(), t[1].decimal_text(), t[2].decimal_text(), t[3].decimal_text(),
            t[4].decimal_text(), t[5].decimal_text(), t[6].decimal_text(), t[7].decimal_text()};
}

}  // namespace reports

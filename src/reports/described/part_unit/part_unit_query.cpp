#include "reports/described/part_unit/part_unit_query.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/db/pg_rows.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/report_filter.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The items are read first and the lines summed per code after: only an item with a first
// secondary unit has a row, and when no item has one no line is read.
//
// The lines of the items' codes are found by their code when they are few (at most `few_codes`
// codes, fewer than `few_lines` lines, and fewer than one in `few_share` of all lines); otherwise
// the year's lines are stepped through in parts at once and summed per code, as the turnover by
// item sums them.
constexpr int few_codes = 1000;
constexpr int few_share = 8;
constexpr int few_lines = 20000;
// The parts of the serials read at once on PostgreSQL, each on a connection of its own (as the
// turnover by item reads them).
constexpr int server_parts = 12;

// An item row the filters keep: its code as the lines' codes match it, and the columns its rows
// are grouped by and show.
struct unit_item {
    std::string code;
    QVariant name, unit, unit1, unit2, zarib1, zarib2;
    // The key its lines are grouped by, as the statement compares it: the code without blanks at
    // either end (the rows' order), the texts by their bytes, the factors as numbers.
    std::string trimmed, name_bytes, unit_bytes, unit1_bytes, unit2_bytes;
    __int128 factor1 = 0, factor2 = 0;
    auto key() const { return std::tie(trimmed, name_bytes, unit_bytes, unit1_bytes, unit2_bytes, factor1, factor2); }
};

// The code of a line or an item as the join compares them: as stored on SQLite, without the blanks
// at its end on PostgreSQL (where the line's code is a char code).
std::string match_code(const QString& code, bool server) {
    return (server ? code_text(code) : code).toStdString();
}

__int128 units_of(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.units();
}

// The sums of the lines per code, and whether a code had any line.
struct code_sums {
    std::vector<__int128> quantity;
    std::vector<char> reached;
    explicit code_sums(int places) : quantity(size_t(places), 0), reached(size_t(places), 0) {}
    void add(int place, __int128 q) {
        quantity[size_t(place)] += q;
        reached[size_t(place)] = 1;
    }
};

}  // namespace

db::row_set run_part_units(db::connection& c, int company, const turn_filters& f, bool with_returns) {
    using op = report_filter::op;
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const bool server = c.kind() == db::backend::postgres;
    const QString name = d.quote(u"name"_s);

    // The items with a first secondary unit.
    report_filter item_where({u"p.tabag"_s, u"p.band"_s});
    item_where.add_fixed(u"p.company = ? AND p.number IS NOT NULL AND TRIM(COALESCE(p.unit1, '')) <> ''"_s, {company});
    if (!f.tabag.trimmed().isEmpty()) item_where.add(u"p.tabag"_s, op::eq, f.tabag);
    if (!f.group.trimmed().isEmpty()) item_where.add(u"p.band"_s, op::eq, f.group);
    const db::row_set item_rows =
        c.query(u"SELECT p.number, p.%1, p.unit, p.unit1, p.unit2, p.zarib1, p.zarib2 FROM stock_part p WHERE %2"_s.arg(
                    name, item_where.where(d)),
                item_where.values());
    const QStringList columns{u"part"_s,  u"part_name"_s, u"unit"_s,  u"inv_unit"_s,
                              u"unit1"_s, u"inv_unit1"_s, u"unit2"_s, u"inv_unit2"_s};
    if (item_rows.record_count() == 0) return db::row_set(columns, {});
    std::vector<unit_item> items;
    items.reserve(size_t(item_rows.record_count()));
    line_lookup codes;  // the items' codes, for their places
    for (int i = 0; i < item_rows.record_count(); ++i) {
        const QVector<QVariant>& r = item_rows.row_at(i);
        const QString number = r[0].toString();
        const std::string stored = number.toStdString();
        items.push_back({match_code(number, server), r[1], r[2], r[3], r[4], r[5], r[6],
                         std::string(trim_blanks(stored)), r[1].toString().toStdString(), r[2].toString().toStdString(),
                         r[3].toString().toStdString(), r[4].toString().toStdString(), units_of(r[5]), units_of(r[6])});
        codes.try_emplace(items.back().code);
    }
    const code_places places(codes);

    // The documents and the lines counted.
    report_filter header({u"s.stock"_s});
    header.add_fixed(u"s.company = ? AND s.no_sanad IN (?, ?) AND s.final = 1 AND (s.batel = 0 OR s.batel IS NULL)"_s,
                     {company, sale ? 1 : 2, sale ? 7 : 8});
    if (!f.stock.trimmed().isEmpty()) header.add(u"s.stock"_s, op::eq, f.stock.trimmed());
    report_filter lines({u"sr.part"_s});
    lines.add_fixed(u"sr.%1 <= ?"_s.arg(d.quote(u"date"_s)), {f.date_to});
    const QString pattern = f.part_pattern.trimmed();
    if (!pattern.isEmpty() && pattern != u"%"_s) lines.add(u"sr.part"_s, op::like, pattern);
    if (!f.mix.trimmed().isEmpty())
        lines.add_fixed(u"sr.part IN (SELECT m.part FROM stock_part_mix m WHERE m.serial = ? AND m.company = ?)"_s,
                        {f.mix.trimmed().toLongLong(), company});
    if (!with_returns) lines.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    const QString joined =
        u"sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND sr.company = s.company AND %1 AND %2"_s.arg(
            header.where(d), lines.where(d));
    db::binds joined_values = header.values();
    joined_values.insert(joined_values.end(), lines.values().begin(), lines.values().end());

    code_sums sums(places.size());
    // A few codes whose lines are a small share of the book: their lines found by their code.
    bool by_code = false;
    if (places.size() <= few_codes) {
        QVariantList listed;
        for (const auto& [code, unused] : codes) listed.push_back(QString::fromStdString(code));
        report_filter of_codes({u"sr.part"_s});
        of_codes.add_in(u"sr.part"_s, listed);
        // The lines of the codes and of the whole book counted no further than the choice needs.
        db::binds probe = of_codes.values();
        probe.push_back(few_lines);
        const qint64 mine =
            c.scalar(
                 u"SELECT COUNT(*) FROM (SELECT 1 FROM sale_book_radif sr WHERE %1 LIMIT ?) a"_s.arg(of_codes.where(d)),
                 probe)
                .toLongLong();
        by_code = mine == 0 ||
                  (mine < few_lines && c.scalar(u"SELECT COUNT(*) FROM (SELECT 1 FROM sale_book_radif sr LIMIT ?) a"_s,
                                                {mine * few_share + 1})
                                               .toLongLong() > mine * few_share);
        if (by_code) {
            db::binds v = of_codes.values();
            v.insert(v.end(), joined_values.begin(), joined_values.end());
            // The lines first (SQLite keeps the order of a cross join), each found by its code's index.
            const QString sql =
                u"SELECT sr.part, %1 FROM sale_book_radif sr CROSS JOIN sale_book s WHERE %2 AND %3%4"_s.arg(
                    server ? u"SUM(sr.quantity)"_s : u"sr.quantity"_s, of_codes.where(d), joined,
                    server ? u" GROUP BY sr.part"_s : QString());
            if (server) {
                const db::row_set r = c.query(sql, v);
                for (int i = 0; i < r.record_count(); ++i) {
                    if (r.value_at(i, 0).isNull()) continue;
                    const int place = places.find(match_code(r.text_at(i, 0), true));
                    if (place >= 0) sums.add(place, units_of(r.value_at(i, 1)));
                }
            } else {
                c.each_row(sql, v, [&](const db::streamed_row& r) {
                    if (r.is_null(0)) return;
                    __int128 q = 0;
                    r.units(1, q);
                    if (const int place = places.find(r.text(0)); place >= 0) sums.add(place, q);
                });
            }
        }
    }
    if (!by_code && server) {
        // The year's documents in parts of their serials, each part summed per code on the server.
        const QString part_sql =
            u"SELECT CAST(sr.part AS text), SUM(sr.quantity) FROM sale_book s CROSS JOIN sale_book_radif sr WHERE %1 "
            "AND s.serial > ? AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ? GROUP BY sr.part"_s.arg(joined);
        const auto& [span_sql, span_values] = serial_span(company, sale);
        const std::vector<qint64> bounds = serial_ranges(c.query(span_sql, span_values), server_parts);
        std::vector<code_sums> parts(bounds.size() - 1, code_sums(places.size()));
        db::read_beside(c, parts.size(), [&](db::connection& on, size_t k) {
            db::binds v = joined_values;
            v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
            db::read_pg_rows(on, part_sql, v, [&](const db::pg_rows& r) {
                for (int i = 0; i < r.count(); ++i) {
                    if (r.is_null(i, 0)) continue;
                    const int place = places.find(r.text(i, 0));
                    if (place < 0) continue;
                    __int128 q = 0;
                    r.units(i, 1, q);
                    parts[k].add(place, q);
                }
            });
        });
        for (const code_sums& part : parts)
            for (int place = 0; place < places.size(); ++place)
                if (part.reached[size_t(place)]) sums.add(place, part.quantity[size_t(place)]);
    } else if (!by_code) {
        // SQLite: the year's lines stepped through in parts at once, as stored when the documents
        // are most of the book, else joined to their documents.
        sums_by_place<__int128> dense(db::year_slices, places.size());
        auto add_at = [&](int part, const db::streamed_row& r, int at, qint64 documents) {
            if (r.is_null(at)) return;
            const int place = places.find(r.text(at));
            if (place < 0) return;
            __int128 q = 0;
            r.units(at + 1, q);
            dense.at(part, place) += q * documents;
        };
        const bool scanned = lines_as_stored(
            c, company, sale, header.where(d), header.values(),
            u"SELECT sr.serial, sr.no_sanad, sr.part, sr.quantity FROM sale_book_radif sr WHERE sr.company = ? AND "
            "sr.no_sanad IN (?, ?) AND %1"_s.arg(lines.where(d)),
            lines.values(),
            [&](int part, const db::streamed_row& r, qint64 documents) { add_at(part, r, 2, documents); });
        if (!scanned) {
            dense = sums_by_place<__int128>(db::year_slices, places.size());
            db::each_row_in_slices(
                c, u"SELECT sr.part, sr.quantity FROM sale_book s CROSS JOIN sale_book_radif sr WHERE "_s + joined,
                joined_values, u"sale_book"_s, u"s.rowid"_s,
                [&](int part, const db::streamed_row& r) { add_at(part, r, 0, 1); }, db::year_slices);
        }
        for (int place = 0; place < places.size(); ++place)
            dense.add_parts(place, [&](const __int128& q) { sums.add(place, q); });
    }

    // Each item row's code's sums under the row's key: the item's trimmed code, name, units and
    // factors (an item listed twice under one key counts its lines twice, as the join counts
    // them); a key none of whose codes has a line has no row. In the order of the trimmed codes.
    std::vector<std::pair<const unit_item*, __int128>> keyed;
    for (const unit_item& item : items) {
        const int place = places.find(item.code);
        if (place >= 0 && sums.reached[size_t(place)]) keyed.emplace_back(&item, sums.quantity[size_t(place)]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first->key() < b.first->key(); });
    std::vector<QVector<QVariant>> rows;
    for (size_t i = 0; i < keyed.size();) {
        const unit_item& item = *keyed[i].first;
        __int128 total = keyed[i].second;
        size_t next = i + 1;
        for (; next < keyed.size() && item.key() == keyed[next].first->key(); ++next) total += keyed[next].second;
        i = next;
        const QString quantity = exact_units_text(total);
        auto in_unit = [&](const QVariant& factor) -> QVariant {
            core::exact_total t;
            t.add(factor);
            const QString r = decimal_ratio(quantity, t.decimal_text(), 6);
            return r.isEmpty() ? QVariant() : QVariant(r);
        };
        const QString unit2 = item.unit2.toString().trimmed();
        rows.push_back({utf8_text(item.trimmed), item.name.toString().trimmed(), item.unit.toString().trimmed(),
                        quantity, item.unit1.toString().trimmed(), in_unit(item.zarib1), unit2,
                        unit2.isEmpty() ? QVariant() : in_unit(item.zarib2)});
    }
    return db::row_set(columns, std::move(rows));
}

}  // namespace reports

#include "reports/described/place_reports/place_report_query.h"

#include <QHash>
#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "platform/core/exact_total.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/sql_text.h"
#include "platform/db/streamed_row.h"
#include "reports/book_input.h"
#include "reports/line_sums.h"
#include "reports/sale_book_query.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

using op = report_filter::op;

QString key_column(line_key key) {
    switch (key) {
    case line_key::center: return u"sr.center"_s;
    case line_key::projeh: return u"sr.projeh"_s;
    case line_key::gharar: return u"sr.gharar"_s;
    }
    return {};
}

// SQLite keeps the widened line quantity (and money) as decimal text; it is compared as a number.
void add_sign(report_filter& w, quantity_sign sign) {
    if (sign == quantity_sign::positive) w.add_fixed(u"CAST(sr.quantity AS NUMERIC) > 0"_s);
    if (sign == quantity_sign::negative) w.add_fixed(u"CAST(sr.quantity AS NUMERIC) < 0"_s);
}

// A person's shown name: family, name and title joined by blanks.
QString person_name_sql(const db::dialect& d, const QString& alias) {
    auto part = [&](const QString& n) { return u"TRIM(COALESCE(%1.%2, ''))"_s.arg(alias, d.quote(n)); };
    return u"TRIM(%1 || ' ' || %2 || ' ' || %3)"_s.arg(part(u"family"_s), part(u"name"_s), part(u"laghab"_s));
}

QString exact(const QVariant& v) {
    core::exact_total t;
    t.add(v);
    return t.decimal_text();
}

}  // namespace

report_filter place_line_condition(const place_filters& f, line_key key, const QString& key_value) {
    const bool sale = f.side == report_side::sale;
    report_filter w({u"sr.date"_s, u"sr.center"_s, u"sr.projeh"_s, u"sr.gharar"_s});
    w.add_fixed(u"(s.batel = 0 OR s.batel IS NULL) AND s.no_sanad IN (?, ?) AND s.final = 1"_s,
                {sale ? 1 : 2, sale ? 7 : 8});
    w.add(u"sr.date"_s, op::ge, f.from);
    w.add(u"sr.date"_s, op::le, f.to);
    if (!f.tabag.trimmed().isEmpty()) w.add_fixed(u"TRIM(t.tabag) = ?"_s, {f.tabag.trimmed()});
    if (!f.group.trimmed().isEmpty()) w.add_fixed(u"TRIM(t.band) = ?"_s, {f.group.trimmed()});
    w.add(key_column(key), op::eq, key_value.trimmed());
    add_sign(w, f.sign);
    return w;
}

namespace {

// The statement of sale_list_book's lines: its columns and then `extra`, over the lines that pass
// `where` and `also` (a fixed condition of this file's own), ending with the condition (bound with
// the company and then `where`'s values).
QString list_sql(const db::dialect& d, const report_filter& where, const QString& extra = {},
                 const QString& also = {}) {
    return db::named(
               d,
               u"SELECT s.serial, s.no_sanad, TRIM(COALESCE(s.factor, '')) AS factor, s.{date} AS {date}, sr.radif, "
               u"TRIM(sr.part) AS part, "
               u"TRIM(COALESCE(t.{name}, '')) AS part_name, TRIM(COALESCE(t.unit, '')) AS unit, "
               u"TRIM(COALESCE(w.{name}, '')) AS stock_name, %1 AS person_name, sr.quantity, sr.fee, sr.amount, "
               u"COALESCE(sr.sum_takhfif_row, 0) AS sum_takhfif_row, "
               u"COALESCE(sr.sum_arzesh_row, 0) AS sum_arzesh_row%3 "
               u"FROM sale_book s JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial AND "
               u"sr.no_sanad = s.no_sanad JOIN stock_part t ON t.company = s.company AND t.{number} = sr.part "
               u"LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
               u"LEFT JOIN stock_stock w ON w.company = s.company AND w.serial = s.stock "
               u"WHERE s.company = ? AND %2%4")
        .arg(person_name_sql(d, u"p"_s), where.where(d), extra, also.isEmpty() ? QString() : u" AND "_s + also);
}

const QString list_order = u" ORDER BY s.%1, s.serial, sr.radif"_s;
// PostgreSQL's order: lines alike in date, serial and line (an invoice's and its return's, or a
// line number given twice) follow in the order they were stored, so that a page read after the
// one before it goes on where that one ended (SQLite's pages order them by their row numbers).
const QString postgres_list_order = u" ORDER BY s.%1, s.serial, sr.radif, s.ctid, sr.ctid"_s;

// A value of the lines' order as SQLite orders it: NULL first, then whole numbers by value, then
// texts by their bytes (a real, which no serial, line number or date holds, as its text).
struct order_value {
    int rank = 0;  // 0 NULL, 1 a whole number, 2 a text
    qint64 number = 0;
    std::string text;
    auto operator<=>(const order_value&) const = default;
};

order_value order_value_of(const db::streamed_row& r, int i) {
    order_value v;
    if (r.is_null(i)) return v;
    if (r.whole_number(i, v.number)) {
        v.rank = 1;
        return v;
    }
    v.rank = 2;
    v.text = std::string(r.text(i));
    return v;
}

// Where a joined line stands in the list: its date, serial and line number, and then (for lines
// those leave level) its document's and its own row numbers.
struct line_place {
    order_value date, serial, radif;
    qint64 document = 0, line = 0;
    auto operator<=>(const line_place&) const = default;
};

// The lines a page of sale_list_book fetches at most by their row numbers in one statement.
constexpr int lines_per_fetch = 500;

// SQLite: the lines from..from+rows of the list. Sorting every
// line of a large share of a year took it most of a second, on one core, before it handed on the
// first: where each line stands is read in parts at once instead (its keys only, each part
// keeping the first from + rows + 1 of its own), put in order here, and the lines of the page then
// read by their row numbers.
// Where a page read after others goes on: the date and serial of the last line read, and how
// many of the lines of that date and serial were read.
struct list_mark {
    QVariant date, serial;
    int skip = 0;
};

// The mark after `read`, the list's lines read so far from its first; none when the lines lack
// the list's keys.
std::optional<list_mark> mark_of(const db::row_set& read) {
    const int n = read.record_count();
    const int date_at = read.column_index(u"date"_s), serial_at = read.column_index(u"serial"_s);
    if (n == 0 || date_at < 0 || serial_at < 0) return std::nullopt;
    list_mark m{read.value_at(n - 1, date_at), read.value_at(n - 1, serial_at), 0};
    while (m.skip < n && read.value_at(n - 1 - m.skip, date_at) == m.date &&
           read.value_at(n - 1 - m.skip, serial_at) == m.serial)
        ++m.skip;
    return m;
}

// A value read by connection::query as SQLite orders it (see order_value_of); none for a kind of
// value no date or serial holds.
std::optional<order_value> order_value_of(const QVariant& v) {
    order_value o;
    if (v.isNull()) return o;
    switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            o.rank = 1;
            o.number = v.toLongLong();
            return o;
        case QMetaType::QString:
            o.rank = 2;
            o.text = v.toString().toStdString();
            return o;
        default:
            return std::nullopt;
    }
}

place_lines_page sqlite_page(db::connection& c, const report_filter& where, const db::binds& values, int from,
                             int rows, const std::optional<std::pair<order_value, order_value>>& after = {}) {
    const db::dialect& d = c.sql();
    // After a mark, the lines from the first of its date and serial on, of which `from` were read.
    const size_t keep = size_t(from) + size_t(rows) + 1;
    std::vector<std::vector<line_place>> parts(db::year_slices);
    db::each_row_in_slices(
        c,
        db::named(d, u"SELECT s.{date}, s.serial, sr.radif, s.rowid, sr.rowid FROM sale_book s CROSS JOIN "
                     u"sale_book_radif sr JOIN stock_part t ON t.company = s.company AND t.{number} = sr.part WHERE "
                     u"sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad AND s.company = ? "
                     u"AND %1")
            .arg(where.where(d)),
        values, u"sale_book"_s, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& r) {
            std::vector<line_place>& mine = parts[size_t(slice)];
            line_place at{order_value_of(r, 0), order_value_of(r, 1), order_value_of(r, 2), 0, 0};
            if (after && std::tie(at.date, at.serial) < std::tie(after->first, after->second)) return;
            r.whole_number(3, at.document);
            r.whole_number(4, at.line);
            // The part's first lines as a heap whose top is the last of them.
            if (mine.size() == keep) {
                if (!(at < mine.front())) return;
                std::pop_heap(mine.begin(), mine.end());
                mine.back() = std::move(at);
            } else {
                mine.push_back(std::move(at));
            }
            std::push_heap(mine.begin(), mine.end());
        },
        db::year_slices);
    std::vector<line_place> all;
    for (std::vector<line_place>& part : parts) {
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        part = {};
    }
    std::sort(all.begin(), all.end());
    const size_t first = std::min(all.size(), size_t(from));
    const size_t last = std::min(all.size(), first + size_t(rows));
    place_lines_page out;
    out.more = all.size() > last;
    // The page's lines by their place, each read with its document's and its own row numbers (a
    // line of a document stored twice is read with each).
    std::unordered_map<qint64, std::vector<std::pair<qint64, size_t>>> wanted;
    for (size_t k = first; k < last; ++k) wanted[all[k].line].emplace_back(all[k].document, k - first);
    std::vector<QVector<QVariant>> lines(last - first);
    std::vector<char> read(last - first, 0);
    QStringList columns;
    for (size_t k = first; k < last;) {
        const size_t end = std::min(last, k + lines_per_fetch);
        db::binds v = values;
        QStringList marks;
        std::set<qint64> asked;
        for (; k < end; ++k)
            if (asked.insert(all[k].line).second) {
                v.push_back(all[k].line);
                marks << u"?"_s;
            }
        const QString by_rows = u"sr.rowid IN (%1)"_s.arg(marks.join(u", "_s));
        db::row_set got = c.query(list_sql(d, where, u", s.rowid, sr.rowid"_s, by_rows), v);
        if (columns.isEmpty()) columns = got.columns().mid(0, got.columns().size() - 2);
        for (QVector<QVariant>& row : got.take_rows()) {
            const qint64 line = row[row.size() - 1].toLongLong(), document = row[row.size() - 2].toLongLong();
            const auto found = wanted.find(line);
            if (found == wanted.end()) continue;
            for (const auto& [of, place] : found->second) {
                if (of != document || read[place]) continue;
                row.resize(row.size() - 2);
                lines[place] = std::move(row);
                read[place] = 1;
                break;
            }
        }
    }
    if (columns.isEmpty()) columns = c.query(list_sql(d, where, {}, u"1 = 0"_s), values).columns();
    // A line deleted since its place was read is left out.
    std::vector<QVector<QVariant>> shown;
    shown.reserve(lines.size());
    for (size_t k = 0; k < lines.size(); ++k)
        if (read[k]) shown.push_back(std::move(lines[k]));
    out.lines = db::row_set(columns, std::move(shown));
    return out;
}

// SQLite: every line from the `from`th. The lines are read whole in parts at once, each with its
// document's and its own row numbers, and put in order here: sorted by SQLite, on one core, they
// took longer than their reading, and a read of each by its row number longer still.
place_lines_page sqlite_rest(db::connection& c, const report_filter& where, const db::binds& values, int from) {
    struct placed {
        line_place at;
        QVector<QVariant> row;
    };
    std::vector<std::vector<placed>> parts(db::year_slices);
    std::vector<std::vector<db::column_texts>> texts(db::year_slices);
    db::each_row_in_slices(
        c, list_sql(c.sql(), where, u", s.rowid, sr.rowid"_s), values, u"sale_book"_s, u"s.rowid"_s,
        [&](int slice, const db::streamed_row& r) {
            const int columns = r.columns() - 2;
            std::vector<db::column_texts>& mine = texts[size_t(slice)];
            if (mine.empty()) mine.resize(size_t(columns));
            // The list's date, serial and line number are its columns 3, 0 and 4.
            placed p{{order_value_of(r, 3), order_value_of(r, 0), order_value_of(r, 4), 0, 0}, {}};
            r.whole_number(columns, p.at.document);
            r.whole_number(columns + 1, p.at.line);
            p.row.reserve(columns);
            for (int i = 0; i < columns; ++i) p.row.append(r.value(i, mine[size_t(i)]));
            parts[size_t(slice)].push_back(std::move(p));
        },
        db::year_slices);
    std::vector<placed> all;
    for (std::vector<placed>& part : parts) {
        all.insert(all.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
        part = {};
    }
    std::sort(all.begin(), all.end(), [](const placed& a, const placed& b) { return a.at < b.at; });
    std::vector<QVector<QVariant>> lines;
    lines.reserve(all.size() - std::min(all.size(), size_t(from)));
    for (size_t k = size_t(from); k < all.size(); ++k) lines.push_back(std::move(all[k].row));
    place_lines_page out;
    out.lines = c.query(list_sql(c.sql(), where, {}, u"1 = 0"_s), values).with_rows(std::move(lines));
    return out;
}

// The parts of the documents' serials whose lines PostgreSQL reads at once, each on a connection
// of its own.
constexpr int list_parts = 12;

// PostgreSQL: the whole list in ranges of the documents' serials at once, each on a connection of
// its own and in the list's order, the ranges' lines then merged here: read on one connection, a
// quarter of a million lines took most of a second to come over. Two lines of different ranges
// are of different documents, ordered by their dates (as the server compares a fixed-width text:
// its blanks at the end left out, a NULL last) and then their serials; the lines of one range keep
// the server's order.
db::row_set postgres_list(db::connection& c, int company, const report_filter& where, const db::binds& values) {
    const std::vector<qint64> bounds =
        serial_ranges(c.query(u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ?"_s, {company}),
                      list_parts);
    const QString sql =
        list_sql(c.sql(), where, {}, u"s.serial > ? AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ?"_s) +
        postgres_list_order.arg(c.sql().quote(u"date"_s));
    std::vector<db::reads> lists;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        db::binds v = values;
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        lists.push_back({{sql, std::move(v)}});
    }
    std::vector<db::row_set> parts = db::query_beside(c, lists);
    QStringList columns = parts.empty() ? QStringList() : parts.front().columns();
    std::vector<std::vector<QVector<QVariant>>> rows;
    size_t count = 0;
    for (db::row_set& part : parts) {
        rows.push_back(part.take_rows());
        count += rows.back().size();
    }
    auto date_of = [](const QVector<QVariant>& row) {
        const QString t = row[3].toString();
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == u' ') --n;
        return t.left(n);
    };
    std::vector<size_t> next(rows.size(), 0);
    // Whether the head of range `a` comes after that of range `b`.
    auto later = [&](size_t a, size_t b) {
        const QVector<QVariant>& x = rows[a][next[a]];
        const QVector<QVariant>& y = rows[b][next[b]];
        if (x[3].isNull() != y[3].isNull()) return x[3].isNull();
        if (!x[3].isNull()) {
            if (const int by_date = date_of(x).compare(date_of(y)); by_date != 0) return by_date > 0;
        }
        return x[0].toLongLong() > y[0].toLongLong();
    };
    std::vector<size_t> heads;
    for (size_t k = 0; k < rows.size(); ++k)
        if (!rows[k].empty()) heads.push_back(k);
    std::make_heap(heads.begin(), heads.end(), later);
    std::vector<QVector<QVariant>> merged;
    merged.reserve(count);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        const size_t k = heads.back();
        merged.push_back(std::move(rows[k][next[k]]));
        if (++next[k] < rows[k].size()) std::push_heap(heads.begin(), heads.end(), later);
        else heads.pop_back();
    }
    return db::row_set(std::move(columns), std::move(merged));
}

}  // namespace

db::row_set sale_list_book(db::connection& c, int company, const report_filter& where) {
    db::binds values{company};
    values.insert(values.end(), where.values().begin(), where.values().end());
    if (c.kind() == db::backend::sqlite) return std::move(sqlite_rest(c, where, values, 0).lines);
    return postgres_list(c, company, where, values);
}

place_lines_page sale_list_page(db::connection& c, int company, const report_filter& where, int from, int rows) {
    db::binds values{company};
    values.insert(values.end(), where.values().begin(), where.values().end());
    if (c.kind() == db::backend::sqlite)
        return rows < 0 ? sqlite_rest(c, where, values, from) : sqlite_page(c, where, values, from, rows);
    // PostgreSQL walks the documents by their date and stops after the page's lines.
    values.push_back(rows < 0 ? std::numeric_limits<qint64>::max() : qint64(rows) + 1);
    values.push_back(qint64(from));
    place_lines_page out;
    out.lines = c.query(
        list_sql(c.sql(), where) + postgres_list_order.arg(c.sql().quote(u"date"_s)) + u" LIMIT ? OFFSET ?"_s, values);
    if (out.lines.keep_first(rows)) out.more = true;
    return out;
}

place_lines_page sale_list_page_after(db::connection& c, int company, const report_filter& where,
                                      const db::row_set& read, int rows) {
    const std::optional<list_mark> mark = mark_of(read);
    const std::optional<order_value> date = mark ? order_value_of(mark->date) : std::nullopt;
    const std::optional<order_value> serial = mark ? order_value_of(mark->serial) : std::nullopt;
    // A mark of no date (a document SQLite lists first and PostgreSQL last), or of a kind of value
    // the list does not hold, is found by counting the lines before it instead.
    if (!mark || !date || !serial || mark->date.isNull() || serial->rank != 1 || date->rank != 2 || rows < 0)
        return sale_list_page(c, company, where, read.record_count(), rows);
    db::binds values{company};
    values.insert(values.end(), where.values().begin(), where.values().end());
    if (c.kind() == db::backend::sqlite) return sqlite_page(c, where, values, mark->skip, rows, std::pair{*date, *serial});
    // PostgreSQL walks the documents by their date from the mark's, and lists those of no date last.
    const QString date_column = c.sql().quote(u"date"_s);
    auto sql = [&](const QString& also) {
        return list_sql(c.sql(), where, {}, also) + postgres_list_order.arg(date_column) + u" LIMIT ? OFFSET ?"_s;
    };
    db::binds from = values;
    from.insert(from.end(), {mark->date, mark->date, mark->serial, qint64(rows) + 1, qint64(mark->skip)});
    place_lines_page out;
    out.lines = c.query(sql(u"s.%1 >= ? AND (s.%1 > ? OR s.serial >= ?)"_s.arg(date_column)), from);
    if (out.lines.record_count() <= rows) {
        db::binds undated = values;
        undated.insert(undated.end(), {qint64(rows) + 1 - out.lines.record_count(), qint64(0)});
        const db::row_set rest = c.query(sql(u"s.%1 IS NULL"_s.arg(date_column)), undated);
        for (int i = 0; i < rest.record_count(); ++i) out.lines.add_row(rest.row_at(i));
    }
    if (out.lines.keep_first(rows)) out.more = true;
    return out;
}

place_lines_page sale_list_first_page(db::connection& c, int company, const report_filter& where) {
    return sale_list_page(c, company, where, 0, place_page_rows);
}

namespace {

// The parts of the documents' serials whose lines are summed per item at once, each on a
// connection of its own (PostgreSQL), as the turnover by item reads its parts.
constexpr int item_sum_parts = 12;

// The documents, their lines and the lines' items that sale_list_book joins, with the condition:
// the FROM and WHERE of a read of the lines, bound with the company and then `where`'s values.
// The documents come first (CROSS JOIN keeps that order on SQLite), their lines found by serial.
// `items`: what the items are read from (the table, or a statement over it of its columns).
QString joined_lines(const db::dialect& d, const report_filter& where, const QString& items = u"stock_part"_s) {
    return db::named(d, u"FROM sale_book s CROSS JOIN sale_book_radif sr JOIN %2 t ON t.company = s.company "
                        u"AND t.{number} = sr.part WHERE sr.company = s.company AND sr.serial = s.serial AND "
                        u"sr.no_sanad = s.no_sanad AND s.company = ? AND %1")
        .arg(where.where(d), items);
}

}  // namespace

db::row_set sale_quantity_part(db::connection& c, int company, const report_filter& where) {
    const db::dialect& d = c.sql();
    db::binds values{company};
    values.insert(values.end(), where.values().begin(), where.values().end());
    std::map<QString, item_figures> items;  // by the trimmed item code, as the lines list it
    if (c.kind() == db::backend::sqlite) {
        // SQLite groups by sorting, on one core: the lines are summed per item here while the
        // documents are stepped through in parts at once, each part by the item's place among the
        // company's items (a line counts once for each row of its item, as the join counts it).
        const line_lookup known = read_line_lookup(
            c, db::named(d, u"SELECT t.{number}, TRIM(COALESCE(t.{name}, '')), TRIM(COALESCE(t.unit, '')) FROM "
                            u"stock_part t WHERE t.company = ?"),
            {company});
        const code_places places(known);
        struct sums {
            __int128 quantity = 0, amount = 0, takhfif = 0, arzesh = 0;
        };
        sums_by_place<sums> by_place(db::year_slices, places.size());
        db::each_row_in_slices(
            c,
            u"SELECT sr.part, sr.quantity, sr.amount, sr.sum_takhfif_row, sr.sum_arzesh_row "_s +
                joined_lines(d, where),
            values, u"sale_book"_s, u"s.rowid"_s,
            [&](int slice, const db::streamed_row& r) {
                const int place = places.find(r.text(0));
                if (place < 0) return;  // an item written after the items were read
                sums& s = by_place.at(slice, place);
                __int128 u = 0;
                if (r.units(1, u)) s.quantity += u;
                if (r.units(2, u)) s.amount += u;
                if (r.units(3, u)) s.takhfif += u;
                if (r.units(4, u)) s.arzesh += u;
            },
            db::year_slices);
        for (int place = 0; place < places.size(); ++place) {
            sums total;
            const bool reached = by_place.add_parts(place, [&total](const sums& s) {
                total.quantity += s.quantity;
                total.amount += s.amount;
                total.takhfif += s.takhfif;
                total.arzesh += s.arzesh;
            });
            if (!reached) continue;
            const auto& [code, rows] = places.entry(place);
            item_figures& it = items[utf8_text(code).trimmed()];
            it.name = utf8_text(rows.front()[0]).trimmed();
            it.unit = utf8_text(rows.front()[1]).trimmed();
            it.quantity.add_units(total.quantity);
            it.amount.add_units(total.amount);
            it.takhfif.add_units(total.takhfif);
            it.arzesh.add_units(total.arzesh);
        }
        return item_sum_rows(items);
    }
    // PostgreSQL sums the lines in ranges of the documents' serials at once, each on a connection
    // of its own, and the ranges' sums are added up here per item: summed as one statement, the
    // lines of the two workers the server gave it were each grouped on one core, and every group
    // went through one core at the end. Each line lies in one range. The items are hashed once per
    // range (read whole, as their own step, which the planner cannot look into by code): taken for
    // a few lines, each range's lines looked their item up by its index one by one, most of its
    // time.
    const std::vector<qint64> bounds =
        serial_ranges(c.query(u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ?"_s, {company}),
                      item_sum_parts);
    const QString part_sql =
        db::named(d, u"SELECT sr.part, t.{name}, t.unit, SUM(sr.quantity), SUM(sr.amount), "
                     u"SUM(COALESCE(sr.sum_takhfif_row, 0)), SUM(COALESCE(sr.sum_arzesh_row, 0)) %1 AND s.serial > ? "
                     u"AND s.serial <= ? AND sr.serial > ? AND sr.serial <= ? GROUP BY sr.part, t.{name}, t.unit")
            .arg(joined_lines(d, where, u"(SELECT * FROM stock_part OFFSET 0)"_s));
    std::vector<db::reads> lists;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        db::binds v = values;
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        lists.push_back({{part_sql, std::move(v)}});
    }
    for (const db::row_set& part : db::query_beside(c, lists)) {
        for (int i = 0; i < part.record_count(); ++i) {
            const QVector<QVariant>& row = part.row_at(i);
            item_figures& it = items[row[0].toString().trimmed()];
            it.name = row[1].toString().trimmed();
            it.unit = row[2].toString().trimmed();
            it.quantity.add(row[3]);
            it.amount.add(row[4]);
            it.takhfif.add(row[5]);
            it.arzesh.add(row[6]);
        }
    }
    return item_sum_rows(items);
}

namespace {

// The ranges of the documents' serials in which the codes of a year's lines are gathered at once
// (PostgreSQL).
constexpr int place_code_parts = 12;

}  // namespace

db::row_set place_list(db::connection& c, int company, line_key key, const place_filters& f, bool with_returns,
                       std::optional<quantity_sign> sign) {
    const db::dialect& d = c.sql();
    const bool sale = f.side == report_side::sale;
    const bool centre = key == line_key::center;
    const QString table = centre ? u"center"_s : u"projeh"_s;
    const QString code = centre ? u"center_code"_s : u"projeh_code"_s;
    const QString name = centre ? u"center_name"_s : u"projeh_name"_s;
    const QString line = key_column(key);
    report_filter w({});
    w.add_fixed(u"%1 <> '' AND %1 <> '0'"_s.arg(line));
    w.add_fixed(u"(s.batel = 0 OR s.batel IS NULL) AND s.final = 1 AND s.no_sanad IN (?, ?)"_s,
                {sale ? 1 : 2, with_returns ? 8 : (sale ? 1 : 2)});
    w.add_fixed(u"s.%1 >= ? AND s.%1 <= ?"_s.arg(d.quote(u"date"_s)), {f.from, f.to});
    if (sign) add_sign(w, *sign);
    db::binds values{company};
    values.insert(values.end(), w.values().begin(), w.values().end());
    if (c.kind() == db::backend::sqlite) {
        // SQLite keeps a distinct list by sorting, on one core: the codes the period's lines name
        // are gathered while their documents are stepped through in parts at once (the documents
        // first, as a cross join keeps them). The company's rows of the table are then read by
        // code (the rows of one code in the order they were written, as the code's index holds
        // them), each distinct pair of code and name once, where the code is one the lines name
        // (compared as stored, as the join compares them).
        const std::unordered_set<std::string> codes = distinct_texts_in_slices(
            c,
            u"SELECT %1 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
            "sr.no_sanad = s.no_sanad AND sr.company = s.company AND sr.company = ? AND %2"_s.arg(line, w.where(d)),
            values, u"sale_book"_s, u"s.rowid"_s, db::year_slices);
        db::row_set table_rows = c.query(
            u"SELECT c.%1 AS %1, c.%2 AS %2 FROM %3 c WHERE c.company = ? ORDER BY c.%1, c.rowid"_s.arg(code, name, table),
            {company});
        std::vector<QVector<QVariant>> rows;
        std::set<std::pair<QString, std::optional<QString>>> listed;
        for (QVector<QVariant>& row : table_rows.take_rows()) {
            if (row[0].isNull() || !codes.count(row[0].toString().toStdString())) continue;
            const std::optional<QString> shown = row[1].isNull() ? std::nullopt : std::optional(row[1].toString());
            if (listed.emplace(row[0].toString(), shown).second) rows.push_back(std::move(row));
        }
        return db::row_set({code, name}, std::move(rows));
    }
    // PostgreSQL: the codes that the period's lines name, gathered in ranges of the documents'
    // serials at once, each on a connection of its own (the period's documents first, their lines
    // found by serial), beside the company's rows of the table by code and name; each distinct row
    // whose code a line names is kept, as the join compares them (as stored). Read as one statement
    // the server joined a year's lines on three cores, a third of a second; joined the other way,
    // a back-end may walk the whole period's documents and lines once for every row of the table.
    const std::vector<qint64> bounds =
        serial_ranges(c.query(u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ?"_s, {company}),
                      place_code_parts);
    const QString codes_sql =
        u"SELECT DISTINCT %1 FROM sale_book s CROSS JOIN sale_book_radif sr WHERE sr.serial = s.serial AND "
        "sr.no_sanad = s.no_sanad AND sr.company = s.company AND sr.company = ? AND %2 AND s.serial > ? AND "
        "s.serial <= ? AND sr.serial > ? AND sr.serial <= ?"_s.arg(line, w.where(d));
    std::vector<db::reads> lists;
    lists.push_back({{u"SELECT DISTINCT c.%1 AS %1, c.%2 AS %2 FROM %3 c WHERE c.company = ? ORDER BY c.%1, c.%2"_s.arg(
                          code, name, table),
                      {company}}});
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        db::binds v = values;
        v.insert(v.end(), {bounds[k], bounds[k + 1], bounds[k], bounds[k + 1]});
        lists.push_back({{codes_sql, std::move(v)}});
    }
    std::vector<db::row_set> parts = db::query_beside(c, lists);
    std::unordered_set<QString> named;
    for (size_t k = 1; k < parts.size(); ++k)
        for (int i = 0; i < parts[k].record_count(); ++i)
            if (!parts[k].value_at(i, 0).isNull()) named.insert(parts[k].text_at(i, 0));
    std::vector<QVector<QVariant>> rows;
    for (QVector<QVariant>& row : parts.front().take_rows())
        if (!row[0].isNull() && named.count(row[0].toString())) rows.push_back(std::move(row));
    return db::row_set({code, name}, std::move(rows));
}

db::row_set gharar_sanad_list(db::connection& c, int company, const QString& kind, const QString& projeh) {
    const db::dialect& d = c.sql();
    report_filter w({u"g.no"_s, u"g.projeh"_s});
    w.add_fixed(u"g.%1 = '1'"_s.arg(d.quote(u"final"_s)));
    if (!kind.trimmed().isEmpty()) w.add(u"g.no"_s, op::eq, kind.trimmed());
    if (!projeh.trimmed().isEmpty()) w.add(u"g.projeh"_s, op::eq, projeh.trimmed());
    db::binds values{company};
    values.insert(values.end(), w.values().begin(), w.values().end());
    return c.query(
        db::named(
            d,
            u"SELECT TRIM(COALESCE(g.{no}, '')) AS {no}, %1 AS person_name, g.{date} AS {date}, "
            u"TRIM(COALESCE(g.{number}, '')) AS {number}, "
            u"g.serial FROM gharar_sanad g LEFT JOIN file_person p ON p.company = g.company AND p.serial = g.person "
            u"WHERE g.company = ? AND %2 ORDER BY g.serial")
            .arg(person_name_sql(d, u"p"_s), w.where(d)),
        values);
}

db::row_set contract_lines(db::connection& c, int company, qint64 serial) {
    const db::dialect& d = c.sql();
    return c.query(u"SELECT g.serial, TRIM(g.part) AS part, g.quantity, g.fee, g.amount, TRIM(COALESCE(g.%1, '')) AS %1, "
                   "TRIM(COALESCE(t.%2, '')) AS part_name, TRIM(COALESCE(t.unit, '')) AS unit FROM gharar_sanad_part g "
                   "LEFT JOIN stock_part t ON t.company = g.company AND t.%3 = g.part WHERE g.company = ? AND "
                   "g.serial = ? ORDER BY g.part, g.quantity"_s.arg(d.quote(u"explain"_s), d.quote(u"name"_s),
                                                                     d.quote(u"number"_s)),
                   {company, serial});
}

db::row_set contract_difference(const db::row_set& lines, const db::row_set& delivered) {
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < lines.record_count(); ++i) {
        const QString part = lines.text_at(i, u"part"_s).trimmed();
        QVariant sold = 0;
        for (int k = 0; k < delivered.record_count(); ++k)
            if (delivered.text_at(k, u"part"_s).trimmed() == part) {
                sold = delivered.value_at(k, u"quantity"_s);
                break;
            }
        const auto contracted = core::quantity::from_db(lines.value_at(i, u"quantity"_s));
        const auto taken = core::quantity::from_db(sold);
        const QVariant remaining =
            contracted && taken ? core::quantity::from_units(contracted->units() - taken->units()).to_db() : QVariant();
        rows.push_back({remaining, exact(sold), exact(lines.value_at(i, u"quantity"_s)), lines.value_at(i, u"unit"_s),
                        lines.value_at(i, u"part_name"_s), part});
    }
    return db::row_set({u"mandeh"_s, u"sale"_s, u"gharar"_s, u"unit"_s, u"part_name"_s, u"part"_s}, std::move(rows));
}

qint64 whole_number_or_zero(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    int start = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (start == t.size()) return 0;
    for (int i = start; i < t.size(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

db::row_set projeh_vigeh_projects(db::connection& c, int company, const projeh_vigeh_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    // The projects: named by a line of a final document whose header is dated in the period. A
    // period with an empty date (the bare mask) at either end lists none.
    auto blank = [](QString t) { return t.remove(u'/').trimmed().isEmpty(); };
    const int whole_period = blank(f.from) || blank(f.to) ? 0 : 1;
    const db::row_set projects = c.query(
        u"SELECT j.projeh_code, TRIM(COALESCE(j.projeh_name, '')) AS projeh_name FROM projeh j WHERE j.company = ? AND "
        "1 = ? AND EXISTS (SELECT 1 FROM sale_book_radif sr JOIN sale_book s ON s.company = sr.company AND s.serial = sr.serial "
        "AND s.no_sanad = sr.no_sanad WHERE sr.company = j.company AND sr.projeh = j.projeh_code AND sr.projeh <> '' "
        "AND sr.projeh <> '0' AND s.final = 1 AND s.%1 >= ? AND s.%1 <= ? %2) ORDER BY j.projeh_code"_s.arg(
            date, f.with_cancelled ? QString() : u"AND (s.batel = 0 OR s.batel IS NULL)"_s),
        {company, whole_period, f.from, f.to});
    // Their figures: every line of the project dated in the period, whatever its document's state.
    const db::row_set lines = c.query(
        u"SELECT TRIM(sr.projeh) AS projeh, sr.no_sanad, sr.amount, sr.dish, sr.dish_serial FROM sale_book_radif sr "
        "WHERE sr.company = ? AND sr.%1 >= ? AND sr.%1 <= ? AND sr.no_sanad IN (1, 2, 5, 6, 7, 8) AND sr.projeh <> '' "
        "AND sr.projeh <> '0'"_s.arg(date),
        {company, f.from, f.to});
    struct figures {
        core::exact_total sale, sale_back, kharid, kharid_back;
        qint64 barbary = 0, comosion = 0;
    };
    QHash<QString, figures> by_project;
    for (int i = 0; i < lines.record_count(); ++i) {
        figures& g = by_project[lines.text_at(i, 0)];
        const QVariant amount = lines.value_at(i, 2);
        switch (lines.value_at(i, 1).toInt()) {
        case 1:
            g.sale.add(amount);
            g.barbary += whole_number_or_zero(lines.text_at(i, 3));
            g.comosion += whole_number_or_zero(lines.text_at(i, 4));
            break;
        case 2: g.kharid.add(amount); break;
        case 5:
        case 7: g.sale_back.add(amount); break;
        case 6:
        case 8: g.kharid_back.add(amount); break;
        }
    }
    auto negated = [](const core::exact_total& t) {
        const QString v = t.decimal_text();
        return v == u"0"_s ? v : v.startsWith(u'-') ? v.mid(1) : u'-' + v;
    };
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < projects.record_count(); ++i) {
        const QString code = projects.text_at(i, 0).trimmed();
        const figures g = by_project.value(code);
        // The margin: (sales + sales returns) − (purchases + purchase returns) − freight − commission,
        // the return sums being negative as stored.
        core::exact_total sood;
        sood += g.sale;
        sood += g.sale_back;
        sood.add_text(negated(g.kharid));
        sood.add_text(negated(g.kharid_back));
        sood.add(core::money::from_rials(-g.barbary));
        sood.add(core::money::from_rials(-g.comosion));
        rows.push_back({sood.decimal_text(), QString::number(g.comosion), QString::number(g.barbary),
                        negated(g.kharid_back), g.kharid.decimal_text(), negated(g.sale_back), g.sale.decimal_text(),
                        projects.value_at(i, 1), code});
    }
    return db::row_set({u"sood"_s, u"comosion"_s, u"barbary"_s, u"sum_kharid_back"_s, u"sum_kharid"_s,
                        u"sum_sale_back"_s, u"sum_sale"_s, u"projeh_name"_s, u"projeh_code"_s},
                       std::move(rows));
}

db::row_set projeh_vigeh_invoices(db::connection& c, int company, report_side side, const QString& projeh,
                                  const projeh_vigeh_filters& f) {
    const db::dialect& d = c.sql();
    const QString date = d.quote(u"date"_s);
    const bool sale = side == report_side::sale;
    const int kind = sale ? 1 : 2;
    const db::row_set invoices = c.query(
        u"SELECT s.serial, s.no_sanad, TRIM(COALESCE(s.factor, '')) AS factor, s.%1 AS %1, %2 AS person_name, "
        "SUM(COALESCE(sr.amount, 0) - COALESCE(sr.takhfif, 0) - COALESCE(sr.takhfif_s, 0)) AS amount FROM sale_book s "
        "JOIN sale_book_radif sr ON sr.company = s.company AND sr.serial = s.serial AND sr.no_sanad = s.no_sanad "
        "LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person WHERE s.company = ? AND "
        "s.no_sanad = ? AND s.final = 1 %3 AND TRIM(sr.projeh) = ? AND sr.%1 >= ? AND sr.%1 <= ? "
        "GROUP BY s.serial, s.no_sanad, s.factor, s.%1, s.person, p.family, p.%4, p.laghab ORDER BY s.serial"_s.arg(
            date, person_name_sql(d, u"p"_s), f.with_cancelled ? QString() : u"AND (s.batel = 0 OR s.batel IS NULL)"_s,
            d.quote(u"name"_s)),
        {company, kind, projeh.trimmed(), f.from, f.to});
    // What settled the invoices: this year's settlement rows of final, uncancelled treasury lines
    // that moved money (cash, a collected or cashed cheque, a received cheque endorsed over: to
    // the buyer's side when it was not handed to a supplier, to the supplier's when it was).
    const QString link = sale ? u"zavlin"_s : u"kharid"_s;
    const QString moved =
        sale ? u"(n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) OR (n.no_sanad = 3 AND n.situation = 7 AND "
               "k.vagozar = 0))"_s
             : u"(n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) OR (n.no_sanad = 3 AND n.situation = 7 AND "
               "k.vagozar = 1))"_s;
    const db::row_set settled = c.query(
        u"SELECT TRIM(k.%1) AS link, SUM(k.amount) AS amount FROM nagad_sanad_factor k JOIN nagad_sanad n ON "
        "n.company = k.company AND n.serial = k.serial AND n.no_sanad = k.no_sanad AND n.check_hasab = k.number_check "
        "WHERE k.company = ? AND k.%2 = 0 AND n.%3 = '1' AND (n.batel = 0 OR n.batel IS NULL) AND %4 AND TRIM(k.%1) <> '' "
        "GROUP BY TRIM(k.%1)"_s.arg(link, d.quote(u"year"_s), d.quote(u"final"_s), moved),
        {company});
    QHash<QString, QVariant> money;
    for (int i = 0; i < settled.record_count(); ++i) money.insert(settled.text_at(i, 0), settled.value_at(i, 1));
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < invoices.record_count(); ++i) {
        const QString key = sale ? invoices.text_at(i, u"factor"_s).trimmed()
                                 : invoices.text_at(i, u"serial"_s).trimmed();
        rows.push_back({exact(money.value(key, 0)), exact(invoices.value_at(i, u"amount"_s)),
                        invoices.value_at(i, u"person_name"_s), invoices.value_at(i, u"date"_s),
                        invoices.value_at(i, u"factor"_s), invoices.value_at(i, u"serial"_s),
                        invoices.value_at(i, u"no_sanad"_s)});
    }
    return db::row_set({u"money"_s, u"amount"_s, u"person_name"_s, u"date"_s, u"factor"_s, u"serial"_s, u"no_sanad"_s},
                       std::move(rows));
}

}  // namespace reports

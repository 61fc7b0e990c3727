#include "reports/query/line_list.h"

#include <iterator>
#include <limits>
#include <utility>

#include "platform/db/long_read.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"
#include "reports/line_sums.h"

using namespace Qt::StringLiterals;

namespace reports::query {

namespace {

// The ranges of serials whose lines a long list is summed in at once on PostgreSQL.
constexpr int sum_parts = 12;

// The tables of the list (without those of names only, `counted`), as the FROM of its statement;
// `walk`: the index SQLite walks the first table by.
QString tables_of(const db::dialect& d, const line_list& l, bool counted, const QString& walk = {}) {
    QString out;
    for (const list_table& t : l.tables) {
        if (counted && t.names) continue;
        const QString table = d.quote(t.table) + u' ' + t.alias;
        switch (t.how) {
            case list_join::first:
                out += table;
                if (!walk.isEmpty()) out += d.walk_by(d.quote(walk));
                break;
            case list_join::cross: out += u" CROSS JOIN "_s + table; break;
            case list_join::inner: out += u" JOIN "_s + table + u" ON "_s + t.on; break;
            case list_join::left: out += u" LEFT JOIN "_s + table + u" ON "_s + t.on; break;
        }
    }
    return out;
}

// A condition as written into a statement: every row where there is none.
QString condition_of(const bound_filter& f) { return f.sql.isEmpty() ? u"1 = 1"_s : f.sql; }

// The keys of the order, then what keeps each table's rows alike in them in stored order.
QString order_of(const db::dialect& d, const line_list& l) {
    QStringList keys(l.order.begin(), l.order.end());
    for (const list_table& t : l.tables)
        if (const QString stored = d.stored_order(t.alias); !stored.isEmpty()) keys << stored;
    return keys.join(u", "_s);
}

// The condition a page reads by: the walked one, where given.
const bound_filter& page_condition(const db::dialect&, const line_list& l) {
    return !l.walked.sql.isEmpty() ? l.walked : l.where;
}

void add_page(db::binds& values, const list_page& p) {
    values.push_back(p.count < 0 ? std::numeric_limits<qint64>::max() : qint64(p.count));
    values.push_back(qint64(p.from));
}

// A page whose rows are found by their places first (PostgreSQL): each table's row of each
// listed line, in the list's order and cut to the page, then each table's row read at its place,
// a read of its own (OFFSET 0) for each line: joined as tables, the tables of the names were
// hashed whole for a page's few hundred lines. The places keep the order they were found in.
QString by_places(const db::dialect& d, const line_list& l, const bound_filter& where) {
    QStringList places, rows;
    for (const list_table& t : l.tables) {
        places << u"%1 AS %2_at"_s.arg(d.row_locator(t.alias), t.alias);
        rows << u"%1JOIN LATERAL (SELECT * FROM %2 x WHERE %3 = k.%4_at OFFSET 0) %4 ON TRUE"_s.arg(
            t.how == list_join::left ? u"LEFT "_s : QString(), d.quote(t.table), d.row_locator(u"x"_s), t.alias);
    }
    return u"SELECT %1 FROM (SELECT ROW_NUMBER() OVER () AS at, k.* FROM (SELECT %2 FROM %3 WHERE %4 ORDER BY %5 "
           "LIMIT ? OFFSET ?) k) k %6 ORDER BY k.at"_s.arg(l.columns.join(u", "_s), places.join(u", "_s),
                                                             tables_of(d, l, false), condition_of(where), order_of(d, l),
                                                             rows.join(u' '));
}

std::pair<QString, db::binds> page_statement(const db::dialect& d, const line_list& l, const bound_filter& where,
                                             const list_page& p) {
    db::binds values = where.values;
    add_page(values, p);
    if (l.by_places && d.reads_on_server()) return {by_places(d, l, where), values};
    return {u"SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?"_s.arg(
                l.columns.join(u", "_s), tables_of(d, l, false, l.walk_index), condition_of(where), order_of(d, l)),
            values};
}

bound_filter with(const bound_filter& f, const QString& sql, const db::binds& values) {
    bound_filter out = f;
    out.sql = u"(%1) AND %2"_s.arg(condition_of(f), sql);
    out.values.insert(out.values.end(), values.begin(), values.end());
    return out;
}

// The rows after the mark's keys, in the list's order: a row whose keys come after them, or are
// them. The first key's bound stands alone first, so that an index of it starts there. A later
// key of no value comes after every value on PostgreSQL; the rows of no first key are read
// apart (see statements_after).
std::pair<QString, db::binds> after_keys(const db::dialect& d, const line_list& l, const list_mark& m) {
    const size_t n = m.keys.size();
    QString rest;
    db::binds values;
    for (size_t k = n; k-- > 1;) {
        const QString& key = l.order[k];
        const QString none = d.nulls_first() ? QString() : u" OR %1 IS NULL"_s.arg(key);
        if (k == n - 1) {
            rest = u"%1 >= ?%2"_s.arg(key, none);
            values = {m.keys[k]};
        } else {
            rest = u"%1 > ?%2 OR (%1 = ? AND (%3))"_s.arg(key, none, rest);
            db::binds v{m.keys[k], m.keys[k]};
            v.insert(v.end(), values.begin(), values.end());
            values = std::move(v);
        }
    }
    const QString& first = l.order.front();
    if (n == 1) return {u"%1 >= ?"_s.arg(first), {m.keys[0]}};
    db::binds all{m.keys[0], m.keys[0]};
    all.insert(all.end(), values.begin(), values.end());
    return {u"%1 >= ? AND (%1 > ? OR %2)"_s.arg(first, rest), all};
}

bool readable(const line_list& l, const list_mark& m) {
    if (m.keys.empty() || m.keys.size() > l.order.size()) return false;
    for (const QVariant& v : m.keys)
        if (v.isNull()) return false;
    return true;
}

// A read of the list as it is sent: planned with the first `planned` tables joined freely where
// the back-end has that setting (while the read runs, put back in the same round trip; a read
// that fails undoes the change with the rest of it), its rows then the second of the three
// reads'. The rows are the same whatever the order of the joins.
db::reads planned_reads(const db::dialect& d, const line_list& l, const std::pair<QString, db::binds>& read) {
    const QString limit = d.planned_joins_setting();
    if (limit.isEmpty() || l.planned <= 0) return {read};
    const QString kept = u"zavlin."_s + limit + u"_before"_s;
    db::reads all;
    // The inner read runs before the outer change.
    all.push_back({u"SELECT set_config(?, b.setting, false), set_config(?, ?, false) FROM "
                   "(SELECT current_setting(?) AS setting OFFSET 0) b"_s,
                   {kept, limit, QString::number(l.planned), limit}});
    all.push_back(read);
    all.push_back({u"SELECT set_config(?, current_setting(?), false)"_s, {limit, kept}});
    return all;
}

// The rows of a read of the list on `c`, planned as planned_reads sends it.
db::row_set read_page(db::connection& c, const line_list& l, const std::pair<QString, db::binds>& read) {
    const db::reads all = planned_reads(c.sql(), l, read);
    if (all.size() == 1) return c.query(read.first, read.second);
    return std::move(c.query_all(all)[1]);
}

}  // namespace

QString list_text(const db::dialect& d, const QString& code) {
    return d.varying_text(code);
}

std::pair<QString, db::binds> statement(const db::dialect& d, const line_list& l, std::optional<list_page> page) {
    if (page) return page_statement(d, l, page_condition(d, l), *page);
    return {u"SELECT %1 FROM %2 WHERE %3 ORDER BY %4"_s.arg(l.columns.join(u", "_s), tables_of(d, l, false),
                                                            condition_of(l.where), order_of(d, l)),
            l.where.values};
}

db::row_set run(db::connection& c, const line_list& l, std::optional<list_page> page) {
    return read_page(c, l, statement(c.sql(), l, page));
}

std::vector<std::pair<QString, db::binds>> statements_after(const db::dialect& d, const line_list& l,
                                                            const list_mark& m, int count) {
    const bound_filter& where = page_condition(d, l);
    if (!readable(l, m)) return {page_statement(d, l, where, {m.read, count})};
    const auto [after, values] = after_keys(d, l, m);
    std::vector<std::pair<QString, db::binds>> out{page_statement(d, l, with(where, after, values), {m.skip, count})};
    // PostgreSQL lists the rows of no first key last.
    if (!d.nulls_first())
        out.push_back(page_statement(d, l, with(where, u"%1 IS NULL"_s.arg(l.order.front()), {}), {0, count}));
    return out;
}

db::row_set run_after(db::connection& c, const line_list& l, const list_mark& m, int count) {
    std::vector<std::pair<QString, db::binds>> reads = statements_after(c.sql(), l, m, count);
    db::row_set rows = read_page(c, l, reads.front());
    if (reads.size() > 1 && (count < 0 || rows.record_count() < count)) {
        std::pair<QString, db::binds> rest = reads[1];
        if (count >= 0) rest.second[rest.second.size() - 2] = qint64(count - rows.record_count());
        const db::row_set none = read_page(c, l, rest);
        for (int i = 0; i < none.record_count(); ++i) rows.add_row(none.row_at(i));
    }
    return rows;
}

db::row_set run_in_parts(db::connection& c, const line_list& l, const list_parts& p,
                         const std::function<void(size_t part, const db::row_set& rows)>& each) {
    const db::dialect& d = c.sql();
    if (db::long_read_way_of(c) != db::long_read_way::ranges || !p.long_read || p.parts < 2) {
        db::row_set rows = run(c, l);
        each(0, rows);
        return rows;
    }
    const QString& key = l.order.front();
    const list_table& first = l.tables.front();
    // The bounds: values of the first key that split the documents into parts of one size.
    QStringList quantiles;
    for (int k = 1; k < p.parts; ++k)
        quantiles << u"percentile_disc(%1) WITHIN GROUP (ORDER BY %2)"_s.arg(double(k) / p.parts).arg(key);
    const db::row_set found = c.query(u"SELECT %1 FROM %2 %3 WHERE %4"_s.arg(quantiles.join(u", "_s),
                                                                          d.quote(first.table), first.alias,
                                                                          p.documents.sql),
                                      p.documents.values);
    std::vector<QVariant> bounds;
    for (int k = 0; found.record_count() > 0 && k < found.columns().size(); ++k) {
        const QVariant b = found.value_at(0, k);
        if (!b.isNull() && (bounds.empty() || b.toString() > bounds.back().toString())) bounds.push_back(b);
    }
    std::vector<db::reads> lists;
    for (size_t k = 0; k <= bounds.size(); ++k) {
        line_list part = l;
        if (k > 0 && k < bounds.size())
            part.where = with(l.where, u"%1 >= ? AND %1 < ?"_s.arg(key), {bounds[k - 1], bounds[k]});
        else if (k > 0)
            part.where = with(l.where, u"(%1 >= ? OR %1 IS NULL)"_s.arg(key), {bounds[k - 1]});
        else if (!bounds.empty())
            part.where = with(l.where, u"%1 < ?"_s.arg(key), {bounds[k]});
        lists.push_back({statement(d, part)});
    }
    std::vector<db::row_set> parts =
        db::query_beside(c, lists, [&](size_t list, std::vector<db::row_set>& rows) { each(list, rows.front()); });
    // The parts joined in order, their rows shared, not copied.
    db::row_set out = db::row_set(parts.front().columns(), {});
    for (db::row_set& r : parts) out.append(std::move(r));
    const auto [sql, values] = statement(d, l);
    out.remember_source(&c, sql, values);
    return out;
}

std::pair<QString, db::binds> sums_statement(const db::dialect& d, const line_list& l, const list_sums& s,
                                             std::optional<std::pair<qint64, qint64>> serials) {
    QStringList sums{u"COUNT(*)"_s};
    for (const list_sum& v : s.values) sums << u"SUM(%1)"_s.arg(v.as_numeric ? d.exact_number(v.value) : v.value);
    QString tables = tables_of(d, l, true);
    db::binds values;
    QString bounds;
    if (serials) {
        // The least and greatest value of each joining column among the range's documents, read
        // once (every document of the range's serials: a bound wide enough for those the
        // condition keeps); a range of no document joins nothing.
        const list_table& first = l.tables.front();
        for (size_t k = 0; k < s.joined_by.size(); ++k) {
            const auto& [joined, of] = s.joined_by[k];
            const QString bound = u"lb%1"_s.arg(k);
            tables +=
                u" CROSS JOIN (SELECT MIN(%1) AS least_value, MAX(%1) AS greatest_value FROM %2 %3 WHERE %4 > ? "
                "AND %4 <= ?) %5"_s.arg(of, d.quote(first.table), first.alias, s.serial, bound);
            values.insert(values.end(), {serials->first, serials->second});
            bounds += u" AND %1 >= %2.least_value AND %1 <= %2.greatest_value"_s.arg(joined, bound);
        }
    }
    QString sql = u"SELECT %1 FROM %2 WHERE %3"_s.arg(sums.join(u", "_s), tables, condition_of(l.where));
    values.insert(values.end(), l.where.values.begin(), l.where.values.end());
    if (serials) {
        // Bound on the lines too, so that their serial index finds them.
        sql += u" AND %1 > ? AND %1 <= ? AND %2 > ? AND %2 <= ?"_s.arg(s.serial, s.line_serial) + bounds;
        values.insert(values.end(), {serials->first, serials->second, serials->first, serials->second});
    }
    return {sql, values};
}

std::pair<db::row_set, list_totals> run_with_sums(db::connection& c, const line_list& l, const list_page& page,
                                                  const list_sums& s) {
    page_with_reads read = run_with_sums(c, l, page, s, {});
    return {std::move(read.page), std::move(read.totals)};
}

page_with_reads run_with_sums(db::connection& c, const line_list& l, const list_page& page, const list_sums& s,
                              const std::vector<grouped_read>& documents) {
    const db::dialect& d = c.sql();
    list_totals totals;
    totals.sums.resize(s.values.size());
    if (db::long_read_way_of(c) == db::long_read_way::slices) {
        // The lines are summed exactly while SQLite steps through them (its own SUM adds the
        // stored decimal texts as binary fractions), the year's documents in parts at once, each
        // part on its own. They are summed before the page is read: a list of no line reads no
        // page, where walking the documents by date for its first lines would step through the
        // whole period on one core and find none.
        QStringList read;
        for (const list_sum& v : s.values) read << v.value;
        if (read.isEmpty()) read << u"1"_s;
        std::vector<list_totals> parts(db::year_slices);
        for (list_totals& p : parts) p.sums.resize(s.values.size());
        const bound_filter& where = s.sliced.sql.isEmpty() ? l.where : s.sliced;
        db::each_row_in_slices(
            c, u"SELECT %1 FROM %2 WHERE %3"_s.arg(read.join(u", "_s), tables_of(d, l, true), condition_of(where)),
            where.values, l.tables.front().table, d.row_locator(l.tables.front().alias),
            [&](int slice, const db::streamed_row& r) {
                list_totals& mine = parts[size_t(slice)];
                ++mine.lines;
                __int128 v = 0;
                for (size_t k = 0; k < s.values.size(); ++k)
                    if (r.units(int(k), v)) mine.sums[k].add_units(v);
            },
            db::year_slices);
        for (const list_totals& p : parts) {
            totals.lines += p.lines;
            for (size_t k = 0; k < p.sums.size(); ++k) totals.sums[k] += p.sums[k];
        }
        page_with_reads out{run(c, l, list_page{page.from, totals.lines == 0 ? 0 : page.count}), std::move(totals), {}};
        for (const grouped_read& r : documents) out.reads.push_back(run(c, r));
        return out;
    }
    std::vector<db::reads> lists{planned_reads(d, l, statement(d, l, page))};
    const bool planned = lists.front().size() > 1;
    if (s.long_read) {
        // Most of a year's lines: summed in ranges of the documents' serials at once, each on a
        // connection of its own, the first page read beside them. Each line lies in one range. No
        // range is summed on the list's own connection: the server plans a statement it has run
        // there five times once for any values, and for a range of serials it then took each
        // line by its index, a third slower.
        const std::vector<qint64> bounds = serial_ranges(c.query(s.span.first, s.span.second), sum_parts);
        for (size_t n = 0; n + 1 < bounds.size(); ++n)
            lists.push_back({sums_statement(d, l, s, std::pair{bounds[n], bounds[n + 1]})});
    } else {
        // Beside the page, at once.
        lists.push_back({sums_statement(d, l, s)});
    }
    const size_t summed = lists.size();
    for (const grouped_read& r : documents) lists.push_back({statement(d, r)});
    std::vector<db::row_set> read = db::query_beside(c, lists);
    if (planned) {
        // The setting's reads around the page.
        read.erase(read.begin() + 2);
        read.erase(read.begin());
    }
    page_with_reads out;
    for (size_t n = 0; n < documents.size(); ++n) out.reads.push_back(statement_rows(documents[n], read[summed + n]));
    read.resize(summed);
    for (size_t n = 1; n < read.size(); ++n) {
        if (read[n].record_count() == 0) continue;
        totals.lines += read[n].value_at(0, 0).toLongLong();
        for (size_t k = 0; k < s.values.size(); ++k) totals.sums[k].add(read[n].value_at(0, int(k) + 1));
    }
    out.page = std::move(read[0]);
    out.totals = std::move(totals);
    return out;
}

}  // namespace reports::query

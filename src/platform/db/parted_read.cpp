/*
 * Runs one large read as several smaller statements at once and hands their rows to the caller's
 * callbacks as read_row, without building a row set. Both entry points branch on the back-end: a
 * server gets separate range queries through read_beside, otherwise the rows are stepped through
 * on slices or ranges with column buffers owned here. Unordered reads split the table by key range
 * or row number, while ordered reads split at the caller's bounds so that the readers' outputs
 * join into one sequence. Extra whole reads go in the same batch, numbered after the readers.
 */
#include "platform/db/parted_read.h"

#include <algorithm>

#include "platform/db/dialect.h"
#include "platform/db/reads_beside.h"
#include "platform/db/sliced_read.h"

namespace db {

namespace {

const QString part_mark = QStringLiteral("{part}");

}  // namespace

// The column count matters only to the stepped branch, which needs one text buffer per column. The
// buffers are reused from row to row, so a view taken from a row must be copied if it is to
// outlive the callback.
void each_read_row(connection& on, const QString& sql, const binds& values, int columns, const row_step& each) {
    if (on.sql().reads_on_server()) {
        read_pg_rows(on, sql, values, [&](const pg_rows& r) {
            for (int i = 0; i < r.count(); ++i) each(read_row(r, i));
        });
        return;
    }
    std::vector<column_texts> texts(static_cast<size_t>(columns));
    on.each_row(sql, values, [&](const streamed_row& r) { each(read_row(r, texts)); });
}

void each_row_in_parts(connection& c, const parted_read& r, const std::function<void(int part, const read_row&)>& each,
                       const std::vector<read_beside_parts>& beside) {
    // Zero or a negative count becomes one part, which keeps the divisions and buffer sizes below
    // valid.
    const int parts = std::max(r.parts, 1);
    if (c.sql().reads_on_server()) {
        // The span only decides how evenly the rows spread: a row outside it still falls into the
        // first or last part. If the read gives NULLs, both ends become 0.
        const row_set span = c.query(r.key_span.first, r.key_span.second);
        const std::vector<qint64> bounds =
            serial_bounds(span.value_at(0, 0).toLongLong(), span.value_at(0, 1).toLongLong(), parts);
        // Counted from the bounds rather than from the parts asked for, as neighbouring bounds
        // make one range each.
        const size_t ranges = bounds.size() - 1;
        // The outer bounds lie beyond any value of the key, of a whole number column of any width.
        const QString ranged =
            r.sql + QStringLiteral(" AND %1.%2 > CAST(? AS bigint) AND %1.%2 <= CAST(? AS bigint)").arg(r.alias, r.key);
        // The subquery's column within the part's bounds, written as numbers: the bounds are the
        // call's own, and the mark may stand before any of the read's values.
        auto within = [&](size_t list) {
            // Replacing works in place, so each call takes its own copy: readers share the
            // unmarked statement across threads.
            QString sql = ranged;
            return sql.replace(part_mark, r.key_within.isEmpty()
                                              ? QString()
                                              : QStringLiteral(" AND %1 > CAST(%2 AS bigint) AND %1 <= CAST(%3 AS bigint)")
                                                    .arg(r.key_within)
                                                    .arg(bounds[list])
                                                    .arg(bounds[list + 1]));
        };
        const size_t readers = r.readers > 0 ? std::min(size_t(r.readers), ranges) : ranges;
        // Rounded up so that no range is left over: 8 ranges for 3 readers give 3, 3 and 2. A last
        // reader may get none, as 4 ranges for 3 readers give 2, 2 and 0, and its loop then does
        // nothing.
        const size_t per_reader = (ranges + readers - 1) / readers;
        read_beside(c, readers + beside.size(), [&](connection& on, size_t list) {
            // The numbers run through the readers first: with 3 readers, list 3 is the first read
            // beside.
            if (list >= readers) {
                const read_beside_parts& b = beside[list - readers];
                each_read_row(on, b.sql, b.values, b.columns, b.each);
                return;
            }
            for (size_t part = list * per_reader; part < std::min(ranges, (list + 1) * per_reader); ++part) {
                // The two bounds must come last, since their placeholders are appended after the
                // caller's whole statement.
                binds values = r.values;
                values.push_back(bounds[part]);
                values.push_back(bounds[part + 1]);
                read_pg_rows(on, within(part), values, [&](const pg_rows& rows) {
                    for (int i = 0; i < rows.count(); ++i) each(int(part), read_row(rows, i));
                });
            }
        });
        return;
    }
    // One set of buffers per slice, because the slices fill them at the same time.
    std::vector<std::vector<column_texts>> texts(size_t(parts), std::vector<column_texts>(size_t(r.columns)));
    std::vector<std::vector<column_texts>> beside_texts;
    std::vector<read_beside_slices> slices_beside;
    // Reserved up front because the callbacks keep references to the elements, which a growing
    // vector would move.
    beside_texts.reserve(beside.size());
    for (const read_beside_parts& b : beside) {
        beside_texts.emplace_back(size_t(b.columns));
        std::vector<column_texts>& t = beside_texts.back();
        slices_beside.push_back({b.sql, b.values, [&t, &b](const streamed_row& row) { b.each(read_row(row, t)); }});
    }
    each_row_in_slices(
        c, QString(r.sql).remove(part_mark), r.values, r.table, c.sql().row_locator(r.alias),
        [&](int slice, const streamed_row& row) { each(slice, read_row(row, texts[size_t(slice)])); }, parts,
        slices_beside);
}

namespace {

// The consecutive parts of each reader: [first, end) of the parts.
std::vector<std::pair<size_t, size_t>> readers_parts(const ordered_read& r) {
    // Bounds separate parts, so there is one part more than bounds. With 7 bounds and 3 readers,
    // the 8 parts are shared as [0, 3), [3, 6) and [6, 8).
    const size_t parts = r.bounds.size() + 1;
    const size_t readers = r.readers > 0 ? std::min(size_t(r.readers), parts) : parts;
    const size_t per_reader = (parts + readers - 1) / readers;
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t first = 0; first < parts; first += per_reader) out.push_back({first, std::min(parts, first + per_reader)});
    return out;
}

// The read of the parts [first, end): its statement and values.
std::pair<QString, binds> range_read(const ordered_read& r, size_t first, size_t end) {
    QString sql = r.sql;
    binds values = r.values;
    // Lower bounds are inclusive and upper ones exclusive, so rows with equal keys stay in one
    // part. With 3 bounds, parts [1, 3) read from bounds[0] up to below bounds[2], and [2, 4) read
    // from bounds[1] with no upper limit.
    if (first > 0) {
        sql += QStringLiteral(" AND %1 >= ?").arg(r.key);
        values.push_back(r.bounds[first - 1]);
    }
    if (end <= r.bounds.size()) {
        sql += QStringLiteral(" AND %1 < ?").arg(r.key);
        values.push_back(r.bounds[end - 1]);
    }
    return {sql + QStringLiteral(" ORDER BY ") + r.order, values};
}

}  // namespace

// May be less than the readers asked for: 4 parts for 3 readers take two each and need only 2.
// Size per-reader state by this.
int ordered_readers(const ordered_read& r) { return int(readers_parts(r).size()); }

void each_row_in_order(connection& c, const ordered_read& r, const std::function<void(int reader, const read_row&)>& each,
                       const std::vector<read_beside_parts>& beside) {
    const std::vector<std::pair<size_t, size_t>> readers = readers_parts(r);
    if (c.sql().reads_on_server()) {
        // A part's answer is held whole until its rows are handed on: a reader's parts one after
        // another hold one part's at a time.
        read_beside(c, readers.size() + beside.size(), [&](connection& on, size_t list) {
            if (list >= readers.size()) {
                const read_beside_parts& b = beside[list - readers.size()];
                each_read_row(on, b.sql, b.values, b.columns, b.each);
                return;
            }
            // Parts run in ascending order on one connection, which keeps this reader's rows in
            // the overall order.
            for (size_t part = readers[list].first; part < readers[list].second; ++part) {
                const auto [sql, values] = range_read(r, part, part + 1);
                read_pg_rows(on, sql, values, [&](const pg_rows& rows) {
                    for (int i = 0; i < rows.count(); ++i) each(int(list), read_row(rows, i));
                });
            }
        });
        return;
    }
    // A stepped read holds no answer: each reader's parts are one range.
    std::vector<std::vector<column_texts>> texts(readers.size() + beside.size());
    std::vector<read_beside_slices> reads;
    // The buffers above have their final size already, so the references captured below stay
    // valid.
    reads.reserve(texts.size());
    for (size_t k = 0; k < readers.size(); ++k) {
        texts[k].resize(size_t(r.columns));
        auto [sql, values] = range_read(r, readers[k].first, readers[k].second);
        // The reader number is captured by value, as the loop has moved on by the time the reads
        // run.
        reads.push_back({std::move(sql), std::move(values), [&each, &t = texts[k], k](const streamed_row& row) {
                             each(int(k), read_row(row, t));
                         }});
    }
    for (size_t k = 0; k < beside.size(); ++k) {
        const read_beside_parts& b = beside[k];
        std::vector<column_texts>& t = texts[readers.size() + k];
        t.resize(size_t(b.columns));
        reads.push_back({b.sql, b.values, [&t, &b](const streamed_row& row) { b.each(read_row(row, t)); }});
    }
    each_row_at_once(c, reads);
}

}  // namespace db

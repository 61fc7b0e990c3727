/*
 * Helpers for summing invoice lines: they read small tables into lookups by code, find codes
 * quickly, and build the queries for serial ranges and rows by code. read_line_lookup gathers the
 * rows of each code as texts, and code_places then gives each code a small number, so that a
 * caller can keep its sums in a plain array. rows_by_code does a similar job with variant values
 * and one row per code.
 */
#include "reports/line_sums.h"

#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_set.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"

namespace reports {

using namespace Qt::StringLiterals;

namespace {

// Column 0 is the code and the rest are its values. Rows with a null code are left out; several
// rows of one code are kept in the order read. The texts are copied into strings of their own.
void add_line_lookup_row(line_lookup& lookup, const db::streamed_row& r) {
    if (r.is_null(0)) return;
    std::vector<std::string> v;
    for (int i = 1; i < r.columns(); ++i) v.emplace_back(r.text(i));
    lookup[std::string(r.text(0))].push_back(std::move(v));
}

}  // namespace

line_lookup read_line_lookup(db::connection& c, const QString& sql, const db::binds& values) {
    line_lookup out;
    c.each_row(sql, values, [&](const db::streamed_row& r) { add_line_lookup_row(out, r); });
    return out;
}

// Builds a hash table with open addressing. The width is a power of two, so the mask can replace a
// division, and at least twice the number of codes, so a free slot always ends a search: 20 codes
// get 64 slots. Only pointers to the lookup's entries are kept, so the lookup must outlive this
// object.
code_places::code_places(const line_lookup& lookup) {
    entries_.reserve(lookup.size());
    size_t width = 16;
    while (width < lookup.size() * 2) width *= 2;
    slots_.assign(width, 0);
    mask_ = width - 1;
    for (const auto& entry : lookup) {
        size_t at = std::hash<std::string_view>{}(entry.first) & mask_;
        while (slots_[at] != 0) at = (at + 1) & mask_;
        entries_.push_back(&entry);
        // Stores the place plus one, because 0 marks a free slot.
        slots_[at] = int(entries_.size());
    }
}

// Starts at the slot of the code's hash and steps on past other codes; a free slot means the code
// is absent and gives -1.
int code_places::find(std::string_view code) const {
    for (size_t at = std::hash<std::string_view>{}(code) & mask_;; at = (at + 1) & mask_) {
        const int place = slots_[at] - 1;
        if (place < 0) return -1;
        if (entries_[size_t(place)]->first == code) return place;
    }
}

// Removes the space character only, not tabs or line ends. The result points into the caller's
// text and is valid only as long as that is.
std::string_view trim_blanks(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

QString utf8_text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

// Cuts blanks at the end only: "  12 " becomes "  12".
QString code_text(const QVariant& v) {
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ') --n;
    t.truncate(n);
    return t;
}

std::pair<QString, db::binds> serial_span(int company, bool sale) {
    return {u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ? AND s.no_sanad IN (?, ?)"_s,
            {company, sale ? 1 : 2, sale ? 7 : 8}};
}

// Expects the one row that serial_span's query gives. Without matching invoices its MIN and MAX
// are null, and both bounds become 0.
std::vector<qint64> serial_ranges(const db::row_set& span, int parts) {
    return db::serial_bounds(span.value_at(0, 0).toLongLong(), span.value_at(0, 1).toLongLong(), parts);
}

// The key comes first in each row and `exprs` follow as written, so they must be SQL expressions
// that may use the alias t.
std::pair<QString, db::binds> code_rows_read(const db::dialect& d, int company, const QString& table,
                                             const QString& key, const QStringList& exprs) {
    return {
        QStringLiteral("SELECT t.%1, %2 FROM %3 t WHERE t.%4 = ?")
            .arg(d.quote(key), exprs.join(QStringLiteral(", ")), d.quote(table), d.quote(QStringLiteral("company"))),
        {company}};
}

namespace {

// The code filter is needed because the whole table may have been read. The first row of a code
// wins, and the key is dropped, so index 0 of the result is the first of `exprs`. Codes must match
// exactly, blanks included.
QHash<QString, QVector<QVariant>> rows_of_codes(const db::row_set& read, const QSet<QString>& codes) {
    QHash<QString, QVector<QVariant>> out;
    for (int i = 0; i < read.record_count(); ++i) {
        const QVector<QVariant>& row = read.row_at(i);
        const QString code = row[0].toString();
        if (!codes.contains(code) || out.contains(code)) continue;
        out.insert(code, QVector<QVariant>(row.begin() + 1, row.end()));
    }
    return out;
}

}  // namespace

QHash<QString, QVector<QVariant>> rows_by_code(db::connection& c, int company, const QString& table, const QString& key,
                                               const QStringList& exprs, const QSet<QString>& codes) {
    // Returning here also avoids an IN list with nothing in it.
    if (codes.isEmpty()) return {};
    auto [sql, b] = code_rows_read(c.sql(), company, table, key, exprs);
    // Many codes: the company's whole table in one statement costs less than binding them all.
    constexpr qsizetype most_bound = 500;
    // 500 codes are still bound one by one; from 501 on the condition is left out and
    // rows_of_codes does the picking. The codes are added after the company, in the order of their
    // question marks.
    if (codes.size() <= most_bound) {
        QStringList marks;
        for (const QString& code : codes) {
            marks << QStringLiteral("?");
            b.push_back(code);
        }
        sql += QStringLiteral(" AND t.%1 IN (%2)").arg(c.sql().quote(key), marks.join(QStringLiteral(", ")));
    }
    return rows_of_codes(c.query(sql, b), codes);
}

// The sum goes through exact_total and never through a double, so large totals keep all their
// digits.
QString exact_units_text(__int128 units) {
    core::exact_total t;
    t.add_units(units);
    return t.decimal_text();
}

}  // namespace reports

#include "reports/line_sums.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "platform/core/exact_total.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_set.h"
#include "platform/db/sliced_read.h"
#include "platform/db/streamed_row.h"

namespace reports {

using namespace Qt::StringLiterals;

line_lookup read_line_lookup(db::connection& c, const QString& sql, const db::binds& values) {
    line_lookup out;
    c.each_row(sql, values, [&](const db::streamed_row& r) { add_line_lookup_row(out, r); });
    return out;
}

void add_line_lookup_row(line_lookup& lookup, const db::streamed_row& r) {
    if (r.is_null(0)) return;
    std::vector<std::string> v;
    for (int i = 1; i < r.columns(); ++i) v.emplace_back(r.text(i));
    lookup[std::string(r.text(0))].push_back(std::move(v));
}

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
        slots_[at] = int(entries_.size());
    }
}

int code_places::find(std::string_view code) const {
    for (size_t at = std::hash<std::string_view>{}(code) & mask_;; at = (at + 1) & mask_) {
        const int place = slots_[at] - 1;
        if (place < 0) return -1;
        if (entries_[size_t(place)]->first == code) return place;
    }
}

std::string_view trim_blanks(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

QString utf8_text(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

QString code_text(const QVariant& v) {
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t[n - 1] == u' ') --n;
    t.truncate(n);
    return t;
}

qint64 middle_serial(db::connection& c, int company, bool sale) {
    const auto& [sql, values] = serial_span(company, sale);
    return serial_ranges(c.query(sql, values), 2)[1];
}

std::pair<QString, db::binds> serial_span(int company, bool sale) {
    return {u"SELECT MIN(s.serial), MAX(s.serial) FROM sale_book s WHERE s.company = ? AND s.no_sanad IN (?, ?)"_s,
            {company, sale ? 1 : 2, sale ? 7 : 8}};
}

std::vector<qint64> serial_ranges(const db::row_set& span, int parts) {
    return db::serial_bounds(span.value_at(0, 0).toLongLong(), span.value_at(0, 1).toLongLong(), parts);
}

std::pair<QString, db::binds> code_rows_read(const db::dialect& d, int company, const QString& table,
                                             const QString& key, const QStringList& exprs) {
    return {
        QStringLiteral("SELECT t.%1, %2 FROM %3 t WHERE t.%4 = ?")
            .arg(d.quote(key), exprs.join(QStringLiteral(", ")), d.quote(table), d.quote(QStringLiteral("company"))),
        {company}};
}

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

QHash<QString, QVector<QVariant>> rows_by_code(db::connection& c, int company, const QString& table, const QString& key,
                                               const QStringList& exprs, const QSet<QString>& codes) {
    if (codes.isEmpty()) return {};
    auto [sql, b] = code_rows_read(c.sql(), company, table, key, exprs);
    // Many codes: the company's whole table in one statement costs less than binding them all.
    constexpr qsizetype most_bound = 500;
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

QString exact_units_text(__int128 units) {
    core::exact_total t;
    t.add_units(units);
    return t.decimal_text();
}

line_figure summed_figure(const QString& column, const QString& type) {
    static const QRegularExpression decimal(QStringLiteral("^numeric\\(([0-9]+),([0-9]+)\\)$"));
    constexpr __int128 million = 1000000;
    line_figure out;
    if (type == QLatin1String("bigint") || type == QLatin1String("integer") || type == QLatin1String("smallint")) {
        out.sums = {QStringLiteral("SUM(CAST(%1 / 1000000000000000000 AS integer))").arg(column),
                    QStringLiteral("SUM(CAST(%1 / 1000000000 % 1000000000 AS integer))").arg(column),
                    QStringLiteral("SUM(CAST(%1 % 1000000000 AS integer))").arg(column)};
        out.units = {million * 1000000000 * 1000000000, million * 1000000000, million};
        return out;
    }
    const QRegularExpressionMatch m = decimal.match(type);
    if (m.hasMatch() && m.captured(1).toInt() <= 18 && m.captured(2).toInt() <= 2) {
        const QString hundredths = QStringLiteral("CAST(%1 * 100 AS bigint)").arg(column);
        out.sums = {QStringLiteral("SUM(CAST(%1 / 1000000000 AS integer))").arg(hundredths),
                    QStringLiteral("SUM(CAST(%1 % 1000000000 AS integer))").arg(hundredths)};
        out.units = {million / 100 * 1000000000, million / 100};
        return out;
    }
    out.sums = {QStringLiteral("SUM(%1)").arg(column)};
    out.units = {0};
    return out;
}

core::exact_total figure_sum(const line_figure& figure, const QVector<QVariant>& row, int& at) {
    core::exact_total t;
    for (const __int128 unit : figure.units) {
        const QVariant& v = row[at++];
        if (unit == 0) {
            t.add(v);
            continue;
        }
        core::exact_total part;  // a whole number of the part's units
        part.add(v);
        t.add_units(part.units() / 1000000 * unit);
    }
    return t;
}

QString figure_text(const line_figure& figure, const QVector<QVariant>& row, int& at) {
    return figure_sum(figure, row, at).decimal_text();
}

namespace {

// One text of each of `columns` of `table` (PostgreSQL's catalogue): `what` over the column's
// attribute `a`, joined through `join` where it names another catalogue.
QHash<QString, QString> column_texts(db::connection& c, const QString& table, const QStringList& columns,
                                     const QString& what, const QString& join) {
    QHash<QString, QString> out;
    if (columns.isEmpty()) return out;
    QStringList marks;
    db::binds values{table};
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        values.push_back(column);
    }
    const db::row_set read =
        c.query(QStringLiteral("SELECT a.attname, %1 FROM pg_attribute a %2 WHERE a.attrelid = to_regclass(?) AND "
                               "a.attnum > 0 AND NOT a.attisdropped AND a.attname IN (%3)")
                    .arg(what, join, marks.join(QStringLiteral(", "))),
                values);
    for (int i = 0; i < read.record_count(); ++i)
        out.insert(read.text_at(i, 0), read.text_at(i, 1));
    return out;
}

}  // namespace

QHash<QString, QString> column_types(db::connection& c, const QString& table, const QStringList& columns) {
    return column_texts(c, table, columns, QStringLiteral("format_type(a.atttypid, a.atttypmod)"), QString());
}

QHash<QString, QString> column_collations(db::connection& c, const QString& table, const QStringList& columns) {
    return column_texts(c, table, columns, QStringLiteral("l.collname"),
                        QStringLiteral("JOIN pg_collation l ON l.oid = a.attcollation"));
}

std::unordered_set<std::string> distinct_texts_in_slices(db::connection& c, const QString& sql,
                                                         const db::binds& values, const QString& table,
                                                         const QString& alias, int slices) {
    std::vector<std::unordered_set<std::string>> parts(size_t(std::max(slices, 1)));
    db::each_row_in_slices(
        c, sql, values, table, alias,
        [&](int slice, const db::streamed_row& r) {
            if (r.is_null(0)) return;
            std::unordered_set<std::string>& mine = parts[size_t(slice)];
            const std::string_view text = r.text(0);
            if (mine.find(std::string(text)) == mine.end()) mine.emplace(text);
        },
        slices);
    for (size_t n = 1; n < parts.size(); ++n) parts[0].merge(parts[n]);
    return std::move(parts[0]);
}

bool lines_as_stored(db::connection& c, int company, bool sale, const QString& header_where,
                     const db::binds& header_values, const QString& lines_sql, const db::binds& line_values,
                     const std::function<void(int part, const db::streamed_row& r, qint64 documents)>& each) {
    const qint64 kinds[2] = {sale ? 1 : 2, sale ? 7 : 8};
    auto slot_of = [&kinds](qint64 kind) { return kind == kinds[0] ? 0 : kind == kinds[1] ? 1 : -1; };
    auto version = [&] { return c.scalar(u"PRAGMA data_version"_s).toLongLong(); };
    const qint64 before = version();
    std::vector<std::pair<qint64, int>> documents;  // each document's serial and the slot of its kind
    bool odd = false;
    c.each_row(u"SELECT s.serial, s.no_sanad FROM sale_book s WHERE "_s + header_where, header_values,
               [&](const db::streamed_row& r) {
                   if (r.is_null(0)) return;  // joins no line
                   qint64 serial = 0, kind = 0;
                   if (!r.whole_number(0, serial) || !r.whole_number(1, kind) || slot_of(kind) < 0) {
                       odd = true;
                       return;
                   }
                   documents.emplace_back(serial, slot_of(kind));
               });
    if (odd) return false;
    if (documents.empty()) return true;
    const db::row_set book =
        c.query(u"SELECT (SELECT MIN(rowid) FROM sale_book), (SELECT MAX(rowid) FROM sale_book)"_s);
    const qint64 span = book.value_at(0, 1).toLongLong() - book.value_at(0, 0).toLongLong() + 1;
    if (qint64(documents.size()) * 3 < span) return false;
    // How many documents hold each serial and kind. A year's serials are mostly consecutive
    // numbers: then each has its slots in a table from the least of them.
    qint64 lo = documents[0].first, hi = lo;
    for (const auto& [serial, slot] : documents) {
        lo = std::min(lo, serial);
        hi = std::max(hi, serial);
    }
    const bool dense = __int128(hi) - lo < __int128(documents.size()) * 8;
    std::vector<int> by_slot(dense ? size_t(hi - lo + 1) * 2 : 0, 0);
    std::unordered_map<qint64, std::array<int, 2>> by_serial;
    for (const auto& [serial, slot] : documents) {
        if (dense)
            ++by_slot[size_t(serial - lo) * 2 + size_t(slot)];
        else
            ++by_serial[serial][size_t(slot)];
    }
    documents = {};
    auto held = [&](qint64 serial, int slot) {
        if (dense) return serial < lo || serial > hi ? 0 : by_slot[size_t(serial - lo) * 2 + size_t(slot)];
        const auto found = by_serial.find(serial);
        return found == by_serial.end() ? 0 : found->second[size_t(slot)];
    };
    std::vector<char> odd_lines(db::year_slices, 0);
    db::binds values{company, kinds[0], kinds[1]};
    values.insert(values.end(), line_values.begin(), line_values.end());
    db::each_row_in_slices(
        c, lines_sql, values, u"sale_book_radif"_s, u"sr.rowid"_s,
        [&](int part, const db::streamed_row& r) {
            if (r.is_null(0)) return;  // joins no document
            qint64 serial = 0, kind = 0;
            if (!r.whole_number(0, serial) || !r.whole_number(1, kind)) {
                odd_lines[size_t(part)] = 1;
                return;
            }
            const int slot = slot_of(kind);
            if (slot < 0) return;
            if (const int n = held(serial, slot); n > 0) each(part, r, n);
        },
        db::year_slices);
    for (const char o : odd_lines)
        if (o) return false;
    return version() == before;
}

}  // namespace reports

/*
 * Collects report conditions as an ordered list of parts beside a flat list of bound values, and
 * renders them as SQL text on request. The two lists must stay in step: a part takes as many
 * values as its count, in the order added, because both the placeholders and written_length rely
 * on position alone. Column names are checked against the constructor's list when a clause is
 * added, and their shape is checked again when the text is built. where and where_unindexed share
 * one rendering, so the same values bind to either.
 */
#include "reports/report_filter.h"

#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

#include "platform/db/sql_text.h"

namespace reports {

report_filter::report_filter(QStringList columns) : columns_(std::move(columns)) {
    // Lower case makes the later lookups ignore case, and column_sql accepts lower-case names
    // only.
    for (QString& c : columns_) c = c.toLower();
}

void report_filter::add(const QString& column, op how, const QVariant& value) {
    // Thrown before either list changes, so a refused clause leaves the filter as it was. A list
    // must come through add_in, since the part pushed here counts exactly one value.
    if (!columns_.contains(column.toLower()) || how == op::in_list)
        throw std::invalid_argument("report filter: column not in the screen's list");
    parts_.push_back({column.toLower(), how, QString(), 1});
    values_.push_back(how == op::contains ? QVariant(db::contains_pattern(value.toString())) : value);
}

void report_filter::add_mark(const QString& column, qint64 value) {
    add(column, op::eq, value);
    // Relies on add having just pushed this mark's part at the back.
    parts_.back().empty_as_zero = value == 0;
}

void report_filter::add_in(const QString& column, const QVariantList& values) {
    if (!columns_.contains(column.toLower())) throw std::invalid_argument("report filter: column not in the screen's list");
    if (values.isEmpty()) {
        // With no column this part is treated as a fixed clause, and its count of 0 means it takes
        // no value from the list.
        parts_.push_back({QString(), op::eq, QStringLiteral("1 = 0"), 0});
        return;
    }
    parts_.push_back({column.toLower(), op::in_list, QString(), int(values.size())});
    for (const QVariant& v : values) values_.push_back(v);
}

void report_filter::add_fixed(const QString& sql, const db::binds& values) {
    parts_.push_back({QString(), op::eq, sql, int(values.size())});
    values_.insert(values_.end(), values.begin(), values.end());
}

void report_filter::compare_as_numbers(const QStringList& columns) {
    for (const QString& c : columns) {
        if (!columns_.contains(c.toLower())) throw std::invalid_argument("report filter: column not in the screen's list");
        // Read only when the text is built, so clauses added earlier on these columns are cast
        // too.
        numeric_ << c.toLower();
    }
}

QString report_filter::column_sql(const db::dialect& d, const QString& column) const {
    // Splits "s.person" into alias "s" and name "person"; only the name is quoted. An alias holds
    // letters only, so "s1.person" throws.
    static const QRegularExpression shape(QStringLiteral("^(?:([a-z]+)\\.)?([a-z_][a-z0-9_]*)$"));
    const auto m = shape.match(column);
    if (!m.hasMatch()) throw std::invalid_argument("report filter: malformed column");
    const QString alias = m.captured(1);
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + d.quote(m.captured(2));
}

QString report_filter::where(const db::dialect& d) const {
    const QStringList out = clauses(d);
    return out.isEmpty() ? QStringLiteral("1 = 1") : out.join(QStringLiteral(" AND "));
}

QString report_filter::where_unindexed(const db::dialect& d) const {
    QStringList out = clauses(d);
    // A comparison with NULL becomes false instead of NULL; WHERE drops the row either way.
    for (QString& clause : out) clause = QLatin1Char('(') + clause + QStringLiteral(") IS TRUE");
    return out.isEmpty() ? QStringLiteral("1 = 1") : out.join(QStringLiteral(" AND "));
}

QStringList report_filter::clauses(const db::dialect& d) const {
    QStringList out;
    for (const part& p : parts_) {
        if (p.column.isEmpty()) {
            // The parentheses keep an OR inside the fixed text from mixing with the joining ANDs.
            out << QLatin1Char('(') + p.sql + QLatin1Char(')');
            continue;
        }
        // LIKE matches text, so pattern clauses keep the bare column.
        const bool number = numeric_.contains(p.column) && p.how != op::like && p.how != op::contains;
        const QString c = number ? QStringLiteral("CAST(%1 AS NUMERIC)").arg(column_sql(d, p.column))
                                 : column_sql(d, p.column);
        switch (p.how) {
            case op::eq:
                // The column appears twice but the placeholder once, so the part still takes a
                // single value.
                out << (p.empty_as_zero ? QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(c) : c + QStringLiteral(" = ?"));
                break;
            case op::ne: out << c + QStringLiteral(" <> ?"); break;
            case op::ge: out << c + QStringLiteral(" >= ?"); break;
            case op::le: out << c + QStringLiteral(" <= ?"); break;
            case op::gt: out << c + QStringLiteral(" > ?"); break;
            case op::lt: out << c + QStringLiteral(" < ?"); break;
            case op::like: out << c + QStringLiteral(" LIKE ?"); break;
            case op::contains: out << c + QStringLiteral(" LIKE ? ESCAPE '\\'"); break;
            case op::in_list:
                out << c + QStringLiteral(" IN (") + QStringList(p.count, QStringLiteral("?")).join(QStringLiteral(", ")) +
                           QLatin1Char(')');
                break;
        }
    }
    return out;
}

int report_filter::written_length() const {
    // A value as it stands inside the argument: a number as its digits, a text between two
    // doubled quotes with each of its own quotes written four times.
    auto literal = [](const QVariant& v) -> qsizetype {
        const auto type = v.typeId();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
            type == QMetaType::UInt || type == QMetaType::ULongLong)
            return v.toString().size();
        const QString t = v.toString();
        // O'Neil has 6 characters: 4 for the outer quotes and 3 more for its own give 13. A null
        // value counts as 4.
        return 4 + t.size() + 3 * t.count(QLatin1Char('\''));
    };
    static const QHash<int, int> op_width = {{int(op::eq), 3},  {int(op::ne), 4},   {int(op::ge), 4},
                                             {int(op::le), 4},  {int(op::gt), 3},   {int(op::lt), 3},
                                             {int(op::like), 6}, {int(op::contains), 6}};
    qsizetype n = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const part& p = parts_[i];
        if (i > 0) n += 5;  // " and "
        if (p.column.isEmpty()) {
            // A fixed clause: its text, each placeholder standing for its value.
            n += p.sql.size() - p.count;
            for (int k = 0; k < p.count; ++k) n += literal(values_[next++]);
            continue;
        }
        n += p.column.size();
        if (p.how == op::in_list) {
            n += 6;  // " in ( "
            // Each value after the first adds 3 for its separator.
            for (int k = 0; k < p.count; ++k) n += literal(values_[next++]) + (k > 0 ? 3 : 0);
            n += 2;
            continue;
        }
        // For example, s.person equal to the number 12 gives 8 + 3 + 2 = 13.
        n += op_width.value(int(p.how)) + literal(values_[next++]);
    }
    return int(n);
}

}  // namespace reports

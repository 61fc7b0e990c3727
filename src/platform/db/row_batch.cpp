#include "platform/db/row_batch.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <algorithm>
#include <optional>

#include "platform/db/copy_in.h"
#include "platform/db/pg_values.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/write_group.h"

namespace db {

// How the rows of a batch go by COPY: the table and columns of its INSERT, and for each column
// the constant the row gives it, or nothing where the row binds the next of its values.
struct copy_plan {
    QString table;
    QStringList columns;
    std::vector<std::optional<QByteArray>> fixed;  // COPY's text of each column's constant
    // Per column: its type reads a number's decimal text as the INSERT reads the number. Read
    // from the catalogue before the first COPY.
    std::optional<std::vector<bool>> decimal;
    bool refused = false;  // a value of this batch cannot go by COPY: INSERTs from then on
};

namespace {

// Values held before the rows go by COPY at once, and the fewest a flush sends by COPY rather
// than by INSERTs (below that the few INSERTs cost less than the round trips of a COPY).
constexpr size_t copy_at = 100000;
constexpr size_t copy_from = 10000;

int marks_in(const QString& row) {
    return int(row.count(QLatin1Char('?')));
}

// A table or column name of the INSERT as the dialect writes it (in lower case, quoted or not).
std::optional<QString> plain_name(QStringView token) {
    token = token.trimmed();
    if (token.size() >= 2 && token.startsWith(u'"') && token.endsWith(u'"')) {
        QString name = token.mid(1, token.size() - 2).toString();
        if (name.isEmpty() || name.contains(u'"') || name != name.toLower())
            return std::nullopt;
        return name;
    }
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!bare.match(token).hasMatch()) return std::nullopt;
    return token.toString().toLower();
}

// The parts of a row's text between its commas, a comma inside quotes kept.
QStringList row_parts(QStringView inside) {
    QStringList parts;
    QString current;
    bool quoted = false;
    for (const QChar ch : inside) {
        if (ch == u'\'') quoted = !quoted;
        if (ch == u',' && !quoted) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += ch;
        }
    }
    parts << current.trimmed();
    return parts;
}

// The plan of a batch whose INSERT names one table and its columns and whose row gives each
// column a `?` or a plain constant (NULL, a whole number, a quoted text without escapes), which
// COPY reads from its text as the INSERT reads it; none for any other.
std::unique_ptr<copy_plan> plan_of(const QString& head, const QString& row, int marks) {
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+("[^"]+"|[A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QRegularExpressionMatch m = insert.match(head);
    const QString trimmed_row = row.trimmed();
    if (!m.hasMatch() || marks == 0 || !trimmed_row.startsWith(u'(') || !trimmed_row.endsWith(u')')) return nullptr;
    auto plan = std::make_unique<copy_plan>();
    const std::optional<QString> table = plain_name(m.capturedView(1));
    if (!table) return nullptr;
    plan->table = *table;
    for (const QString& column : m.captured(2).split(u',')) {
        const std::optional<QString> name = plain_name(column);
        if (!name) return nullptr;
        plan->columns << *name;
    }
    const QStringList parts = row_parts(QStringView(trimmed_row).mid(1, trimmed_row.size() - 2));
    if (parts.size() != plan->columns.size()) return nullptr;
    int bound = 0;
    for (const QString& part : parts) {
        if (part == u"?") {
            ++bound;
            plan->fixed.emplace_back();
        } else if (part.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            plan->fixed.emplace_back(QByteArrayLiteral("\\N"));
        } else if (whole.match(part).hasMatch()) {
            plan->fixed.emplace_back(part.toLatin1());
        } else if (part.size() >= 2 && part.startsWith(u'\'') && part.endsWith(u'\'') && !part.contains(u'\\')) {
            QString text = part.mid(1, part.size() - 2);
            // Inside, every quote is one of a doubled pair.
            if (text.count(QStringLiteral("''")) * 2 != text.count(u'\'')) return nullptr;
            text.replace(QStringLiteral("''"), QStringLiteral("'"));
            QByteArray out;
            copy_in::append_text(out, text.toUtf8());
            plan->fixed.emplace_back(out);
        } else {
            return nullptr;
        }
    }
    if (bound != marks) return nullptr;
    return plan;
}

// Reads from the catalogue whether the plan's table takes a COPY (a table, not a view), and which
// of its columns take a number's decimal text as its value (the INSERT reads a number with a
// fraction as a decimal constant: into a whole-number column it rounds it, where COPY would
// refuse the text). False when the table is none that COPY writes.
bool read_catalogue(connection& c, copy_plan& plan) {
    const row_set types = c.query(
        QStringLiteral("SELECT a.attname, t.typname FROM pg_catalog.pg_class r "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = r.oid "
                       "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
                       "WHERE r.oid = to_regclass(?) AND r.relkind IN ('r', 'p') AND a.attnum > 0 "
                       // The server takes no COPY into a table whose row policies bind the login.
                       "AND NOT row_security_active(r.oid) "
                       "AND NOT a.attisdropped"),
        {c.sql().quote(plan.table)});
    if (types.record_count() == 0) return false;
    QHash<QString, QString> type_of;
    for (int r = 0; r < types.record_count(); ++r)
        type_of.insert(types.value_at(r, 0).toString(), types.value_at(r, 1).toString());
    std::vector<bool> decimal;
    for (const QString& column : plan.columns) {
        const QString type = type_of.value(column);
        decimal.push_back(type == u"numeric" || type == u"float8" || type == u"float4");
    }
    plan.decimal = std::move(decimal);
    return true;
}

// A number with a fraction as the driver writes it, when that is a plain decimal text.
std::optional<QByteArray> decimal_text(const QSqlDriver& driver, const QVariant& v) {
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return std::nullopt;
    const QByteArray literal = pg_literal(driver, v).toLatin1();
    static const QRegularExpression number(QStringLiteral(R"(^-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?$)"));
    if (!number.match(QString::fromLatin1(literal)).hasMatch()) return std::nullopt;
    return literal;
}

// Appends COPY's text of `v`, bound for the plan's column `k`, as the INSERT would bind it (see
// pg_text_value); false when the column would read that text otherwise than the INSERT reads the
// value. `text` is room for the conversion.
bool append_bound(QByteArray& out, const QSqlDriver& driver, const copy_plan& plan, size_t k, const QVariant& v,
                  QByteArray& text) {
    bool null = false;
    text.resize(0);
    if (pg_text_value(driver, v, text, null)) {
        if (null) {
            out += "\\N";
            return true;
        }
        // A bound text ends at its first NUL (libpq sends each value as a C string).
        const qsizetype nul = text.indexOf('\0');
        if (nul >= 0) text.truncate(nul);
        copy_in::append_text(out, text);
        return true;
    }
    const std::optional<QByteArray> decimal = decimal_text(driver, v);
    if (!decimal || !(*plan.decimal)[k]) return false;
    out += *decimal;
    return true;
}

// Whether every held value goes by COPY as the INSERT would bind it. Texts, whole numbers, truth
// values and NULL always do; each other value is tried.
bool all_fit(const QSqlDriver& driver, const copy_plan& plan, const binds& held, int per_row) {
    QByteArray scratch, text;
    std::vector<size_t> bound;  // the column of each of a row's values
    for (size_t k = 0; k < plan.fixed.size(); ++k)
        if (!plan.fixed[k]) bound.push_back(k);
    for (size_t i = 0; i < held.size(); ++i) {
        const QVariant& v = held[i];
        switch (v.typeId()) {
            case QMetaType::UnknownType:
            case QMetaType::QString:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::UShort:
            case QMetaType::Bool:
                continue;
            default:
                scratch.resize(0);
                if (!append_bound(scratch, driver, plan, bound[i % size_t(per_row)], v, text)) return false;
        }
    }
    return true;
}

// Appends the held rows [`from`, `to`) in COPY's text form.
void append_rows(QByteArray& out, const QSqlDriver& driver, const copy_plan& plan, const binds& held, int per_row,
                 size_t from, size_t to, QByteArray& text) {
    const size_t columns = plan.fixed.size();
    for (size_t row = from; row < to; ++row) {
        size_t next = row * size_t(per_row);
        for (size_t k = 0; k < columns; ++k) {
            if (k > 0) out += '\t';
            if (plan.fixed[k]) {
                out += *plan.fixed[k];
            } else if (!append_bound(out, driver, plan, k, held[next++], text)) {
                throw db_error(QStringLiteral("مقداري از رديف‌ها نوشتني نيست."), {}, plan.table);
            }
        }
        out += '\n';
    }
}

}  // namespace

row_batch::row_batch(connection& c, const QString& head, const QString& row) : row_batch(c, nullptr, head, row) {}

row_batch::row_batch(write_group& group, const QString& head, const QString& row)
    : row_batch(group.conn(), &group, head, row) {}

row_batch::row_batch(connection& c, write_group* group, const QString& head, const QString& row)
    : c_(c), group_(group), head_(head), row_(row) {
    per_row_ = marks_in(row);
    if (c.kind() == backend::sqlite) {
        one_ = std::make_unique<statement>(c, head + QStringLiteral(" VALUES ") + row);
    } else {
        // Up to 100 rows a statement, and never more values than the protocol can bind.
        chunk_ = per_row_ == 0 ? 100 : std::clamp(60000 / per_row_, 1, 100);
        // A group's writes go as one statement, which a COPY cannot join.
        if (!group_) copy_ = plan_of(head, row, per_row_);
    }
}

row_batch::~row_batch() = default;

void row_batch::add(const binds& values) {
    if (one_) {
        one_->exec(values);
        return;
    }
    if (int(values.size()) != per_row_)
        throw db_error(QStringLiteral("شمار مقدارها (%1) با دستور (%2) نمی‌خواند.").arg(values.size()).arg(per_row_), {},
                       head_);
    held_.insert(held_.end(), values.begin(), values.end());
    ++held_rows_;
    if (copy_ && !copy_->refused) {
        if (held_.size() >= copy_at) flush();
    } else if (held_rows_ == chunk_) {
        flush();
    }
}

void row_batch::flush() {
    if (held_rows_ == 0) return;
    if (copy_ && !copy_->refused && held_.size() >= copy_from) {
        const QSqlDriver& driver = *c_.handle().driver();
        if ((copy_->decimal || read_catalogue(c_, *copy_)) && all_fit(driver, *copy_, held_, per_row_)) {
            binds values;
            values.swap(held_);
            const size_t rows = size_t(held_rows_);
            held_rows_ = 0;
            // The rows go now, after the writes the connection holds (see copy_in), in parts as
            // they are written out, so that the server reads one part while the next is made. A
            // failure dooms the transaction.
            copy_in copy(c_, copy_->table, copy_->columns);
            constexpr qsizetype part_size = 256 * 1024;
            QByteArray part, text;
            part.reserve(part_size + 64 * 1024);
            for (size_t row = 0; row < rows;) {
                const size_t to = std::min(rows, row + 64);
                append_rows(part, driver, *copy_, values, per_row_, row, to, text);
                row = to;
                if (part.size() >= part_size || row == rows) {
                    copy.add_text(part);
                    part.resize(0);
                }
            }
            copy.finish();
            return;
        }
        copy_->refused = true;
    }
    // As multi-row INSERTs of up to `chunk` rows each.
    binds values;
    values.swap(held_);
    const int rows = held_rows_;
    held_rows_ = 0;
    QString full;  // the text of a statement of `chunk` rows, made once
    for (int from = 0; from < rows; from += chunk_) {
        const int n = std::min(chunk_, rows - from);
        QString sql;
        if (n == chunk_ && !full.isEmpty()) {
            sql = full;
        } else {
            sql = head_ + QStringLiteral(" VALUES ");
            sql.reserve(sql.size() + n * (row_.size() + 2));
            for (int i = 0; i < n; ++i) {
                if (i > 0) sql += QStringLiteral(", ");
                sql += row_;
            }
            if (n == chunk_) full = sql;
        }
        binds part;
        if (from == 0 && n == rows) {
            part.swap(values);
        } else {
            const auto first = values.begin() + qsizetype(from) * per_row_;
            part.assign(std::make_move_iterator(first), std::make_move_iterator(first + qsizetype(n) * per_row_));
        }
        // Sent with the group, or else with the connection's next statement where it can (see
        // connection::exec_later).
        if (group_)
            group_->add(sql, part);
        else
            c_.exec_later(sql, part);
    }
}

}  // namespace db

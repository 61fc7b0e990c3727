#include "platform/db/numbering.h"

#include <QStringList>
#include <algorithm>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering_steps.h"
#include "platform/db/reused_plans.h"
#include "platform/db/row_set.h"

namespace db {

QString equals_any(const dialect& d, const QString& quoted_column, const QVariant& value, binds& values) {
    Q_UNUSED(d);
    if (value.typeId() != QMetaType::QVariantList) {
        values.push_back(value);
        return quoted_column + QStringLiteral(" = ?");
    }
    const QVariantList list = value.toList();
    QStringList marks;
    for (const QVariant& v : list) {
        values.push_back(v);
        marks << QStringLiteral("?");
    }
    return quoted_column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

namespace {

// The kind as the lock names it: several kinds sharing a sequence are one lock.
QString kind_text(const QVariant& kind) {
    if (kind.typeId() != QMetaType::QVariantList) return kind.toString();
    QStringList parts;
    for (const QVariant& v : kind.toList()) parts << v.toString();
    return parts.join(QLatin1Char(','));
}

// The name of the numbering lock of `key` and the company it is held for.
std::pair<QString, int> lock_name(const serial_key& key) {
    const QString lock_key =
        key.table.toLower() + QLatin1Char('/') + key.kind_column.toLower() + QLatin1Char('=') + kind_text(key.kind) +
        (key.record_column.isEmpty()
             ? QString()
             : QLatin1Char('/') + key.record_column.toLower() + QLatin1Char('=') + key.record.toString());
    return {lock_key, key.company_column.isEmpty() ? 0 : key.company};
}

// What the transaction remembers once it holds the lock named `lock_key` for `company`.
QString lock_memo(const QString& lock_key, int company) {
    return QStringLiteral("lock:") + lock_key + QLatin1Char('#') + QString::number(company);
}

void require_transaction(const connection& c) {
    if (c.transaction_depth() == 0)
        throw db_error(
            QStringLiteral("شماره سند فقط درون تراکنش ذخیره گرفته می‌شود."));
}

// Takes the locks named by `locks` (lock key, company), in their order, each once per
// transaction (a lock is held to its end: taking it again would only cost a round trip); those
// not held yet in one round trip.
// The locks of `locks` this transaction does not hold yet.
std::vector<std::pair<QString, int>> not_held(const connection& c, const std::vector<std::pair<QString, int>>& locks) {
    std::vector<std::pair<QString, int>> wanted;
    for (const auto& [lock_key, company] : locks)
        if (!c.remembered(lock_memo(lock_key, company)).isValid()) wanted.emplace_back(lock_key, company);
    return wanted;
}

void remember_held(connection& c, const std::vector<std::pair<QString, int>>& locks) {
    for (const auto& [lock_key, company] : locks) c.remember(lock_memo(lock_key, company), true);
}

void take_locks(connection& c, const std::vector<std::pair<QString, int>>& locks) {
    require_transaction(c);
    const std::vector<std::pair<QString, int>> wanted = not_held(c, locks);
    if (wanted.empty()) return;
    c.sql().lock_numbering(c, wanted);
    remember_held(c, wanted);
}

void take_lock(connection& c, const QString& lock_key, int company) {
    take_locks(c, {{lock_key, company}});
}

QString renumbering_key(const QString& lock_key) {
    return QStringLiteral("renumbering:") + lock_key;
}

}  // namespace

void lock_serials(connection& c, const serial_key& key) {
    const auto [lock_key, company] = lock_name(key);
    take_lock(c, lock_key, company);
}

std::pair<QString, binds> advisory_lock_statement(const std::vector<std::pair<QString, int>>& locks) {
    // The server works out a select list from left to right, so the locks come in their order.
    QStringList calls;
    binds values;
    for (const auto& [key, company] : locks) {
        calls << QStringLiteral("pg_advisory_xact_lock(hashtext(?), ?)");
        values.push_back(key);
        values.push_back(company);
    }
    return {QStringLiteral("SELECT ") + calls.join(QStringLiteral(", ")), values};
}

namespace {

// A value as the name of kept rows tells it: its type, whether it is null, and its text (the
// values of a list one by one).
void add_value(QString& name, const QVariant& v) {
    name += QString::number(v.typeId()) + (v.isNull() ? QStringLiteral("n") : QStringLiteral("v"));
    if (v.typeId() == QMetaType::QVariantList) {
        const QVariantList list = v.toList();
        name += QString::number(list.size()) + QLatin1Char('[');
        for (const QVariant& item : list) add_value(name, item);
        name += QLatin1Char(']');
        return;
    }
    const QString text = v.toString();
    name += QString::number(text.size()) + QLatin1Char(':') + text;
}

// The name under which a transaction keeps the rows of `reads` read ahead under `locks`: every
// lock, every read's text and every value, each text preceded by its length, so that two
// different sets of locks and reads never share one.
QString kept_rows_name(const std::vector<std::pair<QString, int>>& locks, const std::vector<std::pair<QString, binds>>& reads) {
    QString name = QStringLiteral("rows ahead:");
    auto add_text = [&name](const QString& t) { name += QString::number(t.size()) + QLatin1Char(':') + t; };
    for (const auto& [lock_key, company] : locks) {
        add_text(lock_key);
        name += QString::number(company) + QLatin1Char(';');
    }
    for (const auto& [sql, values] : reads) {
        add_text(sql);
        name += QString::number(values.size()) + QLatin1Char('(');
        for (const QVariant& v : values) add_value(name, v);
        name += QLatin1Char(')');
    }
    return name;
}

// Set while the transaction keeps rows read ahead (so that a writer without any does not name its reads).
const QString rows_kept = QStringLiteral("rows ahead");

std::vector<std::pair<QString, int>> lock_names(const std::vector<serial_key>& keys) {
    std::vector<std::pair<QString, int>> locks;
    locks.reserve(keys.size());
    for (const serial_key& key : keys) locks.push_back(lock_name(key));
    return locks;
}

// Takes `locks` (lock key, company), in their order, those this transaction does not hold yet,
// then runs `reads`: one round trip on PostgreSQL. On PostgreSQL the locks and reads of `later`
// follow in the same round trip, and their rows are kept (see lock_and_read).
std::vector<row_set> take_locks_and_read(connection& c, const std::vector<std::pair<QString, int>>& locks,
                                         const std::vector<std::pair<QString, binds>>& reads,
                                         const std::vector<locks_and_reads>& all_later) {
    require_transaction(c);
    std::vector<locks_and_reads> later;
    if (c.kind() == backend::postgres)
        for (const locks_and_reads& l : all_later)
            if (!l.empty()) later.push_back(l);
    if (c.kind() == backend::postgres && later.empty() && c.remembered(rows_kept).isValid()) {
        // The rows of exactly these locks and reads, read ahead by this transaction.
        const QString name = kept_rows_name(locks, reads);
        const QVariant kept = c.remembered(name);
        if (kept.isValid() && not_held(c, locks).empty()) {
            c.remember(name, QVariant());
            return kept.value<std::vector<row_set>>();
        }
    }
    std::vector<std::pair<QString, int>> all = locks;
    for (const locks_and_reads& l : later)
        for (const auto& lock : lock_names(l.keys))
            if (std::find(all.begin(), all.end(), lock) == all.end()) all.push_back(lock);
    const std::vector<std::pair<QString, int>> wanted = not_held(c, all);
    if (c.kind() != backend::postgres) {
        take_locks(c, wanted);
        return c.query_all(reads);
    }
    if (wanted.empty() && later.empty()) return c.query_all(reads);
    // The lock statement runs first and the reads after it has the locks, in one round trip.
    std::vector<std::pair<QString, binds>> statements;
    if (!wanted.empty()) statements.push_back(advisory_lock_statement(wanted));
    statements.insert(statements.end(), reads.begin(), reads.end());
    // The writers' reads are keyed reads of their highest numbers, whose one plan fits every value:
    // each is planned once on this connection (PostgreSQL planned one of them again on every save,
    // at more than its run's cost).
    std::vector<std::pair<QString, binds>> writers;
    for (const locks_and_reads& l : later) writers.insert(writers.end(), l.reads.begin(), l.reads.end());
    if (!writers.empty()) writers = reused_plans::around(writers);
    statements.insert(statements.end(), writers.begin(), writers.end());
    std::vector<row_set> got = c.query_all(statements);
    remember_held(c, wanted);
    auto at = got.begin() + (wanted.empty() ? 0 : 1);
    std::vector<row_set> own(std::make_move_iterator(at), std::make_move_iterator(at + std::ptrdiff_t(reads.size())));
    at += std::ptrdiff_t(reads.size());
    if (!writers.empty()) ++at;  // the change of the setting
    for (const locks_and_reads& l : later) {
        const auto end = at + std::ptrdiff_t(l.reads.size());
        c.remember(kept_rows_name(lock_names(l.keys), l.reads),
                   QVariant::fromValue(std::vector<row_set>(std::make_move_iterator(at), std::make_move_iterator(end))));
        at = end;
    }
    if (!later.empty()) c.remember(rows_kept, true);
    return own;
}

}  // namespace

std::vector<row_set> lock_and_read(connection& c, const std::vector<serial_key>& keys,
                                   const std::vector<std::pair<QString, binds>>& reads,
                                   const std::vector<locks_and_reads>& later) {
    return take_locks_and_read(c, lock_names(keys), reads, later);
}

std::vector<row_set> lock_renumbering_serials_and_read(connection& c, const serial_key& key,
                                                       const std::vector<std::pair<QString, binds>>& reads,
                                                       const std::vector<locks_and_reads>& later) {
    const auto [lock_key, company] = lock_name(key);
    return take_locks_and_read(c, {{renumbering_key(lock_key), company}, {lock_key, company}}, reads, later);
}

bool holds_serials(const connection& c, const serial_key& key) {
    const auto [lock_key, company] = lock_name(key);
    return c.remembered(lock_memo(lock_key, company)).isValid();
}

bool lock_serials_within(connection& c, const serial_key& key, int milliseconds) {
    if (c.kind() == backend::sqlite) {
        lock_serials(c, key);
        return true;
    }
    require_transaction(c);
    if (holds_serials(c, key)) return true;
    try {
        // For this wait only: the setting goes back to the session's own at once.
        c.exec(QStringLiteral("SET LOCAL lock_timeout = %1").arg(std::max(1, milliseconds)));
        lock_serials(c, key);
        c.exec(QStringLiteral("SET LOCAL lock_timeout = DEFAULT"));
        return true;
    } catch (const db_error&) {
        return false;
    }
}

void lock_renumbering(connection& c, const serial_key& key) {
    const auto [lock_key, company] = lock_name(key);
    take_lock(c, renumbering_key(lock_key), company);
}

void lock_renumbering_and_serials(connection& c, const serial_key& key) {
    const auto [lock_key, company] = lock_name(key);
    take_locks(c, {{renumbering_key(lock_key), company}, {lock_key, company}});
}

std::pair<QString, binds> last_serial_read(const connection& c, const serial_key& key) {
    const dialect& d = c.sql();
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE 1 = 1")
                      .arg(d.quote(key.serial_column), d.quote(key.table));
    binds values;
    if (!key.company_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(key.company_column));
        values.push_back(key.company);
    }
    if (!key.kind_column.isEmpty()) {
        sql += QStringLiteral(" AND ") + equals_any(d, d.quote(key.kind_column), key.kind, values);
    }
    if (!key.record_column.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(d.quote(key.record_column));
        values.push_back(key.record);
    }
    return {sql, values};
}

qint64 next_serial_of(const row_set& last) {
    return (last.empty() ? QVariant() : last.value_at(0, 0)).toLongLong() + 1;
}

qint64 next_serial(connection& c, const serial_key& key) {
    return next_serial_of(lock_and_read(c, {key}, {last_serial_read(c, key)}).front());
}

}  // namespace db

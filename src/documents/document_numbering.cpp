#include "documents/document_numbering.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/index_columns.h"
#include "platform/db/statistics_unchanged.h"
#include "platform/db/transaction.h"

namespace documents {

namespace {

// "company = ? AND no_sanad = ? ..." for one reference, with its values appended to `b`; a
// delete adds the reference's own conditions of a delete.
enum class scope_for { renumbering, deleting };
QString reference_scope(const db::dialect& d, const serial_reference& r, int company, db::binds& b,
                        scope_for use) {
    QStringList parts;
    parts << d.quote(r.company_column) + QStringLiteral(" = ?");
    b.push_back(company);
    for (const auto& [column, value] : r.where) parts << db::equals_any(d, d.quote(column), value, b);
    if (use == scope_for::deleting)
        for (const auto& [column, value] : r.delete_where) parts << db::equals_any(d, d.quote(column), value, b);
    return parts.join(QStringLiteral(" AND "));
}

// One reference's column as a whole number, and as the condition of a range starts: SQLite walks
// the whole table in one pass rather than through the index of the column it changes (which
// costs a second pass and is slower when most rows move), so the unary plus keeps its planner off
// that index.
struct reference_number {
    QString value, in_range;
};

reference_number number_of(const db::connection& c, const serial_reference& r) {
    const QString column = c.sql().quote(r.column);
    if (r.serial_as_text) {
        const QString n = whole_number_expression(c, column);
        return {n, n};
    }
    return {column, c.kind() == db::backend::sqlite ? QStringLiteral("+") + column : column};
}

// The serial one step down, and ", follower = ..." moving the follower down with it when asked.
QString serial_down(const db::connection& c, const serial_reference& r) {
    const reference_number n = number_of(c, r);
    return r.serial_as_text ? QStringLiteral("CAST(%1 - 1 AS VARCHAR(20))").arg(n.value)
                            : QStringLiteral("%1 - 1").arg(n.value);
}
QString follower_down(const db::connection& c, const serial_reference& r) {
    const QString follower = c.sql().quote(r.follower);
    return QStringLiteral("COALESCE(CAST(%1 - 1 AS VARCHAR(20)), %2)").arg(whole_number_expression(c, follower), follower);
}

// " AND <number> <= ?" when the range has an end.
QString range_end(const reference_number& n, std::optional<qint64> up_to, db::binds& b) {
    if (!up_to) return {};
    b.push_back(*up_to);
    return QStringLiteral(" AND %1 <= ?").arg(n.in_range);
}

// The columns one reference's statements change.
QStringList changed_columns(const serial_reference& r, bool move_followers) {
    QStringList out{r.column};
    if (move_followers && !r.follower.isEmpty()) out << r.follower;
    return out;
}

// The indexed columns of every table the references name.
db::index_columns reference_indexes(db::connection& c, const document_kind& kind) {
    QStringList tables;
    for (const serial_reference& r : kind.references)
        if (!tables.contains(r.table, Qt::CaseInsensitive)) tables << r.table;
    return db::index_columns(c, tables);
}

// Moves every serial of one reference above `above` (and up to `up_to` when given) down by one.
void shift_rows(db::connection& c, const db::index_columns& ix, const serial_reference& r, int company,
                qint64 above, std::optional<qint64> up_to, bool move_followers) {
    const db::dialect& d = c.sql();
    const reference_number n = number_of(c, r);
    QString moved = d.quote(r.column) + QStringLiteral(" = ") + serial_down(c, r);
    if (move_followers && !r.follower.isEmpty())
        moved += QStringLiteral(", %1 = %2").arg(d.quote(r.follower), follower_down(c, r));
    moved += ix.restated(r.table, changed_columns(r, move_followers));
    db::binds b;
    QString where = reference_scope(d, r, company, b, scope_for::deleting) + QStringLiteral(" AND %1 > ?").arg(n.in_range);
    b.push_back(above);
    where += range_end(n, up_to, b);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(d.quote(r.table), moved, where), b);
}

// Closes the gap of `serial` in one reference, for the later serials up to `up_to` when given:
// its rows of `serial` are deleted and the later ones moved down, or, when the rows stay, their
// link cleared and the later ones moved down in the same pass.
void close_gap(db::connection& c, const db::index_columns& ix, const serial_reference& r, int company, qint64 serial,
               std::optional<qint64> up_to, bool move_followers) {
    const db::dialect& d = c.sql();
    const reference_number n = number_of(c, r);
    if (r.action == serial_reference::on_delete::remove) {
        db::binds b;
        const QString where = reference_scope(d, r, company, b, scope_for::deleting) + QStringLiteral(" AND %1 = ?").arg(n.value);
        b.push_back(serial);
        c.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.quote(r.table), where), b);
        shift_rows(c, ix, r, company, serial, up_to, move_followers);
        return;
    }
    db::binds b{serial};
    QString moved = QStringLiteral("%1 = CASE WHEN %2 = ? THEN %3 ELSE %4 END")
                        .arg(d.quote(r.column), n.value,
                             r.serial_as_text ? QStringLiteral("''") : QStringLiteral("0"), serial_down(c, r));
    if (move_followers && !r.follower.isEmpty()) {
        moved += QStringLiteral(", %1 = CASE WHEN %2 = ? THEN %1 ELSE %3 END")
                     .arg(d.quote(r.follower), n.value, follower_down(c, r));
        b.push_back(serial);
    }
    moved += ix.restated(r.table, changed_columns(r, move_followers));
    QString where = reference_scope(d, r, company, b, scope_for::deleting) + QStringLiteral(" AND %1 >= ?").arg(n.in_range);
    b.push_back(serial);
    where += range_end(n, up_to, b);
    c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(d.quote(r.table), moved, where), b);
}

// The whole delete under both locks: every reference's rows of `serial` go and every later serial
// moves down.
void delete_under_both_locks(db::connection& c, const document_kind& kind, int company, qint64 serial,
                             bool move_followers, const std::function<void()>& checks) {
    lock_document_serials(c, kind, company);
    if (checks) checks();
    const db::index_columns ix = reference_indexes(c, kind);
    // The later documents keep their rows and the spread of their serials: the planner's
    // statistics stay true, and the commit does not take them again for these rows.
    const db::statistics_unchanged moved(c);
    for (const serial_reference& r : kind.references)
        close_gap(c, ix, r, company, serial, std::nullopt, move_followers);
}

// How long a delete that moved the stored documents waits for the numbering lock before it undoes
// that work and starts over under both locks. Saves hold the lock for milliseconds each; a wait
// this long means a save waits for a row the delete changed (and would wait for ever).
constexpr int numbering_lock_wait_ms = 1000;

}  // namespace

qint64 next_document_serial(db::connection& c, const document_kind& kind, int company) {
    return db::next_serial(c, kind.serial_key(company));
}

void lock_document_serials(db::connection& c, const document_kind& kind, int company) {
    db::lock_renumbering_and_serials(c, kind.serial_key(company));
}

qint64 last_document_serial(db::connection& c, const document_kind& kind, int company) {
    const db::dialect& d = c.sql();
    QString sql = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = ?")
                      .arg(d.quote(kind.serial_column), d.quote(kind.header_table), d.quote(kind.company_column));
    db::binds b{company};
    // A kind with tables of its own has no kind column: one sequence per company.
    if (!kind.kind_column.isEmpty())
        sql += QStringLiteral(" AND ") + db::equals_any(d, d.quote(kind.kind_column), kind.kind_value, b);
    return c.scalar(sql, b).toLongLong();
}

void delete_with_renumbering(db::connection& c, const document_kind& kind, int company, qint64 serial,
                             bool move_followers, const std::function<void()>& checks) {
    const db::serial_key key = kind.serial_key(company);
    // Outside a transaction this throws, as every numbering lock does.
    if (c.transaction_depth() == 0) db::lock_serials(c, key);
    // SQLite's write transaction excludes every other writer anyway; a caller that holds the
    // numbering lock already keeps new saves waiting whatever this does.
    if (c.kind() == db::backend::sqlite || db::holds_serials(c, key)) {
        delete_under_both_locks(c, kind, company, serial, move_followers, checks);
        return;
    }
    {
        // Undone whole, the renumbering lock with it, when the numbering lock does not come.
        db::transaction stored_first(c);
        db::lock_renumbering(c, key);
        if (checks) checks();
        // Every document up to the last stored one is committed: a save holds the numbering lock
        // until its commit, and no other work moves serials while the renumbering lock is held.
        const qint64 last = std::max(serial, last_document_serial(c, kind, company));
        const db::index_columns ix = reference_indexes(c, kind);
        for (const serial_reference& r : kind.references) close_gap(c, ix, r, company, serial, last, move_followers);
        if (db::lock_serials_within(c, key, numbering_lock_wait_ms)) {
            // The documents saved meanwhile, above the last one stored before.
            for (const serial_reference& r : kind.references)
                shift_rows(c, ix, r, company, last, std::nullopt, move_followers);
            stored_first.commit();
            return;
        }
        stored_first.rollback();
    }
    delete_under_both_locks(c, kind, company, serial, move_followers, checks);
}

void renumber_documents(db::connection& c, const document_kind& kind, int company,
                        const std::vector<std::pair<qint64, qint64>>& moves,
                        const std::function<void(qint64, qint64)>& progress) {
    std::vector<std::pair<qint64, qint64>> changed;
    std::vector<qint64> from, to;
    for (const auto& [old_serial, new_serial] : moves) {
        if (old_serial == new_serial) continue;
        changed.emplace_back(old_serial, new_serial);
        from.push_back(old_serial);
        to.push_back(new_serial);
    }
    std::sort(from.begin(), from.end());
    std::sort(to.begin(), to.end());
    if (from != to || std::adjacent_find(from.begin(), from.end()) != from.end())
        throw db::db_error(QStringLiteral("شماره گذاري مجدد %1: شماره هاي تازه همان شماره هاي پيشين نيستند").arg(kind.name));
    lock_document_serials(c, kind, company);
    if (changed.empty()) return;

    const db::dialect& d = c.sql();
    // Session-private: never a table of the fiscal year, and invisible to other sessions.
    const QString map = (c.kind() == db::backend::postgres ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) +
                        d.quote(QStringLiteral("renumber_map"));
    const QString old_col = d.quote(QStringLiteral("old_serial"));
    const QString new_col = d.quote(QStringLiteral("new_serial"));
    c.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(map));
    c.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2 BIGINT NOT NULL PRIMARY KEY, %3 BIGINT NOT NULL)")
               .arg(map, old_col, new_col));
    // The pairs in blocks of rows per statement.
    constexpr size_t block = 400;
    for (size_t at = 0; at < changed.size(); at += block) {
        const size_t n = std::min(block, changed.size() - at);
        QStringList rows;
        db::binds b;
        b.reserve(n * 2);
        for (size_t i = 0; i < n; ++i) {
            rows << QStringLiteral("(?, ?)");
            b.push_back(changed[at + i].first);
            b.push_back(changed[at + i].second);
        }
        c.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES %4").arg(map, old_col, new_col, rows.join(u", ")), b);
    }
    if (c.kind() == db::backend::postgres) c.exec(QStringLiteral("ANALYZE %1").arg(map));

    // One statement per reference: every row takes the new serial of its document at once, so
    // no row is ever parked on a value another document could hold.
    const qint64 references = qint64(kind.references.size());
    qint64 moved = 0;
    if (progress) progress(0, references);
    const db::index_columns ix = reference_indexes(c, kind);
    for (const serial_reference& r : kind.references) {
        const QString table = d.quote(r.table);
        const QString column = d.quote(r.column);
        const QString number = r.serial_as_text ? whole_number_expression(c, column) : column;
        const QString lookup = QStringLiteral("(SELECT m.%1 FROM %2 m WHERE m.%3 = %4)").arg(new_col, map, old_col, number);
        const QString value = r.serial_as_text ? QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(lookup) : lookup;
        db::binds b;
        const QString scope = reference_scope(d, r, company, b, scope_for::renumbering);
        c.exec(QStringLiteral("UPDATE %1 SET %2 = %3%4 WHERE %5 AND %6 IN (SELECT %7 FROM %8)")
                   .arg(table, column, value, ix.restated(r.table, {r.column}), scope, number, old_col, map),
               b);
        if (progress) progress(++moved, references);
    }
    c.exec(QStringLiteral("DROP TABLE %1").arg(map));
}

QString whole_number_expression(const db::connection& c, const QString& quoted_column) {
    if (c.kind() == db::backend::postgres)
        return QStringLiteral("(CASE WHEN BTRIM(%1) ~ '^[0-9]{1,18}$' THEN CAST(BTRIM(%1) AS BIGINT) END)")
            .arg(quoted_column);
    return QStringLiteral(
               "(CASE WHEN TRIM(%1) <> '' AND TRIM(%1) NOT GLOB '*[^0-9]*' AND LENGTH(TRIM(%1)) <= 18 "
               "THEN CAST(TRIM(%1) AS INTEGER) END)")
        .arg(quoted_column);
}

}  // namespace documents

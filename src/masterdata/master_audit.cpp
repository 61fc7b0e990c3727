/*
 * Builds the audit rows of master-data writes and handles the stamps that show when a cached list
 * is out of date. Both write_audit_row() forms take statement and values from one helper and
 * differ only in how they send them: deferred on the connection, or added to a write group. The
 * stamp functions pass through to the global ones, and lookup_is_stale() adds the comparison with
 * what the session last saw.
 */
#include "masterdata/master_audit.h"

#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/db/write_group.h"

namespace masterdata {

namespace {

// The audit row's statement and its values.
std::pair<QString, db::binds> audit_row(db::connection& c, const QString& audit_table, const master_context& ctx,
                                        const QString& action, const QString& attach) {
    const auto& d = c.sql();
    // The time is taken when the row is built, not when it is sent. `attach` is cut to 500
    // characters, and bound() turns null texts into empty ones.
    return {db::named(d,
                      u"INSERT INTO %1 ({datetime}, {serial}, {name}, {amal}, {attach}, {company}) VALUES (?, ?, ?, "
                      u"?, ?, ?)")
                .arg(d.quote(audit_table)),
            bound({server_now_jalali(c), ctx.user_serial, ctx.user_name, action, attach.left(500), ctx.company})};
}

}  // namespace

void write_audit_row(db::connection& c, const QString& audit_table, const master_context& ctx, const QString& action,
                     const QString& attach) {
    // Nothing reads the row back while the save runs: on PostgreSQL it goes with the save's next
    // statement (its commit, as a rule) instead of a round trip of its own.
    const auto [sql, values] = audit_row(c, audit_table, ctx, action, attach);
    c.exec_later(sql, values);
}

void write_audit_row(db::write_group& g, const QString& audit_table, const master_context& ctx, const QString& action,
                     const QString& attach) {
    const auto [sql, values] = audit_row(g.conn(), audit_table, ctx, action, attach);
    g.add(sql, values);
}

// The leading `::` is needed here and below: without it the name would find this function itself
// and recurse without end.
void update_tables_status(db::connection& c, const QString& table, int company) {
    ::update_tables_status(c, table, company);
}

QString get_table_status_time(db::connection& c, const QString& table, int company) {
    return ::get_table_status_time(c, table, company);
}

// With nothing seen yet, a stamp of 10:00 returns true and is kept; 10:00 again returns false;
// 10:05 returns true. The stamp is kept before the caller has read the list, so a caller that gets
// true must read it then, as the next call with the same stamp returns false.
bool lookup_is_stale(QHash<QString, QDateTime>& seen, db::connection& c, const QString& table, int company) {
    const QString key = table.toLower();
    const QString text = ::get_table_status_time(c, table, company);
    const QDateTime stamp = ::table_status_stamp(text);
    const auto it = seen.constFind(key);
    const bool known = it != seen.constEnd();
    if (known && it.value() == stamp) return false;
    // A table never stamped and never seen is not stale, and nothing is kept for it.
    if (!known && !stamp.isValid()) return false;
    seen.insert(key, stamp);
    return true;
}

}  // namespace masterdata

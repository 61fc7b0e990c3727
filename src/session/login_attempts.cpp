/*
 * Limits password guessing by keeping a count of failures per company and name key in the
 * database. The public functions each try by_server first and, when it gives nothing, work on the
 * table carbar_login_fail; a missing table means no count and no lock. The sign-in asks
 * locked_minutes before it looks at a password, then reports the result through count_failure or
 * clear.
 */
#include "session/login_attempts.h"

#include <optional>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "session/user_store.h"

namespace session {

namespace login_attempts {

namespace {

// Seconds since the epoch by the server's clock, which every client shares (a client's own
// clock could be set back to lift a lock).
qint64 server_seconds(db::connection& conn) {
    // clock_timestamp() moves on inside a transaction, where now() would stay at its start;
    // count_failure reads the time inside one.
    const QString sql = conn.kind() == db::backend::sqlite
                            ? QStringLiteral("SELECT CAST(strftime('%s', 'now') AS INTEGER)")
                            : QStringLiteral("SELECT CAST(extract(epoch FROM clock_timestamp()) AS BIGINT)");
    return conn.scalar(sql).toLongLong();
}

bool have_table(db::connection& conn) {
    return conn.table_exists(QStringLiteral("carbar_login_fail"));
}

// On a server set up for the users' own logins the count is the server's: one function, the
// only thing the company-list login may do with it (what = 0 asks, 1 counts, 2 clears).
std::optional<int> by_server(db::connection& conn, int company, const QString& name, int what) {
    if (conn.kind() != db::backend::postgres) return std::nullopt;
    const QString memo = QStringLiteral("login_attempts:function");
    // The answer, yes or no, is remembered on the connection, so the catalogue is not asked again
    // at every sign-in. to_regprocedure gives NULL for a function that does not exist instead of
    // raising an error, which makes the whole test false.
    QVariant known = conn.remembered(memo);
    if (!known.isValid()) {
        known = conn.scalar(QStringLiteral(
                                "SELECT to_regprocedure('zavlin_sign_in(integer, text, integer)') IS NOT NULL "
                                "AND has_function_privilege(to_regprocedure('zavlin_sign_in(integer, text, integer)'), 'EXECUTE')"))
                    .toBool();
        conn.remember(memo, known);
    }
    if (!known.toBool()) return std::nullopt;
    return conn.scalar(QStringLiteral("SELECT zavlin_sign_in(?, ?, ?)"), {company, user_store::login_name_key(name), what})
        .toInt();
}

}  // namespace

int locked_minutes(db::connection& conn, int company, const QString& name) {
    if (const auto minutes = by_server(conn, company, name, 0)) return *minutes;
    if (!have_table(conn)) return 0;
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT "fails", "last_fail" FROM "carbar_login_fail" WHERE "company" = ? AND "name" = ?)"),
        {company, user_store::login_name_key(name)});
    if (!q.next()) return 0;
    const int fails = q.value(0).toInt();
    const qint64 last = q.value(1).toLongLong();
    q.finish();
    if (fails < login_fail_limit) return 0;
    // Rounding up keeps the last seconds of a lock from showing as 0, which means unlocked. With
    // the last failure at 1000 the lock ends at 1900: at 1841 there are 59 seconds left and (59 +
    // 59) / 60 gives 1; at 1900 the answer is 0.
    const qint64 left = last + qint64(login_lock_minutes) * 60 - server_seconds(conn);
    return left <= 0 ? 0 : int((left + 59) / 60);
}

int count_failure(db::connection& conn, int company, const QString& name) {
    if (const auto fails = by_server(conn, company, name, 1)) return *fails;
    if (!have_table(conn)) return 0;
    const QString key = user_store::login_name_key(name);
    db::transaction tx(conn);
    const qint64 now = server_seconds(conn);
    QSqlQuery q = conn.exec(
        QStringLiteral(R"(SELECT "fails", "last_fail" FROM "carbar_login_fail" WHERE "company" = ? AND "name" = ?)"),
        {company, key});
    int fails = 1;
    if (q.next()) {
        // A lock that has run out gives the name a fresh count.
        const int before = q.value(0).toInt();
        // The boundary matches locked_minutes: five failures ending at 1000 are expired from 1900
        // on, so the next failure gives 1, while at 1899 it gives 6.
        const bool expired = before >= login_fail_limit && q.value(1).toLongLong() + login_lock_minutes * 60 <= now;
        fails = expired ? 1 : before + 1;
        q.finish();
        conn.exec(QStringLiteral(
                      R"(UPDATE "carbar_login_fail" SET "fails" = ?, "last_fail" = ? WHERE "company" = ? AND "name" = ?)"),
                  {fails, now, company, key});
    } else {
        q.finish();
        conn.exec(QStringLiteral(
                      R"(INSERT INTO "carbar_login_fail" ("company", "name", "fails", "last_fail") VALUES (?, ?, ?, ?))"),
                  {company, key, fails, now});
    }
    tx.commit();
    return fails;
}

void clear(db::connection& conn, int company, const QString& name) {
    // Only the presence of an answer is tested, so a 0 from the server function also ends the work
    // here.
    if (by_server(conn, company, name, 2)) return;
    if (!have_table(conn)) return;
    conn.exec(QStringLiteral(R"(DELETE FROM "carbar_login_fail" WHERE "company" = ? AND "name" = ?)"),
              {company, user_store::login_name_key(name)});
}

}  // namespace login_attempts

namespace messages {
QString login_locked(int minutes) {
    return QStringLiteral(" ورود با اين نام كاربر پس از چند رمز عبور نادرست پي در پي بسته شده است ") +
           QStringLiteral("\n\n") + QStringLiteral(" %1 دقيقه ديگر دوباره تلاش نماييد ").arg(minutes);
}
}  // namespace messages

}  // namespace session

/*
 * Writes rows of the audit table on the caller's connection, so that a row shares the fate of any
 * transaction open there. Both writers take the time from server_now_jalali and pass optional text
 * through one helper; the login writer adds client details where the table has room for them.
 */
#include "session/audit_log.h"

#include <QSysInfo>

#include "library/jalali_calendar.h"
#include "platform/db/connection.h"

namespace session {

namespace {
// Text for a column: never NULL, since the audit table's text columns are declared not null.
QVariant text(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
}  // namespace

void write_audit(db::connection& conn, const audit_actor& who, const QString& amal, const QString& attach) {
    conn.exec(QStringLiteral(R"(INSERT INTO "carbar_control" ("datetime", "serial", "name", "amal", "attach", "company")
                                VALUES (?, ?, ?, ?, ?, ?))"),
              {server_now_jalali(conn), who.serial, text(who.name), amal, text(attach), who.company});
}

void write_login_audit(db::connection& conn, const audit_actor& who, const QString& farsi_saz) {
    const QString host = QSysInfo::machineHostName();
    QString ip;
    // Only PostgreSQL can report a client address. It is NULL over a local socket, hence the
    // COALESCE. On the embedded store ip stays a null string, which text() turns into an empty
    // one.
    if (conn.kind() == db::backend::postgres)
        ip = conn.scalar(QStringLiteral("SELECT COALESCE(host(inet_client_addr()), '')")).toString();
    // Both columns must exist, because the longer insert names both; a table with only one of them
    // gets the short row.
    const bool with_client = conn.column_exists(QStringLiteral("carbar_control"), QStringLiteral("computer_name")) &&
                             conn.column_exists(QStringLiteral("carbar_control"), QStringLiteral("computer_ip"));
    const QString stamp = server_now_jalali(conn);
    const QString attach = QStringLiteral(" ورود به سيستم ") + QStringLiteral(" خريد و فروش ");
    if (with_client)
        conn.exec(
            QStringLiteral(R"(INSERT INTO "carbar_control" ("datetime", "serial", "name", "amal", "attach", "company",
                                    "farsi_saz", "computer_name", "computer_ip") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
            {stamp, who.serial, text(who.name), QStringLiteral("ورود"), attach, who.company, text(farsi_saz),
             text(host), text(ip)});
    else
        conn.exec(
            QStringLiteral(R"(INSERT INTO "carbar_control" ("datetime", "serial", "name", "amal", "attach", "company",
                                    "farsi_saz") VALUES (?, ?, ?, ?, ?, ?, ?))"),
            {stamp, who.serial, text(who.name), QStringLiteral("ورود"), attach, who.company, text(farsi_saz)});
}

}  // namespace session

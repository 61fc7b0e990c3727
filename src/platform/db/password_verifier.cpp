/*
 * Borrows libpq's connection handle from the Qt driver and has libpq hash the password on the
 * client; a missing handle or failed hash throws db_error.
 */
#include "platform/db/password_verifier.h"

#include <QSqlDriver>
#include <libpq-fe.h>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace db {

QString password_verifier(connection& c, const QString& role, const QString& password) {
    PGconn* pg = nullptr;
    if (c.kind() == backend::postgres) {
        const QVariant h = c.handle().driver()->handle();
        // The driver's type name for it is libpq's struct name.
        if (h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
            pg = *static_cast<PGconn* const*>(h.constData());
    }
    // Also reached for a backend other than PostgreSQL.
    if (!pg) throw db_error(QStringLiteral(" رمز عبور براي سرور آماده نشد "));
    // Naming the algorithm spares libpq a query for the server's password_encryption setting.
    char* made = PQencryptPasswordConn(pg, password.toUtf8().constData(), role.toUtf8().constData(), "scram-sha-256");
    if (!made) throw db_error(QStringLiteral(" رمز عبور براي سرور آماده نشد "));
    const QString out = QString::fromLatin1(made);
    // libpq allocated this string, so libpq frees it, once out holds its copy.
    PQfreemem(made);
    return out;
}

}  // namespace db

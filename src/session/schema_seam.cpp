#include "session/schema_seam.h"

#include "platform/db/connection.h"
#include "session/password_protection.h"

namespace session {

namespace {
schema_runner& runner() {
    static schema_runner r;
    return r;
}
}  // namespace

void set_schema_runner(schema_runner r) {
    runner() = std::move(r);
}

schema_outcome run_schema_sequence(db::connection& conn, schema_caller who, int active_company) {
    schema_outcome out;
    if (runner()) out = runner()(conn, who, active_company);
    if (who != schema_caller::login_company) widen_password_columns(conn);
    return out;
}

void widen_password_columns(db::connection& conn) {
    if (conn.kind() != db::backend::postgres) return;  // SQLite keeps any text length
    for (const QString& table : {QStringLiteral("carbar"), QStringLiteral("carbar_report")}) {
        const QVariant width = conn.scalar(
            QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = ? AND column_name = 'pass_word'"),
            {table});
        if (!width.isValid() || width.isNull() || width.toInt() >= protected_password_width) continue;
        conn.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3)")
                      .arg(conn.sql().quote(table), conn.sql().quote(QStringLiteral("pass_word")))
                      .arg(protected_password_width));
    }
}

}  // namespace session

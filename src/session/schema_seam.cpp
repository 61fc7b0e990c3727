#include "session/schema_seam.h"

#include "platform/db/connection.h"
#include "session/password_protection.h"

#ifdef ZAVLIN_HAVE_SCHEMA
#include "schema/schema_sequence.h"
#endif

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

void run_schema_sequence(db::connection& conn, schema_caller who, int active_company) {
    if (runner()) {
        runner()(conn, who);
    } else {
#ifdef ZAVLIN_HAVE_SCHEMA
        schema::run_sequence(conn, who == schema_caller::login            ? schema::caller::login
                                   : who == schema_caller::company_change ? schema::caller::company_change
                                                                          : schema::caller::year_change,
                             {}, active_company);
#endif
    }
    widen_password_columns(conn);
}

void run_company_corrections(db::connection& conn, int active_company) {
    if (runner() || active_company == 0) return;  // a test runner stands in for the whole schema
#ifdef ZAVLIN_HAVE_SCHEMA
    schema::run_steps(conn, {schema::step::upgrade_schema_always}, {}, active_company);
#endif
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

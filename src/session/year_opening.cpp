#include "session/year_opening.h"

#include "platform/db/db_error.h"

namespace session {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

db::connection_params maintenance_of(const db::connection_params& server) {
    db::connection_params admin = server;
    admin.database = QStringLiteral("postgres");
    return admin;
}

// Creates the year's database over a connection to the server's maintenance database, after
// making sure the login may; the refusal names the database, the server and the login.
void create_postgres_year(db::connection& maintenance, const db::connection_params& year_params, int year) {
    const bool may_create =
        maintenance.scalar(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user")).toBool();
    if (!may_create)
        throw db::db_error(u(" بانک اطلاعاتي سال مالي ") + year_params.database + u(" روي سرور ") + year_params.host +
                           u(" وجود ندارد و کاربر ") + year_params.login +
                           u(" اجازه ساختن بانک اطلاعاتي را ندارد .... مدير سرور بايد اين بانک را بسازد يا اين اجازه را به کاربر بدهد "));
    // The name is the word and the year's whole number, never typed text.
    maintenance.exec(QStringLiteral("CREATE DATABASE account%1 TEMPLATE template0 ENCODING 'UTF8'").arg(year));
}

}  // namespace

std::unique_ptr<db::connection> create_fiscal_year(const db::connection_params& server, int year) {
    db::connection_params p = server.for_year(year);
    if (p.kind == db::backend::sqlite) {
        p.create_if_missing = true;
        return db::connection::open(p);
    }
    create_postgres_year(*db::connection::open(maintenance_of(server)), p, year);
    return db::connection::open(p);
}

std::unique_ptr<db::connection> open_fiscal_year(const db::connection_params& server, int year) {
    const db::connection_params p = server.for_year(year);
    try {
        return db::connection::open(p);
    } catch (const db::db_error&) {
        if (p.kind != db::backend::postgres) throw;
        // Is the year's database missing? When the server or the login fails here too, the
        // connection's own message says so.
        const std::unique_ptr<db::connection> c = db::connection::open(maintenance_of(server));
        if (c->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {p.database}).isValid()) {
            // The database is there: the reason lies with it, as the first refusal said.
            return db::connection::open(p);
        }
        create_postgres_year(*c, p, year);
        return db::connection::open(p);
    }
}

}  // namespace session

// A scripted login on a database with 50 users, 10,000 items and 10,000 persons: the server step
// on an up-to-date database, then the user step (user found by name, password derived once, session
// filled, rights loaded, shared lists bound).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "login_bench_data.h"
#include "platform/db/connection.h"
#include "platform/db/db_settings.h"
#include "session/login_service.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"

namespace {

struct figures {
    double server_step_ms = 0;
    double user_step_ms = 0;
};

// Writes the database over a connection of its own, then times the two login steps and throws when
// either gives an unexpected result, so no figure is printed for a failed login.
figures measure(db::backend kind, const QString& folder) {
    // The fiscal-year database as the login names it, on a server of its own.
    QTemporaryDir program;
    db::connection_params server;
    int year = 1403;
    QString server_name;
    db::db_settings settings;
    if (kind == db::backend::sqlite) {
        server.kind = kind;
        server.folder = folder;
        server.create_if_missing = true;
        server_name = folder;
    } else {
        server = bench::fresh_database(kind, folder);  // only for the cluster's parameters
        // The parameters stay usable after the drop: host, port, login and password are read from
        // them below.
        bench::drop_database(server);
        // bounded(9000) gives 0 to 8999, so the year has four digits, 1000 to 9999, and runs
        // sharing the cluster seldom meet on one name.
        year = 1000 + int(QRandomGenerator::global()->bounded(9000));
        db::connection_params admin = server;
        // CREATE DATABASE needs a connection to a database that already exists. The name carries
        // the year, such as account4321, and template0 lets the encoding be chosen whatever
        // template1 uses.
        admin.database = QStringLiteral("postgres");
        db::connection::open(admin)->exec(
            QStringLiteral("CREATE DATABASE account%1 TEMPLATE template0 ENCODING 'UTF8'").arg(year));
        server_name = server.host + QLatin1Char(':') + QString::number(server.port);
        settings.login = server.login;
        settings.password = server.password;
        settings.port = server.port;
    }
    const db::connection_params year_db = server.for_year(year);
    {
        // This connection lives only in the block, so the login below opens the database for
        // itself.
        auto c = db::connection::open(year_db);
        // Running the login's own schema sequence now leaves the timed server step with a database
        // that is already up to date.
        session::run_schema_sequence(*c, session::schema_caller::login);
        bench::fill_login_database(*c);
    }
    figures f;
    session_state state;
    session::login_context ctx;
    session::login_service login(state, ctx, program.path(), settings);
    QElapsedTimer t;
    t.start();
    const QString refusal = login.server_step(server_name, QString::number(year), QStringLiteral("30"));
    // Read inside the timed part, since the user step cannot start without a company's serial.
    const auto companies = login.companies();
    f.server_step_ms = double(t.nsecsElapsed()) / 1e6;
    // Checked after the clock is read, so the check costs nothing in the figure; companies.front()
    // below relies on the list not being empty.
    if (!refusal.isEmpty() || companies.empty()) throw std::runtime_error("server step failed");
    t.restart();
    const auto r = login.user_step(QStringLiteral("كاربر 25"), QStringLiteral("10025"), companies.front().serial, QString());
    f.user_step_ms = double(t.nsecsElapsed()) / 1e6;
    // The outcome is tested first, so the connection in ctx is used only after a successful login.
    // Both shared lists must then hold the whole catalogue, which shows that they were really
    // loaded.
    if (r.what != session::login_service::user_result::outcome::logged_in || state.rights.isEmpty() ||
        ctx.lookups.lists().rows(*ctx.conn, state.company, QStringLiteral("list_part")).record_count() != bench::login_catalogue_size() ||
        ctx.lookups.lists().rows(*ctx.conn, state.company, QStringLiteral("list_file_person")).record_count() != bench::login_catalogue_size())
        throw std::runtime_error("user step failed");
    // The session's reference is cleared before ctx lets the connection go, and both happen before
    // the database is dropped.
    state.conn = nullptr;
    ctx.conn.reset();
    if (kind == db::backend::postgres) {
        db::connection_params admin = server;
        admin.database = QStringLiteral("postgres");
        // Run from the postgres database, as a connection cannot drop the database it is using;
        // FORCE ends sessions still open on it.
        db::connection::open(admin)->exec(QStringLiteral("DROP DATABASE IF EXISTS account%1 WITH (FORCE)").arg(year));
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The login builds the schema through the runner the program hands to the session.
    session::set_schema_runner(schema::session_runner());
    QTemporaryDir dir;
    try {
        if (bench::postgres_available()) {
            const figures p = measure(db::backend::postgres, dir.path());
            bench::print("pg_server_step_ms", p.server_step_ms);
            bench::print("pg_user_step_ms", p.user_step_ms);
        } else {
            std::printf("pg: skipped (no test cluster)\n");
        }
        // The figures without a prefix are those of SQLite.
        const figures s = measure(db::backend::sqlite, dir.path());
        bench::print("server_step_ms", s.server_step_ms);
        bench::print("user_step_ms", s.user_step_ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_login: %s\n", e.what());
        return 1;
    }
    return 0;
}

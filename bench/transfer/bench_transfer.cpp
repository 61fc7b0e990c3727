// The transfer of a company's base data to a new fiscal year: 100,000 persons and 10,000 items
// with their coded lists, centres and settings, copied from a fiscal year built by the schema
// sequence into a year that has no database yet (its creation and schema build included).
// Figures: SQLite to SQLite, PostgreSQL to PostgreSQL and SQLite to PostgreSQL, in milliseconds;
// and, for comparison, the two same-back-end runs with the chart of accounts as well.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/transfer/transfer_run.h"
#include "session/transfer/transfer_target.h"
#include "../../tests/support/test_cluster.h"
#include "trade_data.h"

namespace {

using namespace session::transfer;

const int persons = bench::size(100000, 300);
const int items = bench::size(10000, 200);

// A fiscal year with the company's base data: the trade generator's items, persons, warehouses,
// centres and settings, one phone per person and the coded lists.
void fill_source(db::connection& c) {
    session::run_schema_sequence(c, session::schema_caller::year_change, 1);
    bench::trade_options o;
    o.persons = persons;
    o.items = items;
    o.opening_quantity = 0;
    const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
    db::transaction tx(c);
    {
        db::statement tel(c, QStringLiteral(R"(INSERT INTO "file_person_tel" ("serial", "mahal", "tel", "company", "radif")
                                               VALUES (?, ?, ?, ?, ?))"));
        int n = 0;
        for (const bench::trade_person& p : cat.persons)
            tel.exec({p.serial, QStringLiteral("محل کار"), QStringLiteral("021-%1").arg(++n), 1, 1});
        db::statement list(c, QStringLiteral(R"(INSERT INTO "list_desc" ("code", "explain", "company", "radif") VALUES (?, ?, ?, ?))"));
        for (int code = 1; code <= 20; ++code)
            for (int r = 1; r <= 50; ++r) list.exec({code, QStringLiteral("مورد %1 از فهرست %2").arg(r).arg(code), 1, r});
        db::statement group(c, QStringLiteral(R"(INSERT INTO "list_group" ("radif", "explain", "code", "company", "number")
                                                 VALUES (?, ?, ?, ?, ?))"));
        for (int r = 1; r <= 200; ++r)
            group.exec({QString::number(r), QStringLiteral("گروه %1").arg(r), r % 7, 1, QString::number(r * 10)});
    }
    tx.commit();
}

// Persons with their phones, items, warehouses, coded lists, centres and settings.
const QStringList keys = {QStringLiteral("file_person"), QStringLiteral("stock_part"),  QStringLiteral("stock_stock"),
                          QStringLiteral("base"),        QStringLiteral("center"),      QStringLiteral("hasab_setup"),
                          QStringLiteral("stock_setup"), QStringLiteral("sale_setup")};
// The same with the chart of accounts, whose detail accounts are as many as the persons.
const QStringList keys_with_accounts = keys + QStringList{QStringLiteral("hasab_hasab")};

// A year the server has no database for.
int free_year(const db::connection_params& server) {
    for (;;) {
        const int y = 1000 + int(QRandomGenerator::global()->bounded(9000));
        if (!year_exists(server, y)) return y;
    }
}

// Copies `source` into a new year on `server`; returns the milliseconds taken, or -1.
double transfer(db::connection& source, const db::connection_params& server, const QStringList& groups = keys) {
    const int year = free_year(server);
    QElapsedTimer t;
    t.start();
    double ms = -1;
    {
        year_target target(server, year, true, 1);
        run_request r;
        r.screen = screen_kind::year;
        r.keys = groups;
        r.source = &source;
        r.target = &target.conn();
        r.scope.source_company = 1;
        r.who = {1, QStringLiteral("مدير"), 1};
        r.rights = rights_guard({QStringLiteral("MENU_AMKAN_NEW_YEAR")});
        r.amal = QStringLiteral("انتقال اطلاعات پايه");
        r.attach = QStringLiteral("bench");
        const run_outcome o = run_transfer(r);
        ms = t.nsecsElapsed() / 1e6;
        if (!o.ok) {
            std::fprintf(stderr, "transfer failed: %s %s\n", qPrintable(o.failed_table), qPrintable(o.reason));
            ms = -1;
        } else {
            const qint64 copied = target.conn().scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "file_person")")).toLongLong();
            if (copied != persons) std::fprintf(stderr, "copied %lld persons of %d\n", copied, persons);
        }
    }
    try {
        remove_created_year(server, year);
    } catch (const db::db_error&) {
    }
    return ms;
}

db::connection_params pg_server() {
    db::connection_params p = test_cluster::server();
    p.timeout_seconds = 0;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    session::set_schema_runner(schema::session_runner());
    QTemporaryDir folder;
    db::connection_params files;
    files.kind = db::backend::sqlite;
    files.folder = folder.path();
    files.timeout_seconds = 0;

    const db::connection_params lite = bench::fresh_database(db::backend::sqlite, folder.path());
    {
        auto source = db::connection::open(lite);
        fill_source(*source);
        bench::print("sqlite_ms", transfer(*source, files), "ms");
        bench::print("sqlite_with_accounts_ms", transfer(*source, files, keys_with_accounts), "ms");
        if (bench::postgres_available()) bench::print("sqlite_to_pg_ms", transfer(*source, pg_server()), "ms");
    }
    bench::drop_database(lite);

    if (!bench::postgres_available()) {
        std::printf("pg: skipped (no test cluster)\n");
        return 0;
    }
    const db::connection_params pg = bench::fresh_database(db::backend::postgres, folder.path());
    {
        auto source = db::connection::open(pg);
        fill_source(*source);
        bench::print("pg_ms", transfer(*source, pg_server()), "ms");
        bench::print("pg_with_accounts_ms", transfer(*source, pg_server(), keys_with_accounts), "ms");
    }
    bench::drop_database(pg);
    std::printf("persons: %d\nitems: %d\n", persons, items);
    return 0;
}

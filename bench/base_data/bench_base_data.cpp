// Cost centres at scale: 50,000 document lines and 5,000 voucher lines referring to 300 centres
// of three digits, then the widening of every centre code to five digits in one transaction
// (one statement per table), then a usage check that finds nothing. SQLite, and PostgreSQL
// where the test cluster runs (figures with the prefix "pg_"); the SQLite widening comes last.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <string>

#include "bench_support.h"
#include "masterdata/base_data/cost_code_tools.h"
#include "masterdata/base_data/cost_usage.h"
#include "platform/db/transaction.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"

using namespace masterdata::base_data;

namespace {

void create(db::connection& c, const QStringList& names) {
    schema::ddl_builder b(c.sql());
    for (int step = 1; step <= 4; ++step)
        for (const schema::table_decl& t : schema::step_tables(step))
            if (names.contains(t.name)) {
                c.exec(b.create_table(t));
                for (const QString& ix : b.create_indexes(t)) c.exec(ix);
            }
}

void run(db::backend kind, const QString& folder, const std::string& prefix) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        create(c, {QStringLiteral("center"), QStringLiteral("sale_book_radif"), QStringLiteral("hasab_sanad_radif"),
                   QStringLiteral("tables_status"), QStringLiteral("sale_request_radif")});
        {
            db::transaction tx(c);
            for (int i = 0; i < 300; ++i)
                c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES (?, ?, 1)"),
                       {QStringLiteral("%1").arg(100 + i), QStringLiteral("مرکز %1").arg(i)});
            for (int i = 0; i < bench::size(50000, 300); ++i)
                c.exec(QStringLiteral(
                           "INSERT INTO sale_book_radif (serial, center, company, no_sanad) VALUES (?, ?, 1, 1)"),
                       {i, QStringLiteral("%1").arg(100 + i % 300)});
            for (int i = 0; i < bench::size(5000, 100); ++i)
                c.exec(QStringLiteral("INSERT INTO hasab_sanad_radif (serial, center, company) VALUES (?, ?, 1)"),
                       {i, QStringLiteral("%1").arg(100 + i % 300)});
            tx.commit();
        }
        masterdata::master_context ctx;
        ctx.conn = &c;
        ctx.company = 1;
        ctx.user_name = QStringLiteral("محک");
        ctx.rights = rights_guard({QStringLiteral("MENU_AMKAN_UPDATEABLE")});  // the widening is a base-data edit
        QElapsedTimer t;
        t.start();
        widen_codes(ctx, center_side());
        const double widen_ms = t.nsecsElapsed() / 1e6;
        t.restart();
        find_cost_use(c, center_side(), QStringLiteral("999"), 1);
        const double usage_ms = t.nsecsElapsed() / 1e6;
        bench::print((prefix + "usage_check_free_code_ms").c_str(), usage_ms, "ms");
        bench::print((prefix + "widen_55000_references_ms").c_str(), widen_ms, "ms");
    }
    bench::drop_database(p);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (bench::postgres_available()) run(db::backend::postgres, dir.path(), "pg_");
    run(db::backend::sqlite, dir.path(), "");
    return 0;
}

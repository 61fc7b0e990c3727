// Coded lists at the sizes users reach: the duplicate test of the list editor on 2,000 rows
// (every row compared with every row) and the save of a 2,000-entry list in one transaction,
// then the list read back in its opening order. SQLite, and PostgreSQL where the test cluster
// runs (figures with the prefix "pg_"); the SQLite save figure comes last.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench_support.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_store.h"
#include "schema/ddl_builder.h"
#include "schema/table_declaration.h"

using namespace masterdata::lists;

namespace {

void create_list_group(db::connection& c) {
    schema::ddl_builder b(c.sql());
    for (int step = 1; step <= 4; ++step)
        for (const schema::table_decl& t : schema::step_tables(step))
            if (t.name == QStringLiteral("list_group")) {
                c.exec(b.create_table(t));
                for (const QString& ix : b.create_indexes(t)) c.exec(ix);
            }
}

std::vector<list_row> city_rows(int n) {
    std::vector<list_row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({QStringLiteral("شهر %1").arg(i), QString::number(100000 + i)});
    return rows;
}

void run(db::backend kind, const QString& folder, const char* prefix) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        create_list_group(*conn);
        const list_editor_config& cfg = *find_list_editor(QStringLiteral("list_city_file"));
        list_editor_store store(*conn, 1);
        std::vector<list_row> rows = city_rows(2000);
        QElapsedTimer t;
        t.start();
        const QString refusal = store.submit(cfg, rows).refusal;
        const double save_ms = t.nsecsElapsed() / 1e6;
        t.restart();
        const auto back = store.load(cfg);
        const double load_ms = t.nsecsElapsed() / 1e6;
        if (!refusal.isEmpty() || back.size() != rows.size()) std::fprintf(stderr, "unexpected result\n");
        bench::print((std::string(prefix) + "list_load_2000_ms").c_str(), load_ms, "ms");
        bench::print((std::string(prefix) + "list_save_2000_ms").c_str(), save_ms, "ms");
    }
    bench::drop_database(p);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const list_editor_config& cfg = *find_list_editor(QStringLiteral("list_city_file"));
    std::vector<list_row> rows = city_rows(2000);
    QElapsedTimer t;
    t.start();
    const bool clean = check_duplicates(cfg, rows).isEmpty();
    bench::print("duplicate_test_2000_rows_ms", t.nsecsElapsed() / 1e6, "ms");
    if (!clean) return 1;
    QTemporaryDir dir;
    if (bench::postgres_available()) run(db::backend::postgres, dir.path(), "pg_");
    run(db::backend::sqlite, dir.path(), "");
    return 0;
}

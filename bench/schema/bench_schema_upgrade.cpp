// The whole schema sequence (four create steps, three column-upgrade steps and the login step)
// on a fresh database, then the sequence again on the built database. SQLite and, where the
// test cluster runs, PostgreSQL. Best of a few rounds.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "schema/schema_sequence.h"

namespace {

struct figures {
    double full_ms = 1e18, rerun_ms = 1e18;
};

figures measure(db::backend kind, const QString& folder, int rounds) {
    figures best;
    for (int r = 0; r < rounds; ++r) {
        const db::connection_params p = bench::fresh_database(kind, folder);
        {
            auto c = db::connection::open(p);
            QElapsedTimer t;
            t.start();
            schema::run_sequence(*c, schema::caller::rebuild, {}, 1);
            best.full_ms = qMin(best.full_ms, t.nsecsElapsed() / 1e6);
            t.restart();
            const schema::report again = schema::run_sequence(*c, schema::caller::rebuild, {}, 1);
            best.rerun_ms = qMin(best.rerun_ms, t.nsecsElapsed() / 1e6);
            if (again.changed()) std::fprintf(stderr, "second pass changed the database\n");
        }
        bench::drop_database(p);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        const figures s = measure(db::backend::sqlite, dir.path(), bench::size(5, 1));
        bench::print("sqlite_full_ms", s.full_ms);
        bench::print("sqlite_rerun_ms", s.rerun_ms);
        if (bench::postgres_available()) {
            const figures p = measure(db::backend::postgres, dir.path(), bench::size(3, 1));
            bench::print("pg_full_ms", p.full_ms);
            bench::print("pg_rerun_ms", p.rerun_ms);
        } else {
            std::printf("pg: skipped (no test cluster)\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_schema_upgrade: %s\n", e.what());
        return 1;
    }
    return 0;
}

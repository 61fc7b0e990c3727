// Builds a fresh fiscal-year database with the create steps of the schema sequence, runs them
// again on it,
// and as the floor executes the same generated DDL directly on another fresh database (no
// probes, no builder, one transaction). SQLite and, where the test cluster runs, PostgreSQL.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_support.h"
#include "platform/db/transaction.h"
#include "schema/ddl_builder.h"
#include "schema/schema_sequence.h"
#include "schema/table_declaration.h"

namespace {

// Measures what the schema builder costs over plain execution of the DDL it would issue. In each
// round, measure creates two databases: one goes through run_steps twice, the other receives the
// statements collected by generated_ddl inside one transaction. The fastest time of each kind
// survives the rounds, and main prints them with the ratio of build to direct. The table count
// comes back through a pointer, which generated_ddl resets on every call, so rounds and back-ends
// do not add up.
QStringList generated_ddl(const db::dialect& d, int* tables) {
    const schema::ddl_builder ddl(d);
    QStringList out;
    *tables = 0;
    // Steps 1 to 4 must cover the same tables as create_steps, or the ratio would compare unequal
    // work.
    for (int s = 1; s <= 4; ++s)
        for (const schema::table_decl& t : schema::step_tables(s)) {
            out << ddl.create_table(t) << ddl.create_indexes(t);
            const QString seed = ddl.seed_insert(t);
            // A table without seed rows yields an empty string, which is left out so that no empty
            // statement is executed.
            if (!seed.isEmpty()) out << seed;
            ++*tables;
        }
    return out;
}

const std::vector<schema::step> create_steps{schema::step::create_tables_part1, schema::step::create_tables_part2,
                                             schema::step::create_tables_part3, schema::step::create_tables_part4};

struct figures {
    double build_ms = 0, rerun_ms = 0, direct_ms = 0;
};

// Best of a few rounds, each on fresh databases, so that one hiccup of the machine does not
// decide the figure.
figures measure(db::backend kind, const QString& folder, int rounds, int* tables) {
    // The huge start values lose to the first real time in qMin. Each field keeps its own minimum,
    // so the build and direct figures may come from different rounds.
    figures best{1e18, 1e18, 1e18};
    for (int r = 0; r < rounds; ++r) {
        const db::connection_params built = bench::fresh_database(kind, folder);
        const db::connection_params direct = bench::fresh_database(kind, folder);
        {
            auto c = db::connection::open(built);
            QElapsedTimer t;
            t.start();
            schema::run_steps(*c, create_steps);
            best.build_ms = qMin(best.build_ms, t.nsecsElapsed() / 1e6);
            t.restart();
            // This pass finds every table in place, so it times the checking alone. A reported
            // change is written to stderr but does not alter the exit code.
            const schema::report again = schema::run_steps(*c, create_steps);
            best.rerun_ms = qMin(best.rerun_ms, t.nsecsElapsed() / 1e6);
            if (again.changed()) std::fprintf(stderr, "second pass changed the database\n");
        }
        {
            auto c = db::connection::open(direct);
            // The statements are generated before the clock starts, so the direct figure holds
            // only execution and the transaction with its commit.
            const QStringList statements = generated_ddl(c->sql(), tables);
            QElapsedTimer t;
            t.start();
            db::transaction tx(*c);
            for (const QString& sql : statements) c->exec(sql);
            tx.commit();
            best.direct_ms = qMin(best.direct_ms, t.nsecsElapsed() / 1e6);
        }
        bench::drop_database(built);
        bench::drop_database(direct);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    int tables = 0;
    try {
        const figures s = measure(db::backend::sqlite, dir.path(), bench::size(5, 1), &tables);
        bench::print("sqlite_build_ms", s.build_ms);
        bench::print("sqlite_rerun_ms", s.rerun_ms);
        bench::print("sqlite_direct_ms", s.direct_ms);
        // A build of 300 ms against 200 ms direct gives 1.5, meaning the builder adds half the
        // floor's time again.
        bench::print("sqlite_ratio", s.build_ms / s.direct_ms);
        if (bench::postgres_available()) {
            const figures p = measure(db::backend::postgres, dir.path(), bench::size(3, 1), &tables);
            bench::print("pg_build_ms", p.build_ms);
            bench::print("pg_rerun_ms", p.rerun_ms);
            bench::print("pg_direct_ms", p.direct_ms);
            bench::print("pg_ratio", p.build_ms / p.direct_ms);
        } else {
            std::printf("pg: skipped (no test cluster)\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_schema_build: %s\n", e.what());
        return 1;
    }
    std::printf("tables: %d\n", tables);
    return 0;
}

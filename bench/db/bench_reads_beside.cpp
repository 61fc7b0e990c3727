// PostgreSQL: the fixed cost of a read beside the session on twelve connections, the kept ones
// of the call before (kept_readers.h): calls of db::read_beside whose reads are a trivial
// statement, one call after another and with a pause between calls, on a database that holds the
// program's whole schema (ZAVLIN_BENCH_REUSE_PG names a kept one to read instead). Prints the
// median and the best of a call, and the catalogue's columns that the kept connections are
// checked against.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/reads_beside.h"
#include "platform/db/row_set.h"
#include "schema/schema_sequence.h"

namespace {

constexpr size_t lists = 12;
const int rounds = bench::size(200, 10);

// One call: each of the twelve lists reads one row on its connection.
double one_call(db::connection& c) {
    QElapsedTimer t;
    t.start();
    db::read_beside(c, lists, [](db::connection& on, size_t) { on.scalar(QStringLiteral("SELECT 1")); });
    return double(t.nsecsElapsed()) / 1e6;
}

void measure(db::connection& c, const char* name, int pause_ms) {
    one_call(c);  // opens the connections kept for the calls after it
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        if (pause_ms > 0) QThread::msleep(unsigned(pause_ms));
        ms.push_back(one_call(c));
    }
    bench::print(std::string("reads_beside.") + name + ".median_ms", bench::percentile(ms, 50), "ms");
    bench::print(std::string("reads_beside.") + name + ".best_ms", bench::percentile(ms, 0), "ms");
}

void run(db::connection& c) {
    bench::print("reads_beside.catalogue_columns",
                 c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_attribute")).toDouble());
    measure(c, "back_to_back", 0);
    measure(c, "paused", 20);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::postgres_available()) {
        std::printf("reads_beside: no PostgreSQL server\n");
        return 0;
    }
    if (const std::optional<db::connection_params> reused = bench::reused_database(db::backend::postgres)) {
        auto c = db::connection::open(*reused);
        run(*c);
        return 0;
    }
    const db::connection_params p = bench::fresh_database(db::backend::postgres, QString());
    {
        auto c = db::connection::open(p);
        c->set_timeout(0);
        schema::run_sequence(*c, schema::caller::rebuild);
        run(*c);
    }
    bench::drop_database(p);
    return 0;
}

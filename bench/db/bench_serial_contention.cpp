// 8 clients, each with a connection of its own in its own thread, save 1,000 documents of one
// kind each, taking every serial with db::next_serial inside the save's transaction. Prints
// serials per second on PostgreSQL and on SQLite, then the duplicates and gaps found.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace {

constexpr int clients = 8;
// Documents per client; at full size the eight clients should leave the serials 1 to 8,000.
const int each = bench::size(1000, 30);

struct outcome {
    double per_second = 0;
    qint64 duplicates = 0;
    qint64 gaps = 0;
    // Set when at least one client stopped on a database error, apart from what the counts show.
    bool failed = false;
};

outcome run(db::backend kind, const QString& folder) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    outcome out;
    {
        auto c = db::connection::open(p);
        c->exec(QStringLiteral("CREATE TABLE sale_book (company INTEGER NOT NULL, no_sanad INTEGER NOT NULL, "
                               "serial INTEGER NOT NULL, %1 VARCHAR(20))")
                    .arg(c->sql().quote(QStringLiteral("user"))));
        // Deliberately not UNIQUE in its effect: a serial given out twice is stored and counted
        // below, where a unique index would reject the second row.
        c->exec(QStringLiteral("CREATE INDEX ix_sale_book_serial ON sale_book (company, no_sanad, serial)"));
    }
    // Atomic because several client threads may add to it at once.
    std::atomic<int> errors{0};
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // Captures by reference the parameters and the error count in this frame, which stay valid
        // because every thread is joined before the function goes on.
        threads.emplace_back([&] {
            // The error must be caught here, as an exception leaving a thread's function ends the
            // whole process. A client that fails stops its loop, and the documents it did not save
            // appear as gaps.
            try {
                auto c = db::connection::open(p);
                const QString insert =
                    QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1) VALUES (?, ?, ?, ?)")
                        .arg(c->sql().quote(QStringLiteral("user")));
                for (int i = 0; i < each; ++i) {
                    db::transaction tx(*c);
                    // The key names the same table, company 1 and no_sanad 1 as the row inserted
                    // next. The number is taken and used in one transaction, so other clients
                    // compete for it until the commit.
                    const qint64 n = db::next_serial(
                        *c, db::serial_key{QStringLiteral("sale_book"), 1, QStringLiteral("no_sanad"), 1});
                    c->exec(insert, {1, 1, n, QStringLiteral("کاربر")});
                    tx.commit();
                }
            } catch (const db::db_error& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ++errors;
            }
        });
    }
    for (auto& th : threads) th.join();
    // Includes starting the threads and opening their connections, but not the check that follows.
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    {
        auto c = db::connection::open(p);
        const db::row_set rs =
            c->query(QStringLiteral("SELECT serial FROM sale_book WHERE company = 1 AND no_sanad = 1"));
        QSet<qint64> seen;
        for (int i = 0; i < rs.record_count(); ++i) {
            const qint64 n = rs.value_at(i, 0).toLongLong();
            // Counts the extra rows: a serial stored three times adds 2.
            if (seen.contains(n)) ++out.duplicates;
            seen.insert(n);
        }
        // Looks only at the expected range. If 8,000 is missing and 8,001 is present, that is one
        // gap, and the number beyond the range adds nothing.
        for (qint64 n = 1; n <= clients * each; ++n)
            if (!seen.contains(n)) ++out.gaps;
        // Uses the rows found in the table, so documents that failed to save do not raise the
        // rate: 8,000 rows in 4 seconds give 2,000.
        out.per_second = double(rs.record_count()) / seconds;
    }
    out.failed = errors > 0;
    bench::drop_database(p);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        qint64 duplicates = 0, gaps = 0;
        bool failed = false;
        if (bench::postgres_available()) {
            const outcome pg = run(db::backend::postgres, dir.path());
            bench::print("postgres_serials_per_second", pg.per_second, "1/s");
            duplicates += pg.duplicates;
            gaps += pg.gaps;
            failed |= pg.failed;
        } else {
            std::fprintf(stderr, "no PostgreSQL cluster: run through scripts/bench\n");
        }
        const outcome lite = run(db::backend::sqlite, dir.path());
        bench::print("sqlite_serials_per_second", lite.per_second, "1/s");
        duplicates += lite.duplicates;
        gaps += lite.gaps;
        failed |= lite.failed;
        std::printf("duplicates: %lld\n", static_cast<long long>(duplicates));
        std::printf("gaps: %lld\n", static_cast<long long>(gaps));
        // The conditional applies to the whole chain of ||, so an error, a duplicate or a gap on
        // either database gives exit code 1.
        return failed || duplicates || gaps ? 1 : 0;
    } catch (const db::db_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

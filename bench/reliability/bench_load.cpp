// Many clients at once, each its own process with its own connection: on PostgreSQL 16 clients
// save 1,000 sales invoices each (10 lines, voucher and stock slip) into one series while 2 more
// delete random invoices with renumbering; on SQLite the same with 8 saving processes on one file.
// Afterwards an independent SQL check counts duplicate and missing serials and orphans: invoices
// without lines, lines without invoice, voucher lines of a missing invoice, stock lines without
// their slip, and invoices whose voucher or slip is missing.
//
//   bench_load [INVOICES_PER_CLIENT]          (default 1,000)
// The program starts its clients as copies of itself: bench_load --client ...

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sale_clerk.h"
#include "schema/schema_sequence.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;
const QString last_day = QStringLiteral("1403/12/29");  // one date: the order of dates holds for every client
constexpr unsigned long pause_ms = 200;                  // between two deletes of one deleting client

db::connection_params client_params(const QStringList& a) {
    // --client ROLE INDEX COUNT KIND FOLDER DATABASE (the server of PostgreSQL from the environment)
    db::connection_params p = bench::database_server(a[5] == QLatin1String("sqlite") ? db::backend::sqlite
                                                                                    : db::backend::postgres);
    p.folder = a[6];
    p.database = a[7];
    return p;
}

// A client process: waits for "go" on its standard input, then saves its invoices (writing each
// save's time in milliseconds to standard output) or deletes random invoices until "stop".
int run_client(const QStringList& a) {
    const QString role = a[2];
    const int index = a[3].toInt();
    const int count = a[4].toInt();
    auto conn = db::connection::open(client_params(a));
    const bench::trade_catalogue cat = bench::make_trade_catalogue(bench::trade_options{});
    bench::sale_clerk clerk(*conn, cat, company);
    std::vector<bench::sale_clerk::typed_invoice> requests;
    if (role == QLatin1String("save"))
        for (int i = 0; i < count; ++i) requests.push_back(clerk.request(qint64(index) * count + i, last_day));
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 1;

    if (role == QLatin1String("save")) {
        for (auto& r : requests) {
            QElapsedTimer t;
            t.start();
            try {
                const sales::save_outcome out = clerk.save(r);
                if (!out.saved()) std::fprintf(stderr, "refused: %s\n", out.refused ? qPrintable(out.refused->message()) : "");
            } catch (const std::exception& e) {
                std::fprintf(stderr, "save failed: %s\n", e.what());
            }
            std::printf("%.3f\n", double(t.nsecsElapsed()) / 1e6);
        }
        std::fflush(stdout);
        return 0;
    }
    // Deleting: a final invoice cannot be deleted, so it is taken back to not final first (as
    // the finalisation screen does), then deleted with renumbering.
    QRandomGenerator random(quint32(index) * 7919u + 1);
    QFile stop(a[8]);
    int deleted = 0;
    while (!stop.exists()) {
        try {
            const qint64 last = clerk.store().last_serial();
            if (last < 2) {
                QThread::msleep(5);
                continue;
            }
            const qint64 victim = 1 + qint64(random.bounded(quint32(last)));
            conn->exec(QStringLiteral(R"(UPDATE "sale_book" SET "final" = 0 WHERE "company" = ? AND "no_sanad" = 1 AND "serial" = ?)"),
                       {company, victim});
            sales::delete_request d;
            d.loaded = clerk.store().identity(victim);
            const sales::delete_outcome out = clerk.store().remove(d, bench::yes);
            if (out.deleted)
                ++deleted;
            else if (out.refused && deleted == 0)
                std::fprintf(stderr, "delete refused: %s\n", qPrintable(out.refused->message()));
            if (out.deleted && conn->kind() == db::backend::postgres) {
                // A delete rewrites every later invoice's rows under their new serials, and the
                // server keeps each old row until a vacuum reclaims it. Deletes back to back
                // outrun the server's own vacuum (which wakes once a minute) and the tables
                // grow by gigabytes; vacuuming the rewritten tables after each delete keeps
                // them near their live size, as a server tuned for such churn would.
                conn->exec(QStringLiteral(R"(VACUUM "sale_book", "sale_book_radif", "hasab_sanad_radif", "stock_book", "zavlin_sanad_save")"));
            }
            // A clerk's pace: a deleting client pauses between deletes rather than holding the
            // series' numbering lock back to back.
            QThread::msleep(pause_ms);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "delete failed: %s\n", e.what());
        }
    }
    std::printf("deleted %d\n", deleted);
    return 0;
}

struct outcome {
    double invoices_per_s = 0, p99_save_ms = 0;
    qint64 duplicates = 0, gaps = 0, orphans = 0, invoices = 0, deleted = 0;
};

qint64 number(db::connection& c, const QString& sql) { return c.scalar(sql, {company}).toLongLong(); }

outcome check(db::connection& c) {
    outcome o;
    o.invoices = number(c, QStringLiteral(R"(SELECT COUNT(*) FROM "sale_book" WHERE "company" = ? AND "no_sanad" = 1)"));
    o.duplicates = number(c, QStringLiteral(R"(SELECT COUNT(*) FROM (SELECT "serial" FROM "sale_book" WHERE "company" = ?
        AND "no_sanad" = 1 GROUP BY "serial" HAVING COUNT(*) > 1) d)"));
    o.gaps = number(c, QStringLiteral(R"(SELECT COALESCE(MAX("serial"), 0) - COUNT(DISTINCT "serial") FROM "sale_book"
        WHERE "company" = ? AND "no_sanad" = 1)"));
    const char* orphan_queries[] = {
        // invoices without lines
        R"(SELECT COUNT(*) FROM "sale_book" s WHERE s."company" = ? AND s."no_sanad" = 1 AND NOT EXISTS (SELECT 1
           FROM "sale_book_radif" r WHERE r."company" = s."company" AND r."no_sanad" = 1 AND r."serial" = s."serial"))",
        // lines without invoice
        R"(SELECT COUNT(*) FROM "sale_book_radif" r WHERE r."company" = ? AND r."no_sanad" = 1 AND NOT EXISTS (SELECT 1
           FROM "sale_book" s WHERE s."company" = r."company" AND s."no_sanad" = 1 AND s."serial" = r."serial"))",
        // voucher lines of a missing invoice
        R"(SELECT COUNT(*) FROM "hasab_sanad_radif" r WHERE r."company" = ? AND r."sale" <> 0 AND NOT EXISTS (SELECT 1
           FROM "sale_book" s WHERE s."company" = r."company" AND s."no_sanad" = 1 AND s."serial" = r."sale"))",
        // stock lines without their slip
        R"(SELECT COUNT(*) FROM "stock_book_radif" r WHERE r."company" = ? AND NOT EXISTS (SELECT 1 FROM "stock_book" b
           WHERE b."company" = r."company" AND b."no_sanad" = r."no_sanad" AND b."serial" = r."serial"))",
        // invoices whose voucher is missing
        R"(SELECT COUNT(*) FROM "sale_book" s WHERE s."company" = ? AND s."no_sanad" = 1 AND s."hasab" <> 0 AND NOT EXISTS
           (SELECT 1 FROM "hasab_sanad" h WHERE h."company" = s."company" AND h."paygir" = s."hasab"))",
        // invoices whose slip is missing
        R"(SELECT COUNT(*) FROM "sale_book" s WHERE s."company" = ? AND s."no_sanad" = 1 AND s."sanad_stock" <> 0 AND
           NOT EXISTS (SELECT 1 FROM "stock_book" b WHERE b."company" = s."company" AND b."serial" = s."sanad_stock"
           AND b."kharid_zavlin" = s."serial"))",
    };
    for (const char* q : orphan_queries) o.orphans += number(c, QString::fromUtf8(q));
    return o;
}

outcome run(db::backend kind, const QString& folder, int savers, int deleters, int each) {
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        schema::run_sequence(*conn, schema::caller::rebuild);
        bench::fill_trade_data(*conn, bench::trade_options{});
    }
    const QString stop_file = QDir(folder).filePath(QStringLiteral("stop-%1").arg(db::backend_name(kind)));
    QFile::remove(stop_file);
    std::vector<std::unique_ptr<QProcess>> clients;
    auto start = [&](const QString& role, int index, int count) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--client"), role, QString::number(index), QString::number(count),
                     kind == db::backend::sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres"), p.folder,
                     p.database, stop_file});
        clients.push_back(std::move(proc));
    };
    for (int i = 0; i < savers; ++i) start(QStringLiteral("save"), i, each);
    for (int i = 0; i < deleters; ++i) start(QStringLiteral("delete"), i, 0);
    for (auto& c : clients) {
        while (!c->canReadLine()) {
            if (!c->waitForReadyRead(120000)) throw std::runtime_error("a client did not start");
        }
        c->readLine();
    }
    QElapsedTimer clock;
    clock.start();
    // Written out at once: a QProcess sends what is written only when the event loop or a wait
    // on that process runs.
    for (auto& c : clients) c->write("go\n");
    for (auto& c : clients) c->waitForBytesWritten(10000);
    std::vector<double> times;
    for (int i = 0; i < savers; ++i) {
        clients[size_t(i)]->waitForFinished(-1);
        for (const QByteArray& l : clients[size_t(i)]->readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty()) times.push_back(l.toDouble());
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QFile f(stop_file);
    f.open(QIODevice::WriteOnly);
    f.close();
    outcome o;
    for (int i = savers; i < savers + deleters; ++i) {
        clients[size_t(i)]->waitForFinished(-1);
        const QByteArray out = clients[size_t(i)]->readAllStandardOutput();
        if (out.startsWith("deleted ")) o.deleted += out.mid(8).trimmed().toLongLong();
    }
    {
        auto conn = db::connection::open(p);
        const outcome checked = check(*conn);
        o.duplicates = checked.duplicates;
        o.gaps = checked.gaps;
        o.orphans = checked.orphans;
        o.invoices = checked.invoices;
    }
    o.invoices_per_s = double(times.size()) / seconds;
    o.p99_save_ms = bench::percentile(times, 0.99);
    bench::drop_database(p);
    std::fprintf(stderr, "%s: %lld invoices kept, %lld deleted, %zu saves in %.1f s\n",
                 qPrintable(db::backend_name(kind)), static_cast<long long>(o.invoices),
                 static_cast<long long>(o.deleted), times.size(), seconds);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 9 && args[1] == QLatin1String("--client")) return run_client(args);
    const int each = bench::size_argument(argc, argv, 1000, 20, 10);
    QTemporaryDir dir;
    bool failed = false;
    try {
        const outcome lite = run(db::backend::sqlite, dir.path(), 8, 2, each);
        bench::print("sqlite_invoices_per_s", lite.invoices_per_s, "1/s");
        bench::print("sqlite_p99_save_ms", lite.p99_save_ms, "ms");
        bench::print("sqlite_duplicates", double(lite.duplicates));
        bench::print("sqlite_gaps", double(lite.gaps));
        bench::print("sqlite_orphans", double(lite.orphans));
        failed = lite.duplicates + lite.gaps + lite.orphans > 0;
        if (bench::postgres_available()) {
            const outcome pg = run(db::backend::postgres, dir.path(), 16, 2, each);
            bench::print("invoices_per_s", pg.invoices_per_s, "1/s");
            bench::print("p99_save_ms", pg.p99_save_ms, "ms");
            bench::print("duplicates", double(pg.duplicates));
            bench::print("gaps", double(pg.gaps));
            bench::print("orphans", double(pg.orphans));
            failed = failed || pg.duplicates + pg.gaps + pg.orphans > 0;
        } else {
            std::fprintf(stderr, "no PostgreSQL cluster: run through scripts/bench\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}

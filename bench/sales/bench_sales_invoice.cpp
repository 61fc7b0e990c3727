// Sales invoices at scale, through the real invoice store: a company with 10,000 items and
// 10,000 persons saves 20,000 invoices of 10 lines, each with its accounting voucher and stock
// issue slip, one after another; then invoice 1 is deleted, which renumbers the 19,999 later
// invoices and every row that carries their serials. On PostgreSQL 8 clients then save 1,000
// invoices each at once into the same series, and the series is checked for duplicates and gaps.
// SQLite first, then PostgreSQL where the test cluster runs (scripts/bench starts it).
//
// What a save costs is the store's save command (the checks before saving, numbering, the
// writing, voucher, slip, logs); the screen's work before it (prices, totals) is done for every
// invoice before its clock starts. Optional argument: the number of
// invoices of the first part (default 20,000); a second one the invoices of each of the 8 clients
// (default 1,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "accounting/voucher_store.h"
#include "bench_support.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "sale_clerk.h"
#include "sale_invoice_data.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "schema/schema_sequence.h"
#include "statement_profile.h"
#include "stock/stock_slip_store.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;
constexpr int lines_per_invoice = 10;
constexpr int clients = 8;
int each_client = bench::size(1000, 20);  // invoices per client of the concurrent part (second argument)

using bench::yes;
using clerk = bench::sale_clerk;

struct figures {
    double save_p50_ms = 0, save_p99_ms = 0, delete_ms = 0;
    double clients_per_s = 0;
    qint64 duplicates = 0, gaps = 0;
    bool failed = false;
};


// Duplicates and gaps of the company's invoice serials, which must run 1, 2, ... `expected`.
void check_series(db::connection& c, qint64 expected, figures& f) {
    const db::row_set rs = c.query(
        QStringLiteral(R"(SELECT "serial" FROM "sale_book" WHERE "company" = ? AND "no_sanad" = 1)"), {company});
    QSet<qint64> seen;
    for (int i = 0; i < rs.record_count(); ++i) {
        const qint64 n = rs.value_at(i, 0).toLongLong();
        if (seen.contains(n)) ++f.duplicates;
        seen.insert(n);
    }
    for (qint64 n = 1; n <= expected; ++n)
        if (!seen.contains(n)) ++f.gaps;
    if (qint64(seen.size()) != expected) {
        std::fprintf(stderr, "%lld distinct invoice serials, %lld expected\n", static_cast<long long>(seen.size()),
                     static_cast<long long>(expected));
        f.failed = true;
    }
}

// Every stored invoice keeps its lines, voucher lines and slip under its new serial.
void check_renumbered(db::connection& c, qint64 invoices, figures& f) {
    const qint64 lines = c.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_book_radif" r WHERE r."company" = ?
                                                     AND r."no_sanad" = 1 AND r."serial" BETWEEN 1 AND ?)"),
                                  {company, invoices})
                             .toLongLong();
    const qint64 slips = c.scalar(QStringLiteral(R"(SELECT COUNT(DISTINCT "kharid_zavlin") FROM "stock_book"
                                                     WHERE "company" = ? AND "no_sanad" = 2 AND "kharid_zavlin" > 0)"),
                                  {company})
                             .toLongLong();
    const qint64 posted = c.scalar(QStringLiteral(R"(SELECT COUNT(DISTINCT "sale") FROM "hasab_sanad_radif"
                                                      WHERE "company" = ? AND "dabir" = 0 AND "sale" > 0)"),
                                   {company})
                              .toLongLong();
    if (lines != invoices * lines_per_invoice || slips != invoices || posted != invoices) {
        std::fprintf(stderr, "after the delete: %lld lines, %lld slips and %lld posted invoices for %lld invoices\n",
                     static_cast<long long>(lines), static_cast<long long>(slips), static_cast<long long>(posted),
                     static_cast<long long>(invoices));
        f.failed = true;
    }
}

// Saves one request and answers its time in milliseconds; a refusal or a save without voucher
// or slip is reported and marks the run failed.
double save_one(clerk& k, clerk::typed_invoice& r, figures& f, sales::save_outcome* kept = nullptr) {
    QElapsedTimer t;
    t.start();
    sales::save_outcome out;
    try {
        out = k.save(r);
    } catch (const refusal& e) {
        out.refused = e;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!out.saved() || out.hasab == 0 || out.sanad_stock == 0) {
        if (!f.failed)
            std::fprintf(stderr, "invoice not saved whole (serial %lld, voucher %lld, slip %lld): %s\n",
                         static_cast<long long>(out.serial), static_cast<long long>(out.hasab),
                         static_cast<long long>(out.sanad_stock),
                         out.refused ? qPrintable(out.refused->message()) : "");
        f.failed = true;
    }
    if (kept) *kept = std::move(out);
    return ms;
}

figures run(db::backend kind, const QString& folder, int invoices) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        bench::trade_options o;
        const bench::trade_catalogue cat = bench::fill_trade_data(c, o);

        clerk k(c, cat);
        // ZAVLIN_BENCH_PROFILE=1 prints where the saves and the delete spend their time (SQLite).
        std::unique_ptr<bench::statement_profile> profile;
        if (qEnvironmentVariableIntValue("ZAVLIN_BENCH_PROFILE") == 1)
            profile = std::make_unique<bench::statement_profile>(c);
        std::vector<double> times;
        times.reserve(size_t(invoices));
        sales::save_outcome first;
        for (int i = 0; i < invoices; ++i) {
            // A running PostgreSQL server keeps its planner's statistics current (autovacuum);
            // tables that grow from nothing within seconds outrun it, so they are renewed here,
            // outside the timed saves, as the server would within a minute.
            if (kind == db::backend::postgres && i % 1000 == 0) c.exec(QStringLiteral("ANALYZE"));
            clerk::typed_invoice r = k.request(i, bench::spread_date(i, invoices));
            times.push_back(save_one(k, r, f, i == 0 ? &first : nullptr));
            if (f.failed) break;
        }
        f.save_p50_ms = bench::percentile(times, 0.50);
        f.save_p99_ms = bench::percentile(times, 0.99);
        if (profile) {
            std::fprintf(stderr, "-- %s: %d saves\n", qPrintable(db::backend_name(kind)), int(times.size()));
            profile->print(stderr, 30);
            profile->reset();
        }

        if (!f.failed) {
            // Invoices are stored final; the batch finalisation screen takes invoice 1 back to
            // not final (a final invoice cannot be deleted).
            c.exec(QStringLiteral(
                       R"(UPDATE "sale_book" SET "final" = 0 WHERE "company" = ? AND "no_sanad" = 1 AND "serial" = 1)"),
                   {company});
            sales::delete_request d;
            d.loaded = k.store().identity(1);
            d.loaded_factor = first.factor;
            QElapsedTimer t;
            t.start();
            const sales::delete_outcome out = k.store().remove(d, yes);
            f.delete_ms = double(t.nsecsElapsed()) / 1e6;
            if (!out.deleted) {
                std::fprintf(stderr, "invoice 1 not deleted: %s\n",
                             out.refused ? qPrintable(out.refused->message()) : "");
                f.failed = true;
            }
            if (profile) {
                std::fprintf(stderr, "-- %s: delete with renumbering\n", qPrintable(db::backend_name(kind)));
                profile->print(stderr, 30);
                profile.reset();
            }
            check_renumbered(c, invoices - 1, f);
        }

        qint64 expected = invoices - 1;
        if (kind == db::backend::postgres && !f.failed) {
            // 8 clients at once, each on its own connection, into the same series, all on the
            // year's last day so that the order of dates holds whichever client numbers first.
            const QString last_day = bench::spread_date(invoices - 1, invoices);
            std::atomic<int> errors{0};
            std::atomic<int> ready{0};
            std::atomic<bool> go{false};
            std::vector<std::thread> threads;
            QElapsedTimer clock;
            for (int t = 0; t < clients; ++t) {
                threads.emplace_back([&, t] {
                    try {
                        auto own = db::connection::open(p);
                        clerk ck(*own, cat);
                        std::vector<clerk::typed_invoice> requests;
                        requests.reserve(each_client);
                        for (int i = 0; i < each_client; ++i)
                            requests.push_back(ck.request(qint64(invoices) + qint64(t) * each_client + i, last_day));
                        ++ready;
                        while (!go) std::this_thread::yield();
                        figures mine;
                        for (clerk::typed_invoice& r : requests) {
                            save_one(ck, r, mine);
                            if (mine.failed) break;
                        }
                        if (mine.failed) ++errors;
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "client %d: %s\n", t, e.what());
                        ++errors;
                        ++ready;
                    }
                });
            }
            while (ready < clients) std::this_thread::yield();
            clock.start();
            go = true;
            for (auto& th : threads) th.join();
            f.clients_per_s = double(clients * each_client) / (double(clock.nsecsElapsed()) / 1e9);
            if (errors > 0) f.failed = true;
            expected += qint64(clients) * each_client;
        }
        check_series(c, expected, f);
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int invoices = bench::size_argument(argc, argv, 20000, 200, 10);
    if (argc > 2) each_client = std::max(1, std::atoi(argv[2]));
    QTemporaryDir dir;
    figures lite, pg;
    bool have_pg = false;
    try {
        lite = run(db::backend::sqlite, dir.path(), invoices);
        bench::print("sqlite_save_p50_ms", lite.save_p50_ms, "ms", bench::at_most(3));
        bench::print("sqlite_save_p99_ms", lite.save_p99_ms, "ms");
        bench::print("sqlite_delete_renumber_ms", lite.delete_ms, "ms", bench::at_most(1000));
        if (bench::postgres_available()) {
            have_pg = true;
            pg = run(db::backend::postgres, dir.path(), invoices);
            bench::print("pg_save_p50_ms", pg.save_p50_ms, "ms", bench::at_most(15));
            bench::print("pg_delete_renumber_ms", pg.delete_ms, "ms", bench::at_most(1000));
            bench::print("pg_8_clients_invoices_per_s", pg.clients_per_s, "1/s", bench::at_least(100));
        } else {
            std::fprintf(stderr, "no PostgreSQL cluster: run through scripts/bench\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const qint64 duplicates = lite.duplicates + pg.duplicates;
    const qint64 gaps = lite.gaps + pg.gaps;
    std::printf("duplicates: %lld\n", static_cast<long long>(duplicates));
    std::printf("gaps: %lld\n", static_cast<long long>(gaps));
    const bool failed = lite.failed || (have_pg && pg.failed);
    return failed || duplicates || gaps ? 1 : 0;
}

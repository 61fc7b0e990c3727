// Purchase invoices at scale, through the real purchase invoice store: a company with 10,000
// items and 10,000 persons (the sales benchmarks' generated data) saves 20,000 purchase invoices
// of 10 lines, each stored final with its accounting voucher and its warehouse receipt, one
// after another; then purchase invoice 1 is deleted, which renumbers the 19,999 later invoices
// and every row that carries their serials. SQLite first, then PostgreSQL where the test cluster
// runs (scripts/bench starts it).
//
// What a save costs is the store's save (the checks, numbering, the writing, voucher, receipt,
// logs); the screen's totals are worked out for every invoice before its clock starts. Optional
// argument: the number of invoices (default 20,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "accounting/voucher_store.h"
#include "bench_support.h"
#include "kharid_invoice_data.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_invoice_store.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "sales/sale_invoice_rules.h"
#include "schema/schema_sequence.h"
#include "statement_profile.h"
#include "stock/stock_slip_store.h"
#include "trade_data.h"

namespace {

constexpr int company = 1;
constexpr int lines_per_invoice = 10;

bool yes(const QString&) {
    return true;
}

struct figures {
    double save_p50_ms = 0, save_p99_ms = 0, delete_ms = 0;
    bool failed = false;
};

void fail(figures& f, const QString& what) {
    if (!f.failed) std::fprintf(stderr, "%s\n", qPrintable(what));
    f.failed = true;
}

figures run(db::backend kind, const QString& folder, int invoices) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        const bench::trade_catalogue cat = bench::fill_trade_data(c, bench::trade_options{});
        // Purchase settings: new invoices stored final with their voucher ("نوع اول": the
        // intermediate purchase account, then the vendor's ledger) and their receipt.
        masterdata::base_data::kharid_settings_store::load(c, company);
        c.exec(QStringLiteral(R"(UPDATE "kharid_setup" SET "auto_final" = 1, "auto_hasab" = 1, "auto_rasead" = 1,
                                 "moein1" = ?, "moein3" = ?, "no_sanad" = 'نوع اول' WHERE "company" = ?)"),
               {cat.stock_ledger, cat.buyer_ledger, company});

        accounting::voucher_store vouchers;
        stock::stock_slip_store slips;
        purchase::kharid_invoice_context ctx;
        ctx.conn = &c;
        ctx.company = company;
        ctx.user_serial = 1;
        ctx.user_name = QStringLiteral("محک");
        ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")});
        ctx.vouchers = &vouchers;
        ctx.slips = &slips;
        purchase::kharid_invoice_store store(ctx);
        std::optional<salesmgmt::add_menu_kind> vat;
        for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(c, company))
            if (k.arzesh == 1) vat = k;

        // ZAVLIN_BENCH_PROFILE=1 prints where the saves spend their time (SQLite), with each
        // statement's longest run and how many runs took 5 ms or more.
        std::unique_ptr<bench::statement_profile> profile;
        if (qEnvironmentVariableIntValue("ZAVLIN_BENCH_PROFILE") == 1)
            profile = std::make_unique<bench::statement_profile>(c);
        std::vector<double> times;
        times.reserve(size_t(invoices));
        purchase::kharid_save_outcome first;
        for (int i = 0; i < invoices && !f.failed; ++i) {
            // A running PostgreSQL server keeps its planner's statistics current (autovacuum);
            // tables that grow from nothing within seconds outrun it, so they are renewed here,
            // outside the timed saves.
            if (kind == db::backend::postgres && i % 1000 == 0) c.exec(QStringLiteral("ANALYZE"));
            purchase::kharid_save_request r;
            r.invoice = bench::to_kharid_invoice(
                cat, bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoices)), i);
            if (vat) r.invoice.header.additions.push_back(sales::addition_from_kind(*vat));
            const purchase::kharid_totals shown =
                purchase::compute_kharid_totals(r.invoice, purchase::read_kharid_facts(c, company, r.invoice));
            r.sum_final = shown.sum_amount_f;
            QElapsedTimer t;
            t.start();
            purchase::kharid_save_outcome out;
            try {
                out = store.save(r, yes);
            } catch (const refusal& e) {
                out.refused = e;
            }
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!out.saved() || out.hasab == 0 || out.sanad_stock == 0)
                fail(f, QStringLiteral("purchase invoice %1 not saved whole (voucher %2, receipt %3): %4")
                            .arg(i + 1)
                            .arg(out.hasab)
                            .arg(out.sanad_stock)
                            .arg(out.refused ? out.refused->message() : out.notices.join(QLatin1Char(' '))));
            if (i == 0) first = out;
        }
        f.save_p50_ms = bench::percentile(times, 0.50);
        f.save_p99_ms = bench::percentile(times, 0.99);
        if (profile) {
            std::fprintf(stderr, "-- %s: %d saves\n", qPrintable(db::backend_name(kind)), int(times.size()));
            profile->print(stderr, 30);
            profile.reset();
        }

        if (!f.failed) {
            // Invoices are stored final; a final invoice cannot be deleted: invoice 1 is taken
            // back to not final first, as the finalisation screen would.
            c.exec(QStringLiteral(R"(UPDATE "sale_book" SET "final" = 0 WHERE "company" = ? AND "no_sanad" = 2
                                     AND "serial" = 1)"),
                   {company});
            purchase::kharid_delete_request d;
            d.loaded = store.identity(1);
            d.loaded_factor = QStringLiteral("P-1");
            d.hasab = first.hasab;
            d.sanad_stock = first.sanad_stock;
            QElapsedTimer t;
            t.start();
            const purchase::kharid_delete_outcome out = store.remove(d, yes);
            f.delete_ms = double(t.nsecsElapsed()) / 1e6;
            if (!out.deleted) fail(f, QStringLiteral("purchase invoice 1 not deleted: %1")
                                          .arg(out.refused ? out.refused->message() : QString()));
            // The later invoices moved down whole: serials 1 .. n - 1 with all their lines.
            const qint64 left = invoices - 1;
            const qint64 lines =
                c.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_book_radif" WHERE "company" = ?
                                           AND "no_sanad" = 2 AND "serial" BETWEEN 1 AND ?)"),
                         {company, left})
                    .toLongLong();
            const qint64 top = c.scalar(QStringLiteral(R"(SELECT MAX("serial") FROM "sale_book" WHERE "company" = ?
                                                          AND "no_sanad" = 2)"),
                                        {company})
                                   .toLongLong();
            if (lines != left * lines_per_invoice || top != left)
                fail(f, QStringLiteral("after the delete: %1 lines, last serial %2, for %3 invoices")
                            .arg(lines)
                            .arg(top)
                            .arg(left));
        }
    }
    bench::drop_database(p);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int invoices = bench::size_argument(argc, argv, 20000, 200, 10);
    QTemporaryDir dir;
    bool failed = false;
    try {
        const figures lite = run(db::backend::sqlite, dir.path(), invoices);
        bench::print("sqlite_save_p50_ms", lite.save_p50_ms, "ms");
        bench::print("sqlite_save_p99_ms", lite.save_p99_ms, "ms");
        bench::print("sqlite_delete_renumber_ms", lite.delete_ms, "ms");
        failed = lite.failed;
        if (bench::postgres_available()) {
            const figures pg = run(db::backend::postgres, dir.path(), invoices);
            bench::print("pg_save_p50_ms", pg.save_p50_ms, "ms");
            failed = failed || pg.failed;
        } else {
            std::fprintf(stderr, "no PostgreSQL cluster: run through scripts/bench\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}

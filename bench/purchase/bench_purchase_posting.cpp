// Posting purchase invoices in batch: a company with the sales benchmarks' generated items and
// persons stores 10,000 final purchase invoices of 10 lines without their own receipts (not
// timed); then one run of the purchase book's receipt issue writes a warehouse receipt for every
// one of them, links the invoices and raises the items' quantities, in one transaction on
// SQLite. Then the accounting voucher of the same invoices (posting method 1: intermediary debit,
// vendor credit, additions) is built from the book's listing and posted as one voucher. Prints
// each part's time and `post_N_ms`, their sum. Optional argument: the number of invoices
// (default 10,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "accounting/kharid_voucher_build.h"
#include "accounting/voucher_generators.h"
#include "bench_support.h"
#include "kharid_invoice_data.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_invoice_store.h"
#include "purchase/kharid_posting_batch.h"
#include "schema/schema_sequence.h"
#include "stock/stock_slip_store.h"
#include "trade_data.h"

namespace {

// Bound in each statement below that filters on "company" and carried by the save, batch and
// voucher contexts, so set-up, posting and counts all look at the same rows.
constexpr int company = 1;
constexpr int lines_per_invoice = 10;

}  // namespace

// One connection serves the whole run, and each part needs the one before it: the stored invoices
// feed the listing, and the same listing feeds first the receipts and then the voucher. Seeding,
// the listing and the chart set-up stay outside both timers. After each posting the invoice table
// is counted again, so a time measured over incomplete work ends in exit code 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int invoices = bench::size_argument(argc, argv, 10000, 200, 10);
    QTemporaryDir dir;
    // Set by an unsaved invoice or a count that does not match. The run still goes on, prints its
    // times and drops the database, and only then returns 1; an exception returns 1 directly from
    // its catch.
    bool failed = false;
    try {
        const db::connection_params p = bench::fresh_database(db::backend::sqlite, dir.path());
        {
            // The connection lives in this inner block so that it is gone before drop_database
            // runs on the same parameters.
            auto conn = db::connection::open(p);
            db::connection& c = *conn;
            schema::run_sequence(c, schema::caller::rebuild);
            const bench::trade_catalogue cat = bench::fill_trade_data(c, bench::trade_options{});
            masterdata::base_data::kharid_settings_store::load(c, company);
            // Has to run before the first save. The listing takes only invoices with "final" = 1,
            // and the later checks count "sanad_stock" and "hasab" as the work of the batch and of
            // the voucher, so the invoices must not carry either one already. An UPDATE changes
            // only an existing row, so the company's settings row must be there by now.
            c.exec(QStringLiteral(R"(UPDATE "kharid_setup" SET "auto_final" = 1, "auto_hasab" = 0, "auto_rasead" = 0
                                     WHERE "company" = ?)"),
                   {company});
            stock::stock_slip_store slips;
            purchase::kharid_invoice_context ctx;
            ctx.conn = &c;
            ctx.company = company;
            ctx.user_serial = 1;
            ctx.user_name = QStringLiteral("محک");
            ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE")});
            purchase::kharid_invoice_store store(ctx);
            // The first unsaved invoice ends the loop, but the later checks still compare with the
            // number asked for. If the third of 10,000 is refused, i is 2, the message says 3, two
            // invoices are stored and the link count cannot reach 10,000.
            for (int i = 0; i < invoices && !failed; ++i) {
                purchase::kharid_save_request r;
                r.invoice = bench::to_kharid_invoice(
                    cat, bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoices)), i);
                // The invoice must be filled in first: the total is computed from it, with the
                // facts read from the database for that same invoice.
                r.sum_final = purchase::compute_kharid_totals(r.invoice, purchase::read_kharid_facts(c, company, r.invoice))
                                  .sum_amount_f;
                // The callback answers true to whatever text it is given, so no question can hold
                // up or turn down an unattended save.
                const purchase::kharid_save_outcome out = store.save(r, [](const QString&) { return true; });
                if (!out.saved()) {
                    std::fprintf(stderr, "purchase invoice %d not saved: %s\n", i + 1,
                                 qPrintable(out.refused ? out.refused->message() : QString()));
                    failed = true;
                }
            }
            // The purchase book's listing: every line of the final invoices, in date, serial and
            // line order.
            purchase::kharid_batch_request r;
            // One row per invoice line, not per invoice: 10,000 invoices of 10 lines give 100,000
            // rows. The join compares "no_sanad" as well as the serial, because a serial alone
            // does not identify a document in these tables. The result is kept in the request and
            // used again for the voucher.
            r.lines = c.query(QStringLiteral(R"(SELECT r."serial", r."radif" FROM "sale_book_radif" r JOIN "sale_book" s
                                                ON s."company" = r."company" AND s."no_sanad" = r."no_sanad" AND
                                                s."serial" = r."serial" WHERE r."company" = ? AND r."no_sanad" = 2 AND
                                                s."final" = 1 ORDER BY s."date", r."serial", r."radif")"),
                              {company});
            r.nature = QStringLiteral("خريد");
            purchase::kharid_batch_context bc;
            bc.conn = &c;
            bc.company = company;
            bc.user_serial = 1;
            bc.user_name = QStringLiteral("محک");
            // Only a pointer is handed over, so the slip store is declared before the batch and
            // outlives it.
            bc.slips = &slips;
            bc.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_SODOR_SANAD")});
            purchase::kharid_posting_batch batch(bc);
            QElapsedTimer t;
            // Started after the listing is read and the batch is built, so the time holds the
            // receive call alone.
            t.start();
            const purchase::kharid_batch_outcome out = batch.receive(r, nullptr);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // Read from the table rather than taken from the outcome: the batch reports how many
            // receipts it wrote, and this shows how many invoices really point to one.
            const qint64 linked = c.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_book" WHERE "company" = ? AND
                                                             "no_sanad" = 2 AND "sanad_stock" <> 0)"),
                                           {company})
                                      .toLongLong();
            // Both figures must equal the number of invoices. 10,000 receipts with 9,999 links
            // fail the run, although the time is still printed.
            if (out.documents != invoices || linked != invoices) {
                std::fprintf(stderr, "%d receipts written, %lld invoices linked, for %d invoices\n", out.documents,
                             static_cast<long long>(linked), invoices);
                failed = true;
            }
            bench::print(QStringLiteral("receipts_%1_ms").arg(invoices).toUtf8().constData(), ms, "ms");

            // The voucher: a chart that takes the generated lines (no detail accounts), the
            // purchase settings' intermediary and vendor accounts, the additions on one account.
            for (const char* l : {"301", "302", "401"})
                c.exec(QStringLiteral(R"(INSERT INTO "hasab_hasab" ("company", "level_hasab", "number", "name", "taf_ok",
                                         "center", "projeh", "gharar", "active") VALUES (?, 3, ?, ?, 0, '', '', '', 1))"),
                       {company, QString::fromLatin1(l), QString::fromLatin1(l)});
            // Level 4 accounts, each number starting with that of a level 3 account inserted just
            // above. The updates that follow write no account numbers other than these three.
            for (const char* l : {"301-01", "302-01", "401-01"})
                c.exec(QStringLiteral(R"(INSERT INTO "hasab_hasab" ("company", "level_hasab", "number", "name", "taf_ok",
                                         "center", "projeh", "gharar", "active") VALUES (?, 4, ?, ?, 0, '', '', '', 1))"),
                       {company, QString::fromLatin1(l), QString::fromLatin1(l)});
            c.exec(QStringLiteral(R"(UPDATE "kharid_setup" SET "moein1" = '301-01', "taf1" = '', "moein3" = '401-01',
                                     "taf_person" = 0, "taf_person2" = 0 WHERE "company" = ?)"),
                   {company});
            // With this and the next update, neither the persons nor the purchase invoices keep an
            // account number from the generated data, which this small chart would not contain.
            c.exec(QStringLiteral(R"(UPDATE "file_person" SET "hasab" = '' WHERE "company" = ?)"), {company});
            c.exec(QStringLiteral(R"(UPDATE "sale_book" SET "moein" = '' WHERE "company" = ? AND "no_sanad" = 2)"), {company});
            c.exec(QStringLiteral(R"(UPDATE "sale_add_menus" SET "moein" = '302-01', "taf" = '', "moein1" = '302-01',
                                     "taf1" = '' WHERE "company" = ?)"),
                   {company});
            // A second timer, started after the chart and settings are changed, so that this
            // preparation counts in neither part.
            QElapsedTimer v;
            v.start();
            // The time includes reading the sources and settings, building the draft and posting
            // it. The lines are those the receipts were written for, so both parts cover the same
            // invoices.
            const accounting::draft_voucher d = accounting::build_kharid_draft(
                accounting::read_kharid_sources(c, company, r.lines, false),
                accounting::read_kharid_voucher_settings(c, company), 1, false, 3);
            accounting::generator_context g;
            g.company = company;
            g.user_name = QStringLiteral("محک");
            g.user_serial = 1;
            g.setup = accounting::read_voucher_setup(c, company);
            // The listed range is given as 1 up to the number of invoices, 1 to 10,000 by default,
            // and is not read from the listing.
            g.first_listed = 1;
            g.last_listed = invoices;
            g.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_SODOR_SANAD")});
            const documents::voucher_number n = accounting::post_draft(
                c, accounting::generator_post(accounting::generator_kind::purchases, g, QStringLiteral("نوع اول"),
                                              QStringLiteral("1403/12/29"), d));
            const double voucher_ms = double(v.nsecsElapsed()) / 1e6;
            // Compares with the number just returned by the posting, so an invoice stamped with
            // some other voucher is not counted.
            const qint64 stamped = c.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_book" WHERE "company" = ? AND
                                                              "no_sanad" = 2 AND "hasab" = ?)"),
                                            {company, n.paygir})
                                       .toLongLong();
            if (stamped != invoices) {
                std::fprintf(stderr, "%lld invoices stamped with the voucher, for %d invoices\n",
                             static_cast<long long>(stamped), invoices);
                failed = true;
            }
            bench::print(QStringLiteral("voucher_%1_ms").arg(invoices).toUtf8().constData(), voucher_ms, "ms");
            // Counted from the draft in memory, not from the stored voucher.
            bench::print("voucher_lines", double(d.rows.size()), "lines");
            // Posting the invoices is both: their warehouse receipts and their voucher.
            bench::print(QStringLiteral("post_%1_ms").arg(invoices).toUtf8().constData(), ms + voucher_ms, "ms");
        }
        bench::drop_database(p);
    } catch (const refusal& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}

// The sales voucher on SQLite: 10,000 final invoices of 10 lines, listed as the sales book lists
// them (one row per line), become one draft voucher in the first posting layout (`generate_ms`),
// which is then checked and posted in one transaction with every invoice stamped (`post_ms`).
// Optional argument: the number of invoices (default 10,000).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "accounting/sale_voucher_build.h"
#include "accounting/voucher_generators.h"
#include "bench_support.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "schema/schema_sequence.h"
#include "statement_profile.h"
#include "trade_data.h"

namespace {

// Bound as the company of every statement and call below, so the catalogue, the invoices and the
// voucher must all belong to company 1.
constexpr int company = 1;
constexpr int lines_per_invoice = 10;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = bench::size_argument(argc, argv, 10000, 300);
    // Declared before the connection and so destroyed after it: the directory with the database
    // file goes away only once conn has gone out of scope.
    QTemporaryDir folder;
    const db::connection_params p = bench::fresh_database(db::backend::sqlite, folder.path());
    auto conn = db::connection::open(p);
    db::connection& c = *conn;
    schema::run_sequence(c, schema::caller::rebuild);
    const bench::trade_catalogue cat = bench::fill_trade_data(c, bench::trade_options{});
    std::vector<bench::trade_invoice> invoices;
    invoices.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        invoices.push_back(bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, count)));
    bench::insert_invoices(c, cat, invoices);
    // Each invoice with its value-added tax as an applied addition and its final amount.
    c.exec(QStringLiteral("INSERT INTO sale_sanad_add_menus (company, factor, serial, no_sanad, amount) "
                          "SELECT company, serial, ?, 1, (sum_amount - sum_takhfif) * ? / 100 FROM sale_book "
                          "WHERE company = ? AND no_sanad = 1"),
           {cat.vat_serial, cat.vat_percent, company});
    // Uses the same tax expression as the addition just inserted, so header and addition agree.
    // With sum_amount 1000, sum_takhfif 100 and a percentage of 10, the tax is 900 * 10 / 100 = 90
    // and sum_amount_f becomes 990. The multiplication comes before the division, so nothing is
    // rounded away early.
    c.exec(QStringLiteral("UPDATE sale_book SET sum_amount_f = sum_amount - sum_takhfif + "
                          "(sum_amount - sum_takhfif) * ? / 100 WHERE company = ? AND no_sanad = 1"),
           {cat.vat_percent, company});
    // The discount, levy and tax accounts take no detail account in this chart.
    for (const QString& ledger : {cat.discount_ledger, cat.levy_ledger, cat.tax_ledger})
        c.exec(QStringLiteral("UPDATE hasab_hasab SET taf_ok = 0 WHERE company = ? AND level_hasab = 4 AND %1 = ?")
                   .arg(c.sql().quote(QStringLiteral("number"))),
               {company, ledger});

    // What the sales book lists: one row per invoice line.
    const db::row_set book = c.query(QStringLiteral("SELECT serial, dish_serial FROM sale_book_radif "
                                                    "WHERE company = ? AND no_sanad = 1 ORDER BY serial, radif"),
                                     {company});

    // Stays null unless ZAVLIN_PROFILE is set, which is why each later use tests it. It is made
    // after the setup statements and the sales book query, so it is not there to see them.
    std::unique_ptr<bench::statement_profile> profile;
    if (qEnvironmentVariableIsSet("ZAVLIN_PROFILE")) profile = std::make_unique<bench::statement_profile>(c);
    // The sales book rows are already in memory here; generate_ms therefore covers working out the
    // voucher from them, not listing them.
    QElapsedTimer t;
    t.start();
    const std::vector<accounting::listed_document> listed = accounting::listed_documents(book);
    const accounting::voucher_setup setup = accounting::read_voucher_setup(c, company);
    // The clock runs on through the three phases, and each phase subtracts those before it.
    // Readings of 40, 240 and 300 ms give 40 for listing and setup, 200 for reading the sources
    // and 60 for the build.
    const double listed_ms = double(t.elapsed());
    const std::vector<accounting::source_document> sources = accounting::read_sale_sources(c, company, listed);
    const double read_ms = double(t.elapsed()) - listed_ms;
    // The settings are read inside this call's argument list, so their queries count towards the
    // build phase.
    const accounting::draft_voucher draft =
        accounting::build_sale_draft(sources, accounting::read_sale_voucher_settings(c, company), 1, false, setup.col_width);
    if (qEnvironmentVariableIsSet("ZAVLIN_PROFILE"))
        std::fprintf(stderr, "listed %.0f ms, read %.0f ms, build %.0f ms\n", listed_ms, read_ms,
                     double(t.elapsed()) - read_ms - listed_ms);
    const double generate_ms = double(t.elapsed());

    // Printed and reset between the phases, so that the second print after posting is not mixed
    // with the statements of the generation.
    if (profile) {
        profile->print(stderr, 6);
        profile->reset();
    }
    accounting::generator_context g;
    g.company = company;
    g.user_name = QStringLiteral("محک");
    g.user_serial = 1;
    g.setup = setup;
    // front() and back() need a list that is not empty, so at least one invoice must have been
    // inserted and listed.
    g.first_listed = listed.front().serial;
    g.last_listed = listed.back().serial;
    g.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_SALE_SODOR_SANAD")});
    // Restarted only after the context is filled; post_ms covers making the posting request and
    // posting it.
    t.restart();
    int failed = 0;
    // A refusal does not end the run: the reason goes to stderr, the figures are still printed and
    // the exit code becomes 1. In that case post_ms is the time up to the refusal.
    try {
        accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::sales, g,
                                                             QStringLiteral("نوع اول"), QStringLiteral("1403/12/29"),
                                                             draft));
    } catch (const refusal& r) {
        std::fprintf(stderr, "refused: %s\n", r.message().toUtf8().constData());
        failed = 1;
    }
    const double post_ms = double(t.elapsed());
    if (profile) profile->print(stderr, 6);
    // Checks the result in the database instead of relying on the absence of a refusal. A row
    // whose hasab is 0 or NULL is not counted, so one unstamped invoice, 9,999 of 10,000, is
    // enough to fail the run.
    const qint64 stamped =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = ? AND no_sanad = 1 AND hasab <> 0"),
                 {company})
            .toLongLong();
    if (stamped != count) failed = 1;

    bench::print("invoices", count);
    bench::print("voucher_lines", double(draft.rows.size()));
    bench::print("generate_ms", generate_ms, "ms");
    bench::print("post_ms", post_ms, "ms");
    bench::print("failed", failed);
    return failed;
}

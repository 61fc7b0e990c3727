// The reads of the sales report screens over pro-formas and sales returns, each as its screen runs
// it when it opens with its default filter over the whole year: one year of 100,000 final sales
// pro-formas of 5 lines (500,000 lines), and 20,000 final invoices of 5 lines with 10,000 final
// returns (`no_sanad` 7) against every other one, each return taking back part of the first two
// lines of its invoice, a third of them paid back in cash; over 10,000 items in 50 groups and
// 10,000 persons. The returned invoices carry their returned amount (`by_pass_amount`) and every
// invoice a commission. One figure per read, `<read>_ms`, the best of two runs. SQLite, and
// PostgreSQL where the test cluster runs (figures prefixed "pg_"). Goal: every figure <= 500 ms, at
// a million invoices (ZAVLIN_BENCH_INVOICES; every count grows with it) 1,000 ms on PostgreSQL and
// 2,000 ms on SQLite; at most 500 MB held by any read. Reads named as arguments run alone (bench_document_reports proforma_book return_balances).
// The first page of the pro-forma book's lines and of its summary is what its screen shows at once.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/unsettled_query.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "report_timing.h"
#include "reports/described/proforma_book/sale_book_pish_query.h"
#include "salesmgmt/commission_report_queries.h"
#include "trade_data.h"

namespace {

const int proforma_count = bench::per_year(100000, 300);
const int invoice_count = bench::per_year(20000, 60);
const int return_count = invoice_count / 2;  // one in every other invoice's place
constexpr int lines_per_document = 5;
constexpr int returned_lines = 2;
const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");

// The return of invoice `invoice` (its serial): the same buyer, warehouse, centre and date, its
// printed number, and half (at least one) of the quantity of its first lines, stored negated.
bench::trade_invoice return_of(const bench::trade_invoice& invoice, qint64 serial) {
    bench::trade_invoice r = invoice;
    r.factor = QString::number(serial);
    r.lines.resize(std::min<size_t>(r.lines.size(), returned_lines));
    for (bench::trade_line& l : r.lines) {
        l.quantity = -std::max<qint64>(1, l.quantity / 2);
        l.amount = l.quantity * l.fee;
        l.takhfif = 0;
    }
    return r;
}

bench::trade_catalogue fill(db::connection& c) {
    bench::trade_options o;
    o.opening_quantity = 0;
    o.groups = 50;
    const bench::trade_catalogue cat = bench::fill_trade_data(c, o);

    bench::load_without_indexes(c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")}, [&] {
        // The pro-formas made and written in parts of the year, so that the year is never held whole.
        bench::stored_invoices as_proformas;
        as_proformas.kind = 3;
        as_proformas.net_total = true;
        constexpr int part = 100000;
        for (int from = 0; from < proforma_count; from += part) {
            std::vector<bench::trade_invoice> proformas;
            for (int i = from; i < std::min(proforma_count, from + part); ++i)
                proformas.push_back(
                    bench::make_invoice(cat, i, lines_per_document, bench::spread_date(i, proforma_count)));
            as_proformas.first_serial = from + 1;
            bench::insert_invoices(c, cat, proformas, as_proformas);
        }

        // The invoices follow the pro-formas' sequence of buyers and items further on.
        std::vector<bench::trade_invoice> invoices, returns;
        invoices.reserve(size_t(invoice_count));
        for (int i = 0; i < invoice_count; ++i)
            invoices.push_back(
                bench::make_invoice(cat, proforma_count + i, lines_per_document, bench::spread_date(i, invoice_count)));
        for (int k = 0; k < return_count; ++k) returns.push_back(return_of(invoices[size_t(2 * k)], 2 * k + 1));
        bench::stored_invoices as_invoices;
        as_invoices.net_total = true;
        bench::insert_invoices(c, cat, invoices, as_invoices);
        bench::stored_invoices as_returns;
        as_returns.kind = 7;
        as_returns.net_total = true;
        bench::insert_invoices(c, cat, returns, as_returns);
    });

    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), fin = d.quote(QStringLiteral("final")),
                  no = d.quote(QStringLiteral("no")), year = d.quote(QStringLiteral("year"));
    db::transaction tr(c);
    // Every invoice's commission in the first slot, and the returned invoices' returned amount.
    c.exec(QStringLiteral("UPDATE sale_book SET porsant1 = CAST(sum_amount / 50 AS BIGINT) "
                          "WHERE company = ? AND no_sanad = 1"),
           {cat.company});
    c.exec(QStringLiteral("UPDATE sale_book SET by_pass_amount = (SELECT -r.sum_amount FROM sale_book r "
                          "WHERE r.company = sale_book.company AND r.no_sanad = 7 AND r.factor = sale_book.factor) "
                          "WHERE company = ? AND no_sanad = 1 AND serial % 2 = 1"),
           {cat.company});
    // A third of the returns paid back in part in cash (kind 2), each linked to its return's
    // number as a return's settlement (`no_kharid_zavlin` -1) of this year.
    c.exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_pay, check_hasab, "
                          "situation, %2, batel, %1) SELECT company, serial, 2, ?, person, "
                          "CAST(-sum_amount_f / 2 AS BIGINT), '', 0, '1', 0, %1 FROM sale_book "
                          "WHERE company = ? AND no_sanad = 7 AND serial % 3 = 0")
               .arg(date, fin, no),
           {QStringLiteral("نقد"), cat.company});
    c.exec(QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount, "
                          "%1, no_kharid_zavlin, vagozar) SELECT n.company, n.serial, n.no_sanad, n.check_hasab, "
                          "s.factor, n.money_pay, 0, -1, 0 FROM nagad_sanad n JOIN sale_book s ON s.company = "
                          "n.company AND s.no_sanad = 7 AND s.serial = n.serial WHERE n.company = ? AND n.no_sanad = 2")
               .arg(year),
           {cat.company});
    tr.commit();
    bench::gather_statistics(c);
    return cat;
}

using query_list = bench::report_reads;

// The screens' reads: a name and the read, which answers its row count.
query_list queries(db::connection& c, int company) {
    query_list q;
    // The pro-forma book (sale_book_pish): its lines with the per-item totals and the summary of
    // the pro-formas, as the screen reads them.
    q.emplace_back("proforma_book", [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        const reports::proforma_book_result r = reports::run_proforma_book(c, company, f);
        return r.book.line_count + r.summary.record_count();  // the lines and the pro-formas listed
    });
    // The returned invoices (sale_hasab_return), listed up to the year's end.
    q.emplace_back("return_balances", [&c, company] {
        accounting::returns_filter r;
        r.date = year_to;
        return accounting::return_balances(c, company, r).record_count();
    });
    // The unsettled invoices (sale_hasab_factor) of every buyer, each less what its returns took
    // back: over the report benchmark's year the returns' side of this read finds none.
    q.emplace_back("unsettled_less_returns", [&c, company] {
        accounting::unsettled_filter u;
        u.date = year_to;
        return accounting::invoice_balances(c, company, u).record_count();
    });
    // The commission taken back by returns (sale_porsant_return).
    q.emplace_back("commission_returns", [&c, company] {
        const salesmgmt::commission_period period{year_from, year_to, true};
        return salesmgmt::porsant_return_rows(c, company, period).record_count();
    });
    return q;
}

// Prints each read's best of two runs; answers the slowest.
double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    int company = 1;
    return bench::run_on_database(
        kind, folder, prefix, [&](db::connection& c) { company = fill(c).company; }, [](db::connection&) {},
        [&](db::connection& c) {
            bench::report_timing timing;
            timing.only = only;
            return bench::time_report_reads(c, queries(c, company), timing, prefix);
        });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_document_reports", run);
}

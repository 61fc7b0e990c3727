// Profit and loss over the year of sales of sales_year.h (100,000 final invoices of 5 lines, each
// with its accounting-final warehouse issue valued at four fifths of the invoice, or
// ZAVLIN_BENCH_INVOICES invoices). profit_ms: the per-item profit of the whole year with its
// totals; profit_invoice_ms: what the per-invoice screen reads on opening, the first page of the
// year's invoices with the count and the totals of every one. Each figure is the best of three
// runs, beside its peak memory. SQLite, and PostgreSQL where the test cluster runs ("pg_"
// figures). A database kept by an earlier run (ZAVLIN_BENCH_KEEP) is read again without writing it
// anew when ZAVLIN_BENCH_REUSE_SQLITE names its file or ZAVLIN_BENCH_REUSE_PG its database on the
// test cluster.
// Goals: profit_ms <= 500, profit_invoice_ms <= 500; at a million invoices 1,000 ms on PostgreSQL
// and 2,000 ms on SQLite; at most 500 MB held by any read.

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "report_timing.h"
#include "reports/profit_query.h"
#include "sales_year.h"

namespace {

bench::report_reads reads(db::connection& c, int company) {
    reports::profit_filters pf;
    pf.date_from = QStringLiteral("1403/01/01");
    pf.date_to = QStringLiteral("1403/12/29");
    bench::report_reads q;
    q.emplace_back("profit", [&c, company, pf] {
        return reports::run_profit(c, company, pf, reports::profit_key::part).rows.record_count();
    });
    q.emplace_back("profit_invoice", [&c, company, pf] {
        return reports::run_profit_invoice_page(c, company, pf).rows.record_count();
    });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::report_timing timing;
    timing.only = only;
    timing.runs = 3;
    return bench::time_sales_year(kind, folder, prefix, timing,
                                  [](db::connection& c, const bench::trade_catalogue& cat) { return reads(c, cat.company); });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_profit", run);
}

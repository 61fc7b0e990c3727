// Receivables over the year of sales of sales_year.h (100,000 final invoices of 5 lines for 10,000
// buyers and 30,000 cash and cheque receipts settling three in ten, or ZAVLIN_BENCH_INVOICES
// invoices: a million with 300,000 receipts): the debtors list up to the year's end
// (`debtors_ms`), the unsettled invoices of one buyer (`unsettled_ms`) and that buyer's statement
// (`statement_ms`), each the best of three runs, beside its peak memory. SQLite, and PostgreSQL
// where the test cluster runs ("pg_" figures).
// Goals: every figure <= 500 ms, at a million invoices 1,000 ms on PostgreSQL and 2,000 ms on
// SQLite; at most 500 MB held by any read.

#include <cstdio>
#include <string>
#include <vector>

#include "accounting/buyer_statement_query.h"
#include "accounting/receivables_query.h"
#include "accounting/unsettled_query.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "report_timing.h"
#include "sales_year.h"

namespace {

const QString year_to = QStringLiteral("1403/12/29");

bench::report_reads reads(db::connection& c, int company) {
    // The buyer of the first invoice, whose unsettled invoices and statement are listed.
    const QString buyer =
        c.scalar(QStringLiteral("SELECT person FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = 1"),
                 {company})
            .toString()
            .trimmed();
    bench::report_reads q;
    q.emplace_back("debtors", [&c, company] {
        accounting::debtors_filter f;
        f.date = year_to;
        return accounting::debtors_list(c, company, f).record_count();
    });
    q.emplace_back("unsettled", [&c, company, buyer] {
        accounting::unsettled_filter u;
        u.date = year_to;
        u.person = buyer;
        return accounting::invoice_balances(c, company, u).record_count();
    });
    q.emplace_back("statement", [&c, company, buyer] {
        accounting::statement_options so;
        so.person = buyer;
        so.date = year_to;
        return accounting::buyer_statement(c, company, so).record_count();
    });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::report_timing timing;
    timing.only = only;
    timing.runs = 3;
    return bench::time_sales_year(kind, folder, prefix, timing,
                                  [&prefix](db::connection& c, const bench::trade_catalogue& cat) {
                                      std::printf("%streasury_documents: %lld\n", prefix.c_str(),
                                                  c.scalar(QStringLiteral(
                                                               "SELECT COUNT(*) FROM nagad_sanad WHERE company = ?"),
                                                           {cat.company})
                                                      .toLongLong());
                                      return reads(c, cat.company);
                                  });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_receivables", run);
}

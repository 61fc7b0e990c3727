// The item cardex, the turnover by item group and the monthly comparison over the year of sales
// of sales_year.h (100,000 final invoices of 5 lines over 10,000 items in 50 groups, or
// ZAVLIN_BENCH_INVOICES). cardex_ms: one item's movements over the year with the running balance
// and the item list of the period; turnover_ms: the turnover by group from the fourth month to the
// year's end with its totals; monthly_ms: the 12-month comparison per item over the year. Each
// figure is the best of three runs, beside its peak memory. SQLite, and PostgreSQL where the test
// cluster runs ("pg_" figures).
// Goals: cardex_ms <= 50, turnover_ms <= 500, monthly_ms <= 500; at a million invoices 1,000 ms on
// PostgreSQL and 2,000 ms on SQLite; at most 500 MB held by any read.

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "report_timing.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/turnover_query.h"
#include "sales_year.h"

namespace {

bench::report_reads reads(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    // The item of the first line of the middle invoice.
    const qint64 middle = bench::sales_year_invoices() / 2;
    const QString part = c.scalar(QStringLiteral("SELECT part FROM sale_book_radif WHERE company = ? AND no_sanad = 1 "
                                                 "AND serial = ? AND radif = 1"),
                                  {company, middle + 1})
                             .toString()
                             .trimmed();
    bench::report_reads q;
    q.emplace_back("cardex", [&c, company, part] {
        reports::cardex_filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        return reports::cardex_movements(c, company, f, part).lines.record_count();
    });
    q.emplace_back("turnover", [&c, company] {
        reports::turn_filters f;
        f.date_from = QStringLiteral("1403/04/01");
        f.date_to = QStringLiteral("1403/12/29");
        return reports::run_turnover(c, company, f, reports::turn_key::band).rows.record_count();
    });
    q.emplace_back("monthly", [&c, company] { return reports::scale_month_by_item(c, company, {}).record_count(); });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::report_timing timing;
    timing.only = only;
    timing.runs = 3;
    timing.goal_ms = {{"cardex", 50}};
    return bench::time_sales_year(kind, folder, prefix, timing, reads);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_cardex", run);
}

// The sales invoice book and the sales document summary over the year of sales of sales_year.h
// (100,000 final invoices of 5 lines, or ZAVLIN_BENCH_INVOICES). The book runs over the whole year
// with five filters (buyer, warehouse, centre, goods only, a quantity bound), the summary over the
// whole year and over one month as its screen opens on it (the first page with the count and the
// totals of every document; the rest is read as the grid asks). Each figure is the best of three runs of the query with its
// totals, as the screen computes them, beside its peak memory. SQLite, and PostgreSQL where the
// test cluster runs (figures prefixed "pg_").
// Goals: book_ms <= 500, summary_ms <= 300, summary_month_ms <= 300; at a million invoices 1,000
// ms on PostgreSQL and 2,000 ms on SQLite; at most 500 MB held by any read.

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "report_timing.h"
#include "reports/doc_summary_query.h"
#include "reports/sale_book_query.h"
#include "sales_year.h"

namespace {

const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");

bench::report_reads reads(db::connection& c, int company) {
    // The buyer, warehouse and centre of the first invoice.
    const db::row_set first = c.query(
        QStringLiteral("SELECT person, stock, center FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = 1"),
        {company});
    reports::sale_book_filters book;
    book.date_from = year_from;
    book.date_to = year_to;
    book.person = first.value_at(0, 0).toString().trimmed();
    book.stock = first.value_at(0, 1).toString().trimmed();
    book.center = first.value_at(0, 2).toString().trimmed();
    book.only_goods = true;
    book.quantity_from = QStringLiteral("2");
    reports::summary_filters year;
    year.date_from = year_from;
    year.date_to = year_to;
    reports::summary_filters month = year;
    month.date_from = QStringLiteral("1403/07/01");
    month.date_to = QStringLiteral("1403/07/30");
    bench::report_reads q;
    q.emplace_back("book",
                   [&c, company, book] { return reports::run_sale_book(c, company, book).lines.record_count(); });
    q.emplace_back("summary",
                   [&c, company, year] { return int(reports::summary_first_page(c, company, year).count); });
    q.emplace_back("summary_month",
                   [&c, company, month] { return int(reports::summary_first_page(c, company, month).count); });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::report_timing timing;
    timing.only = only;
    timing.runs = 3;
    timing.goal_ms = {{"summary", 300}, {"summary_month", 300}};
    return bench::time_sales_year(kind, folder, prefix, timing,
                                  [](db::connection& c, const bench::trade_catalogue& cat) { return reads(c, cat.company); });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_invoice_book", run);
}

// Every report's query over one year of trade, as its screen runs it over the whole year with no
// other filter: the year of sales of sales_year.h, 100,000 final invoices of 5 lines (500,000
// lines) with their issues, 30,000 receipts and 2,000 returns, or ZAVLIN_BENCH_INVOICES invoices
// (a million: 5,000,000 lines, 300,000 receipts). One figure per query, `<query>_ms`, the best of
// two runs with the totals the screen computes, and its peak memory, `<query>_peak_mb`. SQLite,
// and PostgreSQL where the test cluster runs (figures prefixed "pg_"). Goal: every figure <= 500
// ms, at a million invoices 1,000 ms on PostgreSQL and 2,000 ms on SQLite; the book's first rows
// 200 ms at every size, its whole read 2,000 ms on PostgreSQL; at most 500 MB held by any read.
// The whole book's read, which holds every line, is left out at a million (its export's read, page by
// page, is not). Queries named as arguments run alone
// (bench_report_queries turnover_part debtors).

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "accounting/buyer_statement_query.h"
#include "accounting/dashboard_query.h"
#include "accounting/person_accounts_query.h"
#include "accounting/receivables_query.h"
#include "accounting/unsettled_query.h"
#include "bench_support.h"
#include "library/credit_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/io/xlsx_writer.h"
#include "purchase/stock_level_queries.h"
#include "report_timing.h"
#include "reports/analysis_query.h"
#include "reports/attribute_book_query.h"
#include "reports/book_pages.h"
#include "reports/best_sellers_query.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/currency_query.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/doc_summary_query.h"
#include "reports/described/person_reports/person_report_query.h"
#include "reports/described/place_reports/place_report_query.h"
#include "reports/profit_query.h"
#include "reports/ras_factor_query.h"
#include "reports/sale_book_query.h"
#include "reports/turnover_query.h"
#include "salesmgmt/commission_report_queries.h"
#include "salesmgmt/credit_report_queries.h"
#include "salesmgmt/marketing_store.h"
#include "salesmgmt/price_report_queries.h"
#include "sales_year.h"

namespace {

const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");

// The whole sale book's read and its first rows.
constexpr const char* whole_book = "sale_book_whole";
constexpr const char* first_rows = "sale_book";
// The whole book read again page by page, each page let go, as an export of every line reads it;
// and that export writing the pages into a workbook as they come (the book's line grid shows 37
// columns: the lines' first 37 are written, as texts), left out at a million, where the lines pass
// what one sheet holds.
constexpr const char* book_pages = "sale_book_pages";
constexpr const char* book_export = "sale_book_export";
constexpr int book_grid_columns = 37;

// The report queries: a name and the read, which answers its row count.
bench::report_reads queries(db::connection& c, const bench::trade_catalogue& cat) {
    const int company = cat.company;
    const QString part = cat.items[cat.items.size() / 2].number;
    // The buyer of the first invoice, whose statement and unsettled invoices are listed.
    const QString buyer =
        c.scalar(QStringLiteral("SELECT person FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = 1"),
                 {company})
            .toString()
            .trimmed();
    bench::report_reads q;
    // What the book screen shows at once: the first page of lines, the first rows of the whole
    // book, whose grid reads the others as it scrolls (goal 200 ms); then the sums of every line
    // under it, the per-item summary and the count (a report's goal).
    q.emplace_back(first_rows, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::sale_book_page(c, company, f).record_count();
    });
    q.emplace_back("sale_book_sums", [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::sale_book_sums(c, company, f).line_count;
    });
    // Every line, as a print of the whole book or a tool over the whole grid reads them: at most
    // 2,000 ms on PostgreSQL (SQLite's is shown for comparison).
    q.emplace_back(whole_book, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_sale_book(c, company, f).lines.record_count();
    });
    q.emplace_back(book_pages, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        int lines = 0;
        reports::sale_book_pages(c, company, f, reports::book_walk_page_rows, [&lines](const db::row_set& page) {
            lines += page.record_count();
            return true;
        });
        return lines;
    });
    q.emplace_back(book_export, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        QTemporaryDir dir;
        io::xlsx_writer book(dir.filePath(QStringLiteral("sale_book.xlsx")), true);
        int lines = 0;
        reports::sale_book_pages(c, company, f, reports::book_walk_page_rows, [&](const db::row_set& page) {
            const int columns = std::min(book_grid_columns, int(page.columns().size()));
            for (int r = 0; r < page.record_count(); ++r) {
                ++lines;
                for (int k = 0; k < columns; ++k) book.write_text(lines, k, db::value_text(page.value_at(r, k)));
            }
            return true;
        });
        if (!book.save()) throw std::runtime_error(book.error().toStdString());
        return lines;
    });
    // The document summary as its screen opens: the first page with the count and the totals.
    q.emplace_back("summary", [&c, company] {
        reports::summary_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return int(reports::summary_first_page(c, company, f).count);
    });
    q.emplace_back("cardex_items", [&c, company] {
        reports::cardex_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::cardex_items(c, company, f).record_count();
    });
    q.emplace_back("cardex", [&c, company, part] {
        reports::cardex_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::cardex_movements(c, company, f, part).lines.record_count();
    });
    for (const auto& [name, key] :
         {std::pair{"turnover_part", reports::turn_key::part}, std::pair{"turnover_band", reports::turn_key::band},
          std::pair{"turnover_person", reports::turn_key::person},
          std::pair{"turnover_stock", reports::turn_key::stock}})
        q.emplace_back(name, [&c, company, key = key] {
            reports::turn_filters f;
            f.date_from = year_from;
            f.date_to = year_to;
            return reports::run_turnover(c, company, f, key).rows.record_count();
        });
    q.emplace_back("monthly_items",
                   [&c, company] { return reports::scale_month_by_item(c, company, {}).record_count(); });
    q.emplace_back("monthly_centres", [&c, company] {
        return reports::scale_month_rows(c, company, {}, reports::month_key::center).record_count();
    });
    q.emplace_back("monthly_buyers", [&c, company] {
        return reports::scale_month_rows(c, company, {}, reports::month_key::person).record_count();
    });
    for (const auto& [name, key] : {std::pair{"profit_items", reports::profit_key::part},
                                    std::pair{"profit_invoices", reports::profit_key::factor},
                                    std::pair{"profit_buyers", reports::profit_key::person}})
        q.emplace_back(name, [&c, company, key = key] {
            reports::profit_filters f;
            f.date_from = year_from;
            f.date_to = year_to;
            // The invoices' screen opens on its first page with the count and totals of every one.
            if (key == reports::profit_key::factor)
                return reports::run_profit_invoice_page(c, company, f).rows.record_count();
            return reports::run_profit(c, company, f, key).rows.record_count();
        });
    q.emplace_back("profit_months", [&c, company] { return reports::run_profit_months(c, company).record_count(); });
    q.emplace_back("best_items",
                   [&c, company] { return reports::best_parts(c, company, year_from, year_to, 20).record_count(); });
    q.emplace_back("best_buyers",
                   [&c, company] { return reports::best_persons(c, company, year_from, year_to, 20).record_count(); });
    // What the screen reads on opening: both invoice views' first page with their count and
    // totals, the items and buyers whole.
    q.emplace_back("vat", [&c, company] {
        reports::frame_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return int(reports::open_sale_vat(c, company, f).invoices.count);
    });
    // What the screen reads on opening: the invoices' first page with their count and totals, the
    // items and buyers whole.
    q.emplace_back("discounts", [&c, company] {
        reports::frame_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return int(reports::open_analysis(c, reports::invoice_analysis::discount, company, f).invoices.count);
    });
    q.emplace_back("centre_lines", [&c, company] {
        reports::place_filters f;
        f.from = year_from;
        f.to = year_to;
        return reports::place_list(c, company, reports::line_key::center, f, false).record_count();
    });
    q.emplace_back("buyer_documents", [&c, company] {
        reports::person_detail_filters f;
        f.from = year_from;
        f.to = year_to;
        return reports::person_detail_persons(c, company, f).record_count();
    });
    q.emplace_back("buyer_analysis", [&c, company] {
        reports::person_analysis_filters f;
        f.from = year_from;
        f.to = year_to;
        return reports::person_analysis_persons(c, company, f).record_count();
    });
    q.emplace_back("buyer_items", [&c, company] {
        reports::person_item_filters f;
        f.from = year_from;
        f.to = year_to;
        return reports::person_item_items(c, company, f).record_count();
    });
    // What the due-date screen does on opening: every invoice worked out and summed, the rows of
    // its first page made.
    q.emplace_back("due_dates", [&c, company] {
        reports::ras_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_ras_factor(c, company, f, 1403, nullptr, reports::ras_page_rows).listing->count();
    });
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
    q.emplace_back("month_totals", [&c, company] {
        return int(reports::scale_month_final(c, company, reports::report_side::sale, true).amount.size());
    });
    const QString attribute = reports::buyer_attributes().front().caption;
    q.emplace_back("buyer_attribute", [&c, company, attribute] {
        return reports::scale_by_attribute(c, company, year_from, year_to, attribute, true).record_count();
    });
    q.emplace_back("centre_totals", [&c, company] {
        return reports::scale_by_center(c, company, year_from, year_to, true).record_count();
    });
    q.emplace_back("stock_value", [&c, company] {
        reports::stock_value_filters f;
        f.date_to = year_to;
        return reports::stock_value(c, company, f).rows.record_count();
    });
    for (const reports::attribute_book_kind& k : reports::attribute_books()) {
        if (k.side != reports::report_side::sale) continue;
        static std::deque<std::string> names;  // the names stay where they are as more are added
        names.push_back("attribute_" + k.screen.toStdString());
        const char* name = names.back().c_str();
        q.emplace_back(name, [&c, company, k] {
            reports::attribute_book_filters f;
            f.date_from = year_from;
            f.date_to = year_to;
            // What the screen shows at once: the first page with the count and totals of all.
            return reports::attribute_book_first_page(c, company, k, f).line_count;
        });
    }
    // A page deep in the dish book, as its grid reads it when scrolled to line 200,000: on from the
    // lines it holds (the page before is read once, by its place, before the timing).
    q.emplace_back("attribute_sale_book_dish_deep", [&c, company, before = std::optional<db::row_set>()]() mutable {
        reports::attribute_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        const reports::attribute_book_kind& k = *reports::find_attribute_book(QStringLiteral("sale_book_dish"));
        const int page = reports::attribute_book_page_rows;
        if (!before) before = reports::attribute_book_lines(c, company, k, f, 200000 - page, page);
        return reports::attribute_book_lines_after(c, company, k, f, *before, page).record_count();
    });
    for (const auto& [name, key] : {std::pair{"place_turnover_stock", reports::turn_key::stock},
                                    std::pair{"place_turnover_person", reports::turn_key::person},
                                    std::pair{"place_turnover_centre", reports::turn_key::center}})
        q.emplace_back(name, [&c, company, key = key] {
            reports::turn_filters f;
            f.date_from = year_from;
            f.date_to = year_to;
            return reports::run_place_turnover(c, company, f, key).rows.record_count();
        });
    // One centre's lines and items, as the place report lists them for the centre chosen.
    reports::place_filters pf;
    pf.from = year_from;
    pf.to = year_to;
    const db::row_set centres = reports::place_list(c, company, reports::line_key::center, pf, false);
    const QString centre = centres.record_count() > 0 ? centres.value_at(0, 0).toString() : QString();
    // The detail shows its first page at once and reads the other lines as it scrolls.
    q.emplace_back("centre_detail", [&c, company, pf, centre] {
        return reports::sale_list_first_page(c, company,
                                             reports::place_line_condition(pf, reports::line_key::center, centre))
            .lines.record_count();
    });
    q.emplace_back("centre_items", [&c, company, pf, centre] {
        return reports::sale_quantity_part(c, company,
                                           reports::place_line_condition(pf, reports::line_key::center, centre))
            .record_count();
    });
    q.emplace_back("currency_items", [&c, company] {
        reports::currency_filters f;
        f.from = year_from;
        f.to = year_to;
        return reports::run_currency(c, company, reports::currency_key::part, f).rows.record_count();
    });
    q.emplace_back("person_accounts", [&c, company] {
        accounting::person_account_options o;
        o.date = year_to;
        return accounting::person_accounts(c, company, o).record_count();
    });
    q.emplace_back("ledger_debtors",
                   [&c, company] { return accounting::ledger_debtors(c, company, year_to).record_count(); });
    q.emplace_back("currency_debtors", [&c, company] {
        accounting::currency_debtors_filter f;
        f.date1 = year_from;
        f.date2 = year_to;
        return accounting::currency_debtors(c, company, f).record_count();
    });
    q.emplace_back("dashboard", [&c, company] {
        return accounting::calc_dashbord(c, company, year_to).person_balances.record_count();
    });
    q.emplace_back("part_units", [&c, company] {
        reports::turn_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_part_units(c, company, f, false).record_count();
    });
    q.emplace_back("buyer_credit", [&c, company] {
        return salesmgmt::buyer_credit_rows(c, company, year_from, year_to).record_count();
    });
    const salesmgmt::commission_period period{year_from, year_to, true};
    q.emplace_back("commission_invoices",
                   [&c, company, period] { return salesmgmt::porsant_factor_rows(c, company, period).record_count(); });
    q.emplace_back("commission_returns",
                   [&c, company, period] { return salesmgmt::porsant_return_rows(c, company, period).record_count(); });
    q.emplace_back("commission_centres", [&c, company, period] {
        return salesmgmt::porsant_scale_centers(c, company, period).record_count();
    });
    q.emplace_back("commission_agents", [&c, company, period] {
        return salesmgmt::porsant_scale_agents(c, company, period).record_count();
    });
    q.emplace_back("fee_control", [&c, company] { return salesmgmt::fee_control_rows(c, company, {}).record_count(); });
    q.emplace_back("additions_totals", [&c, company] {
        salesmgmt::add_menu_period p;
        p.from = year_from;
        p.to = year_to;
        return salesmgmt::add_menu_totals(c, company, p).record_count();
    });
    q.emplace_back("stock_minimum", [&c, company] {
        purchase::stock_level_filter f;
        f.date_from = year_from;
        f.date_to = year_to;
        return purchase::stock_level_rows(c, company, purchase::stock_level_kind::minimum, f).record_count();
    });
    // The unsettled invoices and the settlement list of every buyer, as their screens open with
    // no buyer chosen: each list worked out (the invoices' with the totals of the open ones) and
    // its first page made.
    q.emplace_back("unsettled_all", [&c, company] {
        accounting::unsettled_filter u;
        u.date = year_to;
        const accounting::invoice_listing l =
            accounting::invoice_listing_years(c, 1403, c.params(), {QStringLiteral("1403")}, company, u);
        const std::vector<int> open = l.kept(accounting::settled_view::open);
        const accounting::invoice_totals t = l.totals(open);
        return l.rows(open, 0, accounting::invoice_page_rows).record_count() > 0 || t.amount != 0 ? l.size() : 0;
    });
    q.emplace_back("settlement_list", [&c, company] {
        accounting::unsettled_filter u;
        u.date = year_to;
        const accounting::settlement_listing l = accounting::settlement_list_pages(c, company, u, QStringLiteral("serial"));
        return l.listing.rows(l.order, 0, accounting::invoice_page_rows).record_count() > 0 ? int(l.order.size()) : 0;
    });
    q.emplace_back("return_balances", [&c, company] {
        accounting::returns_filter r;
        r.date = year_to;
        return accounting::return_balances(c, company, r).record_count();
    });
    q.emplace_back("currency_balances", [&c, company] {
        accounting::currency_filter f;
        f.date1 = year_from;
        f.date2 = year_to;
        return accounting::currency_balances(c, company, f).record_count();
    });
    // What the posting-control screen reads on opening: its first page and the count of all.
    q.emplace_back("posting_control", [&c, company] {
        accounting::posting_control_filter f;
        f.date1 = year_from;
        f.date2 = year_to;
        return int(accounting::posting_control_first_page(c, company, f).count);
    });
    q.emplace_back("credit_analysis", [&c, company] {
        buyer_credit_scope sc;
        sc.date_to = year_to;
        return int(buyer_credits(c, company, sc).size());
    });
    q.emplace_back("invoice_scores",
                   [&c, company] { return salesmgmt::invoice_scores(c, company, year_from, year_to).record_count(); });
    q.emplace_back("buyer_scores", [&c, company] {
        return salesmgmt::person_scores(c, company, year_from, year_to, false).record_count();
    });
    return q;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::report_timing timing;
    timing.only = only;
    timing.small_year_only = {whole_book, book_export};
    timing.no_goal = {book_pages, book_export};
    timing.goal_ms = {{first_rows, 200}};
    timing.at_once = {first_rows};
    if (kind == db::backend::postgres) {
        timing.goal_ms.emplace_back(whole_book, 2000);
        timing.at_once.push_back(whole_book);
    } else {
        timing.no_goal.push_back(whole_book);
    }
    return bench::time_sales_year(kind, folder, prefix, timing, queries);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_report_queries", run);
}

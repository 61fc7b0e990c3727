// Every purchase report screen's read, as the screen runs it when it opens with its default
// filter over the whole year: one year of 100,000 final purchase invoices of 5 lines (500,000
// lines) over 10,000 items in 50 groups and 10,000 sellers, with centres, projects, contracts,
// tax, foreign currency, expiry dates and attributes on the lines, 5,000 returns, each invoice's
// warehouse receipt, 30,000 payments settling three invoices in ten, 10,000 purchase requests
// and the items' purchase prices and stock levels (purchase_year.h). One
// figure per screen, `<screen>_ms`, the best of two runs; a screen that lists keys and shows the
// first key's detail at once is timed with that detail. SQLite, and PostgreSQL where the test
// cluster runs (figures prefixed "pg_"). Goal: every figure <= 500 ms, at a million invoices
// (ZAVLIN_BENCH_INVOICES; every count grows with it) 1,000 ms on PostgreSQL and 2,000 ms on
// SQLite; at most 500 MB held by any read; the whole book's read is left out at a million (its
// export's read, page by page, is not). Screens named as
// arguments run alone (bench_purchase_reports kharid_book kharid_turn_part); ZAVLIN_BENCH_PROFILE
// prints where each read's SQLite time goes.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/legal_deductions.h"
#include "accounting/receivables_query.h"
#include "bench_support.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "purchase/stock_level_queries.h"
#include "purchase_year.h"
#include "report_timing.h"
#include "reports/analysis_query.h"
#include "reports/attribute_book_query.h"
#include "reports/book_pages.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/currency_query.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/doc_summary_query.h"
#include "reports/kharid_book_query.h"
#include "reports/described/person_reports/person_report_query.h"
#include "reports/described/place_reports/place_report_query.h"
#include "reports/purchase_forecast.h"
#include "reports/ras_factor_query.h"
#include "reports/supplier_account_query.h"
#include "reports/turnover_query.h"
#include "salesmgmt/price_report_queries.h"

namespace {

using reports::report_side;

const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");
constexpr int fiscal_year = 1403;

bench::purchase_year_options sizes() {
    bench::purchase_year_options o;
    o.invoices = bench::per_year(100000, 300);
    o.returns = bench::per_year(5000, 15);
    return o;
}

// The whole purchase book's read, measured without a goal.
constexpr const char* whole_book = "kharid_book_whole";
// The whole book read again page by page, each page let go, as an export of every line reads it.
constexpr const char* book_pages = "kharid_book_pages";

using query_list = bench::report_reads;

// The screens' reads: a name and the read, which answers its row count.
query_list queries(db::connection& c, const bench::purchase_year& y) {
    const int company = y.cat.company;
    query_list q;
    const auto add = [&q](std::string name, std::function<int()> read) {
        q.emplace_back(std::move(name), std::move(read));
    };

    // ---- books ----
    // The purchase book opens on its first page of lines; the per-item summary, the totals and
    // the count of every line of the period follow under it.
    add("kharid_book", [&c, company] {
        reports::kharid_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::kharid_book_page(c, company, f).record_count();
    });
    add("kharid_book_sums", [&c, company] {
        reports::kharid_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::kharid_book_sums(c, company, f).line_count;
    });
    // Every line, as a print of the whole book reads them (no goal: shown for comparison).
    add(whole_book, [&c, company] {
        reports::kharid_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_kharid_book(c, company, f).lines.record_count();
    });
    add(book_pages, [&c, company] {
        reports::kharid_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        int lines = 0;
        reports::kharid_book_pages(c, company, f, reports::book_walk_page_rows, [&lines](const db::row_set& page) {
            lines += page.record_count();
            return true;
        });
        return lines;
    });
    add("kharid_list_price", [&c, company] {
        salesmgmt::price_list_filters f;
        f.twin = salesmgmt::report_twin::kharid;
        return salesmgmt::price_list_rows(c, company, f).record_count();
    });
    // The document summary as its screen opens: the first page with the count and the totals.
    add("kharid_detail_sanad", [&c, company] {
        reports::summary_filters f;
        f.side = report_side::kharid;
        f.date_from = year_from;
        f.date_to = year_to;
        return int(reports::summary_first_page(c, company, f).count);
    });
    // The item list with the movements of its first item.
    add("kharid_cardex_part", [&c, company] {
        reports::cardex_filters f;
        f.side = report_side::kharid;
        f.date_from = year_from;
        f.date_to = year_to;
        const db::row_set items = reports::cardex_items(c, company, f);
        if (items.empty()) return 0;
        return items.record_count() +
               reports::cardex_movements(c, company, f, items.value_at(0, QStringLiteral("number")).toString())
                   .lines.record_count();
    });
    add("kharid_sanad_hasab", [&c, company] {
        accounting::posting_control_filter f;
        f.purchase = true;
        f.date1 = year_from;
        f.date2 = year_to;
        // What the screen reads on opening: its first page and the count of all.
        return int(accounting::posting_control_first_page(c, company, f).count);
    });

    // ---- turnover ----
    for (const auto& [name, key] : {std::pair{"kharid_turn_part", reports::turn_key::part},
                                    std::pair{"kharid_turn_part_expire", reports::turn_key::part_expire},
                                    std::pair{"kharid_dish_turn_part", reports::turn_key::part_dish},
                                    std::pair{"kharid_turn_tabag", reports::turn_key::tabag},
                                    std::pair{"kharid_turn_group", reports::turn_key::band}})
        add(name, [&c, company, key = key] {
            reports::turn_filters f;
            f.side = report_side::kharid;
            f.date_from = year_from;
            f.date_to = year_to;
            return reports::run_turnover(c, company, f, key).rows.record_count();
        });
    for (const auto& [name, key] : {std::pair{"kharid_turn_stock", reports::turn_key::stock},
                                    std::pair{"kharid_turn_person", reports::turn_key::person}})
        add(name, [&c, company, key = key] {
            reports::turn_filters f;
            f.side = report_side::kharid;
            f.date_from = year_from;
            f.date_to = year_to;
            return reports::run_place_turnover(c, company, f, key).rows.record_count();
        });
    add("kharid_part_unit", [&c, company] {
        reports::turn_filters f;
        f.side = report_side::kharid;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_part_units(c, company, f, false).record_count();
    });

    // ---- tax and additions ----
    // What the screen reads on opening: the invoices' first page with their count and totals, the
    // items and sellers whole.
    add("kharid_book_arzesh", [&c, company] {
        reports::frame_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return int(reports::open_analysis(c, reports::invoice_analysis::kharid_vat, company, f).invoices.count);
    });
    // The totals per addition with the first page of the invoices of the first, as the screen
    // shows them.
    add("kharid_pay_add_menus", [&c, company] {
        salesmgmt::add_menu_period p;
        p.twin = salesmgmt::report_twin::kharid;
        p.from = year_from;
        p.to = year_to;
        const db::row_set totals = salesmgmt::add_menu_totals(c, company, p);
        if (totals.empty()) return 0;
        return totals.record_count() +
               salesmgmt::add_menu_invoices_after(c, company, p, totals.value_at(0, QStringLiteral("serial")).toString(),
                                                  db::row_set(), salesmgmt::add_menu_page_rows)
                   .lines.record_count();
    });

    // ---- centres, projects and contracts: the keys with the first key's lines or items ----
    for (const auto& [name, key, analytic] : {std::tuple{"kharid_center_gardesh", reports::line_key::center, false},
                                              std::tuple{"kharid_center_tahlil", reports::line_key::center, true},
                                              std::tuple{"kharid_projeh_gardesh", reports::line_key::projeh, false},
                                              std::tuple{"kharid_projeh_tahlil", reports::line_key::projeh, true}})
        add(name, [&c, company, key = key, analytic = analytic] {
            reports::place_filters f;
            f.side = report_side::kharid;
            f.from = year_from;
            f.to = year_to;
            const std::optional<reports::quantity_sign> sign =
                key == reports::line_key::projeh ? std::optional(f.sign) : std::nullopt;
            const db::row_set keys = reports::place_list(c, company, key, f, !analytic, sign);
            if (keys.empty()) return 0;
            const reports::place_condition where = reports::place_line_condition(f, key, keys.value_at(0, 0).toString());
            return keys.record_count() + (analytic
                                              ? reports::sale_quantity_part(c, company, where).record_count()
                                              : reports::sale_list_first_page(c, company, where).lines.record_count());
        });
    for (const auto& [name, analytic] :
         {std::pair{"kharid_gharar_gardesh", false}, std::pair{"kharid_gharar_tahlil", true}})
        add(name, [&c, company, analytic = analytic] {
            const db::row_set contracts = reports::gharar_sanad_list(c, company, QString(), QString());
            if (contracts.empty()) return 0;
            reports::place_filters f;
            f.side = report_side::kharid;
            f.from = year_from;
            f.to = year_to;
            const reports::place_condition where = reports::place_line_condition(
                f, reports::line_key::gharar, contracts.value_at(0, QStringLiteral("number")).toString());
            if (!analytic) return contracts.record_count() + reports::sale_list_book(c, company, where).record_count();
            return contracts.record_count() + reports::sale_quantity_part(c, company, where).record_count() +
                   reports::contract_lines(c, company, contracts.value_at(0, QStringLiteral("serial")).toLongLong())
                       .record_count();
        });

    // ---- comparison ----
    add("kharid_scale_month", [&c, company] {
        reports::month_filters f;
        f.side = report_side::kharid;
        return reports::scale_month_rows(c, company, f, reports::month_key::part).record_count();
    });
    add("kharid_scale_final", [&c, company] {
        return reports::compare_years(c, fiscal_year, c.params(), {QString::number(fiscal_year)}, company,
                                      report_side::kharid, false)
            .rows.record_count();
    });

    // ---- persons: the sellers with the first seller's documents or items ----
    add("kharid_person_gardesh", [&c, company] {
        reports::person_detail_filters f;
        f.side = report_side::kharid;
        f.from = year_from;
        f.to = year_to;
        const db::row_set persons = reports::person_detail_persons(c, company, f);
        if (persons.empty()) return 0;
        return persons.record_count() +
               reports::person_detail_documents(c, company, f, persons.value_at(0, QStringLiteral("person")).toString())
                   .record_count();
    });
    add("kharid_person_gardesh_tahlil", [&c, company] {
        reports::person_analysis_filters f;
        f.side = report_side::kharid;
        f.from = year_from;
        f.to = year_to;
        const db::row_set persons = reports::person_analysis_persons(c, company, f);
        if (persons.empty()) return 0;
        return persons.record_count() +
               reports::person_analysis_items(c, company, f, persons.value_at(0, QStringLiteral("person")).toString())
                   .record_count();
    });
    add("kharid_person_gardesh_tafsili", [&c, company] {
        reports::person_item_filters f;
        f.side = report_side::kharid;
        f.from = year_from;
        f.to = year_to;
        const db::row_set items = reports::person_item_items(c, company, f);
        if (items.empty()) return 0;
        return items.record_count() +
               reports::person_item_persons(c, company, f, items.value_at(0, QStringLiteral("number")).toString())
                   .record_count();
    });

    // ---- purchase accounting ----
    add("kharid_hasab_person", [&c, company] {
        reports::supplier_options o;
        o.date_to = year_to;
        const reports::supplier_summary s = reports::run_supplier_summary(c, company, o);
        if (s.rows.empty()) return 0;
        return s.rows.record_count() +
               reports::run_supplier_invoices(c, company, s.rows.value_at(0, QStringLiteral("person")).toString(), o)
                   .record_count();
    });
    add("kharid_hasab_credit", [&c, company] {
        reports::supplier_options o;
        o.date_to = year_to;
        return reports::run_supplier_summary(c, company, o).rows.record_count();
    });
    // The settlement list in serial order opens on its first page, every invoice worked out.
    add("kharid_hasab_money_ok", [&c, company] {
        reports::settlement_filters f;
        f.options.date_to = year_to;
        const reports::unsettled_pages pages = reports::settlement_pages(c, company, f);
        return pages.rows(c, 0, reports::unsettled_page_rows).record_count() > 0 ? pages.count() : 0;
    });
    // The unsettled invoices open on their first page with the count and totals of every one.
    add("kharid_hasab_factor", [&c, company] {
        reports::settlement_filters f;
        f.options.date_to = year_to;
        const reports::unsettled_pages pages = reports::unsettled_list(c, company, f, false);
        return pages.rows(c, 0, reports::unsettled_page_rows).record_count() > 0 ? pages.count() : 0;
    });
    add("kharid_hasab_return", [&c, company] {
        reports::settlement_filters f;
        f.options.date_to = year_to;
        return reports::run_unsettled_returns(c, company, f, false, false).rows.record_count();
    });
    add("kharid_hasab_menus", [&c, company] {
        accounting::deduction_filter f;
        f.kind = 2;
        f.date1 = year_from;
        f.date2 = year_to;
        return int(accounting::list_deductions(c, company, f).size());
    });
    add("kharid_ras_factor", [&c, company] {
        reports::ras_filters f;
        f.side = report_side::kharid;
        f.date_from = year_from;
        f.date_to = year_to;
        // What the screen does on opening: every invoice worked out, its first page made.
        return reports::run_ras_factor(c, company, f, fiscal_year, nullptr, reports::ras_page_rows).listing->count();
    });

    // ---- foreign currency ----
    add("kharid_hasab_credit_dollar", [&c, company] {
        accounting::currency_debtors_filter f;
        f.purchase = true;
        f.date1 = year_from;
        f.date2 = year_to;
        return accounting::currency_debtors(c, company, f).record_count();
    });
    for (const auto& [name, key] : {std::pair{"kharid_part_dollar", reports::currency_key::part},
                                    std::pair{"kharid_center_dollar", reports::currency_key::line_center},
                                    std::pair{"kharid_projeh_dollar", reports::currency_key::projeh},
                                    std::pair{"kharid_person_dollar", reports::currency_key::person}})
        add(name, [&c, company, key = key] {
            reports::currency_filters f;
            f.side = report_side::kharid;
            f.from = year_from;
            f.to = year_to;
            return reports::run_currency(c, company, key, f).rows.record_count();
        });

    // ---- the attribute books: the first page with the count and totals of every line ----
    for (const reports::attribute_book_kind& k : reports::attribute_books()) {
        if (k.side != report_side::kharid) continue;
        add(k.screen.toStdString(), [&c, company, k] {
            reports::attribute_book_filters f;
            f.date_from = year_from;
            f.date_to = year_to;
            return reports::attribute_book_first_page(c, company, k, f).line_count;
        });
    }

    // ---- supplies and planning ----
    for (const auto& [name, kind] : {std::pair{"stock_min_stk", purchase::stock_level_kind::minimum},
                                     std::pair{"stock_max_stk", purchase::stock_level_kind::maximum},
                                     std::pair{"stock_limit_stk", purchase::stock_level_kind::reorder}})
        add(name, [&c, company, kind = kind] {
            purchase::stock_level_filter f;
            f.date_from = year_from;
            f.date_to = year_to;
            return purchase::stock_level_rows(c, company, kind, f).record_count();
        });
    add("kharid_bojeh", [&c, company] { return reports::load_forecast(c, company).record_count(); });
    add("kharid_bojeh_part", [&c, company] {
        reports::forecast_control_filters f;
        f.date_to = year_to;
        return reports::forecast_against_purchases(c, company, f).record_count();
    });
    add("kharid_bojeh_scale", [&c, company] { return reports::forecast_fees_by_month(c, company, {}).record_count(); });
    add("kharid_moghayer", [&c, company] {
        reports::request_control_filters f;
        f.date1 = year_from;
        f.date2 = year_to;
        return reports::requests_against_purchases(c, company, f).record_count();
    });
    return q;
}

// Prints each read's best of two runs; answers the slowest.
double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::purchase_year y;
    return bench::run_on_database(
        kind, folder, prefix, [&](db::connection& c) { y = bench::fill_purchase_year(c, sizes()); },
        [&](db::connection& c) { y = bench::read_purchase_year(c); },
        [&](db::connection& c) {
            bench::report_timing timing;
            timing.only = only;
            timing.no_goal = {whole_book, book_pages};
            timing.small_year_only = {whole_book};
            // The book's first page shows at once at every size of the year.
            timing.goal_ms = {{"kharid_book", 200}};
            timing.at_once = {"kharid_book"};
            return bench::time_report_reads(c, queries(c, y), timing, prefix);
        });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_purchase_reports", run);
}

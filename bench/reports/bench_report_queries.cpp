// Every report's query over one year of trade, as its screen runs it over the whole year with no
// other filter: 100,000 final invoices of 5 lines (500,000 lines) over 10,000 items in 50 groups
// and 10,000 persons, each invoice with its accounting-final warehouse issue, and 30,000 cash and
// cheque receipts settling three invoices in ten. One item in five carries points, one invoice in
// fifty is in US dollars (half of those received in part in dollars) and one in fifty is returned
// in part (2,000 returns, a third paid back in cash). One figure per query, `<query>_ms`, the best
// of two runs with the totals the screen computes. SQLite, and PostgreSQL where the test cluster
// runs (figures prefixed "pg_"). Goal: every figure <= 500 ms. Queries named as arguments run
// alone (bench_report_queries turnover_part debtors).

#include <QHash>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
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
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "purchase/stock_level_queries.h"
#include "report_timing.h"
#include "reports/analysis_query.h"
#include "reports/attribute_book_query.h"
#include "reports/best_sellers_query.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/currency_query.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/doc_summary_query.h"
#include "reports/person_report_query.h"
#include "reports/place_report_query.h"
#include "reports/profit_query.h"
#include "reports/ras_factor_query.h"
#include "reports/sale_book_query.h"
#include "reports/turnover_query.h"
#include "salesmgmt/commission_report_queries.h"
#include "salesmgmt/credit_report_queries.h"
#include "salesmgmt/marketing_store.h"
#include "salesmgmt/price_report_queries.h"
#include "trade_data.h"

namespace {

const int invoice_count = bench::size(100000, 300);
constexpr int lines_per_invoice = 5;
constexpr int groups = 50;
constexpr size_t points_every = 5;  // one item in this many carries points
constexpr int currency_every = 50;  // one invoice in this many is in dollars
constexpr int returns_every = 50;   // one invoice in this many is returned in part
constexpr size_t returned_lines = 2;
const QString year_from = QStringLiteral("1403/01/01");
const QString year_to = QStringLiteral("1403/12/29");

// The year's trade: invoices, their issues, the items' groups and the receipts.
bench::trade_catalogue fill(db::connection& c) {
    bench::trade_options o;
    o.opening_quantity = 0;
    o.groups = groups;
    const bench::trade_catalogue cat = bench::fill_trade_data(c, o);
    // One item in five carries 1 to 5 points per unit (its attribute "امتياز"), which its lines
    // carry.
    QHash<QString, qint64> points;
    for (size_t i = 0; i < cat.items.size(); i += points_every)
        points.insert(cat.items[i].number, 1 + qint64(i / points_every) % 5);
    std::vector<bench::trade_invoice> invoices, returns;
    invoices.reserve(size_t(invoice_count));
    for (int i = 0; i < invoice_count; ++i) {
        bench::trade_invoice inv = bench::make_invoice(cat, i, lines_per_invoice, bench::spread_date(i, invoice_count));
        for (bench::trade_line& l : inv.lines) {
            l.points = points.value(l.part);
            // An export invoice's lines in US dollars, at 600,000 rials to the dollar (to the cent).
            if (i % currency_every == currency_every / 2) {
                l.currency = QStringLiteral("دلار");
                l.currency_cents = l.amount / 6000;
            }
        }
        // A return of part of the invoice's first lines, under its number (its serial).
        if (i % returns_every == returns_every / 5) {
            bench::trade_invoice r = inv;
            r.factor = QString::number(i + 1);
            r.lines.resize(std::min<size_t>(r.lines.size(), returned_lines));
            for (bench::trade_line& l : r.lines) {
                l.quantity = -std::max<qint64>(1, l.quantity / 2);
                l.amount = l.quantity * l.fee;
                l.takhfif = 0;
                l.currency_cents = l.currency.isEmpty() ? 0 : l.amount / 6000;
            }
            returns.push_back(std::move(r));
        }
        invoices.push_back(std::move(inv));
    }
    // Each invoice with its total less discounts and its issue's serial, its own; the returns
    // written among them as the year goes on, in ten parts of the year (each part's invoices,
    // then their returns), so that the stored order of either kind follows its serials as a
    // year's entry leaves it.
    bench::stored_invoices stored;
    stored.net_total = true;
    stored.own_issue = true;
    stored.points_and_currency = true;
    bench::stored_invoices as_returns;
    as_returns.kind = 7;
    as_returns.net_total = true;
    as_returns.points_and_currency = true;
    constexpr int year_parts = 10;
    size_t returned = 0;
    for (int part = 0; part < year_parts; ++part) {
        const size_t from = invoices.size() * size_t(part) / year_parts,
                     to = invoices.size() * size_t(part + 1) / year_parts;
        stored.first_serial = qint64(from) + 1;
        bench::insert_invoices(c, cat, {invoices.begin() + long(from), invoices.begin() + long(to)}, stored);
        // The returns of this part's invoices (their numbers are their invoices' serials).
        size_t until = returned;
        while (until < returns.size() && returns[until].factor.toLongLong() <= qint64(to)) ++until;
        as_returns.first_serial = qint64(returned) + 1;
        if (until > returned)
            bench::insert_invoices(c, cat, {returns.begin() + long(returned), returns.begin() + long(until)},
                                   as_returns);
        returned = until;
    }
    {
        db::transaction tr(c);
        db::row_batch attributes(c,
                                 QStringLiteral("INSERT INTO stock_part_shakhes (part, shakhes, description, company)"),
                                 QStringLiteral("(?, ?, ?, ?)"));
        for (size_t i = 0; i < cat.items.size(); i += points_every)  // in the items' order
            attributes.add({cat.items[i].number, QStringLiteral("امتياز"),
                            QString::number(points.value(cat.items[i].number)), cat.company});
        attributes.flush();
        tr.commit();
    }
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    using write = std::pair<QString, db::binds>;
    // Each invoice's issue: the same serial, kind 2, its lines at four fifths of the sale.
    const write issues{
        QStringLiteral("INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                       "SELECT serial, 2, %1, 1, 1, 0, CAST(sum_amount * 4 / 5 AS BIGINT), company FROM sale_book "
                       "WHERE company = ? AND no_sanad = 1")
            .arg(date),
        {cat.company}};
    const write issue_lines{
        QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, radif, part, o_amount, company) "
                       "SELECT serial, 2, radif, part, amount * 4 / 5, company FROM sale_book_radif "
                       "WHERE company = ? AND no_sanad = 1"),
        {cat.company}};
    // Each invoice's value-added tax as an applied addition.
    const write taxes{
        QStringLiteral("INSERT INTO sale_sanad_add_menus (company, factor, serial, no_sanad, amount) "
                       "SELECT company, serial, ?, 1, (sum_amount - sum_takhfif) * ? / 100 FROM sale_book "
                       "WHERE company = ? AND no_sanad = 1"),
        {cat.vat_serial, cat.vat_percent, cat.company}};
    // Three invoices in ten are settled in part by a cash receipt or a cashed cheque of their own.
    const QString fin = d.quote(QStringLiteral("final")), no = d.quote(QStringLiteral("no"));
    const write receipts{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_res, check_hasab, "
                       "situation, %2, batel, %1) SELECT company, serial, CASE WHEN serial % 2 = 0 THEN 1 ELSE 3 END, "
                       "CASE WHEN serial % 2 = 0 THEN ? ELSE ? END, person, CAST(sum_amount_f / 2 AS bigint), "
                       "CASE WHEN serial % 2 = 0 THEN '' ELSE factor END, CASE WHEN serial % 2 = 0 THEN 0 ELSE 3 END, "
                       "'1', 0, %1 FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial % 10 < 3")
            .arg(date, fin, no),
        {QStringLiteral("نقد"), QStringLiteral("چک"), cat.company}};
    const write receipt_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount) "
                       "SELECT company, serial, no_sanad, check_hasab, CAST(serial AS varchar(20)), money_res "
                       "FROM nagad_sanad WHERE company = ?"),
        {cat.company}};
    // A third of the returns paid back in part in cash (kind 2, serial 200,000 on), each linked to
    // its return's number as a return's settlement (`no_kharid_zavlin` -1) of this year.
    const write paybacks{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_pay, check_hasab, "
                       "situation, %2, batel, %1) SELECT company, 200000 + serial, 2, ?, person, "
                       "CAST(-sum_amount_f / 2 AS BIGINT), '', 0, '1', 0, %1 FROM sale_book "
                       "WHERE company = ? AND no_sanad = 7 AND serial % 3 = 0")
            .arg(date, fin, no),
        {QStringLiteral("نقد"), cat.company}};
    const write payback_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount, %1, "
                       "no_kharid_zavlin, vagozar) SELECT n.company, n.serial, n.no_sanad, n.check_hasab, s.factor, "
                       "n.money_pay, 0, -1, 0 FROM nagad_sanad n JOIN sale_book s ON s.company = n.company AND "
                       "s.no_sanad = 7 AND s.serial = n.serial - 200000 WHERE n.company = ? AND n.no_sanad = 2")
            .arg(d.quote(QStringLiteral("year"))),
        {cat.company}};
    // Half the export invoices received in part in dollars, collected (kind 1, serial 100,000 on,
    // no rials), each linked to its invoice's serial.
    const write currency_receipts{
        QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, %3, person, money_res, no_dollar, "
                       "dollar_res, vosol, check_hasab, situation, %2, batel, %1) SELECT b.company, 100000 + "
                       "b.serial, 1, ?, b.person, 0, ?, (SELECT SUM(r.dollar) FROM sale_book_radif r WHERE "
                       "r.company = b.company AND r.no_sanad = 1 AND r.serial = b.serial) / 2, 1, '', 0, '1', 0, "
                       "b.%1 FROM sale_book b WHERE b.company = ? AND b.no_sanad = 1 AND b.serial % ? = ?")
            .arg(date, fin, no),
        {QStringLiteral("نقد"), QStringLiteral("دلار"), cat.company, 2 * currency_every, currency_every / 2 + 1}};
    const write currency_links{
        QStringLiteral("INSERT INTO nagad_sanad_factor (company, serial, no_sanad, number_check, zavlin, amount) "
                       "SELECT company, serial, no_sanad, check_hasab, CAST(serial - 100000 AS varchar(20)), 0 "
                       "FROM nagad_sanad WHERE company = ? AND no_sanad = 1 AND serial > 100000"),
        {cat.company}};
    const auto in_one_transaction = [](std::vector<write> writes) {
        return [writes = std::move(writes)](db::connection& on) {
            db::transaction tr(on);
            for (const auto& [sql, values] : writes) on.exec(sql, values);
            tr.commit();
        };
    };
    if (c.kind() != db::backend::postgres) {
        in_one_transaction({issues, issue_lines, taxes, receipts, receipt_links, paybacks, payback_links,
                            currency_receipts, currency_links})(c);
        bench::gather_statistics(c);
        return cat;
    }
    // On PostgreSQL the issue lines (read from the sale lines) go in beside the rest (read from
    // the invoices, one after another: two scans of one table at once may each start where the
    // other is, and give their rows in another order).
    bench::write_beside(
        c, {in_one_transaction({issue_lines}), in_one_transaction({issues, taxes, receipts, receipt_links, paybacks,
                                                                   payback_links, currency_receipts, currency_links})});
    bench::gather_statistics(c);
    return cat;
}

// The whole sale book's read, measured without a goal, and its first rows.
constexpr const char* whole_book = "sale_book_whole";
constexpr const char* first_rows = "sale_book";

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
    // What the book screen shows at once: the first page of lines with the sums of all of them;
    // the first rows of the whole book, whose grid reads the others as it scrolls (goal 200 ms).
    q.emplace_back(first_rows, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::sale_book_first_page(c, company, f).line_count;
    });
    // Every line, as a print of the whole book reads them (no goal: shown for comparison).
    q.emplace_back(whole_book, [&c, company] {
        reports::sale_book_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_sale_book(c, company, f).lines.record_count();
    });
    q.emplace_back("summary", [&c, company] {
        reports::summary_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_sale_summary(c, company, f).rows.record_count();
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
            return reports::run_profit(c, company, f, key).rows.record_count();
        });
    q.emplace_back("profit_months", [&c, company] { return reports::run_profit_months(c, company).record_count(); });
    q.emplace_back("best_items",
                   [&c, company] { return reports::best_parts(c, company, year_from, year_to, 20).record_count(); });
    q.emplace_back("best_buyers",
                   [&c, company] { return reports::best_persons(c, company, year_from, year_to, 20).record_count(); });
    q.emplace_back("vat", [&c, company] {
        reports::frame_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_sale_vat(c, company, f).invoices.record_count();
    });
    q.emplace_back("discounts", [&c, company] {
        reports::frame_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_sale_discounts(c, company, f).invoices.record_count();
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
    q.emplace_back("due_dates", [&c, company] {
        reports::ras_filters f;
        f.date_from = year_from;
        f.date_to = year_to;
        return reports::run_ras_factor(c, company, f, 1403).rows.record_count();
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
    // no buyer chosen.
    q.emplace_back("unsettled_all", [&c, company] {
        accounting::unsettled_filter u;
        u.date = year_to;
        return accounting::invoice_balances(c, company, u).record_count();
    });
    q.emplace_back("settlement_list", [&c, company] {
        accounting::unsettled_filter u;
        u.date = year_to;
        return accounting::settlement_list(c, company, u, QStringLiteral("serial")).record_count();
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
    q.emplace_back("posting_control", [&c, company] {
        accounting::posting_control_filter f;
        f.date1 = year_from;
        f.date2 = year_to;
        return accounting::posting_control_list(c, company, f).record_count();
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

// Prints each query's best of two runs; answers the slowest.
// The catalogue of a reused database: its company and items.
bench::trade_catalogue read_catalogue(db::connection& c) {
    bench::trade_catalogue cat;
    const db::row_set items =
        c.query(QStringLiteral("SELECT number FROM stock_part WHERE company = ? ORDER BY number"), {cat.company});
    for (int i = 0; i < items.record_count(); ++i) cat.items.push_back({items.value_at(i, 0).toString(), {}, 0, false});
    return cat;
}

double run(db::backend kind, const QString& folder, const std::string& prefix, const std::vector<std::string>& only) {
    bench::trade_catalogue cat;
    return bench::run_on_database(
        kind, folder, prefix, [&](db::connection& c) { cat = fill(c); },
        [&](db::connection& c) { cat = read_catalogue(c); },
        [&](db::connection& c) {
            bench::report_timing timing;
            timing.only = only;
            timing.no_goal = {whole_book};
            timing.goal_ms = {{first_rows, 200}};
            return bench::time_report_reads(c, queries(c, cat), timing, prefix);
        });
}

}  // namespace

int main(int argc, char** argv) {
    return bench::report_bench_main(argc, argv, "bench_report_queries", run);
}

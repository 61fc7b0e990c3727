#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"

namespace db {
class connection;
class dialect;
}

namespace reports::query {
struct line_list;
}

// Profit of the sales invoices: an invoice's amount against the value of the warehouse issue
// made for it. An invoice counts when it is a final, uncancelled sales invoice whose
// `sanad_stock` names an accounting-final, uncancelled issue of the company; returns, pro-formas
// and invoices without such an issue count nowhere. Its profit is amount − cost, and the margin of
// a row or group is worked out from its two sums (never as an average of margins).
namespace reports {

// What a profit row stands for: one invoice, or a group of invoices (buyer, agent, the buyer's
// province or city, the sales centre), or an item (the invoice lines against the issue lines of
// the same item).
enum class profit_key { factor, person, agent, part, ostan, city, center };

struct profit_filters {
    QString date_from, date_to;  // the invoice's date, both included, compared as text
    bool only_agent = false;     // buyers on the sales-agency list only (buyer rows)
    QString tabag, group;        // the item's class and group texts (item rows)
    QString part_pattern = QStringLiteral("%");  // item code LIKE pattern ("%" or empty: none)
};

// The three totals under the grid, as exact decimal texts.
struct profit_totals {
    QString sales = QStringLiteral("0"), cost = QStringLiteral("0"), profit = QStringLiteral("0");
};

struct profit_result {
    // factor: serial, sanad_stock, factor, date, person, person_name, char_name;
    // person: serial, no_person, person, person_name, char_name;
    // agent: serial, no_person, person_name, char_name;
    // part: name, number; ostan: ostan; city: city; center: center_name, center;
    // each followed by sum_factor (sales), sum_amount (cost), darcad (margin), sum_sood (profit).
    db::row_set rows;
    // Over every counted invoice or line; on the province and city rows this includes the
    // invoices of buyers without a province or city, which have no row.
    profit_totals totals;
};

// The margin in percent of a sales sum and a cost sum (exact decimal texts): 0 when the sales
// are 0, otherwise (sales − cost) ÷ sales × 100 rounded to two places, a half away from zero,
// without trailing zeros ("33.33", "0.1", "-33.3").
QString profit_margin(const QString& sales, const QString& cost);

// Profit rows of the period. Rows without their person, agent, item or centre row in the
// company count nowhere; `by_pass` invoices count nowhere.
profit_result run_profit(db::connection& c, int company, const profit_filters& f, profit_key key);
// The same; `line_parts` changes nothing (every key is one grouped read, which the engine cuts
// into parts of its own): the rows are the same whatever its number.
profit_result run_profit(db::connection& c, int company, const profit_filters& f, profit_key key, int line_parts);

// The grouped read of run_profit's rows per item (name, number, sum_factor, sum_amount: the
// pairs' exact sums, NULL of none), for a test.
query::grouped_read profit_items_read(const db::dialect& d, int company, const profit_filters& f);

// The invoice rows of the period (run_profit's rows by invoice) a page at a time: the first
// `rows`, with how many there are and the totals of every one; then `count` rows (count < 0:
// every other one) after `last`, every row read before in its order: the rows the whole list
// holds after them.
struct profit_invoice_page {
    db::row_set rows;
    qint64 count = 0;
    profit_totals totals;
};
inline constexpr int profit_page_rows = 500;
profit_invoice_page run_profit_invoice_page(db::connection& c, int company, const profit_filters& f,
                                            int rows = profit_page_rows);
db::row_set run_profit_invoices_after(db::connection& c, int company, const profit_filters& f, const db::row_set& last,
                                      int count);

// The invoice rows run_profit reads (its columns up to sum_amount), as an ordered list by date and
// serial (for a test).
query::line_list profit_invoice_list(const db::dialect& d, int company, const profit_filters& f);

// The invoices behind one grouped row (`value`: the buyer's or agent's code, the province, the
// city or the centre code), dated in the period and ordered by date, whether or not `by_pass`
// is set: serial, sanad_stock, factor, date, person, person_name, char_name, person_sale_name,
// char_name_sale, sum_factor, sum_amount, sum_sood. Invoices whose buyer or agent has no person
// row are not listed.
db::row_set run_profit_invoices(db::connection& c, int company, const profit_filters& f, profit_key key,
                                const QString& value);

// The profit of each Solar Hijri month over the whole fiscal year (no period, `by_pass` 0): twelve
// rows in month order with darcad (margin: 0 when the sales or the cost are 0, else rounded to
// two places half to even), col1 (profit), col2 (cost), col3 (sales), col4 (month name). A month
// is read from the 'mm/dd' of the date, days 1 to 31 in months 1 to 6 and 1 to 30 after.
db::row_set run_profit_months(db::connection& c, int company);
// The grouped read run_profit_months runs: month_day ('mm/dd' of the date, as stored), sum_factor
// and sum_amount (the invoices' and their issues' amounts, NULL of none).
query::grouped_read profit_months_read(const db::dialect& d, int company);

}  // namespace reports

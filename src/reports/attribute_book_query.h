#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/row_set.h"
#include "reports/report_filter.h"
#include "reports/report_period.h"

namespace db {
class connection;
class dialect;
}  // namespace db

namespace reports::query {
struct line_list;
struct list_sums;
}  // namespace reports::query

// The attribute invoice books: the lines of the final trade documents of one side (sales
// invoices and returns of kind 7, or purchase invoices and returns of kind 8) with one more
// facet of each line: its item attribute, its foreign-currency amount, its batch and dates, its
// item's international code, or its unit serial numbers. Each book is a description (below);
// one query and one screen serve all nine.
namespace reports {

enum class book_facet { dish, dollar, expire, latin, serial };

struct attribute_book_kind {
    QString screen;   // `sale_book_dish`, ...
    QString caption;  // the window caption
    report_side side;
    book_facet facet;
    QString layout;          // the printed layout
    QString comment_dialog;  // empty: printed without asking for a comment
};

const std::vector<attribute_book_kind>& attribute_books();
const attribute_book_kind* find_attribute_book(const QString& screen);

struct attribute_book_filters {
    QString date_from, date_to;          // line date, both ends included
    QString serial_from, serial_to;      // printed numbers as text; document serials on two books
    QString factor_from, factor_to;      // printed numbers (purchase serial book)
    QString quantity_from, quantity_to;  // typed numbers, rounded to whole
    QString fee_from, fee_to;
    QString amount_from, amount_to;  // the currency amount on the currency books
    QString part, part_pattern, person, agent, stock, sale_center, in_out;
    QString tabag, group, add_menu, center, projeh, no_dollar;
    QString description, attach;       // contained (attribute books)
    QString dish_from, dish_to, dish;  // attribute serial range and kind
    QString lot_from, lot_to, expire_from, expire_to, tolid_from, tolid_to;
    QString latin_from, latin_to, name_latin;
    QString serial_in_from, serial_in_to, serial_out_from, serial_out_to;
    QString guarantee_start_from, guarantee_start_to, guarantee_end_from, guarantee_end_to;
    bool batel = false;    // cancelled documents instead of valid ones
    bool by_pass = false;  // returned lines (negative quantities) instead of sold ones
};

// The typed condition of a book's filters. A typed number or date that cannot be read is refused
// (refusal naming its box), and so is a condition that, written out with its values, would be
// longer than `attribute_book_max_condition` characters.
inline constexpr int attribute_book_max_condition = 1000;
report_filter attribute_book_condition(const attribute_book_kind& k, const attribute_book_filters& f, int company);

// The totals under the grid, exact decimal texts of the absolute sums; fee is the mean unit
// price (amount over quantity, whole, a half away from zero; "0" without quantity).
struct attribute_book_totals {
    QString quantity, amount, fee, dollar;
};

struct attribute_book_result {
    db::row_set lines;   // one row per line (per unit serial on the serial books), in date, serial and line order
    int line_count = 0;  // the lines that pass the filters; `lines` may hold only the first of them
    attribute_book_totals totals;
};

// Every line and the totals.
attribute_book_result run_attribute_book(db::connection& c, int company, const attribute_book_kind& k,
                                         const attribute_book_filters& f);

// The book's lines as the engine's list (see query::line_list), in its order, and the count and
// sums its first page is read with.
query::line_list attribute_book_list(const db::dialect& d, int company, const attribute_book_kind& k,
                                     const attribute_book_filters& f);
query::list_sums attribute_book_sums(const db::dialect& d, int company, const attribute_book_kind& k,
                                     const attribute_book_filters& f);

// What the book screen shows at once: the first `page_rows` lines, with the line count and the
// totals of every line, summed by the database. The screen reads the other lines with
// attribute_book_lines as its grid scrolls, or all at once when a tool needs them.
inline constexpr int attribute_book_page_rows = 500;
attribute_book_result attribute_book_first_page(db::connection& c, int company, const attribute_book_kind& k,
                                                const attribute_book_filters& f,
                                                int page_rows = attribute_book_page_rows);
// `count` lines from the `from`th (0 first) in the book's order; count < 0: all the others.
db::row_set attribute_book_lines(db::connection& c, int company, const attribute_book_kind& k,
                                 const attribute_book_filters& f, int from, int count);
// `count` lines (count < 0: all the others) after `read`, the book's lines read so far from its
// first: the list goes on from the document of the last of them instead of counting the lines
// before, so that a page deep in a long book costs what the first page costs.
db::row_set attribute_book_lines_after(db::connection& c, int company, const attribute_book_kind& k,
                                       const attribute_book_filters& f, const db::row_set& read, int count);

// The book over several fiscal years: `own_year` read on `own`, every other year of `years`
// (each once) on its own database of `server`, opened read-only for the run. The lines of all
// years are ordered by document serial (a serial of two years lists the earlier year first);
// the totals add up every year. The years that could not be read are named in `failed`.
attribute_book_result run_attribute_book_years(db::connection& own, int own_year, const db::connection_params& server,
                                               const QStringList& years, int company, const attribute_book_kind& k,
                                               const attribute_book_filters& f, QStringList* failed);

}  // namespace reports

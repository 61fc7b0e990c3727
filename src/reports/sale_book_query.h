#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "platform/db/row_set.h"
#include "reports/book_input.h"
#include "reports/report_filter.h"

namespace db {
class connection;
class dialect;
}

namespace reports::query {
struct grouped_read;
struct line_list;
struct list_sums;
}

// The sales invoice book's query: the lines of the final sales invoices of a company that pass
// the book's filter panel, the per-item summary and the totals. The screen reads its controls
// into sale_book_filters (texts as typed, codes of the picked rows) and hands them here.
namespace reports {

// The kind of the final sales pro-formas in the book's tables.
inline constexpr int proforma_kind = 3;

struct sale_book_filters {
    int kind = 1;  // the documents listed: final sales invoices (1) or final sales pro-formas (3)
    // Line date of an invoice, date of a pro-forma; both ends included ("    /  /  " empty).
    QString date_from, date_to;
    QString serial_from, serial_to;
    QString factor_from, factor_to;  // printed numbers, compared as text
    QString quantity_from, quantity_to, fee_from, fee_to, amount_from, amount_to;
    QString part_pattern = QStringLiteral("%");  // item code LIKE pattern ("%" alone: none)
    QString part;                                // the picked item's code
    QString person;                              // buyer's code
    QString agent, agent2, agent3, agent4;       // agents' codes
    QString credit_person, credit_agent;         // persons on the credit approval
    QString stock, center, line_center, projeh;  // picked codes
    QString tabag, group;                        // item class and group texts
    QString dish, dish_serial;                   // the line's first and second attribute texts
    QString add_menu;                            // serial of an addition or deduction kind
    QString in_out, tasviyeh, gharar, ins;
    QString code_arzesh;
    QString description, attach, name_driver, num_barnameh;  // contained in the column
    QString car_driver, num_distribute, num_gomrok;          // equal
    QString date_pool_from, date_pool_to, date_distribute_from, date_distribute_to;
    QStringList factors;  // the free list of printed numbers
    bool batel = false, un_batel = false;
    bool no_slip = false, no_voucher = false;
    bool tayid = false, un_tayid = false;
    bool rasmi = false, not_rasmi = false;
    bool only_goods = false, only_services = false;
    bool with_arzesh = false, without_arzesh = false;
    bool with_tax = false, without_tax = false;
    bool invoiced = false, not_invoiced = false;  // pro-formas an invoice was (not) issued from
};

// The typed condition of the filters over `s` (header), `sr` (line) and `t` (item). A typed
// number or date that cannot be read is refused (refusal naming its box).
report_filter sale_book_condition(const sale_book_filters& f, int company);

// The six totals under the line grid, as exact decimals; fee is the amount total over the
// quantity total rounded half to even to whole rials (empty when the quantity total is 0).
struct sale_book_totals {
    QString mandeh, takhfif, amount, fee, quantity, arzesh;  // decimal texts ("1234.5")
    QString final_amount;  // the lines with their value-added tax (`sum_final_row`)
};

struct sale_book_result {
    db::row_set lines;  // one row per listed line, in date, serial and line order
    int line_count = 0;  // the lines that pass the filters; `lines` may hold only the first of them
    db::row_set items;  // per item: part, part_name, unit, quantity, amount, fee, takhfif, sum_arzesh_row
    db::row_set work;   // per line: part, part_name, quantity, fee, amount, takhfif, stock, sum_arzesh_row
    sale_book_totals totals;
};

// Every line, the per-item summary and the totals.
sale_book_result run_sale_book(db::connection& c, int company, const sale_book_filters& f);

// What the book screen shows at once: the first sale_book_page_rows lines, with the per-item
// summary, the totals and the line count of every line, summed by the database. The screen reads
// the other lines with sale_book_lines as its grid scrolls, or all at once when a tool needs them.
inline constexpr int sale_book_page_rows = 500;
sale_book_result sale_book_first_page(db::connection& c, int company, const sale_book_filters& f);
// The two halves of sale_book_first_page, for a screen that shows the first lines before the
// sums of all of them are done: the first page of lines alone, and the per-item summary, the
// totals and the line count alone (no lines).
db::row_set sale_book_page(db::connection& c, int company, const sale_book_filters& f);
sale_book_result sale_book_sums(db::connection& c, int company, const sale_book_filters& f);
// `count` lines from the `from`th (0 first) in the book's order; count < 0: all the others.
db::row_set sale_book_lines(db::connection& c, int company, const sale_book_filters& f, int from, int count);
// `count` lines (count < 0: all the others) after `read`, the book's lines read so far from its
// first: the list goes on from the invoice of the last of them instead of counting the lines
// before, so that a page deep in a long book costs what the first page costs.
// `read_count`: how many lines were read in all when `read` holds only the last of them (at least
// those of the last invoice read; see read_book_pages); -1: those of `read`.
db::row_set sale_book_lines_after(db::connection& c, int company, const sale_book_filters& f, const db::row_set& read,
                                  int count, int read_count = -1);
// Every line of the book, in its order, `page_rows` a page, each page handed to `each` and let go
// (see read_book_pages); false when `each` stopped it.
bool sale_book_pages(db::connection& c, int company, const sale_book_filters& f, int page_rows,
                     const std::function<bool(const db::row_set&)>& each);
// The serial, no_sanad, radif and dish_serial of every line, in the book's order: what the screens
// that act on the listed invoices need of them.
db::row_set sale_book_keys(db::connection& c, int company, const sale_book_filters& f);

// The book's lines as the engine's list (see query::line_list), in its order.
query::line_list sale_book_list(db::connection& c, int company, const sale_book_filters& f);
// The per-item groups the book sums its lines by, as the engine's grouped read.
query::grouped_read sale_book_item_sums(const db::dialect& d, int company, const sale_book_filters& f);

// The per-item rows of the book's lines, also used by the other books.
db::row_set per_item_summary(const db::row_set& lines);

// The last sales book calculation of this session, for the screens the book hands its listed
// lines to (the batch stock-slip screen and the voucher generator): its company and filters, by
// which they read the lines again. Set after every calculation.
struct sale_book_listing {
    int company = 0;
    sale_book_filters filters;
};
const sale_book_listing* last_sale_book();
void set_last_sale_book(int company, const sale_book_filters& f);
void clear_last_sale_book();
// The keys (sale_book_keys) of the last calculation's lines, read now; empty when there was none.
db::row_set last_sale_book_keys(db::connection& c);

}  // namespace reports

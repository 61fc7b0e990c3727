#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/db/row_set.h"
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

// The purchase invoice book's query: the lines of the final purchase invoices (`no_sanad` 2) of
// a company that pass the book's filter panel, the per-item summary of the same lines and the
// four totals under the line grid. The screen reads its controls into kharid_book_filters.
namespace reports {

struct kharid_book_filters {
    QString date_from, date_to;  // line date, both ends included ("    /  /  " empty)
    QString serial_from, serial_to;
    QString factor_from, factor_to;  // printed numbers, compared as text
    QString quantity_from, quantity_to, fee_from, fee_to, amount_from, amount_to;
    QString part_pattern = QStringLiteral("%");  // item code LIKE pattern ("%" alone: none)
    QString part;                                // the picked item's code
    QString person;                              // seller's code
    QString agent, stock, center, projeh;        // picked codes (centre and project of the line)
    QString tabag, group;                        // item class and group texts
    QString add_menu;                            // serial of an addition or deduction kind
    QString in_out;
    QString description, attach;                                                // contained in the column
    QString name_driver, car_driver, num_distribute, num_gomrok, num_barnameh;  // equal
    QString date_pool_from, date_pool_to, date_distribute;
    QString hasab, sanad_stock;  // voucher and stock-receipt numbers (leading digits; 0: none)
    QStringList serials;         // the free list of document serials
    bool batel = false, un_batel = false;
    bool no_slip = false, no_voucher = false;
    bool nasab = false;
    bool rasmi = false, not_rasmi = false;
    bool with_arzesh = false, without_arzesh = false;
    bool with_tax = false, without_tax = false;
};

// The typed condition over `s` (header), `sr` (line) and `t` (item). A typed number or date that
// cannot be read is refused (refusal naming its box).
report_filter kharid_book_condition(const kharid_book_filters& f, int company);

// The four totals under the line grid, as exact decimals of the absolute sums; fee is the amount
// total over the quantity total as a whole number, a half rounded away from zero ("0" when the
// quantity total is 0).
struct kharid_book_totals {
    QString amount, fee, quantity, takhfif;
};

struct kharid_book_result {
    db::row_set lines;   // one row per listed line, in date, serial and line order
    int line_count = 0;  // the lines that pass the filters; `lines` may hold only the first of them
    db::row_set items;   // per item: part, part_name, unit, quantity, amount, fee, sum_takhfif, sum_arzesh
    kharid_book_totals totals;
};

// Every line, the per-item summary and the totals.
kharid_book_result run_kharid_book(db::connection& c, int company, const kharid_book_filters& f);

// What the book screen shows at once: the first kharid_book_page_rows lines, with the per-item
// summary, the totals and the line count of every line, summed by the database. The screen reads
// the other lines with kharid_book_lines_after as its grid scrolls, or all at once when a tool
// needs them.
inline constexpr int kharid_book_page_rows = 500;
kharid_book_result kharid_book_first_page(db::connection& c, int company, const kharid_book_filters& f);
// The two halves of kharid_book_first_page, for a screen that shows the first lines before the
// sums of all of them are done: the first page of lines alone, and the per-item summary, the
// totals and the line count alone (no lines).
db::row_set kharid_book_page(db::connection& c, int company, const kharid_book_filters& f);
kharid_book_result kharid_book_sums(db::connection& c, int company, const kharid_book_filters& f);
// `count` lines from the `from`th (0 first) in the book's order; count < 0: all the others.
db::row_set kharid_book_lines(db::connection& c, int company, const kharid_book_filters& f, int from, int count);
// `count` lines (count < 0: all the others) after `read`, the book's lines read so far from its
// first: the list goes on from the invoice of the last of them instead of counting the lines
// before, so that a page deep in a long book costs what the first page costs.
// `read_count`: how many lines were read in all when `read` holds only the last of them (at least
// those of the last invoice read; see read_book_pages); -1: those of `read`.
db::row_set kharid_book_lines_after(db::connection& c, int company, const kharid_book_filters& f,
                                    const db::row_set& read, int count, int read_count = -1);
// Every line of the book, in its order, `page_rows` a page, each page handed to `each` and let go
// (see read_book_pages); false when `each` stopped it.
bool kharid_book_pages(db::connection& c, int company, const kharid_book_filters& f, int page_rows,
                       const std::function<bool(const db::row_set&)>& each);

// The book's lines as the engine's list (see query::line_list), in its order.
query::line_list kharid_book_list(db::connection& c, int company, const kharid_book_filters& f);
// The per-item groups the book sums its lines by, as the engine's grouped read.
query::grouped_read kharid_book_item_sums(const db::dialect& d, int company, const kharid_book_filters& f);

// The per-item summary of listed lines: the lines' `part`, `part_name`, `unit`, `quantity`,
// `amount`, `sum_takhfif_row` and `sum_arzesh_row` grouped by item code, the fee of each item
// its amount over its quantity rounded half away from zero.
db::row_set kharid_per_item_summary(const db::row_set& lines);

// The last purchase book calculation of this session, for the screens the book hands its listed
// lines to (the batch stock-receipt screen and the voucher generator): its company and filters,
// by which they read the lines again. Set after every calculation.
struct kharid_book_listing {
    int company = 0;
    kharid_book_filters filters;
};
const kharid_book_listing* last_kharid_book();
void set_last_kharid_book(int company, const kharid_book_filters& f);
// Every line of the last calculation, read now; empty when there was none.
db::row_set last_kharid_book_lines(db::connection& c);

// The invoices among `listed` (book lines, each with its invoice's `serial` and its `radif`)
// that are no longer stored as they were listed: the invoice or a listed line gone, or, of what
// the rows carry, a line's item, quantity, fee or amount or the invoice's vendor, number, date,
// final or cancelled mark changed, or a line added to it that the last calculation of the book
// (set_last_kharid_book) lists now. The links the book's runs write (`hasab`, `sanad_stock`) are
// not compared. Serials ascending, each once.
std::vector<qint64> kharid_listed_changed(db::connection& c, int company, const db::row_set& listed);
// The refusal of a run over listed lines of which these invoices changed since.
QString kharid_listed_changed_text(const std::vector<qint64>& serials);

}  // namespace reports

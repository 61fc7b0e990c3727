#pragma once

#include "platform/db/row_set.h"
#include "reports/sale_book_query.h"

namespace db {
class connection;
}

// The pro-forma book's query: its lines and per-item totals are the sales book's query over the
// final pro-formas (sale_book_filters with kind 3); its document summary lists the pro-forma
// headers that the header filters select, ignoring the line filters, by serial.
namespace reports {

struct proforma_book_result {
    sale_book_result book;  // the first page of lines, their count, per-item totals and the list's totals
    db::row_set summary;    // serial, date, person_name, person_sale_name, center_name, sum_amount, sum_amount_f
    int summary_count = 0;  // the pro-formas the summary lists; `summary` holds the first of them
};

// What the screen shows at once: the first page of lines (sale_book_first_page) and the first
// proforma_page_rows rows of the summary, with the totals and the counts of all of them. The
// screen reads the others with proforma_lines and proforma_summary as its grids scroll, or all at
// once when a tool needs them.
inline constexpr int proforma_page_rows = 500;
proforma_book_result run_proforma_book(db::connection& c, int company, sale_book_filters f);
// `count` lines (or summary rows) from the `from`th (0 first) in the book's order; count < 0: all
// the others.
db::row_set proforma_lines(db::connection& c, int company, sale_book_filters f, int from, int count);
db::row_set proforma_summary(db::connection& c, int company, const sale_book_filters& f, int from, int count);
// `count` lines (count < 0: all the others) after `read`, the lines read so far from the first,
// read on from the last of them (sale_book_lines_after), as the screen's grid reads them.
db::row_set proforma_lines_after(db::connection& c, int company, sale_book_filters f, const db::row_set& read,
                                 int count);

}  // namespace reports

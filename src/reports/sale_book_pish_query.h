#pragma once

#include "platform/db/row_set.h"
#include "reports/sale_book_query.h"

namespace db {
class connection;
}

// The pro-forma book's query: its lines and per-item totals are the sales book's query over the
// final pro-formas (sale_book_filters with kind 3); its document summary lists the pro-forma
// headers that the header filters select, ignoring the line filters.
namespace reports {

struct proforma_book_result {
    sale_book_result book;  // lines, per-item totals and the list's totals
    db::row_set summary;    // serial, date, person_name, person_sale_name, center_name, sum_amount, sum_amount_f
};

proforma_book_result run_proforma_book(db::connection& c, int company, sale_book_filters f);

}  // namespace reports

#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/report_period.h"

namespace db {
class connection;
}

// The item cardex: the items that moved on the side's documents in a period and, for one item,
// every document line that moved it, with the totals and the fee boxes. All values of the filter
// panel are bound.
namespace reports {

struct cardex_filters {
    report_side side = report_side::sale;
    QString date_from, date_to;
    QString tabag, group;  // item class and group texts
    bool returns = false;  // only returned lines (and, for the item list, return documents)
    QString person;        // buyer's (seller's) code
};

// The items of the period: number, name, unit, in code order.
db::row_set cardex_items(db::connection& c, int company, const cardex_filters& f);

struct cardex_result {
    // One row per line (sales: in the order of the documents' serials; purchases: by date), with
    // radif, sum_amount_f, serial, no_sanad, date, factor, part, quantity, fee, amount,
    // sum_takhfif_row, sum_mandeh, center, lot_number, stock, person_name, person_sale_name,
    // stock_name, center_name.
    db::row_set lines;
    // Totals of the listed lines (signed) and the fee boxes: the highest fee, and the average
    // (sales: final amount, purchases: amount, over the quantity) rounded half to even ("0"
    // when the quantity total is 0).
    QString quantity, amount, takhfif, mandeh;
    QString max_fee, middle_fee;
};

cardex_result cardex_movements(db::connection& c, int company, const cardex_filters& f, const QString& part);


}  // namespace reports

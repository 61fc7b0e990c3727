#pragma once

#include <QString>

#include "platform/db/row_set.h"
#include "reports/query/grouped_read.h"

namespace db {
class connection;
}

// Rankings of a period's sales and the stock of each warehouse valued at sale prices.
namespace reports {

// The first `count` items by the quantity sold on final, uncancelled sales invoices (by_pass 0)
// of the period, the largest first: quantity, part, part_name. A count of 0 gives no row.
db::row_set best_parts(db::connection& c, int company, const QString& from, const QString& to, int count);
// The first `count` buyers by the goods amount of those invoices, buyers of the same three name
// parts taken as one: sum_amount_f, sum_amount, person_name.
db::row_set best_persons(db::connection& c, int company, const QString& from, const QString& to, int count);

struct stock_value_filters {
    QString date_to;
    QString tabag, group;
    QString part_pattern = QStringLiteral("%");
    bool last_price = false;  // the item's last sale price (else its recorded sale price)
};

// One row per warehouse holding stock of the chosen items up to the date (final, uncancelled
// warehouse documents): stock, stock_name, amount (the quantity in stock of each item times the
// item's price, whole rials, summed per warehouse). The second value is the total.
struct stock_value_result {
    db::row_set rows;
    QString total = QStringLiteral("0");
};
stock_value_result stock_value(db::connection& c, int company, const stock_value_filters& f);
// The grouped read stock_value runs: stock and part (the codes as stored, NULL of none) and the
// quantity in stock of that pair (in less out).
query::grouped_read stock_value_read(const db::dialect& d, int company, const stock_value_filters& f);

}  // namespace reports

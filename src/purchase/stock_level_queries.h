#pragma once

// The stock-level reports of the purchase side: the items whose stock over a period has reached
// their minimum stock, their maximum stock or their reorder point, read from the final,
// uncancelled warehouse documents; and the purchase request raised from the rows listed.
//
//   auto rows = purchase::stock_level_rows(conn, company, stock_level_kind::minimum, filter);
//   auto request = purchase::stock_level_request(stock_level_kind::minimum, rows);  // then write_direct

#include <QString>
#include <vector>

#include "platform/db/row_set.h"
#include "purchase/kharid_request_store.h"

namespace db {
class connection;
}

namespace purchase {

enum class stock_level_kind {
    minimum,  // `stock_min_stk`: items at or below their minimum stock (`min_inv`)
    maximum,  // `stock_max_stk`: items at or above their maximum stock (`max_inv`)
    reorder,  // `stock_limit_stk`: items at or below their reorder point (`limit_inv`), with `order_inv`
};

// The report's screen name, its caption and the name of its threshold column.
QString stock_level_screen_name(stock_level_kind k);
QString stock_level_caption(stock_level_kind k);
QString stock_level_threshold_column(stock_level_kind k);

// The filters of the screens: the period, and optionally a warehouse code, an item class and an
// item group (empty: no condition). Every value reaches SQL bound.
struct stock_level_filter {
    QString date_from, date_to;
    QString stock, tabag, band;
};

// One row per listed item of the company, in item-code order, with the columns in the order the
// report shows them: (`order_inv`,) `different`, `quantity`, the threshold, `unit`, `part_name`,
// `part`. `quantity` is the item's stock over the period (received less issued on the matching
// warehouse documents, zero when it has none); `different` is the threshold less the stock. Only
// items with a threshold above zero are considered.
db::row_set stock_level_rows(db::connection& c, int company, stock_level_kind kind, const stock_level_filter& f);

// The first and last dates of the company's warehouse documents (empty when there is none).
struct stock_document_dates {
    QString min_date, max_date;
};
stock_document_dates stock_document_date_range(db::connection& c, int company);

// The purchase request a report raises from its rows: a line for every row whose quantity to
// order (`different` on the minimum-stock report, `order_inv` on the reorder-point report) is
// not zero, numbered by the row's position from 1, with the fixed remark and audit text of the
// report. The maximum-stock report raises none (empty remark, no lines).
direct_kharid_request stock_level_request(stock_level_kind kind, const db::row_set& rows);

}  // namespace purchase

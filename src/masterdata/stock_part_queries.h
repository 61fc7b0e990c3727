#pragma once

#include <QString>
#include <optional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// The item search: every criterion of the search panel becomes a fixed condition with its value
// bound, so that no typed text can change the query.
namespace masterdata {

struct stock_part_search {
    QString number;  // a like pattern as typed; empty or "%" alone is not used
    QString name;    // contained
    QString tabag, band, band1, band2, unit, fanni, country, barcode;
    std::optional<qint64> standard_from, standard_to, price_from, price_to;
    std::optional<qint64> min_inv_from, min_inv_to, max_inv_from, max_inv_to;
    std::optional<qint64> limit_inv_from, limit_inv_to, order_inv_from, order_inv_to;
    bool active_mavad = false, active_sale = false, active_kharid = false, active_amval = false, active_stock = false,
         active_product = false;
    bool active = false, inactive = false, khadamat = false;
    QString number_latin;  // a like pattern as typed
    QString name_latin;    // contained
    bool arzesh = false;
    QString date_from, date_to;  // the empty date mask is not used
    QString shakhes, tarif;      // both filled: items with that indicator and description
    bool with_iran_code = false, without_iran_code = false;
    QString iran_code;  // not trimmed
};

// The columns of the result grid, in order.
QStringList stock_part_search_columns();

// Items of the company that meet every filled criterion, in code order.
db::row_set search_items(db::connection& c, int company, const stock_part_search& s);


// The items a purchase document's lines offer: the active items open to purchase, by code, with
// their class, group, unit, stock, last and highest purchase and sale prices (`number`, `name`,
// `tabag`, `band`, `unit`, `quantity`, `f_quantity`, `last_kharid`, `max_kharid`, `last_sale`, `max_sale`).
db::row_set kharid_item_list(db::connection& c, int company);
// The items a goods request's lines offer: the active goods the stock side uses, services left
// out (`number`, `name`, `tabag`, `band`, `unit`, `quantity`, `f_quantity`), by name.
db::row_set goods_request_item_list(db::connection& c, int company);
// The same items for a received pro-forma's lines: code, name, stock, final stock, sale price,
// last and highest sale and last purchase, by code.
db::row_set kharid_pish_item_list(db::connection& c, int company);

}  // namespace masterdata

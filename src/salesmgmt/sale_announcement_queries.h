#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/money.h"

namespace db {
class connection;
class row_set;
}

// What documents read of the company's announcements: the list of additions and deductions and
// the announced prices of an item. The unit price and company discount of one line come from
// library/sale_price_queries.h.
namespace salesmgmt {

// One entry of the company's list of additions and deductions (`sale_add_menus`).
struct add_menu_kind {
    QString serial;            // code of the entry, trimmed
    QString name;              // trimmed
    core::rate percent_add;    // percentage of the base; on the value-added-tax entry zarib24 + zarib36
    core::money num_add;       // fixed amount
    qint64 no_add = 0;         // 1 increasing, 2 reducing
    qint64 arzesh = 0;         // 1 = the value-added-tax entry
    qint64 mabna = 0;          // base of a tax entry: 1 after discounts and other entries, 2 without reducing ones
    qint64 mabna_takhfif = 0;  // base of a percentage entry: 1 before the lines' discounts, 2 after
    qint64 takhfif = 0;        // 1 = a discount, spread over the lines for printing
    core::rate zarib24;        // levy percentage of a tax entry
    core::rate zarib36;        // tax percentage of a tax entry
    QString moein, taf;        // accounts of the entry (of the levy on a tax entry)
    QString moein1, taf1;      // accounts of the tax on a tax entry
};

// The company's additions and deductions, in the order of their codes.
std::vector<add_menu_kind> sale_add_menus_sp(db::connection& c, int company);
// Its read, for a caller that runs it beside reads of its own (connection::query_all), and the
// entries from the rows it gave.
std::pair<QString, std::vector<QVariant>> sale_add_menus_read(const db::connection& c, int company);
std::vector<add_menu_kind> add_menu_kinds_of(db::row_set rows);

// The company's entry with this code (blanks around the stored code do not count), if any.
std::optional<add_menu_kind> find_add_menu_kind(db::connection& c, int company, const QString& serial);

// One announced price of an item, as the price list of a document line shows it.
struct fee_list_row {
    QString onvan;       // title of the price
    core::quantity fee;  // unit price, up to 2 decimals as stored
};

// Every price announcement of the company for the item, restricted to the buyer and to the sales
// agent when they are not blank, cheapest first. Cancel marks and date ranges do not restrict
// this list.
std::vector<fee_list_row> fee_list(db::connection& c, int company, const QString& part, const QString& buyer,
                                   const QString& agent);

}  // namespace salesmgmt

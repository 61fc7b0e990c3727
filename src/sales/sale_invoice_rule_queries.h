#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/money.h"

namespace db {
class connection;
class row_set;
}

// The reads of the invoice's rules and checks: the item master, stock on hand, bills of
// materials, lots and contracts. One function per statement, values bound, all of the company.
namespace sales {

struct line_lookups;

// What the invoice reads of one item of the item master (`stock_part`).
struct item_facts {
    qint64 khadamat = 0;        // 1 service, 0 goods kept in stock
    qint64 arzesh = 0;          // 1 = value-added tax does not apply
    core::rate arzesh_number;   // the item's own tax rate, 0 = none
    core::quantity f_quantity;  // stock of final documents
    core::quantity quantity;    // stock of non-final documents
};

// The item by its code (trimmed), or nothing when the company has no such item.
std::optional<item_facts> find_item(db::connection& c, int company, const QString& part);
// The same for several codes in one round trip, by trimmed code; a code the company lacks is absent.
std::map<QString, item_facts> find_items(db::connection& c, int company, const QStringList& parts);

// Runs `sql` (ending in "IN (", with the company's `?` first) for the trimmed, distinct codes in
// chunks of bound values, then `tail`, calling `row` for every row.
void for_item_codes(db::connection& c, int company, const QString& sql, const QString& tail, QStringList codes,
                    const std::function<void(const db::row_set&, int)>& row);

// One read over a list of item codes: `sql` ends in "IN (", `leading` holds the values of the
// `?` before the codes, the codes' marks and ")" follow, then `tail`; `row` is called for every row.
struct item_code_read {
    QString sql;
    QString tail;
    std::vector<QVariant> leading;
    std::function<void(const db::row_set&, int)> row;
};
// Runs several such reads for the same trimmed, distinct codes, as for_item_codes runs one, and
// `others`, reads of their own, as connection::query_all runs them, answering their rows: all in
// one round trip on PostgreSQL while the codes fit one chunk of bound values. `reused_plans`:
// PostgreSQL plans them once for any values (db::reused_plans), for reads whose plan fits every
// list of codes (a look-up of each code through its index).
std::vector<db::row_set> for_item_codes_together(
    db::connection& c, const std::vector<item_code_read>& reads, QStringList codes,
    const std::vector<std::pair<QString, std::vector<QVariant>>>& others = {}, bool reused_plans = false);
// The same in two steps, for a caller that runs the statements itself: what for_item_codes_together
// runs in its one round trip without `reused_plans` (none when the codes are none or take more
// than one chunk), then the reads' rows handed to them from what those statements gave, answering
// the rows of `others`.
std::optional<std::vector<std::pair<QString, std::vector<QVariant>>>> item_codes_statements(
    const std::vector<item_code_read>& reads, QStringList codes,
    const std::vector<std::pair<QString, std::vector<QVariant>>>& others);
std::vector<db::row_set> item_codes_rows(const std::vector<item_code_read>& reads, std::vector<db::row_set> got);

// The `final` flag of the stored invoice with this serial, "0" when there is none.
QString stored_final_flag(db::connection& c, int company, qint64 serial);

// Whether a warehouse receipt line carries this production lot (any warehouse, any state).
bool lot_on_receipt(db::connection& c, int company, const QString& lot_number);

// Stock of an item with these characteristics: quantities in less quantities out over the lines
// of warehouse documents that are not cancelled, final or not; in one warehouse, or in all when
// `warehouse` is empty.
core::quantity stock_by_characteristics(db::connection& c, int company, const QString& part, const QString& dish,
                                        const QString& dish_serial, const std::optional<QString>& warehouse);

// Movements of an item in one warehouse, over documents that are not cancelled.
struct warehouse_movement {
    core::quantity f_i_quantity, f_o_quantity;  // in and out, final documents
    core::quantity i_quantity, o_quantity;      // in and out, non-final documents
    bool none() const {
        return f_i_quantity.is_zero() && f_o_quantity.is_zero() && i_quantity.is_zero() && o_quantity.is_zero();
    }
};
warehouse_movement warehouse_stock(db::connection& c, int company, const QString& warehouse, const QString& part);
// The same for several items at once, by trimmed code; an item without movements is absent.
std::map<QString, warehouse_movement> warehouse_stocks(db::connection& c, int company, const QString& warehouse,
                                                       const QStringList& parts);

// Whether the company has any contract, and whether it has one with this number.
bool company_has_contracts(db::connection& c, int company);
bool contract_exists(db::connection& c, int company, const QString& number);

// Whether the item is a product with a bill of materials.
bool has_bill_of_materials(db::connection& c, int company, const QString& part);
// The codes among these (trimmed) that are products with a bill of materials.
QSet<QString> products_among(db::connection& c, int company, const QStringList& parts);

// How many units of a product the stock of its components allows: the smallest ratio of a
// component's available stock (mode 1: final stock; other modes: final plus non-final) to the
// quantity the product needs of it. A component that is itself a product counts through its own
// components (one level down). Components without an item row take no part; 0 when none has one.
// The exact ratio is cut to 6 decimals (toward the lower number), which keeps every comparison
// with a quantity exact.
core::quantity producible_quantity(db::connection& c, int company, const QString& product, int mode);

// The item's points: the whole number in the description of its attribute "امتياز"; 0 without one.
qint64 item_points(db::connection& c, int company, const QString& part);
// The points of several items at once, by trimmed code; an item without points is absent.
std::map<QString, qint64> items_points(db::connection& c, int company, const QStringList& parts);

// The price, company discount and tax flags of invoice lines, read from the announcements and the
// item master of the company.
line_lookups database_lookups(db::connection& c, int company);

// The reads of find_items, products_among, warehouse_stocks and items_points, for running several
// of them together (for_item_codes_together); each fills `out` as the function fills its answer.
item_code_read items_read(const db::connection& c, int company, std::map<QString, item_facts>& out);
item_code_read products_read(const db::connection& c, int company, QSet<QString>& out);
item_code_read warehouse_stocks_read(const db::connection& c, int company, const QString& warehouse,
                                     std::map<QString, warehouse_movement>& out);
item_code_read points_read(const db::connection& c, int company, std::map<QString, qint64>& out);

}  // namespace sales

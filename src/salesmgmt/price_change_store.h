#pragma once

// Changes of announced sale prices in bulk: the product price change over a selection of price
// announcement rows, the raw-material shares of products (`sale_mavad`) and the roll-up of a
// raw-material price change into the prices of the products that contain the material. Each
// change runs in one transaction: all of it is written, or nothing.

#include <QString>
#include <limits>
#include <optional>
#include <vector>

#include "library/rights_guard.h"
#include "platform/core/money.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace salesmgmt {

// The selection of the product price change; blank filters do not restrict.
struct price_row_filter {
    QString pattern;  // item code LIKE pattern; "%" or blank: every code
    QString tabag, band, onvan, person, person_sale;
    qint64 serial_from = 0, serial_to = 0;
    QString date_from, date_to;  // validity start on or after / end on or before; the empty date: no bound
};

// The selected `sale_price` rows with their item, buyer and agent names, ordered by
// announcement number and item code (columns as the result grid names them, with `radif`).
db::row_set select_price_rows(db::connection& c, int company, const price_row_filter& f);

// One selected row as the change needs it.
struct price_row_ref {
    qint64 serial = 0;
    qint64 radif = 0;
    core::money fee;  // the price as the selection read it, in whole rials (an empty price: 0)
    // The stored price in hundredths of a rial as the selection read it, or `no_stored_price`
    // when the row held none; unset: `fee` itself was stored.
    std::optional<qint64> stored;
};
inline constexpr qint64 no_stored_price = std::numeric_limits<qint64>::min();

// The row of the selection at its current position, as the change reads it.
price_row_ref price_row_at(const db::row_set& rows);

// The new price of a row: F ± (A + P × F ÷ 100), the change rounded half to even; 0 when both
// the amount and the percentage are 0.
core::money changed_price(core::money fee, core::money amount, core::rate percent, bool increase);

// Writes the new prices of the rows in one transaction. A row whose stored price is no longer
// the one read (changed by another user meanwhile; an empty or fractional price counts as
// read when it is still the same) stops the change: nothing is written and the
// number of such rows is returned (0 after a successful change). Refused without
// MENU_SALE_UPDATEABLE, as are the writes of the shares and of the roll-up below.
int apply_price_change(db::connection& c, int company, const rights_guard& rights,
                       const std::vector<price_row_ref>& rows, core::money amount, core::rate percent, bool increase);

// The sellable products (active for sales) with `number`, `name` and `unit`, narrowed to the
// class `tabag` and the group `band` when given, in code order.
db::row_set sale_products(db::connection& c, int company, const QString& tabag, const QString& band);

// The active items the material grids offer (`number`, `name`), in code order.
db::row_set active_items(db::connection& c, int company);

// The raw-material shares of a product (`number`, `name`, `amount` = share in percent), by material code.
db::row_set material_shares(db::connection& c, int company, const QString& product);

struct material_share {
    QString material;
    core::rate share;
};
// Replaces the shares of the product in one transaction (rows without a material are left out).
void save_material_shares(db::connection& c, int company, const rights_guard& rights, const QString& product,
                          const std::vector<material_share>& shares);

// One material of a roll-up: the increase wins when both percentages are given.
struct material_change {
    QString material;
    core::rate increase, decrease;
};

// What a roll-up changed: one line per price row per material, in the order applied.
struct rollup_line {
    QString product, material, onvan;
    qint64 serial = 0, radif = 0;
    core::money before, after;
};

// Rolls the material changes into the prices of the products that contain them, for the price
// rows whose title is one of `titles` (each title counts once). Materials apply one after
// another, each from the prices the earlier ones left: the delta of a row is C × S × F ÷ 10000
// rounded half to even. With `write` false nothing is stored (the preview); otherwise all is
// written in one transaction.
std::vector<rollup_line> roll_up_material_prices(db::connection& c, int company, const rights_guard& rights,
                                                 const std::vector<material_change>& changes,
                                                 const QStringList& titles, bool write);

}  // namespace salesmgmt

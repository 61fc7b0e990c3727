#pragma once

#include <QString>

#include "masterdata/base_data/kharid_settings.h"
#include "masterdata/base_data/settings_row.h"
#include "masterdata/master_context.h"

// The checks and batch tools of the purchase settings screen.
namespace masterdata::base_data {

// The save checks of the purchase settings (the posting accounts and the automatic steps) in
// their order; the message of the first that fails and the control that takes the focus.
std::optional<refusal> check_kharid_settings(db::connection& c, int company, const kharid_settings& s);

// Sets the highest and last fee of every item (of the sold items only, when asked) from the
// company's final invoices of `kind` (1 sales, 2 purchase), in one statement inside one
// transaction.
void recalculate_item_prices(db::connection& c, int company, int kind, const QString& highest_column,
                             const QString& last_column, bool only_sold_items);

// Sets every item's highest and last purchase fee from the company's final purchase invoices,
// in one statement inside one transaction; needs the right of the purchase settings.
void recalculate_purchase_prices(const master_context& ctx);

// Purges the purchase action log of the active company (only of it, and only for an
// administrator), with the marker row and an audit row, in one transaction. Throws
// master_refusal without the right, also when the server refuses the user's own login.
void purge_purchase_action_log(const master_context& ctx, const session_state& s);

}  // namespace masterdata::base_data

#pragma once

// The purchase book of the batch runs that finalise, lock, take back, renumber and move
// documents: the sales runs (sales/sale_final_batch.h) over the purchase kinds, settings,
// action-log codes, item prices (`last_kharid`, `max_kharid`) and words.

#include <QString>
#include <optional>

#include "sales/sale_final_batch.h"

namespace purchase {

const sales::final_book& kharid_final_book();

// The finalising dialog the purchase settings choose (`final_by_date` of `kharid_setup`: 1 the
// serial dialog); nothing when the company has no purchase settings row.
std::optional<QString> kharid_final_screen(const sales::sale_invoice_context& ctx);

}  // namespace purchase

#pragma once

// The purchase batch dialogs: `kharid_final` / `kharid_final_number` (finalising invoices by dates
// or serials, with the renumbering by date), `kharid_final_return` (finalising returns),
// `kharid_final_final` (the ultimate lock), `kharid_unfinal` / `kharid_unfinal_number` (taking
// invoices or returns back) and `kharid_sanad_move` (moving an invoice to another serial): the
// sales dialogs over the purchase book, with the purchase names and words. Also the exchange
// screens `kharid_export` and `kharid_import`: the pro-forma exchange screens over the purchase
// invoices' exchange book. The program registers the sales dialogs with these words at start
// (sales::register_final_screens, sales::register_exchange_screens).

#include "sales/sale_final_batch.h"
#include "sales/sale_proforma_exchange.h"

namespace purchase {

const sales::final_screens& kharid_final_screens();
const sales::exchange_screens& kharid_exchange_screens();

}  // namespace purchase

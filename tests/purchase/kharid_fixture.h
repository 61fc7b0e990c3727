#pragma once

// A company ready to save purchase invoices in: the invoice's tables and those it posts into, a
// vendor with a detail account, a warehouse, a value-added-tax kind at 9 + 3 percent, a discount
// kind, two stock items and a service, and purchase settings that store a new invoice final with
// its voucher ("نوع اول") and warehouse receipt.

#include <QString>

#include "accounting/voucher_store.h"
#include "purchase/kharid_invoice_record.h"
#include "purchase/kharid_invoice_store.h"
#include "stock/stock_slip_store.h"

namespace db {
class connection;
}

namespace kharid_test {

void prepare_company(db::connection& c, int company = 1);

struct writers {
    accounting::voucher_store vouchers;
    stock::stock_slip_store slips;
};

purchase::kharid_invoice_context context(db::connection& c, writers* w, int company = 1);

// A new invoice made from `seed`: vendor, warehouse, nature, two lines of item "A" (quantities
// seed and seed + 1 at 1,000) and the tax row at 12 percent of their amount, totals worked out.
purchase::kharid_invoice sample_invoice(int seed, int company = 1);

// Saves a new invoice; fails the test on a refusal. Returns its serial.
qint64 save_new(db::connection& c, writers& w, const purchase::kharid_invoice& inv, int company = 1);

// Makes the last statement of the next save fail: the usage log refuses the invoice's own row.
void refuse_invoice_audit_row(db::connection& c);

}  // namespace kharid_test

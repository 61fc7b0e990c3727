#pragma once

// A company ready to save sales invoices in, for the document contract and the store tests: the
// invoice's tables and those it posts into, a buyer with a detail account, a centre with its sales
// account, a value-added-tax addition at 3 + 6 percent, a stock item, and settings that store a new
// invoice final with its voucher and stock slip.

#include <QString>
#include <memory>

#include "accounting/voucher_store.h"
#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_store.h"
#include "stock/stock_slip_store.h"

namespace db {
class connection;
}

namespace sale_test {

void prepare_company(db::connection& c, int company = 1);

// The writers a test hands to its stores.
struct writers {
    accounting::voucher_store vouchers;
    stock::stock_slip_store slips;
};

// The context of a clerk who holds every right of the sales and purchase books (a test that
// checks a refusal takes the rights away).
sales::sale_invoice_context context(db::connection& c, writers* w, int company = 1);
rights_guard book_rights();

// A new invoice made from `seed`: the buyer, the centre, the warehouse, two lines of the stock item
// (quantities seed and seed + 1) and the value-added tax of its amount, totals worked out.
sales::sale_invoice sample_invoice(int seed, int company = 1);

// Saves a new invoice on `c` and returns its serial; fails the test on a refusal.
qint64 save_new(db::connection& c, writers& w, const sales::sale_invoice& inv, int company = 1);

// Replaces the usage log with one that refuses the row a stock slip transfer writes, the last
// statement of a save that issues a slip.
void refuse_slip_transfer_row(db::connection& c);

}  // namespace sale_test

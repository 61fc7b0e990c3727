#pragma once

// A company ready to save sales returns in: the invoice's company (sale_invoice_fixture.h) with
// stored sales invoices numbered "1" for the buyer that current-year returns take back (serial 1
// selling 4 of item P, serial 90 another 10000 of it), the tax entry of the list as an addition,
// and the tables the return's checks read.

#include "sales/sale_return_store.h"

namespace db {
class connection;
}

namespace return_test {

void prepare_company(db::connection& c, int company = 1);

// A new return made from `seed`: the sample invoice's header and lines taken back from invoice
// "1", of an earlier year when `old_year`, with its totals worked out.
sales::sale_return sample(int seed, bool old_year = false, int company = 1);

// Saves a new return and returns its serial; fails the test on a refusal.
qint64 save_new(db::connection& c, const sales::sale_return& r, int company = 1);

// Replaces the usage log with one that refuses a return's audit row, the last statement of its
// save.
void refuse_return_audit_row(db::connection& c);

}  // namespace return_test

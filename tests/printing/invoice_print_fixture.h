#pragma once

// A company to print invoices for: seller row, a natural and a legal buyer with telephones, items
// with units, sign-off lines; and invoices made in memory with known amounts.

#include <QString>

#include "printing/invoice_print_data.h"

namespace db {
class connection;
}

namespace print_test {

void prepare_company(db::connection& c, int company = 1);
// The session the layouts read: company 1, its report lines, default print settings, no
// connection (the print settings stay at their defaults), no layout folder.
void prepare_session();

// An invoice of `lines` lines of item P<i % 3>: quantity i, unit price 1000 × i, amount
// quantity × price, discount 100 on even lines, share of the invoice discounts 10 on lines
// divisible by 3, tax 9 percent of amount − discount; buyer 1001; totals worked out.
printing::invoice_print_data sample_invoice(int lines);

}  // namespace print_test

#pragma once

// A company ready to save sales pro-formas in: the invoice's company (sale_invoice_fixture.h) with
// the pro-forma's own tables, and a sample pro-forma.

#include "sales/sale_proforma_store.h"

namespace db {
class connection;
}

namespace proforma_test {

void prepare_company(db::connection& c, int company = 1);

// A new pro-forma made from `seed`: the sample invoice's header, lines and tax, with terms.
sales::sale_proforma sample(int seed, int company = 1);

// Saves a new pro-forma and returns its serial; fails the test on a refusal.
qint64 save_new(db::connection& c, const sales::sale_proforma& p, int company = 1);

// Replaces the usage log with one that refuses a pro-forma's audit row, the last statement of
// its save.
void refuse_proforma_audit_row(db::connection& c);

}  // namespace proforma_test

#pragma once

// A company ready to save customer requests in: the pro-forma's company (sale_proforma_fixture.h)
// with the request's lines table, and a sample request.

#include "sales/sale_request_store.h"

namespace db {
class connection;
}

namespace request_test {

void prepare_company(db::connection& c, int company = 1);

// A new request made from `seed`: the sample buyer, centre and warehouse, two lines of the stock
// item (quantities seed and seed + 1 at 1,000 with a discount of 10), terms naming the seed.
sales::sale_request sample(int seed, int company = 1);

// Saves a new request and returns its serial; fails the test on a refusal.
qint64 save_new(db::connection& c, const sales::sale_request& r, int company = 1);

// Replaces the usage log with one that refuses a request's audit row, the last statement of its
// save.
void refuse_request_audit_row(db::connection& c);

}  // namespace request_test

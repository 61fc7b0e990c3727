#pragma once

// Sales invoices and their warehouse issues whose profit is worked out by hand.
//
// Buyers: 1001 (province تهران, city تهران, on the sales-agency list), 1002 (فارس, شيراز), 1003 (no
// province or city); agent 2001. Final sales invoices with their issues (amount / cost):
//   1  1403/01/10  buyer 1001  agent 2001  centre 01  1000 /  900   lines P1 600, P2 400; issue P1 900
//   2  1403/02/10  buyer 1001  agent 2001  centre 01  2000 / 1500   lines P1 1200, P3 800; issue P1 1000, P3 500
//   3  1403/03/05  buyer 1002  no agent    centre 02     3 /    2
//   4  1403/07/01  buyer 1002  agent 2001  centre 02  1000 / 1333   line P3 1000; issue P3 1333, P2 50
//   5  1403/07/15  buyer 1003  no agent    centre 01  1000 /  999
//  12  1403/08/05  buyer 9999 (no person row), centre 01, 100 / 50
// Never counted: 6 without an issue, 7 whose issue is not accounting-final, 8 whose issue is
// cancelled, 9 (by_pass, agent 2001, listed on the invoice tab only), 10 not final, a return
// (kind 7) with a valid issue.

namespace db {
class connection;
}

namespace profit_test_data {

// The tables the profit screens read, and the rows above (company 1).
void fill_profit(db::connection& c);

}  // namespace profit_test_data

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

// Invoices of 1402 and the treasury lines that settle them, for the due-date averages:
//
// Sales invoices of 1402 (total, deductions; linked treasury lines):
//   501  1402/03/10  2,000,000      cash receipt 1,000,000 collected 1402/03/20 (10 days)
//                                   + a returned cheque and a cancelled receipt, neither counted
//                                   ras = 1,000,000 × 10 / 2,000,000 = 5
//   502  1402/03/10  1000 less 200  cashed cheque 400 due 1402/03/20 (10 days), cheque at the cash
//                                   box 400 due 1402/04/10 (31 days): ras = 16,400 / 800 = 20.5
//   503  1402/03/10  500, agreed 1402/03/12 (2 days); cash receipt 500 collected 1402/03/15:
//                                   ras 5, delay 3, deviation 5 / 2 = 2.5 → 2 (half to even)
//   504  1402/03/11  700, no lines: ras 0
// Purchase invoice 10 of 1402/11/01, 1000: a cheque paid 1000 due 1403/02/01: 89 − 1 = 88 days.
void fill_ras(db::connection& c);

// Suppliers' purchase invoices, returns and treasury links, up to 1402/10/01:
//   supplier 2001: invoice 10 (10000, deductions 100 + 400, unsettled), 11 (5000, settled), 13 (7000,
//     not final, unsettled); returns of F11 (1000) and F10 (500); paid on 10: cash 2000, a
//     received cheque passed on 400, an issued cheque not cashed 1500 (notes only), cash 999
//     after the date; received on 13: cash 300.
//   supplier 2002: invoice 12 (3000) paid by a cashed cheque 1000; invoice 14 after the date.
// Balances: 2001 10000 + 300 − 2400 − 1500 − 500 = 5900 (4400 with the notes), 2002 2000.
void fill_suppliers(db::connection& c);

}  // namespace profit_test_data

#pragma once

// Documents of 1403 whose centre, project and contract reports are worked out by hand (company 1).
//
// Items P1, P2 (class الف); buyer 1001 احمدي علي, supplier 2001 كريمي علي; centres 01 مرکز, 02 شعبه;
// projects PR1, PR2, PR3. Lines (serial kind date  item qty amount discount  centre project
// contract freight commission), headers final and not cancelled unless said:
//   1 1 1403/01/10 factor 101: P1 2 200 0 01 PR1 G-1 '250' '30'; P2 1 500 50 02 PR1 G-1 '12.5' 'abc'
//   2 1 1403/02/01 factor 102: P1 1 150 0 01 -   G-1
//   1 7 1403/02/05 (return):   P1 -1 -100 0 01 PR1 G-1
//   3 1 1403/02/10 not final:  P1 9 900 0 01 PR3
//   4 1 1403/02/11 cancelled:  P2 1 300 0 02 PR3
//   10 2 1403/01/20:           P1 10 1000 0 01 PR1 G'3
//   11 8 1403/02/20 (return):  P1 -2 -200 0 02 PR2 G'3
// Contracts: 1 G-1 kind فروش project PR1 party 1001, lines P1 5 and P2 0.5; 2 G-2 not final;
// 3 G'3 kind خريد party 2001.
// Treasury: against sales invoice 101 cash 400 and a collected cheque 100 (counted), a cheque still
// in the box 999 and a row of another year 77 (not counted); against purchase invoice 10 cash 600
// and a received cheque endorsed to the supplier 50 (counted).
// The period of the tests is 1403/01/01 to 1403/03/31.

namespace db {
class connection;
}

namespace place_report_data {

void fill(db::connection& c);

}  // namespace place_report_data

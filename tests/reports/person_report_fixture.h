#pragma once

// Sales and purchase documents of 1403 whose person reports are worked out by hand (company 1).
//
// Persons: 1001 احمدي علي (natural, on the sales-agency list), 1002 رضايي علي (legal), 2001
// كريمي علي (supplier, natural). Items P1, P2, P3 (P3 of class الف); centre 01 مرکز.
// Sales documents (serial kind date person stock  total / final  lines: item qty amount
// discount net centre):
//   1 1  1403/01/10 1001 '1'  1000 / 1090  P1 2 600 0 600 01; P2 1 400 40 360 99 (no centre row);
//                                          additions: tax (1) 130, discount (2) −40
//   2 1  1403/02/01 1001 '2'   500 /  500  P1 1 500 0 500
//   3 1  1403/02/05 1002 '1'   700 /  700  P3 7 700 0 700
//   4 1  1403/02/06 1002 '1'   300 /  300  P3 3 300, cancelled
//   5 1  1403/02/07 1001 '1'  9999 / 9999  P1 1 9999, not final
//   1 7  1403/02/10 1001 '1'  −300 / −300  P1 −1 −300 0 −300 (a return bearing invoice 1's serial)
//   6 1  1403/05/01 1002 '1'   200 /  200  P3 2 200, after the period
// Purchase documents: 10 2 1403/01/20 2001 5000 (P1 10 5000); 11 8 1403/02/20 2001 −1000 (P1 −2 −1000).
// The period of the tests is 1403/01/01 to 1403/03/31. The line table is laid out as a live
// database has it (book_test::create_upgraded_line_table): SQLite keeps quantity, fee and
// currency amount as decimal text there.

namespace db {
class connection;
}

namespace person_report_data {

void fill(db::connection& c);

// Foreign-currency lines, in a database of their own (line: item qty currency-amount rial kind
// centre project):
//   sales 1 (1403/01/10, buyer 1001 "  احمدي " with blanks, header centre 01): P1 1 100 5000 USD 01;
//     P2 1 12.75 700 EUR 02; P1 2 0 999 (no currency amount)
//   sales return 2 (kind 7, 1403/02/01, 1001, centre 01): P1 −1 −100 −4000 USD
//   sales 3 cancelled: P1 1 50 100 USD
//   sales 4 (1403/02/05, buyer 1002, centre 02): P2 0 10 10 EUR (a quantity of 0, written 0.00);
//     P2 1 0 555 EUR (a currency amount of 0, written 0.0000: not a currency line)
//   purchase 10 (1403/01/20, supplier 2001): P1 5 200 9000 USD 01 PR1; P2 1 30 1000 EUR, no centre
//     or project
// The line table is laid out as a live database has it (book_test::create_upgraded_line_table):
// SQLite keeps quantity, fee and currency amount as decimal text there.
void fill_currency(db::connection& c);

}  // namespace person_report_data

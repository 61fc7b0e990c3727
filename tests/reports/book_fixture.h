#pragma once

// A company with a few sales documents whose book totals are worked out by hand:
//
//   invoice 1 (printed 101, 1403/01/10, buyer 1001, warehouse 1, centre 01)
//     P1  2    x 1000 = 2000, discount 100, final 1900, tax 180
//     P2  1    x 5000 = 5000 (a service)
//   invoice 2 (printed 102, 1403/02/15, buyer 1002, warehouse 2)
//     P1  3    x 1100 = 3300, tax 297
//     P3  0.5  x 3000 = 1500, description "تخفيف 50%"
//     P1  0    (a line of zero quantity)
//   and documents the book never lists: invoice 3 not final, a return, a pro-forma with the
//   serial of invoice 1, and an invoice of company 2.
//
// Book of the whole year: 4 lines, quantity 6.5, amount 11800, fee 1815 (11800 / 6.5),
// discount 100, final 11700, tax 477. Per item: P1 5 / 5300 / 1060, P2 1 / 5000 / 5000,
// P3 0.5 / 1500 / 3000.

// Purchase invoices of the same company (kind 2), for the purchase book:
//
//   invoice 1 (printed 201, 1403/01/12, seller 1002, warehouse 1, voucher 55, line centre 01)
//     P1  4    x 900  = 3600, line discount 200, line tax 324
//     P3  1    x 2500 = 2500
//   invoice 2 (printed 202, 1403/04/01, seller 1001, warehouse 2, cancelled, no VAT)
//     P1  1.5  x 1000 = 1500
//   invoice 3 not final, a purchase return (kind 6), and a sales invoice 1 of the same serial.
//
// Book of the whole year: 3 lines, quantity 6.5, amount 7600, fee 1169 (7600 / 6.5 = 1169.23),
// discount 200. Per item: P1 5.5 / 5100 / 927 (927.27), P3 1 / 2500 / 2500.

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <initializer_list>

namespace db {
class connection;
}

namespace book_test {

void create_tables(db::connection& c);
// The line table `sale_book_radif` with the column types the upgrade steps leave in a live
// database (quantity and fee of 18 digits, which SQLite keeps as decimal text); call it before
// create_tables.
void create_upgraded_line_table(db::connection& c);
// The unit serial numbers of document lines.
void create_serial_table(db::connection& c);
void fill_book(db::connection& c);
void fill_purchases(db::connection& c);
// A line of quantity 12 (two digits, which a text comparison sorts before 2) on sales invoice 2:
// P3 12 x 250 = 3000, and, once the purchases are filled, on purchase invoice 1: P3 12 x 80 = 960.
void add_lines_of_twelve(db::connection& c);
// The book on the line table laid out as a live database has it, with the lines of twelve;
// `more` adds what a book reads besides the sales invoices (the purchases, the serial table)
// before those lines.
void fill_upgraded_book(db::connection& c, void (*more)(db::connection&) = nullptr);

// A bound typed in a book's search, and the lines and amount the book of 1403 then lists.
template <class Filters>
struct bound_case {
    const char* name;
    std::function<void(Filters&)> set;
    int lines;
    const char* amount;
};

// Runs `book` (the filters to a result with `lines` and `totals.amount`) over the year 1403 under
// each case's bound.
template <class Filters, class Book>
void expect_bound_cases(std::initializer_list<bound_case<Filters>> cases, const Book& book) {
    for (const bound_case<Filters>& c : cases) {
        SCOPED_TRACE(c.name);
        Filters f;
        f.date_from = QStringLiteral("1403/01/01");
        f.date_to = QStringLiteral("1403/12/29");
        c.set(f);
        const auto r = book(f);
        EXPECT_EQ(r.lines.record_count(), c.lines);
        EXPECT_EQ(r.totals.amount, QString::fromLatin1(c.amount));
    }
}

}  // namespace book_test

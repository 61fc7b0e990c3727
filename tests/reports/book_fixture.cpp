/*
 * Creates the tables the book tests read and fills them with a few documents small enough to add
 * up by hand. A document is stored in two steps, header() and then line() for its rows, and line()
 * depends on the header being there already. The tables must exist before any filling, and
 * fill_purchases() and add_lines_of_twelve() build on the rows of fill_book();
 * fill_upgraded_book() runs the whole sequence in order. Serial, kind (no_sanad) and company
 * together tell documents apart, as several share serial 1.
 */
#include "book_fixture.h"

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

namespace book_test {

// The list includes sale_book_radif even when create_upgraded_line_table() has already made it;
// fill_upgraded_book() relies on that earlier table being kept.
void create_tables(db::connection& c) {
    masterdata_test::create_tables(
        c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("stock_part"),
            QStringLiteral("file_person"), QStringLiteral("stock_stock"), QStringLiteral("center"),
            QStringLiteral("sale_setup"), QStringLiteral("sale_sanad_add_menus"), QStringLiteral("sale_add_menus"), QStringLiteral("carbar_report"),
            QStringLiteral("carbar_report_select"), QStringLiteral("sale_visitor"), QStringLiteral("tables_status"),
            QStringLiteral("kharid_setup"), QStringLiteral("stock_setup"), QStringLiteral("sale_agent")});
}

void create_upgraded_line_table(db::connection& c) {
    masterdata_test::create_upgraded_table(c, QStringLiteral("sale_book_radif"));
}

// Has the signature of the `more` argument of fill_upgraded_book(), so it can be passed there
// directly.
void create_serial_table(db::connection& c) {
    masterdata_test::create_tables(c, {QStringLiteral("sale_book_serial")});
}

namespace {

// Every document gets centre '01'. The header's own sums are not written here, so a test that
// reads them has to set them with an UPDATE.
void header(db::connection& c, int company, qint64 serial, int kind, const QString& factor, const QString& date,
            int final, const QString& person, const QString& stock) {
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, date, final, person, stock, center, company) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, '01', ?)"),
           {serial, kind, factor, date, final, person, stock, company});
}

// The amount is taken as given, not worked out from quantity and fee, so callers must keep them in
// step. The remainder is derived: amount 2000 with takhfif 100 stores sum_mandeh 1900.
void line(db::connection& c, int company, qint64 serial, int kind, int radif, const QString& part, double quantity,
          double fee, double amount, qint64 takhfif = 0, qint64 arzesh = 0, const QString& description = {}) {
    // The date is selected from the stored header, so line and document cannot differ. Without a
    // header of the same serial, kind and company the SELECT finds no row, and the line is
    // silently not inserted. Those three values are therefore bound twice, first for the new row
    // and again for the WHERE.
    c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, no_sanad, radif, date, part, quantity, fee, amount, "
                          "sum_takhfif_row, sum_mandeh, sum_arzesh_row, description, company) "
                          "SELECT ?, ?, ?, date, ?, ?, ?, ?, ?, ?, ?, COALESCE(?, ''), ? FROM sale_book WHERE serial = ? AND "
                          "no_sanad = ? AND company = ?"),
           {serial, kind, radif, part, quantity, fee, amount, takhfif, qint64(amount) - takhfif, arzesh, description,
            company, serial, kind, company});
}

}  // namespace

void fill_book(db::connection& c) {
    // Both companies get the same item codes, so a missing item cannot be what keeps company 2's
    // invoice out of company 1's book.
    for (int company : {1, 2}) {
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"), company);
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("نصب"), company);
        masterdata_test::add_item(c, QStringLiteral("P3"), QStringLiteral("مهره"), company);
    }
    c.exec(QStringLiteral("UPDATE stock_part SET khadamat = 1 WHERE number = 'P2'"));
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1001', 'احمدي', 'علي', 1)"));
    c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, company) VALUES ('1002', 'رضايي', 'مينا', 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار يك', 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('2', 'انبار دو', 1)"));
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز', 1)"));

    header(c, 1, 1, 1, QStringLiteral("101"), QStringLiteral("1403/01/10"), 1, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 1, 1, 1, 1, QStringLiteral("P1"), 2, 1000, 2000, 100, 180);
    line(c, 1, 1, 1, 2, QStringLiteral("P2"), 1, 5000, 5000);
    header(c, 1, 2, 1, QStringLiteral("102"), QStringLiteral("1403/02/15"), 1, QStringLiteral("1002"), QStringLiteral("2"));
    line(c, 1, 2, 1, 1, QStringLiteral("P1"), 3, 1100, 3300, 0, 297);
    line(c, 1, 2, 1, 2, QStringLiteral("P3"), 0.5, 3000, 1500, 0, 0, QStringLiteral("تخفيف 50%"));
    // Changes no sum if it is listed by mistake; only the line count would show it, 5 instead of
    // 4.
    line(c, 1, 2, 1, 3, QStringLiteral("P1"), 0, 1100, 0);
    // Not final: counting it would raise the year's amount from 11800 to 21800.
    header(c, 1, 3, 1, QStringLiteral("103"), QStringLiteral("1403/03/01"), 0, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 1, 3, 1, 1, QStringLiteral("P1"), 10, 1000, 10000);
    header(c, 1, 1, 5, QStringLiteral("501"), QStringLiteral("1403/02/20"), 1, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 1, 1, 5, 1, QStringLiteral("P1"), -1, 1000, -1000);
    // Shares serial 1 with the first invoice, so a join on the serial alone would mix the lines of
    // both.
    header(c, 1, 1, 3, QStringLiteral("301"), QStringLiteral("1403/01/10"), 1, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 1, 1, 3, 1, QStringLiteral("P1"), 7, 1000, 7000);
    // Repeats the serial, kind and printed number of company 1's first invoice; only the company
    // differs.
    header(c, 2, 1, 1, QStringLiteral("101"), QStringLiteral("1403/01/10"), 1, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 2, 1, 1, 1, QStringLiteral("P1"), 9, 1000, 9000);
}

void add_lines_of_twelve(db::connection& c) {
    line(c, 1, 2, 1, 4, QStringLiteral("P3"), 12, 250, 3000);
    // Adds a row only once fill_purchases() has stored purchase invoice 1; otherwise line() finds
    // no header and this call does nothing.
    line(c, 1, 1, 2, 3, QStringLiteral("P3"), 12, 80, 960);
}

void fill_upgraded_book(db::connection& c, void (*more)(db::connection&)) {
    create_upgraded_line_table(c);
    create_tables(c);
    fill_book(c);
    // Has to run before the lines of twelve, because the purchase line among them needs its
    // header.
    if (more) more(c);
    add_lines_of_twelve(c);
}

void fill_purchases(db::connection& c) {
    header(c, 1, 1, 2, QStringLiteral("201"), QStringLiteral("1403/01/12"), 1, QStringLiteral("1002"), QStringLiteral("1"));
    line(c, 1, 1, 2, 1, QStringLiteral("P1"), 4, 900, 3600, 0, 324);
    line(c, 1, 1, 2, 2, QStringLiteral("P3"), 1, 2500, 2500);
    // line() has no parameters for the row's own takhfif and center, so they are set afterwards.
    // sum_takhfif_row stays 0 and sum_mandeh stays 3600.
    c.exec(QStringLiteral("UPDATE sale_book_radif SET takhfif = 200, center = '01' WHERE no_sanad = 2 AND serial = 1 "
                          "AND radif = 1"));
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 55, sum_arzesh = 324 WHERE no_sanad = 2 AND serial = 1"));
    header(c, 1, 2, 2, QStringLiteral("202"), QStringLiteral("1403/04/01"), 1, QStringLiteral("1001"), QStringLiteral("2"));
    line(c, 1, 2, 2, 1, QStringLiteral("P1"), 1.5, 1000, 1500);
    // Cancelled but still final, and its 1500 is part of the expected 7600 (3600 + 2500 + 1500).
    c.exec(QStringLiteral("UPDATE sale_book SET batel = 1 WHERE no_sanad = 2 AND serial = 2"));
    header(c, 1, 3, 2, QStringLiteral("203"), QStringLiteral("1403/05/01"), 0, QStringLiteral("1001"), QStringLiteral("1"));
    line(c, 1, 3, 2, 1, QStringLiteral("P1"), 8, 1000, 8000);
    header(c, 1, 1, 6, QStringLiteral("601"), QStringLiteral("1403/02/01"), 1, QStringLiteral("1002"), QStringLiteral("1"));
    line(c, 1, 1, 6, 1, QStringLiteral("P1"), -1, 900, -900);
}

}  // namespace book_test

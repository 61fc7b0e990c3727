/*
 * Fills a database with two small hand-worked sets of invoices for tests of reports by person:
 * fill() for totals, discounts and added charges, fill_currency() for amounts held in currencies.
 * Each creates its tables first, then adds items, persons and centres, then the invoice headers
 * with their lines. Header and line are tied by serial and no_sanad together, and nothing here
 * derives one from the other, so the figures must be kept in step by hand. Both sets insert
 * persons 1001, 1002 and 2001 and centre 01, so a database should take only one of them.
 */
#include "person_report_fixture.h"

#include "../masterdata/masterdata_fixture.h"
#include "book_fixture.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace person_report_data {

namespace {

void person(db::connection& c, const QString& code, const QString& family, const QString& letter, int kind) {
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
           "VALUES (?, ?, 'علي', '', ?, ?, 1)"_s,
           {code, family, letter, kind});
}

// The factor text is 100 + serial, so serial 1 gives "101" whatever the kind. The totals are
// stored as passed, not summed from the lines. A header is final and not cancelled unless the last
// two arguments say otherwise.
void doc(db::connection& c, qint64 serial, int kind, const QString& date, const QString& person, const QString& stock,
         qint64 total, qint64 final_total, int final = 1, int batel = 0) {
    // The date column's name goes in through the connection's own quoting; the values are bound.
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, by_pass, sum_amount, "
           "sum_amount_f, attach, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1)"_s.arg(c.sql().quote(u"date"_s)),
           {serial, kind, QString::number(100 + serial), date, person, stock, final, batel, total, final_total,
            u"سند "_s + QString::number(serial)});
}

void line(db::connection& c, qint64 serial, int kind, int radif, const QString& date, const QString& part, qint64 quantity,
          qint64 amount, qint64 discount, qint64 net, const QString& centre) {
    // The fee is worked out by whole-number division, 600 / 2 = 300, and stays positive on a
    // return, -1000 / -2 = 500. Amounts should divide evenly or the remainder is lost; a quantity
    // of 0 gives fee 0. The net is not computed: pass amount less discount.
    c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, sum_takhfif_row, "
           "sum_mandeh, center, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s.arg(c.sql().quote(u"date"_s)),
           {serial, kind, radif, date, part, quantity, quantity == 0 ? 0 : amount / quantity, amount, discount, net, centre});
}

}  // namespace

// Final, uncancelled invoices of kind 1 come to 1000 + 500 + 700 + 200 = 2400, and the kind 7
// return brings that to 2100: 1200 for person 1001 and 900 for 1002.
void fill(db::connection& c) {
    book_test::create_upgraded_line_table(c);
    masterdata_test::create_tables(c, {u"sale_book"_s, u"sale_book_radif"_s, u"file_person"_s, u"stock_part"_s,
                                       u"center"_s, u"sale_agent"_s, u"sale_sanad_add_menus"_s, u"sale_add_menus"_s});
    for (const char* p : {"P1", "P2", "P3"}) masterdata_test::add_item(c, QString::fromLatin1(p), u"كالا "_s + p);
    c.exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number = 'P3'"_s);
    // With no WHERE this reaches just the items already added, so it has to follow the loop.
    c.exec(u"UPDATE stock_part SET unit = 'عدد'"_s);
    person(c, u"1001"_s, u"احمدي"_s, u"ا"_s, 1);
    person(c, u"1002"_s, u"رضايي"_s, u"ر"_s, 2);
    person(c, u"2001"_s, u"كريمي"_s, u"ك"_s, 1);
    c.exec(u"INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1001', 1, 1)"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز', 1)"_s);
    c.exec(u"INSERT INTO sale_add_menus (serial, %1, company) VALUES (1, 'ماليات', 1)"_s.arg(c.sql().quote(u"name"_s)));
    c.exec(u"INSERT INTO sale_add_menus (serial, %1, company) VALUES (2, 'تخفيف', 1)"_s.arg(c.sql().quote(u"name"_s)));
    // Here factor holds the invoice's serial, 1, not its factor text "101". The two charges, 130 -
    // 40 = 90, make up the step from 1000 to 1090 in that invoice's totals.
    c.exec(u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (1, 1, 1, 130, 1)"_s);
    c.exec(u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (1, 2, 1, -40, 1)"_s);

    doc(c, 1, 1, u"1403/01/10"_s, u"1001"_s, u"1"_s, 1000, 1090);
    line(c, 1, 1, 1, u"1403/01/10"_s, u"P1"_s, 2, 600, 0, 600, u"01"_s);
    // No centre 99 is inserted, so this line has a centre code without a name.
    line(c, 1, 1, 2, u"1403/01/10"_s, u"P2"_s, 1, 400, 40, 360, u"99"_s);
    doc(c, 2, 1, u"1403/02/01"_s, u"1001"_s, u"2"_s, 500, 500);
    line(c, 2, 1, 1, u"1403/02/01"_s, u"P1"_s, 1, 500, 0, 500, u"01"_s);
    doc(c, 3, 1, u"1403/02/05"_s, u"1002"_s, u"1"_s, 700, 700);
    line(c, 3, 1, 1, u"1403/02/05"_s, u"P3"_s, 7, 700, 0, 700, u"01"_s);
    // Cancelled though final: counting it would add 300 to person 1002.
    doc(c, 4, 1, u"1403/02/06"_s, u"1002"_s, u"1"_s, 300, 300, 1, 1);
    line(c, 4, 1, 1, u"1403/02/06"_s, u"P3"_s, 3, 300, 0, 300, u"01"_s);
    // Not final; its 9999 stands out in any total that wrongly takes it in.
    doc(c, 5, 1, u"1403/02/07"_s, u"1001"_s, u"1"_s, 9999, 9999, 0);
    line(c, 5, 1, 1, u"1403/02/07"_s, u"P1"_s, 1, 9999, 0, 9999, u"01"_s);
    // Serial 1 again under kind 7: a join on serial alone would mix this return with the first
    // invoice.
    doc(c, 1, 7, u"1403/02/10"_s, u"1001"_s, u"1"_s, -300, -300);
    line(c, 1, 7, 1, u"1403/02/10"_s, u"P1"_s, -1, -300, 0, -300, u"01"_s);
    doc(c, 6, 1, u"1403/05/01"_s, u"1002"_s, u"1"_s, 200, 200);
    line(c, 6, 1, 1, u"1403/05/01"_s, u"P3"_s, 2, 200, 0, 200, u"01"_s);
    // Person 2001 appears only under kinds 2 and 8, netting 5000 - 1000 = 4000 and a quantity of
    // 8.
    doc(c, 10, 2, u"1403/01/20"_s, u"2001"_s, u"1"_s, 5000, 5000);
    line(c, 10, 2, 1, u"1403/01/20"_s, u"P1"_s, 10, 5000, 0, 5000, u"01"_s);
    doc(c, 11, 8, u"1403/02/20"_s, u"2001"_s, u"1"_s, -1000, -1000);
    line(c, 11, 8, 1, u"1403/02/20"_s, u"P1"_s, -2, -1000, 0, -1000, u"01"_s);
}

void fill_currency(db::connection& c) {
    book_test::create_upgraded_line_table(c);
    masterdata_test::create_tables(c, {u"sale_book"_s, u"sale_book_radif"_s, u"file_person"_s, u"stock_part"_s,
                                       u"center"_s, u"projeh"_s});
    for (const char* p : {"P1", "P2"}) masterdata_test::add_item(c, QString::fromLatin1(p), u"كالا "_s + p);
    // The blanks around the family are part of the data, so a report shows them unless it trims
    // the name.
    person(c, u"1001"_s, u"  احمدي "_s, u"ا"_s, 1);
    person(c, u"1002"_s, u"رضايي"_s, u"ر"_s, 2);
    person(c, u"2001"_s, u"كريمي"_s, u"ك"_s, 1);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز', 1)"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('02', 'شعبه', 1)"_s);
    c.exec(u"INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('PR1', 'پروژه', 1)"_s);
    const QString date = c.sql().quote(u"date"_s);
    auto head = [&](qint64 serial, int kind, const QString& day, const QString& person, const QString& centre, int batel) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, center, final, batel, company) "
               "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 1)"_s.arg(date),
               {serial, kind, QString::number(serial), day, person, centre, batel});
    };
    int radif = 0;
    // Quantity and currency amount are passed as text, so 12.75 or 0.0000 is bound exactly as
    // written.
    auto row = [&](qint64 serial, int kind, const QString& day, const QString& part, const QString& quantity,
                   const QString& dollar, qint64 amount, const QString& currency, const QString& centre,
                   const QString& project) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, dollar, amount, no_dollar, "
               "center, projeh, company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"_s.arg(date),
               {serial, kind, ++radif, day, part, quantity, dollar, amount, currency, centre, project});
    };
    head(1, 1, u"1403/01/10"_s, u"1001"_s, u"01"_s, 0);
    row(1, 1, u"1403/01/10"_s, u"P1"_s, u"1"_s, u"100"_s, 5000, u"USD"_s, u"01"_s, u""_s);
    // The line's centre, 02, differs from its header's, 01, so grouping by one or the other gives
    // different results.
    row(1, 1, u"1403/01/10"_s, u"P2"_s, u"1"_s, u"12.75"_s, 700, u"EUR"_s, u"02"_s, u""_s);
    row(1, 1, u"1403/01/10"_s, u"P1"_s, u"2"_s, u"0"_s, 999, u""_s, u"01"_s, u""_s);
    head(2, 7, u"1403/02/01"_s, u"1001"_s, u"01"_s, 0);
    // Cancels the first line's 100 USD to 0 while the amounts still leave 5000 - 4000 = 1000.
    row(2, 7, u"1403/02/01"_s, u"P1"_s, u"-1"_s, u"-100"_s, -4000, u"USD"_s, u"01"_s, u""_s);
    head(3, 1, u"1403/02/02"_s, u"1001"_s, u"01"_s, 1);
    row(3, 1, u"1403/02/02"_s, u"P1"_s, u"1"_s, u"50"_s, 100, u"USD"_s, u"01"_s, u""_s);
    head(4, 1, u"1403/02/05"_s, u"1002"_s, u"02"_s, 0);
    // These two lines write zero with decimals, once as quantity and once as currency amount; it
    // equals 0 as a number but not as the text "0".
    row(4, 1, u"1403/02/05"_s, u"P2"_s, u"0.00"_s, u"10"_s, 10, u"EUR"_s, u"02"_s, u""_s);
    row(4, 1, u"1403/02/05"_s, u"P2"_s, u"1"_s, u"0.0000"_s, 555, u"EUR"_s, u"02"_s, u""_s);
    head(10, 2, u"1403/01/20"_s, u"2001"_s, u""_s, 0);
    row(10, 2, u"1403/01/20"_s, u"P1"_s, u"5"_s, u"200"_s, 9000, u"USD"_s, u"01"_s, u"PR1"_s);
    // Neither centre nor project, and its header has no centre to fall back on.
    row(10, 2, u"1403/01/20"_s, u"P2"_s, u"1"_s, u"30"_s, 1000, u"EUR"_s, u""_s, u""_s);
}

}  // namespace person_report_data

/*
 * Inserts a small set of sales, purchases, returns, contracts and treasury rows whose centre,
 * project and contract totals can be added up by hand. Tables are created first, then master data,
 * then documents through lambdas that insert one row each. Rows are tied together by the serials,
 * kinds, factor numbers and cheque numbers passed in each call, and nothing here checks that they
 * agree, so a head and its lines must be changed together.
 */
#include "place_report_fixture.h"

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace place_report_data {

void fill(db::connection& c) {
    masterdata_test::create_tables(c, {u"sale_book"_s, u"sale_book_radif"_s, u"file_person"_s, u"stock_part"_s,
                                       u"stock_stock"_s, u"center"_s, u"projeh"_s, u"gharar_sanad"_s,
                                       u"gharar_sanad_part"_s, u"nagad_sanad"_s, u"nagad_sanad_factor"_s});
    // Items go in before the two updates below, which change only rows already present; the second
    // has no WHERE, so both items get the same unit.
    for (const char* p : {"P1", "P2"}) masterdata_test::add_item(c, QString::fromLatin1(p), u"كالا "_s + p);
    c.exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number = 'P2'"_s);
    c.exec(u"UPDATE stock_part SET unit = 'عدد'"_s);
    // The first element names std::pair so that the list's type can be deduced; the later braces
    // convert to it.
    for (auto [code, family] : {std::pair{u"1001"_s, u"احمدي"_s}, {u"2001"_s, u"كريمي"_s}})
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES (?, ?, 'علي', '', 1, 1)"_s,
               {code, family});
    c.exec(u"INSERT INTO stock_stock (serial, %1, company) VALUES ('1', 'انبار مرکزي', 1)"_s.arg(c.sql().quote(u"name"_s)));
    for (auto [code, name] : {std::pair{u"01"_s, u"مرکز"_s}, {u"02"_s, u"شعبه"_s}})
        c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES (?, ?, 1)"_s, {code, name});
    // Only documents 3 and 4 use PR3, one not final and one cancelled, so a PR3 sales amount in a
    // report means one of them was counted.
    for (auto [code, name] : {std::pair{u"PR1"_s, u"پروژه يک"_s}, {u"PR2"_s, u"پروژه دو"_s}, {u"PR3"_s, u"پروژه سه"_s}})
        c.exec(u"INSERT INTO projeh (projeh_code, projeh_name, company) VALUES (?, ?, 1)"_s, {code, name});

    const QString date = c.sql().quote(u"date"_s);
    // The factor number is 100 + serial: sale 1 becomes 101, the number its treasury rows name.
    // Return 1 of kind 7 gets 101 as well.
    auto head = [&](qint64 serial, int kind, const QString& day, const QString& person, int final, int batel) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, stock, final, batel, company) "
               "VALUES (?, ?, ?, ?, ?, '1', ?, ?, 1)"_s.arg(date),
               {serial, kind, QString::number(100 + serial), day, person, final, batel});
    };
    // One counter runs through all the documents, so invoice 1 has rows 1 and 2 and invoice 2
    // starts at 3.
    int radif = 0;
    // The fee is an integer division, so the quantity must not be 0 and should divide the amount:
    // −200 / −2 gives 100. The discount is written to both takhfif and sum_takhfif_row.
    auto line = [&](qint64 serial, int kind, const QString& day, const QString& part, int quantity, qint64 amount,
                    qint64 discount, const QString& centre, const QString& project, const QString& contract,
                    const QString& freight = u""_s, const QString& commission = u""_s) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, takhfif, "
               "takhfif_s, sum_takhfif_row, center, projeh, gharar, dish, dish_serial, company) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 1)"_s.arg(date),
               {serial, kind, ++radif, day, part, quantity, amount / quantity, amount, discount, discount, centre, project,
                contract, freight, commission});
    };
    head(1, 1, u"1403/01/10"_s, u"1001"_s, 1, 0);
    line(1, 1, u"1403/01/10"_s, u"P1"_s, 2, 200, 0, u"01"_s, u"PR1"_s, u"G-1"_s, u"250"_s, u"30"_s);
    line(1, 1, u"1403/01/10"_s, u"P2"_s, 1, 500, 50, u"02"_s, u"PR1"_s, u"G-1"_s, u"12.5"_s, u"abc"_s);
    head(2, 1, u"1403/02/01"_s, u"1001"_s, 1, 0);
    line(2, 1, u"1403/02/01"_s, u"P1"_s, 1, 150, 0, u"01"_s, u""_s, u"G-1"_s);
    // The return shares serial 1 with the first sale, so only serial and kind together identify a
    // document.
    head(1, 7, u"1403/02/05"_s, u"1001"_s, 1, 0);
    line(1, 7, u"1403/02/05"_s, u"P1"_s, -1, -100, 0, u"01"_s, u"PR1"_s, u"G-1"_s);
    head(3, 1, u"1403/02/10"_s, u"1001"_s, 0, 0);
    line(3, 1, u"1403/02/10"_s, u"P1"_s, 9, 900, 0, u"01"_s, u"PR3"_s, u""_s);
    head(4, 1, u"1403/02/11"_s, u"1001"_s, 1, 1);
    line(4, 1, u"1403/02/11"_s, u"P2"_s, 1, 300, 0, u"02"_s, u"PR3"_s, u""_s);
    head(10, 2, u"1403/01/20"_s, u"2001"_s, 1, 0);
    // The apostrophe in the contract number is harmless here because it is a bound value, but a
    // query that pastes the number into its text would break on it.
    line(10, 2, u"1403/01/20"_s, u"P1"_s, 10, 1000, 0, u"01"_s, u"PR1"_s, u"G'3"_s);
    head(11, 8, u"1403/02/20"_s, u"2001"_s, 1, 0);
    line(11, 8, u"1403/02/20"_s, u"P1"_s, -2, -200, 0, u"02"_s, u"PR2"_s, u"G'3"_s);

    auto contract = [&](qint64 serial, const QString& number, const QString& kind, const QString& project,
                        const QString& person, const QString& final) {
        c.exec(u"INSERT INTO gharar_sanad (serial, %1, %2, no, projeh, person, %3, company) "
               "VALUES (?, ?, '1403/01/01', ?, ?, ?, ?, 1)"_s.arg(c.sql().quote(u"number"_s), date, c.sql().quote(u"final"_s)),
               {serial, number, kind, project, person, final});
    };
    contract(1, u"G-1"_s, u"فروش"_s, u"PR1"_s, u"1001"_s, u"1"_s);
    contract(2, u"G-2"_s, u"فروش"_s, u"PR1"_s, u"1001"_s, u"0"_s);
    // This contract names no project, while its purchase lines carry PR1 and PR2.
    contract(3, u"G'3"_s, u"خريد"_s, u""_s, u"2001"_s, u"1"_s);
    c.exec(u"INSERT INTO gharar_sanad_part (serial, part, quantity, fee, amount, company) VALUES (1, 'P1', 5, 100, 500, 1)"_s);
    c.exec(u"INSERT INTO gharar_sanad_part (serial, part, quantity, fee, amount, company) VALUES (1, 'P2', 0.5, 500, 250, 1)"_s);

    // Treasury lines (serial kind situation cheque) and what they settle.
    auto treasury = [&](qint64 serial, int kind, int situation, const QString& cheque) {
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, situation, check_hasab, %1, batel, company) "
               "VALUES (?, ?, ?, ?, '1', 0, 1)"_s.arg(c.sql().quote(u"final"_s)),
               {serial, kind, situation, cheque});
    };
    // A sale is named by its factor number ("101") but a purchase by its serial ("10", whose
    // factor is 110). Serial, kind and cheque must repeat those of the treasury row.
    auto settles = [&](qint64 serial, int kind, const QString& cheque, const QString& sale, const QString& purchase,
                       qint64 amount, int year, int endorsed) {
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, kharid, amount, %1, vagozar, "
               "company) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"_s.arg(c.sql().quote(u"year"_s)),
               {serial, kind, cheque, sale, purchase, amount, year, endorsed});
    };
    treasury(50, 1, 0, u""_s);
    settles(50, 1, u""_s, u"101"_s, u""_s, 400, 0, 0);
    // Same receipt as the 400 above; only the year column, 1 instead of 0, sets it apart.
    settles(50, 1, u""_s, u"101"_s, u""_s, 77, 1, 0);
    treasury(51, 3, 3, u"C1"_s);
    settles(51, 3, u"C1"_s, u"101"_s, u""_s, 100, 0, 0);
    treasury(52, 3, 1, u"C9"_s);
    settles(52, 3, u"C9"_s, u"101"_s, u""_s, 999, 0, 0);
    treasury(60, 2, 0, u""_s);
    settles(60, 2, u""_s, u""_s, u"10"_s, 600, 0, 0);
    treasury(61, 3, 7, u"C2"_s);
    // A cheque of the received kind that pays a purchase, marked by vagozar 1. With the cash
    // above, purchase 10 has 600 + 50 = 650 settled.
    settles(61, 3, u"C2"_s, u""_s, u"10"_s, 50, 0, 1);
}

}  // namespace place_report_data

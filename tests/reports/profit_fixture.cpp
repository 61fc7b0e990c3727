/*
 * Builds three separate data sets: sales with their warehouse costs, invoices with the payments
 * that give their average settlement time, and supplier balances. Helpers write a document
 * together with the rows that depend on it, and the fill functions call them with figures chosen
 * so that each rule of inclusion has a row on either side. The sets reuse table names, person
 * codes and document serials, so each needs a database without the others.
 */
#include "profit_fixture.h"

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace profit_test_data {

namespace {

// The first name is the same for everyone, so people differ by code and family name; kind goes to
// no_person.
void person(db::connection& c, const QString& code, const QString& family, const QString& letter, const QString& ostan,
            const QString& city, int kind) {
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
                "VALUES (?, ?, 'علي', '', ?, ?, ?, ?, 1)"_s,
                {code, family, letter, ostan, city, kind});
}
// Writes the sale head and, if issue is above 0, a warehouse issue of the same date whose
// sum_amount is the cost. sanad_stock holds the issue's serial and is the link between the two.
// Both start final and not cancelled; callers change single flags afterwards. Issue serials must
// differ between calls, since every issue has kind 2.
void invoice(db::connection& c, qint64 serial, int kind, const QString& date, const QString& buyer, const QString& agent,
             const QString& centre, qint64 amount, qint64 issue, qint64 cost) {
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
           "center, sanad_stock, sum_amount, company) VALUES (?, ?, ?, ?, 1, 0, 0, ?, ?, ?, ?, ?, 1)"_s.arg(
               c.sql().quote(u"date"_s)),
           {serial, kind, QString::number(100 + serial), date, buyer, agent, centre, issue, amount});
    // Issue 0 leaves sanad_stock at 0 with no stock_book row, as for invoice 6.
    if (issue > 0)
        c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
               "VALUES (?, 2, ?, 1, 1, 0, ?, 1)"_s.arg(c.sql().quote(u"date"_s)),
               {issue, date, cost});
}
// An invoice line and, with an issue, the issue's line of the same item.
void line(db::connection& c, qint64 serial, const QString& part, qint64 amount, qint64 issue, qint64 cost) {
    // Kind 1 is fixed, so this serves sales invoices only, not returns. The quantity is 1, which
    // makes the fee equal to the amount.
    c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
           "VALUES (?, 1, 1, ?, 1, ?, ?, 1)"_s,
           {serial, part, amount, amount});
    if (issue > 0)
        c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (?, 2, ?, ?, 1)"_s,
               {issue, part, cost});
}

// An empty date_pool is stored as the blank date mask, not as an empty string, so a reader has to
// treat the mask as no agreed date.
void ras_invoice(db::connection& c, qint64 serial, int kind, const QString& factor, const QString& date, const QString& person,
             qint64 total, qint64 deductions, const QString& date_pool) {
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, "
                "sum_amount_f, menus, date_pool, company) VALUES (?, ?, ?, ?, ?, '', 1, 0, ?, ?, ?, 1)"_s.arg(
                    c.sql().quote(u"date"_s)),
                {serial, kind, factor, date, person, total, deductions,
                 date_pool.isEmpty() ? u"    /  /  "_s : date_pool});
}
// The serial also serves as the cheque number in both rows, which keeps them matched. Cash lines
// pass vosol and cheque lines pass due; the one left empty becomes the blank mask. The line's own
// date is always 1402/03/01, before every invoice, so an average based on it would come out
// visibly wrong. The person is always 1001, even on lines that settle an invoice of 1002.
void ras_line(db::connection& c, qint64 serial, int kind, int situation, int batel, const QString& vosol, const QString& due,
          const QString& zavlin, const QString& kharid, qint64 amount) {
    c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, vosol_date, "
           "resead_date, %1, babat, %2, bank, person, company) VALUES (?, ?, ?, ?, '1', ?, ?, ?, '1402/03/01', "
           "'بابت فاكتور', 'نقد', 5, '1001', 1)"_s.arg(c.sql().quote(u"date"_s), c.sql().quote(u"no"_s)),
           {serial, kind, QString::number(serial), batel, situation, vosol.isEmpty() ? u"    /  /  "_s : vosol,
            due.isEmpty() ? u"    /  /  "_s : due});
    c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, kharid, amount, %1, "
           "no_kharid_zavlin, vagozar, company) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 1)"_s.arg(c.sql().quote(u"year"_s)),
           {serial, kind, QString::number(serial), zavlin, kharid, amount});
}

}  // namespace

// Invoices are first written as ordinary countable ones, and the updates between them then spoil
// one flag each, so every excluded case fails for a single reason. Each update must follow its
// insert. The countable invoices 1, 2, 3, 4, 5 and 12 have amounts of 5103 and costs of 4784, a
// profit of 319.
void fill_profit(db::connection& c) {
    masterdata_test::create_tables(c, {u"sale_book"_s, u"sale_book_radif"_s, u"stock_book"_s, u"stock_book_radif"_s,
                                       u"file_person"_s, u"stock_part"_s, u"center"_s, u"sale_agent"_s});
    for (const char* p : {"P1", "P2", "P3"}) masterdata_test::add_item(c, QString::fromLatin1(p), u"كالا "_s + p);
    c.exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number = 'P3'"_s);
    person(c, u"1001"_s, u"احمدي"_s, u"ا"_s, u"تهران"_s, u"تهران"_s, 1);
    person(c, u"1002"_s, u"رضايي"_s, u"ر"_s, u"فارس"_s, u"شيراز"_s, 2);
    person(c, u"1003"_s, u"بهرامي"_s, u"ب"_s, u""_s, u""_s, 1);
    // The agent is a person too and needs a row here for a name to be found.
    person(c, u"2001"_s, u"كريمي"_s, u"ك"_s, u"تهران"_s, u"تهران"_s, 1);
    c.exec(u"INSERT INTO sale_agent (person, no_sanad, company) VALUES ('1001', 1, 1)"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز', 1)"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('02', 'شعبه', 1)"_s);
    invoice(c, 1, 1, u"1403/01/10"_s, u"1001"_s, u"2001"_s, u"01"_s, 1000, 11, 900);
    invoice(c, 2, 1, u"1403/02/10"_s, u"1001"_s, u"2001"_s, u"01"_s, 2000, 12, 1500);
    // A profit of 1 on 3 is 33.33… percent, which exercises rounding.
    invoice(c, 3, 1, u"1403/03/05"_s, u"1002"_s, u""_s, u"02"_s, 3, 13, 2);
    // Cost above the amount: the profit is −333.
    invoice(c, 4, 1, u"1403/07/01"_s, u"1002"_s, u"2001"_s, u"02"_s, 1000, 14, 1333);
    invoice(c, 5, 1, u"1403/07/15"_s, u"1003"_s, u""_s, u"01"_s, 1000, 15, 999);
    invoice(c, 6, 1, u"1403/08/01"_s, u"1001"_s, u"2001"_s, u"01"_s, 500, 0, 0);
    invoice(c, 7, 1, u"1403/08/02"_s, u"1001"_s, u"2001"_s, u"01"_s, 700, 17, 300);
    // The serial alone is enough here because issue serials are not shared.
    c.exec(u"UPDATE stock_book SET final_acc = 0 WHERE serial = 17"_s);
    invoice(c, 8, 1, u"1403/08/03"_s, u"1002"_s, u"2001"_s, u"01"_s, 400, 18, 300);
    c.exec(u"UPDATE stock_book SET batel = 1 WHERE serial = 18"_s);
    invoice(c, 9, 1, u"1403/08/04"_s, u"1001"_s, u"2001"_s, u"01"_s, 600, 19, 100);
    c.exec(u"UPDATE sale_book SET by_pass = 1 WHERE serial = 9"_s);
    invoice(c, 10, 1, u"1403/08/04"_s, u"1001"_s, u"2001"_s, u"01"_s, 5000, 21, 10);
    c.exec(u"UPDATE sale_book SET final = 0 WHERE serial = 10"_s);
    // Serial 1 again, with a positive amount and a valid issue, so only kind 7 keeps this return
    // out of the profit.
    invoice(c, 1, 7, u"1403/08/04"_s, u"1001"_s, u"2001"_s, u"01"_s, 999, 20, 10);
    // No person row exists for 9999, so an inner join to file_person would lose this invoice's
    // profit of 50.
    invoice(c, 12, 1, u"1403/08/05"_s, u"9999"_s, u""_s, u"01"_s, 100, 22, 50);
    line(c, 1, u"P1"_s, 600, 11, 900);
    // P2 has no issue line, so P1 carries the whole cost: 600 − 900 = −300 and 400 − 0 = 400,
    // together the invoice's 100.
    line(c, 1, u"P2"_s, 400, 0, 0);
    line(c, 2, u"P1"_s, 1200, 12, 1000);
    line(c, 2, u"P3"_s, 800, 12, 500);
    line(c, 4, u"P3"_s, 1000, 14, 1333);
    // Inserted directly because line() would add an invoice line as well. Issue 14 now holds an
    // item that was not sold on invoice 4, and its lines come to 1383 against 1333 in its head.
    c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (14, 2, 'P2', 50, 1)"_s);
}

// Treasury lines name a sale by its factor number in zavlin, but the purchase by its serial in
// kharid: "10", not "P10".
void fill_ras(db::connection& c) {
    masterdata_test::create_tables(c, {u"sale_book"_s, u"file_person"_s, u"nagad_sanad"_s, u"nagad_sanad_factor"_s,
                                       u"nagad_bank"_s});
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('1001', 'احمدي', 'علي', '', 'ا', 1, 1)"_s);
    // The index letter is the Persian kaf while the family name starts with the Arabic one. They
    // are different characters and match only where the code folds them.
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('1002', 'كاظمي', 'رضا', '', 'ک', 2, 1)"_s);
    c.exec(u"INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, company) VALUES (5, 'ملت', 'مرکزي', '123', 1)"_s);
    ras_invoice(c, 1, 1, u"501"_s, u"1402/03/10"_s, u"1001"_s, 2000000, 0, {});
    ras_invoice(c, 2, 1, u"502"_s, u"1402/03/10"_s, u"1002"_s, 1000, 200, {});
    ras_invoice(c, 3, 1, u"503"_s, u"1402/03/10"_s, u"1001"_s, 500, 0, u"1402/03/12"_s);
    ras_invoice(c, 4, 1, u"504"_s, u"1402/03/11"_s, u"1001"_s, 700, 0, {});
    ras_invoice(c, 10, 2, u"P10"_s, u"1402/11/01"_s, u"1002"_s, 1000, 0, {});
    ras_line(c, 1, 1, 0, 0, u"1402/03/20"_s, u""_s, u"501"_s, u""_s, 1000000);
    // If counted, its 15 days would raise the average of 501 from 5 to (10,000,000 + 7,500,000) /
    // 2,000,000 = 8.75.
    ras_line(c, 2, 3, 4, 0, u""_s, u"1402/03/25"_s, u"501"_s, u""_s, 500000);  // returned cheque
    // If counted, its 2 days would raise the same average to 5.5.
    ras_line(c, 3, 1, 0, 1, u"1402/03/12"_s, u""_s, u"501"_s, u""_s, 500000);  // cancelled
    ras_line(c, 4, 3, 3, 0, u""_s, u"1402/03/20"_s, u"502"_s, u""_s, 400);
    // From 03/10 to 04/10 is 31 days because the third Jalali month has 31.
    ras_line(c, 5, 3, 1, 0, u""_s, u"1402/04/10"_s, u"502"_s, u""_s, 400);
    ras_line(c, 6, 1, 0, 0, u"1402/03/15"_s, u""_s, u"503"_s, u""_s, 500);
    ras_line(c, 7, 4, 0, 0, u""_s, u"1403/02/01"_s, u""_s, u"10"_s, 1000);
}

void fill_suppliers(db::connection& c) {
    masterdata_test::create_tables(c, {u"sale_book"_s, u"file_person"_s, u"nagad_sanad"_s, u"nagad_sanad_factor"_s,
                                       u"nagad_bank"_s});
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('2001', 'بهرامي', 'سعيد', '', 'ب', 1, 1)"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) VALUES "
           "('2002', 'كاوه', 'شركت', '', 'ک', 2, 1)"_s);
    c.exec(u"INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, company) VALUES (5, 'ملت', 'مرکزي', '123', 1)"_s);
    const QString date = c.sql().quote(u"date"_s);
    // money_ok marks an invoice as settled; car and menus are its two deductions. A return has
    // kind 8, a negative total and the factor number of the invoice it returns.
    auto doc = [&](qint64 serial, int kind, const QString& person, const QString& factor, const QString& day,
                   qint64 total, int final, int money_ok, qint64 car, qint64 menus) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, final, batel, money_ok, sum_amount_f, car, "
               "menus, company) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"_s.arg(date),
               {serial, kind, factor, day, person, final, money_ok, total, car, menus});
    };
    // The hand-worked balance of 2001 starts here: 10000, plus 300 received, less 2400 paid (2000
    // + 400), less returns of 1500 (1000 + 500), less deductions of 500 (100 + 400), gives 5900.
    doc(10, 2, u"2001"_s, u"F10"_s, u"1402/02/01"_s, 10000, 1, 0, 100, 400);
    doc(11, 2, u"2001"_s, u"F11"_s, u"1402/03/01"_s, 5000, 1, 1, 0, 0);
    doc(12, 2, u"2002"_s, u"F12"_s, u"1402/04/01"_s, 3000, 1, 0, 0, 0);
    doc(13, 2, u"2001"_s, u"F13"_s, u"1402/05/01"_s, 7000, 0, 0, 0, 0);
    doc(14, 2, u"2002"_s, u"F14"_s, u"1402/12/01"_s, 8000, 1, 0, 0, 0);
    // This return counts in the balance although the invoice it belongs to, F11, is settled and
    // does not.
    doc(20, 8, u"2001"_s, u"F11"_s, u"1402/03/05"_s, -1000, 1, 0, 0, 0);
    doc(21, 8, u"2001"_s, u"F10"_s, u"1402/02/05"_s, -500, 1, 0, 0, 0);
    // Hides the namespace's line() inside this function. One day fills the date, due and
    // collection columns, so the cut-off gives the same result whichever is compared. The person
    // is always 2001, even for the cheque on invoice 12 of supplier 2002, so the supplier has to
    // be taken from the invoice.
    auto line = [&](qint64 serial, int kind, int situation, int vagozar, const QString& day, qint64 invoice,
                    qint64 amount, const QString& no) {
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, resead_date, "
               "vosol_date, babat, %2, bank, person, company) VALUES (?, ?, ?, 0, '1', ?, ?, ?, ?, 'تسويه', ?, 5, '2001', "
               "1)"_s.arg(date, c.sql().quote(u"no"_s)),
               {serial, kind, QString::number(serial), situation, day, day, day, no});
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, kharid, amount, %1, "
               "no_kharid_zavlin, vagozar, company) VALUES (?, ?, ?, '', ?, ?, 0, 0, ?, 1)"_s.arg(c.sql().quote(u"year"_s)),
               {serial, kind, QString::number(serial), QString::number(invoice), amount, vagozar});
    };
    line(1, 2, 0, 0, u"1402/02/10"_s, 10, 2000, u"نقد"_s);
    // Situation 0, against 3 for the cashed cheque below: this 1500 lowers the balance only when
    // notes are included, from 5900 to 4400.
    line(2, 4, 0, 0, u"1402/02/20"_s, 10, 1500, u"چك"_s);
    line(3, 4, 3, 0, u"1402/04/10"_s, 12, 1000, u"چك"_s);
    line(4, 1, 0, 0, u"1402/05/10"_s, 13, 300, u"نقد"_s);
    line(5, 3, 7, 1, u"1402/02/15"_s, 10, 400, u"چک"_s);
    // Dated after 1402/10/01, so it must stay out of the 2400 paid.
    line(6, 2, 0, 0, u"1402/11/01"_s, 10, 999, u"نقد"_s);
}

}  // namespace profit_test_data

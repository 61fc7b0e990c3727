// Due-date averaging against figures worked out by hand, on both back-ends.
//
// The fixture: profit_fixture.h (fill_ras).
#include <gtest/gtest.h>

#include <tuple>

#include "profit_fixture.h"
#include "platform/db/connection.h"
#include "reports/ras_factor_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::ras_filters;
using reports::report_side;

// The expected figures treat the 29th of the last month and the first day of the next year as the
// same point, so 1403/12/29 to 1404/01/01 gives 0. From 1402/12/20 to 1403/01/10 that makes 9 days
// up to the 29th and 9 more from the 1st to the 10th, 18 in all. A whole year in between adds 365,
// hence 383 from 1401/12/20. Reversed dates give the same count with a minus sign, and a blank
// date gives 0.
TEST(ras_days, count_to_the_29th_of_the_last_month_across_year_ends) {
    struct day_case {
        const char *from, *to;
        int days;
    };
    // Every year ends on the 29th of its last month here, the leap year 1403 too.
    for (const day_case& d : {day_case{"1402/03/10", "1402/03/20", 10},
                              {"1402/03/20", "1402/03/10", -10},
                              {"1402/12/20", "1403/01/10", 18},
                              {"1403/01/10", "1402/12/20", -18},
                              {"1402/11/01", "1403/02/01", 89},
                              {"1401/12/20", "1403/01/10", 383},
                              {"1403/12/29", "1404/01/01", 0},
                              {"1402/06/31", "1402/07/01", 1},
                              {"1402/03/10", "    /  /  ", 0}})
        EXPECT_EQ(reports::ras_days(QString::fromLatin1(d.from), QString::fromLatin1(d.to)), d.days)
            << d.from << " " << d.to;
    // The worked examples: a line of each side and of the next fiscal year.
    struct line_case {
        report_side side;
        // Zero on an ordinary line; the year 1402 marks a line of the fiscal year after it. On the
        // sales side this takes one day off.
        int next_year_of;
        const char *from, *to;
        int days;
    };
    // A sales line keeps the plain count of ras_days, while a purchase line is one day shorter: 10
    // becomes 9 and 89 becomes 88. The next-year deduction does not add to the purchase one, so 18
    // becomes 17 on both sides and never 16.
    for (const line_case& l : {line_case{report_side::sale, 0, "1402/03/10", "1402/03/20", 10},
                               {report_side::kharid, 0, "1402/03/10", "1402/03/20", 9},
                               {report_side::kharid, 0, "1402/11/01", "1403/02/01", 88},
                               {report_side::sale, 0, "1402/12/20", "1403/01/10", 18},
                               {report_side::sale, 1402, "1402/12/20", "1403/01/10", 17},
                               {report_side::kharid, 1402, "1402/12/20", "1403/01/10", 17}})
        EXPECT_EQ(reports::ras_line_days(l.side, l.next_year_of, QString::fromLatin1(l.from), QString::fromLatin1(l.to)),
                  l.days)
            << l.from << " " << l.to << " " << l.next_year_of;
}

// The result is tested in two ways: whether it holds anything tells if a line counts at all, and
// its paid and receipt flags tell how it counts. The same kind 3 can therefore be paid (situation
// 3), unpaid but counted (situation 1) or left out altogether (situation 4).
TEST(ras_kind, counts_the_lines_of_the_kinds_table) {
    EXPECT_TRUE(reports::ras_kind(1, 0, 0)->paid);
    EXPECT_FALSE(reports::ras_kind(2, 0, 0)->receipt);
    EXPECT_FALSE(reports::ras_kind(3, 1, 0)->paid);
    EXPECT_TRUE(reports::ras_kind(3, 3, 0)->paid);
    // In situation 7 the third argument decides the side of the line: 0 makes it a receipt, 1 does
    // not.
    EXPECT_TRUE(reports::ras_kind(3, 7, 0)->receipt);
    EXPECT_FALSE(reports::ras_kind(3, 7, 1)->receipt);
    for (int situation : {0, 4, 5, 6, 8}) EXPECT_FALSE(reports::ras_kind(3, situation, 0)) << situation;
    EXPECT_TRUE(reports::ras_kind(4, 0, 0));
    EXPECT_FALSE(reports::ras_kind(4, 1, 0));
    // Situation 6 is left out in the loop above and counts only because the fourth argument is
    // true here.
    EXPECT_TRUE(reports::ras_kind(3, 6, 0, true));
}

// Each test starts from the rows of fill_ras and may add its own. The expected lists rely on the
// fixture giving four sales invoices, serials 1 to 4, and one purchase invoice, serial 10, so a
// change to those rows shifts figures in nearly every test below.
class ras_factor_test : public test_db::backend_test {
protected:
    // This override hides the base class's SetUp, so it has to call it itself, and does so before
    // conn() is used to write the fixture.
    void SetUp() override {
        backend_test::SetUp();
        profit_test_data::fill_ras(conn());
    }
    // Covers the whole of 1402, up to the 29th of its last month. Tests that need a narrower
    // selection set further fields on the returned copy.
    static ras_filters period(report_side side) {
        ras_filters f;
        f.side = side;
        f.date_from = u"1402/01/01"_s;
        f.date_to = u"1402/12/29"_s;
        return f;
    }
    // Joins one column in row order, so a single comparison checks the values, their order and the
    // number of rows. Values that hold spaces, such as names, run together, and an empty value
    // still adds its separator.
    static QString column(const db::row_set& rows, const QString& name) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, name).toString();
        return out.join(u' ');
    }
};

TEST_P(ras_factor_test, sales_averages_weigh_each_counted_line_by_its_amount) {
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, period(report_side::sale), 1402);
    ASSERT_EQ(r.rows.record_count(), 4);
    EXPECT_EQ(column(r.rows, u"factor"_s), u"501 502 503 504"_s);
    EXPECT_EQ(column(r.rows, u"ras"_s), u"5 20.5 5 0"_s);
    EXPECT_EQ(column(r.rows, u"sum_menus"_s), u"0 200 0 0"_s);
    EXPECT_EQ(column(r.rows, u"diff_day"_s), u"0 0 3 0"_s);
    EXPECT_EQ(column(r.rows, u"zarib"_s), u"0 0 2 0"_s);
    // 5 + 20.5 + 5 + 0. An invoice without counted lines, such as 504, has an average of 0 and
    // adds nothing.
    EXPECT_EQ(r.sum_ras, u"30.5"_s);
    EXPECT_EQ(r.sum_factor, u"2002200"_s);
    // This is not the total of the zarib column, which adds up to 2; with these rows it equals
    // 30.5 / 2.
    EXPECT_EQ(r.sum_zarib, u"15.25"_s);
    EXPECT_EQ(r.rows.value_at(0, u"person_name"_s).toString(), u"احمدي علي"_s);
}

// A missing buyer and a missing agent are handled differently: the invoice of an unknown buyer
// drops out of the list, while an unknown or blank agent only leaves the name empty.
TEST_P(ras_factor_test, each_invoice_names_its_buyer_and_agent_and_one_without_a_known_buyer_is_left_out) {
    conn().exec(u"UPDATE sale_book SET person_sale = '1002' WHERE serial = 1 AND no_sanad = 1"_s);
    conn().exec(u"UPDATE sale_book SET person_sale = '8888' WHERE serial = 2 AND no_sanad = 1"_s);
    // Buyer 9999 has no person row, so 505 must not appear although its date is within the period.
    // The date column's name goes through the connection's own quoting because the statement runs
    // on both back-ends.
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
                "menus, date_pool, company) VALUES (5, 1, '505', '1402/03/11', '9999', '', 1, 0, 900, 0, '    /  /  ', 1)"_s
                    .arg(conn().sql().quote(u"date"_s)));
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, period(report_side::sale), 1402);
    EXPECT_EQ(column(r.rows, u"factor"_s), u"501 502 503 504"_s);
    EXPECT_EQ(r.rows.value_at(0, u"person_sale_name"_s).toString(), u"كاظمي رضا"_s);
    EXPECT_EQ(r.rows.value_at(1, u"person_sale_name"_s).toString(), QString());  // no such agent
    EXPECT_EQ(r.rows.value_at(2, u"person_sale_name"_s).toString(), QString());  // none given
    EXPECT_EQ(column(r.rows, u"person_name"_s), u"احمدي علي كاظمي رضا احمدي علي احمدي علي"_s);
    // The number goes with the buyer and not with the row: 1001 has 1 on all three of its
    // invoices, 1002 has 2.
    EXPECT_EQ(column(r.rows, u"no_person"_s), u"1 2 1 1"_s);
    // The letter for the second buyer is the Persian kaf, while the stored name begins with the
    // Arabic one. The two look alike but are different characters, so unifying the spelling in
    // this file would break the test.
    EXPECT_EQ(column(r.rows, u"char_name"_s), u"ا ک ا ا"_s);
    EXPECT_EQ(column(r.rows, u"person"_s), u"1001 1002 1001 1001"_s);
}

// The serial is 8019 - i, so the rows go in from 8009 down to 10, clear of the fixture's serials 1
// to 4.
TEST_P(ras_factor_test, a_year_of_invoices_is_listed_by_serial_whatever_their_dates_with_every_total) {
    // Enough invoices to be made in several parts at once; every other one dated a day earlier
    // than its predecessor, so that neither the dates nor the rows as stored give the serial order.
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 8009) "
                "INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
                "menus, date_pool, company) SELECT 8019 - i, 1, 'T' || CAST(8019 - i AS varchar(20)), CASE WHEN i % 2 = 0 "
                "THEN '1402/02/05' ELSE '1402/02/04' END, '1001', '', 1, 0, 100, 10, '    /  /  ', 1 FROM n"_s
                    .arg(conn().sql().quote(u"date"_s)));
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, period(report_side::sale), 1402);
    ASSERT_EQ(r.rows.record_count(), 4 + 8000);
    EXPECT_EQ(r.rows.value_at(0, u"factor"_s).toString(), u"501"_s);
    qint64 last = 0;
    int out_of_order = 0;
    for (int i = 0; i < r.rows.record_count(); ++i) {
        const qint64 serial = r.rows.value_at(i, u"serial"_s).toLongLong();
        // Equal serials count as a fault too, so a row listed twice is caught as well as one out
        // of place. Counting first and checking once afterwards gives one failure instead of
        // thousands.
        if (serial <= last) ++out_of_order;
        last = serial;
    }
    EXPECT_EQ(out_of_order, 0);
    EXPECT_EQ(r.rows.value_at(4, u"serial"_s).toLongLong(), 10);
    // The last row, serial 8009, shows that the amounts are also filled in at the far end of the
    // list.
    EXPECT_EQ(r.rows.value_at(4 + 7999, u"sum_amount_f"_s).toString(), u"100"_s);
    EXPECT_EQ(r.rows.value_at(4 + 7999, u"sum_menus"_s).toString(), u"10"_s);
    // The total is of the full amounts: the 10 of menus on each new invoice is not taken off.
    EXPECT_EQ(r.sum_factor, u"2802200"_s);  // 2,002,200 + 8,000 × 100
    EXPECT_EQ(r.sum_menus, u"80200"_s);     // 200 + 8,000 × 10
    // Unchanged from the fixture, since no link names the new invoices and each averages 0.
    EXPECT_EQ(r.sum_ras, u"30.5"_s);
}

TEST_P(ras_factor_test, a_year_of_links_weighs_each_invoice_by_its_own_counted_lines) {
    // Enough invoices and links to be made in several parts at once. Invoice i (serial and
    // printed number i) of 1000 is settled half by cash 10 + i % 10 days later and half by a
    // returned cheque, which does not count; every thousandth one has a buyer no row holds.
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    // Placed between the column list of an INSERT and its SELECT, this lets the three statements
    // below run over the same 9000 numbers.
    const QString numbers = u"WITH RECURSIVE n(i) AS (SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < 108999) "_s;
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
           "menus, date_pool, company) "_s.arg(date) +
           numbers +
           u"SELECT i, 1, CAST(i AS varchar(20)), '1402/02/01', CASE WHEN i % 1000 = 7 THEN '9999' ELSE '1001' END, "
           "'1002', 1, 0, 1000, 0, '    /  /  ', 1 FROM n"_s);
    // Both kinds get the same two dates, 10 to 19 days after the invoice, so a cheque counted by
    // mistake would double the average. The space in "i % 10" matters: without it, arg() would
    // take the text for a place marker.
    for (const auto& [kind, situation, check] : {std::tuple{1, 0, "''"}, std::tuple{3, 4, "'C' || CAST(i AS varchar(20))"}})
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, resead_date, "
               "vosol_date, company) "_s.arg(date) +
                   numbers +
                   u"SELECT i, %1, %2, 0, '1', %3, '1402/02/01', '1402/02/' || CAST(11 + i % 10 AS varchar(2)), "
                   "'1402/02/' || CAST(11 + i % 10 AS varchar(2)), 1 FROM n"_s.arg(kind).arg(QString::fromLatin1(check))
                       .arg(situation));
    // A link repeats the serial, no_sanad and cheque number of its nagad_sanad row, with an empty
    // number for cash. For a sale, zavlin holds the printed number of the invoice and kharid stays
    // empty.
    c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, kharid, amount, %1, "
           "no_kharid_zavlin, vagozar, company) "_s.arg(c.sql().quote(u"year"_s)) +
           numbers +
           u"SELECT i, 1, '', CAST(i AS varchar(20)), '', 500, 0, 0, 0, 1 FROM n UNION ALL SELECT i, 3, 'C' || "
           "CAST(i AS varchar(20)), CAST(i AS varchar(20)), '', 500, 0, 0, 0, 1 FROM n"_s);
    const reports::ras_result r = reports::run_ras_factor(c, 1, period(report_side::sale), 1402);
    // The nine left out are 100007, 101007 and so on up to 108007, whose buyer 9999 does not
    // exist.
    ASSERT_EQ(r.rows.record_count(), 4 + 9000 - 9);
    int wrong = 0;
    qint64 expected = 100000;
    for (int i = 4; i < r.rows.record_count(); ++i, ++expected) {
        // Steps over the number of an invoice that was left out, so that expected stays level with
        // the rows.
        if (expected % 1000 == 7) ++expected;
        const qint64 serial = r.rows.value_at(i, u"serial"_s).toLongLong();
        // 500 of 1000 for 10 + i % 10 days.
        const QString ras = QString::number((10 + expected % 10) / 2.0);
        const bool right = serial == expected && r.rows.value_at(i, u"ras"_s).toString() == ras &&
                           r.rows.value_at(i, u"person_sale_name"_s).toString() == u"كاظمي رضا"_s;
        // wrong goes up on faulty rows only, and just the first three are printed: one missing row
        // would put every later one out of step.
        if (!right && ++wrong <= 3)
            ADD_FAILURE() << "row " << i << ": serial " << serial << " ras "
                          << r.rows.value_at(i, u"ras"_s).toString().toStdString();
    }
    EXPECT_EQ(wrong, 0);
    // The fixture's 30.5, then 900 invoices of each ending 0 to 9 (5 to 9.5) but the nine left
    // out, which end in 7 (8.5 each).
    EXPECT_EQ(r.sum_ras, u"65204"_s);
}

// Adds a second row with serial 2 and number 502 but another buyer, which shows that serial and
// number together do not identify a single row.
TEST_P(ras_factor_test, an_invoice_stored_twice_is_listed_twice_each_with_its_own_buyer) {
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
                "menus, date_pool, company) VALUES (2, 1, '502', '1402/03/10', '1001', '', 1, 0, 300, 0, '    /  /  ', 1)"_s
                    .arg(conn().sql().quote(u"date"_s)));
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, period(report_side::sale), 1402);
    EXPECT_EQ(column(r.rows, u"serial"_s), u"1 2 2 3 4"_s);
    // The two rows share a serial, so their order between themselves is not fixed; sorting the
    // buyers makes the check independent of it.
    QStringList twice = {r.rows.value_at(1, u"person"_s).toString(), r.rows.value_at(2, u"person"_s).toString()};
    twice.sort();
    EXPECT_EQ(twice.join(u' '), u"1001 1002"_s);
    // Both copies count towards the total: 2,002,200 + 300.
    EXPECT_EQ(r.sum_factor, u"2002500"_s);
}

TEST_P(ras_factor_test, only_settled_invoices_keep_those_whose_paid_lines_equal_the_net_amount) {
    ras_filters f = period(report_side::sale);
    f.only_ok = true;
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, f, 1402);
    // 501 is half paid, 502's paid and unpaid cheques cancel out, 504 has no line.
    EXPECT_EQ(column(r.rows, u"factor"_s), u"503"_s);
    // Starts again from a fresh filter, because only_ok would remove 502 before the buyer filter
    // could be seen to work.
    f = period(report_side::sale);
    f.person = u"1002"_s;
    EXPECT_EQ(column(reports::run_ras_factor(conn(), 1, f, 1402).rows, u"factor"_s), u"502"_s);
}

TEST_P(ras_factor_test, purchases_count_a_day_less_and_weigh_payments_up) {
    const reports::ras_result r = reports::run_ras_factor(conn(), 1, period(report_side::kharid), 1402);
    ASSERT_EQ(r.rows.record_count(), 1);
    // Invoice 1402/11/01, payment due 1403/02/01: 58 + 31 - 1 days.
    EXPECT_EQ(r.rows.value_at(0, u"ras"_s).toString(), u"88"_s);
    // The zarib column belongs to the sales result only, so code that reads it has to know the
    // side.
    EXPECT_FALSE(r.rows.has_column(u"zarib"_s));
}

TEST_P(ras_factor_test, the_details_list_the_counted_lines_of_an_invoice_by_date) {
    const db::row_set d = reports::run_ras_details(conn(), 1, report_side::sale, u"502"_s, 1402);
    ASSERT_EQ(d.record_count(), 2);
    EXPECT_EQ(column(d, u"sum_res"_s), u"400 400"_s);
    // In date order the collected cheque comes first, then the one still held in the cash box;
    // these are the paid and unpaid halves of 502.
    EXPECT_EQ(column(d, u"situation_name"_s), u"وصول شده چک نزد صندوق"_s);
    EXPECT_EQ(d.value_at(0, u"bank_name"_s).toString(), u"ملت,مرکزي,123"_s);
    EXPECT_EQ(d.value_at(0, u"year_sanad"_s).toInt(), 1402);
    // On the purchase side the key is the serial, here 10, and the amount is read from sum_pay
    // instead of sum_res.
    EXPECT_EQ(reports::run_ras_details(conn(), 1, report_side::kharid, u"10"_s, 1402).value_at(0, u"sum_pay"_s).toString(),
              u"1000"_s);
}

// A link names its invoice by the exact text of the printed number (the serial on the purchase
// side), trimmed: "007" is not "7" and "070" not "70", whether the key reads as a number or not.
TEST_P(ras_factor_test, a_link_counts_for_the_invoice_whose_key_it_names_letter_for_letter) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    // The last row has no_sanad 2, which makes it a purchase: its links must name serial 30, not
    // the printed number K30.
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
           "menus, date_pool, company) VALUES (20, 1, '7', '1402/02/01', '1001', '', 1, 0, 1000, 0, '    /  /  ', 1), "
           "(21, 1, '007', '1402/02/01', '1001', '', 1, 0, 1000, 0, '    /  /  ', 1), "
           "(22, 1, 'A7', '1402/02/01', '1001', '', 1, 0, 1000, 0, '    /  /  ', 1), "
           "(23, 1, '70', '1402/02/01', '1001', '', 1, 0, 1000, 0, '    /  /  ', 1), "
           "(30, 2, 'K30', '1402/02/01', '1001', '', 1, 0, 1000, 0, '    /  /  ', 1)"_s.arg(date));
    // The cash lines settle 10, 20, 30 and 40 days after the invoices, each of 1,000.
    const struct {
        int serial, kind;
        const char *settled, *zavlin, *kharid;
    } lines[] = {{9001, 1, "1402/02/11", "7", ""},     {9002, 1, "1402/02/21", " 007 ", ""},
                 {9003, 1, "1402/02/31", "A7", ""},    {9004, 1, "1402/03/10", "070", ""},
                 {9005, 2, "1402/02/11", "", "30"},    {9006, 2, "1402/02/21", "", "0030"}};
    for (const auto& l : lines) {
        // The settlement day is bound twice, to both date columns, so the result does not depend
        // on which of them is used.
        c.exec(u"INSERT INTO nagad_sanad (serial, no_sanad, check_hasab, batel, final, situation, %1, resead_date, "
               "vosol_date, company) VALUES (?, ?, '', 0, '1', 0, '1402/02/01', ?, ?, 1)"_s.arg(date),
               {l.serial, l.kind, QString::fromLatin1(l.settled), QString::fromLatin1(l.settled)});
        c.exec(u"INSERT INTO nagad_sanad_factor (serial, no_sanad, number_check, zavlin, kharid, amount, %1, "
               "no_kharid_zavlin, vagozar, company) VALUES (?, ?, '', ?, ?, 1000, 0, 0, 0, 1)"_s.arg(
                   c.sql().quote(u"year"_s)),
               {l.serial, l.kind, QString::fromLatin1(l.zavlin), QString::fromLatin1(l.kharid)});
    }
    const reports::ras_result sales = reports::run_ras_factor(c, 1, period(report_side::sale), 1402);
    EXPECT_EQ(column(sales.rows, u"factor"_s), u"501 502 503 504 7 007 A7 70"_s);
    // Each link covers the whole 1,000, so the average is simply its days: 10, 20 and 30. " 007 "
    // reaches 007 once trimmed, while "070" matches nothing and 70 stays at 0.
    EXPECT_EQ(column(sales.rows, u"ras"_s), u"5 20.5 5 0 10 20 30 0"_s);
    EXPECT_EQ(sales.sum_ras, u"90.5"_s);
    // The purchase line of "30" counts (a day less), that of "0030" names no invoice.
    const reports::ras_result purchases = reports::run_ras_factor(c, 1, period(report_side::kharid), 1402);
    EXPECT_EQ(column(purchases.rows, u"serial"_s), u"10 30"_s);
    // Serial 30 is settled 10 days later, less the purchase day, which gives 9. Had "0030" been
    // read as a number, its line would have counted here too.
    EXPECT_EQ(column(purchases.rows, u"ras"_s), u"88 9"_s);
    EXPECT_EQ(column(purchases.rows, u"factor"_s).split(u' ').last(), u"K30"_s);
}

// A calculation asked for its first page holds that page and the sums of every invoice; its
// listing gives the rows of the whole calculation, page after page, every filter and both sides.
TEST_P(ras_factor_test, the_first_page_and_the_listing_give_the_whole_calculation) {
    // Odd and even i split the 1200 invoices evenly between purchases and sales. The highest i,
    // 1209, gives a purchase with serial 10, which the fixture's purchase already has, so the
    // paged and the whole listing must also put rows of equal serial in the same order.
    conn().exec(u"WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 1209) "
                "INSERT INTO sale_book (serial, no_sanad, factor, %1, person, person_sale, final, batel, sum_amount_f, "
                "menus, date_pool, company) SELECT 1219 - i, 1 + i % 2, 'T' || CAST(1219 - i AS varchar(20)), CASE WHEN "
                "i % 3 = 0 THEN '1402/02/05' ELSE '1402/02/04' END, CASE WHEN i % 5 = 0 THEN '1002' ELSE '1001' END, '', "
                "1, 0, 100 + i, i % 7, '1402/03/01', 1 FROM n"_s
                    .arg(conn().sql().quote(u"date"_s)));
    const auto listed = [](const db::row_set& r) { return test_db::row_texts(r); };
    for (const report_side side : {report_side::sale, report_side::kharid})
        for (const bool only_ok : {false, true}) {
            // Gives each of the four combinations its own number in a failure message.
            SCOPED_TRACE(int(side) * 2 + int(only_ok));
            ras_filters f = period(side);
            f.only_ok = only_ok;
            const reports::ras_result whole = reports::run_ras_factor(conn(), 1, f, 1402);
            const reports::ras_result first = reports::run_ras_factor(conn(), 1, f, 1402, nullptr, 7);
            // With only_ok the list can be shorter than a page: none of the new sales has a link,
            // so 503 alone remains on that side.
            EXPECT_EQ(first.rows.record_count(), std::min(whole.rows.record_count(), 7));
            EXPECT_EQ(first.rows.columns(), whole.rows.columns());
            EXPECT_EQ(first.sum_ras, whole.sum_ras);
            EXPECT_EQ(first.sum_menus, whole.sum_menus);
            EXPECT_EQ(first.sum_factor, whole.sum_factor);
            EXPECT_EQ(first.sum_zarib, whole.sum_zarib);
            // The checks below dereference listing, so the test has to stop here if there is none.
            ASSERT_TRUE(first.listing);
            EXPECT_EQ(first.listing->count(), whole.rows.record_count());
            QStringList paged = listed(first.rows);
            // Goes on where the first page ended. For all sales that is 604 rows, read as 7, then
            // 500, then 97, so the last request runs past the end.
            for (int from = first.rows.record_count(); from < first.listing->count(); from += 500)
                paged += listed(first.listing->rows(from, 500));
            EXPECT_EQ(paged, listed(whole.rows));
            // A count of -1 reads to the end. Rows are numbered from the start of the whole list,
            // so 3 falls inside the page already given.
            EXPECT_EQ(listed(first.listing->rows(3, -1)), listed(whole.rows).mid(3));
            EXPECT_EQ(first.listing->rows(first.listing->count(), 5).record_count(), 0);
        }
}

// Tests written with TEST_P run only once their suite is instantiated, so this line is what makes
// the ras_factor_test cases run on the back-ends.
ZAVLIN_BOTH_BACKENDS(ras_factor_test);

}  // namespace

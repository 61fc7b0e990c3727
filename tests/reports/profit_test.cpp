// The profit screens' figures against the fixture of profit_fixture.h, worked out by hand, on both
// back-ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "profit_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/best_sellers_query.h"
#include "reports/profit_query.h"
#include "../masterdata/masterdata_fixture.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::profit_filters;
using reports::profit_key;

class profit_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        profit_test_data::fill_profit(conn());
    }
    static profit_filters year() {
        profit_filters f;
        f.date_from = u"1403/01/01"_s;
        f.date_to = u"1403/12/29"_s;
        return f;
    }
    // "sales cost margin profit" of the row at `i`.
    static QString figures_at(const db::row_set& rows, int i) {
        return QStringList{rows.value_at(i, u"sum_factor"_s).toString(), rows.value_at(i, u"sum_amount"_s).toString(),
                           rows.value_at(i, u"darcad"_s).toString(), rows.value_at(i, u"sum_sood"_s).toString()}
            .join(u' ');
    }
    // The same of the row whose `column` is `key`.
    static QString figures(const db::row_set& rows, const QString& column, const QString& key) {
        for (int i = 0; i < rows.record_count(); ++i)
            if (rows.value_at(i, column).toString() == key) return figures_at(rows, i);
        return u"(no row)"_s;
    }
    static QString totals(const reports::profit_result& r) {
        return r.totals.sales + u' ' + r.totals.cost + u' ' + r.totals.profit;
    }
    // Each item row as "code sales cost profit", in the rows' order.
    static std::string item_sums(const reports::profit_result& r) {
        QStringList got;
        for (int i = 0; i < r.rows.record_count(); ++i)
            got << r.rows.value_at(i, u"number"_s).toString() + u' ' + r.rows.value_at(i, u"sum_factor"_s).toString() +
                       u' ' + r.rows.value_at(i, u"sum_amount"_s).toString() + u' ' +
                       r.rows.value_at(i, u"sum_sood"_s).toString();
        return got.join(u", "_s).toStdString();
    }
};

TEST(profit_margin, is_worked_out_from_the_two_sums_to_two_places) {
    struct margin_case {
        const char *sales, *cost, *margin;
    };
    for (const margin_case& m : {margin_case{"1000", "800", "20"}, {"3", "2", "33.33"}, {"1000", "999", "0.1"},
                                 {"1000", "1333", "-33.3"}, {"0", "500", "0"}, {"1000", "1000", "0"},
                                 {"4000", "3733", "6.68"}, {"1003", "1335", "-33.1"}, {"20000", "19999", "0.01"}})
        EXPECT_EQ(reports::profit_margin(QString::fromLatin1(m.sales), QString::fromLatin1(m.cost)),
                  QString::fromLatin1(m.margin))
            << m.sales << " / " << m.cost;
}

TEST_P(profit_test, each_invoice_with_a_final_issue_is_listed_with_its_profit) {
    const reports::profit_result r = reports::run_profit(conn(), 1, year(), profit_key::factor);
    ASSERT_EQ(r.rows.record_count(), 5);
    QStringList serials;
    for (int i = 0; i < r.rows.record_count(); ++i) serials << r.rows.value_at(i, u"serial"_s).toString();
    EXPECT_EQ(serials.join(u','), u"1,2,3,4,5"_s);
    EXPECT_EQ(figures(r.rows, u"serial"_s, u"1"_s), u"1000 900 10 100"_s);
    EXPECT_EQ(figures(r.rows, u"serial"_s, u"3"_s), u"3 2 33.33 1"_s);
    EXPECT_EQ(figures(r.rows, u"serial"_s, u"4"_s), u"1000 1333 -33.3 -333"_s);
    EXPECT_EQ(figures(r.rows, u"serial"_s, u"5"_s), u"1000 999 0.1 1"_s);
    EXPECT_EQ(r.rows.value_at(0, u"person_name"_s).toString(), u"احمدي علي"_s);
    EXPECT_EQ(r.rows.value_at(0, u"factor"_s).toString(), u"101"_s);
    EXPECT_EQ(totals(r), u"5003 4734 269"_s);
    // The period bounds are both included.
    profit_filters f = year();
    f.date_from = u"1403/02/10"_s;
    f.date_to = u"1403/03/05"_s;
    EXPECT_EQ(totals(reports::run_profit(conn(), 1, f, profit_key::factor)), u"2003 1502 501"_s);
}

// Inside a transaction the list holds its own uncommitted invoice, in date order.
TEST_P(profit_test, the_invoice_list_inside_a_transaction_holds_its_rows_in_date_order) {
    db::connection& c = conn();
    db::transaction tr(c);
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) VALUES (40, 1, '140', '1403/01/05', 1, 0, 0, '1003', '', '01', 41, 80, 1)"_s
               .arg(date));
    c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) VALUES "
           "(41, 2, '1403/01/05', 1, 1, 0, 60, 1)"_s.arg(date));
    const reports::profit_result r = reports::run_profit(c, 1, year(), profit_key::factor);
    QStringList serials;
    for (int i = 0; i < r.rows.record_count(); ++i) serials << r.rows.value_at(i, u"serial"_s).toString();
    EXPECT_EQ(serials.join(u','), u"40,1,2,3,4,5"_s);
    EXPECT_EQ(figures(r.rows, u"serial"_s, u"40"_s), u"80 60 25 20"_s);
    EXPECT_EQ(totals(r), u"5083 4794 289"_s);
}

// Invoices of company 3 over 336 dates, about nine a date, their serials out of date order; the
// table's statistics taken, so that a read in ranges of dates cuts them at dates that many
// invoices share. Every invoice is listed once, in order of date and serial.
TEST_P(profit_test, the_invoice_list_of_many_dates_keeps_every_invoice_once_in_order) {
    db::connection& c = conn();
    constexpr int invoices = 3000;
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers = u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "_s.arg(invoices);
    const QString month = u"(((k * 97) % 336) / 28 + 1)"_s, day = u"(((k * 97) % 336) % 28 + 1)"_s;
    const QString day_of = u"'1403/' || CASE WHEN %1 < 10 THEN '0' ELSE '' END || %1 || '/' || "
                           "CASE WHEN %2 < 10 THEN '0' ELSE '' END || %2"_s.arg(month, day);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
           "VALUES ('R0', 'F0', '', '', 'x', '', '', 1, 3), ('R1', 'F1', '', '', 'x', '', '', 2, 3)"_s);
    c.exec(numbers + u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, "
                     "person_sale, center, sanad_stock, sum_amount, company) SELECT k, 1, '', %2, 1, 0, 0, "
                     "'R' || (k % 2), '', '', k + 200000, 100 + k % 7, 3 FROM n"_s.arg(date, day_of));
    c.exec(numbers + u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                     "SELECT k + 200000, 2, %2, 1, 1, 0, 90, 3 FROM n"_s.arg(date, day_of));
    c.exec(u"ANALYZE sale_book"_s);
    auto date_of = [](int k) {
        const int d = (k * 97) % 336;
        return u"1403/%1/%2"_s.arg(d / 28 + 1, 2, 10, QChar(u'0')).arg(d % 28 + 1, 2, 10, QChar(u'0'));
    };
    std::vector<int> order;
    qint64 sales = 0;
    for (int k = 1; k <= invoices; ++k) {
        order.push_back(k);
        sales += 100 + k % 7;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) { return std::pair{date_of(a), a} < std::pair{date_of(b), b}; });
    QStringList expected, got;
    for (const int k : order) expected << date_of(k) + u' ' + QString::number(k);
    const reports::profit_result r = reports::run_profit(c, 3, year(), profit_key::factor);
    for (int i = 0; i < r.rows.record_count(); ++i)
        got << r.rows.value_at(i, u"date"_s).toString().trimmed() + u' ' + r.rows.value_at(i, u"serial"_s).toString();
    EXPECT_EQ(got.join(u", "_s).toStdString(), expected.join(u", "_s).toStdString());
    EXPECT_EQ(totals(r), u"%1 %2 %3"_s.arg(sales).arg(90 * invoices).arg(sales - 90 * invoices));
}

// The invoice list read a page at a time gives the whole list's rows, in its order, and its count
// and totals: invoices of company 3 over many dates (a date shared by a page's edge), one joined
// to two rows of its issue and one whose buyer has two person rows (each listed twice, the two
// rows alike in date and serial, over the edge of a page), a cancelled invoice and one past the
// period (not listed); pages of several lengths.
TEST_P(profit_test, the_invoice_list_read_by_pages_is_the_whole_list) {
    db::connection& c = conn();
    constexpr int invoices = 1203;
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers =
        u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "_s.arg(invoices);
    const QString day =
        u"'1403/' || CASE WHEN k % 12 < 9 THEN '0' ELSE '' END || (k % 12 + 1) || '/0' || (k % 7 + 1)"_s;
    c.exec(
        u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
        "VALUES ('R0', 'F0', '', '', 'x', '', '', 1, 3), ('R1', 'F1', '', '', 'y', '', '', 2, 3), "
        "('R1', 'F2', '', '', 'y', '', '', 3, 3)"_s);
    c.exec(numbers +
           u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, "
           "person_sale, center, sanad_stock, sum_amount, company) SELECT k, 1, '' || k, %2, 1, "
           "CASE WHEN k = 17 THEN 1 ELSE 0 END, 0, CASE WHEN k % 100 = 3 THEN 'R1' ELSE 'R0' END, '', '', "
           "k + 200000, 100 + k % 7, 3 FROM n"_s.arg(date, day));
    c.exec(numbers +
           u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
           "SELECT k + 200000, 2, %2, 1, 1, 0, 90 + k % 3, 3 FROM n"_s.arg(date, day));
    c.exec(
        u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
        "VALUES (200500, 2, '1403/01/01', 1, 1, 0, 7, 3)"_s.arg(date));
    c.exec(u"UPDATE sale_book SET %1 = '1404/01/01' WHERE company = 3 AND serial = 29"_s.arg(date));
    auto listed = [](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) {
            QStringList row;
            for (const QVariant& v : rows.row_at(i)) row << (v.isNull() ? u"<null>"_s : v.toString());
            out << row.join(u'|');
        }
        return out;
    };
    // The invoices name their issues in their own order, then out of it (the issues of one
    // range of invoices spread over the whole year's).
    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled);
        if (shuffled)
            c.exec(
                u"UPDATE sale_book SET sanad_stock = 200001 + (serial * 389) % %1 WHERE company = 3"_s.arg(invoices));
        const reports::profit_result whole = reports::run_profit(c, 3, year(), profit_key::factor);
        ASSERT_GT(whole.rows.record_count(), invoices);  // the invoices listed twice
        const QStringList expected = listed(whole.rows);
        for (const int page : {1, 2, 7, 500, 5000}) {
            SCOPED_TRACE(page);
            const reports::profit_invoice_page first = reports::run_profit_invoice_page(c, 3, year(), page);
            EXPECT_EQ(first.count, whole.rows.record_count());
            EXPECT_EQ(first.totals.sales + u' ' + first.totals.cost + u' ' + first.totals.profit, totals(whole));
            db::row_set read = first.rows;
            EXPECT_EQ(read.columns(), whole.rows.columns());
            while (read.record_count() < first.count) {
                const db::row_set more = reports::run_profit_invoices_after(c, 3, year(), read, page);
                ASSERT_GT(more.record_count(), 0);
                for (int i = 0; i < more.record_count(); ++i) read.add_row(more.row_at(i));
            }
            EXPECT_EQ(listed(read), expected);
            // The rest at once after the first page.
            db::row_set rest = first.rows;
            const db::row_set all_after = reports::run_profit_invoices_after(c, 3, year(), rest, -1);
            for (int i = 0; i < all_after.record_count(); ++i) rest.add_row(all_after.row_at(i));
            EXPECT_EQ(listed(rest), expected);
        }
    }
}

// Inside a transaction the grouped rows and the months hold its own uncommitted invoice 40
// (buyer 1001, agent 2001, centre 01, 80 against 60), which no other reader of the file sees yet.
TEST_P(profit_test, grouped_rows_and_months_inside_a_transaction_hold_its_uncommitted_invoice) {
    db::connection& c = conn();
    db::transaction tr(c);
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) VALUES (40, 1, '140', '1403/01/05', 1, 0, 0, '1001', '2001', '01', 41, "
           "80, 1)"_s.arg(date));
    c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) VALUES "
           "(41, 2, '1403/01/05', 1, 1, 0, 60, 1)"_s.arg(date));
    struct group_case {
        profit_key key;
        const char *column, *value, *figures, *totals;
    };
    for (const group_case& g : {group_case{profit_key::person, "serial", "1001", "3080 2460 20.13 620", "5083 4794 289"},
                                {profit_key::agent, "serial", "2001", "4080 3793 7.03 287", "4080 3793 287"},
                                {profit_key::ostan, "ostan", "تهران", "3080 2460 20.13 620", "5083 4794 289"},
                                {profit_key::city, "city", "تهران", "3080 2460 20.13 620", "5083 4794 289"},
                                {profit_key::center, "center", "01", "4180 3509 16.05 671", "5183 4844 339"}}) {
        SCOPED_TRACE(g.column);
        const reports::profit_result r = reports::run_profit(c, 1, year(), g.key);
        EXPECT_EQ(figures(r.rows, QString::fromLatin1(g.column), QString::fromUtf8(g.value)), QString::fromUtf8(g.figures));
        EXPECT_EQ(totals(r), QString::fromLatin1(g.totals));
    }
    const db::row_set m = reports::run_profit_months(c, 1);
    ASSERT_EQ(m.record_count(), 12);
    EXPECT_EQ(QStringList({m.value_at(0, u"col3"_s).toString(), m.value_at(0, u"col2"_s).toString(),
                           m.value_at(0, u"darcad"_s).toString(), m.value_at(0, u"col1"_s).toString()})
                  .join(u' '),
              u"1080 960 11.11 120"_s);
}

TEST_P(profit_test, grouped_rows_sum_their_invoices_and_take_the_margin_of_the_sums) {
    struct group_case {
        profit_key key;
        const char* column;
        std::vector<std::pair<const char*, const char*>> rows;  // key value, figures
        const char* totals;
    };
    const group_case cases[] = {
        {profit_key::person, "serial",
         {{"1001", "3000 2400 20 600"}, {"1002", "1003 1335 -33.1 -332"}, {"1003", "1000 999 0.1 1"}},
         "5003 4734 269"},
        // Invoices without an agent count nowhere on the agent screen.
        {profit_key::agent, "serial", {{"2001", "4000 3733 6.68 267"}}, "4000 3733 267"},
        // The buyer without a province has no row but counts in the totals.
        {profit_key::ostan, "ostan", {{"تهران", "3000 2400 20 600"}, {"فارس", "1003 1335 -33.1 -332"}}, "5003 4734 269"},
        {profit_key::city, "city", {{"تهران", "3000 2400 20 600"}, {"شيراز", "1003 1335 -33.1 -332"}}, "5003 4734 269"},
        // The centre screen does not need the buyer's row: invoice 12 counts there.
        {profit_key::center, "center", {{"01", "4100 3449 15.88 651"}, {"02", "1003 1335 -33.1 -332"}}, "5103 4784 319"},
        // Items: a line counts only against the same item's line on the issue.
        {profit_key::part, "number", {{"P1", "1800 1900 -5.56 -100"}, {"P3", "1800 1833 -1.83 -33"}}, "3600 3733 -133"},
    };
    for (const group_case& g : cases) {
        SCOPED_TRACE(g.column);
        const reports::profit_result r = reports::run_profit(conn(), 1, year(), g.key);
        EXPECT_EQ(r.rows.record_count(), int(g.rows.size()));
        for (const auto& [key, expected] : g.rows)
            EXPECT_EQ(figures(r.rows, QString::fromLatin1(g.column), QString::fromUtf8(key)), QString::fromUtf8(expected))
                << key;
        EXPECT_EQ(totals(r), QString::fromLatin1(g.totals));
    }
}

// Buyer 1002's person row stored twice, alike; buyer "1003 " (a trailing blank) a row of its own
// beside 1003's, alike once trimmed, with invoice 13 (centre 02, 500) whose issue has no sum. A
// code's invoices count once per row it joins; rows alike once trimmed are one group.
TEST_P(profit_test, grouped_rows_count_a_code_once_per_row_it_joins_and_join_rows_alike_once_trimmed) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
           "SELECT serial, family, name, laghab, char_name, ostan, city, no_person, company FROM file_person "
           "WHERE serial = '1002'"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
           "SELECT '1003 ', family, name, laghab, char_name, ostan, city, no_person, company FROM file_person "
           "WHERE serial = '1003'"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) VALUES (13, 1, '113', '1403/09/01', 1, 0, 0, '1003 ', '', '02', 43, "
           "500, 1)"_s.arg(date));
    c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) VALUES "
           "(43, 2, '1403/09/01', 1, 1, 0, NULL, 1)"_s.arg(date));
    struct group_case {
        profit_key key;
        const char* column;
        std::vector<std::pair<const char*, const char*>> rows;  // key value, figures, in order
        const char* totals;
    };
    const group_case cases[] = {
        {profit_key::person, "serial",
         {{"1001", "3000 2400 20 600"}, {"1002", "2006 2670 -33.1 -664"}, {"1003", "1500 999 33.4 501"}},
         "6506 6069 437"},
        {profit_key::agent, "serial", {{"2001", "4000 3733 6.68 267"}}, "4000 3733 267"},
        {profit_key::ostan, "ostan", {{"تهران", "3000 2400 20 600"}, {"فارس", "2006 2670 -33.1 -664"}}, "6506 6069 437"},
        // In the order of the centres' names.
        {profit_key::center, "center", {{"02", "1503 1335 11.18 168"}, {"01", "4100 3449 15.88 651"}}, "5603 4784 819"},
    };
    for (const group_case& g : cases) {
        SCOPED_TRACE(g.column);
        const reports::profit_result r = reports::run_profit(c, 1, year(), g.key);
        QStringList got, expected;
        for (int i = 0; i < r.rows.record_count(); ++i)
            got << r.rows.value_at(i, QString::fromLatin1(g.column)).toString() + u": "_s + figures_at(r.rows, i);
        for (const auto& [key, figures] : g.rows) expected << QString::fromUtf8(key) + u": "_s + QString::fromUtf8(figures);
        EXPECT_EQ(got.join(u", "_s).toStdString(), expected.join(u", "_s).toStdString());
        EXPECT_EQ(totals(r).toStdString(), g.totals);
    }
}

// Invoice 30 against its issue 31: two P2 lines (100, 200) against one (120), one P1 line (50)
// against two (30, 10), and a P3 line (300) that the issue lacks. Each pair of lines of an item
// counts once: P2 300 / 240, P1 100 / 40 more; the P3 line counts nowhere, though P3 counts on
// other invoices.
TEST_P(profit_test, items_count_each_pair_of_an_invoice_line_and_an_issue_line) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) VALUES (30, 1, '130', '1403/09/01', 1, 0, 0, '1001', '2001', '01', 31, "
           "650, 1)"_s.arg(date));
    c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) VALUES "
           "(31, 2, '1403/09/01', 1, 1, 0, 280, 1)"_s.arg(date));
    for (const auto& [part, amount] : {std::pair{"P2", 100}, {"P2", 200}, {"P1", 50}, {"P3", 300}})
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
               "VALUES (30, 1, 1, ?, 1, ?, ?, 1)"_s,
               {QString::fromLatin1(part), amount, amount});
    for (const auto& [part, cost] : {std::pair{"P2", 120}, {"P1", 30}, {"P1", 10}})
        c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (31, 2, ?, ?, 1)"_s,
               {QString::fromLatin1(part), cost});
    const reports::profit_result r = reports::run_profit(c, 1, year(), profit_key::part);
    QStringList rows;
    for (int i = 0; i < r.rows.record_count(); ++i)
        rows << r.rows.value_at(i, u"number"_s).toString() + u' ' + figures(r.rows, u"number"_s,
                                                                              r.rows.value_at(i, u"number"_s).toString());
    EXPECT_EQ(rows.join(u", "_s), u"P1 1900 1940 -2.11 -40, P2 300 240 20 60, P3 1800 1833 -1.83 -33"_s);
    EXPECT_EQ(totals(r), u"4000 4013 -13"_s);
}

// Lines of the issue's serial and item that belong to another company or another kind of stock
// document, and invoice lines of another company, count nowhere.
TEST_P(profit_test, items_pair_only_lines_of_the_invoice_and_its_issue) {
    db::connection& c = conn();
    struct stray {
        const char* table;
        qint64 serial;
        int kind, company;
    };
    for (const stray& l : {stray{"stock_book_radif", 14, 2, 2}, stray{"stock_book_radif", 14, 3, 1},
                           stray{"sale_book_radif", 4, 1, 2}, stray{"sale_book_radif", 4, 5, 1}}) {
        if (QLatin1String(l.table) == QLatin1String("stock_book_radif"))
            c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (?, ?, 'P3', 7000, ?)"_s,
                   {l.serial, l.kind, l.company});
        else
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                   "VALUES (?, ?, 1, 'P3', 1, 9000, 9000, ?)"_s,
                   {l.serial, l.kind, l.company});
    }
    const reports::profit_result r = reports::run_profit(c, 1, year(), profit_key::part);
    EXPECT_EQ(figures(r.rows, u"number"_s, u"P3"_s), u"1800 1833 -1.83 -33"_s);
    EXPECT_EQ(figures(r.rows, u"number"_s, u"P1"_s), u"1800 1900 -5.56 -100"_s);
    EXPECT_EQ(totals(r), u"3600 3733 -133"_s);
}

// An item stored twice has a row for each, both with its pairs' sums; pairs of a code that names
// no item of the company count nowhere, not even in the totals.
TEST_P(profit_test, items_give_a_row_per_item_row_and_nothing_for_unknown_codes) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P3"_s, u"كالا P3 دوم"_s);
    masterdata_test::add_item(c, u"P9"_s, u"كالا ديگر"_s, 2);
    c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
           "VALUES (4, 1, 2, 'P9', 1, 700, 700, 1)"_s);
    c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (14, 2, 'P9', 600, 1)"_s);
    const reports::profit_result r = reports::run_profit(c, 1, year(), profit_key::part);
    QStringList rows;
    for (int i = 0; i < r.rows.record_count(); ++i)
        rows << r.rows.value_at(i, u"number"_s).toString() + u": "_s + figures_at(r.rows, i);
    EXPECT_EQ(rows.join(u", "_s).toStdString(),
              "P1: 1800 1900 -5.56 -100, P3: 1800 1833 -1.83 -33, P3: 1800 1833 -1.83 -33");
    EXPECT_EQ(totals(r).toStdString(), "5400 5566 -166");
}

// A year of invoices whose issues are numbered apart from them and spread over a wide range of
// serials: every invoice's pairs count once, whichever serial its issue has (the first, the last
// or one between), an item on two lines of an issue counts each invoice line twice, and an issue
// line of an item the invoice lacks counts nowhere.
TEST_P(profit_test, items_of_a_year_count_the_pairs_of_every_invoice_once) {
    db::connection& c = conn();
    constexpr int invoices = 3001, items = 7;
    for (int i = 0; i < items; ++i) masterdata_test::add_item(c, u"K%1"_s.arg(i), u"كالا %1"_s.arg(i), 2);
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers = u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "_s.arg(invoices);
    c.exec(numbers + u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
                     "center, sanad_stock, sum_amount, company) SELECT k, 1, '', '1403/05/10', 1, 0, 0, '', '', '', "
                     "500000 + 3 * k, 0, 2 FROM n"_s.arg(date));
    c.exec(numbers + u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                     "SELECT 500000 + 3 * k, 2, '1403/05/10', 1, 1, 0, 0, 2 FROM n"_s.arg(date));
    // Each invoice: item k % 7 for 10k and item (k + 1) % 7 for 10k + 1.
    for (const auto& [item, amount] : {std::pair{"k", "10 * k"}, {"k + 1", "10 * k + 1"}})
        c.exec(numbers + u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                         "SELECT k, 1, 1, 'K' || ((%1) % 7), 1, %2, %2, 2 FROM n"_s.arg(QLatin1String(item),
                                                                                      QLatin1String(amount)));
    // Its issue: 7k and 3k for the two items, k more for the first item on every fifth issue, and
    // 1000 for item (k + 3) % 7, which the invoice lacks.
    struct line {
        const char *item, *cost, *which;
    };
    for (const line& l : {line{"k", "7 * k", "1 = 1"}, line{"k + 1", "3 * k", "1 = 1"}, line{"k", "k", "k % 5 = 0"},
                          line{"k + 3", "1000", "1 = 1"}})
        c.exec(numbers + u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) "
                         "SELECT 500000 + 3 * k, 2, 'K' || ((%1) % 7), %2, 2 FROM n WHERE %3"_s.arg(
                             QLatin1String(l.item), QLatin1String(l.cost), QLatin1String(l.which)));
    std::vector<qint64> sales(items, 0), cost(items, 0);
    for (qint64 k = 1; k <= invoices; ++k) {
        const bool twice = k % 5 == 0;
        sales[size_t(k % 7)] += (twice ? 2 : 1) * 10 * k;
        cost[size_t(k % 7)] += 7 * k + (twice ? k : 0);
        sales[size_t((k + 1) % 7)] += 10 * k + 1;
        cost[size_t((k + 1) % 7)] += 3 * k;
    }
    QStringList expected;
    qint64 all_sales = 0, all_cost = 0;
    for (int i = 0; i < items; ++i) {
        expected << u"K%1 %2 %3 %4"_s.arg(i).arg(sales[size_t(i)]).arg(cost[size_t(i)]).arg(sales[size_t(i)] - cost[size_t(i)]);
        all_sales += sales[size_t(i)];
        all_cost += cost[size_t(i)];
    }
    const reports::profit_result r = reports::run_profit(c, 2, year(), profit_key::part);
    EXPECT_EQ(item_sums(r), expected.join(u", "_s).toStdString());
    EXPECT_EQ(totals(r), u"%1 %2 %3"_s.arg(all_sales).arg(all_cost).arg(all_sales - all_cost));
}

// The item rows of a year whose issues are numbered one after another, read in any number of
// parts of the issues' serials: whichever serials begin and end a part, each invoice's pairs
// count once (each invoice's amounts are a power of two, so a lost or doubled invoice shows), and
// an issue line of an item its invoice lacks counts nowhere.
TEST_P(profit_test, items_count_every_invoice_once_whatever_the_parts_of_the_issues) {
    db::connection& c = conn();
    constexpr int invoices = 13, items = 3;
    for (int i = 0; i < items; ++i) masterdata_test::add_item(c, u"K%1"_s.arg(i), u"كالا %1"_s.arg(i), 2);
    const QString date = c.sql().quote(u"date"_s);
    std::vector<qint64> sales(items, 0), cost(items, 0);
    for (int k = 1; k <= invoices; ++k) {
        const qint64 amount = qint64(1) << k, issue = 700 + k;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
               "center, sanad_stock, sum_amount, company) VALUES (?, 1, '', '1403/05/10', 1, 0, 0, '', '', '', ?, 0, 2)"_s
                   .arg(date),
               {k, issue});
        c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
               "VALUES (?, 2, '1403/05/10', 1, 1, 0, 0, 2)"_s.arg(date),
               {issue});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
               "VALUES (?, 1, 1, ?, 1, ?, ?, 2)"_s,
               {k, u"K%1"_s.arg(k % items), amount, amount});
        for (const auto& [item, value] : {std::pair{k % items, 3 * amount}, {(k + 1) % items, qint64(1000)}})
            c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (?, 2, ?, ?, 2)"_s,
                   {issue, u"K%1"_s.arg(item), value});
        sales[size_t(k % items)] += amount;
        cost[size_t(k % items)] += 3 * amount;
    }
    QStringList expected;
    for (int i = 0; i < items; ++i)
        expected << u"K%1 %2 %3 %4"_s.arg(i).arg(sales[size_t(i)]).arg(cost[size_t(i)]).arg(sales[size_t(i)] - cost[size_t(i)]);
    for (const int parts : {1, 2, 3, 4, 5, 6, 7, 12, 13, 40}) {
        SCOPED_TRACE(testing::Message() << parts << " parts");
        EXPECT_EQ(item_sums(reports::run_profit(c, 2, year(), profit_key::part, parts)),
                  expected.join(u", "_s).toStdString());
    }
}

// The item rows whatever the parts the line tables are read in, with each table's lines spread
// over its pages: every invoice's issue lines stored far from its own (the issues' lines written
// in the reverse order), an invoice's lines over the edge of a part (each invoice has five, part
// edges fall between any two), a return of the invoice and a receipt under the issue's serial
// beside them (no pair), an item sold but never issued and one issued but never sold (no row),
// and parts past the tables' pages. Every invoice's amounts are its own power of two, so a lost
// or doubled line shows. Inside a transaction, a line still held back counts as well.
TEST_P(profit_test, items_count_every_line_once_whatever_the_parts_of_the_line_tables) {
    db::connection& c = conn();
    constexpr int invoices = 40;
    for (const char* item : {"K0", "K1", "K2", "K3", "K4"})
        masterdata_test::add_item(c, QString::fromLatin1(item), u"كالا "_s + QString::fromLatin1(item), 2);
    const QString date = c.sql().quote(u"date"_s);
    struct line {
        QString item;
        qint64 amount;
    };
    // The lines of invoice k and of its issue, 900 + invoices + 1 - k.
    auto sale_lines = [](int k) {
        std::vector<line> out;
        for (int j = 1; j <= 5; ++j) out.push_back({u"K%1"_s.arg(k % 3), (qint64(1) << k) * j});
        if (k % 5 == 0) out.push_back({u"K3"_s, 1000});  // never issued
        return out;
    };
    auto issue_lines = [](int k) {
        std::vector<line> out{{u"K%1"_s.arg(k % 3), qint64(1) << k}};
        if (k % 2 == 0) out.push_back({u"K%1"_s.arg(k % 3), 3 * (qint64(1) << k)});
        out.push_back({u"K%1"_s.arg((k + 1) % 3), 1000});  // an item the invoice lacks
        if (k % 7 == 0) out.push_back({u"K4"_s, 500});    // never sold
        return out;
    };
    auto issue_of = [](int k) { return 900 + invoices + 1 - k; };
    {
        db::transaction tr(c);
        for (int k = 1; k <= invoices; ++k) {
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, "
                   "center, sanad_stock, sum_amount, company) VALUES (?, 1, '', '1403/05/10', 1, 0, 0, '', '', '', ?, 0, "
                   "2)"_s.arg(date),
                   {k, issue_of(k)});
            c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
                   "VALUES (?, 2, '1403/05/10', 1, 1, 0, 0, 2)"_s.arg(date),
                   {issue_of(k)});
            for (const line& l : sale_lines(k))
                c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                       "VALUES (?, 1, 1, ?, 1, ?, ?, 2)"_s,
                       {k, l.item, l.amount, l.amount});
            if (k % 4 == 0)  // a return of the invoice, under its serial
                c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                       "VALUES (?, 7, 1, ?, 1, 777, 777, 2)"_s,
                       {k, u"K%1"_s.arg(k % 3)});
        }
        for (int k = invoices; k >= 1; --k) {
            for (const line& l : issue_lines(k))
                c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (?, 2, ?, ?, 2)"_s,
                       {issue_of(k), l.item, l.amount});
            if (k % 4 == 0)  // a receipt under the issue's serial
                c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, o_amount, company) VALUES (?, 1, ?, 333, 2)"_s,
                       {issue_of(k), u"K%1"_s.arg(k % 3)});
        }
        tr.commit();
    }
    // Each pair of an invoice line and an issue line of the same item: its amount as sales, its
    // cost as cost; `extra` another line of the first invoice.
    auto expected = [&](const std::vector<line>& extra) {
        std::map<QString, std::pair<qint64, qint64>> sums;
        for (int k = 1; k <= invoices; ++k) {
            std::vector<line> sold = sale_lines(k);
            if (k == 1) sold.insert(sold.end(), extra.begin(), extra.end());
            for (const line& s : sold)
                for (const line& i : issue_lines(k))
                    if (s.item == i.item) {
                        sums[s.item].first += s.amount;
                        sums[s.item].second += i.amount;
                    }
        }
        QStringList out;
        for (const auto& [item, t] : sums) out << u"%1 %2 %3 %4"_s.arg(item).arg(t.first).arg(t.second).arg(t.first - t.second);
        return out.join(u", "_s).toStdString();
    };
    for (const int parts : {1, 2, 3, 7, 16, 40}) {
        SCOPED_TRACE(testing::Message() << parts << " parts");
        EXPECT_EQ(item_sums(reports::run_profit(c, 2, year(), profit_key::part, parts)), expected({}));
    }
    db::transaction tr(c);
    c.exec_later(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
                 "VALUES (1, 1, 2, 'K1', 1, 64, 64, 2)"_s);
    EXPECT_EQ(item_sums(reports::run_profit(c, 2, year(), profit_key::part, 16)), expected({{u"K1"_s, 64}}));
}

TEST_P(profit_test, the_filters_narrow_rows_and_totals) {
    profit_filters f = year();
    f.only_agent = true;
    reports::profit_result r = reports::run_profit(conn(), 1, f, profit_key::person);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(totals(r), u"3000 2400 600"_s);

    f = year();
    f.part_pattern = u"P1%"_s;
    r = reports::run_profit(conn(), 1, f, profit_key::part);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(totals(r), u"1800 1900 -100"_s);

    f = year();
    f.tabag = u"الف"_s;
    r = reports::run_profit(conn(), 1, f, profit_key::part);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.rows.value_at(0, u"number"_s).toString(), u"P3"_s);

    // A typed pattern is a bound value: quotes in it find nothing and break nothing.
    f = year();
    f.part_pattern = u"P1' OR '1'='1"_s;
    EXPECT_EQ(reports::run_profit(conn(), 1, f, profit_key::part).rows.record_count(), 0);
}

TEST_P(profit_test, the_invoice_list_of_a_row_includes_by_pass_invoices_but_not_those_without_an_agent) {
    auto serials = [&](profit_key key, const QString& value) {
        const db::row_set rows = reports::run_profit_invoices(conn(), 1, year(), key, value);
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i)
            out << rows.value_at(i, u"serial"_s).toString() + u':' + rows.value_at(i, u"sum_sood"_s).toString();
        return out.join(u',');
    };
    EXPECT_EQ(serials(profit_key::person, u"1001"_s), u"1:100,2:500,9:500"_s);
    EXPECT_EQ(serials(profit_key::person, u"1002"_s), u"4:-333"_s);
    EXPECT_EQ(serials(profit_key::agent, u"2001"_s), u"1:100,2:500,4:-333,9:500"_s);
    EXPECT_EQ(serials(profit_key::ostan, u"فارس"_s), u"4:-333"_s);
    EXPECT_EQ(serials(profit_key::center, u"02"_s), u"4:-333"_s);
    const db::row_set rows = reports::run_profit_invoices(conn(), 1, year(), profit_key::person, u"1001"_s);
    EXPECT_EQ(rows.value_at(0, u"person_sale_name"_s).toString(), u"كريمي علي"_s);
}

// A year of company 2: invoice i (1 to 30,000) of buyer Q(i mod 25,000) on day 15 of month
// i mod 9 + 1, sold for 100 × (i mod 50 + 1) and issued at four fifths, five quarters or the same
// (i mod 3). Buyer Qk lives in city Ck, or in none when k is a multiple of ten. Enough rows that
// the rows are made in parts; the months do not follow the serials.
TEST_P(profit_test, a_year_of_rows_keeps_every_row_in_order_with_its_figures_and_the_totals) {
    db::connection& c = conn();
    constexpr int invoices = 30000, buyers = 25000;
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers = u"WITH RECURSIVE n(k) AS (SELECT %1 UNION ALL SELECT k + 1 FROM n WHERE k < %2) "_s;
    c.exec(numbers.arg(0).arg(buyers - 1) +
           u"INSERT INTO file_person (serial, family, name, laghab, char_name, ostan, city, no_person, company) "
           "SELECT 'Q' || k, 'F' || k, '', '', 'x', '', CASE WHEN k % 10 = 0 THEN '' ELSE 'C' || k END, 1, 2 FROM n"_s);
    const QString day = u"'1403/0' || (k % 9 + 1) || '/15'"_s;
    c.exec(numbers.arg(1).arg(invoices) +
           u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) SELECT k, 1, '', %2, 1, 0, 0, 'Q' || (k % %3), '', '', k + 100000, "
           "100 * (k % 50 + 1), 2 FROM n"_s.arg(date, day).arg(buyers));
    c.exec(numbers.arg(1).arg(invoices) +
           u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) "
           "SELECT k + 100000, 2, %2, 1, 1, 0, (CASE k % 3 WHEN 0 THEN 80 WHEN 1 THEN 125 ELSE 100 END) * "
           "(k % 50 + 1), 2 FROM n"_s.arg(date, day));
    auto sales = [](qint64 i) { return 100 * (i % 50 + 1); };
    auto cost = [](qint64 i) { return (i % 3 == 0 ? 80 : i % 3 == 1 ? 125 : 100) * (i % 50 + 1); };
    qint64 all_sales = 0, all_cost = 0;
    for (qint64 i = 1; i <= invoices; ++i) {
        all_sales += sales(i);
        all_cost += cost(i);
    }
    const QString all = u"%1 %2 %3"_s.arg(all_sales).arg(all_cost).arg(all_sales - all_cost);
    // The figures of buyer k's invoices (k, k + buyers, ...): sales, cost, margin and profit.
    auto buyer_figures = [&](qint64 k) {
        qint64 a = 0, b = 0;
        for (qint64 i = k; i <= invoices; i += buyers)
            if (i > 0) {
                a += sales(i);
                b += cost(i);
            }
        return u"%1 %2 %3 %4"_s.arg(a).arg(b).arg(reports::profit_margin(QString::number(a), QString::number(b)))
            .arg(a - b);
    };

    const reports::profit_result r = reports::run_profit(c, 2, year(), profit_key::factor);
    std::vector<qint64> order;
    for (qint64 i = 1; i <= invoices; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [](qint64 a, qint64 b) { return a % 9 < b % 9; });
    ASSERT_EQ(r.rows.record_count(), invoices);
    int wrong = 0;
    for (int at = 0; at < invoices && wrong < 5; ++at) {
        const qint64 i = order[size_t(at)];
        const QString expected = u"%1 Q%2 %3 %4 %5 %6"_s.arg(i).arg(i % buyers).arg(sales(i)).arg(cost(i))
                                     .arg(i % 3 == 0 ? u"20"_s : i % 3 == 1 ? u"-25"_s : u"0"_s)
                                     .arg(sales(i) - cost(i));
        const QString got = r.rows.value_at(at, u"serial"_s).toString() + u' ' +
                            r.rows.value_at(at, u"person"_s).toString() + u' ' + figures_at(r.rows, at);
        if (got != expected) {
            ++wrong;
            ADD_FAILURE() << "row " << at << ": " << got.toStdString() << " instead of " << expected.toStdString();
        }
    }
    EXPECT_EQ(totals(r), all);

    // By city: the buyers without one count in the totals only.
    const reports::profit_result cities = reports::run_profit(c, 2, year(), profit_key::city);
    EXPECT_EQ(cities.rows.record_count(), buyers - buyers / 10);
    EXPECT_EQ(totals(cities), all);
    QString previous;
    wrong = 0;
    for (int at = 0; at < cities.rows.record_count() && wrong < 5; ++at) {
        const QString city = cities.rows.value_at(at, u"city"_s).toString();
        const qint64 k = city.mid(1).toLongLong();
        const QString expected = buyer_figures(k);
        const QString got = figures_at(cities.rows, at);
        if (!city.startsWith(u'C') || k % 10 == 0 || city <= previous || got != expected) {
            ++wrong;
            ADD_FAILURE() << "row " << at << ": " << city.toStdString() << " " << got.toStdString() << " after "
                          << previous.toStdString();
        }
        previous = city;
    }

    // By buyer: every buyer has a row, in the order of the codes' bytes, its invoices summed
    // wherever they are stored.
    const reports::profit_result by_buyer = reports::run_profit(c, 2, year(), profit_key::person);
    EXPECT_EQ(by_buyer.rows.record_count(), buyers);
    EXPECT_EQ(totals(by_buyer), all);
    previous.clear();
    wrong = 0;
    for (int at = 0; at < by_buyer.rows.record_count() && wrong < 5; ++at) {
        const QString buyer = by_buyer.rows.value_at(at, u"serial"_s).toString();
        const qint64 k = buyer.mid(1).toLongLong();
        const QString expected = buyer_figures(k);
        const QString got = figures_at(by_buyer.rows, at);
        if (!buyer.startsWith(u'Q') || buyer.toUtf8() <= previous.toUtf8() ||
            by_buyer.rows.value_at(at, u"person"_s).toString() != buyer || got != expected) {
            ++wrong;
            ADD_FAILURE() << "row " << at << ": " << buyer.toStdString() << " " << got.toStdString() << " after "
                          << previous.toStdString();
        }
        previous = buyer;
    }
}

TEST_P(profit_test, the_months_hold_their_invoices_whatever_the_period) {
    const db::row_set m = reports::run_profit_months(conn(), 1);
    ASSERT_EQ(m.record_count(), 12);
    auto row = [&](int i) {
        return QStringList{m.value_at(i, u"col3"_s).toString(), m.value_at(i, u"col2"_s).toString(),
                           m.value_at(i, u"darcad"_s).toString(), m.value_at(i, u"col1"_s).toString()}
            .join(u' ');
    };
    EXPECT_EQ(m.value_at(0, u"col4"_s).toString(), u"فروردين "_s);
    EXPECT_EQ(m.value_at(11, u"col4"_s).toString(), u"اسفند"_s);
    EXPECT_EQ(row(0), u"1000 900 10 100"_s);
    EXPECT_EQ(row(1), u"2000 1500 25 500"_s);
    EXPECT_EQ(row(2), u"3 2 33.33 1"_s);
    EXPECT_EQ(row(3), u"0 0 0 0"_s);
    EXPECT_EQ(row(6), u"2000 2332 -16.6 -332"_s);
    EXPECT_EQ(row(7), u"100 50 50 50"_s);
}

// A year of company 3 over many pages of both tables: invoice k (1 to 4,000) of 'mm/dd' k mod 12 + 1
// and k mod 31 + 1 (day 31 belongs to no month after the sixth), sold for k, by_pass when k is a
// multiple of 17, and issued on issue k / 2 (two invoices to an issue). Issue j costs 3j + 1, is
// not accounting-final when j is a multiple of 13, and has a second row costing 5 when j is a
// multiple of 7; company 4 holds an issue of each serial that is a multiple of 5, at 1000. An
// invoice counts once for each counted row of its issue, with the cost of that row.
TEST_P(profit_test, the_months_join_each_invoice_to_every_row_of_its_issue_wherever_they_are_stored) {
    db::connection& c = conn();
    constexpr int invoices = 4000, first_issue = 600000;
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers = u"WITH RECURSIVE n(k) AS (SELECT %1 UNION ALL SELECT k + 1 FROM n WHERE k < %2) "_s;
    auto two_digits = [](const QString& e) { return u"CASE WHEN %1 < 10 THEN '0' ELSE '' END || (%1)"_s.arg(e); };
    c.exec(numbers.arg(1).arg(invoices) +
           u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, person_sale, center, "
           "sanad_stock, sum_amount, company) SELECT k, 1, '', '1403/' || %2 || '/' || %3, 1, 0, "
           "CASE WHEN k % 17 = 0 THEN 1 ELSE 0 END, '', '', '', %4 + k / 2, k, 3 FROM n"_s
               .arg(date, two_digits(u"k % 12 + 1"_s), two_digits(u"k % 31 + 1"_s))
               .arg(first_issue));
    const QString issue =
        u"INSERT INTO stock_book (serial, no_sanad, %1, final, final_acc, batel, sum_amount, company) SELECT %2 + k, 2, "
        "'1403/01/01', 1, %3, 0, %4, %5 FROM n WHERE %6"_s;
    c.exec(numbers.arg(0).arg(invoices / 2) +
           issue.arg(date).arg(first_issue).arg(u"CASE WHEN k % 13 = 0 THEN 0 ELSE 1 END"_s, u"3 * k + 1"_s, u"3"_s,
                                                u"1 = 1"_s));
    c.exec(numbers.arg(0).arg(invoices / 2) +
           issue.arg(date).arg(first_issue).arg(u"1"_s, u"5"_s, u"3"_s, u"k % 7 = 0"_s));
    c.exec(numbers.arg(0).arg(invoices / 2) +
           issue.arg(date).arg(first_issue).arg(u"1"_s, u"1000"_s, u"4"_s, u"k % 5 = 0"_s));
    qint64 sales[12] = {}, cost[12] = {};
    for (qint64 k = 1; k <= invoices; ++k) {
        const int month = int(k % 12) + 1, day = int(k % 31) + 1;
        if (k % 17 == 0 || (month > 6 && day == 31)) continue;
        const qint64 j = k / 2;
        for (const auto& [counted, amount] : {std::pair{j % 13 != 0, 3 * j + 1}, std::pair{j % 7 == 0, qint64(5)}})
            if (counted) {
                sales[month - 1] += k;
                cost[month - 1] += amount;
            }
    }
    const db::row_set m = reports::run_profit_months(c, 3);
    ASSERT_EQ(m.record_count(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(QStringList({m.value_at(i, u"col3"_s).toString(), m.value_at(i, u"col2"_s).toString(),
                               m.value_at(i, u"col1"_s).toString()})
                      .join(u' '),
                  u"%1 %2 %3"_s.arg(sales[i]).arg(cost[i]).arg(sales[i] - cost[i]));
    }
}

// Rankings count every final invoice of the period whether or not it has an issue; by_pass,
// unfinished invoices and returns count nowhere.
TEST_P(profit_test, best_items_and_buyers_keep_the_first_rows_of_their_ranking) {
    const QString from = u"1403/01/01"_s, to = u"1403/12/29"_s;
    db::row_set r = reports::best_parts(conn(), 1, from, to, 10);
    ASSERT_EQ(r.record_count(), 3);
    EXPECT_EQ(r.value_at(0, u"part"_s).toString() + r.value_at(0, u"quantity"_s).toString(), u"P12"_s);
    EXPECT_EQ(r.value_at(2, u"part"_s).toString() + r.value_at(2, u"quantity"_s).toString(), u"P21"_s);
    EXPECT_EQ(reports::best_parts(conn(), 1, from, to, 2).record_count(), 2);
    EXPECT_EQ(reports::best_parts(conn(), 1, from, to, 0).record_count(), 0);
    r = reports::best_persons(conn(), 1, from, to, 2);
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(r.value_at(0, u"person_name"_s).toString(), u"احمدي علي"_s);
    EXPECT_EQ(r.value_at(0, u"sum_amount"_s).toString(), u"4200"_s);
    EXPECT_EQ(r.value_at(1, u"sum_amount"_s).toString(), u"1403"_s);
    // Empty marks are unset marks: invoice 1 with neither still counts, by_pass invoice 9 without
    // a cancellation mark still does not.
    conn().exec(u"UPDATE sale_book SET batel = NULL, by_pass = NULL WHERE serial = 1 AND no_sanad = 1"_s);
    conn().exec(u"UPDATE sale_book SET batel = NULL WHERE serial = 9"_s);
    r = reports::best_parts(conn(), 1, from, to, 10);
    ASSERT_EQ(r.record_count(), 3);
    EXPECT_EQ(r.value_at(0, u"part"_s).toString() + r.value_at(0, u"quantity"_s).toString(), u"P12"_s);
    EXPECT_EQ(r.value_at(2, u"part"_s).toString() + r.value_at(2, u"quantity"_s).toString(), u"P21"_s);
    r = reports::best_persons(conn(), 1, from, to, 2);
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(r.value_at(0, u"sum_amount"_s).toString(), u"4200"_s);
    // A buyer whose name parts differ from 1001's (family "احمدي علي", no name) is a buyer of his
    // own, though both names read "احمدي علي".
    conn().exec(u"INSERT INTO file_person (serial, family, name, laghab, char_name, no_person, company) "
                "VALUES ('1004', 'احمدي علي', '', '', 'ا', 1, 1)"_s);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, sum_amount, "
                "company) VALUES (30, 1, '130', '1403/05/01', 1, 0, 0, '1004', 50, 1)"_s.arg(conn().sql().quote(u"date"_s)));
    r = reports::best_persons(conn(), 1, from, to, 10);
    ASSERT_GE(r.record_count(), 2);
    EXPECT_EQ(r.value_at(0, u"sum_amount"_s).toString(), u"4200"_s);
    EXPECT_EQ(r.value_at(r.record_count() - 1, u"person_name"_s).toString(), u"احمدي علي"_s);
    EXPECT_EQ(r.value_at(r.record_count() - 1, u"sum_amount"_s).toString(), u"50"_s);
}

// The buyers' ranking over many invoices of its own (each part of a read in parts meets every
// buyer): 3001 has two person rows, 3002 one, 3003 none; a quarter of the invoices are 3002's of
// smaller amounts. A code's invoices count under each of its rows, a code without a row nowhere,
// and equal totals rank by name.
TEST_P(profit_test, the_buyers_ranking_counts_each_code_under_every_row_of_it) {
    db::connection& c = conn();
    c.exec(u"DELETE FROM sale_book WHERE company = 1"_s);
    for (const auto& [serial, family, name] : {std::tuple{"3001", "كريمي", "زهرا"}, std::tuple{"3001", "كريمي", "رضا"},
                                               std::tuple{"3002", "نادري", ""}})
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES (?, ?, ?, '', 1)"_s,
               {QString::fromUtf8(serial), QString::fromUtf8(family), QString::fromUtf8(name)});
    const char* buyers[] = {"3001", "3002", "3003", "3002"};
    for (int i = 0; i < 40; ++i)
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, sum_amount, "
               "sum_amount_f, company) VALUES (?, 1, ?, '1403/05/01', 1, 0, 0, ?, ?, ?, 1)"_s.arg(c.sql().quote(u"date"_s)),
               {200 + i, QString::number(200 + i), QString::fromUtf8(buyers[i % 4]), i % 4 == 3 ? 5 : 10,
                i % 4 == 3 ? 6 : 11});
    auto listed = [&](int count) {
        const db::row_set r = reports::best_persons(c, 1, u"1403/01/01"_s, u"1403/12/29"_s, count);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << QStringList{r.value_at(i, u"sum_amount_f"_s).toString(), r.value_at(i, u"sum_amount"_s).toString(),
                               r.value_at(i, u"person_name"_s).toString()}
                       .join(u' ');
        return out.join(u"; "_s);
    };
    EXPECT_EQ(listed(10), u"170 150 نادري; 110 100 كريمي رضا; 110 100 كريمي زهرا"_s);
    EXPECT_EQ(listed(2), u"170 150 نادري; 110 100 كريمي رضا"_s);
}

// The items' ranking over many invoices of its own, their serials spread wide (each range of a
// read in ranges meets every item): Q1 has two item rows, Q2 one, Q3 none; Q2's lines are stored
// with blanks after the code, which join its item on PostgreSQL; a quarter of the lines hold a
// fraction. A code's lines count under each of its rows, a code without a row nowhere, and equal
// sums rank by code, then name.
TEST_P(profit_test, the_items_ranking_counts_each_code_under_every_row_of_it) {
    db::connection& c = conn();
    c.exec(u"DELETE FROM sale_book WHERE company = 1"_s);
    c.exec(u"DELETE FROM sale_book_radif WHERE company = 1"_s);
    for (const auto& [number, name] : {std::pair{"Q1", "پيچ"}, std::pair{"Q1", "مهره"}, std::pair{"Q2", "واشر"},
                                       std::pair{"Q4", "فنر"}})
        c.exec(u"INSERT INTO stock_part (number, name, company) VALUES (?, ?, 1)"_s,
               {QString::fromLatin1(number), QString::fromUtf8(name)});
    const char* parts[] = {"Q1", "Q2  ", "Q3", "Q4"};
    for (int i = 0; i < 40; ++i) {
        const qint64 serial = 1 + qint64(i) * 997;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, by_pass, person, sum_amount, "
               "company) VALUES (?, 1, ?, '1403/05/01', 1, 0, 0, '1001', 10, 1)"_s.arg(c.sql().quote(u"date"_s)),
               {serial, QString::number(serial)});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, fee, amount, company) "
               "VALUES (?, 1, 1, ?, ?, 1, 1, 1)"_s,
               {serial, QString::fromLatin1(parts[i % 4]), i % 4 == 3 ? QVariant(0.25) : QVariant(1)});
    }
    auto listed = [&](int count) {
        const db::row_set r = reports::best_parts(c, 1, u"1403/01/01"_s, u"1403/12/29"_s, count);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << QStringList{r.value_at(i, u"quantity"_s).toString(), r.value_at(i, u"part"_s).toString(),
                               r.value_at(i, u"part_name"_s).toString()}
                       .join(u' ');
        return out.join(u"; "_s);
    };
    // On PostgreSQL the fixed-width line codes compare without their blanks at the end; SQLite
    // compares the texts as stored.
    EXPECT_EQ(listed(10), c.kind() == db::backend::postgres ? u"10 Q1 مهره; 10 Q1 پيچ; 10 Q2 واشر; 2.5 Q4 فنر"_s
                                                            : u"10 Q1 مهره; 10 Q1 پيچ; 2.5 Q4 فنر"_s);
    EXPECT_EQ(listed(2), u"10 Q1 مهره; 10 Q1 پيچ"_s);
}

// Warehouse 1: P1 10 in, 4 out; P3 2.5 in. Warehouse 2: P1 1 in. Prices: P1 1000 (last 1200),
// P3 3000 (last 2999): 6 × 1000 + 2.5 × 3000 = 13,500 and 7,200 + 7,497.5 → 7,498 = 14,698.
TEST_P(profit_test, stock_is_valued_item_by_item_at_the_recorded_or_last_sale_price) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {u"stock_stock"_s});
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار يك', 1)"_s);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('2', 'انبار دو', 1)"_s);
    c.exec(u"UPDATE stock_part SET price = 1000, last_sale = 1200 WHERE number = 'P1'"_s);
    c.exec(u"UPDATE stock_part SET price = 3000, last_sale = 2999 WHERE number = 'P3'"_s);
    const QString date = c.sql().quote(u"date"_s);
    struct doc {
        qint64 serial;
        int kind;
        const char* stock;
        const char* day;
    };
    for (const doc& d : {doc{100, 1, "1", "1403/01/01"}, {101, 2, "1", "1403/02/01"}, {102, 1, "2", "1403/01/05"},
                         {103, 1, "2", "1403/09/01"}})
        c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, stock, final, batel, company) VALUES (?, ?, ?, ?, 1, 0, 1)"_s
                   .arg(date),
               {d.serial, d.kind, QString::fromLatin1(d.day), QString::fromLatin1(d.stock)});
    auto line = [&](qint64 serial, int kind, const char* part, double in, double out) {
        c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, o_quantity, company) "
               "VALUES (?, ?, ?, ?, ?, 1)"_s,
               {serial, kind, QString::fromLatin1(part), in, out});
    };
    line(100, 1, "P1", 10, 0);
    line(100, 1, "P3", 2.5, 0);
    line(101, 2, "P1", 0, 4);
    line(102, 1, "P1", 1, 0);
    line(103, 1, "P1", 50, 0);  // after the date
    reports::stock_value_filters f;
    f.date_to = u"1403/06/31"_s;
    auto amount = [](const reports::stock_value_result& r, const QString& stock) {
        for (int i = 0; i < r.rows.record_count(); ++i)
            if (r.rows.value_at(i, u"stock"_s).toString() == stock) return r.rows.value_at(i, u"amount"_s).toString();
        return u"(no row)"_s;
    };
    reports::stock_value_result r = reports::stock_value(c, 1, f);
    EXPECT_EQ(amount(r, u"1"_s), u"13500"_s);
    EXPECT_EQ(amount(r, u"2"_s), u"1000"_s);
    EXPECT_EQ(r.total, u"14500"_s);
    f.last_price = true;
    r = reports::stock_value(c, 1, f);
    EXPECT_EQ(amount(r, u"1"_s), u"14698"_s);
    EXPECT_EQ(r.total, u"15898"_s);
    f.part_pattern = u"P3"_s;
    EXPECT_EQ(reports::stock_value(c, 1, f).total, u"7498"_s);
}

// Forty receipts, spread over every part of a read in parts: of each four, one in warehouse 2 (two
// rows of one name), one in "1 " (no row of its own) and two in "1"; of the last two, one is
// cancelled and one not final (neither counts). Each brings 0.25 of P1 (price 3), 0.5 of P4 (two rows: 7, and 10 of class "ب")
// and, in warehouse 2, 5 of X9 (no item row). The stock of each warehouse code, name, item and
// price is valued once, rounded half to even: "1" P1 4.5 × 3 → 14, P4 9 × 7 + 9 × 10; "1 " P1
// 2.5 × 3 → 8, P4 35 + 50; warehouse 2 counted once per row: P1 5 × 3, P4 70 + 100.
TEST_P(profit_test, stock_is_summed_per_warehouse_item_and_price_before_it_is_valued) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {u"stock_stock"_s});
    c.exec(u"DELETE FROM stock_book_radif"_s);
    c.exec(u"DELETE FROM stock_book"_s);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار يك', 1), ('2', 'انبار دو', 1), "
           "('2', 'انبار دو', 1)"_s);
    c.exec(u"UPDATE stock_part SET price = 3 WHERE number = 'P1'"_s);
    c.exec(u"INSERT INTO stock_part (number, name, unit, price, tabag, company) VALUES "
           "('P4', 'كالا 4', 'عدد', 7, '', 1), ('P4', 'كالا 4', 'عدد', 10, 'ب', 1)"_s);
    const QString date = c.sql().quote(u"date"_s);
    const char* stocks[] = {"2", "1 ", "1", "1"};
    for (int i = 0; i < 40; ++i) {
        c.exec(u"INSERT INTO stock_book (serial, no_sanad, %1, stock, final, batel, company) "
               "VALUES (?, 1, '1403/03/01', ?, ?, ?, 1)"_s.arg(date),
               {500 + i, QString::fromLatin1(stocks[i % 4]), i == 39 ? 0 : 1, i == 38 ? 1 : 0});
        for (const auto& [part, in] : {std::pair{u"P1"_s, 0.25}, std::pair{u"P4"_s, 0.5}, std::pair{u"X9"_s, 5.0}})
            if (i % 4 == 0 || part != u"X9"_s)
                c.exec(u"INSERT INTO stock_book_radif (serial, no_sanad, part, i_quantity, company) VALUES (?, 1, ?, ?, 1)"_s,
                       {500 + i, part, in});
    }
    auto listed = [&](const QString& tabag) {
        reports::stock_value_filters f;
        f.date_to = u"1403/12/29"_s;
        f.tabag = tabag;
        const reports::stock_value_result r = reports::stock_value(c, 1, f);
        QStringList out;
        for (int i = 0; i < r.rows.record_count(); ++i)
            out << QStringList{r.rows.value_at(i, u"stock"_s).toString(), r.rows.value_at(i, u"stock_name"_s).toString(),
                               r.rows.value_at(i, u"amount"_s).toString()}
                       .join(u' ');
        return (out.join(u"; "_s) + u" = "_s + r.total).toStdString();
    };
    EXPECT_EQ(listed({}), "1 انبار يك 260; 2 انبار دو 185 = 445");
    EXPECT_EQ(listed(u"ب"_s), "1 انبار يك 140; 2 انبار دو 100 = 240");
}

ZAVLIN_BOTH_BACKENDS(profit_test);

}  // namespace

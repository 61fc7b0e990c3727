// The periodic turnover (per item and grouped) and the item cardex against hand-worked figures,
// on both back-ends.
//
// The book fixture (book_fixture.h) plus:
//   a return of this year's sale (kind 7, 1403/03/05, buyer 1002, warehouse 2) P1 -1 x 1100
//   invoice 4 (1403/03/10, buyer 1002, warehouse 1) P1 1.5 x 1200 = 1800
//   invoice 5 (1403/03/12) cancelled, P1 9
//   discounts 60 + 40 on invoice 1's P1 line; classes P1 and P3 "الف", P2 "ب"; mix 7 = {P3}
//
// Sales turnover, 1403/02/01 to 1403/12/29 (before / within / returned / net):
//   P1 quantity 2 / 4.5 / 1 / 5.5, amount 2000 / 5100 / 1100 / 6000
//   P2 quantity 1 / 0 / 0 / 1,     amount 5000 / 0 / 0 / 5000
//   P3 quantity 0 / 0.5 / 0 / 0.5, amount 0 / 1500 / 0 / 1500
//   totals 3 / 5 / 1 / 7 and 7000 / 6600 / 1100 / 12500
// The kind-5 return, the unfinished invoice 3, the cancelled invoice 5 and the pro-forma count
// nowhere.
#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "book_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/cardex_query.h"
#include "reports/comparison_query.h"
#include "reports/turnover_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

using reports::cardex_filters;
using reports::turn_filters;
using reports::turn_key;

void header(db::connection& c, qint64 serial, int kind, const QString& date, const QString& person,
            const QString& stock, int batel = 0) {
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
           "VALUES (?, ?, ?, ?, 1, ?, ?, ?, '01', 1)"_s.arg(c.sql().quote(u"date"_s)),
           {serial, kind, QString::number(serial), date, batel, person, stock});
}

void line(db::connection& c, qint64 serial, int kind, const QString& part, double quantity, double fee,
          double amount) {
    c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
           "sum_takhfif_row, sum_mandeh, company) SELECT ?, ?, 1, %1, ?, ?, ?, ?, 0, ?, 1 FROM sale_book "
           "WHERE serial = ? AND no_sanad = ? AND company = 1"_s.arg(c.sql().quote(u"date"_s)),
           {serial, kind, part, quantity, fee, amount, amount, serial, kind});
}

class turnover_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        db::connection& c = conn();
        book_test::create_tables(c);
        masterdata_tables();
        book_test::fill_book(c);
        book_test::fill_purchases(c);
        header(c, 1, 7, u"1403/03/05"_s, u"1002"_s, u"2"_s);
        line(c, 1, 7, u"P1"_s, -1, 1100, -1100);
        header(c, 4, 1, u"1403/03/10"_s, u"1002"_s, u"1"_s);
        line(c, 4, 1, u"P1"_s, 1.5, 1200, 1800);
        header(c, 5, 1, u"1403/03/12"_s, u"1001"_s, u"1"_s, 1);
        line(c, 5, 1, u"P1"_s, 9, 1000, 9000);
        c.exec(u"UPDATE sale_book_radif SET takhfif = 60, takhfif_s = 40 WHERE no_sanad = 1 AND serial = 1 AND "
               "radif = 1 AND company = 1"_s);
        c.exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number IN ('P1', 'P3')"_s);
        c.exec(u"UPDATE stock_part SET tabag = 'ب' WHERE number = 'P2'"_s);
        c.exec(u"INSERT INTO stock_part_mix (serial, part, name, company, radif) VALUES (7, 'P3', 'مهره ها', 1, 1)"_s);
    }
    void masterdata_tables();
    static turn_filters period() {
        turn_filters f;
        f.date_from = u"1403/02/01"_s;
        f.date_to = u"1403/12/29"_s;
        return f;
    }
    // The figures of the row whose key column holds `key`, joined: "f_q o_q I_q q | f_a o_a I_a a".
    static QString figures(const db::row_set& rows, const QString& column, const QString& key) {
        for (int i = 0; i < rows.record_count(); ++i) {
            if (rows.value_at(i, column).toString() != key) continue;
            QStringList out;
            for (const char* n : {"f_quantity", "o_quantity", "I_quantity", "quantity"})
                out << rows.value_at(i, QString::fromLatin1(n)).toString();
            out << u"|"_s;
            for (const char* n : {"f_amount", "o_amount", "I_amount", "amount"})
                out << rows.value_at(i, QString::fromLatin1(n)).toString();
            return out.join(u' ');
        }
        return u"(no row)"_s;
    }
};

void turnover_test::masterdata_tables() {
    book_test::create_serial_table(conn());
    masterdata_test::create_tables(conn(), {u"stock_part_mix"_s});
}

TEST_P(turnover_test, item_turnover_matches_the_hand_worked_figures) {
    const reports::turn_result r = reports::run_turnover(conn(), 1, period());
    ASSERT_EQ(r.rows.record_count(), 3);
    EXPECT_EQ(r.rows.value_at(0, u"part"_s).toString(), u"P1"_s);
    EXPECT_EQ(r.rows.value_at(0, u"name"_s).toString(), u"پيچ"_s);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"P1"_s), u"2 4.5 1 5.5 | 2000 5100 1100 6000"_s);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"P2"_s), u"1 0 0 1 | 5000 0 0 5000"_s);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"P3"_s), u"0 0.5 0 0.5 | 0 1500 0 1500"_s);
    const reports::turn_totals& t = r.totals;
    EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.i_quantity, t.quantity, t.f_amount, t.o_amount,
                           t.i_amount, t.amount})
                  .join(u' '),
              u"3 5 1 7 7000 6600 1100 12500"_s);
}

TEST_P(turnover_test, each_filter_of_the_item_turnover_keeps_the_lines_worked_out_by_hand) {
    struct filter_case {
        const char* name;
        std::function<void(turn_filters&)> set;
        int rows;
        const char* p1;  // P1's figures, or "(no row)"
    };
    const filter_case cases[] = {
        // Net of discounts: before and net lose 100, the returned amount stays gross.
        {"with_takhfif", [](turn_filters& f) { f.with_takhfif = true; }, 3, "2 4.5 1 5.5 | 1900 5100 1100 5900"},
        // A line after D2 counts nowhere.
        {"end date", [](turn_filters& f) { f.date_to = u"1403/03/06"_s; }, 3, "2 3 1 4 | 2000 3300 1100 4200"},
        // A start after the end puts every sale up to D2 before the period.
        {"start after end", [](turn_filters& f) { f.date_from = u"1403/12/01"_s; f.date_to = u"1403/03/06"_s; }, 3,
         "5 0 1 4 | 5300 0 1100 4200"},
        {"warehouse", [](turn_filters& f) { f.stock = u"2"_s; }, 2, "0 3 1 2 | 0 3300 1100 2200"},
        {"buyer", [](turn_filters& f) { f.person = u"1001"_s; }, 2, "2 0 0 2 | 2000 0 0 2000"},
        {"class", [](turn_filters& f) { f.tabag = u"ب"_s; }, 1, "(no row)"},
        {"code pattern", [](turn_filters& f) { f.part_pattern = u"P1%"_s; }, 1, "2 4.5 1 5.5 | 2000 5100 1100 6000"},
        {"percent alone", [](turn_filters& f) { f.part_pattern = u"%"_s; }, 3, "2 4.5 1 5.5 | 2000 5100 1100 6000"},
        {"mix", [](turn_filters& f) { f.mix = u"7"_s; }, 1, "(no row)"},
        // Typed text stays a value: nothing matches, nothing breaks.
        {"quote in a code", [](turn_filters& f) { f.part_pattern = u"P1' OR '1'='1"_s; }, 0, "(no row)"},
    };
    for (const filter_case& fc : cases) {
        SCOPED_TRACE(fc.name);
        turn_filters f = period();
        fc.set(f);
        const reports::turn_result r = reports::run_turnover(conn(), 1, f);
        EXPECT_EQ(r.rows.record_count(), fc.rows);
        EXPECT_EQ(figures(r.rows, u"part"_s, u"P1"_s), QString::fromUtf8(fc.p1));
    }
}

TEST_P(turnover_test, purchase_turnover_counts_purchases_and_this_years_purchase_returns) {
    turn_filters f;
    f.side = reports::report_side::kharid;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/12/29"_s;
    const reports::turn_result r = reports::run_turnover(conn(), 1, f);
    // Invoice 202 is cancelled, 203 unfinished and the kind-6 return is of an earlier year.
    ASSERT_EQ(r.rows.record_count(), 2);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"P1"_s), u"0 4 0 4 | 0 3600 0 3600"_s);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"P3"_s), u"0 1 0 1 | 0 2500 0 2500"_s);
    EXPECT_EQ(r.totals.amount, u"6100"_s);
}

// Purchases are selected by the document's date and summed by the line's: a line dated after D2
// on a purchase dated up to D2 adds to no figure, yet its item (and its lot, class or warehouse)
// keeps a row of zeros. Here purchase 204 (1403/05/01) holds a P2 line of lot L9 dated 1403/07/01.
TEST_P(turnover_test, purchase_line_after_the_period_keeps_its_keys_row_of_zeros) {
    header(conn(), 204, 2, u"1403/05/01"_s, u"1002"_s, u"2"_s);
    line(conn(), 204, 2, u"P2"_s, 3, 700, 2100);
    conn().exec(u"UPDATE sale_book_radif SET %1 = '1403/07/01', lot_number = 'L9' WHERE no_sanad = 2 AND "
                "serial = 204 AND company = 1"_s.arg(conn().sql().quote(u"date"_s)));
    turn_filters f;
    f.side = reports::report_side::kharid;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/06/01"_s;
    const struct {
        turn_key key;
        const char* column;
        const char* value;
    } cases[] = {{turn_key::part, "part", "P2"},
                 {turn_key::part_lot, "lot_number", "L9"},
                 {turn_key::tabag, "tabag", "ب"},
                 {turn_key::stock, "stock", "2"}};
    // Also when the period starts after it ends (the line, before the start, is still after D2).
    for (const QString& start : {u"1403/01/01"_s, u"1403/08/01"_s})
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(k.column) + " from " + start.toStdString());
            f.date_from = start;
            const reports::turn_result r = reports::run_turnover(conn(), 1, f, k.key);
            EXPECT_EQ(figures(r.rows, QString::fromLatin1(k.column), QString::fromUtf8(k.value)),
                      u"0 0 0 0 | 0 0 0 0"_s);
            EXPECT_EQ(r.totals.amount, u"6100"_s);
        }
}

TEST_P(turnover_test, grouped_turnovers_add_up_per_class_warehouse_buyer_and_centre) {
    struct group_case {
        turn_key key;
        const char* column;
        const char* value;
        const char* figures;
    };
    const group_case cases[] = {
        {turn_key::tabag, "tabag", "الف", "2 5 1 6 | 2000 6600 1100 7500"},
        {turn_key::tabag, "tabag", "ب", "1 0 0 1 | 5000 0 0 5000"},
        {turn_key::stock, "stock", "1", "3 1.5 0 4.5 | 7000 1800 0 8800"},
        {turn_key::stock, "stock", "2", "0 3.5 1 2.5 | 0 4800 1100 3700"},
        {turn_key::person, "person", "1001", "3 0 0 3 | 7000 0 0 7000"},
        {turn_key::person, "person", "1002", "0 5 1 4 | 0 6600 1100 5500"},
        {turn_key::center, "center", "01", "3 5 1 7 | 7000 6600 1100 12500"},
    };
    for (const group_case& g : cases) {
        SCOPED_TRACE(std::string(g.column) + " " + g.value);
        const reports::turn_result r = reports::run_turnover(conn(), 1, period(), g.key);
        EXPECT_EQ(figures(r.rows, QString::fromLatin1(g.column), QString::fromUtf8(g.value)),
                  QString::fromUtf8(g.figures));
        EXPECT_EQ(r.totals.amount, u"12500"_s);
    }
    // Items without a group have no row.
    EXPECT_TRUE(reports::run_turnover(conn(), 1, period(), turn_key::band).rows.empty());
    const reports::turn_result stocks = reports::run_turnover(conn(), 1, period(), turn_key::stock);
    EXPECT_EQ(stocks.rows.value_at(1, u"stock_name"_s).toString(), u"انبار دو"_s);
    const reports::turn_result persons = reports::run_turnover(conn(), 1, period(), turn_key::person);
    EXPECT_EQ(persons.rows.value_at(0, u"person_name"_s).toString(), u"احمدي علي"_s);
}

// The turnovers by buyer and by centre add large figures exactly, gross and net of the line
// discounts: invoice 6 (1403/04/01, buyer 1001) sells P2 23456789.75 for 9876543210123 less the
// discounts 1000000000 and 7, and return 3 (1403/05/01, buyer 1001) takes back P2 1 for
// -5000000000 less a discount of 3, which the returned amount, gross, leaves out. (Quantities in
// hundredths and amounts beyond 2^31 and 10^9.)
TEST_P(turnover_test, grouped_turnovers_add_large_figures_exactly_gross_and_net) {
    db::connection& c = conn();
    header(c, 6, 1, u"1403/04/01"_s, u"1001"_s, u"1"_s);
    line(c, 6, 1, u"P2"_s, 1, 1, 1);
    header(c, 3, 7, u"1403/05/01"_s, u"1001"_s, u"1"_s);
    line(c, 3, 7, u"P2"_s, -1, 1, -1);
    c.exec(u"UPDATE sale_book_radif SET quantity = ?, amount = ?, takhfif = ?, takhfif_s = ? WHERE no_sanad = 1 AND "
           "serial = 6 AND company = 1"_s,
           {u"23456789.75"_s, qint64(9876543210123), qint64(1000000000), qint64(7)});
    c.exec(u"UPDATE sale_book_radif SET amount = ?, takhfif = 3 WHERE no_sanad = 7 AND serial = 3 AND company = 1"_s,
           {qint64(-5000000000)});
    struct grouped_case {
        turn_key key;
        const char* column;
        const char* value;
        bool net;
        const char* figures;
    };
    const grouped_case cases[] = {
        {turn_key::person, "person", "1001", false,
         "3 23456789.75 1 23456791.75 | 7000 9876543210123 5000000000 9871543217123"},
        {turn_key::person, "person", "1001", true,
         "3 23456789.75 1 23456791.75 | 6900 9875543210116 5000000000 9870543217013"},
        {turn_key::center, "center", "01", false,
         "3 23456794.75 2 23456795.75 | 7000 9876543216723 5000001100 9871543222623"},
        {turn_key::center, "center", "01", true,
         "3 23456794.75 2 23456795.75 | 6900 9875543216716 5000001100 9870543222513"},
    };
    for (const grouped_case& g : cases) {
        SCOPED_TRACE(std::string(g.column) + (g.net ? " net" : " gross"));
        turn_filters f = period();
        f.with_takhfif = g.net;
        const reports::turn_result r = reports::run_turnover(c, 1, f, g.key);
        EXPECT_EQ(figures(r.rows, QString::fromLatin1(g.column), QString::fromUtf8(g.value)),
                  QString::fromUtf8(g.figures));
    }
}

// A line whose item has no row counts under no key, and the item filters hold under every key.
TEST_P(turnover_test, every_key_leaves_out_lines_of_unknown_items_and_keeps_the_item_filters) {
    line(conn(), 4, 1, u"ZZ"_s, 7, 100, 700);
    const turn_key keys[] = {turn_key::part,   turn_key::tabag, turn_key::stock,    turn_key::person,
                             turn_key::center, turn_key::part_lot, turn_key::part_expire};
    for (turn_key key : keys) {
        SCOPED_TRACE(int(key));
        turn_filters f = period();
        EXPECT_EQ(reports::run_turnover(conn(), 1, f, key).totals.amount, u"12500"_s);
        f.tabag = u"ب"_s;
        const reports::turn_result only = reports::run_turnover(conn(), 1, f, key);
        EXPECT_EQ(only.totals.amount, u"5000"_s);
        EXPECT_EQ(only.totals.quantity, u"1"_s);
    }
}

// The class typed with a trailing blank: the sales turnovers and both attribute turnovers compare
// it trimmed (and find the class), the purchase turnovers and both turnovers by expiry, production
// date and lot as typed (and find none).
TEST_P(turnover_test, the_class_is_compared_trimmed_or_as_typed_by_the_screen) {
    using reports::report_side;
    const struct {
        report_side side;
        turn_key key;
        bool trimmed;
    } cases[] = {{report_side::sale, turn_key::part, true},         {report_side::sale, turn_key::part_dish, true},
                 {report_side::sale, turn_key::part_expire, false}, {report_side::sale, turn_key::part_lot, false},
                 {report_side::kharid, turn_key::part, false},      {report_side::kharid, turn_key::part_dish, true},
                 {report_side::kharid, turn_key::part_tolid, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.side)) + " " + std::to_string(int(c.key)));
        turn_filters f = period();
        f.side = c.side;
        f.tabag = u"الف"_s;
        const reports::turn_result exact = reports::run_turnover(conn(), 1, f, c.key);
        ASSERT_GT(exact.rows.record_count(), 0);
        f.tabag = u"الف "_s;
        const reports::turn_result typed = reports::run_turnover(conn(), 1, f, c.key);
        if (c.trimmed) {
            EXPECT_EQ(typed.rows.record_count(), exact.rows.record_count());
            EXPECT_EQ(typed.totals.amount, exact.totals.amount);
        } else {
            EXPECT_EQ(typed.rows.record_count(), 0);
        }
    }
}

// The item's keys over many invoices (each part of a read in parts meets P7; P8, an item of two
// rows, is only on the first invoice and P9 only on the last): every line counts once under its
// item, class and group, a line of an item of two rows twice.
TEST_P(turnover_test, item_keys_add_every_invoice_of_the_book) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P7"_s, u"كالا 7"_s);
    masterdata_test::add_item(c, u"P8"_s, u"كالا 8"_s);
    masterdata_test::add_item(c, u"P8"_s, u"كالا 8"_s);
    masterdata_test::add_item(c, u"P9"_s, u"كالا 9"_s);
    c.exec(u"UPDATE stock_part SET tabag = 'ج', band = 'G1' WHERE number IN ('P7', 'P8')"_s);
    c.exec(u"UPDATE stock_part SET tabag = 'د', band = 'G1' WHERE number = 'P9'"_s);
    constexpr int invoices = 40;
    for (int i = 0; i < invoices; ++i) {
        const qint64 serial = 100 + i;
        // Even invoices before the period, odd ones within it.
        header(c, serial, 1, i % 2 == 0 ? u"1403/01/10"_s : u"1403/05/10"_s, u"1001"_s, u"1"_s);
        line(c, serial, 1, u"P7"_s, 1, 10, 10);
        if (i == 0) line(c, serial, 1, u"P8"_s, 1, 5, 5);
        if (i == invoices - 1) line(c, serial, 1, u"P9"_s, 1, 3, 3);
    }
    struct key_case {
        turn_key key;
        const char* column;
        const char* value;
        const char* figures;
    };
    const key_case cases[] = {
        {turn_key::part, "part", "P7", "20 20 0 40 | 200 200 0 400"},
        {turn_key::part, "part", "P8", "2 0 0 2 | 10 0 0 10"},
        {turn_key::part, "part", "P9", "0 1 0 1 | 0 3 0 3"},
        {turn_key::tabag, "tabag", "ج", "22 20 0 42 | 210 200 0 410"},
        {turn_key::tabag, "tabag", "د", "0 1 0 1 | 0 3 0 3"},
        {turn_key::band, "band", "G1", "22 21 0 43 | 210 203 0 413"},
    };
    for (const key_case& k : cases) {
        SCOPED_TRACE(std::string(k.column) + " " + k.value);
        const reports::turn_result r = reports::run_turnover(c, 1, period(), k.key);
        EXPECT_EQ(figures(r.rows, QString::fromLatin1(k.column), QString::fromUtf8(k.value)),
                  QString::fromUtf8(k.figures));
    }
}

// The buyer's key over many invoices (each part of a read in parts meets every buyer): buyer 1003
// has two person rows and 1004 none, and P8, an item of two rows, is on 1003's first invoice
// only. Every line counts once under its buyer (a line of P8 twice), once under each row of the
// buyer's code, and a code without a person row has a row of its own without a name.
TEST_P(turnover_test, the_buyer_key_adds_every_invoice_of_the_book_under_each_row_of_its_code) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P8"_s, u"كالا 8"_s);
    masterdata_test::add_item(c, u"P8"_s, u"كالا 8"_s);
    for (const QString& name : {u"رضا"_s, u"زهرا"_s})
        c.exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('1003', 'كريمي', ?, 1)"_s, {name});
    constexpr int invoices = 40;
    const QString buyers[] = {u"1003"_s, u"1004"_s, u"1001"_s};
    for (int i = 0; i < invoices; ++i) {
        const qint64 serial = 100 + i;
        // Even invoices before the period, odd ones within it.
        header(c, serial, 1, i % 2 == 0 ? u"1403/01/10"_s : u"1403/05/10"_s, buyers[i % 3], u"1"_s);
        line(c, serial, 1, u"P1"_s, 1, 10, 10);
        if (i == 0) line(c, serial, 1, u"P8"_s, 1, 5, 5);
    }
    const reports::turn_result r = reports::run_turnover(c, 1, period(), turn_key::person);
    QStringList listed;
    for (int i = 0; i < r.rows.record_count(); ++i)
        listed << r.rows.value_at(i, u"person"_s).toString() + u" "_s + r.rows.value_at(i, u"person_name"_s).toString() +
                      u": "_s + figures(r.rows, u"person"_s, r.rows.value_at(i, u"person"_s).toString());
    // (The two rows of 1003 are compared apart from their order, which their code alone leaves open.)
    listed.sort();
    EXPECT_EQ(listed.join(u"; "_s),
              u"1001 احمدي علي: 10 6 0 16 | 7070 60 0 7130; 1002 رضايي مينا: 0 5 1 4 | 0 6600 1100 5500; "
              "1003 كريمي رضا: 9 7 0 16 | 80 70 0 150; 1003 كريمي زهرا: 9 7 0 16 | 80 70 0 150; "
              "1004 : 6 7 0 13 | 60 70 0 130"_s);
    EXPECT_EQ(r.totals.amount, u"13060"_s);
    EXPECT_EQ(r.totals.f_quantity, u"34"_s);
}

// The buyer's key gives the same rows where the buyers' codes compare in the server's collation,
// as in a database made before the codes compared byte by byte: buyer 1003 of two person rows,
// 1004 of none, and the fixture's buyers 1001 and 1002 with their numbers and letters.
TEST_P(turnover_test, the_buyer_key_gives_the_same_rows_where_the_codes_compare_in_the_servers_collation) {
    db::connection& c = conn();
    for (const QString& name : {u"زهرا"_s, u"رضا"_s})
        c.exec(u"INSERT INTO file_person (serial, family, name, no_person, company) VALUES ('1003', 'كريمي', ?, 4, 1)"_s,
               {name});
    c.exec(u"UPDATE file_person SET char_name = 'ا', no_person = 2 WHERE serial = '1001'"_s);
    for (const auto& [serial, buyer] : {std::pair{7, "1003"}, std::pair{8, "1004"}}) {
        header(c, serial, 1, u"1403/05/10"_s, QString::fromLatin1(buyer), u"1"_s);
        line(c, serial, 1, u"P1"_s, 1, 10, 10);
    }
    // Each row's columns in order (the person's number left out unless `numbers`: a buyer of no
    // number shows as 0 on PostgreSQL, as nothing on SQLite); the rows of one code apart from their
    // order, which the code alone leaves open.
    auto listed = [&](bool numbers) {
        const reports::turn_result r = reports::run_turnover(c, 1, period(), turn_key::person);
        QStringList codes, rows;
        for (int i = 0; i < r.rows.record_count(); ++i) {
            QStringList row;
            for (const QString& n : r.rows.columns())
                if (numbers || n != u"no_person"_s) row << r.rows.value_at(i, n).toString();
            codes << row.front();
            rows << row.join(u' ');
        }
        codes.removeDuplicates();
        rows.sort();
        return codes.join(u' ') + u"; "_s + rows.join(u"; "_s) + u"; "_s + r.totals.amount;
    };
    EXPECT_EQ(listed(false),
              u"1001 1002 1003 1004; 1001 احمدي علي ا 3 0 0 3 7000 0 0 7000; 1002 رضايي مينا  0 5 1 4 0 6600 1100 5500; "
              "1003 كريمي رضا  0 1 0 1 0 10 0 10; 1003 كريمي زهرا  0 1 0 1 0 10 0 10; 1004   0 1 0 1 0 10 0 10; 12530"_s);
    if (GetParam() != db::backend::postgres) return;
    const QString before = listed(true);
    EXPECT_TRUE(before.contains(u"1001 احمدي علي ا 2 3"_s)) << before.toStdString();
    EXPECT_TRUE(before.contains(u"1003 كريمي رضا  4 0"_s)) << before.toStdString();
    for (const auto& [table, column] : {std::pair{"sale_book", "person"}, std::pair{"file_person", "serial"}}) {
        const QString type =
            c.scalar(u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
                     "attname = ?"_s,
                     {QString::fromLatin1(table), QString::fromLatin1(column)})
                .toString();
        c.exec(u"ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 COLLATE \"default\""_s.arg(
            QString::fromLatin1(table), QString::fromLatin1(column), type));
    }
    EXPECT_EQ(listed(true), before) << "codes in the server's collation";
}

// Keys in the order SQL gives texts (bytes: capitals, small letters, then Persian), and
// fractional quantities summed exactly.
TEST_P(turnover_test, rows_follow_the_key_order_and_fractions_add_up_exactly) {
    db::connection& c = conn();
    for (const QString& part : {u"p0"_s, u"P10"_s, u"ب1"_s})
        c.exec(u"INSERT INTO stock_part (number, %1, company) VALUES (?, ?, 1)"_s.arg(c.sql().quote(u"name"_s)),
               {part, u"كالا "_s + part});
    line(c, 4, 1, u"ب1"_s, 0.1, 1000, 100);
    line(c, 4, 1, u"ب1"_s, 0.2, 1000, 200);
    line(c, 4, 1, u"p0"_s, 0.7, 10, 7);
    line(c, 4, 1, u"P10"_s, 1, 10, 10);
    const reports::turn_result r = reports::run_turnover(c, 1, period());
    QStringList order;
    for (int i = 0; i < r.rows.record_count(); ++i) order << r.rows.value_at(i, u"part"_s).toString();
    EXPECT_EQ(order.join(u' '), u"P1 P10 P2 P3 p0 ب1"_s);
    EXPECT_EQ(figures(r.rows, u"part"_s, u"ب1"_s), u"0 0.3 0 0.3 | 0 300 0 300"_s);
    EXPECT_EQ(r.totals.quantity, u"9"_s);
}

// A company of its own whose invoices and returns are numbered 10 to 50, so that a read split at
// the middle of the serials splits it at invoice 30 (on the first side of the split). A's lines
// fall on both sides (invoices 20 and 40, the return 50), B's on invoice 10 only, C's on invoice
// 50 only, D's on invoice 30 only; E has no line; the cancelled invoice 45 counts nowhere. C's
// group and class sort first, so a key of the second side alone keeps its place among the
// others. Period 1403/03/01 to 1403/12/29: invoices 10 and 20 come before it.
TEST_P(turnover_test, item_keys_and_months_count_each_document_once_on_either_side_of_the_middle_serial) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    struct item_row {
        const char* number;
        const char* tabag;
        const char* band;
    };
    for (const item_row& i : {item_row{"A", "T1", "G2"}, item_row{"B", "T1", "G3"}, item_row{"C", "T0", "G1"},
                              item_row{"D", "T2", "G4"}, item_row{"E", "T3", "G0"}}) {
        masterdata_test::add_item(c, QString::fromLatin1(i.number), u"كالا "_s + QString::fromLatin1(i.number), 3);
        c.exec(u"UPDATE stock_part SET tabag = ?, band = ? WHERE number = ? AND company = 3"_s,
               {QString::fromLatin1(i.tabag), QString::fromLatin1(i.band), QString::fromLatin1(i.number)});
    }
    struct document {
        qint64 serial;
        int kind;
        const char* day;
        int batel;
        const char* part;
        double quantity;
        double amount;
    };
    const document documents[] = {
        {10, 1, "1403/01/10", 0, "B", 2, 200},    {20, 1, "1403/02/10", 0, "A", 1, 1000},
        {30, 1, "1403/04/10", 0, "D", 3, 30},     {40, 1, "1403/05/10", 0, "A", 2, 2000},
        {45, 1, "1403/05/20", 1, "A", 9, 9000},   {50, 1, "1403/06/10", 0, "C", 4, 200},
        {50, 7, "1403/06/20", 0, "A", -1, -1000},
    };
    for (const document& d : documents) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, ?, ?, 1, ?, '1001', '1', '01', 3)"_s.arg(date),
               {d.serial, d.kind, QString::number(d.serial), QString::fromLatin1(d.day), d.batel});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
               "sum_takhfif_row, sum_mandeh, company) VALUES (?, ?, 1, ?, ?, ?, 0, ?, 0, 0, 3)"_s.arg(date),
               {d.serial, d.kind, QString::fromLatin1(d.day), QString::fromLatin1(d.part), d.quantity, d.amount});
    }

    struct key_case {
        turn_key key;
        const char* column;
        const char* tabag;  // the class filter ("": none)
        // Each row's key and figures ("f_q o_q I_q q | f_a o_a I_a a"), in order, joined by "; ".
        const char* rows;
        const char* totals;
    };
    const key_case cases[] = {
        {turn_key::part, "part", "",
         "A 1 2 1 2 | 1000 2000 1000 2000; B 2 0 0 2 | 200 0 0 200; C 0 4 0 4 | 0 200 0 200; "
         "D 0 3 0 3 | 0 30 0 30",
         "3 9 1 11 1200 2230 1000 2430"},
        {turn_key::band, "band", "",
         "G1 0 4 0 4 | 0 200 0 200; G2 1 2 1 2 | 1000 2000 1000 2000; G3 2 0 0 2 | 200 0 0 200; "
         "G4 0 3 0 3 | 0 30 0 30",
         "3 9 1 11 1200 2230 1000 2430"},
        {turn_key::tabag, "tabag", "",
         "T0 0 4 0 4 | 0 200 0 200; T1 3 2 1 4 | 1200 2000 1000 2200; T2 0 3 0 3 | 0 30 0 30",
         "3 9 1 11 1200 2230 1000 2430"},
        {turn_key::band, "band", "T1", "G2 1 2 1 2 | 1000 2000 1000 2000; G3 2 0 0 2 | 200 0 0 200",
         "3 2 1 4 1200 2000 1000 2200"},
    };
    turn_filters f;
    f.date_from = u"1403/03/01"_s;
    f.date_to = u"1403/12/29"_s;
    // Read on its own and inside a unit of work (where both halves are read on the one connection).
    for (const bool in_unit : {false, true}) {
        for (const key_case& k : cases) {
            SCOPED_TRACE(std::string(k.column) + " " + k.tabag + (in_unit ? " in a unit of work" : ""));
            f.tabag = QString::fromLatin1(k.tabag);
            std::optional<db::transaction> unit;
            if (in_unit) unit.emplace(c);
            const reports::turn_result r = reports::run_turnover(c, 3, f, k.key);
            unit.reset();
            QStringList rows;
            for (int i = 0; i < r.rows.record_count(); ++i) {
                const QString key = r.rows.value_at(i, QString::fromLatin1(k.column)).toString();
                rows << key + u' ' + figures(r.rows, QString::fromLatin1(k.column), key);
            }
            EXPECT_EQ(rows.join(u"; "_s), QString::fromLatin1(k.rows));
            const reports::turn_totals& t = r.totals;
            EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.i_quantity, t.quantity, t.f_amount, t.o_amount,
                                   t.i_amount, t.amount})
                          .join(u' '),
                      QString::fromLatin1(k.totals));
        }
    }

    // The months per item: "code month:quantity ... =year | month:amount ... =year" (months of no
    // figure left out), in the rows' order.
    struct month_case {
        bool with_returns;
        const char* group;
        const char* rows;
    };
    const month_case months[] = {
        {false, "",
         "A 2:1 5:2 =3 | 2:1000 5:2000 =3000; B 1:2 =2 | 1:200 =200; C 6:4 =4 | 6:200 =200; D 4:3 =3 | 4:30 =30"},
        {true, "",
         "A 2:1 5:2 6:1 =2 | 2:1000 5:2000 6:1000 =2000; B 1:2 =2 | 1:200 =200; C 6:4 =4 | 6:200 =200; "
         "D 4:3 =3 | 4:30 =30"},
        {false, "G2", "A 2:1 5:2 =3 | 2:1000 5:2000 =3000"},
    };
    for (const bool in_unit : {false, true}) {
        for (const month_case& m : months) {
            SCOPED_TRACE(std::string("months ") + (m.with_returns ? "with returns " : "") + m.group +
                         (in_unit ? " in a unit of work" : ""));
            reports::month_filters mf;
            mf.with_returns = m.with_returns;
            mf.group = QString::fromLatin1(m.group);
            std::optional<db::transaction> unit;
            if (in_unit) unit.emplace(c);
            const db::row_set r = reports::scale_month_by_item(c, 3, mf);
            unit.reset();
            QStringList rows;
            for (int i = 0; i < r.record_count(); ++i) {
                QStringList q, a;
                for (int month = 1; month <= 12; ++month) {
                    const QString quantity = r.value_at(i, u"month%1"_s.arg(month)).toString();
                    const QString amount = r.value_at(i, u"month%1_1"_s.arg(month)).toString();
                    if (quantity != u"0"_s) q << u"%1:%2"_s.arg(month).arg(quantity);
                    if (amount != u"0"_s) a << u"%1:%2"_s.arg(month).arg(amount);
                }
                q << u"="_s + r.value_at(i, u"sum_end"_s).toString();
                a << u"="_s + r.value_at(i, u"sum_end_1"_s).toString();
                rows << r.value_at(i, u"part"_s).toString() + u' ' + q.join(u' ') + u" | "_s + a.join(u' ');
            }
            EXPECT_EQ(rows.join(u"; "_s), QString::fromLatin1(m.rows));
        }
    }
}

// A company of its own whose invoices are numbered 1 to 11001, a thousand apart, and a return
// 12001, so that a read in parts of the serials meets K1 and K2 in every part. K1 has two item
// rows of two names, K2 one, K3 no line; K9's lines have no item row. Period 1403/03/01 to
// 1403/12/29: the even invoices come before it. Every line counts once under each item row of its
// code, wherever its document falls.
TEST_P(turnover_test, item_keys_add_the_lines_of_every_part_of_the_serials_under_each_row_of_the_code) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    for (const auto& [number, name] : {std::pair{"K1", "ب"}, std::pair{"K1", "الف"}, std::pair{"K2", "ج"},
                                       std::pair{"K3", "د"}}) {
        masterdata_test::add_item(c, QString::fromLatin1(number), QString::fromUtf8(name), 4);
        c.exec(u"UPDATE stock_part SET band = 'G' WHERE number = ? AND company = 4"_s, {QString::fromLatin1(number)});
    }
    auto document = [&](qint64 serial, int kind, const QString& day, const std::vector<std::pair<QString, int>>& parts) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, ?, ?, 1, 0, '1001', '1', '01', 4)"_s.arg(date),
               {serial, kind, QString::number(serial), day});
        int radif = 0;
        for (const auto& [part, quantity] : parts)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                   "sum_takhfif_row, sum_mandeh, company) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 4)"_s.arg(date),
                   {serial, kind, ++radif, day, part, quantity, quantity * (part == u"K1"_s ? 100 : 25)});
    };
    for (int i = 0; i < 12; ++i) {
        std::vector<std::pair<QString, int>> parts{{u"K1"_s, 1}, {u"K9"_s, 5}};
        if (i % 2 == 1) parts.emplace_back(u"K2"_s, 2);
        document(1 + 1000 * i, 1, i % 2 == 0 ? u"1403/02/10"_s : u"1403/06/10"_s, parts);
    }
    document(12001, 7, u"1403/07/01"_s, {{u"K1"_s, -1}});

    struct key_case {
        turn_key key;
        const char* column;
        // Each row's key and figures ("f_q o_q I_q q | f_a o_a I_a a"), in order, joined by "; ".
        const char* rows;
    };
    const key_case cases[] = {
        {turn_key::part, "name",
         "الف 6 6 1 11 | 600 600 100 1100; ب 6 6 1 11 | 600 600 100 1100; ج 0 12 0 12 | 0 300 0 300"},
        {turn_key::band, "band", "G 12 24 2 34 | 1200 1500 200 2500"},
    };
    turn_filters f;
    f.date_from = u"1403/03/01"_s;
    f.date_to = u"1403/12/29"_s;
    for (const bool in_unit : {false, true}) {
        for (const key_case& k : cases) {
            SCOPED_TRACE(std::string(k.column) + (in_unit ? " in a unit of work" : ""));
            std::optional<db::transaction> unit;
            if (in_unit) unit.emplace(c);
            const reports::turn_result r = reports::run_turnover(c, 4, f, k.key);
            unit.reset();
            QStringList rows;
            for (int i = 0; i < r.rows.record_count(); ++i) {
                QStringList figures;
                for (const QString& n : {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s})
                    figures << r.rows.value_at(i, n).toString();
                figures << u"|"_s;
                for (const QString& n : {u"f_amount"_s, u"o_amount"_s, u"I_amount"_s, u"amount"_s})
                    figures << r.rows.value_at(i, n).toString();
                rows << r.rows.value_at(i, QString::fromLatin1(k.column)).toString() + u' ' + figures.join(u' ');
            }
            EXPECT_EQ(rows.join(u"; "_s), QString::fromUtf8(k.rows));
            const reports::turn_totals& t = r.totals;
            EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.i_quantity, t.quantity, t.f_amount, t.o_amount,
                                   t.i_amount, t.amount})
                          .join(u' '),
                      u"12 24 2 34 1200 1500 200 2500"_s);
        }
    }
}

// The buyer's key over invoices far apart in serial: in each thousand of the serials of company 4,
// invoice 1 + 1000 i is B1's and 2 + 1000 i B2's (i odd) or B3's (i even), each of one line whose
// amount is 10^i, so that a part of the serials left out or counted twice shows in the figures'
// digits; return 12001 takes back B1's line of 10^12. B1 has two person rows, B2 one, B3 none.
// Purchase 3 + 1000 i of B1 (7 of 7 * 10^i) and invoices of company 5 of the same buyers lie among
// them and count nowhere in the sales, the invoices nowhere in the purchases. Period 1403/03/01 to
// 1403/12/29: the even documents come before it.
TEST_P(turnover_test, buyer_key_adds_the_documents_of_every_part_of_the_serials_under_each_person_row) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    masterdata_test::add_item(c, u"K1"_s, u"كالا"_s, 4);
    masterdata_test::add_item(c, u"K1"_s, u"كالا"_s, 5);
    for (const auto& [serial, family, name, company] :
         {std::tuple{"B1", "كريمي", "زهرا", 4}, std::tuple{"B1", "كريمي", "رضا", 4}, std::tuple{"B2", "احمدي", "علي", 4},
          std::tuple{"B3", "ديگر", "شركت", 5}})
        c.exec(u"INSERT INTO file_person (serial, family, name, company) VALUES (?, ?, ?, ?)"_s,
               {QString::fromLatin1(serial), QString::fromUtf8(family), QString::fromUtf8(name), company});
    auto document = [&](qint64 serial, int kind, const QString& day, const QString& buyer, int quantity, qint64 amount,
                        int company) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, ?, ?, 1, 0, ?, '1', '01', ?)"_s.arg(date),
               {serial, kind, QString::number(serial), day, buyer, company});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
               "sum_takhfif_row, sum_mandeh, company) VALUES (?, ?, 1, ?, 'K1', ?, 0, ?, 0, 0, ?)"_s.arg(date),
               {serial, kind, day, quantity, amount, company});
    };
    qint64 power = 1;
    for (int i = 0; i < 12; ++i, power *= 10) {
        const QString day = i % 2 == 0 ? u"1403/02/10"_s : u"1403/06/10"_s;
        document(1 + 1000 * i, 1, day, u"B1"_s, 1, power, 4);
        document(2 + 1000 * i, 1, day, i % 2 == 0 ? u"B3"_s : u"B2"_s, 2, power, 4);
        document(3 + 1000 * i, 2, day, u"B1"_s, 7, 7 * power, 4);
        document(1 + 1000 * i, 1, day, u"B1"_s, 5, 5 * power, 5);
    }
    document(12001, 7, u"1403/07/01"_s, u"B1"_s, -1, -power, 4);

    struct side_case {
        reports::report_side side;
        // Each row's buyer, name and figures ("f_q o_q I_q q | f_a o_a I_a a"), in order, and the totals.
        const char* rows;
        const char* totals;
    };
    const side_case cases[] = {
        {reports::report_side::sale,
         "B1 كريمي رضا 6 6 1 11 | 10101010101 101010101010 1000000000000 -888888888889; "
         "B1 كريمي زهرا 6 6 1 11 | 10101010101 101010101010 1000000000000 -888888888889; "
         "B2 احمدي علي 0 12 0 12 | 0 101010101010 0 101010101010; "
         "B3  12 0 0 12 | 10101010101 0 0 10101010101",
         "24 24 2 46 30303030303 303030303030 2000000000000 -1666666666667"},
        {reports::report_side::kharid,
         "B1 كريمي رضا 42 42 0 84 | 70707070707 707070707070 0 777777777777; "
         "B1 كريمي زهرا 42 42 0 84 | 70707070707 707070707070 0 777777777777",
         "84 84 0 168 141414141414 1414141414140 0 1555555555554"},
    };
    for (const side_case& k : cases)
        for (const bool in_unit : {false, true}) {
            SCOPED_TRACE(std::string(k.side == reports::report_side::sale ? "sales" : "purchases") +
                         (in_unit ? " in a unit of work" : ""));
            turn_filters f;
            f.side = k.side;
            f.date_from = u"1403/03/01"_s;
            f.date_to = u"1403/12/29"_s;
            std::optional<db::transaction> unit;
            if (in_unit) unit.emplace(c);
            const reports::turn_result r = reports::run_turnover(c, 4, f, turn_key::person);
            unit.reset();
            QStringList rows;
            for (int i = 0; i < r.rows.record_count(); ++i) {
                QStringList row{r.rows.value_at(i, u"person"_s).toString(),
                                r.rows.value_at(i, u"person_name"_s).toString()};
                for (const QString& n : {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s})
                    row << r.rows.value_at(i, n).toString();
                row << u"|"_s;
                for (const QString& n : {u"f_amount"_s, u"o_amount"_s, u"I_amount"_s, u"amount"_s})
                    row << r.rows.value_at(i, n).toString();
                rows << row.join(u' ');
            }
            EXPECT_EQ(rows.join(u"; "_s), QString::fromUtf8(k.rows));
            const reports::turn_totals& t = r.totals;
            EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.i_quantity, t.quantity, t.f_amount, t.o_amount,
                                   t.i_amount, t.amount})
                          .join(u' '),
                      QString::fromUtf8(k.totals));
        }
}

// By item and by group, each line counts once for every document it joins, by serial, kind and
// company: a line of a non-final, cancelled or other company's document, of a document of the
// other kind only, of no document or of no serial adds nothing, and a document stored twice counts
// its line twice. Each line's amount is its own power of ten. The same rows come out whether the
// counted documents are most of the book (documents of no line among them) or few of it (other
// documents added), and, on SQLite, with a serial stored as text.
TEST_P(turnover_test, item_keys_count_each_line_for_the_documents_it_joins) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    masterdata_test::add_item(c, u"L1"_s, u"لوله"_s, 5);
    c.exec(u"UPDATE stock_part SET band = 'H' WHERE number = 'L1' AND company = 5"_s);
    auto document = [&](const QVariant& serial, int kind, int final, int batel, int company) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, '1', '1403/05/10', ?, ?, '1001', '1', '01', ?)"_s.arg(date),
               {serial, kind, final, batel, company});
    };
    int radif = 0;
    auto line = [&](const QVariant& serial, int kind, int quantity, qint64 amount) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
               "sum_takhfif_row, sum_mandeh, company) VALUES (?, ?, ?, '1403/05/10', 'L1', ?, 0, ?, 0, 0, 5)"_s.arg(date),
               {serial, kind, ++radif, quantity, amount});
    };
    document(60, 1, 1, 0, 5);
    line(60, 1, 1, 1);                     // counted
    document(61, 7, 1, 0, 5);
    line(61, 1, 1, 10);                    // an invoice's line, the serial's document a return
    document(62, 1, 0, 0, 5);
    line(62, 1, 1, 100);                   // not final
    document(63, 1, 1, 1, 5);
    line(63, 1, 1, 1000);                  // cancelled
    document(64, 1, 1, 0, 6);
    line(64, 1, 1, 10000);                 // the document of another company
    line(65, 1, 1, 100000);                // no document
    document(66, 1, 1, 0, 5);
    document(66, 1, 1, 0, 5);
    line(66, 1, 1, 1000000);               // a document stored twice
    line(QVariant(), 1, 1, 10000000);      // no serial
    document(67, 7, 1, 0, 5);
    line(67, 7, -1, -100000000);           // a return's line
    for (int serial = 200; serial < 240; ++serial) document(serial, 1, 1, 0, 5);  // counted, of no line
    turn_filters f;
    f.date_from = u"1403/03/01"_s;
    f.date_to = u"1403/12/29"_s;
    auto rows = [&] {
        return figures(reports::run_turnover(c, 5, f, turn_key::part).rows, u"part"_s, u"L1"_s) + u"; "_s +
               figures(reports::run_turnover(c, 5, f, turn_key::band).rows, u"band"_s, u"H"_s);
    };
    QString expected = u"0 3 1 2 | 0 2000001 100000000 -97999999"_s;
    expected += u"; "_s + expected;
    EXPECT_EQ(rows(), expected);
    if (GetParam() == db::backend::sqlite) {
        document(u"Y9"_s, 1, 1, 0, 5);
        line(u"Y9"_s, 1, 1, 1000000000);
        expected = u"0 4 1 3 | 0 1002000001 100000000 902000001"_s;
        expected += u"; "_s + expected;
        EXPECT_EQ(rows(), expected) << "a serial stored as text";
    }
    for (int serial = 300; serial < 500; ++serial) document(serial, 1, 0, 0, 5);
    EXPECT_EQ(rows(), expected) << "the documents few of the book";
}

// Sales cardex of P1 from 1403/02/01: invoice 2 (3 / 3300) and invoice 4 (1.5 / 1800), in the
// order of their serials; invoice 1 lies before the period and counts nowhere.
TEST_P(turnover_test, cardex_lists_the_sales_lines_in_serial_order_with_no_balance_carried) {
    cardex_filters f;
    f.date_from = u"1403/02/01"_s;
    f.date_to = u"1403/12/29"_s;
    const db::row_set items = reports::cardex_items(conn(), 1, f);
    ASSERT_EQ(items.record_count(), 2);  // P1 and P3 (the unfinished invoice 3 adds no item of its own)
    EXPECT_EQ(items.value_at(0, u"number"_s).toString(), u"P1"_s);
    EXPECT_EQ(items.value_at(1, u"unit"_s).toString(), u"عدد"_s);
    // The class filter keeps the items of the class only; a class without sold items lists none.
    for (const auto& [tabag, expected] : {std::pair{u"الف"_s, 2}, std::pair{u"ب"_s, 0}}) {
        cardex_filters of_class = f;
        of_class.tabag = tabag;
        EXPECT_EQ(reports::cardex_items(conn(), 1, of_class).record_count(), expected) << tabag.toStdString();
    }

    reports::cardex_result r = reports::cardex_movements(conn(), 1, f, u"P1"_s);
    ASSERT_EQ(r.lines.record_count(), 2);
    EXPECT_EQ(r.lines.value_at(0, u"serial"_s).toLongLong(), 2);
    EXPECT_EQ(r.lines.value_at(1, u"serial"_s).toLongLong(), 4);
    EXPECT_FALSE(r.lines.has_column(u"running_quantity"_s));
    EXPECT_FALSE(r.lines.has_column(u"running_amount"_s));
    EXPECT_EQ(r.lines.value_at(0, u"person_name"_s).toString(), u"رضايي مينا"_s);
    EXPECT_EQ(r.lines.value_at(0, u"stock_name"_s).toString(), u"انبار دو"_s);
    EXPECT_EQ(r.quantity, u"4.5"_s);
    EXPECT_EQ(r.amount, u"5100"_s);
    EXPECT_EQ(r.max_fee, u"1200"_s);
    EXPECT_EQ(r.middle_fee, u"1133"_s);  // 5100 / 4.5

    // Invoice 6, dated before invoice 2, comes after invoice 4: the lines follow the serials,
    // not the dates.
    header(conn(), 6, 1, u"1403/02/10"_s, u"1001"_s, u"1"_s);
    line(conn(), 6, 1, u"P1"_s, 1, 1000, 1000);
    r = reports::cardex_movements(conn(), 1, f, u"P1"_s);
    QStringList serials;
    for (int i = 0; i < r.lines.record_count(); ++i) serials << r.lines.value_at(i, u"serial"_s).toString();
    EXPECT_EQ(serials, (QStringList{u"2"_s, u"4"_s, u"6"_s}));
    EXPECT_EQ(r.quantity, u"5.5"_s);
    conn().exec(u"DELETE FROM sale_book_radif WHERE serial = 6 AND no_sanad = 1"_s);

    // Returned lines only: kind 5 and kind 7, average of the signed totals.
    f.returns = true;
    r = reports::cardex_movements(conn(), 1, f, u"P1"_s);
    ASSERT_EQ(r.lines.record_count(), 2);
    EXPECT_EQ(r.quantity, u"-2"_s);
    EXPECT_EQ(r.middle_fee, u"1050"_s);
    const db::row_set returned = reports::cardex_items(conn(), 1, f);
    ASSERT_EQ(returned.record_count(), 1);

    // An item without lines: empty list, zero boxes.
    f.returns = false;
    r = reports::cardex_movements(conn(), 1, f, u"P9"_s);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(r.max_fee, u"0"_s);
    EXPECT_EQ(r.middle_fee, u"0"_s);
}

// The cardex's item list over many invoices: a code is listed once however many lines and
// invoices carry it (the first and the last invoice each hold a code of their own), codes that
// trim alike make one row with the greatest name and unit of their item rows (an empty one
// below any other), and codes of no item row or no code at all are left out.
TEST_P(turnover_test, cardex_items_list_each_trimmed_code_once_with_its_greatest_name_and_unit) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P7"_s, u"ب"_s);
    masterdata_test::add_item(c, u" P7"_s, u"الف"_s);
    masterdata_test::add_item(c, u"P8"_s, u"ج"_s);
    c.exec(u"UPDATE stock_part SET unit = '' WHERE number = 'P7'"_s);
    c.exec(u"INSERT INTO stock_part (number, %1, unit, company) VALUES ('P8', '', 'کيلو', 1)"_s.arg(
        c.sql().quote(u"name"_s)));
    constexpr int invoices = 40;
    for (int i = 0; i < invoices; ++i) {
        const qint64 serial = 100 + i;
        header(c, serial, 1, u"1403/05/%1"_s.arg(i % 28 + 1, 2, 10, QChar(u'0')), u"1001"_s, u"1"_s);
        const QString code = i == 0 ? u" P7"_s : i == invoices - 1 ? u"P8"_s : u"P7"_s;
        line(c, serial, 1, code, 1, 10, 10);
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, amount, company) VALUES "
               "(?, 1, 2, 'Q1', 1, 1, 1), (?, 1, 3, NULL, 1, 1, 1)"_s,
               {serial, serial});
    }
    cardex_filters f;
    f.date_from = u"1403/02/01"_s;
    f.date_to = u"1403/12/29"_s;
    const db::row_set items = reports::cardex_items(c, 1, f);
    QStringList listed;
    for (int i = 0; i < items.record_count(); ++i) {
        const QString number = items.value_at(i, u"number"_s).toString();
        listed << number;
        if (number == u"P7"_s || number == u"P8"_s)
            listed.last() += u" "_s + items.value_at(i, u"name"_s).toString() + u"/"_s +
                             items.value_at(i, u"unit"_s).toString();
    }
    EXPECT_EQ(listed.join(u", "_s), u"P1, P3, P7 ب/عدد, P8 ج/کيلو"_s);
}

// The cardex's item list over documents spread across every range of the serials that PostgreSQL
// reads apart (the final invoices from serial 10 to 120,010, one on each range's bound): a code
// is listed once whichever ranges carry it, codes that trim alike in the first and the last range
// make one row with the greatest name and unit of all their item rows, an unfinished document
// after the last final one still counts, and a cancelled document, one outside the period, a
// return, a document without lines, a line without a code and codes of no item row (or of
// another company's) add nothing; returns only list the return's item, and the item group keeps
// its items. The same inside a unit of work, and on PostgreSQL with the item names in the
// server's collation.
TEST_P(turnover_test, cardex_items_list_the_codes_of_every_range_of_the_serials_once) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    constexpr int company = 5;
    for (const auto& [number, name, unit] :
         {std::tuple{"R1", "ب", "عدد"}, std::tuple{"R1", "الف", "كيلو"}, std::tuple{" R2", "د", ""},
          std::tuple{"R2", "ج", "متر"}, std::tuple{"R3", "ه", "عدد"}, std::tuple{"R4", "و", "عدد"},
          std::tuple{"R5", "ز", "عدد"}, std::tuple{"R6", "ح", "عدد"}}) {
        masterdata_test::add_item(c, QString::fromLatin1(number), QString::fromUtf8(name), company);
        c.exec(u"UPDATE stock_part SET unit = ?, band = ? WHERE number = ? AND company = ? AND %1 = ?"_s.arg(
                   c.sql().quote(u"name"_s)),
               {QString::fromUtf8(unit), number == std::string_view("R1") ? u"G1"_s : u"G2"_s,
                QString::fromLatin1(number), company, QString::fromUtf8(name)});
    }
    masterdata_test::add_item(c, u"R8"_s, u"ط"_s, company + 1);
    auto document = [&](qint64 serial, int kind, const QString& day, const QStringList& parts, int final = 1,
                        int batel = 0) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, ?, ?, ?, ?, '1001', '1', '01', ?)"_s.arg(date),
               {serial, kind, QString::number(serial), day, final, batel, company});
        int radif = 0;
        for (const QString& part : parts)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                   "sum_takhfif_row, sum_mandeh, company) VALUES (?, ?, ?, ?, ?, 1, 10, 10, 0, 10, ?)"_s.arg(date),
                   {serial, kind, ++radif, day, part.isNull() ? QVariant() : QVariant(part), company});
    };
    for (int k = 0; k <= 12; ++k) {
        QStringList parts{u"R1"_s};
        if (k == 0) parts << u" R2"_s;
        if (k == 12) parts << u"R2"_s;
        if (k == 6) parts << u"Q9"_s << QString() << u"R8"_s;
        if (k == 7) parts.clear();
        document(10 + 10'000 * k, 1, u"1403/%1/05"_s.arg(k % 11 + 2, 2, 10, QChar(u'0')), parts);
    }
    document(30'005, 1, u"1403/04/01"_s, {u"R3"_s}, 1, 1);
    document(40'005, 1, u"1403/01/15"_s, {u"R4"_s});
    document(50'005, 7, u"1403/06/01"_s, {u"R5"_s});
    document(200'000, 1, u"1403/12/20"_s, {u"R6"_s}, 0);
    auto listed = [&](const cardex_filters& f) {
        const db::row_set items = reports::cardex_items(c, company, f);
        QStringList out;
        for (int i = 0; i < items.record_count(); ++i)
            out << items.value_at(i, u"number"_s).toString() + u' ' + items.value_at(i, u"name"_s).toString() +
                       u'/' + items.value_at(i, u"unit"_s).toString();
        return out.join(u", "_s).toStdString();
    };
    cardex_filters f;
    f.date_from = u"1403/02/01"_s;
    f.date_to = u"1403/12/29"_s;
    const std::string all = "R1 ب/كيلو, R2 د/متر, R6 ح/عدد";
    for (const bool in_unit : {false, true}) {
        SCOPED_TRACE(in_unit ? "in a unit of work" : "on its own");
        std::optional<db::transaction> unit;
        if (in_unit) unit.emplace(c);
        EXPECT_EQ(listed(f), all);
        cardex_filters returns = f;
        returns.returns = true;
        EXPECT_EQ(listed(returns), "R5 ز/عدد");
        cardex_filters group = f;
        group.group = u"G1"_s;
        EXPECT_EQ(listed(group), "R1 ب/كيلو");
    }
    if (GetParam() != db::backend::postgres) return;
    const QString type =
        c.scalar(u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
                 "attname = ?"_s,
                 {u"stock_part"_s, u"name"_s})
            .toString();
    c.exec(u"ALTER TABLE stock_part ALTER COLUMN %1 TYPE %2 COLLATE \"default\""_s.arg(c.sql().quote(u"name"_s), type));
    EXPECT_EQ(listed(f), all) << "names in the server's collation";
}

// Each cardex line names its warehouse and centre as the joins of the line to their rows do:
// a missing row gives an empty name and the line is still counted, a code of two rows lists the
// line once for each, another company's row is no match, and names are trimmed.
TEST_P(turnover_test, cardex_names_each_lines_warehouse_and_centre_from_their_rows) {
    db::connection& c = conn();
    c.exec(u"UPDATE sale_book_radif SET center = '01' WHERE serial = 2 AND no_sanad = 1 AND company = 1"_s);
    c.exec(u"UPDATE sale_book_radif SET center = '02' WHERE serial = 4 AND no_sanad = 1 AND company = 1"_s);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار يك دوم', 1)"_s);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('9', 'انبار ديگر', 2)"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('02', '  دوم  ', 1)"_s);
    header(c, 6, 1, u"1403/04/01"_s, u"1001"_s, u"9"_s);
    line(c, 6, 1, u"P1"_s, 1, 1000, 1000);
    cardex_filters f;
    f.date_from = u"1403/02/01"_s;
    f.date_to = u"1403/12/29"_s;
    const reports::cardex_result r = reports::cardex_movements(c, 1, f, u"P1"_s);
    ASSERT_EQ(r.lines.record_count(), 4);
    auto at = [&](int row, const char* column) { return r.lines.value_at(row, QString::fromLatin1(column)).toString(); };
    EXPECT_EQ(at(0, "serial"), u"2"_s);
    EXPECT_EQ(at(0, "stock_name"), u"انبار دو"_s);
    EXPECT_EQ(at(0, "center_name"), u"مرکز"_s);
    EXPECT_EQ(at(1, "serial"), u"4"_s);
    EXPECT_EQ(at(2, "serial"), u"4"_s);
    EXPECT_EQ(QSet<QString>({at(1, "stock_name"), at(2, "stock_name")}), QSet<QString>({u"انبار يك"_s, u"انبار يك دوم"_s}));
    EXPECT_EQ(at(1, "center_name"), u"دوم"_s);
    EXPECT_EQ(at(2, "center_name"), u"دوم"_s);
    EXPECT_EQ(at(3, "serial"), u"6"_s);
    EXPECT_EQ(at(3, "stock_name"), u""_s);
    EXPECT_EQ(at(3, "center_name"), u""_s);
    EXPECT_EQ(at(3, "person_name"), at(3, "person_name").trimmed());
    EXPECT_EQ(r.quantity, u"7"_s);
    EXPECT_EQ(r.amount, u"7900"_s);
}

// The cardex lists the lines of the period alone, a line once for each pair of rows of its buyer
// and warehouse (here buyer 1001 and warehouse 1 have two each); a period that ends before it
// begins, or has no start, lists none.
TEST_P(turnover_test, cardex_lists_the_lines_of_the_period_once_for_each_pair_of_their_rows) {
    db::connection& c = conn();
    c.exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('1001', 'احمدي', 'رضا', 1)"_s);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار يك دوم', 1)"_s);
    const struct {
        const char *from, *to;
        reports::report_side side;
        bool returns;
        const char *serials, *quantity;
    } cases[] = {
        {"1403/02/01", "1403/12/29", reports::report_side::sale, false, "2 4 4", "6"},
        {"1403/01/10", "1403/02/15", reports::report_side::sale, false, "1 1 1 1 2", "11"},
        {"1403/02/15", "1403/03/10", reports::report_side::sale, false, "2 4 4", "6"},
        {"1403/03/11", "1403/03/01", reports::report_side::sale, false, "", "0"},
        {"1403/03/01", "1403/12/29", reports::report_side::sale, true, "1", "-1"},
        {"1403/01/01", "1403/12/29", reports::report_side::kharid, false, "1 1", "8"},
        {"1403/06/01", "1403/01/01", reports::report_side::kharid, true, "", "0"},
        {nullptr, "1403/12/29", reports::report_side::sale, false, "", "0"},
        {nullptr, "1403/12/29", reports::report_side::kharid, false, "", "0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.from ? k.from : "no start") + " " + k.to + (k.returns ? " returns" : ""));
        cardex_filters f;
        f.side = k.side;
        if (k.from) f.date_from = QString::fromLatin1(k.from);
        f.date_to = QString::fromLatin1(k.to);
        f.returns = k.returns;
        const reports::cardex_result r = reports::cardex_movements(c, 1, f, u"P1"_s);
        QStringList serials;
        for (int i = 0; i < r.lines.record_count(); ++i) serials << r.lines.value_at(i, u"serial"_s).toString();
        EXPECT_EQ(serials.join(u' '), QString::fromLatin1(k.serials));
        EXPECT_EQ(r.quantity, QString::fromLatin1(k.quantity));
    }
}

// A line whose buyer or seller code is empty is named after the rows of the empty code as the
// joins name it: none gives an empty name, two list the line once for each (a line with both
// codes empty once for each pair), another company's row is no match, and a line of an empty
// buyer before the period is not listed. Invoice 6 has neither code, invoice 4 a seller,
// invoice 2 a buyer.
TEST_P(turnover_test, cardex_names_an_empty_buyer_or_seller_code_after_the_rows_of_that_code) {
    db::connection& c = conn();
    header(c, 6, 1, u"1403/04/01"_s, u""_s, u"1"_s);
    line(c, 6, 1, u"P1"_s, 1, 1000, 1000);
    header(c, 7, 1, u"1403/01/20"_s, u""_s, u"1"_s);
    line(c, 7, 1, u"P1"_s, 1, 500, 500);
    c.exec(u"UPDATE sale_book SET person_sale = '1001' WHERE serial = 4 AND no_sanad = 1 AND company = 1"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('', 'ديگر', 'شركت', 2)"_s);
    const struct {
        std::vector<std::pair<const char*, const char*>> blank_rows;  // family, name
        const char *lines, *quantity;
    } cases[] = {
        {{}, "2 رضايي مينا/; 4 رضايي مينا/احمدي علي; 6 /", "5.5"},
        {{{"  بي  ", "نام"}}, "2 رضايي مينا/بي نام; 4 رضايي مينا/احمدي علي; 6 بي نام/بي نام", "5.5"},
        {{{"بي", "نام"}, {"ناشناس", ""}},
         "2 رضايي مينا/بي نام; 2 رضايي مينا/ناشناس; 4 رضايي مينا/احمدي علي; 6 بي نام/بي نام; 6 بي نام/ناشناس; "
         "6 ناشناس/بي نام; 6 ناشناس/ناشناس",
         "11.5"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.lines);
        c.exec(u"DELETE FROM file_person WHERE serial = '' AND company = 1"_s);
        for (const auto& [family, name] : k.blank_rows)
            c.exec(u"INSERT INTO file_person (serial, family, name, company) VALUES ('', ?, ?, 1)"_s,
                   {QString::fromUtf8(family), QString::fromUtf8(name)});
        cardex_filters f;
        f.date_from = u"1403/02/01"_s;
        f.date_to = u"1403/12/29"_s;
        const reports::cardex_result r = reports::cardex_movements(c, 1, f, u"P1"_s);
        QStringList lines;
        for (int i = 0; i < r.lines.record_count(); ++i)
            lines << r.lines.value_at(i, u"serial"_s).toString() + u' ' +
                         r.lines.value_at(i, u"person_name"_s).toString() + u'/' +
                         r.lines.value_at(i, u"person_sale_name"_s).toString();
        lines.sort();  // a line's listings come in any order
        EXPECT_EQ(lines.join(u"; "_s).toStdString(), std::string(k.lines));
        EXPECT_EQ(r.quantity, QString::fromUtf8(k.quantity));
    }
}

TEST_P(turnover_test, an_empty_cancellation_or_pass_mark_counts_as_no_mark_in_the_cardex_and_place_turnovers) {
    // Each read as one text of all its values, with the marks stored as 0 and then as NULL.
    auto text_of = [](const db::row_set& rows) {
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i)
            for (const QVariant& v : rows.row_at(i)) out << v.toString();
        return out.join(u'|');
    };
    cardex_filters cf;
    cf.date_from = u"1403/02/01"_s;
    cf.date_to = u"1403/12/29"_s;
    turn_filters tf;
    tf.date_from = u"1403/02/01"_s;
    tf.date_to = u"1403/12/29"_s;
    const std::vector<std::pair<const char*, std::function<QString()>>> reads = {
        {"cardex items", [&] { return text_of(reports::cardex_items(conn(), 1, cf)); }},
        {"cardex", [&] { return text_of(reports::cardex_movements(conn(), 1, cf, u"P1"_s).lines); }},
        {"by warehouse", [&] { return text_of(reports::run_place_turnover(conn(), 1, tf, turn_key::stock).rows); }},
        {"by buyer", [&] { return text_of(reports::run_place_turnover(conn(), 1, tf, turn_key::person).rows); }},
        {"by centre", [&] { return text_of(reports::run_place_turnover(conn(), 1, tf, turn_key::center).rows); }},
        {"months", [&] {
             const reports::month_totals m = reports::scale_month_final(conn(), 1, reports::report_side::sale, true);
             return QStringList(m.amount.begin(), m.amount.end()).join(u'|') + u'/' +
                    QStringList(m.f_amount.begin(), m.f_amount.end()).join(u'|');
         }}};
    std::vector<QString> marked;
    for (const auto& [name, read] : reads) marked.push_back(read());
    conn().exec(u"UPDATE sale_book SET batel = NULL, by_pass = NULL WHERE batel = 0"_s);
    for (size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(reads[k].first);
        EXPECT_FALSE(marked[k].isEmpty());
        EXPECT_EQ(reads[k].second(), marked[k]);
    }
}

TEST_P(turnover_test, purchase_cardex_lists_final_purchase_lines) {
    cardex_filters f;
    f.side = reports::report_side::kharid;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/12/29"_s;
    const reports::cardex_result r = reports::cardex_movements(conn(), 1, f, u"P1"_s);
    ASSERT_EQ(r.lines.record_count(), 1);
    EXPECT_EQ(r.quantity, u"4"_s);
    EXPECT_EQ(r.middle_fee, u"900"_s);
    EXPECT_EQ(r.max_fee, u"900"_s);
}

// Invoice 1's P1 line is of lot L1 (expiring 1404/06/01), invoice 2's of lot L2 (1404/01/01).
TEST_P(turnover_test, breakdown_by_lot_and_expiry_gives_one_row_per_item_and_value) {
    conn().exec(u"UPDATE sale_book_radif SET lot_number = 'L1', expire_date = '1404/06/01' WHERE no_sanad = 1 AND "
                "serial = 1 AND part = 'P1' AND company = 1"_s);
    conn().exec(u"UPDATE sale_book_radif SET lot_number = 'L2', expire_date = '1404/01/01' WHERE no_sanad = 1 AND "
                "serial = 2 AND part = 'P1' AND radif = 1 AND company = 1"_s);
    turn_filters f = period();
    f.lot_from = u"L1"_s;
    reports::turn_result r = reports::run_turnover(conn(), 1, f, turn_key::part_lot);
    ASSERT_EQ(r.rows.record_count(), 2);
    EXPECT_EQ(figures(r.rows, u"lot_number"_s, u"L1"_s), u"2 0 0 2 | 2000 0 0 2000"_s);
    EXPECT_EQ(figures(r.rows, u"lot_number"_s, u"L2"_s), u"0 3 0 3 | 0 3300 0 3300"_s);
    f = period();
    f.expire_from = u"1404/03/01"_s;
    r = reports::run_turnover(conn(), 1, f, turn_key::part_expire);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.rows.value_at(0, u"expire_date"_s).toString(), u"1404/06/01"_s);
    // Every line's empty expiry date is one value of its own.
    r = reports::run_turnover(conn(), 1, period(), turn_key::part_expire);
    EXPECT_EQ(r.totals.amount, u"12500"_s);
}

// The turnovers by lot, expiry and production date show the item's name as stored, blanks and
// all (the screen trims only the column beside the code); the other item keys show it trimmed.
// On PostgreSQL the lines' columns are read again in the server's collation, which takes the
// grouped statement instead of the sums read in slices.
TEST_P(turnover_test, breakdown_turnovers_keep_the_item_name_as_stored) {
    db::connection& c = conn();
    const QString stored = u"  مداد  سياه "_s;
    c.exec(u"UPDATE stock_part SET %1 = ? WHERE number = 'P1' AND company = 1"_s.arg(c.sql().quote(u"name"_s)), {stored});
    const struct {
        turn_key key;
        bool as_stored;
    } cases[] = {{turn_key::part, false},       {turn_key::part_dish, false}, {turn_key::part_lot, true},
                 {turn_key::part_expire, true}, {turn_key::part_tolid, true}};
    auto check = [&](const char* how) {
        for (const auto& k : cases)
            for (const reports::report_side side : {reports::report_side::sale, reports::report_side::kharid}) {
                SCOPED_TRACE(std::to_string(int(k.key)) + (side == reports::report_side::sale ? " sales " : " purchases ") + how);
                turn_filters f = period();
                f.side = side;
                const reports::turn_result r = reports::run_turnover(c, 1, f, k.key);
                QStringList names;
                for (int i = 0; i < r.rows.record_count(); ++i)
                    if (r.rows.value_at(i, u"part"_s).toString() == u"P1"_s) names << r.rows.value_at(i, u"name"_s).toString();
                ASSERT_FALSE(names.isEmpty());
                for (const QString& n : names) EXPECT_EQ(n, k.as_stored ? stored : u"مداد  سياه"_s);
            }
    };
    check("as the schema makes the columns");
    if (GetParam() != db::backend::postgres) return;
    for (const char* column : {"expire_date", "tolid_date", "lot_number", "dish", "dish_serial"}) {
        const QString type =
            c.scalar(u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
                     "attname = ?"_s,
                     {u"sale_book_radif"_s, QString::fromLatin1(column)})
                .toString();
        c.exec(u"ALTER TABLE sale_book_radif ALTER COLUMN %1 TYPE %2 COLLATE \"default\""_s.arg(
            QString::fromLatin1(column), type));
    }
    check("in the server's collation");
}

// Attributes: invoice 1's P1 line and the kind-7 return (now of 2 units) carry "A", invoice 2's
// P1 line "B"; P1 in "A" nets to zero and has no row.
TEST_P(turnover_test, attribute_turnover_splits_each_item_by_its_lines_attribute_values) {
    conn().exec(u"UPDATE sale_book_radif SET dish = 'A' WHERE no_sanad = 1 AND serial = 1 AND part = 'P1'"_s);
    conn().exec(u"UPDATE sale_book_radif SET dish = 'A', quantity = -2, amount = -2000 WHERE no_sanad = 7"_s);
    conn().exec(u"UPDATE sale_book_radif SET dish = 'B' WHERE no_sanad = 1 AND serial = 2 AND part = 'P1' AND "
                "radif = 1"_s);
    turn_filters f = period();
    reports::turn_result r = reports::run_turnover(conn(), 1, f, turn_key::part_dish);
    ASSERT_EQ(r.rows.record_count(), 4);
    EXPECT_EQ(figures(r.rows, u"dish"_s, u"A"_s), u"(no row)"_s);
    EXPECT_EQ(figures(r.rows, u"dish"_s, u"B"_s), u"0 3 0 3 | 0 3300 0 3300"_s);
    f.dish = u"B"_s;
    r = reports::run_turnover(conn(), 1, f, turn_key::part_dish);
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.totals.amount, u"3300"_s);
}

// The breakdowns of an item's lines over documents far apart in serial, on both sides: in each
// thousand of the serials of company 4, invoice and purchase 1 + 1000 i (dated before the period
// for i even, within it for i odd) hold K1's line of one unit at 10^i with a blank attribute and
// a NULL, empty or blank expiry date (all one empty value), for i odd K1's line of two units at
// 2 * 10^i of attribute pair "A" "S" expiring 1404/01/01, and a line of K9, which is no item. K1
// has two item rows (الف, ب), K4 two of the same name (counted twice, one row). The return 12001
// takes back one unit of K1's "A" line (at 5) and K2's one unit (at 7) of invoice 1, so that K2's
// pair "Z" nets to zero (no row by attribute; a row of zeros by expiry date). K4's two values
// are listed in the order of their bytes. A part of the serials left out or counted twice shows
// in the figures' digits. The rows of one code and value under two names may come in either
// order of the names; on PostgreSQL the same rows come from the grouped statement where the
// lines' columns compare in the server's collation.
TEST_P(turnover_test, breakdown_keys_add_the_lines_of_every_part_of_the_serials_per_value) {
    db::connection& c = conn();
    const QString date = c.sql().quote(u"date"_s);
    for (const auto& [number, name] : {std::pair{"K1", "ب"}, std::pair{"K1", "الف"}, std::pair{"K2", "ج"},
                                       std::pair{"K4", "د"}, std::pair{"K4", "د"}, std::pair{"K3", "ه"}})
        masterdata_test::add_item(c, QString::fromLatin1(number), QString::fromUtf8(name), 4);
    struct line_of {
        const char* part;
        int quantity;
        qint64 amount;
        QString dish, dish_serial;
        QVariant expire;
    };
    auto document = [&](qint64 serial, int kind, const QString& day, const std::vector<line_of>& lines) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, factor, %1, final, batel, person, stock, center, company) "
               "VALUES (?, ?, ?, ?, 1, 0, '1001', '1', '01', 4)"_s.arg(date),
               {serial, kind, QString::number(serial), day});
        int radif = 0;
        for (const line_of& l : lines)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, fee, amount, "
                   "sum_takhfif_row, sum_mandeh, dish, dish_serial, expire_date, company) "
                   "VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, 4)"_s.arg(date),
                   {serial, kind, ++radif, day, QString::fromLatin1(l.part), l.quantity, l.amount, l.dish,
                    l.dish_serial, l.expire});
    };
    const QVariant no_date(QMetaType::fromType<QString>());
    qint64 power = 1;
    for (int i = 0; i < 12; ++i, power *= 10) {
        const QString blank = u""_s + QString(i % 3, u' ');
        std::vector<line_of> lines{{"K1", 1, power, blank, u""_s, i % 3 == 0 ? no_date : QVariant(blank)},
                                   {"K9", 5, 5, u"A"_s, u"S"_s, no_date}};
        if (i % 2 == 1) lines.push_back({"K1", 2, 2 * power, u"A"_s, u"S"_s, u"1404/01/01"_s});
        if (i == 0) lines.push_back({"K2", 1, 7, u"Z"_s, u""_s, no_date});
        if (i == 1) lines.push_back({"K4", 1, 3, u"a"_s, u""_s, u"1404/02/01"_s});
        if (i == 11) lines.push_back({"K4", 1, 4, u"B"_s, u""_s, u"1403/12/01"_s});
        for (const int kind : {1, 2}) document(1 + 1000 * i, kind, i % 2 == 0 ? u"1403/02/10"_s : u"1403/06/10"_s, lines);
    }
    for (const int kind : {7, 8})
        document(12001, kind, u"1403/07/01"_s,
                 {{"K1", -1, -5, u"A"_s, u"S"_s, u"1404/01/01"_s}, {"K2", -1, -7, u"Z"_s, u""_s, no_date}});

    const char* const k1 = "6 6 0 12 | 10101010101 101010101010 0 111111111111";
    const char* const k1_a = "0 12 1 11 | 0 202020202020 5 202020202015";
    struct key_case {
        turn_key key;
        QStringList values;  // the breakdown's columns
        QString rows, totals;
    };
    const key_case cases[] = {
        {turn_key::part_dish,
         {u"dish"_s, u"dish_serial"_s},
         u"K1 الف   %1; K1 الف A S %2; K1 ب   %1; K1 ب A S %2; K4 د B  0 2 0 2 | 0 8 0 8; K4 د a  0 2 0 2 | 0 6 0 6"_s.arg(
             QString::fromLatin1(k1), QString::fromLatin1(k1_a)),
         u"12 40 2 50 20202020202 606060606074 10 626262626266"_s},
        {turn_key::part_expire,
         {u"expire_date"_s},
         u"K1 الف  %1; K1 الف 1404/01/01 %2; K1 ب  %1; K1 ب 1404/01/01 %2; K2 ج  1 0 1 0 | 7 0 7 0; "
         "K4 د 1403/12/01 0 2 0 2 | 0 8 0 8; K4 د 1404/02/01 0 2 0 2 | 0 6 0 6"_s.arg(QString::fromLatin1(k1),
                                                                                   QString::fromLatin1(k1_a)),
         u"13 40 3 50 20202020209 606060606074 17 626262626266"_s},
    };
    auto check = [&](const char* how) {
        for (const key_case& k : cases)
            for (const reports::report_side side : {reports::report_side::sale, reports::report_side::kharid})
                for (const bool in_unit : {false, true}) {
                    SCOPED_TRACE(k.values.join(u' ').toStdString() + (side == reports::report_side::sale ? " sales" : " purchases") +
                                 (in_unit ? " in a unit of work " : " ") + how);
                    turn_filters f;
                    f.side = side;
                    f.date_from = u"1403/03/01"_s;
                    f.date_to = u"1403/12/29"_s;
                    std::optional<db::transaction> unit;
                    if (in_unit) unit.emplace(c);
                    const reports::turn_result r = reports::run_turnover(c, 4, f, k.key);
                    unit.reset();
                    // Each row: the code, the name, the values and the figures; the rows of one code
                    // put in the order of their names, keeping their order otherwise.
                    std::vector<std::pair<QString, QString>> rows;  // (code and name, the row)
                    for (int i = 0; i < r.rows.record_count(); ++i) {
                        QStringList row{r.rows.value_at(i, u"part"_s).toString(), r.rows.value_at(i, u"name"_s).toString()};
                        for (const QString& n : k.values) row << r.rows.value_at(i, n).toString();
                        for (const QString& n : {u"f_quantity"_s, u"o_quantity"_s, u"I_quantity"_s, u"quantity"_s})
                            row << r.rows.value_at(i, n).toString();
                        row << u"|"_s;
                        for (const QString& n : {u"f_amount"_s, u"o_amount"_s, u"I_amount"_s, u"amount"_s})
                            row << r.rows.value_at(i, n).toString();
                        rows.emplace_back(row[0], row.join(u' '));
                    }
                    for (auto from = rows.begin(); from != rows.end();) {
                        auto to = std::find_if(from, rows.end(), [&](const auto& x) { return x.first != from->first; });
                        std::stable_sort(from, to, [](const auto& x, const auto& y) {
                            return x.second.section(u' ', 1, 1) < y.second.section(u' ', 1, 1);
                        });
                        from = to;
                    }
                    QStringList listed;
                    for (const auto& row : rows) listed << row.second;
                    EXPECT_EQ(listed.join(u"; "_s), k.rows);
                    const reports::turn_totals& t = r.totals;
                    EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.i_quantity, t.quantity, t.f_amount,
                                           t.o_amount, t.i_amount, t.amount})
                                  .join(u' '),
                              k.totals);
                }
    };
    check("as the schema makes the columns");
    if (GetParam() != db::backend::postgres) return;
    for (const char* column : {"expire_date", "dish", "dish_serial"}) {
        const QString type =
            c.scalar(u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) AND "
                     "attname = ?"_s,
                     {u"sale_book_radif"_s, QString::fromLatin1(column)})
                .toString();
        c.exec(u"ALTER TABLE sale_book_radif ALTER COLUMN %1 TYPE %2 COLLATE \"default\""_s.arg(
            QString::fromLatin1(column), type));
    }
    check("in the server's collation");
}

// The turnover by warehouse, buyer and centre counts the invoices alone, with the additions,
// deductions and header discounts of the invoices whose lines it counts, each invoice once.
// Added here: invoice 1's header discounts 50 + 10; additions 500 and deductions 200 on
// invoice 1, deductions 100 on invoice 2, an addition of 300 on invoice 4 (1403/03/10), an
// addition of 999 on the cancelled invoice 5; a by-passed invoice 6 (1403/04/01, buyer 1001,
// warehouse 2) P1 1 x 1000 with an addition of 700.
// From 1403/02/01 (before / within / net quantity | before / within / additions / deductions /
// net amount):
//   warehouse 1: 3 1.5 4.5 | 7000 1800 800 -260 9340  (deductions 200 and invoice 1's 60 once)
//   warehouse 2: 0 3.5 3.5 | 0 4800 0 -100 4700
//   buyer 1001:  3 0 3 | 7000 0 500 -260 7240;  buyer 1002: 0 5 5 | 0 6600 300 -100 6800
//   centre 01:   3 5 8 | 7000 6600 800 -360 14040
TEST_P(turnover_test, turnover_by_warehouse_buyer_and_centre_adds_each_keys_additions_and_deductions) {
    db::connection& c = conn();
    c.exec(u"UPDATE sale_book SET sum_takhfif = 50, sum_takhfif_s = 10 WHERE no_sanad = 1 AND serial = 1 AND "
           "company = 1"_s);
    header(c, 6, 1, u"1403/04/01"_s, u"1001"_s, u"2"_s);
    line(c, 6, 1, u"P1"_s, 1, 1000, 1000);
    c.exec(u"UPDATE sale_book SET by_pass = 1 WHERE no_sanad = 1 AND serial = 6"_s);
    for (const auto& [factor, amount] : {std::pair{1, 500}, {1, -200}, {2, -100}, {4, 300}, {5, 999}, {6, 700}})
        c.exec(u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (?, '1', 1, ?, 1)"_s,
               {factor, amount});
    c.exec(u"UPDATE file_person SET char_name = 'ا', no_person = 1 WHERE serial = '1001'"_s);
    c.exec(u"UPDATE file_person SET char_name = 'ر', no_person = 2 WHERE serial = '1002'"_s);
    auto row_of = [](const db::row_set& rows, const QString& column, const QString& key) {
        for (int i = 0; i < rows.record_count(); ++i) {
            if (rows.value_at(i, column).toString() != key) continue;
            QStringList out;
            for (const char* n : {"f_quantity", "o_quantity", "quantity"})
                out << rows.value_at(i, QString::fromLatin1(n)).toString();
            out << u"|"_s;
            for (const char* n : {"f_amount", "o_amount", "add_amount", "menus_amount", "amount"})
                out << rows.value_at(i, QString::fromLatin1(n)).toString();
            return out.join(u' ');
        }
        return u"(no row)"_s;
    };
    struct place_case {
        const char* name;
        turn_key key;
        std::function<void(turn_filters&)> set;
        int rows;
        const char* column;
        const char* value;
        const char* figures;
    };
    const place_case cases[] = {
        {"warehouse 1", turn_key::stock, {}, 2, "stock", "1", "3 1.5 4.5 | 7000 1800 800 -260 9340"},
        {"warehouse 2", turn_key::stock, {}, 2, "stock", "2", "0 3.5 3.5 | 0 4800 0 -100 4700"},
        // Only invoice 1 has a line of the item code: invoice 4's addition stays out, and invoice
        // 1's header discounts count once.
        {"warehouse, item code", turn_key::stock, [](turn_filters& f) { f.part_pattern = u"P2%"_s; }, 1, "stock", "1",
         "1 0 1 | 5000 0 500 -260 5240"},
        {"warehouse, class", turn_key::stock, [](turn_filters& f) { f.tabag = u"ب"_s; }, 1, "stock", "2", "(no row)"},
        {"buyer 1001", turn_key::person, {}, 2, "person", "1001", "3 0 3 | 7000 0 500 -260 7240"},
        {"buyer 1002", turn_key::person, {}, 2, "person", "1002", "0 5 5 | 0 6600 300 -100 6800"},
        // The warehouse filter picks invoice 2's lines: invoice 4's addition stays out.
        {"buyer, warehouse", turn_key::person, [](turn_filters& f) { f.stock = u"2"_s; }, 1, "person", "1002",
         "0 3.5 3.5 | 0 4800 0 -100 4700"},
        {"centre", turn_key::center, {}, 1, "center", "01", "3 5 8 | 7000 6600 800 -360 14040"},
        // Invoice 4, after the end date, brings no addition.
        {"end date", turn_key::center, [](turn_filters& f) { f.date_to = u"1403/02/28"_s; }, 1, "center", "01",
         "3 3.5 6.5 | 7000 4800 500 -360 11940"},
        {"quote in a code", turn_key::center, [](turn_filters& f) { f.part_pattern = u"P1' OR '1'='1"_s; }, 0,
         "center", "01", "(no row)"},
    };
    for (const place_case& pc : cases) {
        SCOPED_TRACE(pc.name);
        turn_filters f = period();
        if (pc.set) pc.set(f);
        const reports::place_result r = reports::run_place_turnover(c, 1, f, pc.key);
        EXPECT_EQ(r.rows.record_count(), pc.rows);
        EXPECT_EQ(row_of(r.rows, QString::fromLatin1(pc.column), QString::fromUtf8(pc.value)),
                  QString::fromUtf8(pc.figures));
    }
    const reports::place_result stocks = reports::run_place_turnover(c, 1, period(), turn_key::stock);
    EXPECT_EQ(stocks.rows.value_at(1, u"stock_name"_s).toString(), u"انبار دو"_s);
    const reports::place_totals& t = stocks.totals;
    // The deductions total shows as a positive figure; the nets are the sums of their parts.
    EXPECT_EQ(QStringList({t.f_quantity, t.o_quantity, t.quantity, t.f_amount, t.o_amount, t.add_amount,
                           t.menus_amount, t.amount})
                  .join(u' '),
              u"3 5 8 7000 6600 800 360 14040"_s);
    const reports::place_result persons = reports::run_place_turnover(c, 1, period(), turn_key::person);
    ASSERT_EQ(persons.rows.record_count(), 2);
    EXPECT_EQ(persons.rows.value_at(0, u"person_name"_s).toString(), u"احمدي علي"_s);
    EXPECT_EQ(persons.rows.value_at(1, u"char_name"_s).toString(), u"ر"_s);
    EXPECT_EQ(persons.rows.value_at(1, u"no_person"_s).toInt(), 2);
    // Sales agents only: buyer 1002 is one.
    c.exec(u"INSERT INTO sale_agent (person, company, no_sanad) VALUES ('1002', 1, 1)"_s);
    c.exec(u"INSERT INTO sale_agent (person, company, no_sanad) VALUES ('1001', 1, 2)"_s);
    turn_filters agents = period();
    agents.only_agent = true;
    const reports::place_result a = reports::run_place_turnover(c, 1, agents, turn_key::person);
    ASSERT_EQ(a.rows.record_count(), 1);
    EXPECT_EQ(a.rows.value_at(0, u"person"_s).toString(), u"1002"_s);
}

// The turnover by warehouse, buyer and centre sums each code's lines itself; one statement groups
// them where it cannot (an addition whose invoice number is not stored as a whole number on
// SQLite, codes that keep the server's collation on PostgreSQL). Both count, added here: item P3
// listed twice (its lines count twice); warehouse 2 listed twice under its one name (its lines
// count twice, by warehouse and by buyer); invoice 8 (1403/05/01, buyer 1003 and warehouse 9, of
// no row) P2 1 x 700, by centre alone; invoice 9 (1403/01/20, buyer 1001, warehouse 1) P1 2 x 500
// and P3 1 x 800 dated 1403/06/01, header discounts 30 + 5, an addition of 40 and a deduction of
// 15, each counted once; an addition of 25 on invoice 2 and 50 on invoice 8; purchase invoice
// 201's P3 line dated 1403/03/01.
// Over the period (before / within / net quantity | before / within / additions / deductions /
// net amount):
//   warehouse 1: 5 3.5 8.5 | 8000 3400 40 -50 11390 (invoices 1, 4 and 9)
//   warehouse 2: 0 8 8 | 0 12600 25 0 12625 (invoice 2: P1 3 / 3300, P3 0.5 / 1500 twice, twice)
//   buyer 1001:  5 2 7 | 8000 1600 40 -50 9590 (invoices 1 and 9)
//   centre 01:   5 8.5 13.5 | 8000 10400 115 -50 18465 (invoices 1, 2 once, 4, 8 and 9)
//   purchases from 1403/06/01 to 1403/02/01, warehouse 1: 6 0 4 | 8600 0 3600 (the P3 line, after
//   the end and before the start, counts before the period alone)
TEST_P(turnover_test, place_turnover_summed_by_code_gives_the_rows_of_the_grouped_statement) {
    db::connection& c = conn();
    masterdata_test::add_item(c, u"P3"_s, u"مهره"_s, 1);
    c.exec(u"INSERT INTO stock_stock (serial, name, company) VALUES ('2', 'انبار دو', 1)"_s);
    header(c, 8, 1, u"1403/05/01"_s, u"1003"_s, u"9"_s);
    line(c, 8, 1, u"P2"_s, 1, 700, 700);
    header(c, 9, 1, u"1403/01/20"_s, u"1001"_s, u"1"_s);
    line(c, 9, 1, u"P1"_s, 2, 500, 1000);
    line(c, 9, 1, u"P3"_s, 1, 800, 800);
    const QString date = c.sql().quote(u"date"_s);
    c.exec(
        u"UPDATE sale_book_radif SET %1 = '1403/06/01' WHERE no_sanad = 1 AND serial = 9 AND part = 'P3'"_s.arg(date));
    c.exec(
        u"UPDATE sale_book_radif SET %1 = '1403/03/01' WHERE no_sanad = 2 AND serial = 1 AND part = 'P3'"_s.arg(date));
    c.exec(u"UPDATE sale_book SET sum_takhfif = 30, sum_takhfif_s = 5 WHERE no_sanad = 1 AND serial = 9"_s);
    for (const auto& [factor, amount] : {std::pair{9, 40}, {9, -15}, {2, 25}, {8, 50}})
        c.exec(
            u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (?, '1', 1, ?, 1)"_s,
            {factor, amount});
    const std::pair<const char*, std::function<void(turn_filters&)>> filters[] = {
        {"the period", {}},
        {"from 1403/03/01", [](turn_filters& f) { f.date_from = u"1403/03/01"_s; }},
        {"class", [](turn_filters& f) { f.tabag = u"الف"_s; }},
        {"item code", [](turn_filters& f) { f.part_pattern = u"P3%"_s; }},
        {"warehouse", [](turn_filters& f) { f.stock = u"2"_s; }},
        {"purchases", [](turn_filters& f) { f.side = reports::report_side::kharid; }},
        {"purchases, a period ending before it starts",
         [](turn_filters& f) {
             f.side = reports::report_side::kharid;
             f.date_from = u"1403/06/01"_s;
             f.date_to = u"1403/02/01"_s;
         }},
    };
    // Each read as one text: its rows' values and its totals.
    auto read = [&](const turn_filters& f, turn_key key) {
        const reports::place_result r = reports::run_place_turnover(c, 1, f, key);
        QStringList out;
        for (int i = 0; i < r.rows.record_count(); ++i) {
            QStringList row;
            for (const QVariant& v : r.rows.row_at(i)) row << v.toString();
            out << row.join(u' ');
        }
        const reports::place_totals& t = r.totals;
        out << QStringList{t.f_quantity, t.o_quantity, t.quantity,     t.f_amount,
                           t.o_amount,   t.add_amount, t.menus_amount, t.amount}
                   .join(u' ');
        return out.join(u"; "_s);
    };
    std::vector<QString> summed;
    for (const auto& [name, set] : filters)
        for (turn_key key : {turn_key::stock, turn_key::person, turn_key::center}) {
            turn_filters f = period();
            if (set) set(f);
            summed.push_back(read(f, key));
        }
    auto text = [](const QString& t) { return t.toStdString(); };
    EXPECT_EQ(text(summed[0]),
              "5 3.5 8.5 8000 3400 40 -50 11390 انبار يك 1; 0 8 8 0 12600 25 0 12625 انبار دو 2; "
              "5 11.5 16.5 8000 16000 65 50 24015");
    EXPECT_EQ(text(summed[1].section(u"; "_s, 0, 0)), "5 2 7 8000 1600 40 -50 9590 احمدي علي  1001 0");
    EXPECT_EQ(text(summed[2]), "5 8.5 13.5 8000 10400 115 -50 18465 مرکز 01; 5 8.5 13.5 8000 10400 115 50 18465");
    EXPECT_EQ(text(summed[18]), "6 0 4 8600 0 3600 انبار يك 1; 6 0 6 8600 0 0 0 8600");

    if (c.kind() == db::backend::sqlite) {
        c.exec(
            u"INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES ('x', '1', 1, 5, 1)"_s);
    } else {
        for (const auto& [table, column] : {std::pair{"sale_book", "stock"},
                                            {"stock_stock", "serial"},
                                            {"sale_book", "center"},
                                            {"center", "center_code"},
                                            {"file_person", "family"}}) {
            const QString type =
                c.scalar(
                     u"SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(?) "
                     "AND attname = ?"_s,
                     {QString::fromLatin1(table), QString::fromLatin1(column)})
                    .toString();
            c.exec(u"ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 COLLATE \"default\""_s.arg(
                QString::fromLatin1(table), QString::fromLatin1(column), type));
        }
    }
    size_t k = 0;
    for (const auto& [name, set] : filters)
        for (turn_key key : {turn_key::stock, turn_key::person, turn_key::center}) {
            SCOPED_TRACE(std::string(name) + " by " + std::to_string(int(key)));
            turn_filters f = period();
            if (set) set(f);
            EXPECT_EQ(read(f, key), summed[k++]);
        }
}

// Purchases by warehouse and supplier: invoice 201 (1403/01/12, supplier 1002, warehouse 1)
// alone; no additions columns.
TEST_P(turnover_test, purchase_turnover_by_warehouse_and_supplier_counts_purchase_invoices) {
    turn_filters f = period();
    f.side = reports::report_side::kharid;
    const reports::place_result stocks = reports::run_place_turnover(conn(), 1, f, turn_key::stock);
    ASSERT_EQ(stocks.rows.record_count(), 1);
    EXPECT_EQ(stocks.rows.column_index(u"add_amount"_s), -1);
    EXPECT_EQ(stocks.rows.value_at(0, u"stock"_s).toString(), u"1"_s);
    EXPECT_EQ(stocks.totals.f_quantity, u"5"_s);
    EXPECT_EQ(stocks.totals.amount, u"6100"_s);
    f.mix = u"7"_s;
    EXPECT_EQ(reports::run_place_turnover(conn(), 1, f, turn_key::stock).totals.f_amount, u"2500"_s);
    f.mix.clear();
    f.stock = u"2"_s;
    EXPECT_TRUE(reports::run_place_turnover(conn(), 1, f, turn_key::person).rows.empty());
    f.stock = u"1"_s;
    const reports::place_result persons = reports::run_place_turnover(conn(), 1, f, turn_key::person);
    ASSERT_EQ(persons.rows.record_count(), 1);
    EXPECT_EQ(persons.rows.value_at(0, u"person_name"_s).toString(), u"رضايي مينا"_s);
    EXPECT_EQ(persons.totals.quantity, u"5"_s);
    // A line dated after D2 on a purchase dated up to it counts in no figure of its warehouse.
    header(conn(), 205, 2, u"1403/06/01"_s, u"1002"_s, u"1"_s);
    line(conn(), 205, 2, u"P3"_s, 2, 2500, 5000);
    conn().exec(u"UPDATE sale_book_radif SET %1 = '1404/01/05' WHERE no_sanad = 2 AND serial = 205 AND company = 1"_s.arg(
        conn().sql().quote(u"date"_s)));
    f.stock.clear();
    const reports::place_result later = reports::run_place_turnover(conn(), 1, f, turn_key::stock);
    ASSERT_EQ(later.rows.record_count(), 1);
    EXPECT_EQ(later.rows.value_at(0, u"quantity"_s).toString(), u"5"_s);
    EXPECT_EQ(later.rows.value_at(0, u"amount"_s).toString(), u"6100"_s);
}

ZAVLIN_BOTH_BACKENDS(turnover_test);

}  // namespace

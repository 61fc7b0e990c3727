// The month comparison across fiscal years, each year a database of its own, on both back-ends.
//
// Year A (the session's): invoice 1 in month 1 (lines 2000 + 5000, final total 7700), invoice 2
// in month 2 (3300, final 3300) and a return of this year's sale in month 2 (-1100).
// Year B: one invoice in month 1 (1000, final 1100).
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "reports/attribute_book_query.h"
#include "reports/comparison_query.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

class comparison_test : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override {
        if (GetParam() == db::backend::postgres) {
            if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
            server_ = test_db::postgres_server();
            year_a_ = test_db::claim_years(2);
        } else {
            server_.kind = db::backend::sqlite;
            server_.folder = dir_.path();
            year_a_ = 1402;
        }
        year_b_ = year_a_ + 1;
        own_ = create(year_a_);
        std::unique_ptr<db::connection> b = create(year_b_);
        header(*own_, 1, 1, QStringLiteral("01/10"), 7700);
        line(*own_, 1, 1, 1, 2000);
        line(*own_, 1, 1, 2, 5000);
        header(*own_, 2, 1, QStringLiteral("02/15"), 3300);
        line(*own_, 2, 1, 1, 3300);
        header(*own_, 1, 7, QStringLiteral("02/20"), -1100);
        line(*own_, 1, 7, 1, -1100);
        header(*b, 1, 1, QStringLiteral("01/05"), 1100);
        line(*b, 1, 1, 1, 1000);
    }
    void TearDown() override {
        own_.reset();
        if (GetParam() != db::backend::postgres || year_a_ == 0) return;
        test_db::drop_years(year_a_, 2);
    }
    std::unique_ptr<db::connection> create(int year) {
        db::connection_params p = server_.for_year(year);
        p.create_if_missing = GetParam() == db::backend::sqlite;
        std::unique_ptr<db::connection> c = db::connection::open(p);
        masterdata_test::create_tables(*c, {u"sale_book"_s, u"sale_book_radif"_s});
        return c;
    }
    static void header(db::connection& c, int serial, int kind, const QString& day, qint64 final_total) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, sum_amount_f, company) VALUES (?, ?, ?, 1, ?, 1)"_s
                   .arg(c.sql().quote(u"date"_s)),
               {serial, kind, u"1403/"_s + day, final_total});
    }
    static void line(db::connection& c, int serial, int kind, int radif, qint64 amount) {
        // The line carries its document's date.
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "SELECT ?, ?, ?, %1, 'P1', ?, ?, 1 FROM sale_book WHERE serial = ? AND no_sanad = ? AND company = 1"_s
                   .arg(c.sql().quote(u"date"_s)),
               {serial, kind, radif, amount < 0 ? -1 : 1, amount, serial, kind});
    }
    QString a() const { return QString::number(year_a_); }
    QString b() const { return QString::number(year_b_); }

    QTemporaryDir dir_;
    db::connection_params server_;
    int year_a_ = 0, year_b_ = 0;
    std::unique_ptr<db::connection> own_;
};

TEST_P(comparison_test, one_year_gives_the_twelve_month_totals) {
    reports::month_totals t = reports::scale_month_final(*own_, 1, reports::report_side::sale, false);
    EXPECT_EQ(t.f_amount[0], u"7700"_s);
    EXPECT_EQ(t.amount[0], u"7000"_s);
    EXPECT_EQ(t.amount[1], u"3300"_s);
    EXPECT_EQ(t.amount[11], u"0"_s);
    t = reports::scale_month_final(*own_, 1, reports::report_side::sale, true);
    EXPECT_EQ(t.f_amount[1], u"2200"_s);
    EXPECT_EQ(t.amount[1], u"2200"_s);
    // The purchase side reads purchase documents only.
    t = reports::scale_month_final(*own_, 1, reports::report_side::kharid, true);
    EXPECT_EQ(t.amount[0], u"0"_s);
}

TEST_P(comparison_test, years_compare_month_by_month_each_year_once_and_name_the_year_not_read) {
    // Year A listed twice and a year with no database.
    const reports::year_comparison r = reports::compare_years(*own_, year_a_, server_, {a(), b(), a(), u"9998"_s}, 1,
                                                              reports::report_side::sale, false);
    ASSERT_EQ(r.rows.record_count(), 24);
    EXPECT_EQ(r.rows.value_at(0, u"year"_s).toString(), a());
    EXPECT_EQ(r.rows.value_at(0, u"f_amount"_s).toString(), u"7700"_s);
    EXPECT_EQ(r.rows.value_at(0, u"amount"_s).toString(), u"7000"_s);
    EXPECT_EQ(r.rows.value_at(1, u"year"_s).toString(), b());
    EXPECT_EQ(r.rows.value_at(1, u"f_amount"_s).toString(), u"1100"_s);
    EXPECT_EQ(r.rows.value_at(2, u"month"_s).toInt(), 2);
    EXPECT_EQ(r.rows.value_at(2, u"amount"_s).toString(), u"3300"_s);
    EXPECT_EQ(r.rows.value_at(14, u"month_name"_s).toString(), u"آّبان"_s);
    EXPECT_EQ(r.failed, QStringList{u"9998"_s});
    EXPECT_TRUE(r.message.contains(u"9998"_s));
    // The other year was opened for reading only and its database was not created.
    const std::unique_ptr<db::connection> other = reports::open_year_read_only(server_, year_b_);
    EXPECT_THROW(other->exec(u"DELETE FROM sale_book"_s), db::db_error);
    EXPECT_THROW(reports::open_year_read_only(server_, 9998), db::db_error);
}

// The month totals of documents whose serials lie far apart (PostgreSQL reads them in ranges of
// the serials at once): the sums of one month from several ranges, a document on a range's bound,
// dates at a month's and at the year's edges, documents without a serial, a date or lines, a
// document stored twice, and documents that do not count beside serials of counted ones.
TEST_P(comparison_test, month_totals_add_up_over_the_ranges_of_the_serials) {
    db::connection& c = *own_;
    c.exec(u"DELETE FROM sale_book_radif"_s);
    c.exec(u"DELETE FROM sale_book"_s);
    const QVariant no_serial(QMetaType::fromType<qlonglong>()), no_date(QMetaType::fromType<QString>());
    auto document = [&c](const QVariant& serial, int kind, const QVariant& date, const QVariant& final_total, int final = 1,
                         int batel = 0, int company = 1) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, sum_amount_f, company) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)"_s.arg(c.sql().quote(u"date"_s)),
               {serial, kind, date, final, batel, final_total, company});
    };
    auto lines = [&c](const QVariant& serial, int kind, std::initializer_list<QVariant> amounts, int company = 1) {
        int radif = 0;
        for (const QVariant& amount : amounts)
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, part, quantity, amount, company) "
                   "VALUES (?, ?, ?, 'P1', 1, ?, ?)"_s,
                   {serial, kind, ++radif, amount, company});
    };
    const qint64 large = 9'999'999'999'999;
    // Serials 1 to 100,001: twelve ranges, the first up to 8,334.
    document(1, 1, u"1403/01/31"_s, 7700);
    lines(1, 1, {2000, 5000});
    document(8334, 1, u"1403/02/01"_s, u"100.50"_s);  // on the first range's bound
    lines(8334, 1, {u"100.25"_s});
    document(8335, 1, u"1403/03/10"_s, large);
    lines(8335, 1, {large});
    document(100001, 1, u"1403/03/20"_s, large);
    lines(100001, 1, {large});
    document(70000, 1, u"1403/04/10"_s, 10);  // stored twice: its line counts for each
    document(70000, 1, u"1403/04/10"_s, 10);
    lines(70000, 1, {5});
    document(no_serial, 1, u"1403/05/05"_s, 500);  // joins no line
    lines(no_serial, 1, {400});
    document(50000, 1, u"1402/12/29"_s, 30);  // last year's date: its month counts
    lines(50000, 1, {30});
    document(60000, 1, u"1403/12/30"_s, 20);  // without lines
    document(80000, 1, u"1403/13/01"_s, 1);   // no month
    lines(80000, 1, {1});
    document(80001, 1, no_date, 1);
    lines(80001, 1, {1});
    // Not counted: not final, cancelled, another company's; a purchase and a return beside
    // serials of counted invoices.
    document(90000, 1, u"1403/01/02"_s, 77, 0);
    lines(90000, 1, {77});
    document(90001, 1, u"1403/01/02"_s, 77, 1, 1);
    lines(90001, 1, {77});
    document(90002, 1, u"1403/01/02"_s, 77, 1, 0, 2);
    lines(90002, 1, {77}, 2);
    document(8334, 2, u"1403/02/01"_s, 3);
    lines(8334, 2, {3});
    document(8335, 7, u"1403/06/01"_s, -40);
    lines(8335, 7, {-40});

    using reports::report_side;
    struct totals_case {
        report_side side;
        bool with_returns;
        std::map<int, std::pair<QString, QString>> months;  // month: final total, goods total; others "0"
    };
    const QString twice_large = u"19999999999998"_s;
    const std::map<int, std::pair<QString, QString>> sales = {{1, {u"7700"_s, u"7000"_s}},
                                                              {2, {u"100.5"_s, u"100.25"_s}},
                                                              {3, {twice_large, twice_large}},
                                                              {4, {u"20"_s, u"10"_s}},
                                                              {5, {u"500"_s, u"0"_s}},
                                                              {12, {u"50"_s, u"30"_s}}};
    std::map<int, std::pair<QString, QString>> with_return = sales;
    with_return[6] = {u"-40"_s, u"-40"_s};
    const totals_case cases[] = {{report_side::sale, false, sales},
                                 {report_side::sale, true, with_return},
                                 {report_side::kharid, false, {{2, {u"3"_s, u"3"_s}}}},
                                 {report_side::kharid, true, {{2, {u"3"_s, u"3"_s}}}}};
    for (const totals_case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.side == report_side::sale ? "sale" : "purchase")
                                        << (k.with_returns ? " with returns" : ""));
        const reports::month_totals t = reports::scale_month_final(c, 1, k.side, k.with_returns);
        for (int m = 1; m <= 12; ++m) {
            const auto expected = k.months.count(m) ? k.months.at(m) : std::pair{u"0"_s, u"0"_s};
            EXPECT_EQ(t.f_amount[size_t(m - 1)], expected.first) << "month " << m;
            EXPECT_EQ(t.amount[size_t(m - 1)], expected.second) << "month " << m;
        }
    }
    // Inside an open unit of work the totals count what it wrote and has not committed.
    db::transaction tr(c);
    document(5000, 1, u"1403/07/01"_s, 60);
    lines(5000, 1, {60});
    const reports::month_totals t = reports::scale_month_final(c, 1, report_side::sale, false);
    EXPECT_EQ(t.f_amount[6], u"60"_s);
    EXPECT_EQ(t.amount[6], u"60"_s);
    EXPECT_EQ(t.amount[2], twice_large);
}

TEST_P(comparison_test, month_by_item_sums_each_month_and_nets_returns_when_asked) {
    masterdata_test::create_tables(*own_, {u"stock_part"_s});
    masterdata_test::add_item(*own_, u"P1"_s, u"پيچ"_s, 1);
    reports::month_filters f;
    db::row_set r = reports::scale_month_by_item(*own_, 1, f);
    ASSERT_EQ(r.record_count(), 1);
    EXPECT_EQ(r.value_at(0, u"month1"_s).toString(), u"2"_s);  // two lines of quantity 1
    EXPECT_EQ(r.value_at(0, u"month1_1"_s).toString(), u"7000"_s);
    EXPECT_EQ(r.value_at(0, u"month2_1"_s).toString(), u"3300"_s);
    EXPECT_EQ(r.value_at(0, u"month12_1"_s).toString(), u"0"_s);
    EXPECT_EQ(r.value_at(0, u"sum_end"_s).toString(), u"3"_s);
    EXPECT_EQ(r.value_at(0, u"sum_end_1"_s).toString(), u"10300"_s);
    f.with_returns = true;
    r = reports::scale_month_by_item(*own_, 1, f);
    EXPECT_EQ(r.value_at(0, u"month2_1"_s).toString(), u"2200"_s);
    EXPECT_EQ(r.value_at(0, u"month2"_s).toString(), u"0"_s);  // 1 sold, 1 returned
    f.only_returns = true;
    r = reports::scale_month_by_item(*own_, 1, f);
    EXPECT_EQ(r.value_at(0, u"month2_1"_s).toString(), u"1100"_s);  // without sign
    EXPECT_EQ(r.value_at(0, u"sum_end_1"_s).toString(), u"1100"_s);
}

// Per centre and per buyer: invoice 1 and the return belong to centre 01 and buyer 1001, invoice
// 2 to centre 02 (which has no centre row) and buyer 1002. A purchase invoice in month 3 has a
// line of 400 (centre C1, project J1) and one of 600 (centre C2, in centre group 5).
TEST_P(comparison_test, month_by_centre_buyer_and_purchase_line_filters) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"center"_s, u"file_person"_s, u"center_collection"_s,
                                       u"projeh_collection"_s});
    masterdata_test::add_item(c, u"P1"_s, u"پيچ"_s, 1);
    c.exec(u"UPDATE sale_book SET center = '01', person = '1001' WHERE serial = 1"_s);
    c.exec(u"UPDATE sale_book SET center = '02', person = '1002' WHERE serial = 2 AND no_sanad = 1"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز يک', 1)"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1001', 'احمدي', 'علي', '', 1)"_s);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1002', 'رضايي', 'مينا', 'خانم', 1)"_s);
    using reports::month_key;
    reports::month_filters f;
    db::row_set r = reports::scale_month_rows(c, 1, f, month_key::center);
    ASSERT_EQ(r.record_count(), 1);
    EXPECT_EQ(r.value_at(0, u"center"_s).toString(), u"01"_s);
    EXPECT_EQ(r.value_at(0, u"center_name"_s).toString(), u"مرکز يک"_s);
    EXPECT_EQ(r.value_at(0, u"month1"_s).toString(), u"2"_s);
    EXPECT_EQ(r.value_at(0, u"month1_1"_s).toString(), u"7000"_s);
    EXPECT_EQ(r.value_at(0, u"sum_end_1"_s).toString(), u"7000"_s);
    r = reports::scale_month_rows(c, 1, f, month_key::person);
    ASSERT_EQ(r.record_count(), 2);
    EXPECT_EQ(r.columns().indexOf(u"month1_1"_s), -1);  // amounts alone
    EXPECT_EQ(r.value_at(0, u"person"_s).toString(), u"1001"_s);
    EXPECT_EQ(r.value_at(0, u"month1"_s).toString(), u"7000"_s);
    EXPECT_EQ(r.value_at(1, u"person_name"_s).toString(), u"رضايي مينا خانم"_s);
    EXPECT_EQ(r.value_at(1, u"month2"_s).toString(), u"3300"_s);
    f.with_returns = true;
    r = reports::scale_month_rows(c, 1, f, month_key::person);
    EXPECT_EQ(r.value_at(0, u"month2"_s).toString(), u"1100"_s);
    EXPECT_EQ(r.value_at(0, u"sum_end"_s).toString(), u"5900"_s);

    header(c, 9, 2, u"03/01"_s, 1000);
    line(c, 9, 2, 1, 400);
    line(c, 9, 2, 2, 600);
    c.exec(u"UPDATE sale_book_radif SET center = 'C1', projeh = 'J1' WHERE no_sanad = 2 AND radif = 1"_s);
    c.exec(u"UPDATE sale_book_radif SET center = 'C2' WHERE no_sanad = 2 AND radif = 2"_s);
    c.exec(u"INSERT INTO center_collection (serial, name, center, company) VALUES (5, 'شعب', 'C2', 1)"_s);
    struct purchase_case {
        const char* name;
        std::function<void(reports::month_filters&)> set;
        const char* month3;  // the item's month-3 amount, or "" without a row
    };
    const purchase_case cases[] = {
        {"no filter", [](reports::month_filters&) {}, "1000"},
        {"centre", [](reports::month_filters& m) { m.center = u"C1"_s; }, "400"},
        {"project", [](reports::month_filters& m) { m.projeh = u"J1"_s; }, "400"},
        {"centre group", [](reports::month_filters& m) { m.center_group = u"5"_s; }, "600"},
        {"centre and its group", [](reports::month_filters& m) { m.center = u"C1"_s; m.center_group = u"5"_s; }, ""},
        {"quote in a centre", [](reports::month_filters& m) { m.center = u"C1' OR '1'='1"_s; }, ""},
    };
    for (const purchase_case& pc : cases) {
        SCOPED_TRACE(pc.name);
        reports::month_filters m;
        m.side = reports::report_side::kharid;
        pc.set(m);
        r = reports::scale_month_rows(c, 1, m, month_key::part);
        EXPECT_EQ(r.record_count() ? r.value_at(0, u"month3_1"_s).toString() : QString(), QString::fromUtf8(pc.month3));
    }
}

// Month sums per item and per buyer kept exact: fractions, a decimal amount of fifteen digits and,
// once the amount is widened to whole rials, amounts near the 64-bit limit whose sum is beyond it;
// the items joined as the database compares their codes (a leading blank counts), an item code of
// two item rows counted once per row, a line of no item code or of an unknown one left out, a
// line of no amount adding no discount, and lines of no readable month counted in the year only.
TEST_P(comparison_test, month_sums_stay_exact_and_join_the_items_as_the_codes_compare) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"file_person"_s});
    const QString date = c.sql().quote(u"date"_s);
    for (const auto& [number, name] : {std::pair{u"P1"_s, u"پيچ"_s}, std::pair{u"P2"_s, u"مهره"_s},
                                       std::pair{u" P3"_s, u"واشر"_s}, std::pair{u"P4"_s, u"الف"_s},
                                       std::pair{u"P4"_s, u"ب"_s}, std::pair{u""_s, u"خالي"_s},
                                       std::pair{u"P5"_s, u"مهره بزرگ"_s}})
        masterdata_test::add_item(c, number, name, 1);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1003', 'کريمي', 'رضا', '', 1)"_s);
    auto sale = [&](int serial, const QString& day) {
        header(c, serial, 1, day, 0);
        c.exec(u"UPDATE sale_book SET person = '1003' WHERE serial = ? AND no_sanad = 1"_s, {serial});
    };
    int radif = 0;
    auto add_line = [&](int serial, const QVariant& day, const QVariant& part, const QString& quantity,
                        const QVariant& amount, qint64 takhfif) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, sum_takhfif_row, "
               "company) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 1)"_s.arg(date),
               {serial, ++radif, day, part, quantity, amount, takhfif});
    };
    const QVariant none;
    sale(20, u"03/10"_s);
    add_line(20, u"1403/03/10"_s, u"P2"_s, u"0.25"_s, u"1234.56"_s, 100);
    add_line(20, u"1403/03/10"_s, u"P2"_s, u"1.5"_s, u"9999999999999.99"_s, 0);
    add_line(20, u"1403/03/10"_s, u"P2"_s, u"1"_s, u"9999999999999.99"_s, 0);
    add_line(20, u"1403/03/10"_s, u"P2"_s, u"1"_s, none, 50);          // no amount: no discount either
    add_line(20, u"1403/03/10"_s, u" P3"_s, u"2"_s, u"500"_s, 0);
    add_line(20, u"1403/03/10"_s, u"P3"_s, u"1"_s, u"77"_s, 0);         // no item row has "P3"
    add_line(20, u"1403/03/10"_s, u"P4"_s, u"1"_s, u"10"_s, 0);         // two item rows
    add_line(20, u"1403/03/10"_s, none, u"1"_s, u"5"_s, 0);             // no item code
    add_line(20, u"1403/03/10"_s, u"P9"_s, u"1"_s, u"1"_s, 0);          // no item row
    sale(21, u"04/01"_s);
    add_line(21, u"    /  /  "_s, u"P2"_s, u"1"_s, u"1"_s, 0);          // no month
    add_line(21, none, u"P2"_s, u"1"_s, u"2"_s, 0);                     // no date
    add_line(21, u"1403/04/01"_s, u"P2"_s, u"0.01"_s, u"0.01"_s, 0);

    using reports::month_key;
    reports::month_filters f;
    auto by_code = [](const db::row_set& r) {
        std::map<QString, int> rows;
        for (int i = 0; i < r.record_count(); ++i) rows[r.value_at(i, u"part"_s).toString()] = i;
        return rows;
    };
    db::row_set r = reports::scale_month_by_item(c, 1, f);
    std::map<QString, int> at = by_code(r);
    ASSERT_EQ(at.size(), 4u);
    for (const char* left_out : {"", "P9"}) EXPECT_EQ(at.count(QString::fromUtf8(left_out)), 0u) << left_out;
    struct expected {
        const char* part;
        const char* column;
        const char* value;
    };
    const expected cases[] = {
        {"P2", "month3", "3.75"},
        {"P2", "month3_1", "20000000001234.54"},
        {"P2", "month4", "0.01"},
        {"P2", "month4_1", "0.01"},
        {"P2", "sum_end", "5.76"},
        {"P2", "sum_end_1", "20000000001237.55"},
        {"P2", "name", "مهره"},
        {"P3", "month3", "2"},
        {"P3", "month3_1", "500"},
        {"P3", "name", "واشر"},
        {"P4", "month3", "2"},
        {"P4", "month3_1", "20"},
        {"P1", "month1_1", "7000"},
    };
    for (const expected& e : cases) {
        SCOPED_TRACE(std::string(e.part) + " " + e.column);
        ASSERT_EQ(at.count(QString::fromUtf8(e.part)), 1u);
        EXPECT_EQ(r.value_at(at[QString::fromUtf8(e.part)], QString::fromUtf8(e.column)).toString(),
                  QString::fromUtf8(e.value));
    }
    f.with_takhfif = true;
    r = reports::scale_month_by_item(c, 1, f);
    at = by_code(r);
    EXPECT_EQ(r.value_at(at[u"P2"_s], u"month3_1"_s).toString(), u"20000000001134.54"_s);
    EXPECT_EQ(r.value_at(at[u"P2"_s], u"month3"_s).toString(), u"3.75"_s);
    // The buyer's lines of known items: each line joins its item rows.
    r = reports::scale_month_rows(c, 1, {}, month_key::person);
    int buyer = -1;
    for (int i = 0; i < r.record_count(); ++i)
        if (r.value_at(i, u"person"_s).toString() == u"1003"_s) buyer = i;
    ASSERT_GE(buyer, 0);
    EXPECT_EQ(r.value_at(buyer, u"month3"_s).toString(), u"20000000001754.54"_s);
    EXPECT_EQ(r.value_at(buyer, u"sum_end"_s).toString(), u"20000000001757.55"_s);

    // The amount widened to whole rials, as the schema's upgrade leaves it.
    c.exec(u"DELETE FROM sale_book_radif WHERE serial IN (20, 21)"_s);
    if (GetParam() == db::backend::postgres) c.exec(u"ALTER TABLE sale_book_radif ALTER COLUMN amount TYPE bigint"_s);
    sale(30, u"05/01"_s);
    add_line(30, u"1403/05/01"_s, u"P5"_s, u"1"_s, qint64(9000000000000000000), 1);
    add_line(30, u"1403/05/01"_s, u"P5"_s, u"2.5"_s, qint64(8999999999999999999), 2);
    add_line(30, u"1403/05/01"_s, u"P5"_s, u"1"_s, qint64(-7), 0);
    f = {};
    r = reports::scale_month_by_item(c, 1, f);
    at = by_code(r);
    ASSERT_EQ(at.count(u"P5"_s), 1u);
    EXPECT_EQ(r.value_at(at[u"P5"_s], u"month5"_s).toString(), u"4.5"_s);
    EXPECT_EQ(r.value_at(at[u"P5"_s], u"month5_1"_s).toString(), u"17999999999999999992"_s);
    f.with_takhfif = true;
    r = reports::scale_month_by_item(c, 1, f);
    at = by_code(r);
    EXPECT_EQ(r.value_at(at[u"P5"_s], u"month5_1"_s).toString(), u"17999999999999999989"_s);
    r = reports::scale_month_rows(c, 1, {}, month_key::person);
    for (int i = 0; i < r.record_count(); ++i) {
        if (r.value_at(i, u"person"_s).toString() == u"1003"_s) {
            EXPECT_EQ(r.value_at(i, u"month5"_s).toString(), u"17999999999999999992"_s);
        }
    }
}

// Per item the rows go by name, then by code: items of one name (blanks at its ends dropped) by
// their codes as stored, a code's capital letters before its small ones, and a name before any
// longer name it begins.
TEST_P(comparison_test, month_by_item_rows_go_by_name_then_code) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s});
    const QString date = c.sql().quote(u"date"_s);
    int radif = 0;
    for (const auto& [number, name] : {std::pair{u"K2"_s, u"ب"_s}, std::pair{u"K9"_s, u"مهره"_s},
                                       std::pair{u"k1"_s, u"ب"_s}, std::pair{u"K0"_s, u"مهره بزرگ"_s},
                                       std::pair{u"K4"_s, u"ب "_s}, std::pair{u"K3"_s, u"الف"_s},
                                       std::pair{u"K1"_s, u" ب"_s}}) {
        masterdata_test::add_item(c, number, name, 1);
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (2, 1, ?, '1403/02/15', ?, 1, 10, 1)"_s.arg(date),
               {100 + ++radif, number});
    }
    const db::row_set r = reports::scale_month_by_item(c, 1, {});
    QStringList rows;
    for (int i = 0; i < r.record_count(); ++i)
        rows << r.value_at(i, u"name"_s).toString() + u" "_s + r.value_at(i, u"part"_s).toString();
    EXPECT_EQ(rows.join(u", "_s), u"الف K3, ب K1, ب K2, ب K4, ب k1, مهره K9, مهره بزرگ K0"_s);
}

// Many invoices, each date's invoices spread over the whole book (so that a read in parts meets
// every item and buyer in each part; the fixture's P1 has no item row here): each line counts in its date's month, a date of no
// readable month (past 12, 00, blank, none) only in the year, and a line of an item stored
// twice once per item row, per item and per buyer alike.
TEST_P(comparison_test, month_sums_add_every_invoice_of_the_book_in_its_dates_month) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"file_person"_s});
    masterdata_test::add_item(c, u"P5"_s, u"پيچ"_s, 1);
    masterdata_test::add_item(c, u"P6"_s, u"مهره"_s, 1);
    masterdata_test::add_item(c, u"P6"_s, u"مهره"_s, 1);
    c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('1003', 'کريمي', 'رضا', '', 1)"_s);
    const QString date = c.sql().quote(u"date"_s);
    // Each date's P5 lines carry an amount of its own power of ten.
    const QVariant dates[] = {u"1403/01/05"_s, u"1403/12/29"_s, u"1403/13/01"_s, u"1403/00/10"_s,
                              u"    /  /  "_s, QVariant(), u"1403/07/01"_s};
    constexpr int rounds = 4;
    int serial = 100;
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < int(std::size(dates)); ++k) {
            ++serial;
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, person, company) VALUES (?, 1, ?, 1, '1003', 1)"_s
                       .arg(date),
                   {serial, u"1403/01/01"_s});
            qint64 amount = 1;
            for (int i = 0; i < k; ++i) amount *= 10;
            int radif = 0;
            for (const auto& [part, a] : {std::pair{u"P5"_s, amount}, std::pair{u"P6"_s, qint64(1)}})
                c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
                       "VALUES (?, 1, ?, ?, ?, 1, ?, 1)"_s.arg(date),
                       {serial, ++radif, dates[k], part, a});
        }
    const db::row_set items = reports::scale_month_by_item(c, 1, {});
    std::map<QString, int> at;
    for (int i = 0; i < items.record_count(); ++i) at[items.value_at(i, u"part"_s).toString()] = i;
    ASSERT_EQ(at.size(), 2u);
    const db::row_set buyers = reports::scale_month_rows(c, 1, {}, reports::month_key::person);
    int buyer = -1;
    for (int i = 0; i < buyers.record_count(); ++i)
        if (buyers.value_at(i, u"person"_s).toString() == u"1003"_s) buyer = i;
    ASSERT_GE(buyer, 0);
    struct expected {
        const char* part;  // empty: the buyer's row
        const char* column;
        const char* value;
    };
    const expected cases[] = {
        {"P5", "month1", "4"},        {"P5", "month1_1", "4"},         {"P5", "month12_1", "40"},
        {"P5", "month7_1", "4000000"}, {"P5", "month2_1", "0"},         {"P5", "sum_end", "28"},
        {"P5", "sum_end_1", "4444444"}, {"P6", "month1", "8"},          {"P6", "month12_1", "8"},
        {"P6", "sum_end", "56"},       {"P6", "sum_end_1", "56"},       {"P6", "name", "مهره"},
        {"", "month1", "12"},          {"", "month12", "48"},           {"", "month7", "4000008"},
        {"", "sum_end", "4444500"},
    };
    for (const expected& e : cases) {
        SCOPED_TRACE(std::string(e.part) + " " + e.column);
        const QString part = QString::fromUtf8(e.part);
        const QString column = QString::fromUtf8(e.column);
        if (part.isEmpty()) {
            EXPECT_EQ(buyers.value_at(buyer, column).toString(), QString::fromUtf8(e.value));
            continue;
        }
        ASSERT_EQ(at.count(part), 1u);
        EXPECT_EQ(items.value_at(at[part], column).toString(), QString::fromUtf8(e.value));
    }
}

// A year of many items and buyers (each of 1,500 items and buyers sold in every month, eighteen
// thousand item and month sums, more than one part of the reading takes): every sum lands in its
// own item's (buyer's) month and nowhere else. Item (buyer) i's line of month m has the amount
// 1000 * i + m and the quantity i; buyer i buys item i.
TEST_P(comparison_test, month_sums_of_many_items_and_buyers_each_land_in_their_own_month) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"file_person"_s});
    constexpr int count = 1500;
    const QString date = c.sql().quote(u"date"_s);
    const QString numbers =
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "_s.arg(count);
    c.exec(numbers + u"INSERT INTO stock_part (number, %1, unit, company) SELECT 'Q' || i, 'كالا ' || i, "
                     "'عدد', 1 FROM n"_s.arg(c.sql().quote(u"name"_s)));
    c.exec(numbers + u"INSERT INTO file_person (serial, family, name, laghab, company) SELECT 'B' || i, "
                     "'خريدار', '' || i, '', 1 FROM n"_s);
    c.exec(numbers + u"INSERT INTO sale_book (serial, no_sanad, %1, final, person, company) SELECT 1000 + i, 1, "
                     "'1403/01/01', 1, 'B' || i, 1 FROM n"_s.arg(date));
    c.exec(numbers + u", m(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM m WHERE k < 12) "
                     "INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
                     "SELECT 1000 + i, 1, k, CASE WHEN k < 10 THEN '1403/0' ELSE '1403/' END || k || '/15', 'Q' || i, "
                     "i, 1000 * i + k, 1 FROM n CROSS JOIN m"_s.arg(date));
    const db::row_set items = reports::scale_month_by_item(c, 1, {});
    const db::row_set buyers = reports::scale_month_rows(c, 1, {}, reports::month_key::person);
    struct read {
        const db::row_set& rows;
        const char* key;
        const char* prefix;
        const char* amounts;  // the amount columns' suffix
    };
    for (const read& r : {read{items, "part", "Q", "_1"}, read{buyers, "person", "B", ""}}) {
        SCOPED_TRACE(r.key);
        int wrong = 0;
        std::set<int> seen;
        for (int row = 0; row < r.rows.record_count(); ++row) {
            const QString key = r.rows.value_at(row, QString::fromLatin1(r.key)).toString();
            const int i = key.mid(1).toInt();
            if (!key.startsWith(QLatin1String(r.prefix)) || !seen.insert(i).second) ++wrong;
            for (int m = 1; m <= 12; ++m) {
                const QString column = u"month%1"_s.arg(m);
                const QString amount = r.rows.value_at(row, column + QLatin1String(r.amounts)).toString();
                if (amount != QString::number(1000LL * i + m)) ++wrong;
                // The items' quantities beside.
                if (std::string(r.prefix) == "Q" && r.rows.value_at(row, column).toString() != QString::number(i))
                    ++wrong;
            }
            const QString year = r.rows.value_at(row, u"sum_end%1"_s.arg(QLatin1String(r.amounts))).toString();
            if (year != QString::number(12000LL * i + 78)) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(int(seen.size()), count);
    }
}

// Per item over the ranges of the year's serials (invoice 10 in the first, invoice 30 in the
// last): a code of two rows counts twice, a code of no row is left out, and of codes that trim
// alike the one read in the later range names the item. On PostgreSQL the later ranges are also
// read while another client holds the items (so that they are turned into figures before the
// items are read and numbered), and their sums land as they do otherwise.
TEST_P(comparison_test, month_by_item_over_the_ranges_of_the_serials_whichever_is_read_first) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s});
    for (const auto& [number, name] : {std::pair{u"R1"_s, u"الف"_s}, std::pair{u"R1"_s, u"الف"_s},
                                       std::pair{u"R2"_s, u"ب"_s}, std::pair{u" R2"_s, u"پ"_s},
                                       std::pair{u"R3"_s, u"ت"_s}})
        masterdata_test::add_item(c, number, name, 1);
    const QString date = c.sql().quote(u"date"_s);
    struct line {
        int serial;
        const char* part;
        int quantity;
    };
    int radif = 0;
    for (const line& l : {line{10, " R2", 2}, line{10, "R1", 1}, line{30, "R1", 3}, line{30, "R2", 4},
                          line{30, "R3", 5}, line{30, "R9", 7}}) {
        const QString day = l.serial == 10 ? u"1403/02/01"_s : u"1403/05/01"_s;
        if (c.scalar(u"SELECT COUNT(*) FROM sale_book WHERE serial = ?"_s, {l.serial}).toInt() == 0)
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, company) VALUES (?, 1, ?, 1, 1)"_s.arg(date),
                   {l.serial, day});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (?, 1, ?, ?, ?, ?, ?, 1)"_s.arg(date),
               {l.serial, ++radif, day, QString::fromLatin1(l.part), l.quantity, 10 * l.quantity});
    }
    c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, company) VALUES (20, 1, '1403/03/01', 1, 1)"_s.arg(date));
    auto rows = [&] {
        const db::row_set r = reports::scale_month_by_item(c, 1, {});
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList row{r.value_at(i, u"part"_s).toString(), r.value_at(i, u"name"_s).toString()};
            for (const QString& column : {u"month2"_s, u"month5"_s, u"sum_end"_s, u"month2_1"_s, u"month5_1"_s, u"sum_end_1"_s})
                row << r.value_at(i, column).toString();
            out << row.join(u' ');
        }
        return out.join(u"; "_s);
    };
    const QString expected = u"R1 الف 2 6 8 20 60 80; R2 ب 2 4 6 20 40 60; R3 ت 0 5 5 0 50 50"_s;
    EXPECT_EQ(rows(), expected);
    if (GetParam() != db::backend::postgres) return;
    // The other client lets the items go once the caller's connection waits for them and the
    // other ranges' connections have read and gone idle (or after ten seconds).
    std::promise<void> locked;
    std::thread holder([&locked, p = c.params(), caller = c.scalar(u"SELECT pg_backend_pid()"_s).toInt()] {
        const std::unique_ptr<db::connection> w = db::connection::open(p);
        db::transaction tr(*w);
        w->exec(u"LOCK TABLE stock_part IN ACCESS EXCLUSIVE MODE"_s);
        locked.set_value();
        const QString others = u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                               "backend_type = 'client backend' AND state <> 'idle' AND pid NOT IN (?, pg_backend_pid())"_s;
        const QString waiting = u"SELECT COUNT(*) FROM pg_locks WHERE relation = 'stock_part'::regclass AND NOT granted"_s;
        QDeadlineTimer patience(10000);
        bool came = false;
        while (!patience.hasExpired()) {
            w->exec(u"SELECT pg_stat_clear_snapshot()"_s);  // the activity as it is now, not as first read
            const bool open = w->scalar(others, {caller}).toInt() > 0;
            came = came || open;
            if (came && !open && w->scalar(waiting).toInt() > 0) break;
            QThread::msleep(1);
        }
        tr.commit();
    });
    locked.get_future().wait();
    EXPECT_EQ(rows(), expected);
    holder.join();
}

// Documents whose serials lie far apart, near both ends of the whole numbers and side by side
// about zero, each with one line of its own power of ten: whatever parts of the serials the year
// is read in, each document's line is counted once, in its month.
TEST_P(comparison_test, month_by_item_counts_each_document_once_whatever_its_serial) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s});
    masterdata_test::add_item(c, u"S1"_s, u"سيم"_s, 1);
    const QString date = c.sql().quote(u"date"_s);
    const qint64 serials[] = {std::numeric_limits<qint64>::min() + 1, -5, 0, 10, 11, 12, std::numeric_limits<qint64>::max()};
    qint64 amount = 1;
    for (const qint64 serial : serials) {
        const QString day = serial <= 0 ? u"1403/03/10"_s : u"1403/09/10"_s;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, company) VALUES (?, 1, ?, 1, 1)"_s.arg(date),
               {serial, day});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (?, 1, 1, ?, 'S1', 1, ?, 1)"_s.arg(date),
               {serial, day, amount});
        amount *= 10;
    }
    const db::row_set r = reports::scale_month_by_item(c, 1, {});
    ASSERT_EQ(r.record_count(), 1);
    const struct {
        const char* column;
        const char* value;
    } cases[] = {{"month3", "3"},          {"month9", "4"},          {"sum_end", "7"},
                 {"month3_1", "111"},      {"month9_1", "1111000"},  {"sum_end_1", "1111111"}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(r.value_at(0, QString::fromLatin1(e.column)).toString(), QString::fromLatin1(e.value));
    }
}

// Per item, centre and buyer, of sales and of purchases: every document's line counts once, whether
// the documents' serials lie side by side or far apart, with a purchase and another company's
// sale at each serial and beyond the side's own. Each document's line amount is its own power of
// ten (times 1 for a sale, 2 for a purchase, 3 for the other company's sale), so that a document
// left out or counted twice shows in its own digit.
TEST_P(comparison_test, month_sums_count_each_document_once_among_other_kinds_and_companies) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"file_person"_s, u"center"_s});
    masterdata_test::add_item(c, u"T1"_s, u"تسمه"_s, 1);
    masterdata_test::add_item(c, u"T1"_s, u"تسمه"_s, 2);
    for (int company : {1, 2}) {
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES ('4001', 'نادري', 'سارا', '', ?)"_s,
               {company});
        c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('07', 'مرکز', ?)"_s, {company});
    }
    const QString date = c.sql().quote(u"date"_s);
    constexpr qint64 most = std::numeric_limits<qint64>::max(), least = std::numeric_limits<qint64>::min();
    std::vector<qint64> side_by_side;
    for (qint64 serial = 1; serial <= 11; ++serial) side_by_side.push_back(serial);
    const struct {
        const char* name;
        std::vector<qint64> serials;  // each with a sale, a purchase and the other company's sale
        std::vector<qint64> others;   // a purchase and the other company's sale alone
    } cases[] = {
        {"side by side", side_by_side, {-1000000000000, 1000000000000}},
        {"far apart", {least + 1, -1000000000000000, -1, 0, 1, 7, 1000000000000000, most - 1, most}, {least + 2, 3}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        c.exec(u"DELETE FROM sale_book_radif"_s);
        c.exec(u"DELETE FROM sale_book"_s);
        qint64 power = 1, sales = 0, purchases = 0;
        auto document = [&](qint64 serial, int kind, int company, qint64 amount) {
            c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, person, center, company) VALUES (?, ?, "
                   "'1403/07/15', 1, '4001', '07', ?)"_s.arg(date),
                   {serial, kind, company});
            c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
                   "VALUES (?, ?, 1, '1403/07/15', 'T1', 1, ?, ?)"_s.arg(date),
                   {serial, kind, amount, company});
        };
        for (const qint64 serial : e.serials) {
            document(serial, 1, 1, power);
            document(serial, 2, 1, 2 * power);
            document(serial, 1, 2, 3 * power);
            sales += power;
            purchases += 2 * power;
            power *= 10;
        }
        for (const qint64 serial : e.others) {
            document(serial, 2, 1, 2 * power);
            document(serial, 1, 2, 3 * power);
            purchases += 2 * power;
            power *= 10;
        }
        const qsizetype both = qsizetype(e.serials.size());
        const struct {
            reports::report_side side;
            qint64 amount;
            qsizetype lines;
        } sides[] = {{reports::report_side::sale, sales, both},
                     {reports::report_side::kharid, purchases, both + qsizetype(e.others.size())}};
        for (const auto& s : sides) {
            SCOPED_TRACE(s.side == reports::report_side::sale ? "sales" : "purchases");
            reports::month_filters f;
            f.side = s.side;
            const db::row_set items = reports::scale_month_by_item(c, 1, f);
            ASSERT_EQ(items.record_count(), 1);
            EXPECT_EQ(items.value_at(0, u"month7_1"_s).toString(), QString::number(s.amount));
            EXPECT_EQ(items.value_at(0, u"sum_end_1"_s).toString(), QString::number(s.amount));
            EXPECT_EQ(items.value_at(0, u"month7"_s).toString(), QString::number(s.lines));
            const db::row_set centres = reports::scale_month_rows(c, 1, f, reports::month_key::center);
            ASSERT_EQ(centres.record_count(), 1);
            EXPECT_EQ(centres.value_at(0, u"month7_1"_s).toString(), QString::number(s.amount));
            EXPECT_EQ(centres.value_at(0, u"month7"_s).toString(), QString::number(s.lines));
            const db::row_set buyers = reports::scale_month_rows(c, 1, f, reports::month_key::person);
            ASSERT_EQ(buyers.record_count(), 1);
            EXPECT_EQ(buyers.value_at(0, u"month7"_s).toString(), QString::number(s.amount));
            EXPECT_EQ(buyers.value_at(0, u"sum_end"_s).toString(), QString::number(s.amount));
        }
    }
}

// Per item, each line counts once for every document it joins, by serial, kind and company: a
// line of a non-final, cancelled or other company's document, of a document of the other kind
// only, of no document or of no serial adds nothing, and a document stored twice counts its line
// twice. Each line's amount is its own power of ten. The same sums come out whether the documents
// are most of the book or few of it (other documents added), and, on SQLite, with a serial stored
// as text.
TEST_P(comparison_test, month_by_item_counts_each_line_for_the_documents_it_joins) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s});
    masterdata_test::add_item(c, u"K1"_s, u"کابل"_s, 1);
    const QString date = c.sql().quote(u"date"_s);
    auto document = [&](const QVariant& serial, int kind, int final, int batel, int company) {
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, company) VALUES (?, ?, '1403/04/10', ?, ?, ?)"_s
                   .arg(date),
               {serial, kind, final, batel, company});
    };
    int radif = 0;
    auto line = [&](const QVariant& serial, int kind, int company, qint64 amount) {
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (?, ?, ?, '1403/04/10', 'K1', 1, ?, ?)"_s.arg(date),
               {serial, kind, ++radif, amount, company});
    };
    document(50, 1, 1, 0, 1);
    line(50, 1, 1, 1);                     // counted
    document(51, 7, 1, 0, 1);
    line(51, 1, 1, 100);                   // an invoice's line, the serial's document a return
    document(52, 1, 0, 0, 1);
    line(52, 1, 1, 1000);                  // not final
    document(53, 1, 1, 1, 1);
    line(53, 1, 1, 10000);                 // cancelled
    document(54, 1, 1, 0, 2);
    line(54, 1, 1, 100000);                // the document of another company
    line(55, 1, 1, 1000000);               // no document
    document(56, 1, 1, 0, 1);
    document(56, 1, 1, 0, 1);
    line(56, 1, 1, 10000000);              // a document stored twice
    line(QVariant(), 1, 1, 100000000);     // no serial
    document(57, 7, 1, 0, 1);
    line(57, 7, 1, 1000000000);            // a return's line
    auto sums = [&] {
        const db::row_set r = reports::scale_month_by_item(c, 1, {});
        for (int i = 0; i < r.record_count(); ++i)
            if (r.value_at(i, u"part"_s).toString() == u"K1"_s)
                return r.value_at(i, u"month4"_s).toString() + u" "_s + r.value_at(i, u"month4_1"_s).toString();
        return QString();
    };
    QString expected = u"4 1020000001"_s;
    EXPECT_EQ(sums(), expected);
    if (GetParam() == db::backend::sqlite) {
        document(u"X9"_s, 1, 1, 0, 1);
        line(u"X9"_s, 1, 1, 10000000000);
        expected = u"5 11020000001"_s;
        EXPECT_EQ(sums(), expected) << "a serial stored as text";
    }
    for (int serial = 100; serial < 140; ++serial) document(serial, 1, 0, 0, 1);
    EXPECT_EQ(sums(), expected) << "the documents few of the book";
}

// Per buyer, each buyer's sums join his rows as the codes compare: a code of two rows counts
// twice, a code of none is left out, and codes that differ only by blanks at their ends each
// join their own row and are shown as one trimmed buyer.
TEST_P(comparison_test, month_by_buyer_joins_each_buyers_rows_as_the_codes_compare) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"file_person"_s});
    masterdata_test::add_item(c, u"P5"_s, u"پيچ"_s, 1);
    for (const QString& serial : {u"2001"_s, u"2001"_s, u"2003"_s, u"2003 "_s})
        c.exec(u"INSERT INTO file_person (serial, family, name, laghab, company) VALUES (?, 'کريمي', 'رضا', '', 1)"_s,
               {serial});
    const QString date = c.sql().quote(u"date"_s);
    int serial = 300;
    for (const auto& [person, amount] : {std::pair{u"2001"_s, 10}, std::pair{u"2002"_s, 100},
                                         std::pair{u"2003"_s, 1000}, std::pair{u"2003 "_s, 10000}}) {
        ++serial;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, person, company) VALUES (?, 1, '1403/06/01', 1, ?, 1)"_s
                   .arg(date),
               {serial, person});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (?, 1, 1, '1403/06/01', 'P5', 1, ?, 1)"_s.arg(date),
               {serial, amount});
    }
    const db::row_set r = reports::scale_month_rows(c, 1, {}, reports::month_key::person);
    QStringList rows;
    for (int i = 0; i < r.record_count(); ++i)
        rows << r.value_at(i, u"person"_s).toString() + u" "_s + r.value_at(i, u"month6"_s).toString() + u" "_s +
                    r.value_at(i, u"sum_end"_s).toString() + u" "_s + r.value_at(i, u"person_name"_s).toString();
    EXPECT_EQ(rows.join(u", "_s), u"2001 20 20 کريمي رضا, 2003 11000 11000 کريمي رضا"_s);
}

// Per centre as per buyer: each centre's sums join its rows as the codes compare: a code of two
// rows counts twice, a code of none is left out, and codes that differ only by blanks at their
// ends each join their own row and are shown as one trimmed centre.
TEST_P(comparison_test, month_by_centre_joins_each_centres_rows_as_the_codes_compare) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"center"_s});
    masterdata_test::add_item(c, u"P5"_s, u"پيچ"_s, 1);
    for (const QString& code : {u"01"_s, u"01"_s, u"03"_s, u"03 "_s})
        c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES (?, ' شعبه ', 1)"_s, {code});
    const QString date = c.sql().quote(u"date"_s);
    int serial = 300;
    for (const auto& [centre, amount] : {std::pair{u"01"_s, 10}, std::pair{u"02"_s, 100}, std::pair{u"03"_s, 1000},
                                         std::pair{u"03 "_s, 10000}}) {
        ++serial;
        c.exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, center, company) VALUES (?, 1, '1403/06/01', 1, ?, 1)"_s
                   .arg(date),
               {serial, centre});
        c.exec(u"INSERT INTO sale_book_radif (serial, no_sanad, radif, %1, part, quantity, amount, company) "
               "VALUES (?, 1, 1, '1403/06/01', 'P5', 1, ?, 1)"_s.arg(date),
               {serial, amount});
    }
    const db::row_set r = reports::scale_month_rows(c, 1, {}, reports::month_key::center);
    QStringList rows;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList row;
        for (const QString& column : {u"center"_s, u"month6"_s, u"month6_1"_s, u"sum_end_1"_s, u"center_name"_s})
            row << r.value_at(i, column).toString();
        rows << row.join(u' ');
    }
    EXPECT_EQ(rows.join(u", "_s), u"01 2 20 20 شعبه, 03 2 11000 11000 شعبه"_s);
}

// By buyer attribute and by centre over 1403: invoice 1 (goods 7000, final 7700) and the return
// (-1100) belong to buyer 1001 of province "تهران" and centre 01; invoice 2 (3300) to buyer 1002
// of "فارس" and centre 02, which has no centre row.
TEST_P(comparison_test, sales_by_buyer_attribute_and_centre_with_the_items_of_a_value) {
    db::connection& c = *own_;
    masterdata_test::create_tables(c, {u"stock_part"_s, u"center"_s, u"file_person"_s});
    masterdata_test::add_item(c, u"P1"_s, u"پيچ"_s, 1);
    c.exec(u"UPDATE sale_book SET center = '01', person = '1001', sum_amount = 7000 WHERE serial = 1 AND no_sanad = 1"_s);
    c.exec(u"UPDATE sale_book SET center = '01', person = '1001', sum_amount = -1100 WHERE no_sanad = 7"_s);
    c.exec(u"UPDATE sale_book SET center = '02', person = '1002', sum_amount = 3300 WHERE serial = 2"_s);
    c.exec(u"INSERT INTO center (center_code, center_name, company) VALUES ('01', 'مرکز يک', 1)"_s);
    c.exec(u"INSERT INTO file_person (serial, family, ostan, company) VALUES ('1001', 'احمدي', 'تهران', 1)"_s);
    c.exec(u"INSERT INTO file_person (serial, family, ostan, company) VALUES ('1002', 'رضايي', 'فارس', 1)"_s);
    const QString from = u"1403/01/01"_s, to = u"1403/12/29"_s;
    auto joined = [](const db::row_set& r, const QStringList& columns) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            for (const QString& n : columns) out << r.value_at(i, n).toString();
        return out.join(u' ');
    };
    const QStringList group_columns = {u"city"_s, u"sum_amount"_s, u"sum_amount_f"_s};
    EXPECT_EQ(joined(reports::scale_by_attribute(c, 1, from, to, u"استان"_s, false), group_columns),
              u"تهران 7000 7700 فارس 3300 3300"_s);
    EXPECT_EQ(joined(reports::scale_by_attribute(c, 1, from, to, u"استان"_s, true), group_columns),
              u"تهران 5900 6600 فارس 3300 3300"_s);
    // Nobody has a city: no row; a period before the sales: no row.
    EXPECT_TRUE(reports::scale_by_attribute(c, 1, from, to, u"شهر"_s, true).empty());
    EXPECT_TRUE(reports::scale_by_attribute(c, 1, from, u"1403/01/05"_s, u"استان"_s, true).empty());
    EXPECT_THROW(reports::scale_by_attribute(c, 1, from, to, u"family"_s, true), std::invalid_argument);
    const QStringList item_columns = {u"part"_s, u"quantity"_s, u"amount"_s, u"fee"_s, u"part_name"_s};
    EXPECT_EQ(joined(reports::scale_attribute_items(c, 1, from, to, u"استان"_s, u"تهران"_s, false), item_columns),
              u"P1 2 7000 3500 پيچ"_s);
    EXPECT_EQ(joined(reports::scale_attribute_items(c, 1, from, to, u"استان"_s, u"تهران"_s, true), item_columns),
              u"P1 1 5900 5900 پيچ"_s);
    EXPECT_EQ(joined(reports::scale_by_center(c, 1, from, to, false), {u"center"_s, u"center_name"_s, u"sum_amount"_s}),
              u"01 مرکز يک 7000"_s);
}

// The serial book over both years: year A's invoice 1 (two lines of P1) with unit serial A1 on
// its item, year B's invoice 1 with unit serial B1; a year without a database is named.
TEST_P(comparison_test, serial_book_over_the_listed_years_reads_each_year_once_in_serial_order) {
    db::connection_params pb = server_.for_year(year_b_);
    std::unique_ptr<db::connection> year_b = db::connection::open(pb);
    for (db::connection* c : {own_.get(), year_b.get()}) {
        masterdata_test::create_tables(*c, {u"stock_part"_s, u"file_person"_s, u"stock_stock"_s, u"center"_s,
                                            u"sale_book_serial"_s});
        masterdata_test::add_item(*c, u"P1"_s, u"پيچ"_s, 1);
    }
    own_->exec(u"INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) VALUES (1, 1, 'P1', 'A1', 1)"_s);
    year_b->exec(u"INSERT INTO sale_book_serial (serial, no_sanad, part, serial_in, company) VALUES (1, 1, 'P1', 'B1', 1)"_s);
    const reports::attribute_book_kind* kind = reports::find_attribute_book(u"sale_book_serial"_s);
    ASSERT_NE(kind, nullptr);
    reports::attribute_book_filters f;
    f.date_from = u"1403/01/01"_s;
    f.date_to = u"1403/12/29"_s;
    QStringList failed;
    const reports::attribute_book_result r = reports::run_attribute_book_years(
        *own_, year_a_, server_, {b(), a(), b(), u"9998"_s}, 1, *kind, f, &failed);
    // Year A: invoice 1's two lines, each with the unit A1; year B: one line with B1.
    QStringList units;
    for (int i = 0; i < r.lines.record_count(); ++i) units << r.lines.value_at(i, u"serial_in"_s).toString().trimmed();
    EXPECT_EQ(units, (QStringList{u"A1"_s, u"A1"_s, u"B1"_s}));
    EXPECT_EQ(r.totals.amount, u"8000"_s);
    EXPECT_EQ(failed, QStringList{u"9998"_s});
    EXPECT_FALSE(reports::years_not_read_text(failed).isEmpty());
}

TEST(comparison_years, duplicates_and_bad_texts_are_dropped) {
    EXPECT_EQ(reports::distinct_years({u"1403"_s, u"1401"_s, u" 1403"_s, u"abcd"_s, u"0"_s}),
              (QStringList{u"1401"_s, u"1403"_s}));
}

INSTANTIATE_TEST_SUITE_P(db, comparison_test, testing::Values(db::backend::sqlite, db::backend::postgres),
                         test_db::backend_label);

}  // namespace

// The month comparison across fiscal years, each year a database of its own, on both back-ends.
//
// Year A (the session's): invoice 1 in month 1 (lines 2000 + 5000, final total 7700), invoice 2
// in month 2 (3300, final 3300) and a return of this year's sale in month 2 (-1100).
// Year B: one invoice in month 1 (1000, final 1100).
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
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
            year_a_ = 2000 + int(QRandomGenerator::global()->bounded(7000));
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
        auto admin = db::connection::open(test_db::postgres_server());
        for (int y : {year_a_, year_b_}) admin->exec(u"DROP DATABASE IF EXISTS account%1 WITH (FORCE)"_s.arg(y));
    }
    std::unique_ptr<db::connection> create(int year) {
        db::connection_params p = server_.for_year(year);
        if (GetParam() == db::backend::postgres) {
            auto admin = db::connection::open(test_db::postgres_server());
            admin->exec(u"CREATE DATABASE account%1 TEMPLATE template0 ENCODING 'UTF8'"_s.arg(year));
        } else {
            p.create_if_missing = true;
        }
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

TEST(comparison_years, duplicates_and_bad_texts_are_dropped) {
    EXPECT_EQ(reports::distinct_years({u"1403"_s, u"1401"_s, u" 1403"_s, u"abcd"_s, u"0"_s}),
              (QStringList{u"1401"_s, u"1403"_s}));
}

INSTANTIATE_TEST_SUITE_P(db, comparison_test, testing::Values(db::backend::sqlite, db::backend::postgres),
                         test_db::backend_label);

}  // namespace

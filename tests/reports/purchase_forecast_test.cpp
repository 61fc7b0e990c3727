// The purchase forecast: the line rules worked out by hand, and the stored set read and replaced
// whole on both back-ends, a failed save changing nothing.
#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/connection.h"
#include "reports/purchase_forecast.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

TEST(forecast_line_rules, amount_and_fee_follow_each_other_rounded_half_to_even) {
    struct amount_case {
        const char *quantity, *fee, *amount;
    };
    for (const amount_case& k : {amount_case{"3", "1,250.5", "3752"}, {"5", "2.5", "12"}, {"7", "2.5", "18"},
                                 {"", "100", "0"}, {"2", "", "0"}, {"1.25", "1000", "1250"},
                                 {"1000000", "999999999.99", "0"}, {"1000", "999999999", "999999999000"}})
        EXPECT_EQ(reports::forecast_amount(QString::fromUtf8(k.quantity), QString::fromUtf8(k.fee)), QString::fromUtf8(k.amount))
            << k.quantity << " x " << k.fee;
    struct fee_case {
        const char *amount, *quantity, *fee;
    };
    for (const fee_case& k : {fee_case{"1,000", "3", "333.33"}, {"1000", "0", ""}, {"1000", "", ""}, {"1", "8", "0.12"},
                              {"3", "8", "0.38"}, {"999999999999", "0.5", "0"}, {"500", "4", "125"}})
        EXPECT_EQ(reports::forecast_fee(QString::fromUtf8(k.amount), QString::fromUtf8(k.quantity)), QString::fromUtf8(k.fee))
            << k.amount << " / " << k.quantity;
    EXPECT_EQ(reports::forecast_quantity_text(u"1,234.567"_s), u"1234.57"_s);
    EXPECT_EQ(reports::forecast_quantity_text(u"12"_s), u"12"_s);
    EXPECT_EQ(reports::forecast_quantity_text(QString()), QString());
}

class forecast_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        masterdata_test::create_tables(conn(), {u"bojeh_stock"_s, u"bojeh_carbar_control"_s, u"stock_part"_s});
        for (const char* p : {"P1", "P2"}) masterdata_test::add_item(conn(), QString::fromLatin1(p), u"كالا "_s + p);
        // Another kind's row, never touched.
        conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, "
                    "final_final) VALUES (3, 1, 'P1', '', '', 9, 9, 81, 0, 0)"_s);
    }
    QString stored() {
        const db::row_set r = reports::load_forecast(conn(), 1);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << QStringList{r.value_at(i, u"part"_s).toString(), r.value_at(i, u"part_name"_s).toString(),
                               r.value_at(i, u"center"_s).toString(), r.value_at(i, u"projeh"_s).toString(),
                               r.value_at(i, u"quantity"_s).toString(), r.value_at(i, u"fee"_s).toString(),
                               r.value_at(i, u"amount"_s).toString()}
                       .join(u' ');
        out.sort();
        return out.join(u"; "_s);
    }
};

TEST_P(forecast_test, saving_replaces_the_whole_forecast_and_logs_it) {
    std::vector<reports::forecast_line> lines = {{u""_s, u" 01 "_s, u" P1 "_s, u"كالا P1"_s, u"3"_s, u"1250.5"_s, u"3752"_s},
                                                 {u"PR1"_s, u""_s, u"P2"_s, u"كالا P2"_s, u""_s, u""_s, u""_s},
                                                 {u""_s, u""_s, u""_s, u"كالا P1"_s, u"1"_s, u"1"_s, u"1"_s},   // no code
                                                 {u""_s, u""_s, u"P1"_s, u""_s, u"1"_s, u"1"_s, u"1"_s}};        // no name
    EXPECT_EQ(reports::save_forecast(conn(), 1, lines, 7, u"مدير"_s), 2);
    EXPECT_EQ(stored(), u"P1 كالا P1 01  3 1250.5 3752; P2 كالا P2  PR1 0 0 0"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_carbar_control"_s, u"amal = ? AND serial = 7"_s, {u"بروزآوري"_s}), 1);
    // A second save replaces the first; the other kind's row stays.
    lines.resize(1);
    reports::save_forecast(conn(), 1, lines, 7, u"مدير"_s);
    EXPECT_EQ(stored(), u"P1 كالا P1 01  3 1250.5 3752"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_stock"_s, u"no_sanad = 3"_s), 1);
    // A line whose item was deleted is not loaded.
    conn().exec(u"DELETE FROM stock_part WHERE number = 'P1'"_s);
    EXPECT_EQ(stored(), QString());
}

TEST_P(forecast_test, a_failed_save_changes_nothing) {
    reports::save_forecast(conn(), 1, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"2"_s, u"10"_s, u"20"_s}}, 7, u"مدير"_s);
    conn().exec(u"DROP TABLE bojeh_carbar_control"_s);
    EXPECT_ANY_THROW(reports::save_forecast(conn(), 1, {{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"5"_s, u"1"_s, u"5"_s}}, 7,
                                            u"مدير"_s));
    EXPECT_EQ(stored(), u"P1 كالا P1   2 10 20"_s);
}

ZAVLIN_BOTH_BACKENDS(forecast_test);

}  // namespace

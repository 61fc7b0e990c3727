// The purchase forecast: the line rules worked out by hand, and the stored set read and replaced
// whole on both back-ends, a failed save changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <optional>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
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
    // A user who may change purchase data.
    const rights_guard buyer{{QStringLiteral("MENU_KHARID_UPDATEABLE")}};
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
    // The request control's tables, empty.
    void make_request_tables() {
        masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s, u"kharid_request"_s,
                                                u"kharid_request_radif"_s});
    }
    // Request `serial` of company 1, made on `day` by `person` of `unit`; approved unless `tayid` is 0.
    void add_request(int serial, const QString& day = u"1403/01/05"_s, int tayid = 1,
                     const QString& person = u"علي"_s, const QString& unit = u"فني"_s) {
        conn().exec(u"INSERT INTO kharid_request (serial, %1, tayid, person, vahead, company) VALUES (?, ?, ?, ?, ?, 1)"_s
                        .arg(conn().sql().quote(u"date"_s)),
                    {serial, day, tayid, person, unit});
    }
    // A line of request `serial` approving `quantity` of `part`.
    void ask(int serial, const QString& part, int quantity) {
        conn().exec(u"INSERT INTO kharid_request_radif (serial, part, quantity_ok, company) VALUES (?, ?, ?, 1)"_s,
                    {serial, part, quantity});
    }
    // The request control of company 1 over 1403 (narrowed by `narrow`), a text a row: the `keys`
    // columns trimmed, the quantities approved, bought and left, then the `after` columns.
    QStringList request_rows(const QStringList& keys, const QStringList& after = {},
                             const std::function<void(reports::request_control_filters&)>& narrow = {}) {
        reports::request_control_filters f;
        f.date1 = u"1403/01/01"_s;
        f.date2 = u"1403/12/29"_s;
        if (narrow) narrow(f);
        const db::row_set r = reports::requests_against_purchases(conn(), 1, f);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList cells;
            for (const QString& k : keys) cells << r.value_at(i, k).toString().trimmed();
            for (const char* c : {"quantity_ok", "kharid", "mandeh"})
                cells << QString::number(r.value_at(i, QString::fromLatin1(c)).toDouble());
            for (const QString& k : after) cells << r.value_at(i, k).toString();
            out << cells.join(u' ');
        }
        return out;
    }
};

TEST_P(forecast_test, saving_replaces_the_whole_forecast_and_logs_it) {
    std::vector<reports::forecast_line> lines = {{u""_s, u" 01 "_s, u" P1 "_s, u"كالا P1"_s, u"3"_s, u"1250.5"_s, u"3752"_s},
                                                 {u"PR1"_s, u""_s, u"P2"_s, u"كالا P2"_s, u""_s, u""_s, u""_s},
                                                 {u""_s, u""_s, u""_s, u"كالا P1"_s, u"1"_s, u"1"_s, u"1"_s},   // no code
                                                 {u""_s, u""_s, u"P1"_s, u""_s, u"1"_s, u"1"_s, u"1"_s}};        // no name
    EXPECT_EQ(reports::save_forecast(conn(), 1, buyer, lines, 7, u"مدير"_s), std::optional<int>(2));
    EXPECT_EQ(stored(), u"P1 كالا P1 01  3 1250.5 3752; P2 كالا P2  PR1 0 0 0"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_carbar_control"_s, u"amal = ? AND serial = 7"_s, {u"بروزآوري"_s}), 1);
    // A second save replaces the first; the other kind's row stays.
    lines.resize(1);
    reports::save_forecast(conn(), 1, buyer, lines, 7, u"مدير"_s);
    EXPECT_EQ(stored(), u"P1 كالا P1 01  3 1250.5 3752"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_stock"_s, u"no_sanad = 3"_s), 1);
    // A line whose item was deleted is not loaded.
    conn().exec(u"DELETE FROM stock_part WHERE number = 'P1'"_s);
    EXPECT_EQ(stored(), QString());
}

TEST_P(forecast_test, a_user_without_the_purchase_edit_right_is_refused_and_nothing_is_written) {
    reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"2"_s, u"10"_s, u"20"_s}}, 7, u"مدير"_s);
    const int logged = masterdata_test::count(conn(), u"bojeh_carbar_control"_s);
    for (const rights_guard& other : {rights_guard(), rights_guard({u"MENU_KHARID_SANAD"_s, u"MENU_SALE_UPDATEABLE"_s})})
        EXPECT_THROW(reports::save_forecast(conn(), 1, other, {{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"5"_s, u"1"_s, u"5"_s}},
                                            7, u"مدير"_s),
                     refusal);
    EXPECT_EQ(stored(), u"P1 كالا P1   2 10 20"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_carbar_control"_s), logged);
}

TEST_P(forecast_test, a_failed_save_changes_nothing) {
    reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"2"_s, u"10"_s, u"20"_s}}, 7, u"مدير"_s);
    conn().exec(u"DROP TABLE bojeh_carbar_control"_s);
    EXPECT_ANY_THROW(reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"5"_s, u"1"_s, u"5"_s}}, 7,
                                            u"مدير"_s));
    EXPECT_EQ(stored(), u"P1 كالا P1   2 10 20"_s);
}

TEST_P(forecast_test, a_figure_that_is_not_a_number_is_refused_with_the_invalid_entry_message) {
    reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"2"_s, u"10"_s, u"20"_s}}, 7, u"مدير"_s);
    const int logged = masterdata_test::count(conn(), u"bojeh_carbar_control"_s);
    // quantity, fee, amount of the second line; the column named in the refusal
    const std::vector<std::tuple<QString, QString, QString, QString>> cases = {
        {u"5"_s, u"12a"_s, u"60"_s, u"fee"_s},
        {u"5"_s, u"abc"_s, u""_s, u"fee"_s},
        {u"5"_s, u"1"_s, u"x5"_s, u"amount"_s},
        {u"5"_s, u"1.2.3"_s, u"5"_s, u"fee"_s},
        {u"-5"_s, u"1"_s, u"5"_s, u"quantity"_s},
    };
    for (const auto& [quantity, fee, amount, column] : cases) {
        const std::vector<reports::forecast_line> lines = {{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"1"_s, u"1"_s, u"1"_s},
                                                           {u""_s, u""_s, u"P3"_s, u"كالا P3"_s, quantity, fee, amount}};
        EXPECT_EQ(reports::first_unreadable_figure(lines), (std::optional<std::pair<int, QString>>({1, column}))) << fee.toStdString();
        try {
            reports::save_forecast(conn(), 1, buyer, lines, 7, u"مدير"_s);
            ADD_FAILURE() << "saved with " << quantity.toStdString() << " " << fee.toStdString() << " " << amount.toStdString();
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s);
        }
        EXPECT_EQ(stored(), u"P1 كالا P1   2 10 20"_s);
        EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_carbar_control"_s), logged);
    }
    // Grouped and empty figures read, and a line without an item is not looked at.
    EXPECT_EQ(reports::first_unreadable_figure({{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"1,000.5"_s, u""_s, u"1,000"_s},
                                                {u""_s, u""_s, u""_s, u""_s, u"x"_s, u"y"_s, u"z"_s}}),
              std::nullopt);
}

TEST_P(forecast_test, a_save_over_a_forecast_another_user_changed_since_it_was_read_writes_nothing) {
    reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"2"_s, u"10"_s, u"20"_s}}, 7, u"مدير"_s);
    const QString seen = reports::forecast_fingerprint(conn(), 1);
    // Unchanged since it was read: saved.
    EXPECT_EQ(reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P1"_s, u"كالا P1"_s, u"3"_s, u"10"_s, u"30"_s}}, 7,
                                     u"مدير"_s, seen),
              std::optional<int>(1));
    // Another user's save in between: refused, nothing written, no usage row.
    const int logged = masterdata_test::count(conn(), u"bojeh_carbar_control"_s);
    EXPECT_EQ(reports::save_forecast(conn(), 1, buyer, {{u""_s, u""_s, u"P2"_s, u"كالا P2"_s, u"5"_s, u"1"_s, u"5"_s}}, 7,
                                     u"مدير"_s, seen),
              std::nullopt);
    EXPECT_EQ(stored(), u"P1 كالا P1   3 10 30"_s);
    EXPECT_EQ(masterdata_test::count(conn(), u"bojeh_carbar_control"_s), logged);
}

// The forecast against purchases: forecast (kind 2) P1 100 / 10000 company-wide and 50 / 5000 for
// centre C1, P2 20 / 2000, P3 5 / 500 under project "0" (not company-wide); purchases up to
// 1403/03/31: P1 10 (C1) + 10 (C2) + 10 (C2), P2 25 on the date itself (C1); never counted:
// cancelled, not final, by-passed and later invoices of P1.
TEST_P(forecast_test, the_control_sets_purchases_against_the_forecast_per_item) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s});
    masterdata_test::add_item(conn(), u"P3"_s, u"كالا P3"_s);
    conn().exec(u"UPDATE stock_part SET tabag = 'الف' WHERE number = 'P3'"_s);
    auto forecast = [&](const char* part, const char* centre, const char* project, int quantity, int amount) {
        conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, "
                    "final_final) VALUES (2, 1, ?, ?, ?, ?, 0, ?, 0, 0)"_s,
                    {QString::fromLatin1(part), QString::fromLatin1(centre), QString::fromLatin1(project), quantity, amount});
    };
    forecast("P1", "", "", 100, 10000);
    forecast("P1", "C1", "", 50, 5000);
    forecast("P2", "", "", 20, 2000);
    forecast("P3", "", "0", 5, 500);
    const QString date = conn().sql().quote(u"date"_s);
    auto bought = [&](int serial, const char* day, int final, int batel, int by_pass, const char* part, int quantity,
                      const char* centre) {
        conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) VALUES (?, 2, ?, ?, ?, ?, 1)"_s
                        .arg(date),
                    {serial, QString::fromLatin1(day), final, batel, by_pass});
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, center, projeh, company) "
                    "VALUES (?, 2, ?, ?, ?, ?, '', 1)"_s,
                    {serial, QString::fromLatin1(part), quantity, quantity * 100, QString::fromLatin1(centre)});
    };
    bought(1, "1403/01/10", 1, 0, 0, "P1", 10, "C1");
    conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, center, projeh, company) "
                "VALUES (1, 2, 'P1', 10, 1000, 'C2', '', 1)"_s);
    bought(2, "1403/02/10", 1, 0, 0, "P1", 10, "C2");
    bought(3, "1403/02/11", 1, 1, 0, "P1", 100, "C1");
    bought(4, "1403/02/12", 0, 0, 0, "P1", 100, "C1");
    bought(5, "1403/02/13", 1, 0, 1, "P1", 100, "C1");
    bought(6, "1403/05/01", 1, 0, 0, "P1", 100, "C1");
    bought(7, "1403/03/31", 1, 0, 0, "P2", 25, "C1");
    struct control_case {
        const char* name;
        std::function<void(reports::forecast_control_filters&)> set;
        const char* rows;  // part f_quantity quantity mandeh_quantity f_amount amount mandeh_amount
    };
    const std::vector<control_case> cases = {
        {"company-wide", [](auto&) {}, "P1 100 30 70 10000 3000 7000; P2 20 25 -5 2000 2500 -500"},
        {"centre C1", [](auto& f) { f.center = u"C1"_s; }, "P1 50 10 40 5000 1000 4000"},
        {"pattern", [](auto& f) { f.part_pattern = u"P2%"_s; }, "P2 20 25 -5 2000 2500 -500"},
        {"quote-laden pattern", [](auto& f) { f.part_pattern = u"P1' OR '1'='1"_s; }, ""},
        {"class of a project line only", [](auto& f) { f.tabag = u"الف"_s; }, ""},
        {"project 0", [](auto& f) { f.projeh = u"0"_s; }, "P3 5 0 5 500 0 500"},
        {"empty date", [](auto& f) { f.date_to = u"    /  /  "_s; }, "P1 100 0 100 10000 0 10000; P2 20 0 20 2000 0 2000"},
    };
    for (const control_case& k : cases) {
        reports::forecast_control_filters f;
        f.date_to = u"1403/03/31"_s;
        k.set(f);
        const db::row_set r = reports::forecast_against_purchases(conn(), 1, f);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList cells;
            for (const char* c : {"part", "f_quantity", "quantity", "mandeh_quantity", "f_amount", "amount", "mandeh_amount"})
                cells << r.value_at(i, QString::fromLatin1(c)).toString();
            out << cells.join(u' ');
        }
        EXPECT_EQ(out.join(u"; "_s), QString::fromUtf8(k.rows)) << k.name;
    }
}

// The monthly fees: forecast P1 at fees 110 and 115, P2 at 50 (also the only item of mix 5), P3 at
// 70; final purchases of P1 at 100 and 120 in month 1 and 130 in month 2, a cancelled one at 999 and
// a non-final one at 500; P3 at 70 on the 30th of month 7 and 90 on the 30th of month 12. A month
// shows its lines' fees over all the item's lines of the year (220 / 3 and 130 / 3).
TEST_P(forecast_test, the_fee_control_divides_each_months_fees_by_the_years_lines) {
    masterdata_test::create_tables(conn(), {u"sale_book"_s, u"sale_book_radif"_s, u"stock_part_mix"_s});
    masterdata_test::add_item(conn(), u"P3"_s, u"كالا P3"_s);
    for (const auto& [part, centre, fee] :
         {std::tuple{"P1", "", 110}, {"P1", "C1", 115}, {"P2", "", 50}, {"P3", "", 70}})
        conn().exec(u"INSERT INTO bojeh_stock (no_sanad, company, part, center, projeh, quantity, fee, amount, final, "
                    "final_final) VALUES (2, 1, ?, ?, '', 1, ?, 1, 0, 0)"_s,
                    {QString::fromLatin1(part), QString::fromLatin1(centre), fee});
    conn().exec(u"INSERT INTO stock_part_mix (serial, part, %1, company) VALUES (5, 'P2', 'مجموعه', 1)"_s.arg(
        conn().sql().quote(u"name"_s)));
    const QString date = conn().sql().quote(u"date"_s);
    auto line = [&](int serial, const char* day, int final, int batel, int fee, const char* part = "P1") {
        conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, company) VALUES (?, 2, ?, ?, ?, 1)"_s.arg(date),
                    {serial, QString::fromLatin1(day), final, batel});
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, fee, amount, company) "
                    "VALUES (?, 2, ?, 1, ?, ?, 1)"_s,
                    {serial, QString::fromLatin1(part), fee, fee});
    };
    line(1, "1403/01/05", 1, 0, 100);
    line(2, "1403/01/20", 1, 0, 120);
    line(3, "1403/02/30", 1, 0, 130);
    line(4, "1403/01/06", 1, 1, 999);
    line(5, "1403/01/07", 0, 0, 500);
    line(6, "1403/07/30", 1, 0, 70, "P3");
    line(7, "1403/12/30", 1, 0, 90, "P3");
    auto rows = [&](const reports::forecast_fee_filters& f) {
        const db::row_set r = reports::forecast_fees_by_month(conn(), 1, f);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << QStringList{r.value_at(i, u"part"_s).toString(), r.value_at(i, u"fee"_s).toString(),
                               r.value_at(i, u"month1"_s).toString(), r.value_at(i, u"month2"_s).toString(),
                               r.value_at(i, u"month7"_s).toString(), r.value_at(i, u"month12"_s).toString(),
                               r.value_at(i, u"sum_end"_s).toString()}
                       .join(u' ');
        return out.join(u"; "_s);
    };
    EXPECT_EQ(rows({}),
              u"P1 110 73.33 43.33 0 0 116.67; P1 115 73.33 43.33 0 0 116.67; P2 50 0 0 0 0 0; P3 70 0 0 35 45 80"_s);
    reports::forecast_fee_filters f;
    f.mix = 5;
    EXPECT_EQ(rows(f), u"P2 50 0 0 0 0 0"_s);
    f = {};
    f.part_pattern = u"P1' OR '1'='1"_s;
    EXPECT_EQ(rows(f), QString());
}

// Approved requests against purchases: request 1 (approved, 1403/01/05) asks 10 of P1, P2 and P3;
// P1 bought 4 + 3 (and 100 on a cancelled, a draft and a bypassed invoice), P2 6 + 6, P3 10.
// Request 2 (approved, 1403/01/06, another unit) asks 5 of P1 and was never bought; a P1 line
// bought for request 3 (not approved) matches neither.
TEST_P(forecast_test, approved_requests_set_against_the_purchases_naming_them) {
    make_request_tables();
    masterdata_test::add_item(conn(), u"P3"_s, u"كالا P3"_s);
    const QString date = conn().sql().quote(u"date"_s);
    EXPECT_EQ(reports::approved_request_period(conn(), 1), (std::pair{u"    /  /  "_s, u"    /  /  "_s}));
    int invoice = 0;
    auto bought = [&](int final, int batel, int by_pass, const char* part, int quantity, int for_request) {
        ++invoice;
        conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) VALUES (?, 2, '1404/01/01', ?, ?, ?, 1)"_s
                        .arg(date),
                    {invoice, final, batel, by_pass});
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, request_number, company) "
                    "VALUES (?, 2, ?, ?, 0, ?, 1)"_s,
                    {invoice, QString::fromLatin1(part), quantity, for_request});
    };
    add_request(1);
    add_request(2, u"1403/01/06"_s, 1, u"رضا"_s, u"اداري"_s);
    add_request(3, u"1403/01/05"_s, 0);
    for (const char* p : {"P1", "P2", "P3"}) ask(1, QString::fromLatin1(p), 10);
    ask(2, u"P1"_s, 5);
    ask(3, u"P1"_s, 5);
    bought(1, 0, 0, "P1", 4, 1);
    bought(1, 0, 0, "P1", 3, 1);
    bought(1, 1, 0, "P1", 100, 1);
    bought(0, 0, 0, "P1", 100, 1);
    bought(1, 0, 1, "P1", 100, 1);
    bought(1, 0, 0, "P2", 6, 1);
    bought(1, 0, 0, "P2", 6, 1);
    bought(1, 0, 0, "P3", 10, 1);
    bought(1, 0, 0, "P1", 1, 3);
    EXPECT_EQ(reports::approved_request_period(conn(), 1), (std::pair{u"1403/01/05"_s, u"1403/01/06"_s}));
    struct request_case {
        const char* name;
        std::function<void(reports::request_control_filters&)> set;
        const char* rows;  // serial number quantity_ok kharid mandeh
    };
    const std::vector<request_case> cases = {
        {"whole period", [](auto&) {}, "1 P1 10 7 3; 1 P2 10 12 -2"},
        {"requester", [](auto& f) { f.person = u"علي"_s; }, "1 P1 10 7 3; 1 P2 10 12 -2"},
        {"other unit", [](auto& f) { f.vahead = u"اداري"_s; }, ""},
        {"quote-laden unit", [](auto& f) { f.vahead = u"فني' OR '1'='1"_s; }, ""},
        {"period after request 1", [](auto& f) { f.date1 = u"1403/01/06"_s; }, ""},
    };
    for (const request_case& k : cases)
        EXPECT_EQ(request_rows({u"serial"_s, u"number"_s}, {}, k.set).join(u"; "_s), QString::fromUtf8(k.rows)) << k.name;
}

// A request naming one item on two lines is one request item: its approved quantities add up and
// each purchase line bought for it counts once. Request 1 asks 5 + 5 of P1 (bought 6) and 4 + 6
// of P2 (bought 10, so nothing remains).
TEST_P(forecast_test, a_request_naming_an_item_on_two_lines_counts_each_purchase_once) {
    make_request_tables();
    const QString date = conn().sql().quote(u"date"_s);
    add_request(1);
    for (auto [part, quantity] : {std::pair{"P1", 5}, {"P1", 5}, {"P2", 4}, {"P2", 6}})
        ask(1, QString::fromLatin1(part), quantity);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) "
                "VALUES (1, 2, '1403/02/01', 1, 0, 0, 1)"_s.arg(date));
    for (auto [part, quantity] : {std::pair{"P1", 6}, {"P2", 10}})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, request_number, company) "
                    "VALUES (1, 2, ?, ?, 0, 1, 1)"_s,
                    {QString::fromLatin1(part), quantity});
    EXPECT_EQ(request_rows({u"number"_s}).join(u"; "_s), u"P1 10 6 4"_s);
}

// The request items carry the names of their item rows matched by the trimmed code: an item
// stored with a blank after its code names its request item, and a code of two item rows lists
// the item once for each. Only lines naming an approved request of the period count: a line of
// another company naming request 1, and the many lines bought for no request, count nowhere.
TEST_P(forecast_test, the_request_items_take_the_names_of_their_item_rows) {
    make_request_tables();
    masterdata_test::add_item(conn(), u"P3 "_s, u"كالا P3"_s);
    masterdata_test::add_item(conn(), u"P2"_s, u"كالا P2 دوم"_s);
    const QString date = conn().sql().quote(u"date"_s);
    add_request(1);
    for (auto [part, quantity] : {std::pair{"P1", 5}, {"P2", 4}, {"P3", 3}}) ask(1, QString::fromLatin1(part), quantity);
    for (int company : {1, 2})
        conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) "
                    "VALUES (1, 2, '1403/02/01', 1, 0, 0, ?)"_s.arg(date),
                    {company});
    for (auto [part, quantity, request, company] : {std::tuple{"P1", 2, 1, 1}, {"P2", 1, 1, 1}, {"P3", 1, 1, 1},
                                                    {"P1", 1, 0, 1}, {"P2", 1, 0, 1}, {"P1", 3, 1, 2}})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, request_number, company) "
                    "VALUES (1, 2, ?, ?, 0, ?, ?)"_s,
                    {QString::fromLatin1(part), quantity, request, company});
    QStringList out = request_rows({u"number"_s}, {u"name"_s});
    // The two rows of P2 tie on the report's order.
    std::sort(out.begin() + 1, out.begin() + std::min<qsizetype>(out.size(), 3));
    EXPECT_EQ(out.join(u"; "_s), u"P1 5 2 3 كالا P1; P2 4 1 3 كالا P2; P2 4 1 3 كالا P2 دوم; P3 3 1 2 كالا P3"_s);
}

// A line bought for no request names 0, or nothing: neither counts against a request, and only
// a request of the period numbered 0 claims the lines naming 0 (never those naming nothing).
// Request 1 asks 10 of P1, bought 4; the lines for no request buy 2 (naming 0) and 1 (naming
// nothing) of P1.
TEST_P(forecast_test, lines_bought_for_no_request_count_only_for_a_request_numbered_0) {
    make_request_tables();
    const QString date = conn().sql().quote(u"date"_s);
    conn().exec(u"INSERT INTO sale_book (serial, no_sanad, %1, final, batel, by_pass, company) "
                "VALUES (1, 2, '1403/02/01', 1, 0, 0, 1)"_s.arg(date));
    for (auto [quantity, request] : {std::pair{4, QVariant(1)}, {2, QVariant(0)}, {1, QVariant()}})
        conn().exec(u"INSERT INTO sale_book_radif (serial, no_sanad, part, quantity, amount, request_number, company) "
                    "VALUES (1, 2, 'P1', ?, 0, ?, 1)"_s,
                    {quantity, request});
    add_request(1);
    ask(1, u"P1"_s, 10);
    EXPECT_EQ(request_rows({u"serial"_s}).join(u"; "_s), u"1 10 4 6"_s);
    add_request(0);
    ask(0, u"P1"_s, 5);
    EXPECT_EQ(request_rows({u"serial"_s}).join(u"; "_s), u"0 5 2 3; 1 10 4 6"_s);
}

ZAVLIN_BOTH_BACKENDS(forecast_test);

}  // namespace

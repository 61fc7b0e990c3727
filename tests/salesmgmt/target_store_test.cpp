// Sales targets on SQLite and PostgreSQL: the line arithmetic and the duplicate check, a set saved
// per scope and period replacing only its own rows, and the control of a set against the final
// invoices of its scope and period (month and season windows of the Solar Hijri year).

#include "salesmgmt/target_store.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "salesmgmt/announcement_store.h"
#include "test_db.h"

namespace {

using namespace salesmgmt;

constexpr hundredths H = 100;

constexpr qint64 M = 1000000;  // one whole unit of a typed cell, in millionths

TEST(target_rules, line_arithmetic_duplicates_and_windows) {
    EXPECT_EQ(target_amount(3 * M, 2500 * M), 7500 * H);
    EXPECT_EQ(target_amount(5 * M, M / 2), 2 * H);  // 2.5 goes to the even 2
    EXPECT_EQ(target_amount(3 * M, M / 2), 2 * H);  // 1.5 goes to the even 2
    EXPECT_FALSE(target_amount(1000000 * M, 1000000 * M));
    EXPECT_EQ(target_amount(999999999999 * M, M), 999999999999 * H);
    // The cells are multiplied as typed, decimals beyond the second included.
    EXPECT_EQ(target_amount(1000 * M, 125000), 125 * H);
    EXPECT_EQ(target_amount(3 * M, 2 * M + 1666), 6 * H);  // 6.004998
    EXPECT_EQ(target_fee(1000 * M, 8 * M), 12500);  // 125 exactly
    EXPECT_EQ(target_fee(1 * M, 8 * M), 12);        // 0.125 goes to 0.12
    EXPECT_EQ(target_fee(1000 * M, 3 * M), 33333);
    EXPECT_EQ(target_fee(1 * M, 8 * M / 1000), 12500);  // over 0.008
    EXPECT_FALSE(target_fee(1000 * M, 0));
    // The stored two decimals round halves away from zero, as the database's column does.
    struct stored_case {
        qint64 micros;
        hundredths stored;
    };
    for (const stored_case& c : {stored_case{1005000, 101}, stored_case{1004999, 100}, stored_case{-1005000, -101},
                                 stored_case{2345000, 235}, stored_case{5 * M, 500}})
        EXPECT_EQ(stored_hundredths(c.micros), c.stored) << c.micros;

    const std::vector<target_line> lines{{QStringLiteral("A1"), QStringLiteral("الف"), 1 * H, 0, 0},
                                         {QStringLiteral("B1"), QStringLiteral("ب"), 0, 0, 0},
                                         {QStringLiteral("B1"), QStringLiteral("ب"), 2 * H, 0, 0},
                                         {QStringLiteral(" a1 "), QStringLiteral("الف"), 3 * H, 0, 0}};
    EXPECT_EQ(duplicate_target_item(lines), QStringLiteral("a1"));
    EXPECT_FALSE(duplicate_target_item({lines[1], lines[2]}));  // a line without quantity does not count
    // A quantity typed as "0.004" rounds to 0.00 and is stored all the same.
    EXPECT_TRUE(target_line_counts({QStringLiteral("A1"), QStringLiteral("الف"), 0, 0, 0, true}));
    EXPECT_FALSE(target_line_counts({QStringLiteral("A1"), QStringLiteral("الف"), 0, 0, 0, false}));

    EXPECT_EQ(month_window(1403, QStringLiteral("ارديبهشت")).from, QStringLiteral("1403/02/01"));
    EXPECT_EQ(month_window(1403, QStringLiteral("ارديبهشت")).to, QStringLiteral("1403/02/31"));
    EXPECT_EQ(month_window(1403, QStringLiteral("اسفند")).to, QStringLiteral("1403/12/30"));
    EXPECT_EQ(season_window(1403, QStringLiteral("سه ماهه دوم")).to, QStringLiteral("1403/06/31"));
    EXPECT_EQ(season_window(1403, QStringLiteral("سه ماهه چهارم")).from, QStringLiteral("1403/10/01"));
    EXPECT_EQ(season_window(1403, QStringLiteral("زمستان")).to, QStringLiteral("1403/00/00"));
    EXPECT_EQ(remaining_percent(3 * H, 1 * H), QStringLiteral("66.67"));
    EXPECT_EQ(remaining_percent(0, 1 * H), QString());
}

class target_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("bojeh_stock"), QStringLiteral("bojeh_carbar_control"),
                                                QStringLiteral("stock_part"), QStringLiteral("sale_book"),
                                                QStringLiteral("sale_book_radif"), QStringLiteral("file_collection")});
        masterdata_test::add_item(conn(), QStringLiteral("A1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(conn(), QStringLiteral("B1"), QStringLiteral("مهره"));
        conn().exec(QStringLiteral("INSERT INTO file_collection (company, name, person) VALUES (1, 'مدير شمال', '101'),"
                                   " (1, 'مدير شمال', '102')"));
        // Sales: A1 in Ordibehesht by agent 101 (centre 1), A1 in Tir by 102, B1 cancelled, A1 not final.
        invoice(1, QStringLiteral("1403/02/10"), QStringLiteral("101"), QStringLiteral("1"), 4, 40000);
        invoice(2, QStringLiteral("1403/04/02"), QStringLiteral("102"), QStringLiteral("2"), 6, 60000);
        invoice(3, QStringLiteral("1403/02/11"), QStringLiteral("101"), QStringLiteral("1"), 5, 50000, 1, 1,
                QStringLiteral("B1"));
        invoice(4, QStringLiteral("1403/02/12"), QStringLiteral("101"), QStringLiteral("1"), 7, 70000, 0);
    }
    void invoice(int serial, const QString& date, const QString& agent, const QString& center, int quantity,
                 qint64 amount, int final = 1, int batel = 0, const QString& part = QStringLiteral("A1")) {
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel, person_sale,"
                                   " center) VALUES (1, ?, 1, ?, ?, ?, ?, ?)"),
                    {serial, date, final, batel, agent, center});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part, quantity,"
                                   " fee, amount) VALUES (1, ?, 1, 1, ?, ?, ?, 10000, ?)"),
                    {serial, date, part, quantity, amount});
    }
    const activity_user user{3, QStringLiteral("حسابدار")};
    const rights_guard may_write{QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}};
};

TEST_P(target_store_test, a_set_replaces_only_its_own_rows) {
    const target_key year{}, may{{}, {}, {}, QStringLiteral("ارديبهشت"), {}};
    const target_key agent{{}, QStringLiteral("101"), {}, {}, QStringLiteral("سه ماهه اول")};
    save_targets(conn(), 1, may_write, year, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 100 * H, 10000 * H, 1000000 * H}}, user);
    save_targets(conn(), 1, may_write, may, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 10 * H, 10000 * H, 100000 * H}}, user);
    save_targets(conn(), 1, may_write, agent,
                 {{QStringLiteral("A1"), QStringLiteral("پيچ"), 8 * H, 10000 * H, 80000 * H},
                  {QStringLiteral("B1"), QStringLiteral(""), 5 * H, 0, 0},  // no item name: not stored
                  {QStringLiteral("B1"), QStringLiteral("مهره"), 2 * H, 1250, 25 * H}},
                 user);
    // Saving the month again with a new line leaves the year and the agent's quarter alone.
    save_targets(conn(), 1, may_write, may, {{QStringLiteral("B1"), QStringLiteral("مهره"), 3 * H, 0, 0}}, user);
    EXPECT_EQ(load_targets(conn(), 1, year).size(), 1u);
    // Without the right to change the sales base data, nothing is replaced.
    EXPECT_THROW(save_targets(conn(), 1, rights_guard(), year, {}, user), refusal);
    EXPECT_EQ(load_targets(conn(), 1, year).size(), 1u);
    const std::vector<target_line> m = load_targets(conn(), 1, may);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].part, QStringLiteral("B1"));
    EXPECT_EQ(m[0].part_name, QStringLiteral("مهره"));
    const std::vector<target_line> a = load_targets(conn(), 1, agent);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_stock"), QStringLiteral("fee = 12.5")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("bojeh_carbar_control"), QStringLiteral("attach = ?"),
                                     {QStringLiteral(" ثبت پيش بيني فروش ")}),
              4);
    // An item that left the item list is not shown.
    conn().exec(QStringLiteral("DELETE FROM stock_part WHERE number = 'B1'"));
    EXPECT_EQ(load_targets(conn(), 1, agent).size(), 1u);
}

TEST_P(target_store_test, control_against_final_invoices_of_scope_and_period) {
    save_targets(conn(), 1, may_write, {}, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 20 * H, 0, 200000 * H}}, user);
    // The year up to Tir's first days: invoices 1 and 2 (3 is cancelled, 4 not final).
    target_control_result r = target_control(conn(), 1, {}, target_scope::company, {{}, QStringLiteral("1403/04/31")});
    ASSERT_EQ(r.rows.record_count(), 1);
    EXPECT_EQ(r.sale_quantity, 10 * H);
    EXPECT_EQ(r.sale_amount, 100000 * H);
    EXPECT_EQ(r.rows.value_at(0, QStringLiteral("percent_quantity")).toString(), QStringLiteral("50.00"));
    EXPECT_EQ(r.rows.value_at(0, QStringLiteral("mandeh_amount")).toString(), QStringLiteral("100000"));

    const target_key agent{{}, QStringLiteral("101"), {}, QStringLiteral("ارديبهشت"), {}};
    save_targets(conn(), 1, may_write, agent, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 8 * H, 0, 80000 * H}}, user);
    r = target_control(conn(), 1, agent, target_scope::agent, month_window(1403, QStringLiteral("ارديبهشت")));
    EXPECT_EQ(r.sale_quantity, 4 * H);
    EXPECT_EQ(r.rows.value_at(0, QStringLiteral("percent_amount")).toString(), QStringLiteral("50.00"));

    const target_key manager{{}, {}, QStringLiteral("مدير شمال"), {}, QStringLiteral("سه ماهه دوم")};
    save_targets(conn(), 1, may_write, manager, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 5 * H, 0, 0}}, user);
    r = target_control(conn(), 1, manager, target_scope::manager, season_window(1403, QStringLiteral("سه ماهه دوم")));
    EXPECT_EQ(r.sale_quantity, 6 * H);
    EXPECT_EQ(r.rows.value_at(0, QStringLiteral("mandeh_quantity")).toString(), QStringLiteral("-1"));

    const target_key centre{QStringLiteral("2"), {}, {}, {}, {}};
    save_targets(conn(), 1, may_write, centre, {{QStringLiteral("A1"), QStringLiteral("پيچ"), 6 * H, 0, 0}}, user);
    r = target_control(conn(), 1, centre, target_scope::centre, {{}, QStringLiteral("1403/03/31")});
    EXPECT_EQ(r.sale_quantity, 0);  // the centre's sale is in Tir

    // A line whose item code was stored with a trailing blank counts with the item's other lines.
    invoice(5, QStringLiteral("1403/01/05"), QStringLiteral("101"), QStringLiteral("1"), 1, 10000, 1, 0,
            QStringLiteral("A1 "));
    r = target_control(conn(), 1, {}, target_scope::company, {{}, QStringLiteral("1403/04/31")});
    EXPECT_EQ(r.sale_quantity, 11 * H);
    EXPECT_EQ(r.rows.value_at(0, QStringLiteral("sale_amount")).toString(), QStringLiteral("110000"));
}

// The year up to a date and its month give the same sums of the same lines (SQLite reads the
// year's invoices in parts, a month by its dates): fractions of a unit add up exactly, an invoice
// with no cancelled flag counts, a line of the invoice's serial on a return or of another
// company does not.
TEST_P(target_store_test, year_and_month_sum_the_same_lines_exactly) {
    conn().exec(QStringLiteral("DELETE FROM sale_book"));
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif"));
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, date, final, batel) VALUES"
                               " (1, 1, 1, '1403/05/01', 1, 0), (1, 2, 1, '1403/05/02', 1, NULL),"
                               " (1, 1, 2, '1403/05/03', 1, 0), (2, 1, 1, '1403/05/01', 1, 0)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part, quantity, fee,"
                               " amount) VALUES (1, 1, 1, 1, '1403/05/01', 'A1', 0.1, 10, 1),"
                               " (1, 1, 1, 2, '1403/05/01', 'A1', 0.1, 10, 1), (1, 2, 1, 1, '1403/05/02', 'A1', 0.1, 10, 1),"
                               " (1, 2, 1, 2, '1403/05/02', 'B1', 1.25, 10, 13), (1, 1, 2, 1, '1403/05/03', 'A1', 7, 10, 70),"
                               " (2, 1, 1, 1, '1403/05/01', 'A1', 9, 10, 90)"));
    const target_key month{{}, {}, {}, QStringLiteral("مرداد"), {}};
    for (const target_key& k : {target_key{}, month})
        save_targets(conn(), 1, may_write, k,
                     {{QStringLiteral("A1"), QStringLiteral("پيچ"), 1 * H, 0, 10 * H},
                      {QStringLiteral("B1"), QStringLiteral("مهره"), 2 * H, 0, 20 * H}},
                     user);
    const target_control_result year =
        target_control(conn(), 1, {}, target_scope::company, {{}, QStringLiteral("1403/12/30")});
    const target_control_result in_month =
        target_control(conn(), 1, month, target_scope::company, month_window(1403, QStringLiteral("مرداد")));
    for (const target_control_result* r : {&year, &in_month}) {
        ASSERT_EQ(r->rows.record_count(), 2);
        EXPECT_EQ(r->rows.value_at(0, QStringLiteral("sale_quantity")).toString(), QStringLiteral("0.3"));
        EXPECT_EQ(r->rows.value_at(0, QStringLiteral("sale_amount")).toString(), QStringLiteral("3"));
        EXPECT_EQ(r->rows.value_at(1, QStringLiteral("sale_quantity")).toString(), QStringLiteral("1.25"));
        EXPECT_EQ(r->sale_quantity, 155);
        EXPECT_EQ(r->sale_amount, 16 * H);
    }
}

ZAVLIN_BOTH_BACKENDS(target_store_test);

}  // namespace

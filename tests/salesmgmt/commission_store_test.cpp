// The commission run over stored invoices on SQLite and PostgreSQL: a month of final invoices
// gives the hand-computed commissions of both methods, slots without an agent and invoices
// outside the run keep their values, the "only not yet computed" choice, the defaults the run
// screen opens with, and one activity row per run.

#include "salesmgmt/commission_store.h"

#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "salesmgmt/announcement_store.h"
#include "test_db.h"

namespace {

using salesmgmt::commission_method;

class commission_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(
            conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("sale_porsant"),
                     QStringLiteral("sale_porsant_radif"), QStringLiteral("sale_porsant2"),
                     QStringLiteral("sale_porsant2_radif"), QStringLiteral("sale_porsant_matrix"),
                     QStringLiteral("sale_carbar_control")});
        // Rules of the first method: agent 101 at 2% on every slot, agent 102 by band table 1
        // (1% to 500,000, 3% above), agent 103 cancelled.
        first_rule(1, QStringLiteral("101"), QStringLiteral("همه موارد"), 0, 2, 0);
        first_rule(2, QStringLiteral("102"), QStringLiteral("نماينده فروش 1"), 5, 0, 1);
        first_rule(3, QStringLiteral("103"), QStringLiteral("همه موارد"), 0, 50, 0, 1);
        band(1, 1, 0, 500000, 1);
        band(1, 2, 500000, 5000000, 3);
        // Second method: agent 101 earns 10% of the price above 9,000 on item A.
        conn().exec(QStringLiteral("INSERT INTO sale_porsant2 (company, serial, person, no, date, batel) VALUES"
                                   " (1, 1, '101', 'همه موارد', '1403/01/01', 0)"));
        conn().exec(QStringLiteral("INSERT INTO sale_porsant2_radif (company, serial, radif, part, money, darsad,"
                                   " money1, date1, date2) VALUES (1, 1, 1, 'A', 0, 10, 9000, '    /  /  ',"
                                   " '    /  /  ')"));
        // Invoices of Ordibehesht 1403; 4 is outside the month, 5 is not final.
        invoice(1, QStringLiteral("1403/02/03"), {QStringLiteral("101"), {}, {}, {}}, 1000000, 0);
        invoice(2, QStringLiteral("1403/02/10"), {QStringLiteral("102"), QStringLiteral("101"), {}, {}}, 800000,
                100000);
        invoice(3, QStringLiteral("1403/02/20"), {QStringLiteral("101"), QStringLiteral("101"),
                                                  QStringLiteral("103"), {}}, 300000, 0);
        invoice(4, QStringLiteral("1403/03/01"), {QStringLiteral("101"), {}, {}, {}}, 500000, 0);
        invoice(5, QStringLiteral("1403/02/15"), {QStringLiteral("101"), {}, {}, {}}, 500000, 0, 0);
        // Slot 4 of invoice 1 was computed earlier and has no agent now: it keeps its value.
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant4 = 77 WHERE serial = 1"));
    }
    void first_rule(int serial, const QString& person, const QString& no, int choice, double money1, int matrix,
                    int batel = 0) {
        conn().exec(QStringLiteral("INSERT INTO sale_porsant (company, serial, person, no, date, choice, money1,"
                                   " matrix, only_amount_f, only_factor_ok, batel) VALUES (1, ?, ?, ?, '1403/01/01',"
                                   " ?, ?, ?, 0, 0, ?)"),
                    {serial, person, no, choice, money1, matrix, batel});
    }
    void band(int serial, int radif, qint64 from, qint64 to, double darsad) {
        conn().exec(QStringLiteral("INSERT INTO sale_porsant_matrix (company, serial, name, radif, money1, money2,"
                                   " darsad, no) VALUES (1, ?, 'پلکاني', ?, ?, ?, ?, 1)"),
                    {serial, radif, from, to, darsad});
    }
    // An invoice of two lines of item A: 10 units at 10,000 and the rest of the amount as item B.
    void invoice(int serial, const QString& date, const std::array<QString, 4>& agents, qint64 amount,
                 qint64 returned, int final = 1) {
        auto agent = [&](int i) { return agents[std::size_t(i)].isNull() ? QStringLiteral("") : agents[std::size_t(i)]; };
        conn().exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, final, batel,"
                                   " person_sale, person_sale2, person_sale3, person_sale4, sum_amount, sum_takhfif,"
                                   " sum_takhfif_s, sum_amount_f, by_pass_amount, by_pass_amount_f, money_ok,"
                                   " porsant1, porsant2, porsant3, porsant4) VALUES (1, ?, 1, ?, ?, ?, 0, ?, ?, ?, ?,"
                                   " ?, 0, 0, ?, ?, ?, 1, 0, 0, 0, 0)"),
                    {serial, QString::number(100 + serial), date, final, agent(0), agent(1), agent(2), agent(3),
                     amount, amount, returned, returned});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part,"
                                   " quantity, fee, sum_mandeh) VALUES (1, ?, 1, 1, ?, 'A', 10, 10000, 100000)"),
                    {serial, date});
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part,"
                                   " quantity, fee, sum_mandeh) VALUES (1, ?, 1, 2, ?, 'B', 1, ?, ?)"),
                    {serial, date, amount - 100000, amount - 100000});
    }
    std::array<qint64, 4> porsant(int serial) {
        db::row_set r = conn().query(
            QStringLiteral("SELECT porsant1, porsant2, porsant3, porsant4 FROM sale_book WHERE serial = ?"), {serial});
        return {r.integer(QStringLiteral("porsant1")), r.integer(QStringLiteral("porsant2")),
                r.integer(QStringLiteral("porsant3")), r.integer(QStringLiteral("porsant4"))};
    }
    salesmgmt::commission_run_request month(commission_method m) {
        return {QStringLiteral("1403/02/01"), QStringLiteral("1403/02/31"), m, false};
    }
    const salesmgmt::activity_user user{3, QStringLiteral("حسابدار")};
};

TEST_P(commission_store_test, a_month_by_the_first_method) {
    const auto defaults = salesmgmt::read_commission_run_defaults(conn(), 1);
    EXPECT_EQ(defaults.last_factor, QStringLiteral("104"));
    EXPECT_EQ(defaults.last_date, QStringLiteral("1403/03/01"));
    EXPECT_EQ(defaults.from_date, QStringLiteral("1403/02/03"));  // invoice 1 carries an earlier commission

    qint64 reported = 0;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, month(commission_method::first), user,
                                        [&](qint64 done, qint64) { reported = done; }),
              3);
    EXPECT_EQ(reported, 3);
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{20000, 0, 0, 77}));
    // Slot 1 by the table: 5,000 + 3% of 300,000; slot 2 at 2% of 800,000 less 100,000 returned.
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{14000, 14000, 0, 0}));
    // Agent 101 holds two slots: each slot earns once; the cancelled rule of 103 gives 0.
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{6000, 6000, 0, 0}));
    EXPECT_EQ(porsant(4), (std::array<qint64, 4>{}));
    EXPECT_EQ(porsant(5), (std::array<qint64, 4>{}));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"),
                                     QStringLiteral("amal = ? AND attach = ?"),
                                     {QStringLiteral("محاسبه پورسانت"),
                                      QStringLiteral(" محاسبه پورسانت فاكتورهاي فروش از تاريخ 1403/02/01 تا تاريخ"
                                                     " 1403/02/31")}),
              1);
    EXPECT_EQ(salesmgmt::read_commission_run_defaults(conn(), 1).from_date, QStringLiteral("1403/02/20"));
}

TEST_P(commission_store_test, second_method_and_only_uncomputed_invoices) {
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, month(commission_method::second), user), 3);
    // Item A: (10,000 - 9,000) × 10 × 10% = 1,000 for each slot agent 101 holds; 102 and 103 have
    // no second-method rule and get 0.
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{1000, 0, 0, 77}));
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{0, 1000, 0, 0}));
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{1000, 1000, 0, 0}));

    // Only invoices whose commissions are all 0: invoice 2 is skipped as a whole.
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 0, porsant2 = 0, porsant3 = 0, porsant4 = 0"
                               " WHERE serial IN (1, 3)"));
    auto r = month(commission_method::first);
    r.only_uncomputed = true;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, r, user), 2);
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{20000, 0, 0, 0}));
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{0, 1000, 0, 0}));
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{6000, 6000, 0, 0}));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")), 2);
}

TEST_P(commission_store_test, an_empty_company_still_logs_the_run) {
    const auto defaults = salesmgmt::read_commission_run_defaults(conn(), 2);
    EXPECT_EQ(defaults.last_factor, QStringLiteral("0"));
    EXPECT_EQ(defaults.last_date, QStringLiteral("    /  /  "));
    EXPECT_EQ(salesmgmt::run_commission(conn(), 2, {defaults.from_date, defaults.last_date}, user), 0);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("company = 2")), 1);
}

ZAVLIN_BOTH_BACKENDS(commission_store_test);

}  // namespace

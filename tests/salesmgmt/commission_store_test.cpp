// The commission run over stored invoices on SQLite and PostgreSQL: a month of final invoices
// gives the hand-computed commissions of both methods, slots without an agent and invoices
// outside the run keep their values, the "only not yet computed" choice, the defaults the run
// screen opens with, and one activity row per run.

#include "salesmgmt/commission_store.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "library/work_progress.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "runs_beside.h"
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
    const rights_guard may_run{QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}};
};

TEST_P(commission_store_test, a_month_by_the_first_method) {
    const auto defaults = salesmgmt::read_commission_run_defaults(conn(), 1);
    EXPECT_EQ(defaults.last_factor, QStringLiteral("104"));
    EXPECT_EQ(defaults.last_date, QStringLiteral("1403/03/01"));
    EXPECT_EQ(defaults.from_date, QStringLiteral("1403/02/03"));  // invoice 1 carries an earlier commission

    // Without the right to change sales data no invoice is touched.
    EXPECT_THROW(salesmgmt::run_commission(conn(), 1, rights_guard(), month(commission_method::first), user), refusal);
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{}));
    qint64 reported = 0;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user,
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

TEST_P(commission_store_test, listed_items_earn_line_by_line_and_the_rest_of_the_invoice_as_a_whole) {
    // Agent 104 lists item A at 5%; agent 105 lists item B, which 104 does not; item C no rule lists.
    first_rule(4, QStringLiteral("104"), QStringLiteral("همه موارد"), 2, 2, 0);
    first_rule(5, QStringLiteral("105"), QStringLiteral("همه موارد"), 4, 0, 0);
    const QString item = QStringLiteral("INSERT INTO sale_porsant_radif (company, serial, radif, part, money, darsad,"
                                        " money1, money2, quantity1, quantity2, date1, date2) VALUES (1, ?, 1, ?, 0,"
                                        " 5, 0, 0, 0, 0, '    /  /  ', '    /  /  ')");
    conn().exec(item, {4, QStringLiteral("A")});
    conn().exec(item, {5, QStringLiteral("B")});
    invoice(6, QStringLiteral("1403/02/05"), {QStringLiteral("104"), {}, {}, {}}, 400000, 0);
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, no_sanad, radif, date, part, quantity,"
                               " fee, sum_mandeh) VALUES (1, 6, 1, 3, '1403/02/05', 'C', 3, 10000, 30000)"));
    // Enough invoices of the agent for the lines of several batches.
    for (int serial = 10; serial < 2110; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("104"), {}, {}, {}}, 200000, 0);
    // A: 5% of 100,000; the rest (B 300,000 and C 30,000) at 2%, by 500 a unit (1 + 3 units),
    // or nothing; the invoices of 200,000 earn 5,000 on A and their B of 100,000 as the rest.
    for (const auto& [choice, money1, expected, each] :
         {std::tuple{2, 2, 5000 + 6600, 5000 + 2000}, std::tuple{3, 500, 5000 + 2000, 5000 + 500},
          std::tuple{4, 0, 5000, 5000}}) {
        conn().exec(QStringLiteral("UPDATE sale_porsant SET choice = ?, money1 = ? WHERE serial = 4"), {choice, money1});
        salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user);
        EXPECT_EQ(porsant(6)[0], expected) << choice;
        for (int serial : {10, 2005, 2006, 2109}) EXPECT_EQ(porsant(serial)[0], each) << choice << " " << serial;
    }
}

TEST_P(commission_store_test, second_method_and_only_uncomputed_invoices) {
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::second), user), 3);
    // Item A: (10,000 - 9,000) × 10 × 10% = 1,000 for each slot agent 101 holds; 102 and 103 have
    // no second-method rule and get 0.
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{1000, 0, 0, 77}));
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{0, 1000, 0, 0}));
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{1000, 1000, 0, 0}));

    // Only invoices whose commissions are all 0: invoice 2 is skipped as a whole.
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 0, porsant2 = 0, porsant3 = 0, porsant4 = 0"
                               " WHERE serial IN (1, 3)"));
    // A commission column holding NULL is not 0: that invoice counts as computed and is skipped.
    invoice(6, QStringLiteral("1403/02/12"), {QStringLiteral("101"), {}, {}, {}}, 400000, 0);
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant2 = NULL WHERE serial = 6"));
    auto r = month(commission_method::first);
    r.only_uncomputed = true;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, r, user), 2);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                     QStringLiteral("serial = 6 AND porsant1 = 0 AND porsant2 IS NULL")),
              1);
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{20000, 0, 0, 0}));
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{0, 1000, 0, 0}));
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{6000, 6000, 0, 0}));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")), 2);
}

TEST_P(commission_store_test, every_invoice_of_a_long_run_gets_its_figures_and_a_null_figure_is_written) {
    // Enough invoices for several blocks of writes; each earns 2% for agent 101 in slot 1.
    for (int serial = 10; serial < 2510; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000 + serial, 0);
    // A figure stored as NULL is written as the number the run computes (0 for a cancelled rule);
    // a NULL in a slot without an agent stays NULL, in whichever block of writes its invoice lies.
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant3 = NULL WHERE serial = 3"));
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant4 = NULL WHERE serial IN (3, 1010, 2509)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET porsant2 = NULL WHERE serial = 2010"));
    for (int run = 0; run < 2; ++run) {  // the second run changes nothing
        EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user), 2503);
        for (int serial : {10, 1009, 1010, 2009, 2010, 2509})
            EXPECT_EQ(porsant(serial), (std::array<qint64, 4>{(100000 + serial) * 2 / 100, 0, 0, 0})) << serial;
        EXPECT_EQ(porsant(3), (std::array<qint64, 4>{6000, 6000, 0, 0}));
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("porsant3 IS NULL")), 0);
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("porsant4 IS NULL AND serial IN (3, 1010, 2509)")),
                  3);
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("porsant2 IS NULL AND serial = 2010")),
                  1);
        EXPECT_EQ(porsant(4), (std::array<qint64, 4>{}));
    }
}

// A run of exactly two batches of invoices reports once per batch, with the count of the run,
// and nothing after the last.
TEST_P(commission_store_test, a_run_of_whole_batches_reports_each_batch_with_the_count) {
    for (int serial = 10; serial < 4007; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000, 0);
    std::vector<std::pair<qint64, qint64>> reports;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user,
                                        [&](qint64 done, qint64 total) { reports.emplace_back(done, total); }),
              4000);
    EXPECT_EQ(reports, (std::vector<std::pair<qint64, qint64>>{{2000, 4000}, {4000, 4000}}));
    EXPECT_EQ(porsant(4006), (std::array<qint64, 4>{2000, 0, 0, 0}));
}

// Runs whose invoices end exactly where a batch read ahead ends, or one after: every invoice gets
// its figures, and the last report gives the run's count.
TEST_P(commission_store_test, runs_ending_at_a_batch_boundary_compute_every_invoice) {
    int next = 10;
    for (const int size : {250, 251, 1000, 2000, 2001}) {
        for (; next - 7 < size; ++next)  // 3 invoices of the month besides these
            invoice(next, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000, 0);
        std::vector<std::pair<qint64, qint64>> reports;
        EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user,
                                            [&](qint64 done, qint64 total) { reports.emplace_back(done, total); }),
                  size);
        ASSERT_FALSE(reports.empty()) << size;
        EXPECT_EQ(reports.back(), (std::pair<qint64, qint64>{size, size}));
        for (const auto& [done, total] : reports) EXPECT_EQ(total, size) << done;
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("final = 1 AND date >= '1403/02/01' AND date <= '1403/02/31'"
                                                        " AND coalesce(porsant1, 0) = 0")),
                  0)
            << size;
        EXPECT_EQ(porsant(next - 1), (std::array<qint64, 4>{2000, 0, 0, 0})) << size;
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 0 WHERE serial >= 10"));
    }
}

// Stopped from its progress report after its first block of invoices is written, the run leaves
// every invoice and the activity log as they were.
TEST_P(commission_store_test, a_run_stopped_from_its_progress_report_leaves_everything_as_before) {
    for (int serial = 10; serial < 2510; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000 + serial, 0);
    int reports = 0;
    EXPECT_THROW(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user,
                                           [&](qint64 done, qint64 total) {
                                               EXPECT_LT(done, total);
                                               if (++reports == 1) throw library::work_cancelled();
                                           }),
                 library::work_cancelled);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{0, 0, 0, 77}));
    for (int serial : {2, 10, 1009, 2509}) EXPECT_EQ(porsant(serial), (std::array<qint64, 4>{})) << serial;
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control")), 0);
    // The next run is not hindered by the stopped one.
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user), 2503);
    EXPECT_EQ(porsant(10), (std::array<qint64, 4>{2000, 0, 0, 0}));
}

// The run writes into the invoices by serial. While another user's delete holds the invoices'
// renumbering lock (it is about to move every later serial down), the run waits for it instead of
// writing figures by serials that are about to move.
TEST_P(commission_store_test, a_run_waits_for_a_delete_that_moves_the_invoice_serials) {
    if (kind() != db::backend::postgres) return;  // SQLite: the run's write transaction excludes the delete
    auto deleting = database().open();
    db::serial_key invoices;
    invoices.table = QStringLiteral("sale_book");
    invoices.company = 1;
    invoices.kind_column = QStringLiteral("no_sanad");
    invoices.kind = 1;
    {
        db::transaction renumbering(*deleting);
        db::lock_renumbering(*deleting, invoices);
        conn().set_timeout(1);
        EXPECT_THROW(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user),
                     db::db_error);
        conn().set_timeout(0);
        EXPECT_EQ(porsant(2), (std::array<qint64, 4>{}));
        renumbering.commit();
    }
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user), 3);
    EXPECT_EQ(porsant(2), (std::array<qint64, 4>{14000, 14000, 0, 0}));
}

// Another user rewrites invoices of a later batch while the run writes its first (a remark, which
// takes no lock of the run): the run still writes their figures, into the rows as rewritten, and
// the other user's change stays.
TEST_P(commission_store_test, invoices_rewritten_by_another_user_during_the_run_get_their_figures) {
    if (kind() != db::backend::postgres) return;  // SQLite: the run's write transaction excludes the other writer
    for (int serial = 10; serial < 4510; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000 + serial, 0);
    auto other = database().open();
    const std::vector<int> rewritten{2500, 2501, 4509};
    int reports = 0;
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::first), user,
                                        [&](qint64, qint64) {
                                            if (++reports != 1) return;
                                            for (int serial : rewritten)
                                                other->exec(QStringLiteral("UPDATE sale_book SET attach = 'بعدي'"
                                                                           " WHERE company = 1 AND serial = ?"),
                                                            {serial});
                                        }),
              4503);
    for (int serial : {10, 2499, 2500, 2501, 2502, 4508, 4509})  // 2% rounded, no half among them
        EXPECT_EQ(porsant(serial), (std::array<qint64, 4>{((100000 + serial) * 2 + 50) / 100, 0, 0, 0})) << serial;
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"), QStringLiteral("attach = 'بعدي'")), 3);
}

// However the serials of the run's invoices lie, close together with invoices outside the run
// between them or far apart, each invoice of the run gets its figures and the invoices between
// them keep theirs; on PostgreSQL also when another user rewrites invoices of a later batch
// while the run writes its first.
TEST_P(commission_store_test, invoices_close_together_or_far_apart_get_their_figures) {
    struct layout {
        const char* name;
        QString date;
        int first, step;
    };
    for (const layout& l : {layout{"close together", QStringLiteral("1403/04/10"), 10, 1},
                            layout{"far apart", QStringLiteral("1403/05/10"), 100000, 997}}) {
        // Invoice i earns 2% of 100,000 + 50 i for agent 101: 2,000 + i. Every tenth is not final
        // and carries a figure of its own.
        std::vector<int> run;
        for (int i = 0; i < 2700; ++i) {
            const int serial = l.first + i * l.step;
            const bool in_run = i % 10 != 5;
            invoice(serial, l.date, {QStringLiteral("101"), {}, {}, {}}, 100000 + 50 * i, 0, in_run ? 1 : 0);
            if (in_run) run.push_back(serial);
        }
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 55 WHERE final = 0 AND date = ?"), {l.date});
        const std::vector<int> rewritten{run[2100], run[2101], run.back()};
        // NULLs in slots without an agent stay NULL, in a block written at its places and in
        // one written again by serial.
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant3 = NULL WHERE serial = ?"), {run[7]});
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant4 = NULL WHERE serial = ?"), {run[2100]});
        std::unique_ptr<db::connection> other;
        if (kind() == db::backend::postgres) other = database().open();
        int reports = 0;
        EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, {l.date, l.date, commission_method::first, false}, user,
                                            [&](qint64, qint64) {
                                                if (!other || ++reports != 1) return;
                                                for (int serial : rewritten)
                                                    other->exec(QStringLiteral("UPDATE sale_book SET attach = 'بعدي'"
                                                                               " WHERE company = 1 AND serial = ?"),
                                                                {serial});
                                            }),
                  qint64(run.size()))
            << l.name;
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("final = 1 AND date = ? AND (porsant1 <> 2000 + (serial - ?) / ?"
                                                        " OR porsant2 <> 0 OR porsant3 <> 0 OR porsant4 <> 0)"),
                                         {l.date, l.first, l.step}),
                  0)
            << l.name;
        for (int serial : {run.front(), run[2100], run.back()})
            EXPECT_EQ(porsant(serial), (std::array<qint64, 4>{2000 + (serial - l.first) / l.step, 0, 0, 0}))
                << l.name << " " << serial;
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("(serial = ? AND porsant3 IS NULL) OR (serial = ? AND porsant4 IS NULL)"),
                                         {run[7], run[2100]}),
                  2)
            << l.name;
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("final = 0 AND date = ? AND porsant1 = 55"), {l.date}),
                  270)
            << l.name;
        if (other) {
            EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                             QStringLiteral("date = ? AND attach = 'بعدي'"), {l.date}),
                      3)
                << l.name;
        }
    }
}

// PostgreSQL: on a server that lets the run's login hold only some of the connections it reads
// on beside its own, the run reads what it cannot read beside on those it has, and every invoice
// gets its figures.
TEST_P(commission_store_test, a_run_with_room_for_only_some_of_its_connections_gives_every_invoice_its_figures) {
    if (kind() != db::backend::postgres) return;  // SQLite reads everything on the run's connection
    // Invoice s earns 2% of 100,000 + 50 s for agent 101: 2,000 + s.
    for (int serial = 10; serial < 2510; ++serial)
        invoice(serial, QStringLiteral("1403/02/25"), {QStringLiteral("101"), {}, {}, {}}, 100000 + 50 * serial, 0);
    for (const int limit : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "connection limit " << limit);
        const QString role = QStringLiteral("limited_%1").arg(QRandomGenerator::global()->generate());
        conn().exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'a-few' CONNECTION LIMIT %2").arg(role).arg(limit));
        conn().exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(role));
        {
            db::connection_params p = database().params();
            p.login = role;
            p.password = QStringLiteral("a-few");
            p.password_alt.clear();
            const std::unique_ptr<db::connection> limited = db::connection::open(p);
            EXPECT_EQ(salesmgmt::run_commission(*limited, 1, may_run, month(commission_method::first), user), 2503);
        }
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_book"),
                                         QStringLiteral("serial >= 10 AND porsant1 <> 2000 + serial")),
                  0);
        EXPECT_EQ(porsant(2509), (std::array<qint64, 4>{4509, 0, 0, 0}));
        conn().exec(QStringLiteral("UPDATE sale_book SET porsant1 = 0 WHERE serial >= 10"));
        // The server ends the login's processes a moment after their clients closed them.
        QDeadlineTimer patience(10000);
        while (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?"), {role}).toInt() >
                   0 &&
               !patience.hasExpired())
            QThread::msleep(10);
        conn().exec(QStringLiteral("DROP OWNED BY %1").arg(role));
        conn().exec(QStringLiteral("DROP ROLE %1").arg(role));
    }
}

TEST_P(commission_store_test, an_empty_company_still_logs_the_run) {
    const auto defaults = salesmgmt::read_commission_run_defaults(conn(), 2);
    EXPECT_EQ(defaults.last_factor, QStringLiteral("0"));
    EXPECT_EQ(defaults.last_date, QStringLiteral("    /  /  "));
    EXPECT_EQ(salesmgmt::run_commission(conn(), 2, may_run, {defaults.from_date, defaults.last_date}, user), 0);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("company = 2")), 1);
}

TEST_P(commission_store_test, band_tables_saved_renumbered_on_delete_and_rules_kept_on_their_bands) {
    // Table 1 is in use by rule 2; add tables 2 and 3, and a rule naming table 3.
    const rights_guard writer({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
    salesmgmt::band_table_record t;
    t.name = QStringLiteral("تعدادي");
    t.no = 2;
    t.bands = {{1, 10, 150}, {11, 99999, 200}};
    EXPECT_EQ(salesmgmt::save_band_table(conn(), 1, t, user, writer), 2);
    t.name = QStringLiteral("سوم");
    t.attach = QStringLiteral("ملاحظه");
    EXPECT_EQ(salesmgmt::save_band_table(conn(), 1, t, user, writer), 3);
    first_rule(9, QStringLiteral("109"), QStringLiteral("همه موارد"), 5, 0, 3);

    const auto read = salesmgmt::load_band_table(conn(), 1, 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("سوم"));
    EXPECT_EQ(read->no, 2);
    EXPECT_EQ(read->attach, QStringLiteral("ملاحظه"));
    ASSERT_EQ(read->bands.size(), 2u);
    EXPECT_EQ(read->bands[0].darsad, 150);
    EXPECT_EQ(read->bands[1].money2, 99999);

    EXPECT_EQ(salesmgmt::rule_using_band_table(conn(), 1, 1), 2);
    EXPECT_EQ(salesmgmt::rule_using_band_table(conn(), 1, 2), 0);
    // The store refuses a user without the right, whatever the screen allowed.
    const rights_guard editor({QStringLiteral("MENU_SALE_UPDATEABLE")});
    EXPECT_THROW(salesmgmt::delete_band_table(conn(), 1, salesmgmt::load_band_table(conn(), 1, 2)->loaded, user, editor),
                 refusal);
    EXPECT_THROW(salesmgmt::save_band_table(conn(), 1, t, user, rights_guard({QStringLiteral("MENU_SALE_DELETEABLE")})),
                 refusal);
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 3);
    salesmgmt::delete_band_table(conn(), 1, salesmgmt::load_band_table(conn(), 1, 2)->loaded, user, writer);
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 2);
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 2)->name, QStringLiteral("سوم"));
    EXPECT_EQ(salesmgmt::rule_using_band_table(conn(), 1, 2), 9);  // the rule follows its table

    // The delete itself refuses a table a rule names (a rule saved after the screen's check keeps
    // its table): nothing is deleted or moved.
    try {
        salesmgmt::delete_band_table(conn(), 1, salesmgmt::load_band_table(conn(), 1, 2)->loaded, user, writer);
        ADD_FAILURE() << "a table in use was deleted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral(" كد جدول در اطلاعات پورسانت داراي گردش ميباشد ... پورسانت شماره 9"));
    }
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 2);
    EXPECT_EQ(salesmgmt::rule_using_band_table(conn(), 1, 2), 9);
    conn().exec(QStringLiteral("UPDATE sale_porsant SET matrix = 0 WHERE company = 1 AND serial = 9"));

    // A stored table another user deleted meanwhile is not written over the table now at its code.
    salesmgmt::band_table_record gone = *salesmgmt::load_band_table(conn(), 1, 2);
    salesmgmt::delete_band_table(conn(), 1, gone.loaded, user, writer);
    EXPECT_EQ(salesmgmt::save_band_table(conn(), 1, gone, user, writer), 0);
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"),
                                     {QStringLiteral("حذف")}),
              2);
}

TEST(commission_rule_checks, in_order_with_line_numbers) {
    const QString percent = QStringLiteral("كليه كالاها با درصد محاسبه گردد");
    const QString listed = QStringLiteral("فقط براي كالاهاي ليست شده محاسبه گردد");
    auto rule = [&](const QString& method, const QString& money) {
        salesmgmt::rule_entry r;
        r.no = QStringLiteral("همه موارد");
        r.person = QStringLiteral("101");
        r.ravesh = method;
        r.money1 = money;
        r.date = QStringLiteral("1403/01/01");
        return r;
    };
    struct check_case {
        salesmgmt::rule_entry r;
        QString message;
        std::optional<QString> focus = std::nullopt;  // where the refusal puts the focus (empty: it stays)
    };
    salesmgmt::rule_entry no_slot = rule(percent, QStringLiteral("2"));
    no_slot.no.clear();
    salesmgmt::rule_entry no_agent = rule(percent, QStringLiteral("2"));
    no_agent.person.clear();
    salesmgmt::rule_entry both = rule(listed, {});
    both.lines = {{QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("100")}};
    salesmgmt::rule_entry windows = rule(listed, {});
    windows.lines = {{}, {QStringLiteral("A1"), QStringLiteral("2"), {}, QStringLiteral("10"), QStringLiteral("5")}};
    salesmgmt::rule_entry mistyped = rule(listed, {});
    mistyped.lines = {{QStringLiteral("A1"), QStringLiteral("2x")}};
    salesmgmt::rule_entry good = rule(listed, QStringLiteral("7"));
    good.lines = {{QStringLiteral("A1"), {}, QStringLiteral("100"), {}, {}, {}, {}, QStringLiteral("    /  /  "),
                   QStringLiteral("    /  /  ")}};
    for (check_case& c : std::vector<check_case>{
             {no_slot, QStringLiteral(" نوع سطح مشخص نشده است ")},
             {rule(percent, QStringLiteral("100")),
              QStringLiteral(" براي اين روش محاسبه مبلغ / درصد نبايد از 99.99 بيشتر باشد ")},
             {rule(percent, {}), QStringLiteral(" مبلغ / درصد وارد نشده است ")},
             {rule(QStringLiteral("كليه كالاها با تعداد محاسبه گردد"), QStringLiteral("0")),
              QStringLiteral(" مبلغ وارد نشده است ")},
             {rule(QStringLiteral("پورسانت بر اساس جدول محاسبه گردد"), {}),
              QStringLiteral(" جدول پورسانت مشخص نشده است ")},
             {no_agent, QStringLiteral(" نام نماينده / ويزيتور فروش وارد نشده است ")},
             {rule(QString(), QStringLiteral("2")), QStringLiteral(" روش محاسبه نام  وارد نشده است ")},
             {both, QStringLiteral("خطا در خط 1\r\r مقادير مبلغ و درصد هر دو وارد شده است . "), QString()},
             {windows, QStringLiteral("خطا در خط 2\r\r تعداد ابتدا از تعداد انتها نبايد بزرگتر باشد . "), QString()},
             {mistyped, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "), QString()},
             {good, QString()},
         }) {
        const auto fault = salesmgmt::check_rule(c.r);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(fault) << fault->message.toStdString();
            EXPECT_TRUE(c.r.money1.isEmpty());  // the listed way keeps no amount of its own
            continue;
        }
        ASSERT_TRUE(fault) << c.message.toStdString();
        EXPECT_EQ(fault->message, c.message);
        if (c.focus) {
            EXPECT_EQ(fault->focus, *c.focus) << c.message.toStdString();
        }
    }
}

TEST_P(commission_store_test, rules_saved_in_place_and_renumbered_on_delete) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("file_person")});
    masterdata_test::add_item(conn(), QStringLiteral("A1"), QStringLiteral("پيچ"));
    salesmgmt::rule_entry r;
    r.no = QStringLiteral("نماينده فروش 1");
    r.person = QStringLiteral("105");
    r.ravesh = QStringLiteral("كليه كالاها بجز كالاهاي ليست شده با درصد محاسبه گردد");
    r.money1 = QStringLiteral("1.5");
    r.date = QStringLiteral("1403/02/01");
    r.lines = {{QStringLiteral("A1"), QStringLiteral("3"), {}, {}, {}, QStringLiteral("1,000"), {}, {}, {}}};
    EXPECT_EQ(salesmgmt::save_rule(conn(), 1, r, user), 4);  // three rules are there
    auto read = salesmgmt::load_rule(conn(), 1, 4);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->money1, QStringLiteral("1.5"));
    ASSERT_EQ(read->lines.size(), 1u);
    EXPECT_EQ(read->lines[0].money1, QStringLiteral("1000"));
    EXPECT_EQ(read->lines[0].date2, QStringLiteral("    /  /  "));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"), QStringLiteral("serial = 4 AND choice = 2")), 1);
    // Saved again in place, keeping the header columns another program of the suite writes; then
    // rule 2 is deleted and 4 becomes 3 with its lines.
    conn().exec(QStringLiteral("UPDATE sale_porsant SET darsad1 = 1.5, darsad2 = 2.5, money2 = 7 WHERE serial = 4"));
    read = salesmgmt::load_rule(conn(), 1, 4);
    read->attach = QStringLiteral("ويرايش");
    EXPECT_EQ(salesmgmt::save_rule(conn(), 1, *read, user), 4);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_porsant"),
                                     QStringLiteral("serial = 4 AND darsad1 = 1.5 AND darsad2 = 2.5 AND money2 = 7")),
              1);
    salesmgmt::delete_rule(conn(), 1, salesmgmt::load_rule(conn(), 1, 2)->loaded, QStringLiteral("102"), user);
    EXPECT_EQ(salesmgmt::last_rule_serial(conn(), 1), 3);
    EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 3)->attach, QStringLiteral("ويرايش"));
    EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 3)->lines.size(), 1u);
    // A rule another user deleted meanwhile is not written over the rule now at its serial.
    salesmgmt::rule_entry gone = *salesmgmt::load_rule(conn(), 1, 3);
    salesmgmt::delete_rule(conn(), 1, gone.loaded, QStringLiteral("105"), user);
    EXPECT_EQ(salesmgmt::save_rule(conn(), 1, gone, user), 0);
}

// Another user's delete of an earlier rule moves the later ones down a serial while a screen
// still shows one of them: its save lands on the rule it loaded (at its lower serial, with the
// header columns the editor does not write kept), and no save or delete from a screen touches a
// rule it did not load.
TEST_P(commission_store_test, an_open_screen_acts_only_on_the_rule_it_loaded) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("file_person")});
    const QString changed = QStringLiteral(
        " سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا سند را مجددا فراخواني نماييد ");
    for (const auto m : {salesmgmt::rule_method::first, salesmgmt::rule_method::second}) {
        const QString head = m == salesmgmt::rule_method::first ? QStringLiteral("sale_porsant")
                                                                : QStringLiteral("sale_porsant2");
        if (m == salesmgmt::rule_method::second) {  // rules 2 and 3 of agents 102 and 103
            for (const char* person : {"102", "103"}) {
                salesmgmt::rule_entry r = *salesmgmt::load_rule(conn(), 1, 1, m);
                r.serial = 0;
                r.person = QString::fromLatin1(person);
                salesmgmt::save_rule(conn(), 1, r, user, m);
            }
        }
        // Columns another program of the suite keeps in the header of rule 2.
        conn().exec(QStringLiteral("UPDATE %1 SET darsad1 = 1.5, darsad2 = 2.5, money2 = 7 WHERE company = 1 AND"
                                   " serial = 2")
                        .arg(head));
        salesmgmt::rule_entry two = *salesmgmt::load_rule(conn(), 1, 2, m);    // agent 102
        const salesmgmt::rule_entry three = *salesmgmt::load_rule(conn(), 1, 3, m);  // agent 103
        ASSERT_EQ(two.person, QStringLiteral("102"));
        salesmgmt::delete_rule(conn(), 1, salesmgmt::load_rule(conn(), 1, 1, m)->loaded, QStringLiteral("101"), user, m);

        two.attach = QStringLiteral("ويرايش");
        EXPECT_EQ(salesmgmt::save_rule(conn(), 1, two, user, m), 1);
        EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 1, m)->person, QStringLiteral("102"));
        EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 1, m)->attach, QStringLiteral("ويرايش"));
        EXPECT_EQ(masterdata_test::count(conn(), head,
                                         QStringLiteral("serial = 1 AND darsad1 = 1.5 AND darsad2 = 2.5 AND money2 = 7")),
                  1);
        EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 2, m)->person, QStringLiteral("103"));
        EXPECT_TRUE(salesmgmt::load_rule(conn(), 1, 2, m)->attach.isEmpty());

        // The stale copy of rule 2 names agent 103's rule by serial now: neither deleted nor
        // written over. Nor is the stale copy of rule 3, whose serial nothing holds now.
        try {
            salesmgmt::delete_rule(conn(), 1, two.loaded, QStringLiteral("102"), user, m);
            ADD_FAILURE() << "a stale delete went ahead";
        } catch (const refusal& x) {
            EXPECT_EQ(x.message(), changed);
        }
        EXPECT_THROW(salesmgmt::delete_rule(conn(), 1, three.loaded, QStringLiteral("103"), user, m), refusal);
        EXPECT_EQ(salesmgmt::last_rule_serial(conn(), 1, m), 2);
        EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 2, m)->person, QStringLiteral("103"));

        // A rule another user saved since the screen loaded it is refused, not written back.
        salesmgmt::rule_entry mine = *salesmgmt::load_rule(conn(), 1, 2, m);
        salesmgmt::rule_entry theirs = mine;
        theirs.attach = QStringLiteral("ديگري");
        EXPECT_EQ(salesmgmt::save_rule(conn(), 1, theirs, user, m), 2);
        mine.attach = QStringLiteral("من");
        try {
            salesmgmt::save_rule(conn(), 1, mine, user, m);
            ADD_FAILURE() << "a stale save went ahead";
        } catch (const refusal& x) {
            EXPECT_EQ(x.message(), changed);
        }
        EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 2, m)->attach, QStringLiteral("ديگري"));
    }
}

// A save from an open screen while another user's delete of an earlier rule or band table is under
// way (not yet committed) waits for the delete to end, and then writes the record it loaded where
// the delete moved it. The last record is the case a look-up before the lock got wrong: its old
// place is empty once the delete commits, so it was taken for deleted by others.
TEST_P(commission_store_test, a_rule_save_waits_for_a_delete_under_way_and_lands_on_its_rule) {
    if (kind() != db::backend::postgres) return;  // SQLite: one writer at a time
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_part"), QStringLiteral("file_person")});
    const rights_guard writer({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
    const auto overlapped = [&](const std::function<void(db::connection&)>& remove,
                                const std::function<qint64(db::connection&)>& save) {
        auto deleting = database().open();
        qint64 saved = -1;
        db::transaction other(*deleting);
        remove(*deleting);
        runs_beside run(1, [&] {
            auto mine = database().open();
            saved = save(*mine);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_EQ(run.finished(), 0);  // waiting for the delete
        other.commit();
        for (const QString& e : run.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        return saved;
    };

    salesmgmt::rule_entry three = *salesmgmt::load_rule(conn(), 1, 3);  // agent 103, the last rule
    three.attach = QStringLiteral("ويرايش");
    EXPECT_EQ(overlapped(
                  [&](db::connection& c) {
                      salesmgmt::delete_rule(c, 1, salesmgmt::load_rule(c, 1, 1)->loaded, QStringLiteral("101"), user);
                  },
                  [&](db::connection& c) { return salesmgmt::save_rule(c, 1, three, user); }),
              2);
    EXPECT_EQ(salesmgmt::last_rule_serial(conn(), 1, salesmgmt::rule_method::first), 2);
    EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 1)->person, QStringLiteral("102"));
    EXPECT_TRUE(salesmgmt::load_rule(conn(), 1, 1)->attach.isEmpty());
    EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 2)->person, QStringLiteral("103"));
    EXPECT_EQ(salesmgmt::load_rule(conn(), 1, 2)->attach, QStringLiteral("ويرايش"));

    salesmgmt::band_table_record t;
    t.no = 1;
    t.bands = {{0, 1000, 100}};
    for (const char* name : {"دوم", "سوم"}) {
        t.name = QString::fromUtf8(name);
        salesmgmt::save_band_table(conn(), 1, t, user, writer);
    }
    conn().exec(QStringLiteral("UPDATE sale_porsant SET matrix = 0 WHERE company = 1"));  // table 1 free to go
    salesmgmt::band_table_record last = *salesmgmt::load_band_table(conn(), 1, 3);
    last.attach = QStringLiteral("ويرايش");
    EXPECT_EQ(overlapped(
                  [&](db::connection& c) {
                      salesmgmt::delete_band_table(c, 1, salesmgmt::load_band_table(c, 1, 1)->loaded, user, writer);
                  },
                  [&](db::connection& c) { return salesmgmt::save_band_table(c, 1, last, user, writer); }),
              2);
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 2);
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 1)->name, QStringLiteral("دوم"));
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 2)->name, QStringLiteral("سوم"));
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 2)->attach, QStringLiteral("ويرايش"));
}

// The same for the band tables: a save from an open screen lands on the table it loaded after an
// earlier table's delete, and a stale delete removes nothing.
TEST_P(commission_store_test, an_open_screen_acts_only_on_the_band_table_it_loaded) {
    const rights_guard writer({QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")});
    salesmgmt::band_table_record t;
    t.no = 1;
    t.bands = {{0, 1000, 100}};
    for (const char* name : {"دوم", "سوم", "چهارم"}) {
        t.name = QString::fromUtf8(name);
        salesmgmt::save_band_table(conn(), 1, t, user, writer);
    }
    salesmgmt::band_table_record three = *salesmgmt::load_band_table(conn(), 1, 3);
    const salesmgmt::band_table_record four = *salesmgmt::load_band_table(conn(), 1, 4);
    salesmgmt::delete_band_table(conn(), 1, salesmgmt::load_band_table(conn(), 1, 2)->loaded, user, writer);

    three.attach = QStringLiteral("ويرايش");
    EXPECT_EQ(salesmgmt::save_band_table(conn(), 1, three, user, writer), 2);
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 2)->name, QStringLiteral("سوم"));
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 2)->attach, QStringLiteral("ويرايش"));
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 3)->name, QStringLiteral("چهارم"));
    EXPECT_TRUE(salesmgmt::load_band_table(conn(), 1, 3)->attach.isEmpty());

    EXPECT_THROW(salesmgmt::delete_band_table(conn(), 1, three.loaded, user, writer), refusal);
    EXPECT_THROW(salesmgmt::delete_band_table(conn(), 1, four.loaded, user, writer), refusal);
    EXPECT_EQ(salesmgmt::last_band_table(conn(), 1), 3);
    EXPECT_EQ(salesmgmt::load_band_table(conn(), 1, 3)->name, QStringLiteral("چهارم"));
}

// Item codes stored with padding (the invoice lines' codes are fixed-width) still meet the
// second method's listed items.
TEST_P(commission_store_test, second_method_matches_padded_item_codes) {
    conn().exec(QStringLiteral("UPDATE sale_porsant2_radif SET part = 'A ' WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'A   ' WHERE company = 1 AND radif = 1"));
    EXPECT_EQ(salesmgmt::run_commission(conn(), 1, may_run, month(commission_method::second), user), 3);
    EXPECT_EQ(porsant(1), (std::array<qint64, 4>{1000, 0, 0, 77}));
    EXPECT_EQ(porsant(3), (std::array<qint64, 4>{1000, 1000, 0, 0}));
}

ZAVLIN_BOTH_BACKENDS(commission_store_test);

}  // namespace

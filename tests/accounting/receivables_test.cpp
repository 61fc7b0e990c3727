// The debtors lists on a small company computed by hand, on both back-ends: from the sales and
// treasury documents (what counts, what does not, uncashed cheques), from the ledger (receivable
// accounts), and the ledger of one buyer with its running balance.

#include <gtest/gtest.h>

#include "accounting/receivables_query.h"
#include "platform/db/row_set.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"

using namespace vouchers_test;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class receivables_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {q("nagad_sanad"), q("nagad_sanad_factor"), q("hasab_finding")});
        c.exec(q("UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"), {q("ا")});
        c.exec(q("UPDATE file_person SET no_person = 2, char_name = ? WHERE serial = '20'"), {q("ر")});
        // Buyer 10: F1 counts (10,000 with 500 withheld); F2 is not final, F3 settled, F4 too late.
        invoice(1, 1, q("10"), q("F1"), 10000, {{q("maliat"), 500}});
        invoice(2, 1, q("10"), q("F2"), 3000, {{q("final"), 0}});
        invoice(3, 1, q("10"), q("F3"), 4000, {{q("money_ok"), 1}});
        invoice(4, 1, q("10"), q("F4"), 5000, {{q("date"), q("1402/07/05")}});
        invoice(5, 1, q("20"), q("F5"), 2000);
        invoice(6, 1, q("30"), q("F6"), 9000);  // no person record: not listed
        invoice(7, 7, q("10"), q("F1"), -1000);  // a return of F1
        // A cash receipt of two lines settling F1 by 2,500 (counted once).
        treasury(100, 1, {}, 0);
        treasury(100, 1, {}, 0);
        link(100, 1, {}, q("F1"), 2500);
        // Received cheques on F2: in collection (700, only with uncashed cheques) and cashed (800).
        treasury(101, 3, q("CH1"), 2);
        link(101, 3, q("CH1"), q("F2"), 700);
        treasury(102, 3, q("CH2"), 3);
        link(102, 3, q("CH2"), q("F2"), 800);
        // A cash payment on the return F1, and a bounced cheque that counts nowhere.
        treasury(103, 2, {}, 0);
        link(103, 2, {}, q("F1"), 300, {{q("no_kharid_zavlin"), -1}});
        treasury(104, 3, q("CH3"), 4);
        link(104, 3, q("CH3"), q("F1"), 400);
        // Buyer 20: a received cheque endorsed back, counted as paid.
        treasury(105, 3, q("CH4"), 7);
        link(105, 3, q("CH4"), q("F5"), 600, {{q("vagozar"), 1}});
        // Vouchers: detail 5001 owes 10,000 then pays 3,000 on the receivable account, 200 more
        // on another account; a draft voucher; detail 5002 nets to 0.
        voucher(1, q("1402/05/01"), q("1"), {{q("101"), q("01"), q("5001"), 10000, 0}, {q("102"), q("01"), q("5001"), 200, 0}});
        voucher(2, q("1402/05/20"), q("1"), {{q("101"), q("01"), q("5001"), 0, 3000}});
        voucher(3, q("1402/05/25"), q("0"), {{q("101"), q("01"), q("5001"), 999, 0}});
        voucher(4, q("1402/05/26"), q("1"), {{q("101"), q("01"), q("5002"), 500, 0}, {q("101"), q("01"), q("5002"), 0, 500}});
    }

    void invoice(qint64 serial, int kind, const QString& person, const QString& factor, qint64 amount,
                 const QVariantMap& more = {}) {
        QVariantMap v{{q("person"), person}, {q("factor"), factor}, {q("money_ok"), 0}, {q("batel"), 0},
                      {q("date"), q("1402/05/0") + QString::number(serial)}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        add_document(conn(), serial, kind, amount, amount, v);
    }
    void treasury(qint64 serial, int kind, const QString& cheque, int situation) {
        insert(conn(), q("nagad_sanad"), {{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind},
                                          {q("check_hasab"), cheque}, {q("situation"), situation}, {q("final"), q("1")},
                                          {q("batel"), 0}, {q("date"), q("1402/05/15")}});
    }
    void link(qint64 serial, int kind, const QString& cheque, const QString& factor, qint64 amount,
              const QVariantMap& more = {}) {
        QVariantMap v{{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind}, {q("number_check"), cheque},
                      {q("zavlin"), factor}, {q("amount"), amount}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(conn(), q("nagad_sanad_factor"), v);
    }
    struct line {
        QString number3, number4, number5;
        qint64 debit, credit;
    };
    void voucher(qint64 serial, const QString& date, const QString& final_mark, const std::vector<line>& lines) {
        insert(conn(), q("hasab_sanad"), {{q("company"), 1}, {q("serial"), serial}, {q("date"), date}, {q("final"), final_mark}});
        int radif = 0;
        for (const line& l : lines)
            insert(conn(), q("hasab_sanad_radif"),
                   {{q("company"), 1}, {q("serial"), serial}, {q("radif"), ++radif}, {q("number3"), l.number3},
                    {q("number4"), l.number4}, {q("number5"), l.number5}, {q("debit"), l.debit}, {q("credit"), l.credit},
                    {q("number"), l.number3 + q("-") + l.number4 + q("/") + l.number5}, {q("explain"), q("شرح")}});
    }

    // Each row as "person: mandeh amount menus return res pay".
    static QStringList debtors(const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList v;
            for (const char* c : {"sum_mandeh", "sum_amount_f", "sum_menus", "sum_return", "sum_res", "sum_pay"})
                v << QString::number(r.value_at(i, QString::fromLatin1(c)).toLongLong());
            out << r.value_at(i, q("person")).toString().trimmed() + q(": ") + v.join(u' ');
        }
        return out;
    }
};

}  // namespace

TEST_P(receivables_test, debtors_from_sales_and_treasury_documents) {
    accounting::debtors_filter f;
    f.date = q("1402/06/30");
    const db::row_set plain = accounting::debtors_list(conn(), 1, f);
    // 10: 10,000 − (2,500 + 800) + 300 − 1,000 − 500; 20: 2,000 + 600.
    EXPECT_EQ(debtors(plain), (QStringList{q("10: 5500 10000 500 1000 3300 300"), q("20: 2600 2000 0 0 0 600")}));
    ASSERT_EQ(plain.record_count(), 2);
    EXPECT_EQ(plain.value_at(0, q("person_name")).toString().simplified(), q("احمدي علي"));
    EXPECT_EQ(plain.value_at(1, q("no_person")).toInt(), 2);

    // Uncashed cheques join the receipts.
    f.with_sanad = true;
    EXPECT_EQ(debtors(accounting::debtors_list(conn(), 1, f)),
              (QStringList{q("10: 4800 10000 500 1000 4000 300"), q("20: 2600 2000 0 0 0 600")}));
    // Before any document: nobody.
    f.date = q("1402/01/01");
    EXPECT_EQ(accounting::debtors_list(conn(), 1, f).record_count(), 0);
}

// The debtors read in parts of the year's documents (ranges of their serials on the server,
// slices of the file on SQLite) give the rows of one grouped statement, row for row, in its order
// and of its values' types: buyers filed once or twice, invoices and returns in every part, some
// settled, cancelled, not final or too late, links of invoices and of returns.
TEST_P(receivables_test, the_debtors_read_in_parts_are_those_of_one_grouped_statement) {
    db::connection& c = conn();
    for (int b = 40; b < 46; ++b)
        for (int filed = 0; filed < (b == 42 ? 2 : 1); ++filed)
            insert(c, q("file_person"),
                   {{q("company"), 1}, {q("serial"), QString::number(b)}, {q("family"), q("خانواده %1").arg(50 - b)},
                    {q("name"), filed ? q("ب") : q("الف")}, {q("laghab"), q("ل")}});
    for (int i = 0; i < 150; ++i) {
        const qint64 serial = 1000 + qint64(i) * 997;
        const bool returned = i % 5 == 4;
        invoice(serial, returned ? 7 : 1, QString::number(40 + i % 7), q("N%1").arg(i % 40), returned ? -(i * 3) : i * 10 + 3,
                {{q("date"), q("1402/0%1/1%2").arg(1 + i % 6).arg(i % 10)}, {q("maliat"), i % 3},
                 {q("money_ok"), i % 11 == 0 ? 1 : 0}, {q("final"), i % 13 == 0 ? 0 : 1}, {q("batel"), i % 17 == 0 ? 1 : 0}});
    }
    for (int k = 0; k < 30; ++k) {
        const qint64 serial = 500 + k;
        insert(c, q("nagad_sanad"), {{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), k % 4 == 0 ? 2 : 1},
                                     {q("check_hasab"), QString()}, {q("situation"), 0}, {q("final"), q("1")},
                                     {q("batel"), 0}, {q("date"), q("1402/03/01")}});
        link(serial, k % 4 == 0 ? 2 : 1, {}, q("N%1").arg(k % 45), 7 + k, {{q("no_kharid_zavlin"), k % 6 == 0 ? -1 : 0}});
    }
    accounting::debtors_filter f;
    f.date = q("1402/05/30");
    const db::row_set read = accounting::debtors_list(c, 1, f);
    const QString open = q("company = 1 AND (money_ok = 0 OR money_ok IS NULL) AND (batel = 0 OR batel IS NULL)"
                           " AND date <= '1402/05/30'");
    const db::row_set statement = c.query(
        q("WITH opened AS (SELECT person, SUM(sum_amount_f) AS amount, SUM(COALESCE(car, 0) + COALESCE(bimeh, 0)"
          " + COALESCE(maliat, 0) + COALESCE(pish, 0) + COALESCE(menus, 0)) AS menus FROM sale_book"
          " WHERE %1 AND no_sanad = 1 AND final = 1 GROUP BY person),"
          " returned AS (SELECT person, SUM(sum_amount_f) AS amount FROM sale_book WHERE company = 1 AND no_sanad = 7"
          " AND final = 1 AND (batel = 0 OR batel IS NULL) AND date <= '1402/05/30' GROUP BY person),"
          // A link counts once when a final, not cancelled line of its document (the cheque's own
          // for a cheque) of a counting kind is dated up to the date.
          " lines AS (SELECT n.serial, n.no_sanad, n.check_hasab,"
          " MAX(CASE WHEN n.no_sanad = 1 OR (n.no_sanad = 3 AND n.situation = 3) THEN 1 ELSE 0 END) AS r,"
          " MAX(CASE WHEN n.no_sanad = 2 OR (n.no_sanad = 4 AND n.situation = 3) THEN 1 ELSE 0 END) AS p,"
          " MAX(CASE WHEN n.no_sanad = 3 AND n.situation = 7 THEN 1 ELSE 0 END) AS e FROM nagad_sanad n"
          " WHERE n.company = 1 AND (n.batel = 0 OR n.batel IS NULL) AND n.final = '1' AND n.date <= '1402/05/30'"
          " GROUP BY n.serial, n.no_sanad, n.check_hasab),"
          " links AS (SELECT l.zavlin, l.no_kharid_zavlin,"
          " CASE WHEN t.r = 1 OR (t.e = 1 AND l.vagozar = 0) THEN l.amount ELSE 0 END AS res,"
          " CASE WHEN t.p = 1 OR (t.e = 1 AND l.vagozar = 1) THEN l.amount ELSE 0 END AS pay"
          " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
          " AND t.check_hasab = l.number_check WHERE l.company = 1 AND l.year = 0),"
          " named AS (SELECT DISTINCT person, factor, no_sanad FROM sale_book WHERE %1 AND no_sanad IN (1, 7)),"
          " settled AS (SELECT d.person, SUM(k.res) AS res, SUM(k.pay) AS pay FROM named d JOIN links k"
          " ON k.zavlin = d.factor AND k.no_kharid_zavlin = CASE WHEN d.no_sanad = 1 THEN 0 ELSE -1 END"
          " GROUP BY d.person)"
          " SELECT CAST(o.amount - ABS(COALESCE(r.amount, 0)) - o.menus - COALESCE(t.res, 0) + COALESCE(t.pay, 0)"
          " AS bigint), fp.family || ' ' || fp.name || ' ' || fp.laghab, fp.serial, fp.no_person, fp.char_name,"
          " CAST(o.amount AS bigint), CAST(o.menus AS bigint), CAST(ABS(COALESCE(r.amount, 0)) AS bigint),"
          " CAST(COALESCE(t.res, 0) AS bigint), CAST(COALESCE(t.pay, 0) AS bigint)"
          " FROM opened o JOIN file_person fp ON fp.serial = o.person AND fp.company = 1"
          " LEFT JOIN returned r ON r.person = o.person LEFT JOIN settled t ON t.person = o.person"
          " ORDER BY fp.family, fp.name, fp.laghab, fp.serial")
            .arg(open));
    ASSERT_EQ(read.record_count(), statement.record_count());
    ASSERT_GT(read.record_count(), 6);
    for (int i = 0; i < read.record_count(); ++i)
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << i << " column " << k);
            EXPECT_EQ(read.value_at(i, k), statement.value_at(i, k));
            EXPECT_EQ(read.value_at(i, k).typeId(), statement.value_at(i, k).typeId());
        }
}

TEST_P(receivables_test, a_link_counts_once_for_each_buyer_of_the_unsettled_documents_of_its_number) {
    db::connection& c = conn();
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("40")}, {q("family"), q("زماني")}});
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("50")}, {q("family"), q("نوري")}});
    const QVariantMap later{{q("date"), q("1402/05/10")}};
    auto with = [&](QVariantMap more) {
        for (auto it = later.begin(); it != later.end(); ++it) more.insert(it.key(), it.value());
        return more;
    };
    // G1: two unsettled invoices of buyer 20 and one of buyer 40.
    invoice(21, 1, q("20"), q("G1"), 1000, later);
    invoice(22, 1, q("20"), q("G1"), 1000, later);
    invoice(23, 1, q("40"), q("G1"), 500, later);
    // G2 settled, G5 cancelled: their links count nowhere.
    invoice(24, 1, q("40"), q("G2"), 700, with({{q("money_ok"), 1}}));
    invoice(28, 1, q("20"), q("G5"), 900, with({{q("batel"), 1}}));
    // G3: a return of buyer 20 and an invoice of buyer 40 under the same number.
    invoice(25, 7, q("20"), q("G3"), -200, later);
    invoice(26, 1, q("40"), q("G3"), 300, later);
    // G4: an invoice not final, left out of the buyer's invoices but still settled by its link.
    invoice(27, 1, q("40"), q("G4"), 400, with({{q("final"), 0}}));
    // G6: a return of buyer 50, who has no open invoice: he is not listed, whatever settles it.
    invoice(29, 7, q("50"), q("G6"), -300, later);
    const struct {
        qint64 serial;
        int kind;
        const char* factor;
        qint64 amount;
        int no_kharid_zavlin, year;
    } links[] = {
        {200, 1, "G1", 100, 0, 0},  // once for 20, once for 40
        {201, 1, "G2", 50, 0, 0},
        {202, 1, "G3", 30, 0, 0},   // the invoice of 40, not the return of 20
        {203, 2, "G3", 20, -1, 0},  // the return of 20, not the invoice of 40
        {204, 1, "G4", 40, 0, 0},
        {205, 1, "G5", 60, 0, 0},
        {206, 1, "G1", 70, 0, 1},  // another year's link
        {207, 2, "G6", 25, -1, 0},
    };
    for (const auto& l : links) {
        treasury(l.serial, l.kind, {}, 0);
        link(l.serial, l.kind, {}, q(l.factor), l.amount,
             {{q("no_kharid_zavlin"), l.no_kharid_zavlin}, {q("year"), l.year}});
    }
    accounting::debtors_filter f;
    f.date = q("1402/06/30");
    // 20: 4,000 − 100 + (600 + 20) − 200; 40: 800 − (100 + 30 + 40).
    EXPECT_EQ(debtors(accounting::debtors_list(c, 1, f)),
              (QStringList{q("10: 5500 10000 500 1000 3300 300"), q("20: 4320 4000 0 200 100 620"),
                           q("40: 630 800 0 0 170 0")}));
}

// An issued cheque the database left without a state is in state 0, not yet cashed: with the
// uncashed cheques it counts as paid as one in state 0 does; one in collection (1) does not.
TEST_P(receivables_test, an_issued_cheque_without_a_state_counts_as_one_not_yet_cashed) {
    treasury(120, 4, q("CH8"), 0);
    link(120, 4, q("CH8"), q("F1"), 250);
    const struct {
        const char* situation;
        const char* with_cheques;
    } cases[] = {{"NULL", "10: 5050 10000 500 1000 4000 550"},
                 {"0", "10: 5050 10000 500 1000 4000 550"},
                 {"1", "10: 4800 10000 500 1000 4000 300"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.situation);
        conn().exec(q("UPDATE nagad_sanad SET situation = %1 WHERE serial = 120 AND no_sanad = 4")
                        .arg(QString::fromLatin1(k.situation)));
        accounting::debtors_filter f;
        f.date = q("1402/06/30");
        EXPECT_EQ(debtors(accounting::debtors_list(conn(), 1, f)).value(0), q("10: 5500 10000 500 1000 3300 300"));
        f.with_sanad = true;
        EXPECT_EQ(debtors(accounting::debtors_list(conn(), 1, f)).value(0), q(k.with_cheques));
    }
}

TEST_P(receivables_test, debtors_from_the_ledger_and_one_buyers_ledger) {
    db::row_set all = accounting::ledger_debtors(conn(), 1, q("1402/06/30"));
    ASSERT_EQ(all.record_count(), 1);  // 5002 nets to 0
    EXPECT_EQ(all.value_at(0, q("person")).toString().trimmed(), q("10"));
    EXPECT_EQ(all.value_at(0, q("sum_debit")).toLongLong(), 10200);
    EXPECT_EQ(all.value_at(0, q("sum_credit")).toLongLong(), 3000);
    EXPECT_EQ(all.value_at(0, q("sum_mandeh")).toLongLong(), 7200);
    EXPECT_EQ(all.value_at(0, q("serial")).toLongLong(), 1);  // the last unsettled final invoice
    EXPECT_EQ(all.value_at(0, q("factor")).toString().trimmed(), q("F1"));

    // With receivable accounts named, only their lines count.
    insert(conn(), q("hasab_finding"), {{q("company"), 1}, {q("no_sanad"), 101}, {q("moein"), q("101/01")}});
    all = accounting::ledger_debtors(conn(), 1, q("1402/06/30"));
    ASSERT_EQ(all.record_count(), 1);
    EXPECT_EQ(all.value_at(0, q("sum_mandeh")).toLongLong(), 7000);
    // A later unsettled final invoice of the buyer is his last.
    invoice(8, 1, q("10"), q("F8"), 700);
    all = accounting::ledger_debtors(conn(), 1, q("1402/06/30"));
    ASSERT_EQ(all.record_count(), 1);
    EXPECT_EQ(all.value_at(0, q("serial")).toLongLong(), 8);
    EXPECT_EQ(all.value_at(0, q("factor")).toString().trimmed(), q("F8"));
    EXPECT_EQ(all.value_at(0, q("sum_amount_f")).toLongLong(), 700);

    const db::row_set ledger = accounting::detail_ledger(conn(), 1, q("5001"), q("1402/06/30"));
    ASSERT_EQ(ledger.record_count(), 3);
    QStringList shown;
    for (int i = 0; i < ledger.record_count(); ++i)
        shown << QString::number(ledger.value_at(i, q("mandeh")).toLongLong()) + ledger.value_at(i, q("status")).toString() +
                     QString::number(ledger.value_at(i, q("radif1")).toInt());
    EXPECT_EQ(shown, (QStringList{q("10000بد1"), q("7000بد2"), q("7999بد3")}));
    EXPECT_EQ(ledger.value_at(0, q("hasab")).toString(), q("101-01"));

    // Recomputed in the order shown: the latest line first.
    db::row_set reversed = ledger;
    reversed.sort(q("radif1"), false);
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < reversed.record_count(); ++i) rows.push_back(reversed.row_at(i));
    const db::row_set again = accounting::rebalance_ledger(db::row_set(reversed.columns(), std::move(rows)));
    EXPECT_EQ(again.value_at(0, q("mandeh")).toLongLong(), 999);
    EXPECT_EQ(again.value_at(1, q("mandeh")).toLongLong(), 2001);
    EXPECT_EQ(again.value_at(1, q("status")).toString(), q("بس"));
    EXPECT_EQ(again.value_at(2, q("radif1")).toInt(), 3);
}

TEST_P(receivables_test, posting_control_list_by_voucher_slip_and_repeated_number) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {q("stock_stock")});
    insert(c, q("stock_stock"), {{q("company"), 1}, {q("serial"), q("W1")}, {q("name"), q("انبار")}});
    c.exec(q("UPDATE sale_book SET stock = 'W1'"));
    c.exec(q("UPDATE sale_book SET hasab = 9 WHERE serial = 1"));
    c.exec(q("UPDATE sale_book SET sanad_stock = 4, factor = 'F1' WHERE serial = 5"));
    auto serials = [&](const accounting::posting_control_filter& f) {
        const db::row_set r = accounting::posting_control_list(c, 1, f);
        QList<qint64> out;
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, q("serial")).toLongLong();
        return out;
    };
    accounting::posting_control_filter f;
    f.date1 = q("1402/05/01");
    f.date2 = q("1402/05/05");
    // Final invoices of the range with a buyer record: 2 is not final, 4 too late, 6 has no buyer.
    EXPECT_EQ(serials(f), (QList<qint64>{1, 3, 5}));
    f.posted = false;
    EXPECT_EQ(serials(f), (QList<qint64>{3, 5}));
    f.issued = true;
    EXPECT_EQ(serials(f), (QList<qint64>{5}));
    f.posted = true;
    f.issued.reset();
    EXPECT_EQ(serials(f), (QList<qint64>{1}));
    // Repeated numbers ignore the voucher and slip choices.
    f.repeated = true;
    EXPECT_EQ(serials(f), (QList<qint64>{1, 5}));
    f.date2 = q("1402/05/04");
    EXPECT_TRUE(serials(f).isEmpty());
}

TEST(receivables_letters, letter_filter) {
    EXPECT_TRUE(accounting::letter_accepts(q("همه"), q("ب"), false));
    EXPECT_FALSE(accounting::letter_accepts(q("همه"), q("ب"), true));
    EXPECT_TRUE(accounting::letter_accepts(q("ك"), q("ک"), true));
    EXPECT_FALSE(accounting::letter_accepts(q("ب"), q("ب"), true));
    EXPECT_FALSE(accounting::letter_accepts(q("ب"), q("پ"), false));
}

ZAVLIN_BOTH_BACKENDS(receivables_test);

// The persons' accounts on a small company computed by hand, on both back-ends: the buyers'
// statement, one buyer's invoices, the returns and treasury documents of one invoice, the project
// filter and the next fiscal year's returns and settlements.

#include <gtest/gtest.h>

#include "accounting/person_accounts_query.h"
#include "accounting/receivables_query.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"

using namespace vouchers_test;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class person_accounts_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {q("nagad_sanad"), q("nagad_sanad_factor"), q("nagad_bank")});
        insert(c, q("nagad_bank"), {{q("company"), 1}, {q("serial"), 1}, {q("bank"), q("ملت")}, {q("shoab"), q("مركزي")},
                                    {q("num_hasab"), q("123")}});
        // Buyer 10: F1 counts (10,000 with 500 withheld); F2 is not final but names returns and
        // settlements that count; F3 is settled.
        invoice(c, 1, 1, q("10"), q("F1"), 10000, {{q("maliat"), 500}}, q("P1"));
        invoice(c, 2, 1, q("10"), q("F2"), 3000, {{q("final"), 0}});
        invoice(c, 3, 1, q("10"), q("F3"), 4000, {{q("money_ok"), 1}});
        invoice(c, 4, 1, q("20"), q("F5"), 2000);
        invoice(c, 5, 7, q("10"), q("F1"), -1000);
        invoice(c, 6, 7, q("10"), q("F2"), -400);
        // A cash receipt of two lines settling F1 by 2,500 (counted once), a cheque on F2, a
        // payment on the return F1, a receipt whose bank account is unknown (counted, not listed).
        treasury(c, 100, 1, 0, {{q("radif"), 1}});
        treasury(c, 100, 1, 0, {{q("radif"), 2}});
        link(c, 100, 1, {}, q("F1"), 2500);
        treasury(c, 101, 3, 3, {{q("check_hasab"), q("CH1")}});
        link(c, 101, 3, q("CH1"), q("F2"), 800);
        treasury(c, 103, 2, 0, {{q("date"), q("1402/05/16")}});
        link(c, 103, 2, {}, q("F1"), 300, {{q("no_kharid_zavlin"), -1}});
        treasury(c, 107, 1, 0, {{q("bank"), 9}});
        link(c, 107, 1, {}, q("F1"), 100);
        // Buyer 20: a received cheque passed back on F5, counted as paid.
        treasury(c, 105, 3, 7, {{q("check_hasab"), q("CH4")}});
        link(c, 105, 3, q("CH4"), q("F5"), 600, {{q("vagozar"), 1}});
    }

    void invoice(db::connection& c, qint64 serial, int kind, const QString& person, const QString& factor, qint64 amount,
                 const QVariantMap& more = {}, const QString& project = {}) {
        QVariantMap v{{q("person"), person}, {q("factor"), factor}, {q("money_ok"), 0}, {q("batel"), 0},
                      {q("date"), q("1402/05/0") + QString::number(serial)}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        add_document(c, serial, kind, amount, amount, v);
        add_line(c, serial, kind, 1, amount, {{q("projeh"), project}});
    }
    void treasury(db::connection& c, qint64 serial, int kind, int situation, const QVariantMap& more) {
        QVariantMap v{{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind}, {q("situation"), situation},
                      {q("final"), q("1")}, {q("batel"), 0}, {q("date"), q("1402/05/15")}, {q("bank"), 1},
                      {q("person"), q("10")}, {q("no"), kind <= 2 ? q("نقد") : q("چک")}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(c, q("nagad_sanad"), v);
    }
    void link(db::connection& c, qint64 serial, int kind, const QString& cheque, const QString& factor, qint64 amount,
              const QVariantMap& more = {}) {
        QVariantMap v{{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind}, {q("number_check"), cheque},
                      {q("zavlin"), factor}, {q("amount"), amount}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(c, q("nagad_sanad_factor"), v);
    }

    accounting::person_account_options options() {
        accounting::person_account_options o;
        o.date = q("1402/06/30");
        return o;
    }

    // Each row as "key: mandeh amount menus return res pay".
    static QStringList amounts(const db::row_set& r, const char* key) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList v;
            for (const char* c : {"sum_mandeh", "sum_amount_f", "sum_menus", "sum_return", "sum_res", "sum_pay"})
                v << QString::number(r.value_at(i, QString::fromLatin1(c)).toLongLong());
            out << r.value_at(i, QString::fromLatin1(key)).toString().trimmed() + q(": ") + v.join(u' ');
        }
        return out;
    }
};

}  // namespace

TEST_P(person_accounts_test, buyers_invoices_returns_and_treasury) {
    accounting::person_account_options o = options();
    // 10: 10,000 − (2,500 + 800 + 100) + 300 − (1,000 + 400) − 500; 20: 2,000 + 600.
    const db::row_set buyers = accounting::person_accounts(conn(), 1, o);
    EXPECT_EQ(amounts(buyers, "person"), (QStringList{q("10: 5000 10000 500 1400 3400 300"), q("20: 2600 2000 0 0 0 600")}));
    ASSERT_EQ(buyers.record_count(), 2);
    EXPECT_EQ(buyers.value_at(0, q("person_name")).toString().simplified(), q("احمدي علي"));

    // F1 alone: its own return and every link naming it, whatever the link's kind.
    EXPECT_EQ(amounts(accounting::person_invoices(conn(), 1, q("10"), o), "factor"),
              (QStringList{q("F1: 6200 10000 500 1000 2600 300")}));

    const db::row_set returns = accounting::invoice_returns(conn(), 1, q("10"), q("F1"), o, 1402);
    ASSERT_EQ(returns.record_count(), 1);
    EXPECT_EQ(returns.value_at(0, q("sum_amount_f")).toLongLong(), 1000);
    EXPECT_EQ(returns.value_at(0, q("serial")).toLongLong(), 5);
    EXPECT_EQ(returns.value_at(0, q("year_sanad")).toInt(), 1402);

    // The receipt without a bank account row is not listed; the cash receipt is listed once.
    const db::row_set treasury = accounting::invoice_treasury(conn(), 1, q("F1"), o, 1402);
    QStringList rows;
    for (int i = 0; i < treasury.record_count(); ++i)
        rows << treasury.value_at(i, q("serial")).toString() + q(":") + treasury.value_at(i, q("sum_res")).toString() + q("/") +
                    treasury.value_at(i, q("sum_pay")).toString() + q(":") + treasury.value_at(i, q("no_kharid_zavlin")).toString();
    EXPECT_EQ(rows, (QStringList{q("100:2500/0:0"), q("103:0/300:-1")}));
    EXPECT_EQ(treasury.value_at(0, q("bank_name")).toString(), q("ملت,مركزي,123"));
    EXPECT_EQ(treasury.value_at(0, q("person_name")).toString().simplified(), q("احمدي علي"));

    // With a project, only F1 (its line is on P1) and what names it; the payment on the return F1
    // goes, since the return has no line of the project.
    o.project = q("P1");
    EXPECT_EQ(amounts(accounting::person_accounts(conn(), 1, o), "person"),
              (QStringList{q("10: 5900 10000 500 1000 2600 0")}));
}

// An issued cheque the database left without a state is in state 0, not yet cashed: with the
// uncashed cheques it counts as paid for the buyer and on his invoice as one in state 0 does; one
// in collection (1) does not.
TEST_P(person_accounts_test, an_issued_cheque_without_a_state_counts_as_one_not_yet_cashed) {
    treasury(conn(), 120, 4, 0, {{q("check_hasab"), q("CH8")}});
    link(conn(), 120, 4, q("CH8"), q("F1"), 250);
    const struct {
        const char* situation;
        const char* buyer;
        const char* invoice;
    } cases[] = {{"NULL", "10: 5250 10000 500 1400 3400 550", "F1: 6450 10000 500 1000 2600 550"},
                 {"0", "10: 5250 10000 500 1400 3400 550", "F1: 6450 10000 500 1000 2600 550"},
                 {"1", "10: 5000 10000 500 1400 3400 300", "F1: 6200 10000 500 1000 2600 300"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.situation);
        conn().exec(q("UPDATE nagad_sanad SET situation = %1 WHERE serial = 120 AND no_sanad = 4")
                        .arg(QString::fromLatin1(k.situation)));
        accounting::person_account_options o = options();
        EXPECT_EQ(amounts(accounting::person_accounts(conn(), 1, o), "person").value(0),
                  q("10: 5000 10000 500 1400 3400 300"));
        o.with_sanad = true;
        EXPECT_EQ(amounts(accounting::person_accounts(conn(), 1, o), "person").value(0), q(k.buyer));
        EXPECT_EQ(amounts(accounting::person_invoices(conn(), 1, q("10"), o), "factor").value(0), q(k.invoice));
    }
}

TEST_P(person_accounts_test, a_number_counts_once_for_its_buyer_and_each_record_of_him_lists_his_account) {
    db::connection& c = conn();
    // Buyer 20: two invoices G1 and two returns G2, first and last of the documents, so that they
    // are read in different parts; a return of G1.
    const QVariantMap dated{{q("date"), q("1402/05/20")}};
    invoice(c, 21, 1, q("20"), q("G1"), 1000, dated);
    invoice(c, 22, 7, q("20"), q("G2"), -100, dated);
    invoice(c, 25, 7, q("20"), q("G1"), -50, dated);
    invoice(c, 27, 7, q("20"), q("G2"), -60, dated);
    invoice(c, 29, 1, q("20"), q("G1"), 500, dated);
    treasury(c, 300, 1, 0, {{q("person"), q("20")}});
    link(c, 300, 1, {}, q("G1"), 100);
    treasury(c, 301, 2, 0, {{q("person"), q("20")}});
    link(c, 301, 2, {}, q("G2"), 40, {{q("no_kharid_zavlin"), -1}});
    // 20: 3,500 − 100 + (600 + 40) − 50.
    EXPECT_EQ(amounts(accounting::person_accounts(c, 1, options()), "person"),
              (QStringList{q("10: 5000 10000 500 1400 3400 300"), q("20: 3990 3500 0 50 100 640")}));
    // A second record of buyer 10, listed after 20: each record shows all of his account.
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("10")}, {q("family"), q("يزدي")}});
    EXPECT_EQ(amounts(accounting::person_accounts(c, 1, options()), "person"),
              (QStringList{q("10: 5000 10000 500 1400 3400 300"), q("20: 3990 3500 0 50 100 640"),
                           q("10: 5000 10000 500 1400 3400 300")}));
}

// The year's documents read in parts at once (ranges of serials on connections of their own,
// slices of the file on handles of their own) give every buyer's account, cell for cell and of
// the same types, as the same reads run one after another inside a transaction.
TEST_P(person_accounts_test, the_accounts_read_in_parts_are_those_read_one_after_another) {
    db::connection& c = conn();
    for (int p = 0; p < 5; ++p)
        insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), QString::number(30 + p)},
                                     {q("family"), q("خريدار ") + QString::number(p)}, {q("no_person"), p % 2 + 1}});
    // Serials far apart, numbers repeated across parts and buyers, returns of some, documents
    // without lines (which do not count), settled and cancelled ones, links of both kinds with
    // blanks around the number.
    for (int i = 0; i < 160; ++i) {
        const qint64 serial = 1000 + qint64(i) * 997;
        const int kind = i % 5 == 4 ? 7 : 1;
        const QString person = QString::number(30 + i % 5), number = q("N") + QString::number(i % 23);
        QVariantMap more{{q("person"), person}, {q("factor"), number}, {q("money_ok"), i % 11 == 0 ? 1 : 0},
                         {q("batel"), i % 13 == 0 ? 1 : 0}, {q("date"), q("1402/04/") + QString::number(10 + i % 19)},
                         {q("maliat"), i % 3}};
        const qint64 amount = kind == 7 ? -(i + 1) * 10 : (i + 1) * 100;
        add_document(c, serial, kind, amount, amount, more);
        if (i % 7 != 3) add_line(c, serial, kind, 1, amount);
    }
    for (int n = 0; n < 23; n += 2) {
        treasury(c, 500 + n, n % 4 == 0 ? 1 : 2, 0, {});
        link(c, 500 + n, n % 4 == 0 ? 1 : 2, {}, q(" N") + QString::number(n) + q(" "), 10 + n,
             {{q("no_kharid_zavlin"), n % 3 == 0 ? -1 : 0}});
    }
    for (bool with_sanad : {false, true}) {
        SCOPED_TRACE(with_sanad);
        accounting::person_account_options o = options();
        o.with_sanad = with_sanad;
        const db::row_set parts = accounting::person_accounts(c, 1, o);
        db::row_set one_by_one;
        {
            db::transaction t(c);
            one_by_one = accounting::person_accounts(c, 1, o);
            t.commit();
        }
        ASSERT_EQ(parts.record_count(), 6);
        ASSERT_EQ(parts.record_count(), one_by_one.record_count());
        for (int i = 0; i < parts.record_count(); ++i)
            for (int k = 0; k < int(parts.columns().size()); ++k) {
                SCOPED_TRACE(testing::Message() << "row " << i << " column " << k);
                EXPECT_EQ(parts.value_at(i, k), one_by_one.value_at(i, k));
                EXPECT_EQ(parts.value_at(i, k).typeId(), one_by_one.value_at(i, k).typeId());
            }
    }
}

// Each buyer's amounts, additions and place are those of the database's own grouping and join
// of his invoices: codes compared letter for letter (a code with a trailing blank is another
// buyer, a code no person has is no buyer), invoices without lines, not final, settled or
// cancelled, of a person with two records and of one without a code. The settlement links,
// summed here link by link, give each buyer what the database's sums by number give.
TEST_P(person_accounts_test, each_buyers_amounts_and_links_are_those_the_database_sums) {
    db::connection& c = conn();
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("40")}, {q("family"), q("الف")}});
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("40 ")}, {q("family"), q("ب")}});
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("41")}, {q("family"), q("الف")}});
    insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("41")}, {q("family"), q("ي")}});
    insert(c, q("file_person"), {{q("company"), 2}, {q("serial"), q("42")}, {q("family"), q("ت")}});
    const QString persons[] = {q("40"), q("40 "), q("41"), q("42"), q("43"), q(" 40")};
    for (int i = 0; i < 90; ++i) {
        const qint64 serial = 200 + qint64(i) * 31;
        const int kind = i % 9 == 8 ? 7 : 1;
        QVariantMap more{{q("person"), persons[i % 6]}, {q("factor"), q("K") + QString::number(i % 17)},
                         {q("final"), i % 10 == 3 ? 0 : 1}, {q("money_ok"), i % 12 == 5 ? 1 : 0},
                         {q("batel"), i % 14 == 6 ? 1 : 0}, {q("date"), q("1402/0") + QString::number(1 + i % 8) + q("/11")},
                         {q("maliat"), i % 4}, {q("car"), i % 3}};
        if (i == 44) more[q("person")] = QVariant(QMetaType(QMetaType::QString));
        const qint64 amount = kind == 7 ? -(i + 1) * 7 : (i + 1) * 130;
        add_document(c, serial, kind, amount, amount, more);
        if (i % 8 != 2) add_line(c, serial, kind, 1, amount);
    }
    for (int n = 0; n < 17; n += 3) {
        treasury(c, 600 + n, n % 2 == 0 ? 1 : 2, 0, {});
        link(c, 600 + n, n % 2 == 0 ? 1 : 2, {}, q("K") + QString::number(n), 5 + n);
        link(c, 600 + n, n % 2 == 0 ? 1 : 2, {}, q(" K") + QString::number(n) + q(" "), 7 + n,
             {{q("no_kharid_zavlin"), n % 5 == 0 ? -1 : 0}});
    }
    const QString date = c.sql().quote(q("date")), final_ = c.sql().quote(q("final")), year = c.sql().quote(q("year"));
    // The buyers as the database sums and joins them, by family, name, title and code.
    const db::row_set buyers = c.query(
        q("SELECT f.serial AS person, CAST(o.amount AS bigint) AS amount, CAST(o.menus AS bigint) AS menus"
          " FROM (SELECT s.person, SUM(CAST(s.sum_amount_f AS bigint)) AS amount,"
          " SUM(CAST(COALESCE(s.car, 0) + COALESCE(s.bimeh, 0) + COALESCE(s.maliat, 0) + COALESCE(s.pish, 0)"
          " + COALESCE(s.menus, 0) AS bigint)) AS menus FROM sale_book s WHERE s.company = 1 AND s.no_sanad = 1"
          " AND (s.money_ok = 0 OR s.money_ok IS NULL) AND (s.batel = 0 OR s.batel IS NULL) AND s.%2 = 1"
          " AND s.%1 <= ? GROUP BY s.person) o JOIN file_person f ON f.serial = o.person AND f.company = 1"
          " ORDER BY f.family, f.name, f.laghab, f.serial")
            .arg(date, final_),
        {options().date});
    // The links as the database sums them by trimmed number and kind.
    const db::row_set links = c.query(
        q("WITH lines AS (SELECT n.serial, n.no_sanad, n.check_hasab, n.situation FROM nagad_sanad n WHERE n.company = 1"
          " AND (n.batel = 0 OR n.batel IS NULL) AND n.%2 = '1' AND n.%1 <= ? GROUP BY n.serial, n.no_sanad,"
          " n.check_hasab, n.situation) SELECT TRIM(l.zavlin) AS zavlin, l.no_kharid_zavlin,"
          " SUM(CASE WHEN t.no_sanad = 1 THEN l.amount ELSE 0 END) AS res,"
          " SUM(CASE WHEN t.no_sanad = 2 THEN l.amount ELSE 0 END) AS pay"
          " FROM nagad_sanad_factor l JOIN lines t ON t.serial = l.serial AND t.no_sanad = l.no_sanad"
          " AND t.check_hasab = l.number_check WHERE l.company = 1 AND l.%3 = 0 GROUP BY TRIM(l.zavlin), l.no_kharid_zavlin")
            .arg(date, final_, year),
        {options().date});
    QHash<QString, std::pair<qint64, qint64>> by_number;  // "number kind": received, paid
    for (int i = 0; i < links.record_count(); ++i) {
        auto& m = by_number[links.value_at(i, 0).toString().trimmed() + u' ' + links.value_at(i, 1).toString()];
        m.first += links.value_at(i, 2).toLongLong();
        m.second += links.value_at(i, 3).toLongLong();
    }
    const db::row_set accounts = accounting::person_accounts(c, 1, options());
    QStringList expected, got;
    for (int i = 0; i < buyers.record_count(); ++i) {
        const QString person = buyers.value_at(i, 0).toString().trimmed();
        qint64 amount = buyers.value_at(i, 1).toLongLong(), menus = buyers.value_at(i, 2).toLongLong();
        while (i + 1 < buyers.record_count() && buyers.value_at(i + 1, 0).toString().trimmed() == person) {
            ++i;
            amount += buyers.value_at(i, 1).toLongLong();
            menus += buyers.value_at(i, 2).toLongLong();
        }
        expected << person + q(": ") + QString::number(amount) + u' ' + QString::number(menus);
    }
    for (int i = 0; i < accounts.record_count(); ++i)
        got << accounts.value_at(i, q("person")).toString().trimmed() + q(": ") +
                   QString::number(accounts.value_at(i, q("sum_amount_f")).toLongLong()) + u' ' +
                   QString::number(accounts.value_at(i, q("sum_menus")).toLongLong());
    EXPECT_EQ(got, expected);
    // Buyer 41's numbers with lines, unsettled, not cancelled and dated up to the date, final or
    // not: what their links brought, by the database's sums.
    qint64 res = 0, pay = 0;
    QSet<QString> numbers;
    for (int i = 0; i < 90; ++i)
        if (i % 6 == 2 && i % 8 != 2 && i % 12 != 5 && i % 14 != 6 && 1 + i % 8 <= 6 && i != 44)
            numbers.insert((i % 9 == 8 ? q("-1 K") : q("0 K")) + QString::number(i % 17));
    for (const QString& n : numbers) {
        const QString kind = n.section(u' ', 0, 0), number = n.section(u' ', 1);
        const auto m = by_number.value(number + u' ' + kind);
        res += m.first;
        pay += m.second;
    }
    for (int i = 0; i < accounts.record_count(); ++i)
        if (accounts.value_at(i, q("person")).toString() == q("41")) {
            EXPECT_EQ(accounts.value_at(i, q("sum_res")).toLongLong(), res);
            EXPECT_EQ(accounts.value_at(i, q("sum_pay")).toLongLong(), pay);
        }
    EXPECT_GT(res + pay, 0);
}

TEST_P(person_accounts_test, next_fiscal_year_returns_and_settlements) {
    test_db::scratch_database next_db(kind());
    std::unique_ptr<db::connection> next = next_db.open();
    create_company(*next);
    masterdata_test::create_tables(*next, {q("nagad_sanad"), q("nagad_sanad_factor"), q("nagad_bank")});
    insert(*next, q("nagad_bank"), {{q("company"), 1}, {q("serial"), 1}, {q("bank"), q("ملت")}});
    // Next year: a return of F1 of 700 (kind 5), a receipt of 900 on F1 (year −1), and a receipt
    // dated after the closing date.
    invoice(*next, 1, 5, q("10"), q("F1"), -700, {{q("date"), q("1403/01/10")}});
    treasury(*next, 200, 1, 0, {{q("date"), q("1403/01/15")}});
    link(*next, 200, 1, {}, q("F1"), 900, {{q("year"), -1}});
    treasury(*next, 201, 1, 0, {{q("date"), q("1403/03/01")}});
    link(*next, 201, 1, {}, q("F1"), 50, {{q("year"), -1}});

    accounting::person_account_options o = options();
    o.date = q("1403/02/01");
    EXPECT_EQ(amounts(accounting::person_invoices(conn(), 1, q("10"), o, next.get()), "factor"),
              (QStringList{q("F1: 4600 10000 500 1700 3500 300")}));
    EXPECT_EQ(amounts(accounting::person_accounts(conn(), 1, o, next.get()), "person").first(),
              q("10: 3400 10000 500 2100 4300 300"));
    // The debtors list: next year's return counts whatever its date, its receipts up to the date.
    accounting::debtors_filter f;
    f.date = o.date;
    const db::row_set debtors = accounting::debtors_list(conn(), 1, f);
    EXPECT_EQ(amounts(debtors, "person").first(), q("10: 5000 10000 500 1400 3400 300"));
    EXPECT_EQ(amounts(accounting::debtors_with_next_year(debtors, conn(), *next, 1, o.date, false), "person"),
              (QStringList{q("10: 3400 10000 500 2100 4300 300"), q("20: 2600 2000 0 0 0 600")}));
    f.date = q("1402/12/29");
    EXPECT_EQ(amounts(accounting::debtors_with_next_year(accounting::debtors_list(conn(), 1, f), conn(), *next, 1, f.date,
                                                         false),
                      "person")
                  .first(),
              q("10: 4300 10000 500 2100 3400 300"));

    const db::row_set returns = accounting::invoice_returns(conn(), 1, q("10"), q("F1"), o, 1402, next.get());
    ASSERT_EQ(returns.record_count(), 2);
    EXPECT_EQ(returns.value_at(1, q("year_sanad")).toInt(), 1403);
    EXPECT_EQ(returns.value_at(1, q("old_year")).toInt(), -1);
    const db::row_set treasury = accounting::invoice_treasury(conn(), 1, q("F1"), o, 1402, next.get());
    ASSERT_EQ(treasury.record_count(), 3);
    EXPECT_EQ(treasury.value_at(2, q("year_sanad")).toInt(), 1403);
    EXPECT_EQ(treasury.value_at(2, q("sum_res")).toLongLong(), 900);
}

ZAVLIN_BOTH_BACKENDS(person_accounts_test);

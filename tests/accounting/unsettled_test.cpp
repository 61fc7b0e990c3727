// What remains on each sales invoice and return, on a small company computed by hand, on both
// back-ends: the invoice list with its views and filters, every buyer's list (read in parts at
// once) against each buyer's own, the settlement list's orders and its save (a list changed by
// another user since the calculation is refused), the foreign-currency list, the returns, and the
// invoice list over several fiscal years (a year listed twice counted once).

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "accounting/unsettled_query.h"
#include "library/refusal.h"
#include "platform/db/row_set.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"

using namespace vouchers_test;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

void invoice(db::connection& c, qint64 serial, int kind, const QString& person, const QString& factor, qint64 amount,
             const QVariantMap& more = {}) {
    QVariantMap v{{q("person"), person}, {q("factor"), factor}, {q("money_ok"), 0}, {q("batel"), 0},
                  {q("person_sale"), QString()}, {q("date"), q("1402/05/%1").arg(serial, 2, 10, QChar(u'0'))}};
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    add_document(c, serial, kind, amount, amount, v);
}
void treasury(db::connection& c, qint64 serial, int kind, const QString& cheque, int situation,
              const QVariantMap& more = {}) {
    QVariantMap v{{q("company"), 1},       {q("serial"), serial},     {q("no_sanad"), kind},
                  {q("check_hasab"), cheque}, {q("situation"), situation}, {q("final"), q("1")},
                  {q("batel"), 0},         {q("date"), q("1402/05/15")}};
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    insert(c, q("nagad_sanad"), v);
}
void link(db::connection& c, qint64 serial, int kind, const QString& cheque, const QString& factor, qint64 amount,
          const QVariantMap& more = {}) {
    QVariantMap v{{q("company"), 1},        {q("serial"), serial}, {q("no_sanad"), kind}, {q("number_check"), cheque},
                  {q("zavlin"), factor},    {q("amount"), amount}};
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    insert(c, q("nagad_sanad_factor"), v);
}

// Each row as "factor: mandeh amount menus return res pay".
QStringList balances(const db::row_set& r) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList v;
        for (const char* c : {"sum_mandeh", "sum_amount_f", "sum_menus", "sum_return", "sum_res", "sum_pay"})
            v << QString::number(r.value_at(i, QString::fromLatin1(c)).toLongLong());
        out << r.value_at(i, q("factor")).toString() + q(": ") + v.join(u' ');
    }
    return out;
}

QStringList column(const db::row_set& r, const char* name) {
    QStringList out;
    for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, QString::fromLatin1(name)).toString().trimmed();
    return out;
}

class unsettled_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {q("nagad_sanad"), q("nagad_sanad_factor")});
        c.exec(q("UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"), {q("ا")});
        c.exec(q("UPDATE file_person SET no_person = 2, char_name = ? WHERE serial = '20'"), {q("ک")});
        // Buyer 10 through agent 20: F1 counts (10,000 with 500 withheld); F2 is not final, F3
        // marked settled, F4 after the closing date.
        invoice(c, 1, 1, q("10"), q("F1"), 10000, {{q("maliat"), 500}, {q("person_sale"), q("20")}});
        invoice(c, 2, 1, q("10"), q("F2"), 3000, {{q("final"), 0}});
        invoice(c, 3, 1, q("10"), q("F3"), 4000, {{q("money_ok"), 1}});
        invoice(c, 4, 1, q("10"), q("F4"), 5000, {{q("date"), q("1402/07/05")}});
        invoice(c, 5, 1, q("20"), q("F5"), 2000);
        invoice(c, 6, 1, q("20"), q("F6"), 1000);
        invoice(c, 7, 7, q("10"), q("F1"), -1000);  // a return of F1
        invoice(c, 9, 5, q("20"), q("F9"), -700);   // a return of last year's F9
        // A cash receipt of two lines settling F1 by 2,500 (counted once).
        treasury(c, 100, 1, {}, 0);
        treasury(c, 100, 1, {}, 0);
        link(c, 100, 1, {}, q("F1"), 2500);
        // Received cheques on F3: in collection (700, only with uncashed cheques) and cashed (800).
        treasury(c, 101, 3, q("CH1"), 2);
        link(c, 101, 3, q("CH1"), q("F3"), 700);
        treasury(c, 102, 3, q("CH2"), 3);
        link(c, 102, 3, q("CH2"), q("F3"), 800);
        // A cash payment on the return of F1 (it counts on the invoice of that number as well), and
        // a bounced cheque that counts nowhere.
        treasury(c, 103, 2, {}, 0);
        link(c, 103, 2, {}, q("F1"), 300, {{q("no_kharid_zavlin"), -1}});
        treasury(c, 104, 3, q("CH3"), 4);
        link(c, 104, 3, q("CH3"), q("F1"), 400);
        // F5: a received cheque endorsed back to the buyer (paid), and a receipt after the date.
        treasury(c, 105, 3, q("CH4"), 7);
        link(c, 105, 3, q("CH4"), q("F5"), 600, {{q("vagozar"), 1}});
        treasury(c, 106, 1, {}, 0, {{q("date"), q("1402/07/10")}});
        link(c, 106, 1, {}, q("F5"), 100);
        // F6 received in full.
        treasury(c, 107, 1, {}, 0);
        link(c, 107, 1, {}, q("F6"), 1000);
        // The return F9 paid back (a link to last year's sale), and a link of this year's number
        // that does not count for it.
        treasury(c, 108, 2, {}, 0);
        link(c, 108, 2, {}, q("F9"), 700, {{q("no_kharid_zavlin"), -1}, {q("year"), -1}});
        treasury(c, 109, 1, {}, 0);
        link(c, 109, 1, {}, q("F9"), 50, {{q("no_kharid_zavlin"), -1}});
    }

    accounting::unsettled_filter filter() const {
        accounting::unsettled_filter f;
        f.date = q("1402/06/30");
        return f;
    }

    // Buyer "30", filed twice, and his invoices dated before F3 and out of serial order: F9 in
    // the first quarter, F10 twice on one day, F12 with himself as agent; one invoice of a buyer
    // nobody files. F10 has a return of his and one of buyer 10, a receipt of 300, and 77 linked
    // to "F10 ".
    static void add_buyer_30(db::connection& c) {
        for (const char* family : {"X", "Y"})
            insert(c, q("file_person"), {{q("company"), 1}, {q("serial"), q("30")}, {q("family"), q(family)}});
        const QString second = q("1402/05/02");
        invoice(c, 20, 1, q("30"), q("F9"), 900, {{q("date"), q("1402/03/20")}});
        invoice(c, 21, 1, q("30"), q("F10"), 1000, {{q("date"), second}});
        invoice(c, 22, 1, q("99"), q("F11"), 1100, {{q("date"), second}});
        invoice(c, 23, 1, q("30"), q("F12"), 1200, {{q("date"), q("1402/05/01")}, {q("person_sale"), q("30")}});
        invoice(c, 24, 1, q("30"), q("F10"), 100, {{q("date"), second}});
        invoice(c, 25, 7, q("30"), q("F10"), -400, {{q("date"), second}});
        invoice(c, 26, 7, q("10"), q("F10"), -50, {{q("date"), second}});
        treasury(c, 110, 1, {}, 0);
        link(c, 110, 1, {}, q("F10"), 300);
        treasury(c, 111, 1, {}, 0);
        link(c, 111, 1, {}, q("F10 "), 77);
    }
};

}  // namespace

TEST_P(unsettled_test, invoice_balances_views_and_filters) {
    accounting::unsettled_filter f = filter();
    const db::row_set all = accounting::invoice_balances(conn(), 1, f);
    // F1: 10,000 − 2,500 + 300 − 500 − 1,000; F3: 4,000 − 800; F5: 2,000 + 600; F6: 1,000 − 1,000.
    EXPECT_EQ(balances(all), (QStringList{q("F1: 6300 10000 500 1000 2500 300"), q("F3: 3200 4000 0 0 800 0"),
                                          q("F5: 2600 2000 0 0 0 600"), q("F6: 0 1000 0 0 1000 0")}));
    ASSERT_EQ(all.record_count(), 4);
    EXPECT_EQ(all.value_at(0, q("person_name")).toString().simplified(), q("احمدي علي"));
    EXPECT_EQ(all.value_at(0, q("person_sale_name")).toString().simplified(), q("رضايي"));
    EXPECT_EQ(all.value_at(2, q("person_sale_name")).toString(), QString());
    EXPECT_EQ(all.value_at(2, q("no_person")).toInt(), 2);

    using accounting::settled_view;
    // Open: remaining and not marked; settled: the mark (F3) or nothing remaining (F6).
    EXPECT_EQ(column(accounting::shown_invoices(all, settled_view::open, {}), "factor"), (QStringList{q("F1"), q("F5")}));
    EXPECT_EQ(column(accounting::shown_invoices(all, settled_view::settled, {}), "factor"),
              (QStringList{q("F3"), q("F6")}));
    EXPECT_EQ(accounting::shown_invoices(all, settled_view::all, q("همه")).record_count(), 4);
    // The Arabic kaf keeps the Persian one's buyer; the letter keeps the view.
    EXPECT_EQ(column(accounting::shown_invoices(all, settled_view::open, q("ك")), "factor"), QStringList{q("F5")});
    const accounting::invoice_totals t = accounting::totals_of(accounting::shown_invoices(all, settled_view::open, {}));
    EXPECT_EQ(t.amount, 12000);
    EXPECT_EQ(t.mandeh(), 8900);

    // Uncashed cheques join the receipts.
    f.with_sanad = true;
    EXPECT_EQ(accounting::invoice_balances(conn(), 1, f).value_at(1, q("sum_mandeh")).toLongLong(), 2500);
    f.with_sanad = false;
    f.agent = q("20");
    EXPECT_EQ(column(accounting::invoice_balances(conn(), 1, f), "factor"), QStringList{q("F1")});
    f.agent.clear();
    f.person = q("20");
    EXPECT_EQ(column(accounting::invoice_balances(conn(), 1, f), "factor"), (QStringList{q("F5"), q("F6")}));
    f.person.clear();
    f.center = q("02");
    EXPECT_EQ(accounting::invoice_balances(conn(), 1, f).record_count(), 0);
}

// An issued cheque the database left without a state is in state 0, not yet cashed: with the
// uncashed cheques it counts as paid on its invoice as one in state 0 does; one in collection (1)
// does not.
TEST_P(unsettled_test, an_issued_cheque_without_a_state_counts_as_one_not_yet_cashed) {
    treasury(conn(), 120, 4, q("CH8"), 0);
    link(conn(), 120, 4, q("CH8"), q("F1"), 250);
    const struct {
        const char* situation;
        const char* with_cheques;
    } cases[] = {{"NULL", "F1: 6550 10000 500 1000 2500 550"},
                 {"0", "F1: 6550 10000 500 1000 2500 550"},
                 {"1", "F1: 6300 10000 500 1000 2500 300"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.situation);
        conn().exec(q("UPDATE nagad_sanad SET situation = %1 WHERE serial = 120 AND no_sanad = 4")
                        .arg(QString::fromLatin1(k.situation)));
        accounting::unsettled_filter f = filter();
        EXPECT_EQ(balances(accounting::invoice_balances(conn(), 1, f)).value(0), q("F1: 6300 10000 500 1000 2500 300"));
        f.with_sanad = true;
        EXPECT_EQ(balances(accounting::invoice_balances(conn(), 1, f)).value(0), q(k.with_cheques));
    }
}

// Every buyer's list is read in parts at once and matched with the persons, links and returns
// read beside it; one buyer's comes from a single statement. Both give the same rows: the date,
// the printed number as text and the serial order them, whichever part read them; an invoice
// counts once for every person row of its buyer and of its agent (buyer "30" has two) and not at
// all without one; links and returns match the number as stored, returns the buyer as well.
TEST_P(unsettled_test, every_buyer_at_once_as_each_buyer_alone) {
    db::connection& c = conn();
    add_buyer_30(c);
    const accounting::unsettled_filter f = filter();
    const db::row_set all = accounting::invoice_balances(c, 1, f);
    // F9 also received the 50 of a return's link of its number.
    EXPECT_EQ(balances(all),
              (QStringList{q("F9: 850 900 0 0 50 0"), q("F9: 850 900 0 0 50 0"),
                           q("F1: 6300 10000 500 1000 2500 300"), q("F12: 1200 1200 0 0 0 0"),
                           q("F12: 1200 1200 0 0 0 0"), q("F12: 1200 1200 0 0 0 0"), q("F12: 1200 1200 0 0 0 0"),
                           q("F10: 300 1000 0 400 300 0"), q("F10: 300 1000 0 400 300 0"),
                           q("F10: -600 100 0 400 300 0"), q("F10: -600 100 0 400 300 0"),
                           q("F3: 3200 4000 0 0 800 0"), q("F5: 2600 2000 0 0 0 600"), q("F6: 0 1000 0 0 1000 0")}));
    EXPECT_EQ(column(all, "serial"), (QStringList{q("20"), q("20"), q("1"), q("23"), q("23"), q("23"), q("23"),
                                                  q("21"), q("21"), q("24"), q("24"), q("3"), q("5"), q("6")}));
    // Each row whole, its values' types too; the rows of one invoice in any order.
    auto rows_of = [&](const db::row_set& r, const QString& person) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            if (r.value_at(i, q("person")).toString() != person) continue;
            QStringList v;
            for (const QVariant& x : r.row_at(i)) v << QString::fromLatin1(x.typeName()) + u':' + x.toString();
            out << v.join(u'|');
        }
        return out;
    };
    for (const char* buyer : {"10", "20", "30"}) {
        accounting::unsettled_filter one = f;
        one.person = q(buyer);
        const db::row_set alone = accounting::invoice_balances(c, 1, one);
        QStringList serials;
        for (int i = 0; i < all.record_count(); ++i)
            if (all.value_at(i, q("person")).toString() == q(buyer)) serials << all.value_at(i, q("serial")).toString();
        EXPECT_EQ(column(alone, "serial"), serials) << buyer;
        QStringList expected = rows_of(all, q(buyer)), got = rows_of(alone, q(buyer));
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected) << buyer;
    }
    EXPECT_EQ(column(all, "person_name").filter(q("X")).size(), 5);
    EXPECT_EQ(column(all, "person_sale_name").filter(q("Y")).size(), 2);
}

// Every buyer's list, read in ranges of the dates, comes in the order of the single statement:
// the date, then the printed number as the database compares it (on PostgreSQL a collation whose
// order is not that of the bytes, where the cluster has one: case and punctuation weigh less than
// letters), then the serial; each invoice with the figures of its own number.
TEST_P(unsettled_test, every_buyers_list_in_the_order_the_database_gives_the_numbers) {
    db::connection& c = conn();
    if (c.kind() == db::backend::postgres &&
        c.scalar(q("SELECT 1 FROM pg_collation WHERE collname = 'und-x-icu'")).isValid())
        c.exec(q("ALTER TABLE sale_book ALTER COLUMN factor TYPE varchar(20) COLLATE \"und-x-icu\""));
    const QStringList numbers{q("a1"), q("B1"), q("b2"), q("A2"), q("_x"), q("1"), q("a-2"), q("a 1"), q("É1"), q("e2")};
    for (int i = 0; i < 60; ++i)
        invoice(c, 200 - i, 1, i % 2 ? q("10") : q("20"), numbers[i % numbers.size()], 100 + i,
                {{q("date"), q("1402/%1/0%2").arg(1 + i % 6, 2, 10, QChar(u'0')).arg(1 + i % 2)}});
    treasury(c, 300, 1, {}, 0);
    link(c, 300, 1, {}, q("B1"), 5);
    const accounting::unsettled_filter f = filter();
    const db::row_set all = accounting::invoice_balances(c, 1, f);
    const db::row_set statement = c.query(
        q("SELECT serial, TRIM(factor) FROM sale_book WHERE company = 1 AND no_sanad = 1 AND final = 1"
          " AND (batel = 0 OR batel IS NULL) AND date <= ? ORDER BY date, factor, serial"),
        {f.date});
    ASSERT_EQ(all.record_count(), statement.record_count());
    ASSERT_GT(all.record_count(), 60);
    for (int i = 0; i < all.record_count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all.value_at(i, q("serial")).toLongLong(), statement.value_at(i, 0).toLongLong());
        EXPECT_EQ(all.value_at(i, q("factor")).toString(), statement.value_at(i, 1).toString());
        if (statement.value_at(i, 1).toString() == q("B1")) {
            EXPECT_EQ(all.value_at(i, q("sum_res")).toLongLong(), 5);
        }
    }
}

// The settlement list in serial order, then by the key chosen (ties keeping the serial order):
// texts as texts, amounts as numbers.
TEST_P(unsettled_test, settlement_list_orders_by_each_key) {
    add_buyer_30(conn());
    const struct {
        const char* sort;
        QStringList serials;
    } cases[] = {
        {"serial", {q("1"), q("3"), q("5"), q("6"), q("20"), q("20"), q("21"), q("21"), q("23"), q("23"), q("23"),
                    q("23"), q("24"), q("24")}},
        {"factor", {q("1"), q("21"), q("21"), q("24"), q("24"), q("23"), q("23"), q("23"), q("23"), q("3"), q("5"),
                    q("6"), q("20"), q("20")}},
        {"sum_mandeh", {q("24"), q("24"), q("6"), q("21"), q("21"), q("20"), q("20"), q("23"), q("23"), q("23"),
                        q("23"), q("5"), q("3"), q("1")}},
        {"sum_amount_f", {q("24"), q("24"), q("20"), q("20"), q("6"), q("21"), q("21"), q("23"), q("23"), q("23"),
                          q("23"), q("5"), q("3"), q("1")}},
        {"person", {q("1"), q("3"), q("5"), q("6"), q("20"), q("20"), q("21"), q("21"), q("23"), q("23"), q("23"),
                    q("23"), q("24"), q("24")}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(column(accounting::settlement_list(conn(), 1, filter(), q(t.sort)), "serial"), t.serials) << t.sort;
}

// The settlement list worked out once and made a page at a time gives the rows of the whole list
// in every order, page after page, value for value.
TEST_P(unsettled_test, the_settlement_list_by_pages_is_the_whole_list) {
    db::connection& c = conn();
    add_buyer_30(c);
    for (const char* sort : {"serial", "factor", "date", "stock", "center", "person", "sum_mandeh", "sum_amount_f", "x"}) {
        const QStringList whole = test_db::row_texts(accounting::settlement_list(c, 1, filter(), q(sort)));
        const accounting::settlement_listing l = accounting::settlement_list_pages(c, 1, filter(), q(sort));
        ASSERT_EQ(int(l.order.size()), whole.size()) << sort;
        for (const int page : {1, 3, 500}) {
            QStringList read;
            for (int from = 0; from < int(l.order.size()); from += page)
                read << test_db::row_texts(l.listing.rows(l.order, from, page));
            EXPECT_EQ(read, whole) << sort << page;
        }
    }
}

TEST_P(unsettled_test, settlement_list_sorts_and_saves_only_what_nobody_changed) {
    accounting::unsettled_filter f = filter();
    f.money_ok = 0;
    db::row_set list = accounting::settlement_list(conn(), 1, f, q("sum_mandeh"));
    EXPECT_EQ(column(list, "factor"), (QStringList{q("F6"), q("F5"), q("F1")}));
    f.serial_from = 5;
    EXPECT_EQ(column(accounting::settlement_list(conn(), 1, f, q("serial")), "factor"), (QStringList{q("F5"), q("F6")}));
    f.serial_from = 0;

    auto marks_of = [](const db::row_set& rows, bool settled) {
        std::vector<accounting::settlement_mark> m;
        for (int i = 0; i < rows.record_count(); ++i)
            m.push_back({rows.value_at(i, q("serial")).toLongLong(), settled, rows.value_at(i, q("money_ok")).toInt(),
                         rows.value_at(i, q("sum_mandeh")).toLongLong()});
        return m;
    };
    const rights_guard may_change(QSet<QString>{q("MENU_SALE_UPDATEABLE")});
    // Another user settles F5 after this list was calculated: nothing is written.
    std::vector<accounting::settlement_mark> marks = marks_of(list, true);
    // A user who may not change sales data marks nothing.
    EXPECT_THROW(accounting::save_settlement_marks(conn(), 1, rights_guard(QSet<QString>{q("MENU_SALE_DELETEABLE")}), f,
                                                   marks),
                 refusal);
    EXPECT_EQ(conn().scalar(q("SELECT COUNT(*) FROM sale_book WHERE money_ok = 1")).toInt(), 1);  // F3 as stored
    auto other = database().open();
    other->exec(q("UPDATE sale_book SET money_ok = 1 WHERE serial = 5 AND no_sanad = 1"));
    EXPECT_EQ(accounting::save_settlement_marks(conn(), 1, may_change, f, marks), (std::vector<qint64>{5}));
    EXPECT_EQ(conn().scalar(q("SELECT COUNT(*) FROM sale_book WHERE money_ok = 1")).toInt(), 2);  // F3 and F5
    other->exec(q("UPDATE sale_book SET money_ok = 0 WHERE serial = 5 AND no_sanad = 1"));
    // A receipt recorded since the calculation changes F1's remaining amount: refused as well.
    treasury(*other, 110, 1, {}, 0);
    link(*other, 110, 1, {}, q("F1"), 100);
    EXPECT_EQ(accounting::save_settlement_marks(conn(), 1, may_change, f, marks), (std::vector<qint64>{1}));
    other->exec(q("DELETE FROM nagad_sanad_factor WHERE serial = 110"));

    // Unchanged: every listed invoice takes its mark, with the remaining amount as read.
    EXPECT_TRUE(accounting::save_settlement_marks(conn(), 1, may_change, f, marks).empty());
    const db::row_set saved =
        conn().query(q("SELECT serial, money_ok, money_check FROM sale_book WHERE no_sanad = 1 ORDER BY serial"));
    QStringList shown;
    for (int i = 0; i < saved.record_count(); ++i)
        shown << saved.value_at(i, 0).toString() + u':' + saved.value_at(i, 1).toString() + u':' +
                     saved.value_at(i, 2).toString().trimmed();
    EXPECT_EQ(shown, (QStringList{q("1:1:6300"), q("2:0:"), q("3:1:"), q("4:0:"), q("5:1:2600"), q("6:1:0")}));
    // Unmarking clears the remaining amount.
    list = accounting::settlement_list(conn(), 1, filter(), q("serial"));
    marks = marks_of(list, false);
    EXPECT_TRUE(accounting::save_settlement_marks(conn(), 1, may_change, filter(), marks).empty());
    EXPECT_EQ(conn().scalar(q("SELECT COUNT(*) FROM sale_book WHERE money_ok = 1 OR money_check <> ''")).toInt(), 0);
}

TEST_P(unsettled_test, returns_with_what_was_paid_back) {
    accounting::returns_filter f;
    f.date = q("1402/06/30");
    const db::row_set r = accounting::return_balances(conn(), 1, f);
    // F1: 1,000 returned, 300 paid back; F9 (last year's sale): 700 paid back through a link of
    // year −1, the link of year 0 does not count.
    ASSERT_EQ(r.record_count(), 2);
    QStringList shown;
    for (int i = 0; i < r.record_count(); ++i) {
        QStringList v;
        for (const char* c : {"sum_mandeh", "sum_amount_f", "sum_res", "sum_pay", "old_year"})
            v << QString::number(r.value_at(i, QString::fromLatin1(c)).toLongLong());
        shown << r.value_at(i, q("factor")).toString() + q(": ") + v.join(u' ');
    }
    EXPECT_EQ(shown, (QStringList{q("F1: 700 1000 0 300 0"), q("F9: 0 700 0 700 -1")}));
    f.only_old_year = true;
    EXPECT_EQ(column(accounting::return_balances(conn(), 1, f), "factor"), QStringList{q("F9")});
    f.only_old_year = false;
    f.person = q("10");
    EXPECT_EQ(column(accounting::return_balances(conn(), 1, f), "factor"), QStringList{q("F1")});
    // The buyer has no return of an earlier year's sale: no row, with the list's columns.
    f.only_old_year = true;
    const db::row_set none = accounting::return_balances(conn(), 1, f);
    EXPECT_EQ(none.record_count(), 0);
    EXPECT_EQ(none.columns(), r.columns());
}

TEST_P(unsettled_test, currency_balances_per_invoice_and_currency) {
    db::connection& c = conn();
    add_line(c, 1, 1, 1, 1000, {{q("no_dollar"), q("USD")}, {q("dollar"), 100.5}});
    add_line(c, 1, 1, 2, 1000, {{q("no_dollar"), q("USD")}, {q("dollar"), 20}});
    add_line(c, 1, 1, 3, 1000, {{q("no_dollar"), q("EUR")}, {q("dollar"), 50}});
    add_line(c, 5, 1, 1, 2000);  // no currency: F5 is not listed
    // A collected USD receipt linked twice to invoice 1 counts once; an uncollected one not at all.
    treasury(c, 120, 1, {}, 0, {{q("no_dollar"), q("USD")}, {q("dollar_res"), 40.25}, {q("vosol"), 1}});
    link(c, 120, 1, {}, q("1"), 0);
    link(c, 120, 1, q("X"), q("1"), 0);
    treasury(c, 121, 1, {}, 0, {{q("no_dollar"), q("USD")}, {q("dollar_res"), 9}, {q("vosol"), 0}});
    link(c, 121, 1, {}, q("1"), 0);
    treasury(c, 122, 2, {}, 0, {{q("no_dollar"), q("EUR")}, {q("dollar_pay"), 5}, {q("vosol"), 1}});
    link(c, 122, 2, {}, q("1"), 0);
    accounting::currency_filter f;
    f.date1 = q("1402/01/01");
    f.date2 = q("1402/06/30");
    const db::row_set r = accounting::currency_balances(c, 1, f);
    QStringList shown;
    for (int i = 0; i < r.record_count(); ++i)
        shown << r.value_at(i, q("factor")).toString() + u' ' + r.value_at(i, q("no_dollar")).toString() + q(": ") +
                     r.value_at(i, q("sum_mandeh")).toString() + u' ' + r.value_at(i, q("sum_amount_f")).toString() + u' ' +
                     r.value_at(i, q("sum_res")).toString() + u' ' + r.value_at(i, q("sum_pay")).toString();
    EXPECT_EQ(shown, (QStringList{q("F1 EUR: 55 50 0 5"), q("F1 USD: 80.25 120.5 40.25 0")}));
    f.only_ok = true;
    EXPECT_EQ(accounting::currency_balances(c, 1, f).record_count(), 0);
}

// A collected document's currency lines count in full on every invoice serial it is linked to,
// each line once, and its lines without a currency nowhere; the buyer filter keeps one buyer's
// invoices only.
TEST_P(unsettled_test, currency_balances_of_a_document_linked_to_two_invoices) {
    db::connection& c = conn();
    add_line(c, 1, 1, 1, 1000, {{q("no_dollar"), q("USD")}, {q("dollar"), 10}});
    add_line(c, 5, 1, 1, 2000, {{q("no_dollar"), q("USD")}, {q("dollar"), 30}});
    treasury(c, 130, 1, {}, 0, {{q("no_dollar"), q("USD")}, {q("dollar_res"), 10}, {q("vosol"), 1}});
    treasury(c, 130, 1, {}, 0, {{q("no_dollar"), q("USD ")}, {q("dollar_res"), 5.5}, {q("vosol"), 1}});
    treasury(c, 130, 1, {}, 0, {{q("no_dollar"), q("")}, {q("dollar_res"), 99}, {q("vosol"), 1}});
    link(c, 130, 1, {}, q("1"), 0);
    link(c, 130, 1, {}, q(" 5"), 0);
    accounting::currency_filter f;
    f.date1 = q("1402/01/01");
    f.date2 = q("1402/06/30");
    auto shown = [&] {
        const db::row_set r = accounting::currency_balances(c, 1, f);
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i)
            out << r.value_at(i, q("factor")).toString() + q(": ") + r.value_at(i, q("sum_res")).toString() + u' ' +
                       r.value_at(i, q("sum_mandeh")).toString();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{q("F1: 15.5 -5.5"), q("F5: 15.5 14.5")}));
    f.person = q("20");
    EXPECT_EQ(shown(), QStringList{q("F5: 15.5 14.5")});
}

// The currency lines are summed per invoice before the invoices are read: only the invoice's own
// lines count (not those of a return of its serial nor of another company's invoice), currencies
// alike once trimmed are one and a blank one is none, and a buyer filed twice shows the invoice
// once under each of his rows with its whole amount.
TEST_P(unsettled_test, currency_balances_of_the_invoices_own_lines_only) {
    db::connection& c = conn();
    add_buyer_30(c);
    add_line(c, 21, 1, 1, 100, {{q("no_dollar"), q("USD")}, {q("dollar"), 7}});
    add_line(c, 21, 1, 2, 100, {{q("no_dollar"), q(" USD")}, {q("dollar"), 3.5}});
    add_line(c, 21, 1, 3, 100, {{q("no_dollar"), q("   ")}, {q("dollar"), 50}});
    add_line(c, 21, 1, 4, 100, {{q("company"), 2}, {q("no_dollar"), q("USD")}, {q("dollar"), 500}});
    invoice(c, 21, 7, q("30"), q("R21"), -100);
    add_line(c, 21, 7, 1, 100, {{q("no_dollar"), q("USD")}, {q("dollar"), 1000}});
    accounting::currency_filter f;
    f.date1 = q("1402/01/01");
    f.date2 = q("1402/06/30");
    const db::row_set r = accounting::currency_balances(c, 1, f);
    QStringList shown;
    for (int i = 0; i < r.record_count(); ++i)
        shown << r.value_at(i, q("person_name")).toString() + u' ' + r.value_at(i, q("factor")).toString() + u' ' +
                     r.value_at(i, q("no_dollar")).toString() + q(": ") + r.value_at(i, q("sum_amount_f")).toString() +
                     u' ' + r.value_at(i, q("sum_mandeh")).toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{q("X F10 USD: 10.5 10.5"), q("Y F10 USD: 10.5 10.5")}));
}

ZAVLIN_BOTH_BACKENDS(unsettled_test);

namespace {

// Three fiscal years, each a database of its own: year A (the session's) holds invoice F1,
// year B a receipt and a return of it and an invoice of its own, year C one more receipt of F1.
class unsettled_years_test : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override {
        if (GetParam() == db::backend::postgres) {
            if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
            server_ = test_db::postgres_server();
            year_a_ = test_db::claim_years(3);
        } else {
            server_.kind = db::backend::sqlite;
            server_.folder = dir_.path();
            year_a_ = 1402;
        }
        own_ = create(year_a_);
        auto b = create(year_a_ + 1);
        auto c = create(year_a_ + 2);
        invoice(*own_, 1, 1, q("10"), q("F1"), 10000, {{q("maliat"), 500}});
        invoice(*own_, 2, 7, q("10"), q("F1"), -1000);
        treasury(*own_, 100, 1, {}, 0);
        link(*own_, 100, 1, {}, q("F1"), 2000);
        // Year B: 3,000 received and 500 returned against A's F1; its own G1 of 4,000.
        treasury(*b, 100, 1, {}, 0);
        link(*b, 100, 1, {}, q("F1"), 3000, {{q("year"), -1}});
        invoice(*b, 2, 5, q("10"), q("F1"), -500);
        invoice(*b, 1, 1, q("20"), q("G1"), 4000);
        // Year C: 1,000 more received against F1; a receipt after the closing date does not count.
        treasury(*c, 100, 1, {}, 0);
        link(*c, 100, 1, {}, q("F1"), 1000, {{q("year"), -1}});
        treasury(*c, 101, 1, {}, 0, {{q("date"), q("1403/01/01")}});
        link(*c, 101, 1, {}, q("F1"), 999, {{q("year"), -1}});
    }
    void TearDown() override {
        own_.reset();
        if (GetParam() != db::backend::postgres || year_a_ == 0) return;
        test_db::drop_years(year_a_, 3);
    }
    std::unique_ptr<db::connection> create(int year) {
        db::connection_params p = server_.for_year(year);
        p.create_if_missing = GetParam() == db::backend::sqlite;
        std::unique_ptr<db::connection> c = db::connection::open(p);
        create_company(*c);
        masterdata_test::create_tables(*c, {q("nagad_sanad"), q("nagad_sanad_factor")});
        return c;
    }
    QString year(int k) const { return QString::number(year_a_ + k); }

    QTemporaryDir dir_;
    db::connection_params server_;
    int year_a_ = 0;
    std::unique_ptr<db::connection> own_;
};

}  // namespace

TEST_P(unsettled_years_test, listed_years_each_once_with_the_following_years_settlements) {
    accounting::unsettled_filter f;
    f.date = q("1402/12/29");
    const accounting::unsettled_years r =
        accounting::invoice_balances_years(*own_, year_a_, server_, {year(1), year(0), year(1), q("9998")}, 1, f);
    // F1: 10,000 − 500 − 1,000 − 500 − (2,000 + 3,000 + 1,000); G1 of year B as it stands.
    EXPECT_EQ(balances(r.rows), (QStringList{q("F1: 2000 10000 500 1500 6000 0"), q("G1: 4000 4000 0 0 0 0")}));
    EXPECT_EQ(column(r.rows, "year"), (QStringList{year(0), year(1)}));
    EXPECT_EQ(r.failed, QStringList{q("9998")});
    // Year B alone, its following year C read as well; year A's own receipts are not B's.
    const accounting::unsettled_years b = accounting::invoice_balances_years(*own_, year_a_, server_, {year(1)}, 1, f);
    EXPECT_EQ(balances(b.rows), QStringList{q("G1: 4000 4000 0 0 0 0")});
    EXPECT_TRUE(b.failed.isEmpty());
}

// The listing the unsettled-invoice screen reads by pages: for each view and initial letter, its
// pages of any size give the rows of the whole list that the view and the letter keep, in order
// and value for value, and the totals of a view are those of its rows. The invoices of two years
// interleave by date and number; a buyer filed twice lists his invoices twice, an invoice of a
// buyer nobody files not at all.
TEST_P(unsettled_years_test, the_listing_read_by_pages_is_the_whole_list) {
    db::connection_params pb = server_.for_year(year_a_ + 1);
    std::unique_ptr<db::connection> b = db::connection::open(pb);
    for (db::connection* c : {own_.get(), b.get()}) {
        c->exec(q("UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"), {q("ا")});
        c->exec(q("UPDATE file_person SET no_person = 2, char_name = ? WHERE serial = '20'"), {q("ک")});
    }
    insert(*own_, q("file_person"), {{q("company"), 1}, {q("serial"), q("20")}, {q("family"), q("Z")}});
    const char* buyers[] = {"10", "20", "99"};
    for (int i = 0; i < 45; ++i) {
        db::connection& c = i % 3 == 2 ? *b : *own_;
        const qint64 serial = 10 + i;
        const QString number = q("N%1").arg(i % 11);  // numbers repeated, on other dates
        QVariantMap more{{q("date"), q("1402/%1/%2").arg(1 + i % 9, 2, 10, QChar(u'0')).arg(1 + i % 4, 2, 10, QChar(u'0'))},
                         {q("money_ok"), i % 7 == 0 ? 1 : 0}};
        if (i % 4 == 0) more.insert(q("person_sale"), q("20"));
        invoice(c, serial, 1, q(buyers[i % 5 == 4 ? 2 : i % 2]), number, 100 * (i + 1), more);
        if (i % 5 == 0) {
            treasury(c, 300 + serial, 1, {}, 0);
            link(c, 300 + serial, 1, {}, number, 100 * (i + 1));
        }
    }
    accounting::unsettled_filter f;
    f.date = q("1402/12/29");
    const QStringList years{year(0), year(1)};
    const db::row_set whole = accounting::invoice_balances_years(*own_, year_a_, server_, years, 1, f).rows;
    const accounting::invoice_listing l = accounting::invoice_listing_years(*own_, year_a_, server_, years, 1, f);
    ASSERT_GT(whole.record_count(), 45);
    EXPECT_EQ(l.size(), whole.record_count());
    EXPECT_TRUE(l.failed.isEmpty());
    // Every row whole, with its values' types.
    auto typed = [](const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList v;
            for (const QVariant& x : r.row_at(i)) v << QString::fromLatin1(x.typeName()) + u':' + x.toString();
            out << v.join(u'|');
        }
        return out;
    };
    using accounting::settled_view;
    for (const settled_view v : {settled_view::open, settled_view::settled, settled_view::all}) {
        const accounting::invoice_totals t = accounting::totals_of(accounting::shown_invoices(whole, v, {}));
        const accounting::invoice_totals got = l.totals(l.kept(v));
        EXPECT_EQ((std::vector<qint64>{got.amount, got.menus, got.returned, got.res, got.pay, got.mandeh()}),
                  (std::vector<qint64>{t.amount, t.menus, t.returned, t.res, t.pay, t.mandeh()}))
            << int(v);
        for (const char* letter : {"", "همه", "ك", "ا", "ب"}) {
            const QStringList expected = typed(accounting::shown_invoices(whole, v, q(letter)));
            const std::vector<int> at = l.kept(v, q(letter));
            ASSERT_EQ(int(at.size()), expected.size()) << int(v) << letter;
            EXPECT_EQ(typed(l.rows(at, 0, -1)), expected) << int(v) << letter;
            for (const int page : {1, 2, 7, 500}) {
                QStringList read;
                for (int from = 0; from < int(at.size()); from += page) read << typed(l.rows(at, from, page));
                EXPECT_EQ(read, expected) << int(v) << letter << page;
            }
            EXPECT_EQ(l.rows(at, int(at.size()), 5).record_count(), 0);
            if (!at.empty()) {
                EXPECT_EQ(l.rows(at, int(at.size()) - 1, 5).record_count(), 1);
            }
        }
    }
    // The years interleave: year B's invoices among year A's, by date.
    QStringList dates = column(whole, "date"), sorted = dates;
    sorted.sort();
    EXPECT_EQ(dates, sorted);
    const QStringList of_year = column(whole, "year");
    EXPECT_EQ(QSet<QString>(of_year.begin(), of_year.end()).size(), 2);
}

ZAVLIN_BOTH_BACKENDS(unsettled_years_test);

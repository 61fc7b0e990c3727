// The buyers' statement on a small company computed by hand, on both back-ends: the trade rows
// with their lines and additions, the treasury rows linked to the person's documents or taken by
// person, the numbering and the running balance over all rows and over the trade rows alone.

#include <gtest/gtest.h>

#include "accounting/buyer_statement_query.h"
#include "platform/db/row_set.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"

using namespace vouchers_test;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class buyer_statement_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {q("nagad_sanad"), q("nagad_sanad_factor"), q("nagad_bank")});
        c.exec(q("UPDATE file_person SET no_person = 1, char_name = ? WHERE serial = '10'"), {q("ا")});
        c.exec(q("UPDATE stock_part SET unit = ? WHERE number = 'A1'"), {q("عدد")});
        // Sales invoice F1 of 1402/05/01: two lines (the first with a discount of 100) and an
        // addition of 300 and a deduction of 200.
        add_document(c, 1, 1, 10000, 10000, {{q("factor"), q("F1")}, {q("date"), q("1402/05/01")}});
        add_line(c, 1, 1, 1, 5000, {{q("fee"), 2500}, {q("takhfif"), 100}, {q("sum_takhfif_row"), 100}});
        add_line(c, 1, 1, 2, 5000, {{q("part"), q("B1")}, {q("quantity"), 1}, {q("fee"), 5000}});
        add_addition_item(c, q("A"), {});
        add_addition_item(c, q("B"), {{q("name"), q("كسر")}});
        apply_addition(c, 1, 1, q("A"), 300);
        apply_addition(c, 1, 1, q("B"), -200);
        // A purchase invoice of 4,000 on 05/02 and a return of F1 of 2,500 on 05/03.
        add_document(c, 3, 2, 4000, 4000, {{q("factor"), q("K3")}, {q("date"), q("1402/05/02")}});
        add_line(c, 3, 2, 1, 4000, {{q("quantity"), 4}, {q("fee"), 1000}});
        add_document(c, 2, 7, -2500, -2500, {{q("factor"), q("F1")}, {q("date"), q("1402/05/03")}});
        add_line(c, 2, 7, 1, -2500, {{q("quantity"), -1}, {q("fee"), 2500}});
        // Not final: left out.
        add_document(c, 4, 1, 900, 900, {{q("factor"), q("F4")}, {q("final"), 0}});
        add_line(c, 4, 1, 1, 900);
        insert(c, q("nagad_bank"), {{q("company"), 1}, {q("serial"), 1}, {q("bank"), q("ملت ")}, {q("shoab"), q("مركزي")},
                                    {q("num_hasab"), q("123")}});
        // A cash receipt of two lines (1,200 and 800) settling F1 by 2,000: listed once.
        treasury(100, 1, 0, q("1402/05/02"), {{q("money_res"), 1200}, {q("fish"), q("Q1")}, {q("radif"), 1}});
        treasury(100, 1, 0, q("1402/05/02"), {{q("money_res"), 800}, {q("fish"), q("Q2")}, {q("radif"), 2}});
        link(100, 1, {}, {{q("zavlin"), q("F1")}, {q("amount"), 2000}});
        // A cashed cheque of 1,500 and one in collection of 700 on F1.
        treasury(101, 3, 3, q("1402/05/04"), {{q("check_hasab"), q("CH1")}, {q("money_res"), 1500}});
        link(101, 3, q("CH1"), {{q("zavlin"), q("F1")}, {q("amount"), 1500}});
        treasury(102, 3, 2, q("1402/05/04"), {{q("check_hasab"), q("CH2")}, {q("money_res"), 700}});
        link(102, 3, q("CH2"), {{q("zavlin"), q("F1")}, {q("amount"), 700}});
        // A cash payment of 4,000 on the purchase invoice (serial 3).
        treasury(103, 2, 0, q("1402/05/05"), {{q("money_pay"), 4000}, {q("fish"), q("P1")}});
        link(103, 2, {}, {{q("kharid"), q("3")}, {q("amount"), 4000}});
        // A receipt of the person linked to nothing: only by person.
        treasury(104, 1, 0, q("1402/05/05"), {{q("money_res"), 500}});
        // Another person's cheque passed on to this one, against F1.
        treasury(105, 3, 7, q("1402/05/06"),
                 {{q("check_hasab"), q("CH9")}, {q("money_res"), 600}, {q("person"), q("20")}, {q("person_trans"), q("10")}});
        link(105, 3, q("CH9"), {{q("zavlin"), q("F1")}, {q("amount"), 600}, {q("vagozar"), 1}});
        // Cancelled: nowhere.
        treasury(106, 1, 0, q("1402/05/06"), {{q("money_res"), 999}, {q("batel"), 1}});
        link(106, 1, {}, {{q("zavlin"), q("F1")}, {q("amount"), 999}});
    }

    void treasury(qint64 serial, int kind, int situation, const QString& date, const QVariantMap& more) {
        QVariantMap v{{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind}, {q("situation"), situation},
                      {q("final"), q("1")}, {q("batel"), 0}, {q("date"), date}, {q("person"), q("10")},
                      {q("bank"), 1}, {q("no"), kind <= 2 ? q("نقد") : q("چک")}, {q("babat"), q(" بابت ")}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(conn(), q("nagad_sanad"), v);
    }
    void link(qint64 serial, int kind, const QString& cheque, const QVariantMap& more) {
        QVariantMap v{{q("company"), 1}, {q("serial"), serial}, {q("no_sanad"), kind}, {q("number_check"), cheque}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(conn(), q("nagad_sanad_factor"), v);
    }

    db::row_set statement(bool by_person = false, bool with_sanad = false) {
        accounting::statement_options o;
        o.person = q("10");
        o.date = q("1402/06/30");
        o.by_person = by_person;
        o.with_sanad = with_sanad;
        return accounting::buyer_statement(conn(), 1, o);
    }

    // Each row as "radif debit credit mandeh".
    static QStringList figures(const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList v;
            for (const char* c : {"radif", "debit", "credit", "mandeh"})
                v << QString::number(r.value_at(i, QString::fromLatin1(c)).toDouble());
            out << v.join(u' ');
        }
        return out;
    }
};

}  // namespace

TEST_P(buyer_statement_test, all_rows_numbered_and_balanced) {
    const db::row_set all = statement();
    EXPECT_EQ(figures(all), (QStringList{
                                // F1: header, addition, deduction, two lines (5,000 − 100 and 5,000)
                                q("1 0 0 0"), q("0 300 0 300"), q("0 0 200 100"), q("0 4900 0 5000"), q("0 5000 0 10000"),
                                // 05/02: the purchase invoice, then the cash receipt (listed once)
                                q("2 0 0 0"), q("0 0 4000 6000"), q("3 0 2000 4000"),
                                // 05/03: the return; 05/04 the cashed cheque; 05/05 the payment; 05/06 the
                                // cheque passed on
                                q("4 0 0 0"), q("0 0 2500 1500"), q("5 0 1500 0"), q("6 4000 0 4000"),
                                q("7 600 0 4600")}));
    auto text = [&](int row, const char* column) { return all.value_at(row, QString::fromLatin1(column)).toString(); };
    EXPECT_EQ(text(0, "attach"), q(" فاكتور فروش بشماره F1 بسريال  1 بمبلغ 10,000"));
    EXPECT_EQ(text(0, "date"), q("1402/05/01"));
    EXPECT_EQ(text(1, "attach"), q("عوارض"));
    EXPECT_TRUE(text(1, "date").isEmpty());
    EXPECT_EQ(text(3, "vahead"), q("عدد"));
    EXPECT_EQ(all.value_at(3, q("quantity")).toDouble(), 2);
    EXPECT_EQ(all.value_at(3, q("takhfif")).toDouble(), 100);
    EXPECT_EQ(text(5, "attach"), q(" فاكتور خريد بشماره K3 بسريال  3 بمبلغ 4,000"));
    EXPECT_EQ(text(7, "attach"), q(" دريافت نقدي بشماره  100 و بشماره قبض Q1"));
    EXPECT_EQ(text(7, "bank_name"), q("ملت,مركزي,123"));
    EXPECT_EQ(text(7, "babat"), q("بابت"));
    EXPECT_EQ(text(7, "zavlin"), q("F1"));
    EXPECT_EQ(text(8, "attach"), q(" برگشت فاكتور فروش بشماره F1 بسريال  2"));
    EXPECT_EQ(all.value_at(9, q("quantity")).toDouble(), 1);  // returns show positive quantities
    EXPECT_EQ(text(10, "situation_name"), q("وصول شده"));
    EXPECT_EQ(text(11, "kharid"), q("3"));
    EXPECT_EQ(text(12, "attach"), q(" پرداخت چك بشماره CH9 و بشماره سند  105"));
    EXPECT_EQ(all.value_at(12, q("no_sanad")).toInt(), 4);

    // The treasury tab keeps the numbers of the whole statement; the trade tab counts its own.
    const db::row_set treasury = accounting::statement_treasury(all);
    EXPECT_EQ(figures(treasury), (QStringList{q("3 0 2000 4000"), q("5 0 1500 0"), q("6 4000 0 4000"), q("7 600 0 4600")}));
    EXPECT_EQ(treasury.value_at(2, q("sum_pay")).toDouble(), 4000);
    EXPECT_EQ(treasury.value_at(0, q("sum_res")).toDouble(), 2000);
    const db::row_set trade = accounting::statement_trade(all);
    EXPECT_EQ(figures(trade), (QStringList{q("1 0 0 0"), q("0 300 0 300"), q("0 0 200 100"), q("0 4900 0 5000"),
                                           q("0 5000 0 10000"), q("2 0 0 0"), q("0 0 4000 6000"), q("3 0 0 0"),
                                           q("0 0 2500 3500")}));
    const accounting::statement_totals t = accounting::statement_sums(trade);
    EXPECT_EQ(t.debit.decimal_text(), q("10200"));
    EXPECT_EQ(t.credit.decimal_text(), q("6700"));
}

TEST_P(buyer_statement_test, options_uncashed_cheques_and_treasury_by_person) {
    // The cheque in collection joins the receipts.
    accounting::statement_totals t = accounting::statement_sums(statement(false, true));
    EXPECT_EQ(t.debit.decimal_text(), q("14800"));
    EXPECT_EQ(t.credit.decimal_text(), q("10900"));

    // By person: each line of the cash receipt with its own amount, the unlinked receipt (on one
    // date the receipts come before the payments), the cheque passed on among the payments.
    const db::row_set mine = statement(true);
    const db::row_set treasury = accounting::statement_treasury(mine);
    QStringList rows;
    for (int i = 0; i < treasury.record_count(); ++i)
        rows << treasury.value_at(i, q("sanad")).toString() + q(":") + QString::number(treasury.value_at(i, q("debit")).toDouble()) +
                    q("/") + QString::number(treasury.value_at(i, q("credit")).toDouble());
    EXPECT_EQ(rows, (QStringList{q("100:0/1200"), q("100:0/800"), q("101:0/1500"), q("104:0/500"), q("103:4000/0"),
                                 q("105:600/0")}));
    t = accounting::statement_sums(mine);
    EXPECT_EQ(t.debit.decimal_text(), q("14800"));
    EXPECT_EQ(t.credit.decimal_text(), q("10700"));

    // Before any document: empty.
    accounting::statement_options o;
    o.person = q("10");
    o.date = q("1402/01/01");
    EXPECT_EQ(accounting::buyer_statement(conn(), 1, o).record_count(), 0);
}

// An issued cheque the database left without a state is in state 0, not yet cashed: with the
// uncashed cheques it joins the statement, linked and by person, as one in state 0 does; one in
// collection (1) does not.
TEST_P(buyer_statement_test, an_issued_cheque_without_a_state_counts_as_one_not_yet_cashed) {
    treasury(120, 4, 0, q("1402/05/07"), {{q("check_hasab"), q("CH8")}, {q("money_pay"), 350}});
    link(120, 4, q("CH8"), {{q("zavlin"), q("F1")}, {q("amount"), 350}});
    const struct {
        const char* situation;
        const char* debit;
    } cases[] = {{"NULL", "15150"}, {"0", "15150"}, {"1", "14800"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.situation);
        conn().exec(q("UPDATE nagad_sanad SET situation = %1 WHERE serial = 120 AND no_sanad = 4")
                        .arg(QString::fromLatin1(k.situation)));
        EXPECT_EQ(accounting::statement_sums(statement(false, false)).debit.decimal_text(), q("14800"));
        EXPECT_EQ(accounting::statement_sums(statement(false, true)).debit.decimal_text(), q(k.debit));
        EXPECT_EQ(accounting::statement_sums(statement(true, true)).debit.decimal_text(), q(k.debit));
    }
}

TEST_P(buyer_statement_test, links_are_matched_by_trimmed_number_kind_and_year_once_each) {
    db::connection& c = conn();
    // A return of an earlier year's sale (kind 5) and a settled invoice of the person.
    add_document(c, 5, 5, -1000, -1000, {{q("factor"), q("F0")}, {q("date"), q("1402/05/07")}});
    add_document(c, 6, 1, 500, 500, {{q("factor"), q("F6")}, {q("date"), q("1402/05/07")}, {q("money_ok"), 1}});
    struct linked {
        qint64 serial;
        int kind;
        const char *zavlin, *kharid;
        int year, no_kharid_zavlin;
        qint64 amount;
    };
    const linked cases[] = {
        {110, 2, "F1", "", 0, -1, 300},     // paid back on the return of F1
        {111, 1, " F1 ", "", 0, 0, 100},    // the invoice number padded
        {112, 1, "F1", "3", 0, 0, 50},      // names both the invoice and the purchase: listed once
        {113, 2, "F0", "", -1, -1, 70},     // an earlier year's sale returned
        {114, 1, "F6", "", 0, 0, 40},       // the invoice is settled: left out
        {115, 1, "F1", "", -1, 0, 30},      // no such kind of link: left out
    };
    for (const linked& l : cases) {
        treasury(l.serial, l.kind, 0, q("1402/05/07"), {{l.kind == 1 ? q("money_res") : q("money_pay"), l.amount}});
        link(l.serial, l.kind, {},
             {{q("zavlin"), q(l.zavlin)}, {q("kharid"), q(l.kharid)}, {q("year"), l.year},
              {q("no_kharid_zavlin"), l.no_kharid_zavlin}, {q("amount"), l.amount}});
    }
    const db::row_set treasury = accounting::statement_treasury(statement());
    QStringList rows;
    for (int i = 0; i < treasury.record_count(); ++i)
        rows << treasury.value_at(i, q("sanad")).toString() + q(":") + QString::number(treasury.value_at(i, q("debit")).toDouble()) +
                    q("/") + QString::number(treasury.value_at(i, q("credit")).toDouble());
    // On one date the receipts come before the payments.
    EXPECT_EQ(rows, (QStringList{q("100:0/2000"), q("101:0/1500"), q("103:4000/0"), q("105:600/0"), q("111:0/100"),
                                 q("112:0/50"), q("110:300/0"), q("113:70/0")}));
}

// With the next fiscal year: its treasury documents linked back (year -1) to the person's open
// documents join their blocks, dated up to the statement date; others stay out. An account
// without a branch keeps the branch's place in the account text.
TEST_P(buyer_statement_test, the_next_years_linked_treasury_rows_join_the_statement) {
    test_db::scratch_database next_db(kind());
    std::unique_ptr<db::connection> next = next_db.open();
    create_company(*next);
    masterdata_test::create_tables(*next, {q("nagad_sanad"), q("nagad_sanad_factor"), q("nagad_bank")});
    insert(*next, q("nagad_bank"), {{q("company"), 1}, {q("serial"), 1}, {q("bank"), q(" ملت ")}, {q("shoab"), q("")},
                                    {q("num_hasab"), q("7")}});
    struct linked {
        qint64 serial;
        int kind;
        const char *date, *zavlin, *kharid;
        int year, no_kharid_zavlin;
        qint64 amount;
    };
    const linked cases[] = {
        {200, 1, "1403/01/15", "F1", "", -1, 0, 900},   // a receipt on this year's F1
        {201, 2, "1403/01/16", "", "3", -1, 0, 250},    // a payment on this year's purchase 3
        {202, 1, "1403/01/17", "F1", "", 0, 0, 80},     // next year's own F1: left out
        {203, 1, "1403/01/18", "F5", "", -1, 0, 60},    // no open document of the person: left out
        {204, 1, "1403/03/01", "F1", "", -1, 0, 40},    // after the statement date: left out
    };
    for (const linked& l : cases) {
        insert(*next, q("nagad_sanad"),
               {{q("company"), 1}, {q("serial"), l.serial}, {q("no_sanad"), l.kind}, {q("situation"), 0},
                {q("final"), q("1")}, {q("batel"), 0}, {q("date"), q(l.date)}, {q("person"), q("10")}, {q("bank"), 1},
                {q("no"), q("نقد")}, {l.kind == 1 ? q("money_res") : q("money_pay"), l.amount}});
        insert(*next, q("nagad_sanad_factor"),
               {{q("company"), 1}, {q("serial"), l.serial}, {q("no_sanad"), l.kind}, {q("number_check"), q("")},
                {q("zavlin"), q(l.zavlin)}, {q("kharid"), q(l.kharid)}, {q("year"), l.year},
                {q("no_kharid_zavlin"), l.no_kharid_zavlin}, {q("amount"), l.amount}});
    }
    accounting::statement_options o;
    o.person = q("10");
    o.date = q("1403/02/01");
    for (bool by_person : {false, true}) {
        SCOPED_TRACE(by_person);
        o.by_person = by_person;
        const db::row_set without = accounting::statement_treasury(accounting::buyer_statement(conn(), 1, o));
        const db::row_set with = accounting::statement_treasury(accounting::buyer_statement(conn(), 1, o, next.get()));
        ASSERT_EQ(with.record_count(), without.record_count() + 2);
        const int last = with.record_count() - 1;
        EXPECT_EQ(with.value_at(last - 1, q("sanad")).toLongLong(), 200);
        EXPECT_EQ(with.value_at(last - 1, q("credit")).toDouble(), 900);
        EXPECT_EQ(with.value_at(last - 1, q("zavlin")).toString(), q("F1"));
        EXPECT_EQ(with.value_at(last - 1, q("bank_name")).toString(), q("ملت,,7"));
        EXPECT_EQ(with.value_at(last, q("sanad")).toLongLong(), 201);
        EXPECT_EQ(with.value_at(last, q("debit")).toDouble(), 250);
        EXPECT_EQ(with.value_at(last, q("kharid")).toString(), q("3"));
        // Each keeps its block's numbering after this year's rows of the block.
        EXPECT_GT(with.value_at(last - 1, q("serial")).toLongLong(), 5 * accounting::statement_block_width);
        EXPECT_LT(with.value_at(last - 1, q("serial")).toLongLong(), 6 * accounting::statement_block_width);
        EXPECT_GT(with.value_at(last, q("serial")).toLongLong(), 6 * accounting::statement_block_width);
    }
}

TEST_P(buyer_statement_test, amounts_past_32_bits_and_fractions_keep_their_values_and_kinds) {
    db::connection& c = conn();
    // Invoice F7 of 05/08: a line of 3,000,000,000,005 less 5 at a fee with a fraction, an
    // addition of 4,000,000,000, and a cash receipt of 5,000,000,000 settling it.
    add_document(c, 7, 1, 3000000000005, 3000000000005, {{q("factor"), q("F7")}, {q("date"), q("1402/05/08")}});
    add_line(c, 7, 1, 1, 3000000000005, {{q("fee"), 1500000000002.5}, {q("takhfif"), 5}});
    apply_addition(c, 7, 1, q("A"), 4000000000);
    treasury(120, 1, 0, q("1402/05/08"), {{q("money_res"), qint64(5000000000)}});
    link(120, 1, {}, {{q("zavlin"), q("F7")}, {q("amount"), qint64(5000000000)}});
    const db::row_set all = statement();
    ASSERT_GE(all.record_count(), 4);
    const int last = all.record_count() - 1;
    // The last four rows, after a balance of 4,600: F7's header, its addition, its line and the
    // receipt. Whole amounts are integers, a fraction stays a real number.
    const struct {
        int row;
        const char* column;
        QVariant value;
    } cases[] = {
        {last - 3, "radif", qint64(8)},
        {last - 3, "mandeh", qint64(0)},
        {last - 2, "debit", qint64(4000000000)},
        {last - 2, "mandeh", qint64(4000004600)},
        {last - 1, "debit", qint64(3000000000000)},
        {last - 1, "fee", 1500000000002.5},
        {last - 1, "mandeh", qint64(3004000004600)},
        {last, "radif", qint64(9)},
        {last, "credit", qint64(5000000000)},
        {last, "sum_res", qint64(5000000000)},
        {last, "mandeh", qint64(2999000004600)},
    };
    for (const auto& k : cases) {
        const QVariant v = all.value_at(k.row, QString::fromLatin1(k.column));
        EXPECT_EQ(v.typeId(), k.value.typeId()) << k.row << ' ' << k.column;
        EXPECT_EQ(v, k.value) << k.row << ' ' << k.column;
    }
}

TEST_P(buyer_statement_test, documents_and_lines_in_their_order_however_they_were_written) {
    db::connection& c = conn();
    // On 05/09: invoice 9 with its lines written 3, 1, 2, then invoice 8; a return of this year's
    // sale (kind 7, serial 12) written before one of an earlier year's (kind 5, serial 11).
    add_document(c, 9, 1, 60, 60, {{q("factor"), q("F9")}, {q("date"), q("1402/05/09")}});
    for (const int radif : {3, 1, 2}) add_line(c, 9, 1, radif, 10 * radif, {{q("quantity"), 1}, {q("fee"), 10 * radif}});
    add_document(c, 8, 1, 100, 100, {{q("factor"), q("F8")}, {q("date"), q("1402/05/09")}});
    add_line(c, 8, 1, 1, 100, {{q("quantity"), 1}, {q("fee"), 100}});
    add_document(c, 12, 7, -500, -500, {{q("factor"), q("F1")}, {q("date"), q("1402/05/09")}});
    add_line(c, 12, 7, 1, -500, {{q("quantity"), -1}, {q("fee"), 500}});
    add_document(c, 11, 5, -1000, -1000, {{q("factor"), q("F0")}, {q("date"), q("1402/05/09")}});
    add_line(c, 11, 5, 1, -1000, {{q("quantity"), -1}, {q("fee"), 1000}});
    const db::row_set all = statement();
    QStringList rows;
    for (int i = 0; i < all.record_count(); ++i) {
        if (all.value_at(i, q("date1")).toString() != q("1402/05/09")) continue;
        rows << (all.value_at(i, q("radif")).toLongLong() != 0
                     ? all.value_at(i, q("attach")).toString()
                     : all.value_at(i, q("debit")).toString() + q("/") + all.value_at(i, q("credit")).toString());
    }
    EXPECT_EQ(rows, (QStringList{q(" فاكتور فروش بشماره F8 بسريال  8 بمبلغ 100"), q("100/0"),
                                 q(" فاكتور فروش بشماره F9 بسريال  9 بمبلغ 60"), q("10/0"), q("20/0"), q("30/0"),
                                 q(" برگشت فاكتور فروش بشماره F0 بسريال  11"), q("0/1000"),
                                 q(" برگشت فاكتور فروش بشماره F1 بسريال  12"), q("0/500")}));
}

// A purchase invoice whose line 1 is not selected lists its other lines under the date the
// block before left: the sales-return block's last document, or none when that block is empty
// (the sales blocks start without a date even when they have no lines).
TEST_P(buyer_statement_test, a_purchase_line_without_its_first_line_takes_the_date_the_returns_left) {
    db::connection& c = conn();
    c.exec(q("DELETE FROM sale_book_radif WHERE serial = 3 AND no_sanad = 2"));
    c.exec(q("DELETE FROM sale_book WHERE serial = 3 AND no_sanad = 2"));
    add_document(c, 13, 2, 777, 777, {{q("factor"), q("K13")}, {q("date"), q("1402/05/04")}});
    add_line(c, 13, 2, 2, 777, {{q("quantity"), 1}, {q("fee"), 777}});
    auto orphan_date = [&] {
        const db::row_set all = statement();
        for (int i = 0; i < all.record_count(); ++i)
            if (all.value_at(i, q("credit")).toDouble() == 777) return all.value_at(i, q("date1")).toString();
        return q("none");
    };
    EXPECT_EQ(orphan_date(), q("1402/05/03"));
    c.exec(q("DELETE FROM sale_book_radif WHERE serial = 2 AND no_sanad = 7"));
    c.exec(q("DELETE FROM sale_book WHERE serial = 2 AND no_sanad = 7"));
    EXPECT_EQ(orphan_date(), QString());
}

TEST_P(buyer_statement_test, persons_with_documents) {
    const db::row_set persons = accounting::statement_persons(conn(), 1);
    QStringList codes;
    for (int i = 0; i < persons.record_count(); ++i) codes << persons.value_at(i, q("person")).toString().trimmed();
    // 10 has documents; 20 a treasury document (the cheque passed on).
    EXPECT_EQ(codes, (QStringList{q("10"), q("20")}));
}

ZAVLIN_BOTH_BACKENDS(buyer_statement_test);

// The running balance and the totals are worked out as exact decimals: tenths that binary numbers
// cannot hold come back to nothing, and rials beyond 2^53 keep their last digit.
TEST(buyer_statement_balance, running_balance_and_totals_are_exact) {
    const struct {
        const char* radif;
        const char* debit;
        const char* credit;
        const char* mandeh;
    } cases[] = {{"1", "0.1", "0", "0.1"},
                 {"0", "0.2", "0", "0.3"},
                 {"0", "0", "0.3", "0"},
                 {"1", "9007199254740993", "0", "9007199254740993"}};
    std::vector<QVector<QVariant>> rows;
    for (const auto& c : cases) rows.push_back({q(c.radif), q(c.debit), q(c.credit), QVariant()});
    const db::row_set balanced = accounting::number_and_balance(
        db::row_set({q("radif"), q("debit"), q("credit"), q("mandeh")}, std::move(rows)));
    for (int i = 0; i < balanced.record_count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(balanced.value_at(i, q("mandeh")).toString(), q(cases[i].mandeh));
    }
    const accounting::statement_totals t = accounting::statement_sums(balanced);
    EXPECT_EQ(t.debit.decimal_text(), q("9007199254740993.3"));
    EXPECT_EQ(t.credit.decimal_text(), q("0.3"));
}

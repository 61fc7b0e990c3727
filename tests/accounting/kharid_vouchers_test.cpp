// The purchase and purchase-return voucher generators against a small company worked by hand,
// on both back-ends: the lines of the three methods, the post with its stamps and usage-log
// rows, and what a refused or failing post leaves behind.

#include <gtest/gtest.h>

#include <optional>

#include "accounting/kharid_voucher_build.h"
#include "accounting/receivables_query.h"
#include "accounting/voucher_generators.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"
#include "voucher_lines.h"

using masterdata_test::count;
using namespace vouchers_test;

namespace {

// The opener's rows: (serial, line) pairs as the purchase book lists them, or whole documents.
db::row_set listed_lines(const std::vector<std::pair<qint64, int>>& lines) {
    // The values of a row are found by column name, so they must stand in the same order as the
    // names given to the row set below.
    std::vector<QVector<QVariant>> rows;
    for (const auto& [serial, radif] : lines) rows.push_back({serial, radif});
    return db::row_set({QStringLiteral("serial"), QStringLiteral("radif")}, std::move(rows));
}
// A list without a `radif` column stands for whole documents: return 3, listed this way, still
// gives its item line in method 2.
db::row_set listed_documents(const std::vector<qint64>& serials) {
    std::vector<QVector<QVariant>> rows;
    for (qint64 s : serials) rows.push_back({s});
    return db::row_set({QStringLiteral("serial")}, std::move(rows));
}

// gtest runs SetUp before each test, so each one starts from the two purchase invoices entered
// here. Their amounts are the base of the worked figures below; a change to one of them shifts the
// expected lines, the summary and the control list together.
class kharid_vouchers_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp only leaves that function. Without this return the code
        // below would go on to use the connection of a test that is being skipped.
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {QStringLiteral("kharid_setup"), QStringLiteral("kharid_carbar_control")});
        // Purchase intermediary 402-01/7001, return intermediary 403-01/6001, vendors 101-01.
        insert(c, QStringLiteral("kharid_setup"),
               {{QStringLiteral("company"), 1}, {QStringLiteral("moein1"), QStringLiteral("402-01")},
                {QStringLiteral("taf1"), QStringLiteral("7001")}, {QStringLiteral("moein2"), QStringLiteral("403-01")},
                {QStringLiteral("taf2"), QStringLiteral("6001")}, {QStringLiteral("moein3"), QStringLiteral("101-01")},
                {QStringLiteral("taf_person"), 0}});
        // Item A1: cost account 402-01/7001 (method 2), purchase account 403-01/6001 (method 3).
        c.exec(QStringLiteral("UPDATE stock_part SET moein1 = '402-01', taf1 = '7001', moein6 = '403-01', taf6 = '6001' "
                              "WHERE %1 = 'A1'")
                   .arg(c.sql().quote(QStringLiteral("number"))));
        // A value-added item: 9 %, of which 6 go to the levy account; a plain item.
        add_addition_item(c, QStringLiteral("1"),
                          {{QStringLiteral("arzesh"), 1}, {QStringLiteral("percent_add"), 9}, {QStringLiteral("zarib24"), 6},
                           {QStringLiteral("moein"), QStringLiteral("201-01")}, {QStringLiteral("moein1"), QStringLiteral("202-01")},
                           {QStringLiteral("moein2"), QStringLiteral("204-01")}, {QStringLiteral("moein3"), QStringLiteral("205-01")}});
        // For the value-added item a purchase posts to `moein` and `moein1` and a return to
        // `moein2` and `moein3`. A plain item has no second share, so one account for each side is
        // enough.
        add_addition_item(c, QStringLiteral("2"),
                          {{QStringLiteral("arzesh"), 0}, {QStringLiteral("moein"), QStringLiteral("201-01")},
                           {QStringLiteral("moein2"), QStringLiteral("204-01")}});
        // Invoice 1: lines 600 + 400, value-added tax 90 (60 levy, 30 tax), final 1,090, own account.
        add_document(c, 1, 2, 1000, 1090, {{QStringLiteral("moein"), QStringLiteral("101-01")}, {QStringLiteral("in_out"), QStringLiteral("خريد")}});
        // The two lines must add up to the header's gross of 1,000. Method 1 debits the gross,
        // method 3 debits the lines, and both set them against the same final amount.
        add_line(c, 1, 2, 1, 600);
        add_line(c, 1, 2, 2, 400);
        // The levy part is the amount times `zarib24` over `percent_add`: 90 × 6 / 9 = 60. The tax
        // account gets what is left, 30.
        apply_addition(c, 1, 2, QStringLiteral("1"), 90);
        // Invoice 2: one line of 500, a deduction of 50, final 450, no account of its own.
        add_document(c, 2, 2, 500, 450, {{QStringLiteral("in_out"), QStringLiteral("خريد")}});
        add_line(c, 2, 2, 1, 500);
        // The sign of the amount picks the side: a positive addition is debited on a purchase,
        // this negative one is credited as 50.
        apply_addition(c, 2, 2, QStringLiteral("2"), -50);
    }

    // Reads the listed documents and the settings and builds the draft without writing anything.
    // The `false` given to the read asks for purchases, where the return test passes true; the 3
    // is the width at which 402-01 is cut into 402 and 01.
    accounting::draft_voucher build(int method, const db::row_set& listed) {
        return accounting::build_kharid_draft(accounting::read_kharid_sources(conn(), 1, listed, false),
                                              accounting::read_kharid_voucher_settings(conn(), 1), method, false, 3);
    }

    // What a post needs besides the draft. The first and last listed serials end up in the
    // usage-log text ("from 1 to 2"), so they have to match the list the draft was built from. The
    // same right serves for posting purchases and returns.
    accounting::generator_context context(qint64 first, qint64 last) {
        accounting::generator_context g;
        g.company = 1;
        g.user_name = QStringLiteral("آزمون");
        g.user_serial = 7;
        g.setup = accounting::read_voucher_setup(conn(), 1);
        g.first_listed = first;
        g.last_listed = last;
        g.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_KHARID_SODOR_SANAD")});
        return g;
    }

    // One figure for what a post can leave behind: vouchers, their lines, the usage logs, the
    // saved vouchers and the invoices that carry a link. A test that compares it before and after
    // must first undo its own marks, and each table named here must exist when it is called.
    int written_rows() {
        db::connection& c = conn();
        return count(c, QStringLiteral("hasab_sanad")) + count(c, QStringLiteral("hasab_sanad_radif")) +
               count(c, QStringLiteral("kharid_carbar_control")) + count(c, QStringLiteral("hasab_carbar_control")) +
               count(c, QStringLiteral("hasab_sanad_save")) +
               c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE hasab <> 0 OR hasab_return <> 0")).toInt();
    }
};

// One row per invoice line, so invoice 1 stands here twice. The read must still take it as one
// document, or methods 1 and 3 would post its header amounts twice.
const db::row_set book = listed_lines({{1, 1}, {1, 2}, {2, 1}});

// The documents are read in blocks, each reported before it is read; a throw from the report
// (the stop button) ends the read, which has written nothing.
TEST_P(kharid_vouchers_test, the_read_reports_each_block_first_and_a_stop_ends_it) {
    std::vector<std::pair<qint64, qint64>> told;
    // The total in the report counts documents, not list rows: three rows give two documents, read
    // in a single block that is announced as 0 of 2.
    const auto docs = accounting::read_kharid_sources(conn(), 1, book, false,
                                                      [&](qint64 done, qint64 total) { told.emplace_back(done, total); });
    EXPECT_EQ(docs.size(), 2u);
    EXPECT_EQ(told, (std::vector<std::pair<qint64, qint64>>{{0, 2}}));
    // A local type with no base class: it can only reach the test if the read lets a foreign
    // exception through as it is, neither swallowed nor wrapped.
    struct stop_here {};
    EXPECT_THROW(accounting::read_kharid_sources(conn(), 1, book, false, [](qint64, qint64) { throw stop_here{}; }),
                 stop_here);
    EXPECT_EQ(written_rows(), 0);
}

TEST_P(kharid_vouchers_test, the_three_methods_worked_by_hand) {
    // Method 1: per invoice the intermediary debit (gross), the vendor credit (final), then the
    // additions: the value-added 90 split 60 / 30 and debited, the deduction credited.
    const accounting::draft_voucher one = build(1, book);
    // Each expected line gives account, detail, centre, debit, credit and source invoice. Both
    // sides come to 1,590: 1,000 + 60 + 30 + 500 against 1,090 + 450 + 50.
    expect_lines(one, {{"402-01", "7001", "", 1000, 0, 1},
                       {"101-01", "5001", "", 0, 1090, 1},
                       {"201-01", "", "", 60, 0, 1},
                       {"202-01", "", "", 30, 0, 1},
                       {"402-01", "7001", "", 500, 0, 2},
                       {"101-01", "5001", "", 0, 450, 2},  // no account of its own: the settings' vendor account
                       {"201-01", "", "", 0, 50, 2}});
    EXPECT_TRUE(accounting::totals(one.rows).balanced());
    // Seven lines but four entries: the split value-added tax makes two lines out of one addition
    // row and is counted once.
    EXPECT_EQ(one.taken, (std::vector<qint64>{1, 1, 2, 2}));  // each invoice and each addition row
    // The 1 is the serial and the 101 the printed number of the invoice. The texts are compared
    // character by character, so the leading and doubled blanks are part of them.
    EXPECT_EQ(one.rows[0].desc,
              QStringLiteral(" خريد  طي سريال و فاكتور شماره  1 و 101 بمورخ 1402/05/10 از احمدي علي"));
    EXPECT_EQ(one.rows[2].desc, QStringLiteral("خريد طي سريال فاکتور شماره  1 بمورخ 1402/05/10 به احمدي علي"));
    EXPECT_EQ(one.rows[0].number3, QStringLiteral("402"));
    EXPECT_EQ(one.rows[0].number4, QStringLiteral("01"));

    // Method 2: an item debit and a vendor credit per listed line, no addition lines; the vendor
    // account is the invoice's own, empty for invoice 2.
    const accounting::draft_voucher two = build(2, book);
    // With the additions left out, each pair balances by itself and the vendor of invoice 1 is
    // credited with 600 + 400 = 1,000 instead of the final 1,090. The item's centre is carried on
    // both lines of the pair.
    expect_lines(two, {{"402-01", "7001", "01", 600, 0, 1},
                       {"101-01", "5001", "01", 0, 600, 1},
                       {"402-01", "7001", "01", 400, 0, 1},
                       {"101-01", "5001", "01", 0, 400, 1},
                       {"402-01", "7001", "01", 500, 0, 2},
                       {"", "5001", "01", 0, 500, 2}});
    EXPECT_EQ(two.rows[0].desc, QStringLiteral("خريد طي فاکتور شماره101 بمورخ 1402/05/10 از احمدي علي"));

    // Method 3: the vendor and addition lines of all invoices first, then all item lines.
    const accounting::draft_voucher three = build(3, book);
    // The debit goes to the item's purchase account, 403-01/6001, in place of the intermediary of
    // method 1. The total is again 1,590 on each side: 90 of additions and 1,500 of item lines
    // against 1,540 for the vendors and the deduction of 50.
    expect_lines(three, {{"101-01", "5001", "", 0, 1090, 1},
                         {"201-01", "", "", 60, 0, 1},
                         {"202-01", "", "", 30, 0, 1},
                         {"101-01", "5001", "", 0, 450, 2},
                         {"201-01", "", "", 0, 50, 2},
                         {"403-01", "6001", "01", 600, 0, 1},
                         {"403-01", "6001", "01", 400, 0, 1},
                         {"403-01", "6001", "01", 500, 0, 2}});
    EXPECT_TRUE(accounting::totals(three.rows).balanced());

    // A book listing only the first line of invoice 1 gives only that line in method 2.
    EXPECT_EQ(build(2, listed_lines({{1, 1}})).rows.size(), 2u);
}

TEST_P(kharid_vouchers_test, value_added_shares_and_marked_plain_additions) {
    db::connection& c = conn();
    // A value-added item without a percentage: no levy line, all to the tax account; a marked
    // plain addition gives no line; halves of the levy share go to the even neighbour.
    add_addition_item(c, QStringLiteral("3"),
                      {{QStringLiteral("arzesh"), 1}, {QStringLiteral("percent_add"), 0}, {QStringLiteral("zarib24"), 3},
                       {QStringLiteral("moein"), QStringLiteral("201-01")}, {QStringLiteral("moein1"), QStringLiteral("202-01")}});
    // A levy of 1 out of 2 percent halves the amount, so each odd amount ends in a tie and shows
    // which way it is rounded.
    add_addition_item(c, QStringLiteral("4"),
                      {{QStringLiteral("arzesh"), 1}, {QStringLiteral("percent_add"), 2}, {QStringLiteral("zarib24"), 1},
                       {QStringLiteral("moein"), QStringLiteral("201-01")}, {QStringLiteral("moein1"), QStringLiteral("202-01")}});
    // The final amount stays at 100 whatever is added below, so this draft does not balance. Only
    // the way the additions are split is under test.
    add_document(c, 5, 2, 100, 100);
    add_line(c, 5, 2, 1, 100);
    // With a percentage of 0 there is nothing to divide by, so the levy share must be taken as
    // none before any division; the 1,000 goes to 202-01 whole.
    apply_addition(c, 5, 2, QStringLiteral("3"), 1000);
    // Written straight into the table because the row needs its `tik` mark. The 70 must not show
    // up among the expected lines.
    insert(c, QStringLiteral("sale_sanad_add_menus"),
           {{QStringLiteral("company"), 1}, {QStringLiteral("factor"), 5}, {QStringLiteral("no_sanad"), 2},
            {QStringLiteral("serial"), QStringLiteral("2")}, {QStringLiteral("amount"), 70}, {QStringLiteral("tik"), 1}});
    apply_addition(c, 5, 2, QStringLiteral("4"), 1);  // share 0.5 → 0
    apply_addition(c, 5, 2, QStringLiteral("4"), 3);  // share 1.5 → 2
    apply_addition(c, 5, 2, QStringLiteral("4"), 5);  // share 2.5 → 2
    const accounting::draft_voucher d = build(1, listed_documents({5}));
    // The last five lines are the additions of 1, 3 and 5. The tax account takes the remainder,
    // not a rounded share of its own, so each addition keeps its total: 0 + 1, 2 + 1 and 2 + 3.
    // Rounding halves up would give a levy of 1, 2 and 3. A levy of 0 gives no line.
    expect_lines(d, {{"402-01", "7001", "", 100, 0, 5},
                     {"101-01", "5001", "", 0, 100, 5},
                     {"202-01", "", "", 1000, 0, 5},
                     {"202-01", "", "", 1, 0, 5},
                     {"201-01", "", "", 2, 0, 5},
                     {"202-01", "", "", 1, 0, 5},
                     {"201-01", "", "", 2, 0, 5},
                     {"202-01", "", "", 3, 0, 5}});
}

TEST_P(kharid_vouchers_test, purchase_voucher_is_posted_numbered_and_stamped) {
    db::connection& c = conn();
    // Posted before to a voucher deleted since: posted again, the link overwritten.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 9 WHERE serial = 2"));
    // The link of 9 on invoice 2 does not hold up the post, because no voucher with `paygir` 9
    // exists. The test of refused posts inserts one, and there the same link stops it.
    const accounting::draft_voucher d = build(1, book);
    const documents::voucher_number n = accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 2), QStringLiteral("نوع اول"),
                                      QStringLiteral("1402/05/20"), d));
    EXPECT_EQ(n.serial, 50);  // the company's first voucher takes `first_sanad`
    // `paygir` is counted apart from the serial. It is the number that links an invoice to its
    // voucher, as the stamps checked below hold 1 and not 50.
    EXPECT_EQ(n.paygir, 1);
    // The column name is quoted through the connection's own SQL dialect, so the same query text
    // serves both back-ends.
    db::row_set h = c.query(QStringLiteral("SELECT station, %1, final, paygir FROM hasab_sanad")
                                .arg(c.sql().quote(QStringLiteral("copy"))));
    ASSERT_EQ(h.record_count(), 1);
    EXPECT_EQ(h.value_at(0, 0).toString(), QStringLiteral("سند خريد"));
    EXPECT_EQ(h.value_at(0, 1).toInt(), 1);
    db::row_set l = c.query(QStringLiteral("SELECT radif, number, kharid, sale, dabir, debit, credit FROM hasab_sanad_radif "
                                           "ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 7);
    // Account and detail are stored in one field with a slash between them; a line without a
    // detail has the account alone, with no slash at the end.
    EXPECT_EQ(l.value_at(0, 1).toString(), QStringLiteral("402-01/7001"));
    EXPECT_EQ(l.value_at(2, 1).toString(), QStringLiteral("201-01"));
    // Row 4 is the first line of invoice 2. A purchase fills `kharid` and leaves `sale` at 0, and
    // `dabir` stays 0 because that mark belongs to returns.
    EXPECT_EQ(l.value_at(4, 2).toLongLong(), 2);  // the source invoice in `kharid`
    EXPECT_EQ(l.value_at(4, 3).toLongLong(), 0);
    EXPECT_EQ(l.value_at(4, 4).toLongLong(), 0);
    // Both invoices carry the new `paygir`, also invoice 2, whose old 9 has been replaced.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 2 AND hasab = 1")).toInt(), 2);
    // The two logs tell the same post in different words: the purchase log speaks of invoices, the
    // ledger log of serials. Hence two expected texts here, while a return writes one text to
    // both.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control")).toString(),
              QStringLiteral(" توليد سند حسابداري به شماره سند  50 و شماره پيگيري  1 از فاكتورهاي شماره  1 تا  2"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT amal FROM kharid_carbar_control")).toString(), QStringLiteral("انتقال"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM hasab_carbar_control")).toString(),
              QStringLiteral(" توليد سند حسابداري به شماره سند  50 و شماره پيگيري  1 از سريالهاي شماره  1 تا  2"));
}

// A line's foreign-currency amount keeps its decimals from the stored invoice through the draft
// to the posted voucher lines (a whole-unit reading posted 12.50 as 12).
TEST_P(kharid_vouchers_test, a_lines_foreign_amount_keeps_its_decimals_to_the_posted_voucher) {
    db::connection& c = conn();
    c.exec(QStringLiteral("UPDATE sale_book_radif SET dollar = 12.5, no_dollar = 'USD' WHERE serial = 1 AND radif = 1"));
    const accounting::draft_voucher d = build(2, listed_lines({{1, 1}}));
    ASSERT_EQ(d.rows.size(), 2u);
    for (const auto& r : d.rows) EXPECT_EQ(r.dollar.format(-1, false), QStringLiteral("12.5"));
    accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 1),
                                                         QStringLiteral("نوع دوم"), QStringLiteral("1402/05/20"), d));
    db::row_set l = c.query(QStringLiteral("SELECT dollar FROM hasab_sanad_radif ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 2);
    // 12.5 has an exact binary form, so a difference here means a lost decimal and not a rounding
    // error of the comparison.
    for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(l.value_at(i, 0).toDouble(), 12.5) << i;
}

TEST_P(kharid_vouchers_test, refused_and_failing_posts_write_nothing) {
    db::connection& c = conn();
    // Taken before the first attempt and compared at the very end, so it covers the refused posts
    // as well as the one that breaks off halfway.
    const int before = written_rows();
    // Method 2 leaves invoice 2's vendor line without an account: refused with its message.
    try {
        accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 2),
                                                             QStringLiteral("نوع دوم"), QStringLiteral("1402/05/20"),
                                                             build(2, book)));
        // Reached only when nothing was thrown. The handler takes refusals alone, so an exception
        // of another kind still fails the test.
        FAIL() << "posted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral("حساب مشخص نشده است .... انتقال اسناد امكان پذير نيست"));
    }
    // An unbalanced draft is refused.
    accounting::draft_voucher d = build(1, book);
    // Drops the 50 credit of invoice 2, which leaves 1,590 debit against 1,540 credit. The
    // remaining lines are valid, so the balance is what refuses the draft.
    d.rows.pop_back();
    EXPECT_THROW(accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 2),
                                                                       QStringLiteral("نوع اول"),
                                                                       QStringLiteral("1402/05/20"), d)),
                 refusal);
    // An invoice another user posted meanwhile (its voucher stands) makes the whole post fail.
    insert(c, QStringLiteral("hasab_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 9},
                                              {QStringLiteral("paygir"), 9}});
    // The link now points to a voucher that exists, which is what makes invoice 2 count as posted.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 9 WHERE serial = 2"));
    try {
        accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 2),
                                                             QStringLiteral("نوع اول"), QStringLiteral("1402/05/20"),
                                                             build(1, book)));
        FAIL() << "posted twice";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), accounting::already_posted_message());
    }
    // Invoice 1 was free to post, but it must not be stamped either: the post takes the whole
    // draft or nothing.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 2 AND hasab = 1")).toInt(), 0);
    // The link and the voucher are taken away again. Otherwise the next post would be refused for
    // them and never reach the missing table, and the final count would be too high.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 0 WHERE serial = 2"));
    c.exec(QStringLiteral("DELETE FROM hasab_sanad WHERE paygir = 9"));
    // A failure after the voucher and the stamps were written (the usage-log table is gone)
    // rolls everything back.
    c.exec(QStringLiteral("DROP TABLE kharid_carbar_control"));
    // The kind of exception depends on the database, so any will do; what counts is the state it
    // leaves.
    EXPECT_ANY_THROW(accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::purchases, context(1, 2), QStringLiteral("نوع اول"),
                                      QStringLiteral("1402/05/20"), build(1, book))));
    // The table has to be back before the count, which reads it.
    masterdata_test::create_tables(c, {QStringLiteral("kharid_carbar_control")});
    EXPECT_EQ(written_rows(), before);
}

TEST_P(kharid_vouchers_test, return_voucher_mirrors_the_purchase_and_stamps_both_columns) {
    db::connection& c = conn();
    // Return 3 (kind 6): negative amounts; gross 1,000, value-added 90, final 1,090.
    add_document(c, 3, 6, -1000, -1090, {{QStringLiteral("in_out"), QStringLiteral("برگشت از خريد")}});
    add_line(c, 3, 6, 1, -1000);
    // The minus sign belongs to the return, not to a deduction: the 90 splits into 60 and 30 as on
    // a purchase and lands on the credit side.
    apply_addition(c, 3, 6, QStringLiteral("1"), -90);
    const accounting::kharid_voucher_settings st = accounting::read_kharid_voucher_settings(c, 1);
    const auto docs = accounting::read_kharid_sources(c, 1, listed_documents({3}), true);
    const accounting::draft_voucher one = accounting::build_kharid_return_draft(docs, st, 1, 3);
    // The stored negative amounts come out as positive ones on the opposite side: the vendor is
    // debited 1,090 against 1,000 + 60 + 30. The intermediary is the return pair of the settings,
    // 403-01/6001.
    expect_lines(one, {{"101-01", "5001", "", 1090, 0, 3},
                       {"403-01", "6001", "", 0, 1000, 3},
                       {"204-01", "", "", 0, 60, 3},
                       {"205-01", "", "", 0, 30, 3}});
    EXPECT_TRUE(one.rows[0].desc.startsWith(QStringLiteral(" برگشت از خريد  طي سريال و فاكتور شماره  3")));
    const accounting::draft_voucher two = accounting::build_kharid_return_draft(docs, st, 2, 3);
    // The return has no account of its own, and method 2 does not fall back on the settings, so
    // the vendor's account stays empty as it does for invoice 2.
    expect_lines(two, {{"", "5001", "01", 1000, 0, 3}, {"402-01", "7001", "01", 0, 1000, 3}});

    const documents::voucher_number n = accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::purchase_returns, context(3, 3),
                                      QStringLiteral("نوع اول"), QStringLiteral("1402/05/20"), one));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT station FROM hasab_sanad")).toString(), QStringLiteral("سند مرجوعي خريد"));
    // The minimum being 1 proves that no line of the voucher lacks the return mark.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MIN(dabir) FROM hasab_sanad_radif")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab_return FROM sale_book WHERE serial = 3")).toLongLong(), n.paygir);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab FROM sale_book WHERE serial = 3")).toLongLong(), n.paygir);
    // The purchases have serials and a table in common with the return, so this guards against a
    // stamp that reaches beyond the kind being posted.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 2 AND hasab <> 0")).toInt(), 0);
    const QString text = QStringLiteral(" توليد سند حسابداري  برگشت از خريد به شماره سند  50 و شماره پيگيري  1 از سريالهاي شماره  3 تا  3");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM kharid_carbar_control")).toString(), text);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM hasab_carbar_control")).toString(), text);
}

TEST_P(kharid_vouchers_test, summary_nets_each_account_and_drops_groups_that_net_to_zero) {
    const accounting::draft_voucher one = build(1, book);
    const std::vector<accounting::draft_row> s =
        accounting::summarise(one.rows, false, accounting::kharid_summary_text(QStringLiteral("1402/01/01"),
                                                                              QStringLiteral("1402/12/29")));
    // 101-01: credit 1,540; 201-01: debit 60 − credit 50 = 10; 202-01 debit 30; 402-01 debit 1,500.
    ASSERT_EQ(s.size(), 4u);
    // The groups come in account order and not in order of appearance: the draft starts with
    // 402-01, which is last here. The 1,540 is 1,090 + 450.
    EXPECT_EQ(s[0].num_hasab, QStringLiteral("101-01"));
    EXPECT_EQ(s[0].credit.rials(), 1540);
    EXPECT_EQ(s[1].debit.rials(), 10);
    EXPECT_EQ(s[2].debit.rials(), 30);
    EXPECT_EQ(s[3].debit.rials(), 1500);
    EXPECT_EQ(s[0].desc, QStringLiteral(" اسناد خريد از تاريخ 1402/01/01 تا 1402/12/29"));
}

TEST_P(kharid_vouchers_test, control_list_of_final_purchase_invoices) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("stock_stock")});
    insert(c, QStringLiteral("stock_stock"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("W1")},
                                              {QStringLiteral("name"), QStringLiteral("انبار")}});
    add_document(c, 3, 2, 700, 700, {{QStringLiteral("batel"), 1}});  // cancelled
    add_document(c, 4, 2, 800, 800, {{QStringLiteral("final"), 0}});  // not final
    add_document(c, 5, 1, 900, 900);                                  // a sales invoice
    add_document(c, 6, 2, 600, 600);
    // NULL is not the same as 0 in the filter: invoice 6 is final and within the dates, yet it is
    // missing from the expected list just like the cancelled one.
    c.exec(QStringLiteral("UPDATE sale_book SET batel = NULL WHERE serial = 6"));  // no cancellation mark
    // With the same warehouse on all the invoices, the warehouse cannot be what separates listed
    // rows from the others.
    c.exec(QStringLiteral("UPDATE sale_book SET stock = 'W1'"));
    // Makes invoice 2 a posted one and gives it the printed number of invoice 1, ready for the two
    // filters at the end.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 5, factor = '101' WHERE serial = 2"));
    accounting::posting_control_filter f;
    f.purchase = true;
    f.date1 = QStringLiteral("1402/05/01");
    f.date2 = QStringLiteral("1402/05/30");
    // Captures the filter by reference, so each call reads the list with the settings as they
    // stand at that moment.
    auto serials = [&] {
        const db::row_set r = accounting::posting_control_list(c, 1, f);
        QList<qint64> out;
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, QStringLiteral("serial")).toLongLong();
        return out;
    };
    EXPECT_EQ(serials(), (QList<qint64>{1, 2}));
    const db::row_set r = accounting::posting_control_list(c, 1, f);
    EXPECT_EQ(r.value_at(0, QStringLiteral("sum_amount")).toLongLong(), 1000);
    EXPECT_EQ(r.value_at(0, QStringLiteral("no_sanad")).toInt(), 2);  // opens the purchase invoice
    f.posted = false;
    EXPECT_EQ(serials(), (QList<qint64>{1}));
    // `posted` is still false at this point, yet the posted invoice 2 is listed: the search for
    // repeated numbers looks at invoices whatever their posting state.
    f.repeated = true;  // both carry the number 101
    EXPECT_EQ(serials(), (QList<qint64>{1, 2}));
}

// The list read as its screen reads it, a first page with the count and then page after page
// after the last row read, gives the rows and the count of the whole read, every filter and
// both sides.
TEST_P(kharid_vouchers_test, the_control_list_read_by_pages_is_the_whole_list) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("stock_stock")});
    insert(c, QStringLiteral("stock_stock"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), QStringLiteral("W1")},
                                              {QStringLiteral("name"), QStringLiteral("انبار")}});
    // Invoices of both sides, some posted or issued, printed numbers repeated, one of another
    // date, one cancelled, serials out of their dates' order.
    for (qint64 serial = 10; serial < 40; ++serial) {
        const int kind = serial % 3 == 0 ? 2 : 1;
        // Seven printed numbers shared by thirty invoices give the repeats. Dates fall as serials
        // rise, 11 on 05/29 and 39 on 05/01, padded to two digits so that they sort as text. Every
        // fifth serial falls on 04/10, so with small pages a page ends between rows of the same
        // date, where a continuation by date alone would skip or repeat rows.
        add_document(c, serial, kind, serial * 10, serial * 11,
                     {{QStringLiteral("factor"), QString::number(100 + serial % 7)},
                      {QStringLiteral("date"), serial % 5 == 0 ? QStringLiteral("1402/04/10") : QStringLiteral("1402/05/%1").arg(40 - serial, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("hasab"), serial % 4 == 0 ? 9 : 0},
                      {QStringLiteral("sanad_stock"), serial % 6 == 0 ? 3 : 0},
                      {QStringLiteral("batel"), serial == 17 ? 1 : 0}});
    }
    c.exec(QStringLiteral("UPDATE sale_book SET stock = 'W1'"));
    // An empty `posted` or `issued` leaves that state out of the filter; false is a condition of
    // its own and asks for the invoices without the mark.
    struct filter_case {
        const char* what;
        bool purchase, repeated;
        std::optional<bool> posted, issued;
    };
    const filter_case cases[] = {
        {"sales", false, false, {}, {}},       {"purchases", true, false, {}, {}},
        {"unposted", false, false, false, {}}, {"posted and not issued", false, false, true, false},
        {"repeated", false, true, {}, {}},     {"repeated purchases", true, true, {}, {}},
    };
    const auto listed = [](const db::row_set& r) { return test_db::row_texts(r); };
    for (const filter_case& fc : cases) {
        SCOPED_TRACE(fc.what);
        accounting::posting_control_filter f;
        f.purchase = fc.purchase;
        f.repeated = fc.repeated;
        f.posted = fc.posted;
        f.issued = fc.issued;
        f.date1 = QStringLiteral("1402/04/01");
        f.date2 = QStringLiteral("1402/05/30");
        const db::row_set whole = accounting::posting_control_list(c, 1, f);
        // More than two rows are needed for the page sizes 1 and 2 to have a next page at all; a
        // size of 500 takes the list in one go.
        ASSERT_GT(whole.record_count(), 2);
        for (const int page : {1, 2, 500}) {
            SCOPED_TRACE(page);
            const accounting::posting_control_page first = accounting::posting_control_first_page(c, 1, f, page);
            EXPECT_EQ(first.count, whole.record_count());
            EXPECT_EQ(first.rows.columns(), whole.columns());
            // `read` gathers the pages, while `last` holds the latest one, whose final row tells
            // the next read where to go on.
            db::row_set read = first.rows, last = first.rows;
            // The count from the first page ends the loop. The limit of 100 is well above the rows
            // entered here, so it only stops a read that never gets to the count.
            for (int guard = 0; guard < 100 && read.record_count() < first.count; ++guard) {
                last = accounting::posting_control_after(c, 1, f, last, read.record_count(), page);
                // An empty page before the count is reached ends the test at once, since the next
                // read would have no last row to continue from.
                ASSERT_GT(last.record_count(), 0);
                for (int i = 0; i < last.record_count(); ++i) read.add_row(last.row_at(i));
            }
            EXPECT_EQ(listed(read), listed(whole));
            // The rest at once after the first page.
            const db::row_set rest =
                accounting::posting_control_after(c, 1, f, first.rows, first.rows.record_count(), -1);
            // A page size of −1 means no limit. With a first page of 500 the rest is empty, and
            // the two parts together must still make up the whole list.
            EXPECT_EQ(listed(first.rows) + listed(rest), listed(whole));
        }
    }
}

}  // namespace

// The TEST_P cases have no parameter of their own; this line supplies the back-ends they run on.
ZAVLIN_BOTH_BACKENDS(kharid_vouchers_test);

// The sales, return and legal-deduction voucher generators against a small company, on both
// back-ends: the generated lines, the post with its stamps, and what a refused or failing post
// leaves behind.

#include <gtest/gtest.h>

#include <QList>
#include <functional>

#include "accounting/legal_deductions.h"
#include "accounting/sale_voucher_build.h"
#include "accounting/voucher_generators.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "platform/db/row_set.h"
#include "platform/db/value_text.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"
#include "voucher_lines.h"

using masterdata_test::count;
using namespace vouchers_test;

namespace {

// A user who may change sales data.
rights_guard may_change() { return rights_guard(QSet<QString>{QStringLiteral("MENU_SALE_UPDATEABLE")}); }

// Runs the sales, return and legal-deduction generators on a small company held in a real
// database, once per back-end. A typical test adds documents, drafts a voucher from them, posts
// the draft with `context`, then reads the tables back. Drafting comes before posting, since the
// post takes the draft's rows and stamps its source documents. `voucher_rows` is taken before and
// after an attempt to show that a refused or failing post left no row. Since the helpers read
// through `conn()`, they see whatever a test has changed by plain SQL just before.
class sales_vouchers_test : public test_db::backend_test {
protected:
    // The base set-up comes first because `conn()` is used right after it. A skip raised inside
    // the base ends just that function, so `IsSkipped()` has to be asked here; without it the
    // company would be created for a back-end that is not being run.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        create_company(conn());
        // A value-added-tax item: 9 %, of which 6 go to the levy account.
        add_addition_item(conn(), QStringLiteral("1"),
                          {{QStringLiteral("arzesh"), 1}, {QStringLiteral("percent_add"), 9}, {QStringLiteral("zarib24"), 6},
                           {QStringLiteral("moein"), QStringLiteral("201-01")}, {QStringLiteral("moein1"), QStringLiteral("202-01")},
                           {QStringLiteral("moein2"), QStringLiteral("204-01")}, {QStringLiteral("moein3"), QStringLiteral("205-01")}});
        // A plain item (transport), with its return account.
        add_addition_item(conn(), QStringLiteral("2"),
                          {{QStringLiteral("arzesh"), 0}, {QStringLiteral("moein"), QStringLiteral("201-01")},
                           {QStringLiteral("moein2"), QStringLiteral("204-01")}});
    }

    // Drafts sales invoices straight from the database: sources and settings are read again on
    // each call, so an UPDATE made between two calls shows in the next draft. The serials may be
    // unordered or repeated. Each document gets the same serial text, whose last six characters,
    // "456789", are what the `mquvan` option puts on the debit lines.
    accounting::draft_voucher build_sales(const std::vector<qint64>& serials, int layout, bool mquvan = false) {
        std::vector<accounting::listed_document> listed;
        for (qint64 s : serials) listed.push_back({s, QStringLiteral("SN-123456789")});
        return accounting::build_sale_draft(accounting::read_sale_sources(conn(), 1, listed),
                                            accounting::read_sale_voucher_settings(conn(), 1), layout, mquvan, 3);
    }

    // What a post needs besides the draft. `first` and `last` end up in the usage-log text ("from
    // 1 to 1"), and the one right granted is that of issuing sales vouchers; a test that wants a
    // refusal replaces `rights` afterwards. The set-up is read on each call, so the tables must
    // exist.
    accounting::generator_context context(qint64 first, qint64 last) {
        accounting::generator_context g;
        g.company = 1;
        g.user_name = QStringLiteral("آزمون");
        g.user_serial = 7;
        g.setup = accounting::read_voucher_setup(conn(), 1);
        g.first_listed = first;
        g.last_listed = last;
        g.rights = rights_guard(QSet<QString>{QStringLiteral("MENU_SALE_SODOR_SANAD")});
        return g;
    }

    // One sum over the voucher headers, their lines, both usage logs and the saved-action table.
    // Rows of `sale_book` are not counted, so the stamps on the documents have to be checked
    // separately.
    int voucher_rows() {
        return count(conn(), QStringLiteral("hasab_sanad")) + count(conn(), QStringLiteral("hasab_sanad_radif")) +
               count(conn(), QStringLiteral("sale_carbar_control")) + count(conn(), QStringLiteral("hasab_carbar_control")) +
               count(conn(), QStringLiteral("hasab_sanad_save"));
    }
};

// The same two invoices go through three layouts, so differences between the expected tables come
// from the layout or its options. The columns of an expected line are account, detail, centre,
// debit, credit and source serial.
TEST_P(sales_vouchers_test, sales_draft_in_the_first_second_and_eighth_layouts) {
    db::connection& c = conn();
    // Invoice 1: gross 1,000, final 1,090 with a tax of 90 (60 levy, 30 tax).
    add_document(c, 1, 1, 1000, 1090);
    add_line(c, 1, 1, 1, 1000);
    apply_addition(c, 1, 1, QStringLiteral("1"), 90);
    // Invoice 2: prepayment 200, a line of 400 on an item with its own revenue account, a
    // deduction of -50 and an agent.
    add_document(c, 2, 1, 1000, 1040,
                 {{QStringLiteral("pish_par"), 200}, {QStringLiteral("person_sale"), QStringLiteral("20")}});
    // The two lines, 600 and 400, make up the gross of 1,000. With the tax of 90 and the deduction
    // of 50 that gives the final 1,040, which is what lets the draft balance.
    add_line(c, 2, 1, 1, 600);
    add_line(c, 2, 1, 2, 400, {{QStringLiteral("part"), QStringLiteral("B1")}});
    apply_addition(c, 2, 1, QStringLiteral("1"), 90);
    apply_addition(c, 2, 1, QStringLiteral("2"), -50);

    // The serials are passed out of order and with 1 twice. The draft must still hold each invoice
    // once, in serial order; a repeated invoice would double its revenue and the buyer's debt.
    const accounting::draft_voucher one = build_sales({2, 1, 1}, 1);
    // The tax of 90 is split by 6 of 9 parts: 60 to the levy account and 30 to the tax account.
    // The addition of -50 becomes a debit of 50 on its account and not a negative credit. Invoice
    // 2 thus has debits of 1,040 + 50 and credits of 1,000 + 60 + 30, both 1,090. This layout
    // ignores the own revenue account of item B1.
    expect_lines(one, {{"101-01", "5001", "", 1090, 0, 1},
                       {"401-01", "6001", "01", 0, 1000, 1},
                       {"201-01", "", "", 0, 60, 1},
                       {"202-01", "", "", 0, 30, 1},
                       {"101-01", "5001", "", 1040, 0, 2},
                       {"401-01", "6001", "01", 0, 1000, 2},
                       {"201-01", "", "", 0, 60, 2},
                       {"202-01", "", "", 0, 30, 2},
                       {"201-01", "", "", 50, 0, 2}});
    EXPECT_EQ(one.taken, (std::vector<qint64>{1, 2}));
    EXPECT_TRUE(accounting::totals(one.rows).balanced());
    const accounting::draft_row& first = one.rows[0];
    EXPECT_EQ(first.desc, QStringLiteral("فروش طي فاکتور شماره101 بمورخ 1402/05/10 به احمدي علي"));
    EXPECT_EQ(first.date, QStringLiteral("1402/06/10"));
    EXPECT_EQ(first.number3, QStringLiteral("101"));
    EXPECT_EQ(first.number4, QStringLiteral("01"));

    // Layout 2: prepayment to the settings' account, the item's own revenue line.
    const accounting::draft_voucher two = build_sales({2}, 2);
    // The buyer's 1,040 is divided into the prepayment of 200 and the remaining 840, and revenue
    // into 400 on the item's own account and 600 on the general one. The line on the item's own
    // account carries no centre. Both sides still come to 1,090.
    expect_lines(two, {{"103-01", "5001", "", 200, 0, 2},
                       {"101-01", "5001", "", 840, 0, 2},
                       {"402-01", "7001", "", 0, 400, 2},
                       {"401-01", "6001", "01", 0, 600, 2},
                       {"201-01", "", "", 0, 60, 2},
                       {"202-01", "", "", 0, 30, 2},
                       {"201-01", "", "", 50, 0, 2}});
    EXPECT_TRUE(accounting::totals(two.rows).balanced());

    // Layout 8: the agent's detail on the debit lines, his person code on the sales line; with
    // the second-detail option the debit lines carry the last six characters of the serial text.
    const accounting::draft_voucher eight = build_sales({2}, 8, true);
    // Amounts and accounts are those of layout 2; the details and the second-detail text change.
    // Detail 5002 belongs to agent 20 and replaces the buyer's 5001, and also the item's 7001 on
    // the 402-01 line, while the general sales line takes the code 20 itself.
    expect_lines(eight, {{"103-01", "5002", "", 200, 0, 2},
                         {"101-01", "5002", "", 840, 0, 2},
                         {"402-01", "5002", "", 0, 400, 2},
                         {"401-01", "20", "01", 0, 600, 2},
                         {"201-01", "", "", 0, 60, 2},
                         {"202-01", "", "", 0, 30, 2},
                         {"201-01", "", "", 50, 0, 2}});
    EXPECT_EQ(eight.rows[0].check, QStringLiteral("456789"));
    // Row 2 is the first credit line: the second-detail option must leave it without the serial
    // text.
    EXPECT_TRUE(eight.rows[2].check.isEmpty());

    // A non-zero `sale_hasab` builds nothing.
    c.exec(QStringLiteral("UPDATE sale_setup SET sale_hasab = 1"));
    EXPECT_TRUE(build_sales({1, 2}, 1).rows.empty());
}

// Follows one invoice through its whole life: posted, refused a second time, released by clearing
// its link, and posted again under the next number.
TEST_P(sales_vouchers_test, sales_voucher_is_posted_numbered_and_stamped) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1090);
    add_line(c, 1, 1, 1, 1000);
    apply_addition(c, 1, 1, QStringLiteral("1"), 90);
    accounting::draft_voucher d = build_sales({1}, 1);

    const auto post = accounting::generator_post(accounting::generator_kind::sales, context(1, 1),
                                                 QStringLiteral("نوع اول"), QStringLiteral("1402/05/31"), d);
    const documents::voucher_number n = accounting::post_draft(c, post);
    // The year's first voucher takes `first_sanad`.
    EXPECT_EQ(n.serial, 50);
    // The two numbers run separately: the voucher serial starts at the configured 50, while the
    // tracking number `paygir` starts at 1. It is the tracking number that documents keep as their
    // link.
    EXPECT_EQ(n.paygir, 1);
    EXPECT_EQ(accounting::posted_notice(n), QStringLiteral(" سند شماره  50 با شماره پيگيري  1 ايجاد گرديد "));
    db::row_set h = c.query(QStringLiteral("SELECT * FROM hasab_sanad"));
    ASSERT_EQ(h.record_count(), 1);
    h.move_first();
    EXPECT_EQ(h.text("station"), QStringLiteral("سند فروش"));
    EXPECT_EQ(h.text("date"), QStringLiteral("1402/05/31"));
    EXPECT_EQ(h.integer("copy"), 0);
    db::row_set l = c.query(QStringLiteral("SELECT * FROM hasab_sanad_radif ORDER BY radif"));
    ASSERT_EQ(l.record_count(), 4);
    l.move_first();
    // Account and detail are stored joined by a slash. A line without a detail, such as the last
    // one, 202-01, is stored as the account alone, with no trailing slash.
    EXPECT_EQ(l.text("number"), QStringLiteral("101-01/5001"));
    // The voucher line keeps the serial of the invoice it came from, which leads back from the
    // ledger to the source.
    EXPECT_EQ(l.integer("sale"), 1);
    l.move_last();
    EXPECT_EQ(l.text("number"), QStringLiteral("202-01"));
    // The invoice holds the tracking number 1 and not the voucher serial 50. A mix-up of the two
    // would show here because the two values differ.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab FROM sale_book WHERE serial = 1")).toLongLong(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT attach FROM sale_carbar_control")).toString(),
              QStringLiteral(" توليد سند حسابداري به شماره سند  50 و شماره پيگيري  1 از فاكتورهاي شماره  1 تا  1"));
    EXPECT_EQ(count(c, QStringLiteral("hasab_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("دريافت")}), 1);

    // The same invoice posted again (a second user who listed it before the first posted) is
    // refused, and nothing of the second voucher stays.
    const int posted = voucher_rows();
    // Drafting an invoice that is already posted still works and stays outside the try block; it
    // is `post_draft` that has to refuse. The count just above was taken after the first post, so
    // it includes that voucher's own rows.
    d = build_sales({1}, 1);
    try {
        accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::sales, context(1, 1),
                                                             QStringLiteral("نوع اول"), QStringLiteral("1402/05/31"), d));
        // Reached when the post goes through. Without it a missing refusal would pass unnoticed,
        // since the catch block would simply not run.
        ADD_FAILURE() << "an invoice was posted twice";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), accounting::already_posted_message());
    }
    EXPECT_EQ(voucher_rows(), posted);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab FROM sale_book WHERE serial = 1")).toLongLong(), 1);
    // Once its voucher is gone the invoice is unposted again, and the next voucher follows the first.
    c.exec(QStringLiteral("UPDATE sale_book SET hasab = 0 WHERE serial = 1"));
    // Clearing the link is enough to make the invoice postable, although the header of voucher 50
    // is still in its table. That header is also why the next serial is 51 and not 50 again.
    d = build_sales({1}, 1);
    EXPECT_EQ(accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::sales, context(1, 1),
                                                                   QStringLiteral("نوع اول"),
                                                                   QStringLiteral("1402/05/31"), d))
                  .serial,
              51);
}

// Three ways for a post to end badly: two refusals for the content of the rows and one database
// error after writing has begun. The row count and the invoice's link are checked once at the end,
// so they cover the three attempts together.
TEST_P(sales_vouchers_test, refused_and_failing_posts_leave_nothing) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1090);
    add_line(c, 1, 1, 1, 1000);
    apply_addition(c, 1, 1, QStringLiteral("1"), 90);
    // Taken after the invoice was inserted but before the first attempt; the invoice's own rows do
    // not enter the count.
    const int before = voucher_rows();

    // Unbalanced: the tax line removed.
    accounting::draft_voucher d = build_sales({1}, 1);
    // The last row is the credit of 30 on 202-01. Without it the debits are 1,090 and the credits
    // 1,060.
    d.rows.pop_back();
    auto post = accounting::generator_post(accounting::generator_kind::sales, context(1, 1), QStringLiteral("نوع اول"),
                                           QStringLiteral("1402/05/31"), d);
    try {
        accounting::post_draft(c, post);
        ADD_FAILURE() << "an unbalanced voucher was posted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" سند تراز نميباشد .... انتقال اسناد امكان پذير نيست "));
    }
    // A sales line without its required centre.
    d = build_sales({1}, 1);
    // Row 1 is the credit on 401-01, drafted with centre "01". The draft is built afresh first, so
    // it balances again and the missing centre is the one thing left to refuse.
    d.rows[1].center.clear();
    // The post keeps its own rows, so a change to the draft has to be assigned to it again. The
    // context, text and date of the first attempt are reused.
    post.rows = d.rows;
    try {
        accounting::post_draft(c, post);
        ADD_FAILURE() << "a line without its centre was posted";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" حساب معين مرکز پذير ميباشد .... انتقال اسناد امكان پذير نيست "));
    }
    // A statement failing after the voucher was written rolls the whole post back.
    post.rows = build_sales({1}, 1).rows;
    // Replaces the step that links the documents to the voucher, so the failure falls after the
    // voucher's rows were written. The statement throws, so the `true` is not reached.
    post.stamp = [](db::connection& cc, const std::vector<qint64>&, qint64) {
        cc.exec(QStringLiteral("UPDATE no_such_table SET hasab = 1"));
        return true;
    };
    // The database error must come out as it is and not be turned into a refusal. The two checks
    // below then show that the rows already written were rolled back and the invoice is still
    // free.
    EXPECT_THROW(accounting::post_draft(c, post), db::db_error);
    EXPECT_EQ(voucher_rows(), before);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab FROM sale_book WHERE serial = 1")).toLongLong(), 0);
}

// A return mirrors a sale: the buyer is credited and the sales-return account debited. Additions
// use the item's second pair of accounts, `moein2` and `moein3`, in place of `moein` and `moein1`.
TEST_P(sales_vouchers_test, return_draft_in_both_layouts_and_its_post) {
    db::connection& c = conn();
    add_document(c, 12, 7, 1000, 1000);
    add_line(c, 12, 7, 1, 500, {{QStringLiteral("projeh"), QStringLiteral("P1")}});
    add_line(c, 12, 7, 2, 300);
    add_line(c, 12, 7, 3, 200);
    // The levy is 1,000 × 6 / 9 = 666.67, rounded to 667, and the tax is the remainder, 333.
    // Taking the remainder keeps the two parts equal to the whole; the amount is chosen so that
    // the division is not exact.
    apply_addition(c, 12, 7, QStringLiteral("1"), 1000);  // 9 % of which 6: levy 667, tax 333
    apply_addition(c, 12, 7, QStringLiteral("2"), -50);
    const std::vector<accounting::listed_document> listed{{12, {}}};
    const auto settings = accounting::read_sale_voucher_settings(c, 1);
    const auto sources = accounting::read_return_sources(c, 1, listed);

    const accounting::draft_voucher one = accounting::build_return_draft(sources, settings, 1, 3);
    // Layout 1 joins the three lines of 500, 300 and 200 into one debit of 1,000 without a centre.
    // The negative addition turns to the credit side. Debits are 2,000 and credits 1,050, because
    // the document's final amount was entered without its additions, so this draft could not be
    // posted as it stands.
    expect_lines(one, {{"101-01", "5001", "", 0, 1000, 12},
                       {"403-01", "6001", "", 1000, 0, 12},
                       {"204-01", "", "", 667, 0, 12},
                       {"205-01", "", "", 333, 0, 12},
                       {"204-01", "", "", 0, 50, 12}});
    EXPECT_EQ(one.rows[0].desc, QStringLiteral("برگشت از فروش طي سريال فاکتور شماره 12 بمورخ 1402/05/10 از احمدي علي"));

    const accounting::draft_voucher two = accounting::build_return_draft(sources, settings, 2, 3);
    // Layout 2 keeps one debit for each line of the return, in line order and with the centre.
    // That is what lets the project of the first line survive on row 1.
    expect_lines(two, {{"101-01", "5001", "", 0, 1000, 12},
                       {"403-01", "6001", "01", 500, 0, 12},
                       {"403-01", "6001", "01", 300, 0, 12},
                       {"403-01", "6001", "01", 200, 0, 12},
                       {"204-01", "", "", 667, 0, 12},
                       {"205-01", "", "", 333, 0, 12},
                       {"204-01", "", "", 0, 50, 12}});
    EXPECT_EQ(two.rows[1].projeh, QStringLiteral("P1"));

    // The buyer line and the addition lines balance once the user evens the draft; post a
    // balanced part: the summary of the buyer and sales-return lines.
    accounting::draft_voucher d = one;
    // Keeps the buyer's credit of 1,000 and the sales-return debit of 1,000, which balance. The
    // `taken` list of the draft is left as it was, and the stamp depends on it once the summary
    // has dropped the source serials.
    d.rows.resize(2);
    d.rows = accounting::summarise_returns(d.rows, accounting::summary_period_text(QStringLiteral("1402/01/01"),
                                                                                    QStringLiteral("1402/12/29")));
    ASSERT_EQ(d.rows.size(), 2u);
    const documents::voucher_number n = accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::returns, context(12, 12), QStringLiteral("نوع اول"),
                                      QStringLiteral("1402/05/31"), d));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT station FROM hasab_sanad")).toString(), QStringLiteral("سند مرجوعي فروش"));
    // The minimum over the lines is checked, so one summary line with a lower `dabir` would fail
    // the test.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MIN(dabir) FROM hasab_sanad_radif")).toLongLong(), 1);
    // A summary line keeps no source serial; the taken return is still stamped twice.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT MAX(sale) FROM hasab_sanad_radif")).toLongLong(), 0);
    db::row_set r = c.query(QStringLiteral("SELECT hasab, hasab_return FROM sale_book WHERE serial = 12"));
    r.move_first();
    // Both links take the tracking number: `hasab` as for a sale and `hasab_return` for the return
    // itself.
    EXPECT_EQ(r.integer("hasab"), n.paygir);
    EXPECT_EQ(r.integer("hasab_return"), n.paygir);
}

// Purchase invoices stored out of serial order beside a sale: a year's register of each kind lists
// its own invoices once each in serial order (read at once on PostgreSQL in ranges of the serials,
// on SQLite in parts of the invoices).
TEST_P(sales_vouchers_test, deductions_register_lists_a_years_invoices_once_in_serial_order) {
    db::connection& c = conn();
    // Stored in the order 9, 3, 12, 1, 6, so a list in storage order would be seen at once. Each
    // amount is the serial times 100, which ties an amount to its own invoice.
    for (const qint64 serial : {9, 3, 12, 1, 6}) add_document(c, serial, 2, serial * 100, serial * 100);
    // Sale 4 lies between purchases 3 and 6, so a read by serial range alone, without the kind,
    // would bring it into the wrong list.
    add_document(c, 4, 1, 400, 400);
    accounting::deduction_filter f;
    f.date1 = QStringLiteral("1402/01/01");
    f.date2 = QStringLiteral("1402/12/29");
    // Captures the filter by reference: each call lists with whatever kind and dates were set
    // last. The result is one text such as "1:100,3:300", in which a missing, repeated or
    // misplaced row shows directly.
    auto listed = [&] {
        QStringList out;
        for (const accounting::deduction_row& x : accounting::list_deductions(c, 1, f))
            out << QStringLiteral("%1:%2").arg(x.serial).arg(x.amount.rials());
        return out.join(QLatin1Char(','));
    };
    f.kind = 2;
    EXPECT_EQ(listed(), QStringLiteral("1:100,3:300,6:600,9:900,12:1200"));
    f.kind = 1;
    EXPECT_EQ(listed(), QStringLiteral("4:400"));
    // A period with the empty date in either box lists nothing.
    for (const auto& [from, to] : {std::pair{QStringLiteral("    /  /  "), QStringLiteral("1402/12/29")},
                                   std::pair{QStringLiteral("1402/01/01"), QStringLiteral("    /  /  ")},
                                   std::pair{QString(), QStringLiteral("1402/12/29")}}) {
        // The cases are an empty date mask as the start, the same as the end, and a null text as
        // the start. Each is tried for both kinds, because both have invoices in the year that
        // would otherwise be listed.
        f.date1 = from;
        f.date2 = to;
        for (const int kind : {1, 2}) {
            f.kind = kind;
            EXPECT_EQ(listed(), QString()) << from.toStdString() << " " << to.toStdString();
        }
    }
}

// A year's register, read in parts (ranges of the serials on PostgreSQL, slices on SQLite) with
// its repeated texts shared, holds every row as the register read by one statement does, field
// for field, for either kind of invoice, the deductions and their receipts.
TEST_P(sales_vouchers_test, deductions_register_of_a_year_holds_the_rows_one_statement_reads) {
    db::connection& c = conn();
    // Inserted from 60 down to 1, the reverse of the order expected back. Serials divisible by 3
    // are sales, which gives 20 sales and 40 purchases, mixed throughout the range. The remainders
    // by different numbers give the columns different patterns, so swapped columns would show, and
    // the padded texts test the trimming.
    for (qint64 serial = 60; serial >= 1; --serial)
        add_document(c, serial, serial % 3 == 0 ? 1 : 2, serial * 10, serial * 10 + 7,
                     {{QStringLiteral("menus"), serial % 7}, {QStringLiteral("car"), serial % 3},
                      {QStringLiteral("maliat_sign"), serial % 2}, {QStringLiteral("pish"), serial % 5},
                      {QStringLiteral("moein"), QStringLiteral(" M%1 ").arg(serial % 4)},
                      {QStringLiteral("taf"), QStringLiteral("T%1").arg(serial % 2)},
                      {QStringLiteral("factor"), QStringLiteral(" F%1").arg(serial)},
                      {QStringLiteral("hasab_menus"), serial % 4 == 0 ? serial : 0}});
    // Flattens a row to one text so that two registers can be compared field by field in a single
    // check. The order of the fields matters: the checks below pick them by position, with 4 to 7
    // for the texts and figures, 8 to 12 for the five deductions and 13 for their sum.
    auto fields = [](const std::vector<accounting::deduction_row>& rows) {
        QStringList out;
        for (const accounting::deduction_row& x : rows)
            out << QStringList{QString::number(x.serial), x.factor, x.date, x.person_name, x.moein, x.taf,
                               QString::number(x.amount.rials()), QString::number(x.hasab_menus),
                               QString::number(x.read.menus.rials()), QString::number(x.read.pish.rials()),
                               QString::number(x.read.maliat.rials()), QString::number(x.read.bimeh.rials()),
                               QString::number(x.read.car.rials()), QString::number(x.sum_menus.rials()),
                               QString::number(int(x.typed == x.read))}
                       .join(QLatin1Char('|'));
        return out;
    };
    for (const int kind : {1, 2})
        for (const bool receipts : {false, true}) {
            // Gives the four combinations different numbers: 2 and 3 for sales, 4 and 5 for
            // purchases, the odd one being the receipts.
            SCOPED_TRACE(kind * 2 + int(receipts));
            accounting::deduction_filter f;
            f.date1 = QStringLiteral("1402/01/01");
            f.date2 = QStringLiteral("1402/12/29");
            f.kind = kind;
            f.receipts = receipts;
            // No serial bound is set yet, so this is the register read in parts. The filter is
            // declared inside the loop, so the bound set next does not carry over to the following
            // combination.
            const QStringList year = fields(accounting::list_deductions(c, 1, f));
            f.serial1 = 0;  // a bounded list is read by the one statement
            const QStringList statement = fields(accounting::list_deductions(c, 1, f));
            // The size is checked against a fixed number as well, since two empty or equally short
            // lists would also be equal.
            EXPECT_EQ(year.size(), kind == 1 ? 20 : 40);
            EXPECT_EQ(year, statement);
            if (kind == 2 && !year.isEmpty()) {
                // Invoice 8: its texts trimmed, its figures in their places.
                const auto of = [&](const char* serial) {
                    // The separator is part of the match: with "5" alone, the rows of serials 50
                    // to 59 would match too.
                    for (const QString& row : year)
                        if (row.startsWith(QLatin1String(serial) + QLatin1Char('|'))) return row.split(QLatin1Char('|'));
                    return QStringList();
                };
                const QStringList eight = of("8");
                EXPECT_EQ(eight.mid(0, 2), (QStringList{QStringLiteral("8"), QStringLiteral("F8")}));
                // For serial 8: 8 % 4 = 0 gives M0, 8 % 2 = 0 gives T0, the final amount is 8 × 10
                // + 7 = 87, and since 8 divides by 4 its voucher link is 8.
                EXPECT_EQ(eight.mid(4, 4), (QStringList{QStringLiteral("M0"), QStringLiteral("T0"), QStringLiteral("87"),
                                                        QStringLiteral("8")}));
                // In order: menus 8 % 7 = 1, pish 8 % 5 = 3, maliat and bimeh not set, car 8 % 3 =
                // 2, and the sum 6. The receipts are all zero because the one receipt column
                // filled here, `maliat_sign`, is 8 % 2 = 0.
                EXPECT_EQ(eight.mid(8, 6).join(QLatin1Char(' ')),
                          receipts ? QStringLiteral("0 0 0 0 0 0") : QStringLiteral("1 3 0 0 2 6"));
                // Serial 7 is odd, so its `maliat_sign` is 1 while `maliat` itself is unset. This
                // tells the two sets of columns apart, which serial 8 cannot do for the receipts.
                // `value` returns an empty text if the row is missing, so the check fails without
                // going out of range.
                EXPECT_EQ(of("7").value(10), receipts ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
}

// The register's rows, made from the bytes and whole numbers read, hold what the values query()
// reads of the same statement give: texts trimmed (blanks, letters of the language, none), the
// same text repeated, a number without text, amounts of many digits, in serial order.
TEST_P(sales_vouchers_test, deductions_register_rows_hold_the_values_the_statement_reads) {
    db::connection& c = conn();
    // Covers letters and digits beyond ASCII, blanks and tabs at the ends, a blank inside, and a
    // null text. The null entry is replaced below by an empty text, a blank or "F", depending on
    // the column.
    const QString texts[] = {QStringLiteral(" حساب ۱ "), QStringLiteral("M-1"), QString(), QStringLiteral("\tT 2\t"),
                             QStringLiteral("ي ک")};
    // The texts repeat every 5 rows and the null `factor` every 9, so 45 rows meet each pairing of
    // the two once.
    for (qint64 serial = 1; serial <= 45; ++serial) {
        // The product needs 64 bits, which `serial` being `qint64` provides; the remainder leaves
        // an irregular value from 0 to 96. The `pish` amounts are above 900 billion, too large for
        // 32 bits.
        QVariantMap more{{QStringLiteral("menus"), serial * 1000000007 % 97}, {QStringLiteral("car"), serial % 3},
                         {QStringLiteral("bimeh_sign"), serial % 2}, {QStringLiteral("pish"), 900000000000 + serial},
                         {QStringLiteral("moein"), texts[serial % 5].isNull() ? QStringLiteral("") : texts[serial % 5]},
                         {QStringLiteral("taf"), texts[(serial + 2) % 5].isNull() ? QStringLiteral(" ") : texts[(serial + 2) % 5]},
                         {QStringLiteral("person"), serial % 2 == 0 ? QStringLiteral("10") : QStringLiteral("20")},
                         {QStringLiteral("hasab_menus"), serial % 6 == 0 ? serial * 11 : 0}};
        // A null variant of string type stores NULL, which differs from an empty text. Serials 4,
        // 13, 22, 31 and 40 get it, and their `factor` must come back as an empty text.
        if (serial % 9 == 4) more.insert(QStringLiteral("factor"), QVariant(QMetaType(QMetaType::QString)));
        else more.insert(QStringLiteral("factor"), texts[(serial + 1) % 5].isNull() ? QStringLiteral("F") : texts[(serial + 1) % 5]);
        add_document(c, serial, 2, serial * 13, 4000000000000 + serial * 17, more);
    }
    for (const bool receipts : {false, true}) {
        SCOPED_TRACE(receipts);
        accounting::deduction_filter f;
        f.date1 = QStringLiteral("1402/01/01");
        f.date2 = QStringLiteral("1402/12/29");
        f.kind = 2;
        f.receipts = receipts;
        const std::vector<accounting::deduction_row> rows = accounting::list_deductions(c, 1, f);
        // The order of these names fixes columns 7 to 11 of the query below, and the comparison
        // relies on it. For receipts, the columns of the same names ending in `_sign` are read.
        QString five;
        for (const char* k : {"menus", "pish", "maliat", "bimeh", "car"})
            five += QStringLiteral(", s.") + QString::fromLatin1(k) + (receipts ? QStringLiteral("_sign") : QString());
        // The reference reading: one plain statement without the register's code. The columns are
        // taken by position: 0 to 6 for the invoice, 7 to 11 for the deductions and 12 for the
        // name. COALESCE keeps a name whose family, name or laghab is NULL from becoming NULL as a
        // whole.
        const db::row_set r = c.query(
            QStringLiteral("SELECT s.serial, s.factor, s.%1, s.sum_amount_f, s.hasab_menus, s.moein, s.taf%2, "
                           "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || COALESCE(p.laghab, '')) "
                           "FROM sale_book s JOIN file_person p ON p.serial = s.person AND p.company = s.company "
                           "WHERE s.final = 1 AND s.no_sanad = 2 AND s.company = 1 ORDER BY s.serial")
                .arg(c.sql().quote(QStringLiteral("date")), five));
        // These stop the test if the sizes differ, because the loop pairs the two lists by index
        // and would read past the end of the shorter one. The fixed 45 also rules out a join that
        // lost rows from both.
        ASSERT_EQ(rows.size(), size_t(r.record_count()));
        ASSERT_EQ(rows.size(), size_t(45));
        // A value that cannot be read as money, such as NULL, counts as zero here.
        const auto money = [](const QVariant& v) { return core::money::from_db(v).value_or(core::money()).rials(); };
        for (int i = 0; i < r.record_count(); ++i) {
            const QVector<QVariant>& v = r.row_at(i);
            const accounting::deduction_row& x = rows[size_t(i)];
            SCOPED_TRACE(x.serial);
            EXPECT_EQ(x.serial, v[0].toLongLong());
            EXPECT_EQ(x.factor, db::value_text(v[1]).trimmed());
            EXPECT_EQ(x.date, db::value_text(v[2]));
            EXPECT_EQ(x.amount.rials(), money(v[3]));
            EXPECT_EQ(x.hasab_menus, v[4].toLongLong());
            EXPECT_EQ(x.moein, db::value_text(v[5]).trimmed());
            EXPECT_EQ(x.taf, db::value_text(v[6]).trimmed());
            EXPECT_EQ(x.person_name, db::value_text(v[12]).trimmed());
            const accounting::deductions d{core::money::from_rials(money(v[7])), core::money::from_rials(money(v[8])),
                                           core::money::from_rials(money(v[9])), core::money::from_rials(money(v[10])),
                                           core::money::from_rials(money(v[11]))};
            EXPECT_TRUE(x.read == d);
            // A freshly listed row has its typed values equal to those read. Write-back needs that
            // starting point to tell what the user has changed.
            EXPECT_TRUE(x.typed == d);
            EXPECT_EQ(x.sum_menus.rials(), d.sum().rials());
        }
    }
}

// The full path of the deductions: list, type, write back, list again, draft, post. The second
// listing is needed because the draft has to start from the stored values.
TEST_P(sales_vouchers_test, deductions_register_write_back_voucher_and_stamp) {
    db::connection& c = conn();
    // The account and detail kept on the invoice are the ones credited with the total of its
    // deductions later on.
    add_document(c, 1, 1, 1000, 1090, {{QStringLiteral("moein"), QStringLiteral("101-01")},
                                       {QStringLiteral("taf"), QStringLiteral("5001")}});
    add_document(c, 2, 1, 500, 500, {{QStringLiteral("moein"), QStringLiteral("101-01")},
                                     {QStringLiteral("taf"), QStringLiteral("5001")}});
    accounting::deduction_filter f;
    f.date1 = QStringLiteral("1402/01/01");
    f.date2 = QStringLiteral("1402/12/29");
    std::vector<accounting::deduction_row> rows = accounting::list_deductions(c, 1, f);
    ASSERT_EQ(rows.size(), 2u);
    rows[0].typed.car = core::money::from_rials(1000);
    rows[0].typed.maliat = core::money::from_rials(500);
    accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, may_change(), rows);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT car + maliat FROM sale_book WHERE serial = 1")).toLongLong(), 1500);
    // Two rows were handed over and one of them was changed; a single log row is expected for the
    // whole write-back.
    EXPECT_EQ(count(c, QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("بروزآوري")}), 1);

    // Listed again with only the invoices that have deductions: lines in the order withholding
    // tax, good performance, total; the withholding-tax kind has no detail of its own.
    f.with_kosor = true;
    rows = accounting::list_deductions(c, 1, f);
    ASSERT_EQ(rows.size(), 1u);
    const accounting::draft_voucher d =
        accounting::build_deduction_draft(rows, accounting::read_deduction_settings(c, 1), 3);
    // The debits of 500 and 1,000 stand against one credit of 1,500 on the account and detail of
    // the invoice, so the draft balances for each invoice by itself.
    expect_lines(d, {{"601-02", "", "", 500, 0, 1}, {"601-01", "7001", "", 1000, 0, 1}, {"101-01", "5001", "", 0, 1500, 1}});
    EXPECT_EQ(d.rows[2].desc, QStringLiteral("بابت جمع کسور قانوني فاکتور شماره 101"));

    const documents::voucher_number n = accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::deductions, context(1, 1), QStringLiteral("نوع اول"),
                                      QStringLiteral("1402/05/31"), d));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab_menus FROM sale_book WHERE serial = 1")).toLongLong(), n.paygir);
    // Invoice 2 was filtered out before drafting, so the stamp must not touch it although it lies
    // in the same period.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab_menus FROM sale_book WHERE serial = 2")).toLongLong(), 0);
    // No action-log row and no accounting usage row for this voucher.
    EXPECT_EQ(count(c, QStringLiteral("hasab_sanad_save")), 0);
    EXPECT_EQ(count(c, QStringLiteral("hasab_carbar_control")), 0);
    EXPECT_EQ(count(c, QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("صدور سند")}), 1);
}

// A voucher is issued only by a user who may issue the kind's vouchers: the sales right for the
// sales generators, the purchase right for the purchase ones.
TEST_P(sales_vouchers_test, a_voucher_is_posted_only_with_the_right_to_issue_it) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1000, {{QStringLiteral("moein"), QStringLiteral("101-01")},
                                       {QStringLiteral("taf"), QStringLiteral("5001")}, {QStringLiteral("car"), 100}});
    accounting::deduction_filter f;
    f.date1 = QStringLiteral("1402/01/01");
    f.date2 = QStringLiteral("1402/12/29");
    const accounting::draft_voucher d = accounting::build_deduction_draft(
        accounting::list_deductions(c, 1, f), accounting::read_deduction_settings(c, 1), 3);
    // An empty draft might be refused for another reason, so the refusals below would prove
    // nothing about rights without this check.
    ASSERT_FALSE(d.rows.empty());
    // Neither the purchase right to issue nor the sales right to change data stands in for the
    // sales right to issue. Header and link are checked after each attempt, so a post that wrote
    // first and refused later would show.
    for (const char* granted : {"", "MENU_KHARID_SODOR_SANAD", "MENU_SALE_UPDATEABLE"}) {
        SCOPED_TRACE(granted);
        accounting::generator_context g = context(1, 1);
        g.rights = rights_guard(QSet<QString>{QString::fromLatin1(granted)});
        EXPECT_THROW(accounting::post_draft(c, accounting::generator_post(accounting::generator_kind::deductions, g,
                                                                          QStringLiteral("نوع اول"),
                                                                          QStringLiteral("1402/05/31"), d)),
                     refusal);
        EXPECT_EQ(count(c, QStringLiteral("hasab_sanad")), 0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab_menus FROM sale_book WHERE serial = 1")).toLongLong(), 0);
    }
    // The same draft goes through with the proper right, which shows that the earlier refusals
    // came from the rights and not from the draft.
    const documents::voucher_number n = accounting::post_draft(
        c, accounting::generator_post(accounting::generator_kind::deductions, context(1, 1), QStringLiteral("نوع اول"),
                                      QStringLiteral("1402/05/31"), d));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT hasab_menus FROM sale_book WHERE serial = 1")).toLongLong(), n.paygir);
}

// Write-back must compare the stored deductions with those read at listing time and refuse the
// whole set if they differ, not just skip the row concerned.
TEST_P(sales_vouchers_test, write_back_refuses_deductions_changed_by_another_user) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1000);
    add_document(c, 2, 1, 1000, 1000);
    accounting::deduction_filter f;
    f.date1 = QStringLiteral("1402/01/01");
    f.date2 = QStringLiteral("1402/12/29");
    std::vector<accounting::deduction_row> rows = accounting::list_deductions(c, 1, f);
    ASSERT_EQ(rows.size(), 2u);
    // The user edits invoice 1 while the other user changes invoice 2. The conflict is thus on a
    // row this user left alone, which shows that unedited rows are compared too.
    rows[0].typed.bimeh = core::money::from_rials(70);

    // Another user records a deduction on invoice 2 meanwhile.
    {
        // A second connection plays the other user. The block ends its use before the write-back
        // begins.
        auto other = database().open();
        other->exec(QStringLiteral("UPDATE sale_book SET pish = 300 WHERE serial = 2"));
    }
    try {
        accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, may_change(), rows);
        ADD_FAILURE() << "another user's change was overwritten";
    } catch (const refusal& r) {
        // The message has to name the invoice in conflict by its invoice number, 102, not by its
        // serial 2.
        EXPECT_TRUE(r.message().contains(QStringLiteral("102"))) << r.message().toStdString();
    }
    // The 70 typed for invoice 1 is not stored either, although that invoice had no conflict, and
    // no log row remains. The other user's 300 stays.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT bimeh FROM sale_book WHERE serial = 1")).toLongLong(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT pish FROM sale_book WHERE serial = 2")).toLongLong(), 300);
    EXPECT_EQ(count(c, QStringLiteral("sale_carbar_control")), 0);
}

// The register writes only for a user who may change the kind's data: the sales change right
// for the buyers' invoices, the purchase one for the suppliers'.
TEST_P(sales_vouchers_test, write_back_needs_the_right_to_change_the_kinds_data) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1000);
    add_document(c, 2, 2, 1000, 1000);
    // One combination of invoice kind and granted right, with whether the change may be written.
    struct right_case {
        int kind;
        const char* granted;
        bool written;
    };
    // Each kind is tried with its own right and with that of the other kind, so a check that
    // accepted either right would fail.
    const right_case cases[] = {
        {1, "MENU_SALE_UPDATEABLE", true},   {1, "MENU_KHARID_UPDATEABLE", false}, {1, "", false},
        {2, "MENU_KHARID_UPDATEABLE", true}, {2, "MENU_SALE_UPDATEABLE", false},
    };
    for (const right_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kind << " " << k.granted);
        // Clears what the previous case left. Without it a 40 written earlier would make a refused
        // case look written, and the log rows would add up.
        c.exec(QStringLiteral("UPDATE sale_book SET car = 0"));
        c.exec(QStringLiteral("DELETE FROM sale_carbar_control"));
        accounting::deduction_filter f;
        f.date1 = QStringLiteral("1402/01/01");
        f.date2 = QStringLiteral("1402/12/29");
        f.kind = k.kind;
        std::vector<accounting::deduction_row> rows = accounting::list_deductions(c, 1, f);
        ASSERT_EQ(rows.size(), 1u);
        rows[0].typed.car = core::money::from_rials(40);
        const rights_guard rights(QSet<QString>{QString::fromLatin1(k.granted)});
        if (k.written) {
            accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, rights, rows, false, k.kind);
        } else {
            // The kind is passed explicitly because it decides which right is asked for. The
            // refusal must leave both the amount and the log untouched, as the two checks below
            // confirm.
            EXPECT_THROW(accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, rights, rows, false, k.kind),
                         refusal);
        }
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT car FROM sale_book WHERE no_sanad = ?"), {k.kind}).toLongLong(),
                  k.written ? 40 : 0);
        EXPECT_EQ(count(c, QStringLiteral("sale_carbar_control")), k.written ? 1 : 0);
    }
}

// Deductions and their receipts are kept in separate columns of the same invoice, for example
// `car` and `car_sign`. With `receipts` set, the listing and the write-back both work on the
// second set.
TEST_P(sales_vouchers_test, receipt_record_writes_receipt_values_and_lists_by_them) {
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1000, {{QStringLiteral("car"), 300}});
    add_document(c, 2, 1, 1000, 1000);
    accounting::deduction_filter f;
    f.date1 = QStringLiteral("1402/01/01");
    f.date2 = QStringLiteral("1402/12/29");
    f.receipts = true;
    std::vector<accounting::deduction_row> rows = accounting::list_deductions(c, 1, f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].read.car.is_zero());  // receipt values, not the deduction
    // The 1 differs from the stored deduction of 300, so a value written to the wrong column would
    // show in either check below.
    rows[0].typed.car = core::money::from_rials(1);
    accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, may_change(), rows, true);
    db::row_set r = c.query(QStringLiteral("SELECT car, car_sign FROM sale_book WHERE serial = 1"));
    r.move_first();
    EXPECT_EQ(r.integer("car"), 300);
    EXPECT_EQ(r.integer("car_sign"), 1);
    f.car_sign = true;
    // The filter now also asks for a receipt in `car`, which drops invoice 2. Listing again also
    // refreshes the read value to 1, the value the next write-back compares with.
    rows = accounting::list_deductions(c, 1, f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].serial, 1);
    // A receipt value changed by someone else since the listing is not overwritten.
    c.exec(QStringLiteral("UPDATE sale_book SET car_sign = 2 WHERE serial = 1"));
    // The row was read with 1, the database now holds 2 and the user types 3. Since 1 and 2
    // differ, the write is refused and the 2 stays.
    rows[0].typed.car = core::money::from_rials(3);
    EXPECT_THROW(accounting::write_back_deductions(c, 1, QStringLiteral("آزمون"), 7, may_change(), rows, true), refusal);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT car_sign FROM sale_book WHERE serial = 1")).toLongLong(), 2);
}

}  // namespace

// Parameterised tests run once their suite is instantiated. GoogleTest pairs tests with parameters
// at start-up, so the test below takes part as well.
ZAVLIN_BOTH_BACKENDS(sales_vouchers_test);

// Each sales-side document kind whose link names a voucher: refused while that voucher stands,
// posted again (the link overwritten) once it was deleted in the accounting program, even when
// another company holds a voucher of that tracking number.
TEST_P(sales_vouchers_test, a_document_is_posted_again_only_once_its_voucher_is_deleted) {
    // One kind of voucher with the document it is issued for, the link columns its post writes and
    // the way to draft it.
    struct kind_case {
        const char* name;
        accounting::generator_kind kind;
        qint64 serial;
        QStringList stamped;  // the columns the post writes, the link to the voucher last
        // A function and not a finished draft, because the cases are set up before the documents
        // are inserted and each attempt has to read the current state.
        std::function<accounting::draft_voucher()> draft;
    };
    const std::vector<kind_case> cases{
        {"sales invoice", accounting::generator_kind::sales, 1, {QStringLiteral("hasab")},
         [this] { return build_sales({1}, 1); }},
        {"sales return", accounting::generator_kind::returns, 12, {QStringLiteral("hasab_return"), QStringLiteral("hasab")},
         [this] {
             return accounting::build_return_draft(accounting::read_return_sources(conn(), 1, {{12, {}}}),
                                                   accounting::read_sale_voucher_settings(conn(), 1), 1, 3);
         }},
        {"legal deductions", accounting::generator_kind::deductions, 2, {QStringLiteral("hasab_menus")},
         [this] {
             accounting::deduction_filter f;
             f.date1 = QStringLiteral("1402/01/01");
             f.date2 = QStringLiteral("1402/12/29");
             // Limits the draft to invoices with deductions. Invoice 1 has none, so invoice 2 with
             // its 100 is the only one drafted.
             f.with_kosor = true;
             return accounting::build_deduction_draft(accounting::list_deductions(conn(), 1, f),
                                                      accounting::read_deduction_settings(conn(), 1), 3);
         }},
    };
    db::connection& c = conn();
    add_document(c, 1, 1, 1000, 1000);
    add_line(c, 1, 1, 1, 1000);
    add_document(c, 2, 1, 500, 500,
                 {{QStringLiteral("moein"), QStringLiteral("101-01")}, {QStringLiteral("taf"), QStringLiteral("5001")},
                  {QStringLiteral("car"), 100}});
    add_line(c, 2, 1, 1, 500);
    add_document(c, 12, 7, 1000, 1000);
    add_line(c, 12, 7, 1, 1000);
    for (const kind_case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every document posted before to the voucher of tracking number 9, which stands; another
        // company has a voucher of that number too.
        c.exec(QStringLiteral("DELETE FROM hasab_sanad"));
        // All three links are set on each document, so a kind that looked at the wrong column
        // would still be refused here, but the final check would show the wrong column stamped.
        c.exec(QStringLiteral("UPDATE sale_book SET hasab = 9, hasab_return = 9, hasab_menus = 9"));
        for (int company : {1, 2})
            insert(c, QStringLiteral("hasab_sanad"),
                   {{QStringLiteral("company"), company}, {QStringLiteral("serial"), 9}, {QStringLiteral("paygir"), 9}});
        // Drafts anew on each call, so the attempt after the deletion does not reuse rows from the
        // refused one.
        auto post = [&] {
            return accounting::post_draft(c, accounting::generator_post(k.kind, context(k.serial, k.serial),
                                                                        QStringLiteral("نوع اول"),
                                                                        QStringLiteral("1402/05/31"), k.draft()));
        };
        // Reads the three links in a fixed order: sale, return, deductions. The expected list
        // below is built in the same order.
        auto links = [&] {
            QList<qint64> out;
            for (const QString& column : {QStringLiteral("hasab"), QStringLiteral("hasab_return"),
                                          QStringLiteral("hasab_menus")})
                out << c.scalar(QStringLiteral("SELECT %1 FROM sale_book WHERE serial = ?").arg(column), {k.serial})
                           .toLongLong();
            return out;
        };
        // Counted after the two headers were inserted; it also includes the lines and log rows
        // that earlier cases left.
        const int standing = voucher_rows();
        try {
            post();
            ADD_FAILURE() << "a document whose voucher stands was posted again";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), accounting::already_posted_message());
        }
        EXPECT_EQ(voucher_rows(), standing);
        EXPECT_EQ(links(), (QList<qint64>{9, 9, 9}));

        // The voucher deleted in the accounting program: the document is posted again, and only
        // the columns of this kind of voucher take the new number.
        c.exec(QStringLiteral("DELETE FROM hasab_sanad WHERE company = 1"));
        qint64 paygir = 0;
        // A refusal is caught here so that the remaining kinds are still tested. There is no new
        // number to compare in that case, hence the `continue`.
        try {
            paygir = post().paygir;
        } catch (const refusal&) {
            ADD_FAILURE() << "a document whose voucher was deleted was refused";
            continue;
        }
        // Were the new number 9 again, the next comparison could not tell a rewritten link from an
        // untouched one.
        EXPECT_NE(paygir, 9);
        // With a new number p, a sale gives p, 9, 9, a return p, p, 9 and the deductions 9, 9, p.
        // The links of other voucher kinds on the same document must survive the post.
        QList<qint64> expected;
        for (const QString& column :
             {QStringLiteral("hasab"), QStringLiteral("hasab_return"), QStringLiteral("hasab_menus")})
            expected << (k.stamped.contains(column) ? paygir : 9);
        EXPECT_EQ(links(), expected);
    }
}

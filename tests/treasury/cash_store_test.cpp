// The cash documents on SQLite and PostgreSQL: receipts and payments in rials and in a foreign
// currency with their settlement rows, the voucher a save posts, the checks of a save as a table
// of cases, a failing save leaving nothing, the delete with renumbering, the batch finalisation,
// the quick balance and the standard descriptions. The settlement total rule is a table of cases
// without a database.

#include <atomic>
#include <chrono>
#include <thread>

#include "runs_beside.h"
#include "../masterdata/masterdata_fixture.h"
#include "documents/document_numbering.h"
#include "platform/db/transaction.h"
#include "library/refusal.h"
#include "platform/db/db_error.h"
#include "platform/db/row_set.h"
#include "test_db.h"
#include "treasury/cash/cash_rules.h"
#include "treasury/cheque_store.h"
#include "treasury/review/review_store.h"
#include "treasury_fixture.h"

using masterdata_test::count;
using namespace treasury;

namespace {

// The ending shared by many refusals of a save. The messages are compared whole, so the two
// carriage returns and the blanks at both ends are part of what is tested; a refusal without this
// ending is written out in its case.
const QString tail = QStringLiteral("\r\r") + QStringLiteral(" ثبت امكان پذير نيست ");
using against = cash_settlement::against;

// Builds one settlement line. A year of 0 is the current year and -1 the year before, the two
// values used in these tests; partner stays empty, which stands for a stored row that names a
// number on one side.
cash_settlement link(against what, const char* number, qint64 rials, int year = 0) {
    cash_settlement l;
    l.what = what;
    l.number = QString::fromUtf8(number);
    l.amount = core::money::from_rials(rials);
    l.year = year;
    return l;
}

// A line read from a row that names both a sales-side and a purchase-side number.
cash_settlement paired(against what, const char* number, const char* partner, qint64 rials) {
    // Partner holds the number on the other side of the same stored row. Two such lines that name
    // each other, with the same amount, stand for one row and not for two.
    cash_settlement l = link(what, number, rials);
    l.partner = QString::fromUtf8(partner);
    return l;
}

// The settlement rows against invoices may add up to the document amount, not more; statements
// and petty cash do not count, invoices of earlier years do.
TEST(cash_rules, settlement_rows_may_not_exceed_the_document_amount) {
    const QString too_much =
        QStringLiteral(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد ");
    // An empty refused means the rows are accepted. Since what is printed with a failed
    // expectation, a new case needs a text that tells it from the others.
    struct settlement_case {
        const char* what;
        std::vector<cash_settlement> rows;
        QString refused;
    } const cases[] = {
        {"no rows", {}, {}},
        {"equal to the amount", {link(against::sale, "F1", 600), link(against::purchase, "5", 400)}, {}},
        {"one rial more", {link(against::sale, "F1", 600), link(against::purchase, "5", 401)}, too_much},
        {"an earlier year counts", {link(against::sale, "F1", 900), link(against::sale, "F9", 101, -1)}, too_much},
        {"statements and petty cash do not count",
         {link(against::sale, "F1", 1000), link(against::statement, "3", 500), link(against::petty_cash, "4", 500)},
         {}},
        {"a row holding both invoices counts once",
         {paired(against::sale, "F1", "5", 1000), paired(against::purchase, "5", "F1", 1000)},
         {}},
        {"lines that no longer agree count each",
         {paired(against::sale, "F1", "5", 1000), paired(against::purchase, "5", "F1", 999)},
         too_much},
    };
    // The document amount is 1000 rials in each case, so the limit is easy to follow: 600 + 400 is
    // accepted, 600 + 401 is refused, and 900 of this year with 101 of an earlier one is refused
    // too. The mirrored pair of 1000 counts once and passes; with 999 on one side the lines no
    // longer match, both count, and 1999 is refused.
    for (const auto& c : cases) {
        cash_document d;
        d.amount = core::money::from_rials(1000);
        d.settlements = c.rows;
        // The rule returns an optional message. No message is turned into an empty string here,
        // which equals the empty refused of the accepted cases.
        EXPECT_EQ(refuse_settlement_total(d).value_or(QString()), c.refused) << c.what;
    }
}

// The fixture of the database tests. It prepares a company with its cash data for each test, hands
// out stores on the test's connection, and holds the voucher store and the save options that the
// helpers read. A test sets options or the settings row first and then calls save, since both
// helpers take the state they find at that moment.
class cash_store_test : public test_db::backend_test {
protected:
    // The base opens the database and may skip or fail the test. A skip or fatal failure ends only
    // the function it happens in, so this override has to look for it before it uses conn(). The
    // company is prepared before the cash data.
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
    }
    // A new store for each call, with no scope set and with the voucher store that posting needs.
    // Two calls therefore share nothing but the connection and vouchers; a test that sets a scope
    // must keep its own store, as the confined one does below.
    cash_store store() { return cash_store(treasury_test::context(conn(), &vouchers)); }
    // Without a loaded identity the document is saved as new; with one the save is an edit of the
    // document that identity was read from. No question callback is passed, so this helper stands
    // for a save with nobody to ask.
    cash_save_outcome save(const cash_document& d, const documents::document_identity& loaded = {}) {
        return store().save(d, loaded, options);
    }
    // Runs f and returns the message of its refusal, or an empty string when it was not refused.
    // Other exceptions, a db_error among them, are not caught and fail the test. The focus is kept
    // aside in last_focus because the return value has room for the message alone.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            last_focus = r.focus();
            return r.message();
        }
        return {};
    }
    // Written only when a refusal is caught: after a call that went through, it still holds the
    // control of an earlier refusal, so it may be read only right after a refused one.
    QString last_focus;  // the control the last refusal of refusal_of names
    // The column name is put into the statement as text, since a name cannot be bound as a
    // parameter; pass literals. There is no WHERE, so the setting changes in every row of the
    // table.
    void set(const char* column, int value) {
        conn().exec(QStringLiteral("UPDATE nagad_setup SET %1 = ?").arg(QString::fromLatin1(column)), {value});
    }
    QVariant value(const QString& sql, const db::binds& values = {}) { return conn().scalar(sql, values); }
    // Handed to the stores by address, so it has to live as long as they do; as a member it
    // outlasts the stores made inside a test body.
    accounting::voucher_store vouchers;
    // Read by save() at the time of the call. Several tests change it half way, and the change
    // holds for all later saves of that test until it is set back.
    cash_save_options options;
};

TEST_P(cash_store_test, a_receipt_is_saved_with_its_settlement_rows_and_log_rows_and_read_back) {
    // The sample already settles sales invoice F1 with 400,000 of its 1,000,000 rials. With the
    // three lines added below the document has four lines, of which three are stored, since the
    // last has no amount.
    cash_document d = treasury_test::sample_cash(cash_receipt_kind);
    d.settlements.push_back(link(against::statement, "3", 100000));
    d.settlements.push_back(link(against::petty_cash, "4", 50000));
    d.settlements.push_back(link(against::sale, "F1", 0));  // no amount: not stored
    const auto out = save(d);
    EXPECT_EQ(out.serial, 1);
    EXPECT_EQ(out.barg, 1);
    // Neither automatic finalisation nor posting is switched on here, so no voucher is made and
    // the follow-up number stays 0.
    EXPECT_EQ(out.paygir, 0);
    const auto loaded = store().load(cash_receipt_kind, 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->document.amount.rials(), 1000000);
    EXPECT_EQ(loaded->document.vosol_date, d.date);  // an empty collection date stores the date
    EXPECT_EQ(loaded->document.person, QStringLiteral("1001"));
    // The size is asserted before the elements are read, since indexing past the end of a vector
    // is undefined. The lines come back with the invoices first, then statements, then petty cash.
    ASSERT_EQ(loaded->document.settlements.size(), 3u);
    EXPECT_EQ(loaded->document.settlements[0], link(against::sale, "F1", 400000));
    EXPECT_EQ(loaded->document.settlements[1], link(against::statement, "3", 100000));
    EXPECT_EQ(loaded->document.settlements[2], link(against::petty_cash, "4", 50000));
    // Statement and petty-cash lines are stored under no_sanad 5, not under the kind of the
    // document; the invoice line of a receipt is stored under 1. Code that reads or deletes the
    // rows of a receipt has to look under both numbers.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("no_sanad = 5")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT \"no\" FROM nagad_sanad")).toString(), QStringLiteral("نقد"));
    EXPECT_EQ(value(QStringLiteral("SELECT vosol FROM nagad_sanad")).toInt(), 1);
    // The log numbers the kinds differently from the document table: a receipt is no_sanad 1 in
    // nagad_sanad but 2 in nagad_sanad_save and in pictures, where a payment is 3. The automation
    // tables use 14 and 15 for the same two kinds.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save"), QStringLiteral("no_sanad = 2 AND amal = ?"),
                    {QStringLiteral("درج")}),
              1);
    // The text of a save has two blanks before the number, while that of a delete, checked further
    // down, has one. The query needs no condition because this is the first row written to the
    // usage log.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM nagad_carbar_control")).toString(),
              QStringLiteral(" سند دريافت نقدي به شماره  1"));
    // An edit keeps the serial, replaces the row and its settlement rows, and logs its own words.
    cash_document changed = loaded->document;
    changed.amount = core::money::from_rials(900000);
    // The list given to an edit replaces the stored one as a whole. The statement and petty-cash
    // rows are missing from it, so they are deleted as well, and one row is left in the table.
    changed.settlements = {link(against::sale, "F1", 900000)};
    EXPECT_EQ(save(changed, loaded->identity).serial, 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 1);
    EXPECT_EQ(
        count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("بروزآوري")}),
        1);
    // The screen that still holds the first version is refused.
    EXPECT_EQ(refusal_of([&] { save(changed, loaded->identity); }),
              QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است "));
}

// A settlement row naming both a sales and a purchase invoice (or a statement and a petty-cash
// advance) shows on both sides, and a save stores it as the one row it was; a line the user took
// away leaves the other side alone.
TEST_P(cash_store_test, a_settlement_row_with_both_invoices_is_read_on_both_sides_and_saved_whole) {
    cash_document d = treasury_test::sample_cash(cash_receipt_kind);
    d.settlements.push_back(link(against::statement, "3", 100000));
    save(d);
    // The second numbers are written straight into the table to get rows that name both sides. In
    // such a row zavlin holds the sales invoice or the statement and kharid the purchase invoice
    // or the petty-cash advance; which pair it is follows from no_sanad, 1 or 5 here.
    conn().exec(QStringLiteral("UPDATE nagad_sanad_factor SET kharid = '5' WHERE zavlin = 'F1'"));
    conn().exec(QStringLiteral("UPDATE nagad_sanad_factor SET kharid = '4' WHERE zavlin = '3'"));
    const auto loaded = store().load(cash_receipt_kind, 1);
    ASSERT_TRUE(loaded);
    // Two stored rows are read as four lines, two for each row. Each line carries the number of
    // the other side as its partner and the full amount, so the amounts of a pair must not be
    // added together.
    const std::vector<cash_settlement> both = {
        paired(against::sale, "F1", "5", 400000), paired(against::purchase, "5", "F1", 400000),
        paired(against::statement, "3", "4", 100000), paired(against::petty_cash, "4", "3", 100000)};
    EXPECT_EQ(loaded->document.settlements, both);
    // Matches a row just when both its numbers, its amount and its kind are right. Together with a
    // total count of 2 it proves that the pairs were joined again and that no half row was stored
    // beside them.
    const QString whole = QStringLiteral(
        "(zavlin = 'F1' AND kharid = '5' AND amount = 400000 AND no_sanad = 1) OR "
        "(zavlin = '3' AND kharid = '4' AND amount = 100000 AND no_sanad = 5)");

    // The document is saved exactly as it was read, which is what happens when a clerk changes
    // nothing in the grids. Had each line become a row of its own, there would be four rows and
    // the settled amounts would double.
    save(loaded->document, loaded->identity);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), whole), 2);
    const auto reread = store().load(cash_receipt_kind, 1);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->document.settlements, both);

    cash_document without_purchase = reread->document;
    // Just the purchase line is taken out; the sales line still names "5" as its partner. The save
    // goes by the lines present and not by the partner text: the row stays with F1 and its kharid
    // is emptied, so the removed invoice does not come back.
    std::erase_if(without_purchase.settlements, [](const cash_settlement& l) { return l.what == against::purchase; });
    save(without_purchase, reread->identity);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("zavlin = 'F1' AND kharid = ''")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("kharid = '5'")), 0);
}

TEST_P(cash_store_test, a_payment_in_a_foreign_currency_keeps_its_figures_exactly) {
    cash_document d = treasury_test::sample_cash(cash_payment_kind);
    // More places than the database keeps. The amount is stored to two places and the rate as a
    // whole number, both rounded: 1234.565 is read back as 1234.57 and 585000.6 as 585001.
    d.dollar = *core::quantity::parse(u"1234.565");
    d.no_dollar = QStringLiteral("دلار");
    d.dollar_change = *core::quantity::parse(u"585000.6");
    save(d);
    const auto loaded = store().load(cash_payment_kind, 1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->document.dollar.format(-1, false), QStringLiteral("1234.57"));
    EXPECT_EQ(loaded->document.dollar_change.format(-1, false), QStringLiteral("585001"));
    EXPECT_EQ(loaded->document.no_dollar, QStringLiteral("دلار"));
    // The amount of a payment is stored in money_pay and money_res holds 0. The document has a
    // single amount; the kind decides the column it goes to.
    EXPECT_EQ(value(QStringLiteral("SELECT money_pay FROM nagad_sanad")).toLongLong(), 1000000);
    EXPECT_EQ(value(QStringLiteral("SELECT money_res FROM nagad_sanad")).toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT kharid FROM nagad_sanad_factor")).toString(), QStringLiteral("5"));
}

TEST_P(cash_store_test, the_checks_of_a_save_refuse_with_their_messages_and_write_nothing) {
    // Each case spoils one thing in a document that is otherwise accepted, so the refusal can come
    // from that one check alone. When a check is added, its case should leave the other fields
    // valid, or the message of another check may come first.
    struct check_case {
        const char* what;
        std::function<void(cash_document&)> change;
        QString refused;
        const char* focus = "";  // the control the refusal sends the user to
    } const cases[] = {
        {"no date", [](cash_document& d) { d.date = empty_date; }, QStringLiteral(" تاريخ وارد نشده است ") + tail,
         "mdate"},
        {"no person", [](cash_document& d) { d.person.clear(); }, QStringLiteral(" شخص مشخص نشده است ") + tail,
         "person_list"},
        {"no amount", [](cash_document& d) { d.amount = {}; }, QStringLiteral(" مبلغ وارد نشده است ") + tail,
         "mmoney_res"},
        {"a negative amount", [](cash_document& d) { d.amount = core::money::from_rials(-5); },
         QStringLiteral(" مبلغ وارد نشده است ") + tail, "mmoney_res"},
        {"no account", [](cash_document& d) { d.bank = 0; }, QStringLiteral(" حساب مشخص نشده است ") + tail,
         "bank_list"},
        {"currency without its kind", [](cash_document& d) { d.dollar = *core::quantity::parse(u"5"); },
         QStringLiteral(" مبلغ ارز وارد شده است ولي نوع ارز مشخص نشده است ") + tail, "mNO_DOLLAR"},
        {"a rate alone", [](cash_document& d) { d.dollar_change = *core::quantity::parse(u"5"); },
         QStringLiteral(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است ") + tail, "mdollar_change"},
        {"a description of 101 characters", [](cash_document& d) { d.babat = QString(101, QLatin1Char('x')); },
         QStringLiteral(" شرح بابت نبايد بيش از 100 کارکتر باشد ") + tail, "mbabat"},
        {"an unknown counter account", [](cash_document& d) { d.hasab_finding = QStringLiteral("999"); },
         QStringLiteral(" کد حساب در تشخيص حساب ثبت نشده ميباشد "), "moein_list"},
        {"an unknown contract", [](cash_document& d) { d.gharar = QStringLiteral("Q9"); },
         QStringLiteral(" شماره قرارداد ثبت نشده ميباشد "), "mgharar"},
        {"an invoice of another person", [](cash_document& d) { d.settlements[0].number = QStringLiteral("F2"); },
         QStringLiteral(" شماره فاكتور فروش براي اين شخص ثبت نشده ميباشد "), "SSDBGrid4"},
        {"an invoice of an earlier year is not looked up",
         [](cash_document& d) {
             // F2 is the number the case before was refused for. With the year set to -1 the same
             // number is accepted, because invoices of an earlier year are not looked up. This is
             // the one case in the table that writes a document.
             d.settlements[0].number = QStringLiteral("F2");
             d.settlements[0].year = -1;
         },
         {}},
        {"a cancelled statement", [](cash_document& d) { d.settlements.push_back(link(against::statement, "8", 1)); },
         QStringLiteral(" سريال صورت وضعيت ثبت نشده و يا باطل ميباشد ") + tail, "SSDBGrid9"},
        {"settlements above the amount",
         [](cash_document& d) { d.settlements[0].amount = core::money::from_rials(1000001); },
         QStringLiteral(" جمع مبالغ وارد شده در ليست فاکتورهاي خريد و فروش نبايد از مبلغ سند بيشتر باشد ")},
    };
    for (const auto& c : cases) {
        // A fresh sample for each case: change works on its own copy, and the damage done by one
        // case cannot reach the next.
        cash_document d = treasury_test::sample_cash(cash_receipt_kind);
        c.change(d);
        const QString refused = refusal_of([&] { save(d); });
        EXPECT_EQ(refused, c.refused) << c.what;
        // The focus is compared just after a refusal, because last_focus would otherwise still
        // hold the control of an earlier case. An empty focus is checked as well: a refusal for
        // the settlement total names no control.
        if (!refused.isEmpty()) {
            EXPECT_EQ(last_focus, QString::fromLatin1(c.focus)) << c.what;
        }
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad")), 0) << c.what;
        }
        // The accepted case leaves a document and its settlement row behind. Without these deletes
        // the count of 0 expected of the cases after it would fail, and the accepted document
        // would take part in their checks.
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
        conn().exec(QStringLiteral("DELETE FROM nagad_sanad_factor"));
    }
    // A user confined to a centre must name one; the marks lock a document when the settings say so.
    options.user_center = QStringLiteral("01");
    // The sample names no centre, which is accepted for a user without one. The refusal comes from
    // the user's centre in the options, not from a setting of the company.
    EXPECT_EQ(refusal_of([&] { save(treasury_test::sample_cash(cash_receipt_kind)); }),
              QStringLiteral(" مرکز مشخص نشده است ") + tail);
    EXPECT_EQ(last_focus, QStringLiteral("center_list"));
    // Cleared so that the check of the centre does not refuse the next document before the check
    // of the marks is reached.
    options.user_center.clear();
    set("control_green", 1);
    cash_document marked = treasury_test::sample_cash(cash_receipt_kind);
    // The red mark locks the document although the setting switched on is named control_green: the
    // setting turns on the lock, and a mark of the other colour is enough to trigger it.
    marked.control_red = 1;
    EXPECT_EQ(refusal_of([&] { save(marked); }), QStringLiteral(" سند تاييد كنترل شده است ") + tail);
    // The refusal before this one left center_list in last_focus. An empty value now shows that
    // this refusal set it anew and names no control.
    EXPECT_EQ(last_focus, QString());
}

TEST_P(cash_store_test, a_payment_may_not_empty_the_cash_box_below_zero_when_the_settings_say_so) {
    set("control_pos", 1);
    // A receipt of 1,000,000 rials fills the cash box. A payment of 1,000,001 would leave it at -1
    // and is refused; one of exactly 1,000,000 leaves 0 and is saved.
    cash_document in = treasury_test::sample_cash(cash_receipt_kind);
    save(in);
    cash_document out = treasury_test::sample_cash(cash_payment_kind);
    out.amount = core::money::from_rials(1000001);
    EXPECT_EQ(refusal_of([&] { save(out); }),
              QStringLiteral(" با پرداخت مبلغ فوق موجودي صندوق منفي ميگردد .. ثبت امکان پذير نميباشد...."));
    EXPECT_EQ(last_focus, QStringLiteral("mmoney_pay"));
    out.amount = core::money::from_rials(1000000);  // exactly empty passes
    out.settlements.clear();
    EXPECT_EQ(save(out).serial, 1);

    // The payment moved to a second, empty cash box takes its whole amount out of that box.
    conn().exec(QStringLiteral("INSERT INTO nagad_bank (serial, bank, shoab, num_hasab, no_hasab, res_check, pay_check, "
                               "company) VALUES (9, 'صندوق دوم', '', '9', 2, 1, 1, 1)"));
    cash_document moved = store().load(cash_payment_kind, 1)->document;
    // For an edit, the amount already stored counts back to the box it was taken from. Had it been
    // counted back to the new box, box 9 would seem to hold 1,000,000 and the move would pass; in
    // truth it holds 0 and would fall to -1,000,000.
    moved.bank = 9;
    EXPECT_EQ(refusal_of([&] { save(moved, store().identity(cash_payment_kind, 1)); }),
              QStringLiteral(" با پرداخت مبلغ فوق موجودي صندوق منفي ميگردد .. ثبت امکان پذير نميباشد...."));
    // The refused move changed nothing: the stored payment still belongs to the first cash box.
    EXPECT_EQ(value(QStringLiteral("SELECT bank FROM nagad_sanad WHERE no_sanad = 2")).toLongLong(), treasury_test::cash_box);
}

TEST_P(cash_store_test, a_new_document_posts_its_voucher_when_the_settings_ask_and_finalises_it) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    // A code width other than 3 cuts the ledger part at four characters.
    conn().exec(QStringLiteral("INSERT INTO hasab_setup (col_width, company) VALUES (2, 1)"));
    // With both settings on, one save stores the document, posts its voucher and marks it final.
    // The outcome brings back the voucher's follow-up number, which the document row keeps in
    // hasab; an empty warning says that the finalisation was not held back.
    const auto out = save(treasury_test::sample_cash(cash_receipt_kind));
    ASSERT_NE(out.paygir, 0);
    EXPECT_TRUE(out.auto_final_warning.isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT hasab FROM nagad_sanad")).toLongLong(), out.paygir);
    EXPECT_EQ(value(QStringLiteral("SELECT \"final\" FROM nagad_sanad")).toString(), QStringLiteral("1"));
    // Read by position in the checks below, so the order of the columns matters: 1 is the account,
    // 2 the debit, 3 the credit, 4 the serial of the document and 5 its kind. The pair nagad and
    // no_nagad is the link from a voucher line back to its document.
    const db::row_set lines = conn().query(
        QStringLiteral("SELECT radif, \"number\", debit, credit, nagad, no_nagad, \"explain\" FROM hasab_sanad_radif "
                       "ORDER BY radif"));
    // Asserted, not just expected, because value_at is called for both lines next. Two lines of
    // the same amount on opposite sides keep the voucher balanced.
    ASSERT_EQ(lines.record_count(), 2);
    // Line 1 credits the person's account, line 2 debits the cash box's.
    EXPECT_EQ(lines.value_at(0, 1).toString(), QStringLiteral("104001/0101"));
    EXPECT_EQ(lines.value_at(0, 3).toLongLong(), 1000000);
    EXPECT_EQ(lines.value_at(1, 1).toString(), QStringLiteral("101"));
    EXPECT_EQ(lines.value_at(1, 2).toLongLong(), 1000000);
    EXPECT_EQ(lines.value_at(1, 4).toLongLong(), 1);
    EXPECT_EQ(lines.value_at(1, 5).toLongLong(), 1);
    // The text of a line is put together from the description of the document, its serial, its
    // leaf number and its date.
    EXPECT_EQ(lines.value_at(0, 6).toString(), QStringLiteral("تسويه 1 سريال  1 برگه  1 مورخ 1403/05/02"));
    const db::row_set parts =
        conn().query(QStringLiteral("SELECT number3, number4 FROM hasab_sanad_radif WHERE radif = 1"));
    // The ledger part of the person's account 104001/0101 is 104001. With a col_width of 2 its
    // first four characters, 1040, are kept in number3, and number4 reads back as 1.
    EXPECT_EQ(parts.value_at(0, 0).toString(), QStringLiteral("1040"));
    EXPECT_EQ(parts.value_at(0, 1).toString(), QStringLiteral("1"));
    // A payment debits the person and credits the bank account.
    // In a foreign currency both lines carry its exact amount, its kind and its rate.
    cash_document pay = treasury_test::sample_cash(cash_payment_kind);
    // This payment goes through the bank account instead of the cash box, so the credit line is
    // expected on 102/0007 and not on 101.
    pay.bank = treasury_test::bank_account;
    pay.dollar = *core::quantity::parse(QStringLiteral("2500.75"));
    pay.no_dollar = QStringLiteral("يورو");
    pay.dollar_change = *core::quantity::parse(QStringLiteral("400"));
    save(pay);
    // Kind 2 in no_nagad picks out the payment's lines; the receipt's voucher lines from the first
    // part of the test are in the same table.
    const db::row_set paid = conn().query(
        QStringLiteral("SELECT \"number\", debit, credit, dollar, no_dollar, dollar_change FROM hasab_sanad_radif "
                       "WHERE no_nagad = 2 ORDER BY radif"));
    ASSERT_EQ(paid.record_count(), 2);
    // The currency figures are repeated on both lines, the debit as well as the credit. The kind
    // is trimmed before it is compared, so padding in the column makes no difference.
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(core::quantity::from_db(paid.value_at(line, 3)).value_or(core::quantity()).format(2, false),
                  QStringLiteral("2500.75"));
        EXPECT_EQ(paid.value_at(line, 4).toString().trimmed(), QStringLiteral("يورو"));
        EXPECT_EQ(paid.value_at(line, 5).toLongLong(), 400);
    }
    EXPECT_EQ(paid.value_at(0, 1).toLongLong(), 1000000);
    EXPECT_EQ(paid.value_at(1, 0).toString(), QStringLiteral("102/0007"));
    EXPECT_EQ(paid.value_at(1, 2).toLongLong(), 1000000);
    // An amount of more places is stored rounded to two, and its voucher lines carry the same.
    cash_document more = treasury_test::sample_cash(cash_payment_kind, 2);
    more.bank = treasury_test::bank_account;
    more.dollar = *core::quantity::parse(QStringLiteral("12.345"));
    more.no_dollar = QStringLiteral("يورو");
    more.dollar_change = *core::quantity::parse(QStringLiteral("400"));
    save(more);
    // Joins the voucher lines to their document by serial and kind together, because a receipt and
    // a payment can have the same serial. MAX(serial) takes the payment just saved, and its two
    // lines give two rows, each with the amount of the line beside that of the document.
    const db::row_set rounded = conn().query(
        QStringLiteral("SELECT r.dollar, s.dollar_pay FROM hasab_sanad_radif r JOIN nagad_sanad s "
                       "ON s.serial = r.nagad AND s.no_sanad = r.no_nagad "
                       "WHERE s.no_sanad = 2 AND s.serial = (SELECT MAX(serial) FROM nagad_sanad WHERE no_sanad = 2)"));
    ASSERT_EQ(rounded.record_count(), 2);
    // 12.345 is rounded to 12.35 in the document and in both lines. If the lines took the typed
    // figure, the voucher and its document would differ by half a hundredth.
    for (int line = 0; line < 2; ++line) {
        EXPECT_EQ(core::quantity::from_db(rounded.value_at(line, 0)).value_or(core::quantity()).format(-1, false),
                  QStringLiteral("12.35"));
        EXPECT_EQ(core::quantity::from_db(rounded.value_at(line, 1)).value_or(core::quantity()).format(-1, false),
                  QStringLiteral("12.35"));
    }
    // Without the person's detail account nothing is written.
    conn().exec(QStringLiteral("UPDATE file_person SET hasab = ''"));
    // The credit line of a receipt needs the person's detail account. Without it the voucher
    // cannot be made, and the whole save is refused rather than storing a document without its
    // voucher.
    EXPECT_EQ(refusal_of([&] { save(treasury_test::sample_cash(cash_receipt_kind, 2)); }),
              QStringLiteral(" حساب تفصيلي شخص مشخص نشده است ..... صدور سند حسابداري و ثبت امکان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1")), 1);
}

// The running number of a cash document's voucher counts the company's vouchers of its date, also
// when their own running numbers have gaps.
TEST_P(cash_store_test, a_cash_vouchers_running_number_counts_the_vouchers_of_its_date) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    save(treasury_test::sample_cash(cash_receipt_kind));
    // A running number of 5 on the one voucher tells two ways of numbering apart: the highest
    // number plus one would give 6, while counting the vouchers of the date gives 2, which is the
    // number expected.
    conn().exec(QStringLiteral("UPDATE hasab_sanad SET radif_date = 5"));
    cash_document same_day = treasury_test::sample_cash(cash_receipt_kind, 2);
    // The sample for seed 2 carries a later date. The vouchers are counted by date, so the second
    // document must be given the date of the first.
    same_day.date = treasury_test::sample_cash(cash_receipt_kind).date;
    save(same_day);
    EXPECT_EQ(value(QStringLiteral("SELECT radif_date FROM hasab_sanad WHERE serial = 2")).toLongLong(), 2);
}

// The contract number reaches the voucher lines as typed; the document stores it trimmed.
TEST_P(cash_store_test, the_voucher_lines_take_the_contract_number_as_typed) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    cash_document d = treasury_test::sample_cash(cash_receipt_kind);
    // The blanks around the number test both sides at once: the voucher lines keep ' Q1 ' as it
    // was typed, and the document row holds Q1. A search of the voucher lines by the stored number
    // must allow for that.
    d.gharar = QStringLiteral(" Q1 ");
    save(d);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("gharar = ' Q1 '")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT gharar FROM nagad_sanad")).toString(), QStringLiteral("Q1"));
}

// A follow-up number typed into a new document names the voucher its lines go into; a number no
// voucher has makes a new one.
TEST_P(cash_store_test, posting_puts_the_lines_into_the_voucher_whose_follow_up_number_was_typed) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    const qint64 first = save(treasury_test::sample_cash(cash_receipt_kind)).paygir;
    ASSERT_NE(first, 0);
    cash_document into = treasury_test::sample_cash(cash_receipt_kind, 2);
    // On a new document, hasab is what the clerk typed: the follow-up number of an existing
    // voucher. The save adds its lines to that voucher and returns the same number.
    into.hasab = first;
    EXPECT_EQ(save(into).paygir, first);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad"), QStringLiteral("paygir = ? AND \"copy\" = 2"), {first}), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("nagad = 2 AND radif IN (3, 4)")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 2 AND hasab = ?"), {first}), 1);

    cash_document unknown = treasury_test::sample_cash(cash_receipt_kind, 3);
    // No voucher has the number 99. The save does not refuse it; it makes a new voucher and stores
    // the number of that one in the document, so the number typed is lost.
    unknown.hasab = 99;
    const qint64 made = save(unknown).paygir;
    EXPECT_NE(made, 99);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("serial = 3 AND hasab = ?"), {made}), 1);
}

TEST_P(cash_store_test, automatic_finalisation_waits_for_older_documents_with_a_warning) {
    // Saved before the settings are switched on, so receipt 1 stays open. Documents are finalised
    // in order, and this one holds back the automatic finalisation of any receipt saved after it.
    save(treasury_test::sample_cash(cash_receipt_kind));  // not final
    set("auto_final", 1);
    set("auto_hasab", 1);
    // The save itself goes through and returns a warning instead of throwing. No voucher is made
    // either: posting waits for the finalisation, so paygir is 0 and both counts below are 0.
    const auto out = save(treasury_test::sample_cash(cash_receipt_kind, 2));
    EXPECT_EQ(
        out.auto_final_warning,
        QStringLiteral(" شماره سند 1 قطعي نشده است .... قطعي نمودن خودکار و صدور سند حسابداري امکان پذير نيست "));
    EXPECT_EQ(out.paygir, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("\"final\" = '1'")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad")), 0);
}

TEST_P(cash_store_test, a_save_that_fails_part_way_leaves_nothing) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    // The failure is placed at the end on purpose: by then the document, its settlement rows, its
    // log row and the voucher with its lines have been written. Empty tables afterwards prove that
    // they share one transaction.
    treasury_test::refuse_usage_log(conn());  // the last statement of the save fails
    // A db_error and not a refusal: a database failure reaches the caller as it is, and refusal_of
    // would not have caught it.
    EXPECT_THROW(save(treasury_test::sample_cash(cash_receipt_kind)), db::db_error);
    for (const char* table :
         {"nagad_sanad", "nagad_sanad_factor", "nagad_sanad_save", "hasab_sanad", "hasab_sanad_radif"})
        EXPECT_EQ(count(conn(), QString::fromLatin1(table)), 0) << table;
}

TEST_P(cash_store_test, a_delete_renumbers_later_documents_their_rows_and_leaf_numbers) {
    set("auto_final", 1);
    set("auto_hasab", 1);
    // Three receipts, each with its own voucher of two lines and one settlement row. The payment
    // saved next takes serial 1 of its own kind and must not be moved when a receipt is deleted.
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_cash(cash_receipt_kind, seed));
    save(treasury_test::sample_cash(cash_payment_kind));
    // A picture of receipt 3 (pictures count a receipt as kind 2). It has to move with its
    // document: when receipt 2 is gone, it must be found under serial 2, or it would be shown with
    // no document or with a wrong one.
    conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture, person) VALUES "
                               "(1, 3, 2, 1, ?, 'x')"),
                {QByteArray("png")});
    // The documents became final when they were saved, so the delete depends on this option. The
    // refusal ends with the words for a delete, not those for a save.
    options.may_change_final = false;
    EXPECT_EQ(refusal_of([&] { store().remove(cash_receipt_kind, store().identity(cash_receipt_kind, 2), options); }),
              QStringLiteral(" سند قطعي شده ميباشد .... حذف امكان پذير نيست "));
    options.may_change_final = true;
    store().remove(cash_receipt_kind, store().identity(cash_receipt_kind, 2), options);
    EXPECT_EQ(store().last_serial(cash_receipt_kind), 2);
    const auto moved = store().load(cash_receipt_kind, 2);
    ASSERT_TRUE(moved);
    // Serial 2 now shows the description of the third sample, so the later document really moved
    // down and did not just leave a gap. Its leaf number fell from 3 to 2 with it.
    EXPECT_EQ(moved->document.babat, QStringLiteral("تسويه 3"));
    EXPECT_EQ(moved->document.barg, 2);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("sanad = 2 AND no_sanad = 2")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_factor"), QStringLiteral("no_sanad = 1")), 2);
    // The voucher stays; its lines lose the deleted document and follow the moved one.
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("no_nagad = 1 AND nagad = 0")), 2);
    // Two lines, not four. The lines of the deleted document are set to 0, those of the former
    // receipt 3 go from 3 to 2. If the deleted document's lines kept their 2, the moved document
    // would take them over.
    EXPECT_EQ(count(conn(), QStringLiteral("hasab_sanad_radif"), QStringLiteral("no_nagad = 1 AND nagad = 2")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 2 AND serial = 1")), 1);
    EXPECT_EQ(
        count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("حذف")}), 1);
    // The delete names the document by its serial as shown, without the save's extra blank.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM nagad_carbar_control WHERE amal = ?"), {QStringLiteral("حذف")}).toString(),
              QStringLiteral(" سند دريافت نقدي به شماره 2"));
}

// A save after another user's delete: the document moved down by the delete of an earlier one is
// saved where it stands now; one deleted itself is stored as new only when the clerk says yes.
TEST_P(cash_store_test, a_save_after_another_users_delete_follows_the_document_or_asks_to_store_it_anew) {
    const QString question = QStringLiteral(
        " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... "
        "ادامه ");
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_cash(cash_receipt_kind, seed));
    // The clerk's copy, read while the document had serial 3 and leaf number 3. The delete of
    // receipt 1 moves the document to serial 2, and the copy on the screen knows nothing of it.
    auto third = store().load(cash_receipt_kind, 3);
    ASSERT_TRUE(third);
    store().remove(cash_receipt_kind, store().identity(cash_receipt_kind, 1), options);
    third->document.attach = QStringLiteral("پس از حذف");
    std::vector<QString> asked;
    // Makes the callback a screen would pass: it notes the question and gives a fixed answer. It
    // holds asked by reference, so asked counts the questions of all the saves in this test.
    const auto answer = [&](bool yes) {
        return [&asked, yes](const QString& q) {
            asked.push_back(q);
            return yes;
        };
    };
    // The answer would be no, and yet the save succeeds: the document still exists, is found by
    // its identity at serial 2, and no question is put. A save by the serial alone would have
    // looked for document 3, which is gone.
    const cash_save_outcome moved = store().save(third->document, third->identity, options, answer(false));
    EXPECT_EQ(moved.serial, 2);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1")), 2);
    // The typed remark is stored, but the leaf number is not taken from the screen: the copy still
    // says 3, and the stored document keeps the 2 it got in the delete.
    EXPECT_EQ(store().load(cash_receipt_kind, 2)->document.attach, QStringLiteral("پس از حذف"));
    EXPECT_EQ(store().load(cash_receipt_kind, 2)->document.barg, 2);  // the leaf number the delete gave it

    // The clerk's copy of document 2 after another user deleted it.
    store().remove(cash_receipt_kind, moved.identity, options);
    // Now the document itself is gone. The answer no leads to an outcome with serial 0 and nothing
    // written; a caller has to test the serial before it tells the clerk that the document was
    // saved.
    EXPECT_EQ(store().save(third->document, moved.identity, options, answer(false)).serial, 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1")), 1);
    EXPECT_EQ(store().save(third->document, moved.identity, options).serial, 0);  // nobody to ask
    // With yes the screen's content becomes a new document with the next free serial, 2, since one
    // receipt is left.
    const cash_save_outcome anew = store().save(third->document, moved.identity, options, answer(true));
    EXPECT_EQ(anew.serial, 2);
    // Two questions from three saves: the one without a callback could not ask and was treated as
    // a no.
    EXPECT_EQ(asked, std::vector<QString>(2, question));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1 AND attach = ?"),
                    {QStringLiteral("پس از حذف")}),
              1);
    // Three inserts at the start and one for the document stored anew. The save of the moved
    // document was an edit and adds nothing to this count.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("درج")}),
              4);
}

// The only document of its kind deleted by another user and saved again as new takes serial 1:
// the first serial of the settings starts a document begun as new, not one saved anew.
TEST_P(cash_store_test, the_only_document_saved_anew_after_its_delete_takes_serial_one) {
    conn().exec(QStringLiteral("UPDATE nagad_setup SET res_nagad = 500 WHERE company = 1"));
    // The first document of a kind takes its serial from the settings, 500 here, instead of 1.
    const cash_save_outcome first = store().save(treasury_test::sample_cash(cash_receipt_kind, 1), {}, options);
    EXPECT_EQ(first.serial, 500);
    auto shown = store().load(cash_receipt_kind, 500);
    ASSERT_TRUE(shown);
    store().remove(cash_receipt_kind, shown->identity, options);
    // The table has no receipt left at this point, just as it had none at the start of the test.
    // What differs is the identity passed in: it marks the save as one of a deleted document, and
    // so the numbering starts at 1 and not at 500.
    const cash_save_outcome anew =
        store().save(shown->document, shown->identity, options, [](const QString&) { return true; });
    EXPECT_EQ(anew.serial, 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1 AND serial = 1")), 1);
}

TEST_P(cash_store_test, a_user_confined_to_a_cash_box_and_a_centre_finds_only_their_documents) {
    // Receipts 1 and 3 in the cash box, 2 and 4 at the bank; 4 also of centre 02.
    for (int seed = 1; seed <= 4; ++seed) {
        // The dates of the samples rise with the seed: seed 1 has 1403/05/02, seed 3 has
        // 1403/05/04. The part on the date order at the end of this test builds on that.
        cash_document d = treasury_test::sample_cash(cash_receipt_kind, seed);
        d.bank = seed % 2 == 1 ? treasury_test::cash_box : treasury_test::bank_account;
        d.center = seed == 4 ? QStringLiteral("02") : QStringLiteral("01");
        save(d);
    }
    const QString user = QStringLiteral("صندوقدار");
    const QString pos = QStringLiteral(
        "INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) VALUES (?, ?, ?, 1, ?)");
    // A control that is not active, or of the other kind, is none.
    conn().exec(pos, {QStringLiteral("پرداخت نقدي"), user, treasury_test::bank_account, 0});
    // The one row so far belongs to the payments, so a receipt is not confined. The kinds are
    // looked up apart from one another, and the rows that take effect in this test are written
    // with active 0.
    EXPECT_FALSE(store().scope_of(cash_receipt_kind, user).any());
    conn().exec(pos, {QStringLiteral(" دريافت نقدي "), user, treasury_test::bank_account, 0});
    cash_scope scope = store().scope_of(cash_receipt_kind, user);
    EXPECT_EQ(scope.bank, treasury_test::bank_account);
    EXPECT_TRUE(scope.center.isEmpty());
    EXPECT_EQ(store().scope_of(cash_payment_kind, user).bank, treasury_test::bank_account);

    // A store of its own, because store() returns a new one without a scope each time.
    cash_store confined = store();
    confined.set_scope(scope);
    EXPECT_EQ(confined.first_serial(cash_receipt_kind), 2);
    EXPECT_EQ(confined.last_serial(cash_receipt_kind), 4);
    // Moving through the documents skips what is out of scope: after receipt 2 comes 4, not 3,
    // which belongs to the cash box.
    EXPECT_EQ(confined.serial_after(cash_receipt_kind, 2), 4);
    EXPECT_EQ(confined.serial_before(cash_receipt_kind, 4), 2);
    EXPECT_FALSE(confined.load(cash_receipt_kind, 3));  // another cash box: not shown
    EXPECT_TRUE(confined.load(cash_receipt_kind, 4));
    EXPECT_EQ(confined.search(cash_receipt_kind, {}).rows.record_count(), 2);
    // The leaf number is looked up in the cash box named; the deposit slip in every cash box.
    EXPECT_EQ(confined.serial_of_barg(cash_receipt_kind, treasury_test::bank_account, 2), 4);
    EXPECT_FALSE(confined.serial_of_barg(cash_receipt_kind, treasury_test::cash_box, 1));
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET fish = 'D7' WHERE serial = 3"));
    // Receipt 3 is found although load refuses to show it to this store: the search by deposit
    // slip does not heed the scope. The blanks around the number typed are ignored.
    EXPECT_EQ(confined.serial_of_fish(cash_receipt_kind, QStringLiteral(" D7 ")), 3);

    // The seller control adds its centre; an inactive row is none.
    conn().exec(QStringLiteral("INSERT INTO nagad_control_center (carbar, center, company, active) VALUES (?, '02', 1, 0)"),
                {user});
    scope = store().scope_of(cash_receipt_kind, user);
    EXPECT_EQ(scope.center, QStringLiteral("02"));
    confined.set_scope(scope);
    // Bank and centre must both match. Receipt 2 is at the same bank but of centre 01, so receipt
    // 4 is left as the first and the last.
    EXPECT_EQ(confined.first_serial(cash_receipt_kind), 4);
    EXPECT_EQ(confined.last_serial(cash_receipt_kind), 4);

    // The date order is kept against the neighbours within the scope: receipt 2 may not be dated
    // after receipt 4 of the same cash box, while receipt 3 of the other box does not count.
    set("control_date", 1);
    confined.set_scope({treasury_test::bank_account, QString()});
    auto loaded = confined.load(cash_receipt_kind, 2);
    ASSERT_TRUE(loaded);
    cash_document later = loaded->document;
    // 1403/05/04 is the date of receipt 3, which is in the other box, and does not pass that of
    // receipt 4, the next one within the scope. 1403/05/06, tried below, does pass it and is
    // refused.
    later.date = QStringLiteral("1403/05/04");
    EXPECT_NO_THROW(confined.save(later, loaded->identity, options));
    // Loaded again because the save just made replaced the version; with the old identity the next
    // save would be refused for that reason and the date check would not be reached.
    loaded = confined.load(cash_receipt_kind, 2);
    later = loaded->document;
    later.date = QStringLiteral("1403/05/06");
    try {
        confined.save(later, loaded->identity, options);
        // Reached when the save was not refused. Without it a missing refusal would let the test
        // pass in silence, since the expectations stand in the catch block.
        ADD_FAILURE() << "saved out of date order";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" تاريخ سند بعدي كوچکتر ميباشد ... ترتيب تاريخ بايد رعايت گردد.. "));
        EXPECT_EQ(r.focus(), QStringLiteral("mdate"));
    }
}

TEST_P(cash_store_test, a_document_lists_its_referrals_with_their_marks_and_its_action_log) {
    save(treasury_test::sample_cash(cash_receipt_kind));
    const QString arja = QStringLiteral(
        "INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", radif, faras, mahal, zaman_arja, pasokh, ok) "
        "VALUES (1, 1, ?, ?, 'فرستنده', ?, ?, ?, ?)");
    // The rows are written out of order, and the one without an answer has ok set to 1. This
    // separates the rules: the list is sorted, and ok counts just when there is an answer. The
    // last row belongs to document 1 of kind 15, a payment, and must not appear.
    conn().exec(arja, {14, 2, QStringLiteral("مدير"), QStringLiteral("1403/05/03"), QStringLiteral("رد شد"), 0});
    conn().exec(arja, {14, 1, QStringLiteral("حسابدار"), QStringLiteral("1403/05/02"), QString(), 1});
    conn().exec(arja, {14, 3, QStringLiteral("بازرس"), QStringLiteral("1403/05/04"), QStringLiteral("تاييد"), 1});
    conn().exec(arja, {15, 1, QStringLiteral("ديگري"), QStringLiteral("1403/05/01"), QString(), 0});  // a payment's
    const auto refs = store().referrals(cash_receipt_kind, 1);
    ASSERT_EQ(refs.size(), 3u);
    // By time; an unanswered referral carries no mark whatever its `ok`.
    EXPECT_EQ(refs[0].mahal, QStringLiteral("حسابدار"));
    // No answer means neither mark, so a screen can tell an open referral from a rejected one.
    // With an answer, exactly one of the two marks is set in the rows below.
    EXPECT_FALSE(refs[0].ok || refs[0].not_ok);
    EXPECT_EQ(refs[1].mahal, QStringLiteral("مدير"));
    EXPECT_TRUE(refs[1].not_ok);
    EXPECT_FALSE(refs[1].ok);
    EXPECT_TRUE(refs[2].ok);
    EXPECT_FALSE(refs[2].not_ok);
    const auto log = store().history(cash_receipt_kind, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].amal, QStringLiteral("درج"));
    EXPECT_TRUE(store().history(cash_payment_kind, 1).empty());
}

TEST_P(cash_store_test, pictures_are_kept_replaced_and_deleted_with_the_later_ones_renumbered) {
    save(treasury_test::sample_cash(cash_receipt_kind));
    save(treasury_test::sample_cash(cash_payment_kind));
    // Reads the receipt's identity again for each use, so that no call works with one read before
    // an earlier change.
    auto identity = [&] { return store().identity(cash_receipt_kind, 1); };
    // The third argument is the number of the picture to replace, and 0 adds one. The return value
    // is the number under which the picture was stored: 1, 2 and 3 for the three added here.
    EXPECT_EQ(store().keep_picture(cash_receipt_kind, identity(), 0, QByteArray("one"), options), 1);
    EXPECT_EQ(store().keep_picture(cash_receipt_kind, identity(), 0, QByteArray("two"), options), 2);
    EXPECT_EQ(store().keep_picture(cash_receipt_kind, identity(), 0, QByteArray("three"), options), 3);
    // Over picture 2; a replacement of a number that is not there becomes a new last picture.
    EXPECT_EQ(store().keep_picture(cash_receipt_kind, identity(), 2, QByteArray("TWO"), options), 2);
    // The payment has no pictures, so there is no number 5 to replace. The picture is stored as
    // number 1 and not as 5, which keeps the numbers without gaps.
    EXPECT_EQ(store().keep_picture(cash_payment_kind, store().identity(cash_payment_kind, 1), 5, QByteArray("p"),
                                   options),
              1);
    EXPECT_EQ(store().picture_count(cash_receipt_kind, 1), 3);
    EXPECT_EQ(store().picture(cash_receipt_kind, 1, 2), QByteArray("TWO"));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 2 AND sanad = 1")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 3 AND sanad = 1")), 1);

    // Deleting number 2 of three moves number 3 down. Asking for number 3 afterwards gives empty
    // bytes and not an error.
    store().remove_picture(cash_receipt_kind, identity(), 2, options);
    EXPECT_EQ(store().picture_count(cash_receipt_kind, 1), 2);
    EXPECT_EQ(store().picture(cash_receipt_kind, 1, 1), QByteArray("one"));
    EXPECT_EQ(store().picture(cash_receipt_kind, 1, 2), QByteArray("three"));
    EXPECT_TRUE(store().picture(cash_receipt_kind, 1, 3).isEmpty());

    // A clerk who may not change treasury documents keeps, replaces and deletes no picture, on
    // the cash and the cheque screens and on the statements alike.
    treasury_context clerk = treasury_test::context(conn());
    // This clerk may enter the receipt screen and may delete documents, but lacks the right to
    // change them. That one is what counts here, also for deleting a picture: a picture is part of
    // a document, and taking it away is a change.
    clerk.rights = rights_guard({QStringLiteral("MENU_NAGAD_SANAD_RES_NAGAD"), QStringLiteral("MENU_NAGAD_DELETEABLE")});
    // The cheque cases pass an empty identity and no such document exists. The message expected is
    // still that of the missing right, so the right is checked before the document is looked up.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"cash keep", [&] { cash_store(clerk).keep_picture(cash_receipt_kind, identity(), 0, QByteArray("x"), options); }},
        {"cash replace", [&] { cash_store(clerk).keep_picture(cash_receipt_kind, identity(), 1, QByteArray("x"), options); }},
        {"cash delete", [&] { cash_store(clerk).remove_picture(cash_receipt_kind, identity(), 1, options); }},
        {"cheque keep", [&] { cheque_store(clerk).keep_picture(cheque_receipt_kind, {}, 0, QByteArray("x"), true); }},
        {"cheque delete", [&] { cheque_store(clerk).remove_picture(cheque_receipt_kind, {}, 1, true); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusal_of(write), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        EXPECT_EQ(store().picture_count(cash_receipt_kind, 1), 2);
        EXPECT_EQ(store().picture(cash_receipt_kind, 1, 1), QByteArray("one"));
    }

    // A final document needs the right; a marked one is locked when the settings say so.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1' WHERE no_sanad = 1"));
    // The user holds the rights, but the options do not allow a change of a final document, and
    // for a picture this counts like a save. The option is set next, so that the refusal after it
    // can come from the mark alone.
    EXPECT_EQ(refusal_of([&] { store().remove_picture(cash_receipt_kind, identity(), 1, options); }),
              QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
    options.may_change_final = true;
    set("control_green", 1);
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET control_green = 1 WHERE no_sanad = 1"));
    EXPECT_EQ(refusal_of([&] { store().keep_picture(cash_receipt_kind, identity(), 0, QByteArray("x"), options); }),
              QStringLiteral(" سند تاييد كنترل شده است .... ثبت امكان پذير نيست "));
    EXPECT_EQ(store().picture_count(cash_receipt_kind, 1), 2);
}

// Three receipts: 1 (500,000, final, with a remark holding a quote), 2 (1,000,000, red mark,
// settling sales invoice F1 of the previous year, approved in the automation) and 3 (2,000,000,
// cancelled, deposit slip D1, a referral left unanswered to user "مدير").
TEST_P(cash_store_test, the_search_list_finds_documents_by_each_filter_and_totals_their_amounts) {
    // The three receipts differ in one property for nearly every filter, so the list of serials
    // shows which document a filter let through. Their amounts, 500,000, 1,000,000 and 2,000,000,
    // add up to a different total for every combination.
    for (int seed = 1; seed <= 3; ++seed) {
        cash_document d = treasury_test::sample_cash(cash_receipt_kind, seed);
        d.amount = core::money::from_rials(seed == 1 ? 500000 : seed == 2 ? 1000000 : 2000000);
        d.settlements = {link(against::sale, "F1", 100000, seed == 2 ? -1 : 0)};
        // The other remark has neither the quote nor the percent sign. A filter that lost the
        // quote and took the percent sign as a wildcard would look for "s 50" and find all three
        // receipts; taken literally it finds the first alone.
        d.attach = seed == 1 ? QStringLiteral("it's 50%") : QStringLiteral("itXs 50");
        d.fish = seed == 3 ? QStringLiteral("D1") : QString();
        d.batel = seed == 3;
        d.control_red = seed == 2 ? 1 : 0;
        save(d);
    }
    save(treasury_test::sample_cash(cash_payment_kind));  // another kind: never listed
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1' WHERE no_sanad = 1 AND serial = 1"));
    const QString arja = QStringLiteral(
        "INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", mahal, pasokh, ok) VALUES (?, 1, 14, ?, ?, ?)");
    // Both referrals are of kind 14, the receipts. Document 2 has an answer that approves it,
    // document 3 has a referral without an answer, and document 1 has none, so "unanswered" must
    // not list it.
    conn().exec(arja, {2, QStringLiteral("حسابدار"), QStringLiteral("تاييد"), 1});
    conn().exec(arja, {3, QStringLiteral("مدير"), QString(), 0});

    using state = cash_search::state;
    using answer = cash_search::answer;
    // Both ends of a range are included: up to 1403/05/03 still lists receipt 2 of that day. A
    // deposit slip of blanks is a filter too and lists the receipts that have none, while an
    // amount range with one end filled in filters nothing. The total covers the listed documents,
    // also a cancelled one.
    struct search_case {
        const char* what;
        std::function<void(cash_search&)> fill;
        std::vector<qint64> serials;
        qint64 total;
    } const cases[] = {
        {"an empty panel", [](cash_search&) {}, {1, 2, 3}, 3500000},
        {"from a date alone", [](cash_search& f) { f.date_from = QStringLiteral("1403/05/03"); }, {2, 3}, 3000000},
        {"up to a date alone", [](cash_search& f) { f.date_to = QStringLiteral("1403/05/03"); }, {1, 2}, 1500000},
        {"an amount range",
         [](cash_search& f) {
             // 2,000,000 is exactly the amount of receipt 3, which is listed: the upper end
             // belongs to the range.
             f.money_from = core::money::from_rials(600000);
             f.money_to = core::money::from_rials(2000000);
         },
         {2, 3},
         3000000},
        {"one amount alone adds nothing", [](cash_search& f) { f.money_from = core::money::from_rials(600000); },
         {1, 2, 3}, 3500000},
        {"a remark with a quote and a percent sign", [](cash_search& f) { f.attach = QStringLiteral("'s 50%"); }, {1},
         500000},
        {"a deposit slip", [](cash_search& f) { f.fish = QStringLiteral(" D1 "); }, {3}, 2000000},
        {"a deposit slip of blanks asks for none", [](cash_search& f) { f.fish = QStringLiteral("  "); }, {1, 2},
         1500000},
        {"cancelled", [](cash_search& f) { f.batel = true; }, {3}, 2000000},
        {"final", [](cash_search& f) { f.final = state::yes; }, {1}, 500000},
        {"not final", [](cash_search& f) { f.final = state::no; }, {2, 3}, 3000000},
        {"red mark", [](cash_search& f) { f.red = state::yes; }, {2}, 1000000},
        {"no green mark", [](cash_search& f) { f.green = state::no; }, {1, 2, 3}, 3500000},
        {"a sales invoice", [](cash_search& f) { f.zavlin = QStringLiteral("F1"); }, {1, 2, 3}, 3500000},
        {"a sales invoice of the previous year", [](cash_search& f) { f.zavlin_year = true; }, {2}, 1000000},
        {"a purchase return", [](cash_search& f) { f.kharid_return = true; }, {}, 0},
        {"approved in the automation", [](cash_search& f) { f.referral = answer::approved; }, {2}, 1000000},
        {"left unanswered", [](cash_search& f) { f.referral = answer::unanswered; }, {3}, 2000000},
        {"answered by a user", [](cash_search& f) { f.auto_user = QStringLiteral("حسابدار"); }, {2}, 1000000},
        {"a user who has not answered", [](cash_search& f) { f.auto_user = QStringLiteral("مدير"); }, {}, 0},
    };
    for (const auto& c : cases) {
        cash_search f;
        // Each case starts from an empty panel and fills in one filter, or both ends of one.
        c.fill(f);
        const cash_search_result found = store().search(cash_receipt_kind, f);
        std::vector<qint64> serials;
        for (int i = 0; i < found.rows.record_count(); ++i)
            serials.push_back(found.rows.value_at(i, found.rows.column_index(QStringLiteral("serial"))).toLongLong());
        EXPECT_EQ(serials, c.serials) << c.what;
        // The total is given by the search itself and not added up from the rows here, so this
        // compares it with the documents found.
        EXPECT_EQ(found.total.rials(), c.total) << c.what;
    }
    const cash_search_result all = store().search(cash_receipt_kind, {});
    // The row carries the person's name and not just the code, so the list can show it without
    // another query.
    EXPECT_EQ(all.rows.value_at(0, all.rows.column_index(QStringLiteral("person_name"))).toString(),
              QStringLiteral("نمونه"));
}

TEST_P(cash_store_test, the_boxes_offer_the_currencies_the_accounts_and_the_categories_of_the_kind) {
    // Code 20 holds the currencies and code 7 something else, so "بابت" must not be offered. The
    // result ends with an entry of twenty blanks, which is not in the table: it is the choice of
    // no currency.
    conn().exec(QStringLiteral("INSERT INTO list_group (code, explain, radif, \"number\", company) VALUES "
                               "(20, 'دلار', 1, '1', 1), (20, 'يورو', 2, '2', 1), (7, 'بابت', 1, '1', 1)"));
    EXPECT_EQ(store().currencies(), (std::vector<QString>{QStringLiteral("دلار"), QStringLiteral("يورو"),
                                                          QString(20, QLatin1Char(' '))}));
    EXPECT_TRUE(store().counter_accounts(cash_receipt_kind).empty());
    conn().exec(QStringLiteral("UPDATE hasab_hasab SET taf_ok = 1"));
    // Account 104001 is assigned to the receipts and 999 to the payments. An assignment counts
    // just when the ledger has the account, so the payments are left with an empty list.
    conn().exec(QStringLiteral("INSERT INTO hasab_finding (no_sanad, moein, company) VALUES (1, '104001', 1), "
                               "(2, '999', 1)"));
    const db::row_set accounts = store().counter_accounts(cash_receipt_kind);
    ASSERT_EQ(accounts.record_count(), 1);
    EXPECT_EQ(accounts.value_at(0, QStringLiteral("taf_ok")).toString(), QStringLiteral("بله"));
    EXPECT_TRUE(store().counter_accounts(cash_payment_kind).empty());  // 999 is no ledger account
    conn().exec(QStringLiteral("INSERT INTO nagad_gardesh_nagad (\"no\", name, amal, company) VALUES "
                               "('ورود', 'فروش', '1', 1), ('ورود', 'وام', '3', 1), ('خروج', 'خريد', '1', 1)"));
    // Two of the three categories belong to money coming in. "وام" with amal 3 is listed before
    // "فروش" with amal 1, though it was inserted after it.
    const db::row_set in = store().categories(cash_receipt_kind);
    ASSERT_EQ(in.record_count(), 2);
    EXPECT_EQ(in.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("وام"));
    EXPECT_EQ(store().categories(cash_payment_kind).record_count(), 1);

    // The statement list shows its person's name; a company without advances gets one blank row,
    // and the lines of one advance show once with their sum.
    const db::row_set statements = store().statement_choices();
    ASSERT_GT(statements.record_count(), 0);
    EXPECT_EQ(statements.value_at(0, QStringLiteral("person_name")).toString().isNull(), false);
    conn().exec(QStringLiteral("DELETE FROM nagad_tankhah"));
    const db::row_set none = store().petty_cash_choices();
    // The blank row has an empty serial. Code that reads these choices cannot take one row as
    // proof that there is an advance.
    ASSERT_EQ(none.record_count(), 1);
    EXPECT_EQ(none.value_at(0, QStringLiteral("serial")).toString(), QString());
    const QString line = QStringLiteral(
        "INSERT INTO nagad_tankhah (serial, \"date\", barg, person, attach, money, company) VALUES (9, '1403/01/01', "
        "3, '1001', 'سفر', ?, 1)");
    // Three lines of the same advance 9, which differ in their amounts alone. They are shown as
    // one row with 100 + 200 + 300 = 600.
    for (int amount : {100, 200, 300}) conn().exec(line, {amount});
    const db::row_set advances = store().petty_cash_choices();
    ASSERT_EQ(advances.record_count(), 1);
    EXPECT_EQ(advances.value_at(0, QStringLiteral("money")).toLongLong(), 600);
    EXPECT_EQ(advances.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه"));
}

TEST_P(cash_store_test, batch_finalisation_marks_the_documents_of_a_period) {
    for (int seed = 1; seed <= 3; ++seed) save(treasury_test::sample_cash(cash_receipt_kind, seed));
    save(treasury_test::sample_cash(cash_payment_kind, 1));
    // The period offered runs from the first to the last date of the receipts, as none is final
    // yet.
    EXPECT_EQ(store().finalise_range(cash_receipt_kind),
              std::make_pair(QStringLiteral("1403/05/02"), QStringLiteral("1403/05/04")));
    // Both dates are included, so the receipts of 1403/05/02 and 1403/05/03 are finalised and the
    // third is left. The return value is the number of documents marked.
    EXPECT_EQ(store().finalise(cash_receipt_kind, QStringLiteral("1403/05/02"), QStringLiteral("1403/05/03")), 2);
    EXPECT_EQ(store().last_final(cash_receipt_kind), std::make_pair(qint64(2), QStringLiteral("1403/05/03")));
    // The next period starts on the date of the last final document, 1403/05/03, and not on that
    // of the first open one, 1403/05/04.
    EXPECT_EQ(store().finalise_range(cash_receipt_kind).first, QStringLiteral("1403/05/03"));
    // The payment has the date 1403/05/02 and lies within the period, but a run finalises one kind
    // only.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 2 AND \"final\" = '1'")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save"), QStringLiteral("amal = ?"), {QStringLiteral("قطعي")}),
              2);
    // A period that ends before it starts is refused instead of finalising nothing. The test asks
    // for a refusal and leaves its wording open.
    EXPECT_FALSE(refusal_of([&] {
                     store().finalise(cash_receipt_kind, QStringLiteral("1403/05/04"), QStringLiteral("1403/05/03"));
                 }).isEmpty());
    // A higher final serial that carries an earlier date: the serial and the date each are the highest.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"date\" = '1403/04/01', \"final\" = '1' WHERE no_sanad = 1 AND "
                               "serial = 3"));
    // The two values come from different documents: serial 3 now has the date 1403/04/01, and
    // 1403/05/03 is that of serial 2. The pair must not be read as the serial and date of one
    // document.
    EXPECT_EQ(store().last_final(cash_receipt_kind), std::make_pair(qint64(3), QStringLiteral("1403/05/03")));
}

// Two finalising runs start while a save of the same document holds the kind's lock between its
// check and its rewrite: both wait, the save's text and the final mark both hold, one log row.
TEST_P(cash_store_test, two_finalise_runs_wait_for_a_save_and_overwrite_nothing) {
    // One writer at a time on SQLite: the race is the server's.
    if (GetParam() != db::backend::postgres) return;
    save(treasury_test::sample_cash(cash_receipt_kind, 1));
    const auto loaded = store().load(cash_receipt_kind, 1);
    ASSERT_TRUE(loaded);
    // The outer transaction keeps the lock from here until the commit below. The save further down
    // runs on the same connection and so within it, and its changes stay out of the runs' sight
    // until then.
    db::transaction saving(conn());
    documents::lock_document_serials(conn(), cash_document_kind(cash_receipt_kind), 1);
    // Each run opens a connection of its own, because the lock belongs to the transaction on
    // conn() and a run on the same connection would not have to wait for it.
    runs_beside runs(2, [&] {
        auto mine = database().open();
        cash_store(treasury_test::context(*mine, nullptr))
            .finalise(cash_receipt_kind, QStringLiteral("1403/05/02"), QStringLiteral("1403/05/02"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // After 400 milliseconds neither run is done, so both are held by the lock. Without this check
    // the test could pass with the runs finishing before the save began, and there would have been
    // no race.
    EXPECT_EQ(runs.finished(), 0);
    cash_document changed = loaded->document;
    changed.babat = QStringLiteral("نوشته در ميان");
    EXPECT_EQ(save(changed, loaded->identity).serial, 1);
    saving.commit();
    // The join returns one text for each run, empty when the run ended without an error. It comes
    // after the commit, because the runs cannot end while the lock is held.
    for (const QString& e : runs.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    const auto after = store().load(cash_receipt_kind, 1);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->document.final, 1);
    // If a run had used what it read before the wait, it would have written back the old text or
    // found no row to mark. The final mark and the new text together show that it worked on the
    // saved version.
    EXPECT_EQ(after->document.babat.trimmed(), QStringLiteral("نوشته در ميان"));
    // One log row from two runs: the run that came second found the document final already and
    // left it alone.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad_save"), QStringLiteral("amal = ?"), {QStringLiteral("قطعي")}), 1);
}

TEST_P(cash_store_test, the_quick_balance_adds_cash_and_cheques_of_an_account_up_to_a_date) {
    // An opening balance of 50 rials, small enough to be seen in the sums: 50 + 1,000,000 -
    // 300,000 = 700,050. It shows that received() includes the opening balance.
    conn().exec(QStringLiteral("UPDATE nagad_bank SET first_inventory = 50 WHERE serial = ?"),
                {treasury_test::cash_box});
    save(treasury_test::sample_cash(cash_receipt_kind, 1));
    cash_document paid = treasury_test::sample_cash(cash_payment_kind, 2);
    paid.amount = core::money::from_rials(300000);
    paid.settlements.clear();
    save(paid);
    const QString to = QStringLiteral("1403/12/29");
    // The last argument says whether documents that are not final count too. With false the
    // receipt just saved adds nothing.
    EXPECT_EQ(store().balance(treasury_test::cash_box, to, false).col1.rials(), 0);  // nothing final yet
    const cash_balance b = store().balance(treasury_test::cash_box, to, true);
    EXPECT_EQ(b.first_inventory.rials(), 50);
    EXPECT_EQ(b.col1.rials(), 1000000);
    EXPECT_EQ(b.col7.rials(), 300000);
    EXPECT_EQ((b.received() - b.paid()).rials(), 700050);
    // An empty date does not mean "without limit": the receipts counted are 0.
    EXPECT_EQ(store().balance(treasury_test::cash_box, empty_date, true).col1.rials(), 0);
    // The later of the two documents is the payment, so this date looks at both kinds. When just
    // final documents count there is none, and the empty date comes back.
    EXPECT_EQ(store().latest_date(true), QStringLiteral("1403/05/03"));
    EXPECT_EQ(store().latest_date(false), empty_date);
}

// The description box offers them by their text, the list dialog in their stored order; only a
// user who may change treasury documents replaces them.
TEST_P(cash_store_test, standard_descriptions_are_replaced_as_a_whole_and_refuse_repeats) {
    // The blanks around a text are removed and an empty entry is dropped, so three entries become
    // two. Seen stands for the state of the list that was read; the save compares it with the
    // stored one, so every save needs a read before it.
    store().save_descriptions({QStringLiteral(" حقوق "), QString(), QStringLiteral("اجاره")},
                              store().read_descriptions().seen);
    EXPECT_EQ(store().descriptions(), (std::vector<QString>{QStringLiteral("حقوق"), QStringLiteral("اجاره")}));
    // With true the list is sorted by text and "اجاره" comes first; without it the order is that
    // in which the list was saved.
    EXPECT_EQ(store().descriptions(true), (std::vector<QString>{QStringLiteral("اجاره"), QStringLiteral("حقوق")}));
    EXPECT_EQ(refusal_of([&] {
                  // The list is read right before the save, so the refusal can come from the
                  // repeated text and not from an outdated list.
                  store().save_descriptions({QStringLiteral("a"), QStringLiteral("a")}, store().read_descriptions().seen);
              }),
              QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
    treasury_context clerk = treasury_test::context(conn());
    clerk.rights = rights_guard({QStringLiteral("MENU_NAGAD_DELETEABLE")});
    EXPECT_EQ(refusal_of([&] {
                  cash_store(clerk).save_descriptions({QStringLiteral("b")}, store().read_descriptions().seen);
              }),
              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    // Both refused saves left the two descriptions in place. The save replaces the whole list, so
    // a check made after the delete would have emptied it.
    EXPECT_EQ(store().descriptions().size(), 2u);
}

// Two users open the list; the second to save would replace what the first saved meanwhile: his
// save is refused with nothing written until he agrees, and then replaces it.
TEST_P(cash_store_test, standard_descriptions_saved_by_another_user_meanwhile_are_not_replaced_unasked) {
    store().save_descriptions({QStringLiteral("حقوق")}, store().read_descriptions().seen);
    // Both users read the same state. The save of the first changes the stored list, and from then
    // on second.seen no longer fits it.
    const cash_store::description_list first = store().read_descriptions();
    const cash_store::description_list second = store().read_descriptions();
    EXPECT_EQ(first.texts, (std::vector<QString>{QStringLiteral("حقوق")}));
    store().save_descriptions({QStringLiteral("حقوق"), QStringLiteral("اجاره")}, first.seen);
    const QString changed = QStringLiteral(
        "اين ليست پس از باز شدن اين فرم توسط کاربر ديگري تغيير کرده است\r\rبا ذخيره، تغييرات او از بين ميرود\r\rآيا "
        "شما مطمئن هستيد ..... ادامه");
    // The message is a question, but it arrives as a refusal: nothing is written, and the caller
    // asks the user and calls again with the last argument set to true, as the end of this test
    // does.
    EXPECT_EQ(refusal_of([&] { store().save_descriptions({QStringLiteral("کرايه")}, second.seen); }), changed);
    EXPECT_EQ(store().descriptions(), (std::vector<QString>{QStringLiteral("حقوق"), QStringLiteral("اجاره")}));
    // An empty list read (no rows) is a list too: a row saved since then is noticed.
    conn().exec(QStringLiteral("DELETE FROM list_desc"));
    // The state of a list without rows. It must differ from that of a list with rows; otherwise
    // the next save would go unnoticed and the empty list would wipe it out.
    const QString none = store().read_descriptions().seen;
    store().save_descriptions({QStringLiteral("اجاره")}, none);
    EXPECT_EQ(refusal_of([&] { store().save_descriptions({}, none); }), changed);
    // The state passed in is still the outdated one, and the save goes through because of the last
    // argument. The list then holds just what this user entered; the text saved in between is
    // gone.
    store().save_descriptions({QStringLiteral("کرايه")}, second.seen, true);
    EXPECT_EQ(store().descriptions(), (std::vector<QString>{QStringLiteral("کرايه")}));
}

TEST_P(cash_store_test, a_review_reply_answers_the_cartable_row_and_sends_a_message_back) {
    save(treasury_test::sample_cash(cash_receipt_kind));
    // Item 7 is addressed to the user the test context works as, and refers to document 1 of kind
    // 14, a receipt. The sender is kept in it because the answer goes back to him.
    conn().exec(
        QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, \"no\", pasokh, mozoh, faras, girandeh) "
                       "VALUES (7, 1, 1, '14', '', 'بررسي', 'فرستنده', 'آزمون')"));
    conn().exec(
        QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, \"no\", inbox, pasokh, ok) VALUES "
                       "(1, 1, 14, 7, '', 0)"));
    // The same document referred to another user.
    conn().exec(
        QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, \"no\", pasokh, mozoh, faras, girandeh) "
                       "VALUES (9, 1, 1, '14', '', 'بررسي', 'فرستنده', 'ديگري')"));
    // What the screen holds about the item it was opened from. The reply is checked against it and
    // against the stored item, so the tests below change one part at a time: the kind, the item,
    // and whether it is still open.
    review_context context;
    context.inbox = 7;
    context.document = 1;
    context.subject = QStringLiteral("بررسي");
    context.sender = QStringLiteral("فرستنده");
    context.kind_text = QStringLiteral("دريافت نقدي");
    review_store reviews(treasury_test::context(conn()));
    review_reply r;
    r.answer = QStringLiteral("سند تاييد شد");
    r.today = QStringLiteral("1403/06/01");
    // The reply has a text but says neither approved nor rejected, and that choice has no default.
    // The mark is set after this, and the same reply is used for the rest of the test.
    EXPECT_EQ(refusal_of([&] { reviews.reply(cash_receipt_kind, context, 1, r); }),
              QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد \r\r  ثبت امكان پذير نيست"));
    r.approved = true;
    // A context of another document or kind writes nothing.
    EXPECT_FALSE(refusal_of([&] { reviews.reply(cash_payment_kind, context, 1, r); }).isEmpty());
    // Another user's item is not answered, nor an item twice.
    const QString not_yours =
        QStringLiteral(" اين ارجاع به شما نيست و يا قبلا پاسخ داده شده است \r\r  ثبت امكان پذير نيست");
    review_context others = context;
    others.inbox = 9;
    EXPECT_EQ(refusal_of([&] { reviews.reply(cash_receipt_kind, others, 1, r); }), not_yours);
    // Checked before the good reply: the three refused ones have written no answer into either
    // item.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("pasokh <> ''")), 0);
    // One reply answers the inbox item, sets the referral to approved and sends a message back.
    // The second try is refused as already answered, so no second message goes out.
    reviews.reply(cash_receipt_kind, context, 1, r);
    EXPECT_EQ(refusal_of([&] { reviews.reply(cash_receipt_kind, context, 1, r); }), not_yours);
    EXPECT_EQ(value(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 7")).toString(),
              QStringLiteral("سند تاييد شد"));
    EXPECT_EQ(value(QStringLiteral("SELECT ok FROM dabir_auto_arja")).toInt(), 1);
    const db::row_set back = conn().query(
        QStringLiteral("SELECT serial, girandeh, olaviat, aghdam, pasokh2 FROM dabir_inbox WHERE serial NOT IN (7, 9)"));
    ASSERT_EQ(back.record_count(), 1);
    // The new item takes the next number after the highest, 9, and is addressed to the sender of
    // the question.
    EXPECT_EQ(back.value_at(0, 0).toLongLong(), 10);
    EXPECT_EQ(back.value_at(0, 1).toString(), QStringLiteral("فرستنده"));
    EXPECT_EQ(back.value_at(0, 3).toString(), QStringLiteral("سند دريافت نقدي به شماره سريال 1 پاسخ داده شد "));
    EXPECT_EQ(
        count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("پاسخ")}), 1);
}

// The marks a reviewer sets at once, each with its right; the delivery of a final cheque payment
// also needs the right over final documents.
// A clerk without the right to change or to delete treasury documents writes none, whatever his
// screen let him press; one with the other right is refused all the same, and so is one who names
// a voucher without the right to document links (the vouchers a document already names go back
// unchanged). Finalising a period changes its documents and needs the right to change them.
TEST_P(cash_store_test, documents_are_saved_and_deleted_only_with_their_rights) {
    save(treasury_test::sample_cash(cash_receipt_kind));
    cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    // The clerk has the right named and also that over final documents, so a refusal cannot come
    // from a document being final. The rights are put into a context of their own; the other
    // contexts in the test are not affected.
    const auto clerk = [&](const char* right) {
        treasury_context x = treasury_test::context(conn(), &vouchers);
        x.rights = rights_guard({QLatin1String(right), QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")});
        return x;
    };
    const treasury_context may_delete = clerk("MENU_NAGAD_DELETEABLE"), may_save = clerk("MENU_NAGAD_UPDATEABLE");
    // Each write is tried by a clerk who holds the opposite right: who may delete tries to save
    // and to finalise, who may save tries to delete. In the voucher cases the right to save is
    // there and the right to links is missing.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"new cash", [&] { cash_store(may_delete).save(treasury_test::sample_cash(cash_receipt_kind, 2), {}, options); }},
        {"changed cash",
         [&] {
             // The content of sample 3 is to be written over document 1. If it went through, the
             // number of documents would stay the same; the comparison of the description below is
             // what would show it.
             cash_store(may_delete)
                 .save(treasury_test::sample_cash(cash_receipt_kind, 3), store().identity(cash_receipt_kind, 1), options);
         }},
        {"deleted cash",
         [&] { cash_store(may_save).remove(cash_receipt_kind, store().identity(cash_receipt_kind, 1), options); }},
        {"a voucher typed without the right to links",
         [&] {
             cash_document d = treasury_test::sample_cash(cash_receipt_kind, 2);
             d.hasab = 9;
             cash_store(may_save).save(d, {}, options);
         }},
        {"new cheque", [&] { cheque_store(may_delete).save(treasury_test::sample_receipt(2)); }},
        {"a cheque's voucher typed without the right to links",
         [&] {
             cheque_document d = treasury_test::sample_receipt(2);
             d.cheques[0].hasab = 9;
             cheque_store(may_save).save(d);
         }},
        {"a collection voucher typed without the right to links",
         [&] {
             cheque_document d = treasury_test::sample_payment(1);
             d.cheques[0].situation = 3;
             d.cheques[0].vosol_date = d.cheques[0].resead_date;
             // The collection of a cheque has a voucher number of its own beside hasab. It is
             // typed in another field and needs the same right to links.
             d.cheques[0].vosol_hasab = 9;
             cheque_store(may_save).save(d);
         }},
        {"deleted cheque",
         [&] {
             cheque_store s(may_save);
             s.remove(cheque_receipt_kind, s.identity(cheque_receipt_kind, 1));
         }},
        {"cash finalised",
         [&] { cash_store(may_delete).finalise(cash_receipt_kind, QStringLiteral("1300/01/01"), QStringLiteral("1499/12/29")); }},
        {"cheques finalised",
         [&] {
             cheque_store(may_delete).finalise(cheque_receipt_kind, QStringLiteral("1300/01/01"), QStringLiteral("1499/12/29"));
         }},
    };
    // The state is checked after each write, and it is the same for all of them: one cash receipt,
    // the cheque receipt with its rows, no second receipt, no payment and nothing final.
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(refusal_of(write), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 1")), 1);
        // A cheque document is stored as one row for each cheque, under kind 3 for a receipt and 4
        // for a payment. The count expected is therefore the number of cheques in the sample and
        // not 1.
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3 AND serial = 1")),
                  int(treasury_test::sample_receipt(1).cheques.size()));
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 3 AND serial = 2")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4")), 0);
        EXPECT_EQ(store().load(cash_receipt_kind, 1)->document.babat, treasury_test::sample_cash(cash_receipt_kind).babat);
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("\"final\" = '1'")), 0);
    }
    // The voucher the document already names goes back unchanged without that right.
    cash_document again = store().load(cash_receipt_kind, 1)->document;
    again.babat = QStringLiteral("اصلاح");
    // The same clerk whose typed voucher number was refused may save here: the number in hasab is
    // the one that was loaded, so no new link is made.
    cash_store(may_save).save(again, store().identity(cash_receipt_kind, 1), options);
    EXPECT_EQ(store().load(cash_receipt_kind, 1)->document.babat, QStringLiteral("اصلاح"));
    cheque_store cheques(may_save);
    cheque_document received = cheques.load(cheque_receipt_kind, 1)->document;
    received.babat = QStringLiteral("اصلاح");
    cheques.save(received, cheques.identity(cheque_receipt_kind, 1));
    EXPECT_EQ(cheques.load(cheque_receipt_kind, 1)->document.babat, QStringLiteral("اصلاح"));
}

// Whatever the screen passes, a final document is changed (saved over, its pictures kept) only by
// a user holding the right to change final documents.
TEST_P(cash_store_test, a_final_document_is_changed_only_with_the_right_to_change_final_documents) {
    save(treasury_test::sample_cash(cash_receipt_kind));
    cheque_store(treasury_test::context(conn())).save(treasury_test::sample_receipt(1));
    // Both documents, cash and cheque, become final with one statement. It bypasses the stores, so
    // no voucher and no log row is written.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = '1'"));
    treasury_context clerk = treasury_test::context(conn(), &vouchers);
    clerk.rights = rights_guard({QStringLiteral("MENU_NAGAD_UPDATEABLE")});
    cash_save_options claimed = options;
    // The option is what the screen claims, and here it claims more than the user's rights give.
    // The stores go by the rights as well, so setting the option does not open a final document.
    claimed.may_change_final = true;
    cheque_save_options cheque_claimed;
    cheque_claimed.may_change_final = true;
    const QByteArray picture("picture");
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"cash saved",
         [&] {
             cash_document d = store().load(cash_receipt_kind, 1)->document;
             d.babat = QStringLiteral("اصلاح");
             cash_store(clerk).save(d, store().identity(cash_receipt_kind, 1), claimed);
         }},
        {"cash picture",
         [&] { cash_store(clerk).keep_picture(cash_receipt_kind, store().identity(cash_receipt_kind, 1), 0, picture, claimed); }},
        {"cheque saved",
         [&] {
             cheque_store s(clerk);
             cheque_document d = s.load(cheque_receipt_kind, 1)->document;
             d.babat = QStringLiteral("اصلاح");
             s.save(d, s.identity(cheque_receipt_kind, 1), cheque_claimed);
         }},
        {"cheque picture",
         [&] {
             cheque_store s(clerk);
             s.keep_picture(cheque_receipt_kind, s.identity(cheque_receipt_kind, 1), 0, picture, true);
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        // Just the start of the message is compared. The text behind << is evaluated when the
        // expectation fails, so the write runs a second time in that case alone.
        EXPECT_TRUE(refusal_of(write).startsWith(QStringLiteral(" سند قطعي شده ميباشد "))) << refusal_of(write).toStdString();
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("babat = 'اصلاح'")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("pictures")), 0);
    }
    // With the right the same save goes through and the document stays final.
    clerk.rights = rights_guard({QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL")});
    // Made after the rights were replaced, since the stores above were built with the smaller set.
    cheque_store s(clerk);
    cheque_document d = s.load(cheque_receipt_kind, 1)->document;
    d.babat = QStringLiteral("اصلاح");
    s.save(d, s.identity(cheque_receipt_kind, 1), cheque_claimed);
    // Counts the rows of the cheque receipt that hold the new description and are still final: a
    // permitted change does not open the document again.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("babat = 'اصلاح' AND \"final\" = '1'")),
              int(treasury_test::sample_receipt(1).cheques.size()));
}

TEST_P(cash_store_test, review_marks_need_their_rights) {
    // One cheque payment with two rows, radif 1 and 2, both final. A mark belongs to the document,
    // so it has to reach both rows.
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, no_sanad, serial, radif, final, control_red, "
                               "control_green, tahvil) VALUES (1, 4, 1, 1, 1, 0, 0, 0), (1, 4, 1, 2, 1, 0, 0, 0)"));
    // Puts the three marks into one number: hundreds for red, tens for green, units for tahvil.
    // With two rows a mark that is set on both adds a 2 in its place, so 202 means red and tahvil
    // on both rows, and a 1 would show a row that was missed.
    const auto marks = [&] {
        return value(QStringLiteral("SELECT SUM(control_red) * 100 + SUM(control_green) * 10 + SUM(tahvil) FROM "
                                    "nagad_sanad WHERE company = 1 AND no_sanad = 4 AND serial = 1"))
            .toLongLong();
    };
    // The payment as the review screen holds it before each click.
    const auto shown = [&] { return cheque_store(treasury_test::context(conn())).identity(cheque_payment_kind, 1); };
    const auto with = [&](const std::vector<const char*>& names) {
        treasury_context ctx = treasury_test::context(conn());
        QSet<QString> granted;
        for (const char* r : names) granted.insert(QString::fromLatin1(r));
        ctx.rights = rights_guard(granted);
        return review_store(ctx);
    };
    const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    struct mark_case {
        const char* column;
        std::vector<const char*> rights;
        QString refused;  // '' when written
        qint64 after;
    };
    // The cases build on one another, so their order matters: after three refusals the sum is 0,
    // then 2, 202 and 222. Each mark has its own right, and neither the right to change documents
    // nor that of the other colour replaces it. For tahvil the right to change documents is
    // enough, also on a final payment.
    const std::vector<mark_case> cases = {
        {"control_red", {"MENU_NAGAD_UPDATEABLE", "MENU_NAGAD_CONTROL_GREEN"}, no_right, 0},
        {"control_green", {"MENU_NAGAD_CONTROL_RED"}, no_right, 0},
        {"tahvil", {"MENU_NAGAD_CONTROL_RED", "MENU_NAGAD_UPDATEABLE_FINAL"}, no_right, 0},
        // The marks are not locked by the payment being final.
        {"tahvil", {"MENU_NAGAD_UPDATEABLE"}, QString(), 2},
        {"control_red", {"MENU_NAGAD_CONTROL_RED"}, QString(), 202},
        {"control_green", {"MENU_NAGAD_CONTROL_GREEN"}, QString(), 222},
    };
    for (const mark_case& m : cases) {
        SCOPED_TRACE(m.column);
        EXPECT_EQ(refusal_of([&] {
                      with(m.rights).set_mark(cheque_payment_kind, shown(), QString::fromLatin1(m.column), true);
                  }),
                  m.refused);
        EXPECT_EQ(marks(), m.after);
    }
    // On a document that is not final likewise.
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET final = 0, tahvil = 0"));
    // The statement above cleared tahvil and left the two colours, so the sum was 220; setting it
    // again brings back 222.
    with({"MENU_NAGAD_UPDATEABLE"}).set_mark(cheque_payment_kind, shown(), QStringLiteral("tahvil"), true);
    EXPECT_EQ(marks(), 222);
    // Each mark written left its audit row, with the old and the new value.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control"), QStringLiteral("amal = ? AND attach LIKE ?"),
                    {QStringLiteral("بروزآوري"), QStringLiteral("%سند پرداخت چک به شماره سريال 1 tahvil: 0 > 1")}),
              2);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control")), 4);
}

// The review shows cheque payment 2 when another user deletes payment 1: the later payments move
// down and serial 2 now names the former payment 3. No mark the reviewer sets lands on it, nor on
// the payment he is looking at, and no audit row is written for either.
TEST_P(cash_store_test, review_marks_never_land_on_the_neighbour_after_a_renumbering) {
    // Three payments with one row each. Their descriptions tell them apart after the renumbering,
    // when the serials no longer can.
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, no_sanad, serial, radif, final, control_red, "
                               "control_green, tahvil, babat) VALUES (1, 4, 1, 1, 0, 0, 0, 0, 'يك'), "
                               "(1, 4, 2, 1, 0, 0, 0, 0, 'دو'), (1, 4, 3, 1, 0, 0, 0, 0, 'سه')"));
    cheque_store cheques(treasury_test::context(conn()));
    // Taken before the delete, like the identity behind a screen that is already open. It is kept
    // through the whole test until the payment is read again.
    const documents::document_identity shown = cheques.identity(cheque_payment_kind, 2);
    {
        db::transaction t(conn());
        // Deletes through the numbering function and not through the store, so no audit row is
        // written by the delete, and the count of 0 further down speaks for the marks alone.
        // Payment 2 becomes 1 and payment 3 becomes 2.
        documents::delete_with_renumbering(conn(), cheque_document_kind(cheque_payment_kind), 1, 1);
        t.commit();
    }
    treasury_context ctx = treasury_test::context(conn());
    // The reviewer holds the rights for all three columns, so the refusals below can come from
    // nothing but the outdated identity.
    ctx.rights = rights_guard(
        {QStringLiteral("MENU_NAGAD_CONTROL_RED"), QStringLiteral("MENU_NAGAD_CONTROL_GREEN"), QStringLiteral("MENU_NAGAD_UPDATEABLE")});
    for (const char* column : {"control_red", "control_green", "tahvil"}) {
        SCOPED_TRACE(column);
        // A save of a cash document follows the document to its new serial; a mark does not and is
        // refused, although the payment still exists as number 1. The reviewer has to load it
        // again first.
        EXPECT_EQ(refusal_of([&] { review_store(ctx).set_mark(cheque_payment_kind, shown, QString::fromLatin1(column), true); }),
                  QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است "));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(control_red) + SUM(control_green) + SUM(tahvil) FROM nagad_sanad WHERE "
                                   "company = 1 AND no_sanad = 4"))
                  .toLongLong(),
              0);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_carbar_control")), 0);
    // Reloaded where it stands now, the payment the reviewer meant takes the mark.
    review_store(ctx).set_mark(cheque_payment_kind, cheques.identity(cheque_payment_kind, 1), QStringLiteral("control_red"), true);
    // Searched by the description and not by the serial: the mark must be on the payment the
    // reviewer had in view, which is number 1 now.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), QStringLiteral("no_sanad = 4 AND control_red = 1 AND babat = ?"),
                    {QStringLiteral("دو")}),
              1);
}

// The bodies written with TEST_P run just for the parameters the suite is instantiated with, and
// GetParam() gives the backend of the run. This line has to follow the fixture.
ZAVLIN_BOTH_BACKENDS(cash_store_test);

}  // namespace

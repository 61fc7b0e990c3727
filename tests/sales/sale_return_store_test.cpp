// The return store on SQLite and PostgreSQL beyond the document contract (which covers numbering
// under concurrent saves, a failing save and renumbering): what the stored rows hold and read back
// as, the checks before saving in their order, the refusals of changes to linked returns, the
// question about a return deleted meanwhile, the delete guards, copying an invoice's lines, and the
// search's line bounds.

#include "sales/sale_return_store.h"

#include <functional>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_return_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_return_queries.h"
#include "sales/sale_return_side.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The texts of the messages, as the user sees them.
const QString invoice_missing =
    QStringLiteral(" فاکتور فروش اين مرجوعي بايد قبلا ثبت شده باشد ....  ثبت امكان پذير نيست ");
// Tests compare these texts with the refusal by exact equality, so the leading and trailing
// spaces, the runs of dots and the exact letter forms all count. Tidying one here breaks the
// comparison.
const QString negative_final = QStringLiteral(" مبلغ جمع نهايي فاكتور منفي شده است ....  ثبت امكان پذير نيست ");
const QString no_stock = QStringLiteral(" نام انبار وارد نشده است ....  ثبت امكان پذير نيست ");
// Expected when an earlier-year return has an empty invoice number. Such a return needs no stored
// invoice, but the number itself may not be left out.
const QString no_factor = QStringLiteral(" شماره فاكتور وارد نشده است ....  ثبت امكان پذير نيست ");
const QString final_no_save = QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست ");
const QString no_item = QStringLiteral(" كالايي مشخص نشده است ....  ثبت امكان پذير نيست ");
// The line number and the carriage return are part of the compared text. Line messages count from
// 1, so this one belongs to a fault placed on lines[1].
const QString no_quantity_line_2 = QStringLiteral("خطا در خط 2\r تعداد برگشتي وارد نشده است . ");
const QString bad_item_line_1 = QStringLiteral("خطا در خط 1\r كالا بطور صحيح وارد نشده است . ");
const QString repeated_line_1 = QStringLiteral("خطا در خط 1\r كالا تكراري وارد شده است . ");
// More taken back than the invoice sold, with what may still come back.
QString over_sold(int line, const char* left) {
    // The two arg calls run in order: the first fills %1 with the line number, the second fills %2
    // with the quantity left. That quantity comes in as text, so a test spells out exactly how the
    // number must be printed, "4" and not "4.00".
    return QStringLiteral("خطا در خط %1\r تعداد برگشتي از تعداد فروش رفته اين كالا در فاكتور بيشتر است .  تعداد قابل "
                          "برگشت : %2")
        .arg(line)
        .arg(QString::fromLatin1(left));
}
const QString save_voucher_linked = QStringLiteral(
    " سند مالي مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست \r\rبراي انجام اين عمل دسترسي لازم را "
    "نداريد");
// The 17 is the serial of the treasury row that the linked-return test inserts itself; change that
// insert and this text together.
const QString save_cheque_linked = QStringLiteral(
    " اسناد نقدينگي مرتبط با اين شماره فاکتور صادر شده است \r\r ذخيره تغييرات امكان پذير نيست \r\r دريافت چک به شماره "
    "سريال  17\r\rبراي انجام اين عمل دسترسي لازم را نداريد");
// The 4 is the serial of the treasury row inserted by the delete-guard test. The message names
// that document, not the number typed on the return.
const QString delete_settled =
    QStringLiteral(" شماره فاكتور فروش در سند دريافت نقدي به شماره  4 وارد شده است \r\r حذف امكان پذير نيست ");
// Worded apart from final_no_save: the same final state is refused with one text on saving and
// another on deleting, so the two constants can't be merged.
const QString final_no_delete = QStringLiteral(" سند قطعي شده ميباشد ..... حذف امكان پذير نيست ");
const QString controlled_no_delete = QStringLiteral(" سند تاييد كنترل شده است .... حذف امكان پذير نيست ");

// Fixture shared by the tests below. It prepares the tables of one company and offers short
// helpers to build a store, save a sample return, read one value as text and run the checks alone.
class sale_return_store_test : public test_db::backend_test {
protected:
    // The base class opens the backend first. The line table must be in its upgraded form before
    // the company's data is put in, so the steps here keep their order.
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A backend that was skipped or failed to start leaves nothing to prepare. GoogleTest
        // doesn't stop a derived SetUp when the base one skips or fails, so the return has to be
        // written out.
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps quantity, fee and currency
        // amount as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
        return_test::prepare_company(conn());
    }
    // Builds a new store on each call, so nothing carries over between two calls except what is in
    // the database. The flag makes the store refuse changes to returns with linked documents.
    sales::sale_return_store store(bool no_linked_changes = false) {
        auto ctx = sale_test::context(conn(), nullptr);
        ctx.no_linked_changes = no_linked_changes;
        return sales::sale_return_store(ctx);
    }
    // Saves the sample of this seed and returns the serial it got. The seed sets the quantities:
    // seed 1 takes back 1 and 2, seed 2 takes back 2 and 3. With old_year the rows are stored
    // under no_sanad 5, otherwise under 7.
    qint64 save_new(int seed, bool old_year = false) {
        return return_test::save_new(conn(), return_test::sample(seed, old_year));
    }
    // Reads one value as text, so an assertion reads alike on both backends whatever type the
    // driver returns. A NULL comes back as an empty string and can't be told from one.
    QString text(const char* sql, const db::binds& b = {}) {
        return conn().scalar(QString::fromUtf8(sql), b).toString();
    }
    // The refusal of the checks on `r`, '' when they pass.
    QString refusal_of(sales::sale_return r, bool new_return = true, qint64 sum_final = 0) {
        // `r` is taken by value because check receives it by reference; a test can go on using its
        // own sample unchanged. Other exception types are not caught and fail the test.
        try {
            store().check(r, new_return, core::money::from_rials(sum_final));
        } catch (const refusal& x) {
            return x.message();
        }
        return {};
    }
};

TEST_P(sale_return_store_test, stores_negated_rows_and_reads_them_back_as_shown) {
    // Lines of 2 and 3 units with amounts 2000 and 3000, so the sum is 5000. Being an earlier
    // year's return, it goes under no_sanad 5.
    sales::sale_return r = return_test::sample(2, true);
    sales::sale_invoice_serial unit;
    unit.radif_sale = 1;
    unit.radif = 1;
    unit.serial_in = QStringLiteral("SN-1");
    unit.quantity = 1;
    r.document.serials = {unit};
    ASSERT_EQ(return_test::save_new(conn(), r), 1);
    // The invoice of the fixture also has serial 1, under no_sanad 1, so it is left out to reach
    // the return's own row.
    EXPECT_EQ(text("SELECT no_sanad FROM sale_book WHERE serial = 1 AND no_sanad <> 1"), "5");
    // The cast is needed because SQLite holds the quantity as decimal text; without it the two
    // backends would give differently written numbers.
    EXPECT_EQ(text("SELECT CAST(quantity AS INTEGER) FROM sale_book_radif WHERE no_sanad = 5 AND radif = 1"), "-2");
    EXPECT_EQ(text("SELECT CAST(amount AS INTEGER) FROM sale_book_radif WHERE no_sanad = 5 AND radif = 2"), "-3000");
    EXPECT_EQ(text("SELECT CAST(sum_amount AS INTEGER) FROM sale_book WHERE no_sanad = 5"), "-5000");
    // Not every header amount is negated: amount_arzesh stays positive at 450 while sum_arzesh1 is
    // stored as -150. Code that reads the header must know the sign column by column.
    EXPECT_EQ(text("SELECT CAST(amount_arzesh AS INTEGER) FROM sale_book WHERE no_sanad = 5"), "450");
    EXPECT_EQ(text("SELECT CAST(sum_arzesh1 AS INTEGER) FROM sale_book WHERE no_sanad = 5"), "-150");
    EXPECT_EQ(text("SELECT TRIM(in_out) FROM sale_book WHERE no_sanad = 5"), QStringLiteral("برگشت از فروش"));
    EXPECT_EQ(text("SELECT radif_sale FROM sale_book_serial WHERE no_sanad = 5"), "1");
    EXPECT_EQ(text("SELECT amal FROM sale_carbar_control"), QStringLiteral("درج"));
    EXPECT_EQ(text("SELECT attach FROM sale_carbar_control"), QStringLiteral(" فاكتور برگشت از فروش به سريال  1"));
    EXPECT_EQ(text("SELECT no_sanad FROM zavlin_sanad_save"), "21");

    // load is given the serial alone and finds out from the stored row that this is an earlier
    // year's return. The signs are turned back, so -2 is shown as 2 and -3000 as 3000.
    const auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->ret.old_year);
    ASSERT_EQ(loaded->ret.document.lines.size(), 2u);
    EXPECT_EQ(loaded->ret.document.lines[0].quantity, *core::quantity::from_whole(2));
    EXPECT_EQ(loaded->ret.document.lines[1].amount.rials(), 3000);
    EXPECT_EQ(loaded->ret.document.sum_amount.rials(), 5000);
    ASSERT_EQ(loaded->ret.document.serials.size(), 1u);
    EXPECT_EQ(loaded->history.size(), 1u);

    // An edit rewrites every row under the same serial, as "ثبت" in the action log.
    sales::return_save_request q;
    q.ret = loaded->ret;
    q.ret.document.serial = 1;
    // Switching the kind makes this more than a plain edit: the rows have to leave no_sanad 5 and
    // appear under 7 with the serial unchanged.
    q.ret.old_year = false;
    q.new_return = false;
    // The identity read with the return lets the save recognise the stored row it is about to
    // replace.
    q.loaded = loaded->identity;
    // The question is answered with no, so the save succeeds only if it needs no consent.
    const auto out = store().save(q, [](const QString&) { return false; });
    ASSERT_TRUE(out.saved());
    EXPECT_EQ(out.serial, 1);
    // Counting both kinds together shows that the row under 5 is gone and was not left beside the
    // new one under 7.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (5, 7)")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 7")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_serial"), QStringLiteral("no_sanad = 7")), 1);
    // The first save logged its row as an insert, so leaving that one out reaches the row written
    // by the edit.
    EXPECT_EQ(text("SELECT amal FROM zavlin_sanad_save WHERE amal <> 'درج'"), QStringLiteral("ثبت"));
}

// The lines carry only the return's own columns: the company discount, the share of the other
// additions and the tax code stay at their defaults on a new return and keep what is stored when
// the return is written again (also moved to the other kind); a line new to the rewrite takes the
// defaults, as does a line whose item changed. The additions' tick and the header's unwritten
// columns are kept likewise.
TEST_P(sale_return_store_test, a_rewrite_keeps_the_line_columns_the_return_does_not_write) {
    // Joins the three columns into one text such as "40|12|9", with the line number bound as the
    // parameter. Both kinds are in the condition because the same query serves before and after
    // the return moves from 7 to 5.
    const char* line_sql = "SELECT CAST(takhfif_s AS VARCHAR(20)) || '|' || CAST(sum_sayer_row AS VARCHAR(20)) || '|' "
                           "|| CAST(CAST(code_arzesh AS INTEGER) AS VARCHAR(20)) FROM sale_book_radif WHERE "
                           "no_sanad IN (5, 7) AND serial = 1 AND radif = ?";
    ASSERT_EQ(save_new(1), 1);
    EXPECT_EQ(text(line_sql, {1}), "0|0|0");
    // The values are put in by SQL since a save of a return doesn't write these columns. Both
    // lines get the same values, so any difference later comes from how the rewrite treats each
    // line.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET takhfif_s = 40, sum_sayer_row = 12, code_arzesh = 9 WHERE "
                               "no_sanad IN (5, 7) AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_sanad_add_menus SET tik = 1 WHERE no_sanad IN (5, 7) AND factor = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET tasviyeh = 'x', sum_takhfif = 55 WHERE no_sanad IN (5, 7) AND serial = 1"));
    // Loaded after the direct updates, so that the return in the request matches the row as it now
    // stands.
    const auto loaded = store().load(1);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->ret.document.lines.size(), 2u);

    sales::return_save_request q;
    q.ret = loaded->ret;
    // Moves the return to the other kind, the harder case: the kept values must be carried from
    // the rows under 7 to the rows under 5.
    q.ret.old_year = true;
    sales::sale_invoice_line added = q.ret.document.lines.back();
    added.radif = 3;
    added.takhfif_s = core::money::from_rials(77);
    q.ret.document.lines.push_back(added);
    q.ret.document.lines[1].part = QStringLiteral("Q");
    q.new_return = false;
    q.loaded = store().identity(1);
    // On failure the refusal text is printed, since a bare "not saved" would not tell which rule
    // stopped the rewrite.
    const auto out = store().save(q, [](const QString&) { return false; });
    ASSERT_TRUE(out.saved()) << (out.refused ? out.refused->message().toStdString() : std::string());
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 5 AND serial = 1")), 3);
    const struct {
        int radif;
        const char* stored;
    } cases[] = {{1, "40|12|9"}, {2, "0|0|0"}, {3, "0|0|0"}};
    for (const auto& c : cases) EXPECT_EQ(text(line_sql, {c.radif}), QString::fromUtf8(c.stored)) << "radif " << c.radif;
    // The tick is looked for under 5 only, which also proves that the additions moved along with
    // the return.
    EXPECT_EQ(text("SELECT CAST(tik AS VARCHAR(20)) FROM sale_sanad_add_menus WHERE no_sanad = 5 AND factor = 1"), "1");
    // So are the header's columns the return does not write.
    EXPECT_EQ(text("SELECT TRIM(tasviyeh) || '|' || CAST(CAST(sum_takhfif AS INTEGER) AS VARCHAR(20)) FROM sale_book "
                   "WHERE no_sanad = 5 AND serial = 1"),
              "x|55");
}

TEST_P(sale_return_store_test, a_return_is_read_by_its_lines_of_negative_quantity) {
    ASSERT_EQ(save_new(2), 1);
    ASSERT_EQ(store().load(1)->ret.document.lines.size(), 2u);
    // A line stored with a positive quantity is no line of the return.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = -quantity WHERE no_sanad = 7 AND radif = 1"));
    const auto one = store().load(1);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->ret.document.lines.size(), 1u);
    // The remaining line keeps its stored number 2; the load doesn't number the lines anew from 1.
    EXPECT_EQ(one->ret.document.lines[0].radif, 2);
    // With no line of negative quantity left the return is missing.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 7 AND radif = 2"));
    EXPECT_FALSE(store().load(1));
}

TEST_P(sale_return_store_test, checks_refuse_in_their_order) {
    // One row of the table: change puts the fault into a valid sample, sum_final is handed to the
    // check beside the return, and an empty message means that the checks pass.
    struct check_case {
        const char* what;
        std::function<void(sales::sale_return&)> change;
        qint64 sum_final;
        QString message;
    };
    // Cases with a single fault show the message, and the negative final sum shows the order. It
    // has two faults at once, -1 as final sum and no warehouse, and only the first may be
    // reported.
    const std::vector<check_case> cases = {
        {"passes", [](auto&) {}, 0, {}},
        {"invoice of another buyer", [](auto& r) { r.document.person = QStringLiteral("1002"); }, 0, invoice_missing},
        {"an earlier year's sale needs no invoice",
         [](auto& r) {
             // With old_year set, invoice 99 may be missing from the database, as the sale was
             // made in an earlier year. For a current-year return the number and the buyer must
             // both fit a stored invoice.
             r.old_year = true;
             r.document.factor = QStringLiteral("99");
         },
         0,
         {}},
        {"but a number",
         [](auto& r) {
             // The other half of the rule for earlier years: the invoice isn't looked up, but an
             // empty number is still refused.
             r.old_year = true;
             r.document.factor.clear();
         },
         0, no_factor},
        {"a negative final sum before a missing warehouse", [](auto& r) { r.document.stock_name.clear(); }, -1,
         negative_final},
        {"no warehouse", [](auto& r) { r.document.stock_name.clear(); }, 0, no_stock},
        {"a line without quantity", [](auto& r) { r.document.lines[1].quantity = {}; }, 0, no_quantity_line_2},
        {"an item not in the master", [](auto& r) { r.document.lines[0].part = QStringLiteral("NO"); }, 0,
         bad_item_line_1},
        {"no line with an item",
         [](auto& r) {
             // A single blank rather than an empty string, so the check must treat a blank item as
             // no item. With both lines blank the refusal is about the whole return and names no
             // line.
             for (auto& l : r.document.lines) l.part = QStringLiteral(" ");
         },
         0, no_item},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own sample, so the fault of one case can't show up in the
        // next.
        sales::sale_return r = return_test::sample(1);
        c.change(r);
        EXPECT_EQ(refusal_of(r, true, c.sum_final), c.message);
    }
    // Both sample lines hold the same item: refused once the setting forbids repeats.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_repeat_part = 1 WHERE company = 1"));
    EXPECT_EQ(refusal_of(return_test::sample(1)), repeated_line_1);

    // A stored final return is refused before anything else.
    ASSERT_EQ(save_new(1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 7"));
    // Built from the sample and given serial 1 by hand, so it points at the stored final return.
    // The missing warehouse is a second fault that shows which check comes first.
    sales::sale_return stored = return_test::sample(1);
    stored.document.serial = 1;
    stored.document.stock_name.clear();
    EXPECT_EQ(refusal_of(stored, false), final_no_save);
    // The same return presented as new: the final state of the stored row is not looked at, and
    // the missing warehouse is what gets reported.
    EXPECT_EQ(refusal_of(stored, true), no_stock);
}

// A current-year return takes back no more than its invoice sold, less what the other returns of
// that invoice took back; cancelled returns and the return being edited give nothing back.
TEST_P(sale_return_store_test, a_return_takes_back_no_more_than_its_invoice_sold) {
    conn().exec(QStringLiteral("DELETE FROM sale_book WHERE serial = 90"));
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif WHERE serial = 90"));
    // The second item must exist in the master; otherwise the refusal further down would be about
    // an unknown item and not about the quantity sold.
    masterdata_test::add_item(conn(), QStringLiteral("Q"), QStringLiteral("كالاي ديگر"));
    // Invoice "1" sold 4 of P; the sample takes back 1 + 2 on its two lines.
    auto taking = [](int first, int second) {
        sales::sale_return r = return_test::sample(1);
        r.document.lines[0].quantity = *core::quantity::from_whole(first);
        r.document.lines[1].quantity = *core::quantity::from_whole(second);
        if (second == 0) r.document.lines.resize(1);
        return r;
    };
    // 3 + 1 uses up exactly the 4 sold: reaching the limit is allowed, only going past it is
    // refused.
    EXPECT_EQ(refusal_of(taking(3, 1)), QString()) << "all of it";
    EXPECT_EQ(refusal_of(taking(10, 0)), over_sold(1, "4")) << "10 of the 4 sold";
    EXPECT_EQ(refusal_of(taking(3, 2)), over_sold(2, "1")) << "the lines draw on one quantity";
    sales::sale_return other = taking(1, 1);
    other.document.lines[1].part = QStringLiteral("Q");
    EXPECT_EQ(refusal_of(other), over_sold(2, "0")) << "an item the invoice did not sell";
    sales::sale_return earlier_year = taking(10, 0);
    earlier_year.old_year = true;
    earlier_year.document.factor = QStringLiteral("99");
    EXPECT_EQ(refusal_of(earlier_year), QString()) << "an earlier year's sale is not in this database";

    // Takes 2 + 1 = 3 of the 4 for good, so a further return of this invoice has 1 unit left to
    // draw on.
    ASSERT_EQ(return_test::save_new(conn(), taking(2, 1)), 1);
    EXPECT_EQ(refusal_of(taking(1, 1)), over_sold(2, "0")) << "3 came back already";
    EXPECT_EQ(refusal_of(taking(1, 0)), QString());
    sales::sale_return edited = taking(3, 1);
    // With serial 1 and new_return false the stored 3 units are this return's own and aren't
    // counted against it, so all 4 are open to it again. As a new return the same lines would be
    // refused.
    edited.document.serial = 1;
    EXPECT_EQ(refusal_of(edited, false), QString()) << "the return edited gives back its own";
    // batel marks the stored return as cancelled. Its 3 units stop counting, and a new return may
    // take all 4.
    conn().exec(QStringLiteral("UPDATE sale_book SET batel = 1 WHERE no_sanad = 7 AND serial = 1"));
    EXPECT_EQ(refusal_of(taking(3, 1)), QString()) << "a cancelled return took nothing back";

    // The save itself refuses and writes nothing.
    sales::return_save_request q;
    q.ret = taking(10, 0);
    // The checks are handed to the save as a callback, so a refusal thrown inside it comes back in
    // out.refused and doesn't reach the caller as an exception.
    q.checks = [this](sales::sale_return& r) { store().check(r, true, r.document.sum_amount_f); };
    // The question is answered with yes here, so no consent can be what is missing: the quantity
    // limit can't be waved through.
    const auto out = store().save(q, [](const QString&) { return true; });
    ASSERT_TRUE(out.refused);
    EXPECT_EQ(out.refused->message(), over_sold(1, "4"));
    // The one row counted is the return saved earlier in this test, by now cancelled; the refused
    // save added none.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 7")), 1);
}

TEST_P(sale_return_store_test, linked_returns_are_refused_only_under_the_right) {
    ASSERT_EQ(save_new(1), 1);
    // Loads the return anew on each call, because an earlier call may have written it and an old
    // identity would be refused for another reason. Only the voucher number and the setting differ
    // between calls.
    auto edit = [&](bool right, qint64 hasab) {
        const auto loaded = store().load(1);
        sales::return_save_request q;
        q.ret = loaded->ret;
        q.ret.document.hasab = hasab;
        q.new_return = false;
        q.loaded = loaded->identity;
        q.loaded_factor = loaded->ret.document.factor;
        return store(right).save(q, [](const QString&) { return false; });
    };
    // The stored return has voucher number 0 and the 12 comes in with the request, which is enough
    // for the refusal while linked changes are forbidden.
    auto refused = edit(true, 12);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), save_voucher_linked);
    const auto allowed = edit(false, 12);
    ASSERT_TRUE(allowed.saved());
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE no_sanad = 7"), "12");
    // A user who may not change links keeps the stored one, whatever the screen sends.
    {
        auto clerk = sale_test::context(conn(), nullptr);
        // This user may change sales documents but has no right to change links. The save still
        // goes through; it drops the sent 40 and 41 and keeps the stored 12 and 0.
        clerk.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
        const auto loaded = store().load(1);
        sales::return_save_request q;
        q.ret = loaded->ret;
        q.ret.document.hasab = 40;
        q.ret.document.sanad_stock = 41;
        q.new_return = false;
        q.loaded = loaded->identity;
        q.loaded_factor = loaded->ret.document.factor;
        ASSERT_TRUE(sales::sale_return_store(clerk).save(q, [](const QString&) { return false; }).saved());
        EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE no_sanad = 7"), "12");
        EXPECT_EQ(text("SELECT sanad_stock FROM sale_book WHERE no_sanad = 7"), "0");
    }

    // Ties a treasury document to the return through the invoice number "1" in zavlin, which is
    // the factor of the sample.
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, no_kharid_zavlin, year, "
                       "company) VALUES (17, 3, '1', -1, 0, 1)"));
    // The request now holds voucher number 0, so the answer is the treasury refusal, although the
    // stored row still has 12 from the edit before.
    refused = edit(true, 0);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->message(), save_cheque_linked);
}

TEST_P(sale_return_store_test, a_return_moved_by_a_delete_is_saved_in_place_one_changed_is_refused_and_one_deleted_asks) {
    ASSERT_EQ(save_new(1), 1);
    // An earlier year's return saved after a current-year one gets serial 2: both kinds share one
    // run of serials, which is why deleting the first moves this one.
    ASSERT_EQ(save_new(2, true), 2);
    // Read while the return still stands at serial 2. Its identity goes out of step with the
    // serial on purpose once return 1 is deleted.
    const auto shown = store().load(2);
    ASSERT_TRUE(shown);
    sales::return_delete_request del;
    del.loaded = store().identity(1);
    ASSERT_TRUE(store().remove(del, [](const QString&) { return true; }).deleted);

    sales::return_save_request q;
    q.ret = shown->ret;
    q.new_return = false;
    q.loaded = shown->identity;
    QStringList asked;
    // Notes each question and answers no, so the test can tell a save that needed no answer from
    // one that asked.
    const auto ask = [&](const QString& s) {
        asked << s;
        return false;
    };
    // Moved down to serial 1 by the delete: found there and written in place, without a question.
    const auto moved = store().save(q, ask);
    ASSERT_TRUE(moved.saved());
    EXPECT_EQ(moved.serial, 1);
    EXPECT_TRUE(asked.isEmpty());
    // One return was deleted and the other written in place, so one header is left; a copy stored
    // as new would make it two.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (5, 7)")), 1);

    // Changed by another user since it was read (here its voucher number written back): refused
    // without a question, and no second copy is stored.
    const auto stored = store().load(1);
    ASSERT_TRUE(stored);
    // The save just done rewrote the row, so the identity is read again. Only the update that
    // follows may make it out of date.
    q.loaded = stored->identity;
    conn().exec(QStringLiteral("UPDATE sale_book SET hasab = 44 WHERE company = 1 AND no_sanad IN (5, 7)"));
    const auto changed = store().save(q, ask);
    ASSERT_TRUE(changed.refused);
    EXPECT_EQ(changed.refused->message(),
              QStringLiteral(" سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا سند را مجددا فراخواني "
                             "نماييد "));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (5, 7)")), 1);
    // The 44 written by the other user is still there, so the refused save didn't overwrite it.
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE company = 1 AND no_sanad IN (5, 7)"), QStringLiteral("44"));

    // Deleted itself: asked; No writes nothing, Yes saves it as a new return.
    const auto now = store().load(1);
    ASSERT_TRUE(now);
    del.loaded = now->identity;
    ASSERT_TRUE(store().remove(del, [](const QString&) { return true; }).deleted);
    q.loaded = now->identity;
    EXPECT_FALSE(store().save(q, ask).saved());
    // The first question of the whole test: the move and the change by another user were both
    // settled without one.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (5, 7)")), 0);
    // The same request answered with yes. The table has no return left, so the copy gets serial 1.
    const auto yes = store().save(q, [](const QString&) { return true; });
    ASSERT_TRUE(yes.saved());
    EXPECT_EQ(yes.serial, 1);
    // Three inserts: the two samples saved at the start and the return stored again after the yes.
    // The save in place is not logged as an insert.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("درج")}),
              3);
}

TEST_P(sale_return_store_test, delete_guards_write_nothing) {
    ASSERT_EQ(save_new(1), 1);
    // Turns on the company setting for the approval mark, so that a marked return is refused in
    // the first case.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_green = 1 WHERE company = 1"));
    // A treasury document on invoice number 8, while the stored return has number 1. The guard can
    // therefore only find it through the number sent with the delete request.
    conn().exec(
        QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, zavlin, no_kharid_zavlin, year, "
                       "company) VALUES (4, 1, '8', -1, 0, 1)"));
    struct guard_case {
        const char* what;
        std::function<void(sales::return_delete_request&)> change;
        bool final;
        QString message;
    };
    const std::vector<guard_case> cases = {
        {"approval mark", [](auto& q) { q.control_green = true; }, false, controlled_no_delete},
        {"final", [](auto&) {}, true, final_no_delete},
        {"treasury document on the number in the box", [](auto& q) { q.factor = QStringLiteral("8"); }, false,
         delete_settled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written for every case, so that final is back at 0 after the case that needed it.
        conn().exec(QStringLiteral("UPDATE sale_book SET final = ? WHERE no_sanad = 7"), {c.final ? 1 : 0});
        sales::return_delete_request q;
        // Read after the update, so the identity fits the row as it stands and the refusal can
        // only come from the guard under test.
        q.loaded = store().identity(1);
        // Number 1 has no treasury document in this test. Only the last case replaces it with 8,
        // which keeps the other two clear of that guard.
        q.factor = QStringLiteral("1");
        c.change(q);
        bool asked = false;
        // The callback notes that it was called and answers yes. A guard has to refuse before the
        // question is put, so the flag must still be false afterwards.
        const auto out = store().remove(q, [&](const QString&) { return asked = true; });
        ASSERT_TRUE(out.refused);
        EXPECT_EQ(out.refused->message(), c.message);
        EXPECT_FALSE(asked);
        EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 7")), 1);
    }
    // A "no" to the question keeps the return.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 7"));
    // No guard applies to this request: the return isn't final and the mark isn't set. The answer
    // alone decides, and a no leaves the row in place.
    sales::return_delete_request q;
    q.loaded = store().identity(1);
    EXPECT_FALSE(store().remove(q, [](const QString&) { return false; }).deleted);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 7")), 1);
}

TEST_P(sale_return_store_test, copies_the_lines_of_a_current_year_invoice) {
    conn().exec(
        QStringLiteral("INSERT INTO sale_book_radif (serial, radif, part, quantity, fee, amount, no_sanad, "
                       "company) VALUES (1, 2, 'P', 0, 1000, 0, 1, 1)"));
    const auto lines = store().invoice_lines(1);
    ASSERT_EQ(lines.size(), 1u) << "a line of no quantity is not copied";
    EXPECT_EQ(lines[0].part, QStringLiteral("P"));
    // The quantity is copied as the invoice holds it, positive; the negative sign belongs to the
    // stored rows of a return.
    EXPECT_EQ(lines[0].quantity, *core::quantity::from_whole(4));
    EXPECT_EQ(lines[0].amount.rials(), 4000);
    EXPECT_EQ(lines[0].takhfif.rials(), 100);
    // The return also gets serial 1 and has lines of its own under no_sanad 7, beside the
    // invoice's lines under 1.
    ASSERT_EQ(save_new(1), 1);
    EXPECT_TRUE(store().invoice_lines(2).empty()) << "no such invoice";
    conn().exec(QStringLiteral("UPDATE sale_book SET no_sanad = 3 WHERE no_sanad = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET no_sanad = 3 WHERE no_sanad = 1"));
    // Serial 1 still has the return's lines at this point, so the empty answer also shows that the
    // lines are chosen by kind and not by serial alone.
    EXPECT_TRUE(store().invoice_lines(1).empty()) << "a pro-forma is not an invoice";
}

// The marks and the picture are written at once on the return loaded, never on another one that
// took its serial after a delete; a final return keeps its picture.
TEST_P(sale_return_store_test, marks_and_picture_write_only_the_return_loaded) {
    ASSERT_EQ(save_new(1), 1);
    ASSERT_EQ(save_new(2), 2);
    const QString changed = QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است .");
    // The return with serial 2 is used, so that deleting return 1 later moves it.
    auto loaded = store().identity(2);
    sales::write_return_control_mark(conn(), 1, sale_test::book_rights(), loaded, sales::control_mark::green, true);
    EXPECT_EQ(text("SELECT control_green FROM sale_book WHERE no_sanad = 7 AND serial = 2"), QStringLiteral("1"));
    EXPECT_EQ(text("SELECT control_red FROM sale_book WHERE no_sanad = 7 AND serial = 2"), QStringLiteral("0"));
    // Read again after the mark was written, so the picture writes that follow start from the row
    // as it now stands.
    loaded = store().identity(2);

    sales::save_return_picture(conn(), 1, sale_test::book_rights(), loaded, QByteArray("first"));
    // Passes the same identity as the save before it, so writing a picture must leave that
    // identity usable. The second picture replaces the first and the count stays at one.
    sales::save_return_picture(conn(), 1, sale_test::book_rights(), loaded, QByteArray("second"));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 41 AND sanad = 2")), 1);
    EXPECT_EQ(sales::return_picture(conn(), 1, 2).value_or(QByteArray()), QByteArray("second"));
    EXPECT_FALSE(sales::return_picture(conn(), 1, 1));
    // Without the right to change sales documents the picture stays as it is.
    for (auto write : std::vector<std::function<void()>>{
             [&] { sales::save_return_picture(conn(), 1, rights_guard(), loaded, QByteArray("third")); },
             [&] { sales::delete_return_picture(conn(), 1, rights_guard(), loaded); }})
        EXPECT_THROW(write(), refusal);
    EXPECT_EQ(sales::return_picture(conn(), 1, 2).value_or(QByteArray()), QByteArray("second"));

    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 7 AND serial = 2"));
    try {
        // The identity is fresh and the right is there, so the final state is the only ground left
        // for the refusal.
        sales::delete_return_picture(conn(), 1, sale_test::book_rights(), store().identity(2));
        ADD_FAILURE() << "a final return's picture was deleted";
    } catch (const refusal& x) {
        EXPECT_EQ(x.message(), final_no_save);
    }
    EXPECT_TRUE(sales::return_picture(conn(), 1, 2));
    // Set back so that the refusals in the rest of the test can't be put down to the final state.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 7 AND serial = 2"));

    // Return 1 is deleted by someone else: return 2 moves into serial 1 with its picture, and the
    // screen still holding return 1 writes nothing.
    const auto first = store().identity(1);
    sales::return_delete_request q;
    q.loaded = first;
    ASSERT_TRUE(store().remove(q, [](const QString&) { return true; }).deleted);
    // The picture is filed by serial, so the renumbering has to move it from 2 to 1 along with its
    // return.
    EXPECT_EQ(sales::return_picture(conn(), 1, 1).value_or(QByteArray()), QByteArray("second"));
    for (auto write : std::vector<std::function<void()>>{
             [&] { sales::write_return_control_mark(conn(), 1, sale_test::book_rights(), first, sales::control_mark::red, true); },
             [&] { sales::save_return_picture(conn(), 1, sale_test::book_rights(), first, QByteArray()); }}) {
        try {
            write();
            ADD_FAILURE() << "a write landed on the return that took the serial";
        } catch (const refusal& x) {
            EXPECT_EQ(x.message(), changed);
        }
    }
    // The red mark was chosen because this return already has the green one; a green mark landing
    // here by mistake would not be seen.
    EXPECT_EQ(text("SELECT control_red FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("0"));
    // The refused write held an empty picture, so the one still found shows that nothing was
    // replaced.
    EXPECT_TRUE(sales::return_picture(conn(), 1, 1));
}

// The review's write-backs: voucher and receipt numbers only on a final return, whatever numbers
// they are (the voucher and receipt need not exist yet), the marks pos and nasab on any; never on
// a return that moved since it was shown.
TEST_P(sale_return_store_test, review_write_backs_land_on_the_return_shown) {
    ASSERT_EQ(save_new(1), 1);
    const rights_guard rights = sale_test::book_rights();
    // On a return that isn't final the call neither writes nor throws. A caller that needs to know
    // whether the numbers landed can't tell it from an exception.
    sales::write_return_links(conn(), 1, rights, store().identity(1), 12, 34);
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("0"))
        << "not final: nothing written";
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 7"));
    // The identity is read again for this call, since the update to final changed the row. The
    // first number goes to hasab and the second to sanad_stock.
    sales::write_return_links(conn(), 1, rights, store().identity(1), 12, 34);
    EXPECT_EQ(text("SELECT hasab FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("12"));
    EXPECT_EQ(text("SELECT sanad_stock FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("34"));
    const auto shown = store().identity(1);
    // Succeeds and moves the stamp of the row, which makes `shown` out of date for the next call.
    sales::write_return_pos_nasab(conn(), 1, rights, shown, true, false);
    EXPECT_EQ(text("SELECT pos FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("1"));
    // Needs a new identity, so it throws, and nasab stays 0 as the next assertion checks. Two such
    // writes in a row need the identity read in between.
    EXPECT_THROW(sales::write_return_pos_nasab(conn(), 1, rights, shown, false, true), refusal) << "the stamp moved";
    EXPECT_EQ(text("SELECT nasab FROM sale_book WHERE no_sanad = 7 AND serial = 1"), QStringLiteral("0"));
}

// The same write-backs without their rights: refused, and the final return keeps what it had.
TEST_P(sale_return_store_test, review_write_backs_need_their_rights) {
    ASSERT_EQ(save_new(1), 1);
    // Final and with both links filled, so the write-back of links would go through if the right
    // were there. The missing right is then the only reason for a refusal.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1, hasab = 5, sanad_stock = 6 WHERE no_sanad = 7"));
    const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    const rights_guard none;
    // The links and the marks each have their own right, and neither stands in for the other. The
    // cases try both the wrong way round.
    const rights_guard links({QStringLiteral("MENU_SALE_ARTABAT_UPDATEABLE")});
    const rights_guard update({QStringLiteral("MENU_SALE_UPDATEABLE")});
    const auto shown = store().identity(1);
    struct write_case {
        const char* name;
        std::function<void()> write;
        QString message;
    };
    const std::vector<write_case> cases = {
        {"links without the right", [&] { sales::write_return_links(conn(), 1, none, shown, 12, 34); }, no_right},
        {"links with the update right only", [&] { sales::write_return_links(conn(), 1, update, shown, 12, 34); },
         no_right},
        {"marks without the right", [&] { sales::write_return_pos_nasab(conn(), 1, none, shown, true, true); },
         no_right},
        {"marks with the link right only", [&] { sales::write_return_pos_nasab(conn(), 1, links, shown, true, true); },
         no_right},
    };
    // Takes all four columns in one text, starting with "5/6", so one comparison after each case
    // shows a change in any of them.
    const QString before = text("SELECT hasab || '/' || sanad_stock || '/' || pos || '/' || nasab FROM sale_book "
                                "WHERE no_sanad = 7 AND serial = 1");
    for (const write_case& w : cases) {
        SCOPED_TRACE(w.name);
        try {
            w.write();
            ADD_FAILURE() << "written";
        } catch (const refusal& x) {
            EXPECT_EQ(x.message(), w.message);
        }
        EXPECT_EQ(text("SELECT hasab || '/' || sanad_stock || '/' || pos || '/' || nasab FROM sale_book "
                       "WHERE no_sanad = 7 AND serial = 1"),
                  before);
    }
    // Zero clears a link.
    sales::write_return_links(conn(), 1, links, shown, 0, 34);
    EXPECT_EQ(text("SELECT hasab || '/' || sanad_stock FROM sale_book WHERE no_sanad = 7 AND serial = 1"),
              QStringLiteral("0/34"));
}

// The search tab's line bounds name returned magnitudes (the lines are stored negated) and compare
// numbers: as text "-12.00" and "-250.0000" would sort above "-10" and "-200".
TEST_P(sale_return_store_test, the_search_bounds_keep_the_lines_worked_out_by_hand) {
    // Seeds 1 to 3 must get serials 1 to 3, because the expected lists name the lines by serial.
    for (int seed = 1; seed <= 3; ++seed) ASSERT_EQ(save_new(seed), seed);
    // Returned lines (serial.line quantity amount currency): 1.1 1 1000; 1.2 2 2000; 2.1 2 2000 250;
    // 2.2 3 3000; 3.1 3 3000 30; 3.2 12 4000.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = '-12.00' WHERE no_sanad = 7 AND serial = 3 "
                               "AND radif = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET dollar = '-250.0000' WHERE no_sanad = 7 AND serial = 2 "
                               "AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET dollar = '-30.0000' WHERE no_sanad = 7 AND serial = 3 "
                               "AND radif = 1"));
    // Return 2 answered by the chosen recipient, return 3 referred to the same one but unanswered.
    if (!conn().table_exists(QStringLiteral("dabir_auto_arja")))
        masterdata_test::create_tables(conn(), {QStringLiteral("dabir_auto_arja")});
    // The third row is an answered referral for number 1 but under no 24 instead of 25. It must
    // not make return 1 show up in the search for the recipient.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, inbox, company, mahal, pasokh, ok) VALUES "
                               "(25, 2, 1, 1, 'مدير', 'ديده شد', 1), (25, 3, 2, 1, 'مدير', '', 0), "
                               "(24, 1, 3, 1, 'مدير', 'ديده شد', 1)"));
    // Supplementary fields and agents: return 2 carries them, return 3 only its agent.
    conn().exec(QStringLiteral("UPDATE sale_book SET num_barnameh = 'ب-1234', name_driver = 'حسن رضايي', "
                               "num_gomrok = '77', date_pool = '1403/06/10', person_sale = '2001' "
                               "WHERE no_sanad = 7 AND serial = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '2002', date_pool = '1403/07/01' "
                               "WHERE no_sanad = 7 AND serial = 3"));
    // Line properties: 2.1 a dearer price, a project, a cost centre and a container; 3.2 another
    // container serial; 2.2 another item. Return 3 is official and carries both control marks.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 2500, projeh = 'P1', center = '02', dish = 'بشکه', "
                               "dish_serial = 'B-7' WHERE no_sanad = 7 AND serial = 2 AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 1800, dish_serial = 'B-9' WHERE no_sanad = 7 AND "
                               "serial = 3 AND radif = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book SET rasmi = 1, control_green = 1, control_red = 1 WHERE no_sanad = 7 "
                               "AND serial = 3"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'Q' WHERE no_sanad = 7 AND serial = 2 AND radif = 2"));
    using filters = sales::return_search_filters;
    // One search: set fills in the filters, and lines is the expected result written as
    // serial.line, parted by blanks. An empty text means that nothing may be found.
    struct search_case {
        const char* what;
        std::function<void(filters&)> set;
        const char* lines;
    };
    // Several cases fix how a bound is read: "3,000" may have a grouping comma, and 1.6 is rounded
    // to 2, so lines of 2 units still fit. A customs number of 7 finds nothing because it must
    // equal the stored 77, while the bill of lading only has to contain the text.
    const search_case cases[] = {
        {"nothing", [](filters&) {}, "1.1 1.2 2.1 2.2 3.1 3.2"},
        {"quantity from 10", [](filters& f) { f.quantity_from = QStringLiteral("10"); }, "3.2"},
        {"quantity up to 2", [](filters& f) { f.quantity_to = QStringLiteral("2"); }, "1.1 1.2 2.1"},
        {"quantity up to 1.6, read as 2", [](filters& f) { f.quantity_to = QStringLiteral("1.6"); }, "1.1 1.2 2.1"},
        {"quantity 2 to 3",
         [](filters& f) {
             // Both ends belong to the range: lines of 2 and of 3 units are found, while 1 and 12
             // fall outside.
             f.quantity_from = QStringLiteral("2");
             f.quantity_to = QStringLiteral("3");
         },
         "1.2 2.1 2.2 3.1"},
        {"amount from 3,000", [](filters& f) { f.amount_from = QStringLiteral("3,000"); }, "2.2 3.1 3.2"},
        {"currency amount from 200", [](filters& f) { f.dollar_from = QStringLiteral("200"); }, "2.1"},
        {"currency amount 20 to 100",
         [](filters& f) {
             f.dollar_from = QStringLiteral("20");
             f.dollar_to = QStringLiteral("100");
         },
         "3.1"},
        {"answered by the recipient", [](filters& f) { f.carbar_auto = QStringLiteral("مدير"); }, "2.1 2.2"},
        {"agent", [](filters& f) { f.agent = QStringLiteral("2002"); }, "3.1 3.2"},
        {"bill of lading contains", [](filters& f) { f.num_barnameh = QStringLiteral("123"); }, "2.1 2.2"},
        {"driver contains", [](filters& f) { f.name_driver = QStringLiteral("رضايي"); }, "2.1 2.2"},
        {"customs number is", [](filters& f) { f.num_gomrok = QStringLiteral("7"); }, ""},
        {"settled from", [](filters& f) { f.date_pool_from = QStringLiteral("1403/06/15"); }, "3.1 3.2"},
        // Compared as text, the empty date of a return with no settlement date sorts first.
        {"settled up to", [](filters& f) { f.date_pool_to = QStringLiteral("1403/06/15"); }, "1.1 1.2 2.1 2.2"},
        {"price from 1,800", [](filters& f) { f.fee_from = QStringLiteral("1,800"); }, "2.1 3.2"},
        {"price up to 1,800", [](filters& f) { f.fee_to = QStringLiteral("1800"); }, "1.1 1.2 2.2 3.1 3.2"},
        {"item", [](filters& f) { f.part = QStringLiteral("Q"); }, "2.2"},
        {"project", [](filters& f) { f.projeh = QStringLiteral("P1"); }, "2.1"},
        {"cost centre", [](filters& f) { f.cost_center = QStringLiteral("02"); }, "2.1"},
        {"container kind", [](filters& f) { f.dish = QStringLiteral("بشکه"); }, "2.1"},
        {"container serial from B-8", [](filters& f) { f.dish_from = QStringLiteral("B-8"); }, "3.2"},
        {"container serial B-1 to B-8",
         [](filters& f) {
             // B-7 lies inside the range and B-9 above it. Lines without a container serial are
             // not listed either.
             f.dish_from = QStringLiteral("B-1");
             f.dish_to = QStringLiteral("B-8");
         },
         "2.1"},
        {"official", [](filters& f) { f.rasmi = true; }, "3.1 3.2"},
        {"not official", [](filters& f) { f.not_rasmi = true; }, "1.1 1.2 2.1 2.2"},
        {"green mark", [](filters& f) { f.control_green = true; }, "3.1 3.2"},
        {"no green mark", [](filters& f) { f.uncontrol_green = true; }, "1.1 1.2 2.1 2.2"},
        {"red mark", [](filters& f) { f.control_red = true; }, "3.1 3.2"},
        {"no red mark", [](filters& f) { f.uncontrol_red = true; }, "1.1 1.2 2.1 2.2"},
    };
    for (const search_case& k : cases) {
        // New filters for every case, so only what this case sets narrows the search.
        filters f;
        k.set(f);
        const db::row_set found = sales::search_returns(conn(), 1, f);
        QStringList lines;
        for (int i = 0; i < found.record_count(); ++i)
            lines << found.value_at(i, QStringLiteral("serial")).toString() + QLatin1Char('.') +
                         found.value_at(i, QStringLiteral("radif")).toString();
        // Comparing the joined text checks the order as well as the content: by serial, then by
        // line number.
        EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), k.lines) << k.what;
    }
}

// Each listed line carries what the result list shows of it: the buyer by name and code, the
// agent by name, the warehouse and the sales centre by name, the line's cost centre, discount and
// cartons, the quantity and amount as stored (negative); a line of no quantity is listed too.
TEST_P(sale_return_store_test, the_search_lists_each_line_with_its_people_centres_and_figures) {
    ASSERT_EQ(save_new(1), 1);
    // The agent must be on file for the search to show a name. It is put together as family name,
    // first name and title, while the return itself holds only the code 2001.
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, hasab, company) VALUES "
                               "('2001', 'رضايي', 'علي', 'مهندس', '5002', 1)"));
    conn().exec(QStringLiteral("UPDATE sale_book SET person_sale = '2001' WHERE no_sanad = 7 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET takhfif = 150, carton = 2.5, center = '03' WHERE "
                               "no_sanad = 7 AND serial = 1 AND radif = 1"));
    // load would pass over this line because its quantity is not negative. The search must still
    // list it, so two rows are expected.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET quantity = 0 WHERE no_sanad = 7 AND serial = 1 AND radif = 2"));
    const db::row_set found = sales::search_returns(conn(), 1, sales::return_search_filters{});
    ASSERT_EQ(found.record_count(), 2);
    // Compared after trimming, as a text column may come back padded with blanks. On failure the
    // column name tells which value was wrong.
    const std::pair<const char*, QString> shown[] = {
        {"person", QStringLiteral("نمونه خريدار")},
        {"person_code", QStringLiteral("1001")},
        {"person_sale", QStringLiteral("رضايي علي مهندس")},
        {"stock", QStringLiteral("انبار")},
        {"station", QStringLiteral("مرکز")},
        {"center_name", QStringLiteral("مرکز")},
        {"center", QStringLiteral("03")},
        {"radif", QStringLiteral("1")},
    };
    for (const auto& [column, value] : shown)
        EXPECT_EQ(found.value_at(0, QString::fromLatin1(column)).toString().trimmed(), value) << column;
    EXPECT_EQ(found.value_at(0, QStringLiteral("takhfif")).toLongLong(), 150);
    EXPECT_DOUBLE_EQ(found.value_at(0, QStringLiteral("carton")).toDouble(), 2.5);
    // Here the signs are not turned back as they are by load: one unit of 1000 is listed as -1 and
    // -1000, the way it is stored.
    EXPECT_DOUBLE_EQ(found.value_at(0, QStringLiteral("quantity")).toDouble(), -1);
    EXPECT_EQ(found.value_at(0, QStringLiteral("amount")).toLongLong(), -1000);
}

// A return is saved only with the right to change sales documents and deleted only with the
// right to delete them.
TEST_P(sale_return_store_test, saves_and_deletes_need_their_rights) {
    ASSERT_EQ(save_new(1), 1);
    // Builds a store whose user has exactly one right, so a test can show that this right alone
    // isn't enough.
    auto with = [&](const char* right) {
        auto ctx = sale_test::context(conn(), nullptr);
        ctx.rights = rights_guard({QString::fromLatin1(right)});
        return sales::sale_return_store(ctx);
    };
    sales::return_save_request q;
    q.ret = return_test::sample(2);
    q.new_return = true;
    // The user may delete but not save. The question would be answered with yes, so consent
    // doesn't make up for the missing right, and the refusal comes back in the result.
    const auto saved = with("MENU_SALE_DELETEABLE").save(q, [](const QString&) { return true; });
    ASSERT_TRUE(saved.refused);
    EXPECT_EQ(saved.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    sales::return_delete_request del;
    del.loaded = store().identity(1);
    // The other way round: the right to change documents doesn't include deleting them, even with
    // a current identity and a yes.
    const auto deleted = with("MENU_SALE_UPDATEABLE").remove(del, [](const QString&) { return true; });
    ASSERT_TRUE(deleted.refused);
    EXPECT_EQ(deleted.refused->message(), QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    // Still the one return from the start: the refused save added nothing and the refused delete
    // removed nothing.
    EXPECT_EQ(text("SELECT COUNT(*) FROM sale_book WHERE no_sanad IN (5, 7)"), QStringLiteral("1"));
}

// Gives the parametrised tests above their backends to run on; without it they would have no
// instance to run.
ZAVLIN_BOTH_BACKENDS(sale_return_store_test);

}  // namespace

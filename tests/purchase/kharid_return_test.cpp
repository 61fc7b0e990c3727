// The purchase return on SQLite and PostgreSQL: what a save stores (negated quantities, amounts
// and tax sums, the one run of serials over both kinds, the kind changed by the earlier-year
// box), the checks before saving, a failing save leaving nothing, the lines of a purchase
// invoice copied in, the delete with renumbering of every row that follows, and the screen
// driven through one return.

#include "purchase/kharid_return_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>

#include "../masterdata/masterdata_fixture.h"
#include "documents/document_writers.h"
#include "grid_typing.h"
#include "kharid_fixture.h"
#include "platform/widgets/picture_panel.h"
#include <QTemporaryDir>
#include "purchase/kharid_picture_store.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "platform/db/row_set.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "purchase/kharid_invoice_rules.h"
#include "purchase/kharid_return_old.h"
#include "purchase/kharid_return_print.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_sanad_serial.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

using core::money;
using core::quantity;

// The two cases that expect this text compare the whole message, so its leading and trailing
// blanks and the run of dots count. It answers both an invoice number the vendor does not have and
// an empty number, as long as the return is not marked as an earlier year's.
const QString invoice_missing =
    QStringLiteral(" فاکتور خريد اين مرجوعي بايد قبلا ثبت شده باشد ....  ثبت امكان پذير نيست ");

// Shared ground for the store tests, and the base of the screen fixture further down. Each test is
// parameterised by backend, so whatever a test writes in SQL has to run on SQLite and PostgreSQL
// alike. The helpers go through the real store and read the tables back with plain SQL, so that
// signs and kinds are checked as stored and not as the store reports them.
class kharid_return_test : public test_db::backend_test {
protected:
    // The order matters: the lookups are installed first, then the base class opens the
    // connection, then the company is prepared on it. A skip or a fatal failure in the base SetUp
    // returns from that function alone, so it has to be asked for here, or the statements below
    // would run for a backend that was not set up.
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs them at start
        sales::install_shared_screens();
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kharid_test::prepare_company(conn());
        // Invoices are saved without posting here; a return posts nothing in any case.
        conn().exec(QStringLiteral("UPDATE kharid_setup SET auto_final = 0 WHERE company = 1"));
    }
    // Builds a new store at each call over the same connection and the same writers. A load after
    // a save therefore goes through another store object and can show only what reached the
    // database. The context keeps the address of w, which is a fixture member and so lives as long
    // as the test.
    purchase::kharid_return_store store() { return purchase::kharid_return_store(kharid_test::context(conn(), &w)); }

    // A return of invoice F-<seed> of the sample vendor: one line of item A, quantity 2.5 at
    // 1,000, and the 12 percent tax row of 300.
    purchase::kharid_return sample_return(int seed, bool old_year = false) {
        // Starts from the sample invoice and turns it into a return with the signs the screen
        // uses: everything is positive here and the save does the negating. The sums are set by
        // hand to agree with each other: 2.5 × 1,000 = 2,500, 12 percent of that is 300, and 2,500
        // + 300 = 2,800. A test that changes the line has to change these sums as well if it wants
        // them to agree.
        purchase::kharid_return r;
        r.old_year = old_year;
        r.document = kharid_test::sample_invoice(seed);
        sales::sale_invoice& h = r.document.header;
        h.in_out = QStringLiteral("برگشت از خريد");
        // The sample invoice has two lines; the return keeps the first. Its item and its fee come
        // from the invoice and are not set again here.
        r.document.lines.resize(1);
        purchase::kharid_line& l = r.document.lines[0];
        l.quantity = *quantity::parse(QStringLiteral("2.5"));
        l.amount = money::from_rials(2500);
        h.sum_amount = money::from_rials(2500);
        h.additions[0].amount = money::from_rials(300);
        h.sum_amount_f = money::from_rials(2800);
        return r;
    }
    // Saves with each question answered yes, so a test sees refusals and not the effect of a "no".
    // For an edit, pass is_new as false together with the identity of the stored return; the empty
    // default identity serves new returns. The final sum of the request is taken from the header,
    // so it follows whatever the test put there.
    purchase::kharid_save_outcome save(const purchase::kharid_return& r, bool is_new = true,
                                       const documents::document_identity& loaded = {}) {
        purchase::kharid_return_save_request q;
        q.ret = r;
        q.new_return = is_new;
        q.loaded = loaded;
        q.sum_final = r.document.header.sum_amount_f;
        return store().save(q, [](const QString&) { return true; });
    }
    // Reports a refusal with its message but does not stop the test, because a fatal assertion
    // cannot be used in a function that returns a value. Callers compare the returned serial
    // themselves, with ASSERT where the rest of the test depends on it.
    qint64 save_ok(const purchase::kharid_return& r) {
        const auto out = save(r);
        EXPECT_FALSE(out.refused) << (out.refused ? out.refused->message().toStdString() : std::string());
        return out.serial;
    }
    QVariant value(const QString& sql) { return conn().scalar(sql); }

    // The stores and, in the screen fixture, the document writers are given pointers into this
    // object, so it belongs to the fixture and not to a helper's local scope.
    kharid_test::writers w;
};

TEST_P(kharid_return_test, a_return_is_stored_negated_in_one_run_over_both_kinds) {
    // Invoices F-1 and F-2 must exist before the returns that name them. They also take serials 1
    // and 2 of their own kind, so a return run that was wrongly shared with the invoices would
    // begin at 3 instead of 1.
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(2));
    EXPECT_EQ(save_ok(sample_return(1)), 1) << "the first return of the company";
    EXPECT_EQ(save_ok(sample_return(7, true)), 2) << "an earlier year's return needs no invoice";
    EXPECT_EQ(save_ok(sample_return(2)), 3) << "both kinds share one run, apart from the invoices";
    // Kind 8 holds the ordinary returns and kind 6 the earlier-year ones. After the three saves
    // kind 8 has serials 1 and 3 and kind 6 has serial 2, so neither kind is gapless when read
    // alone. Code that looks for the next serial has to take both together.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 8")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 6 AND serial = 2")), 1);

    // Lines: quantity and amount negated, fee positive, the lines' own sums left alone.
    const db::row_set l = conn().query(QStringLiteral(
        "SELECT CAST(quantity AS TEXT), CAST(fee AS TEXT), CAST(amount AS TEXT), CAST(sum_arzesh1 AS TEXT), "
        "CAST(sum_arzesh_row AS TEXT), center FROM sale_book_radif WHERE no_sanad = 8 AND serial = 1"));
    // Fatal, because the values below are read from row 0 and would mean nothing if the line were
    // missing.
    ASSERT_EQ(l.record_count(), 1);
    EXPECT_EQ(*quantity::from_db(l.value_at(0, 0)), *quantity::parse(QStringLiteral("-2.5")));
    EXPECT_EQ(*quantity::from_db(l.value_at(0, 1)), *quantity::from_whole(1000));
    // The comparison is made on units, the inner whole number of a quantity, for the amount and
    // the tax columns, which are read here through the quantity type although they hold money.
    EXPECT_EQ(quantity::from_db(l.value_at(0, 2))->units(), quantity::from_whole(-2500)->units());
    EXPECT_EQ(quantity::from_db(l.value_at(0, 3))->units(), quantity::from_whole(-225)->units()) << "2,500 × 9%";
    EXPECT_TRUE(l.value_at(0, 4).isNull() || quantity::from_db(l.value_at(0, 4))->units() == 0);
    EXPECT_EQ(l.value_at(0, 5).toString().trimmed(), QString()) << "an empty centre stays empty";

    // Header: totals and tax sums negated, tax amounts positive, never final.
    const db::row_set h = conn().query(QStringLiteral(
        "SELECT CAST(sum_amount AS TEXT), CAST(sum_amount_f AS TEXT), CAST(sum_arzesh AS TEXT), "
        "CAST(sum_arzesh1 AS TEXT), CAST(amount_arzesh AS TEXT), CAST(amount_arzesh1 AS TEXT), final "
        "FROM sale_book WHERE no_sanad = 8 AND serial = 1"));
    ASSERT_EQ(h.record_count(), 1);
    // Each pair is a column position in the SELECT above and the rials expected there. The tax on
    // 2,500 is 300 at 12 percent and 225 at 9 percent. Both appear twice with opposite signs:
    // negated in the sum columns (2 and 3) and positive in the amount columns (4 and 5). A change
    // of the SELECT order has to be carried over here.
    const std::pair<int, qint64> expected[] = {{0, -2500}, {1, -2800}, {2, -300}, {3, -225}, {4, 300}, {5, 225}};
    for (const auto& [column, rials] : expected)
        EXPECT_EQ(money::from_db(h.value_at(0, column))->rials(), rials) << "header column " << column;
    EXPECT_EQ(h.value_at(0, 6).toLongLong(), 0);
    // The row kept beside the document goes under number 16, not under the return's kind 8, and
    // carries the serial in sanad. The count must be exactly one for one save.
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_sanad_save"), QStringLiteral("no_sanad = 16 AND sanad = 1")), 1);
    // The scalar reads a single row, so the descending order decides which text is looked at. Only
    // its beginning is compared, because the text goes on after the words for the serial.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM kharid_carbar_control WHERE company = 1 ORDER BY attach "
                                   "DESC"))
                  .toString()
                  .startsWith(QStringLiteral("برگشت فاكتور خريد به سريال ")),
              true);

    // Loaded with the screen's signs; checking the earlier-year box rewrites it under kind 6.
    auto loaded = store().load(1);
    // Fatal, since the result is dereferenced from here on.
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->old_year);
    EXPECT_EQ(loaded->doc.invoice.lines.at(0).amount.rials(), 2500);
    EXPECT_EQ(loaded->doc.invoice.header.sum_amount_f.rials(), 2800);
    // The loaded document is put into a new request with only the box changed. Its amounts are
    // positive again after loading, which the rewrite depends on: the save negates what it is
    // given, so a stored -2,500 handed back as it stands would come out as +2,500.
    purchase::kharid_return again;
    again.document = loaded->doc.invoice;
    again.old_year = true;
    // The identity from the load tells the save which stored return is meant, although its kind is
    // about to change. The serial stays 1, because both kinds share the run.
    const auto out = save(again, false, loaded->doc.identity);
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(out.serial, 1);
    // The change of kind must move the return, not copy it. The header under kind 8 has to be gone
    // and the line has to be found under kind 6; a line left under the old kind would belong to no
    // header.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 8 AND serial = 1")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 6 AND serial = 1")), 1);
    EXPECT_TRUE(store().load(1)->old_year);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 2) << "invoices untouched";
}

TEST_P(kharid_return_test, the_discount_sum_keeps_the_sign_of_the_discount_rows) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    purchase::kharid_return r = sample_return(1);
    // Builds one addition row. Two marks decide where its amount goes: takhfif 1 makes it a
    // discount, and tik 1 marks it as already applied, which keeps it out of the sums.
    auto row = [](const char* serial, qint64 rials, qint64 takhfif, qint64 tik) {
        sales::sale_invoice_addition a;
        a.serial = QString::fromLatin1(serial);
        a.name = QStringLiteral("رديف ") + a.serial;
        a.amount = money::from_rials(rials);
        a.takhfif = takhfif;
        a.tik = tik;
        return a;
    };
    // Three rows that tell the rules apart. The -100,000 is a discount and is counted, the 50,000
    // is an ordinary addition, and the -7,000 is a discount with tik set. If the applied row were
    // counted, the discount sum would be -107,000.
    r.document.header.additions.push_back(row("2", -100000, 1, 0));
    r.document.header.additions.push_back(row("3", 50000, 0, 0));
    r.document.header.additions.push_back(row("4", -7000, 1, 1));
    ASSERT_EQ(save_ok(r), 1);
    const db::row_set h = conn().query(QStringLiteral(
        "SELECT CAST(sum_takhfif AS TEXT), CAST(sum_sayer AS TEXT) FROM sale_book WHERE no_sanad = 8 AND serial = 1"));
    ASSERT_EQ(h.record_count(), 1);
    // The discount sum is stored with the sign its rows have, unlike the other sums, which are
    // negated. The sum of the additions comes to -50,000 and not -50,300, so the tax row of 300
    // that the sample already carries is no part of it.
    EXPECT_EQ(money::from_db(h.value_at(0, 0))->rials(), -100000) << "a discount of -100,000, the applied row left out";
    EXPECT_EQ(money::from_db(h.value_at(0, 1))->rials(), -50000) << "an addition of 50,000 negated";
}

TEST_P(kharid_return_test, the_checks_refuse_before_anything_is_written) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    // One case is one change to an otherwise valid return, with everything the refusal must
    // report. A line of 0 means the refusal names no line. The defaults fit the header checks,
    // which refuse before the lines are looked through, so most cases leave the last two members
    // out.
    struct refused_case {
        const char* what;
        std::function<void(purchase::kharid_return&)> change;
        QString message;
        qint64 line = 0;  // the line the refusal names, for the screen to stand on
        bool lines_passed = false;  // every line passed, for the screen to go back to the first
    };
    const refused_case cases[] = {
        {"an invoice number no purchase of this vendor has",
         [](purchase::kharid_return& r) { r.document.header.factor = QStringLiteral("F-9"); }, invoice_missing},
        {"an empty invoice number", [](purchase::kharid_return& r) { r.document.header.factor.clear(); },
         invoice_missing},
        {"an earlier year's return without a number",
         [](purchase::kharid_return& r) {
             // The same empty number as in the case before, but with the earlier-year box set.
             // That switches off the search for the invoice, so the check of the number itself
             // answers, with its own message.
             r.old_year = true;
             r.document.header.factor.clear();
         },
         QStringLiteral(" شماره فاكتور وارد نشده است ....  ثبت امكان پذير نيست ")},
        {"no nature", [](purchase::kharid_return& r) { r.document.header.in_out.clear(); },
         QStringLiteral(" ماهيت فاكتور وارد نشده است ....  ثبت امكان پذير نيست ")},
        {"a line without quantity after a blank row",
         [](purchase::kharid_return& r) {
             // The copied line is second in the list but has radif 3, as when row 2 of the grid
             // was left blank. The message and refused_line must both give 3, the number the user
             // sees, and not the position 2. The carriage return inside the expected text is part
             // of the comparison.
             purchase::kharid_line l = r.document.lines[0];
             l.radif = 3;
             l.quantity = {};
             r.document.lines.push_back(l);
         },
         QStringLiteral("خطا در خط 3\r تعداد خريد وارد نشده است . "), 3},
        {"no line at all", [](purchase::kharid_return& r) { r.document.lines[0] = {}; },
         QStringLiteral(" كالايي مشخص نشده است ....  ثبت امكان پذير نيست "), 0, true},
    };
    // Each case starts from a fresh sample, so one change does not hide behind another. The
    // refusal is asserted before its message is read, because there is no message to read without
    // one. In the last case the single line is blanked, not removed: blank rows pass the line
    // checks, and the return is then refused for having no item.
    for (const refused_case& c : cases) {
        purchase::kharid_return r = sample_return(1);
        c.change(r);
        const auto out = save(r);
        ASSERT_TRUE(out.refused) << c.what;
        EXPECT_EQ(out.refused->message(), c.message) << c.what;
        EXPECT_EQ(out.refused_line, c.line) << c.what;
        EXPECT_EQ(out.lines_passed, c.lines_passed) << c.what;
    }
    // Counted once after all cases: not one of them may have left a header under either kind.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (6, 8)")), 0);
    // The unchanged sample is saved last. It shows that the refusals above came from the changes
    // made and not from something the sample itself lacks.
    const auto passed = save(sample_return(1));
    ASSERT_FALSE(passed.refused);
    EXPECT_TRUE(passed.lines_passed) << "a return saved";
}

// The voucher and stock-issue links of a return are the posting's: a save keeps the stored ones
// (none on a new return) whatever the request carries, unless the user may change links.
TEST_P(kharid_return_test, a_save_keeps_the_stored_links_unless_the_user_may_change_them) {
    // An earlier-year return is used so that no invoice has to be saved first. It carries 55 and
    // 66 as links, numbers that must not reach the table.
    purchase::kharid_return r = sample_return(1, true);
    r.document.header.hasab = 55;
    r.document.header.sanad_stock = 66;
    ASSERT_EQ(save_ok(r), 1);
    // Both links are joined into one text so that a single scalar checks them together. Joining
    // with a null gives null in SQL, so "0/0" also shows that zeros are stored and not nulls.
    const QString links = QStringLiteral("SELECT hasab || '/' || sanad_stock FROM sale_book WHERE serial = 1 AND no_sanad = 6");
    EXPECT_EQ(value(links).toString(), QStringLiteral("0/0")) << "a new return is linked to nothing";
    // The posting links it; an edit that carries other numbers keeps the posting's.
    conn().exec(QStringLiteral("UPDATE sale_book SET hasab = 77, sanad_stock = 88 WHERE serial = 1 AND no_sanad = 6"));
    r.document.header.hasab = 0;
    r.document.header.sanad_stock = 0;
    // The identity is read again after the direct UPDATE, so the edit is made against the return
    // as it now stands. The request carries 0 and 0 and the stored 77 and 88 must survive it.
    auto out = save(r, false, store().identity(1));
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(value(links).toString(), QStringLiteral("77/88"));
    // A user who may change links writes what the return carries.
    auto ctx = kharid_test::context(conn(), &w);
    // The save helper uses the fixture's default rights, so this request is put together by hand
    // with a context of its own. The first right allows the edit, the second the change of links.
    ctx.rights = rights_guard({QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_ARTABAT_UPDATEABLE")});
    purchase::kharid_return_save_request q;
    q.ret = r;
    // Only hasab is given a number; sanad_stock is still 0 from the step before. The expected
    // "99/0" therefore shows both directions: a link is replaced, and a stored link of 88 is
    // cleared when the return carries none.
    q.ret.document.header.hasab = 99;
    q.new_return = false;
    q.loaded = store().identity(1);
    q.sum_final = r.document.header.sum_amount_f;
    out = purchase::kharid_return_store(ctx).save(q, [](const QString&) { return true; });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_EQ(value(links).toString(), QStringLiteral("99/0"));
}

TEST_P(kharid_return_test, a_failing_save_leaves_nothing) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    // Put in place after the invoice has been saved, so that the return is the first document to
    // meet it.
    kharid_test::refuse_invoice_audit_row(conn());
    // A failure of the database comes out as an exception. It is not reported through the refused
    // member of the outcome, which is kept for the checks.
    EXPECT_ANY_THROW(save(sample_return(1)));
    // One condition serves the four tables: 6 and 8 are the return kinds, and 16 is the number
    // used in kharid_sanad_save. The saved invoice has kind 2 and is not counted. A header or line
    // found here would mean that the save does not run as one transaction.
    for (const char* t : {"sale_book", "sale_book_radif", "sale_sanad_add_menus", "kharid_sanad_save"})
        EXPECT_EQ(count(conn(), QString::fromLatin1(t), QStringLiteral("no_sanad IN (6, 8, 16)")), 0) << t;
}

// A return's pictures are refused when it is final; an approval mark locks them not, whatever
// the purchase settings say of marked invoices.
TEST_P(kharid_return_test, only_a_final_return_refuses_its_pictures) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    // An UPDATE changes nothing when the row is absent, so the settings row is made sure of first.
    // Without it the test would pass with the setting never switched on.
    if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM kharid_setup WHERE company = 1")).toInt() == 0)
        conn().exec(QStringLiteral("INSERT INTO kharid_setup (company) VALUES (1)"));
    conn().exec(QStringLiteral("UPDATE kharid_setup SET control_green = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET control_green = 1 WHERE no_sanad IN (6, 8)"));
    const documents::document_kind& kind = purchase::kharid_return_document_kind();
    // The guard holds just the update right of the return kind, so a refusal below cannot be
    // blamed on a missing right.
    purchase::kharid_picture_store pictures(conn(), 1, rights_guard(QSet<QString>{kind.update_right}), kind);
    // Tells the picture store to leave approval marks out of its decision. Both the setting and
    // the mark on the return are on at this point, and the add after it must still go through.
    pictures.ignore_marks();
    EXPECT_NO_THROW(pictures.add(54, store().identity(1), QByteArray("png")));
    EXPECT_EQ(pictures.count(54, 1), 1);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad IN (6, 8)"));
    // The only change since the accepted add is final = 1, so that alone causes the refusal. The
    // count after it must still be 1: the refused picture may not be stored before the check
    // speaks.
    EXPECT_THROW(pictures.add(54, store().identity(1), QByteArray("png")), refusal);
    EXPECT_EQ(pictures.count(54, 1), 1);
}

TEST_P(kharid_return_test, the_delete_renumbers_every_later_return_and_what_points_at_it) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    // All three returns name invoice F-1; one invoice may be returned in several parts. Return 3
    // is of the other kind, so the renumbering after the delete has to cross from kind 8 to kind
    // 6.
    for (int i = 0; i < 3; ++i) save_ok(sample_return(1, i == 2));  // returns 1, 2 (kind 8) and 3 (kind 6)
    // The rows from here on point at returns 2 and 3 from five places. Those of return 3 must
    // follow it to serial 2, and those of return 2 must be removed or unlinked. The pictures use
    // number 54 for returns.
    conn().exec(QStringLiteral("INSERT INTO pictures (no_sanad, sanad, radif, company) VALUES (54, 3, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, company) VALUES (22, 3, 1)"));
    // With the row before it, this makes the order of the delete visible. The row of return 2 has
    // to go before the row of return 3 is renumbered to 2. The other way round both would read 2
    // and be removed or kept together, and the count of one below would fail.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (no, daftar_num, company) VALUES (22, 2, 1)"));
    // Here the return's serial is held as text, '3', so the renumbering has to match and write
    // text in this table where it uses numbers in others.
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, no_kharid_zavlin, year, kharid, "
                               "company) VALUES (9, 2, -1, -1, '3', 1)"));
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_radif (radif, dabir, kharid, company) VALUES (1, 1, 2, 1)"));

    const auto loaded = store().load(2);
    ASSERT_TRUE(loaded);
    // A delete request needs the identity of the return that was loaded and the invoice number
    // shown with it. Both are taken from the load and not typed in.
    purchase::kharid_delete_request q;
    q.loaded = loaded->doc.identity;
    q.loaded_factor = loaded->doc.invoice.header.factor;
    const auto out = store().remove(q, false, [](const QString&) { return true; });
    ASSERT_FALSE(out.refused) << out.refused->message().toStdString();
    EXPECT_TRUE(out.deleted);
    EXPECT_EQ(out.show_serial, 2) << "the former return 3 now holds the serial";
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 6 AND serial = 2")), 1);
    // Each return has one line, so three lines less the deleted one leaves two, counted over both
    // kinds.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad IN (6, 8)")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("no_sanad = 54 AND sanad = 2")), 1);
    // One row is left of the two, and it is the one that belonged to return 3, now under 2.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("no = 22")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("no = 22 AND daftar_num = 2")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT kharid FROM nagad_sanad_factor")).toString().trimmed(), QStringLiteral("2"))
        << "the earlier-year return's payment follows it";
    // The accounting line that pointed at the deleted return is kept with its link set to 0. If it
    // still held 2, it would now point at the former return 3.
    EXPECT_EQ(value(QStringLiteral("SELECT kharid FROM hasab_sanad_radif")).toLongLong(), 0) << "unlinked, kept";
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_sanad_save"), QStringLiteral("no_sanad = 16 AND sanad = 3")), 0);
    // The record of the delete names the return by the serial it had and its invoice number. It is
    // compared in full, including the leading blank.
    EXPECT_EQ(count(conn(), QStringLiteral("kharid_carbar_control"),
                    QStringLiteral("attach = ' برگشت فاكتور خريد به شماره سريال 2 و شماره فاکتور F-1'")),
              1);

    // A return settled by a cash payment is refused for every user; the invoice's lines copy in.
    const auto moved = store().load(2);
    // The return now at serial 2 is the former return 3, and its payment row was renumbered with
    // it. The identity has to be taken anew, since the old one belongs to the deleted return; the
    // invoice number is F-1 in both. The second argument is true this time and the delete is
    // refused all the same.
    q.loaded = moved->doc.identity;
    const auto refused = store().remove(q, true, [](const QString&) { return true; });
    ASSERT_TRUE(refused.refused);
    EXPECT_TRUE(refused.refused->message().startsWith(
        QStringLiteral(" شماره سريال فاكتور خريد در سند پرداخت نقدي به شماره 9 وارد شده است ")))
        << "one blank before the serial: " << refused.refused->message().toStdString();
    // An invoice's lines are read by its serial: both lines of invoice 1, and an empty list, not
    // an error, for a serial that does not exist.
    EXPECT_EQ(store().invoice_lines(1).size(), 2u);
    EXPECT_TRUE(store().invoice_lines(5).empty());
}

// Parameterised tests run only once their fixture is instantiated. This covers the store tests
// above; the derived screen fixture needs its own line at the end.
ZAVLIN_BOTH_BACKENDS(kharid_return_test);

// Adds what the screen needs to the store fixture: a session, the tables it reads for its lists,
// and prompts that are recorded instead of shown. Tests build the screen as a local object, so it
// is gone before the session and the connection it refers to.
class kharid_return_screen_test : public kharid_return_test {
protected:
    void SetUp() override {
        kharid_return_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The store alone does without these tables; the screen reads them, so they are made here
        // and not in the base fixture.
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out"), QStringLiteral("sale_setup"),
                                                QStringLiteral("nagad_sanad"), QStringLiteral("nagad_bank")});
        // Two natures with the same code 2, one naming a purchase and one a sale. The list of the
        // screen must offer the first alone, which the long test checks by its count.
        conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (2, 'برگشت از خريد', 1)"));
        conn().exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (2, 'فروش', 1)"));
        // The writers are registered globally and point into w, so TearDown has to take them back.
        documents::set_document_writers({&w.vouchers, &w.slips});
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/25");
        // The rights are kept to update and delete. Tests of the links right and of the issue
        // right add them to the session themselves and can so show both sides.
        session.rights = {QStringLiteral("MENU_KHARID_UPDATEABLE"), QStringLiteral("MENU_KHARID_DELETEABLE")};
    }
    void TearDown() override {
        // Done before the base TearDown and before w is destroyed, or the registration would point
        // at an object that no longer exists for the next test. It also runs when SetUp was cut
        // short by a skip.
        documents::set_document_writers({});
        kharid_return_test::TearDown();
    }
    // Returns null when the screen has no line edit of that name, and most callers use the result
    // directly. A renamed control therefore ends the test with a crash and not with a message.
    QLineEdit* box(QWidget& s, const char* name) { return s.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Picks a list entry by its text as a user would. Setting the position alone does not make the
    // choice here, so the chosen signal is emitted after it for the screen to act on. An assertion
    // that fails in here leaves this helper only; the test goes on.
    void choose(QWidget& s, const char* list, const QString& text) {
        auto* p = s.findChild<widgets::lookup_combo*>(QString::fromLatin1(list));
        ASSERT_NE(p, nullptr);
        const int at = p->search(text);
        ASSERT_GE(at, 0) << text.toStdString();
        p->set_position(at);
        emit p->chosen(at);
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(kharid_return_screen_test, a_return_typed_from_an_invoice_saved_and_deleted) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    conn().exec(QStringLiteral("UPDATE kharid_setup SET f2f5 = 1 WHERE company = 1"));
    purchase::kharid_return_old screen(session);
    // F2 does nothing while nothing can be saved; F5 begins a new return.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // The event is sent straight to the screen and handled before the call returns, so the state
    // can be checked at once.
    QApplication::sendEvent(&screen, &f2);
    EXPECT_FALSE(screen.button("m_update")->isEnabled());
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(&screen, &f5);
    EXPECT_TRUE(screen.button("m_update")->isEnabled()) << "F5 began a new return";
    // Leaves the new return that F5 began, so that the same start can be made again with the
    // button.
    screen.button("m_cancel")->click();
    EXPECT_EQ(screen.windowTitle(), QStringLiteral(" مرجوع فاكتور خريد & خريد "));
    EXPECT_TRUE(box(screen, "mserial")->text().isEmpty() || box(screen, "mserial")->text() == QStringLiteral("0"))
        << "no return yet: the empty state";
    screen.button("m_append")->click();
    auto* natures = screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
    ASSERT_EQ(natures->count(), 1) << "the issue natures that name a purchase";
    natures->setCurrentIndex(0);

    // The invoice's lines copied in through the copy box; the totals show them alone.
    screen.copy_from_invoice(1);
    // Both lines of invoice 1 have arrived. Removing the second leaves one line of item A,
    // quantity 1 at 1,000, and the figures checked later all come from it.
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(lines->row_count(), 2);
    lines->remove_row(1);  // return only the first line
    // The number is typed as well, because the save looks for an invoice F-1 of the chosen vendor
    // and refuses the return without it.
    box(screen, "mfactor")->setText(QStringLiteral("F-1"));
    // No return yet: the new return proposes no date.
    auto* date = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"));
    EXPECT_EQ(date->date_text(), widgets::jalali_date_edit::empty_date);
    date->set_date_text(QStringLiteral("1403/05/25"));
    choose(screen, "stock_list", QStringLiteral("انبار"));
    choose(screen, "person_list", QStringLiteral("نمونه"));
    // Emptied right before the click, so that the messages printed on a failure are those of this
    // save.
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_TRUE(said.errors.isEmpty()) << said.errors.join(' ').toStdString();
    // The screen shows the return as read after the save: the serial it was given appears in place
    // of the empty state.
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1")) << said.messages.join(' ').toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book_radif"), QStringLiteral("no_sanad = 8 AND serial = 1")), 1);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("Label36"))->text(), QStringLiteral("حواله انبار"));
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")), QStringLiteral("1")) << "shown positive";

    // The search lists it under the return kinds only, and its page stays in front.
    auto* outer_tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    outer_tabs->setCurrentIndex(1);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    // Searching must not throw the user back to the first page, although it fills a list whose
    // rows can be opened there.
    EXPECT_EQ(outer_tabs->currentIndex(), 1);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("factor")), QStringLiteral("F-1"));
    // One row per returned line, as stored, with the magnitudes of the totals under the list.
    EXPECT_EQ(results->text(0, QStringLiteral("radif")), QStringLiteral("1"));
    EXPECT_EQ(results->text(0, QStringLiteral("part_name")), QStringLiteral("كالا الف"));
    // The rows behind the list keep the stored sign, -1, while the totals under it show 1.0 and
    // 1,000. Code that adds up or compares the rows has to reckon with the minus.
    EXPECT_EQ(core::quantity::from_db(results->rows().value_at(0, QStringLiteral("quantity"))),
              core::quantity::from_whole(-1));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity11"))->text(), QStringLiteral("1.0"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount11"))->text(), QStringLiteral("1,000"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_fee11"))->text(), QStringLiteral("1,000"));
    // Shown, each total stands under its own column.
    outer_tabs->setCurrentIndex(2);
    screen.resize(1500, 900);
    // Visibility and positions are real only for a shown widget, so the screen is given a fixed
    // size, shown, and allowed to handle its pending events before anything is measured.
    screen.show();
    QApplication::processEvents();
    for (const auto& [column, name] : {std::pair{"amount", "sum_amount11"}, std::pair{"fee", "sum_fee11"},
                                       std::pair{"quantity", "sum_quantity11"}}) {
        auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name));
        // The column is brought into view first, and the events are run so that the total has
        // moved along with it. Without this a column outside the viewport would have nothing
        // standing under it.
        results->scrollTo(results->model()->index(0, results->column_index(QString::fromLatin1(column))));
        QApplication::processEvents();
        ASSERT_TRUE(label->isVisible()) << name;
        const int logical = results->column_index(QString::fromLatin1(column));
        // The header position counts from the grid's viewport and the label's from the label, so
        // both are mapped to the screen widget before they are compared. The middle of the label
        // must lie between the two edges: for a column from 300 to 400 that is anything from 301
        // to 399.
        const int left = results->viewport()->mapTo(&screen, QPoint(results->horizontalHeader()->sectionViewportPosition(logical), 0)).x();
        const int middle = label->mapTo(&screen, QPoint(label->width() / 2, 0)).x();
        EXPECT_GT(middle, left) << name;
        EXPECT_LT(middle, left + results->horizontalHeader()->sectionSize(logical)) << name;
    }
    screen.hide();
    // The clear takes the result list's saved layout again.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session.layout_report_folder = folder.path();
    auto* header = results->horizontalHeader();
    // The layout is saved with the serial column first, and the column is then moved to the end.
    // The file name has to be the one the screen looks for in the layout folder, or the clear
    // would find nothing to take.
    header->moveSection(header->visualIndex(results->column_index(QStringLiteral("serial"))), 0);
    results->save_layout(QDir(folder.path()).filePath(QStringLiteral("kharid_return_old3.grd")));
    header->moveSection(header->visualIndex(results->column_index(QStringLiteral("serial"))), header->count() - 1);
    // Makes sure the column really left the first place; otherwise the check after the click would
    // pass without any layout being read.
    ASSERT_NE(results->visual_order().value(0), QStringLiteral("serial"));
    // Looked up inside SSPanel1, which settles which m_undo is pressed: the one of the search and
    // not another on the screen.
    screen.findChild<QWidget*>(QStringLiteral("SSPanel1"))->findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(results->visual_order().value(0), QStringLiteral("serial")) << "the saved layout taken again";
    // The temporary folder disappears at the end of the test, so the session stops pointing at it
    // before the screen is used further.
    session.layout_report_folder.clear();
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount11"))->text(), QStringLiteral("0"));
    // The clear emptied the totals, so the search is run again. The delete below needs a filled
    // list and totals of 1,000 to show what each does afterwards.
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();

    // The find boxes: an unknown invoice number says so; a known serial shows its return.
    auto* find = box(screen, "mfind_factor");
    // Setting the text from code does not raise editingFinished, so it is emitted by hand. The box
    // is shown first, since it must be seen to hide itself again after the answer.
    find->show();
    find->setText(QStringLiteral("F-404"));
    said.notices.clear();
    emit find->editingFinished();
    EXPECT_EQ(said.notices, QStringList{QStringLiteral(" اين شماره فاكتور وجود ندارد ")});
    EXPECT_TRUE(find->isHidden());

    // Deleted after the question: the empty state follows.
    screen.button("m_delete")->click();
    // No answer is scripted for the question, and the default of the scripted prompts lets the
    // delete go ahead.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad IN (6, 8)")), 0);
    // The list is read again without it; the totals keep those of the last search.
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount11"))->text(), QStringLiteral("1,000"));
    EXPECT_FALSE(screen.findChild<QPushButton*>(QStringLiteral("final"))->isEnabled()) << "nothing shown";
    // The finalising button stands with the document buttons, not on the inner tabs.
    EXPECT_FALSE(screen.findChild<QTabWidget*>(QStringLiteral("SSTab2"))
                     ->isAncestorOf(screen.findChild<QPushButton*>(QStringLiteral("final"))));
    EXPECT_EQ(screen.findChild<QPushButton*>(QStringLiteral("final"))->parentWidget(),
              screen.button("m_append")->parentWidget());
    // The empty state: the copy from an invoice works, both grids take typing, the totals show "0".
    EXPECT_TRUE(screen.findChild<QPushButton*>(QStringLiteral("m_copy"))->isEnabled()) << "the copy works in every state";
    for (const char* grid : {"SSDBGrid1", "SSDBGrid3"})
        EXPECT_TRUE(screen.findChild<widgets::data_grid*>(QString::fromLatin1(grid))->isEnabled()) << grid;
    for (const char* total : {"sum_amount_f", "sum_arzesh", "sum_quantity", "sum_amount", "sum_sayer"})
        EXPECT_EQ(screen.findChild<QLabel*>(QString::fromLatin1(total))->text(), QStringLiteral("0")) << total;
    // Deleting the return leaves the invoice it came from in place.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 2")), 1);
}


// The text each control drew on every page, in drawing order.
QStringList drawn(const report::report_document& doc, const QString& name) {
    // An empty result means that the control was not drawn at all, which the print tests use to
    // show that a slot does not exist or stayed unused. A control drawn on several pages gives one
    // entry for each. Items of another kind under the same name are passed over.
    QStringList out;
    for (const auto& page : doc.pages)
        for (const auto& it : page.items)
            if (it.name == name && it.kind == report::item_kind::text) out << it.text;
    return out;
}

TEST_P(kharid_return_screen_test, the_printed_return_shows_fourteen_lines_without_sign) {
    masterdata_test::create_tables(conn(), {QStringLiteral("company"), QStringLiteral("file_person_tel")});
    // On a return the own company is looked up for the print as well; this name is expected in
    // mperson1 and the telephone of person 2001 in mtel2.
    conn().exec(QStringLiteral("INSERT INTO company (serial, description1, economy) VALUES (1, 'شرکت خريدار', '411')"));
    conn().exec(QStringLiteral("INSERT INTO file_person_tel (serial, mahal, tel, radif, company) VALUES ('2001', '', '021-5', 1, 1)"));
    // Sixteen lines of one unit at 1,000; the tax row 12 percent of them.
    purchase::kharid_return r = sample_return(1, true);
    r.document.lines.clear();
    for (int i = 1; i <= 16; ++i) {
        purchase::kharid_line l;
        l.radif = i;
        l.part = QStringLiteral("A");
        l.quantity = *quantity::from_whole(1);
        l.fee = *quantity::from_whole(1000);
        l.amount = money::from_rials(1000);
        r.document.lines.push_back(l);
    }
    // A half prints rounded away from zero, as the format does: 2.5 units at 400.5 print 3 and 401.
    r.document.lines[1].quantity = *quantity::parse(u"2.5");
    r.document.lines[1].fee = *quantity::parse(u"400.5");
    r.document.lines[1].amount = money::from_rials(1000);
    r.document.header.sum_amount = money::from_rials(16000);
    r.document.header.additions[0].amount = money::from_rials(1920);
    r.document.header.sum_amount_f = money::from_rials(17920);
    ASSERT_EQ(save_ok(r), 1);
    purchase::kharid_return_print_data data;
    // Printed from the return as loaded, not from the one built above, so the negated storage and
    // the turning back of the signs are both part of what is checked.
    data.document = store().load(1)->doc.invoice;
    data.totals = purchase::compute_kharid_totals(data.document, purchase::read_kharid_facts(conn(), 1, data.document));
    const purchase::rendered_kharid_return printed = purchase::render_kharid_return_print(data, session);
    ASSERT_EQ(printed.document.pages.size(), 1u);
    EXPECT_EQ(drawn(printed.document, QStringLiteral("radif14")), QStringList{QStringLiteral("14")});
    EXPECT_TRUE(drawn(printed.document, QStringLiteral("radif15")).isEmpty()) << "only fourteen slots";
    EXPECT_EQ(drawn(printed.document, QStringLiteral("quantity1")), QStringList{QStringLiteral("1")})
        << "stored -1, printed without sign";
    EXPECT_EQ(drawn(printed.document, QStringLiteral("amount1")), QStringList{QStringLiteral("1,000")});
    // Rounding to the even neighbour would print 2 and 400 here, so these two values tell the two
    // ways of rounding apart.
    EXPECT_EQ(drawn(printed.document, QStringLiteral("quantity2")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(drawn(printed.document, QStringLiteral("fee2")), QStringList{QStringLiteral("401")});
    EXPECT_EQ(drawn(printed.document, QStringLiteral("sum3")), QStringList{QStringLiteral("17,920")})
        << "the totals cover every line";
    EXPECT_TRUE(drawn(printed.document, QStringLiteral("sum_name")).value(0).endsWith(QStringLiteral(" ريال تمام")));
    EXPECT_EQ(drawn(printed.document, QStringLiteral("mperson1")), QStringList{QStringLiteral("شرکت خريدار")});
    EXPECT_EQ(drawn(printed.document, QStringLiteral("mtel2")), QStringList{QStringLiteral("021-5")});
    EXPECT_EQ(drawn(printed.document, QStringLiteral("MMONEY1")), QStringList{QStringLiteral("1,920")});
    EXPECT_EQ(drawn(printed.document, QStringLiteral("label_add")).size(), 1);
    // The return has one addition row, so the second amount slot stays undrawn and its label is
    // not repeated.
    EXPECT_TRUE(drawn(printed.document, QStringLiteral("MMONEY2")).isEmpty());
}

// The print takes the return's header, totals and additions as the screen shows them and its
// lines as last loaded or saved: an edit not yet saved changes the remark and the totals printed,
// not the lines.
TEST_P(kharid_return_screen_test, the_print_takes_the_header_and_totals_shown_and_the_lines_last_saved) {
    masterdata_test::create_tables(conn(), {QStringLiteral("company"), QStringLiteral("file_person_tel")});
    ASSERT_EQ(save_ok(sample_return(1, true)), 1);
    purchase::kharid_return_old screen(session, 1);
    screen.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"))->setPlainText(QStringLiteral("برگشت تازه"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    // Typed through the cell editor, as a user does, so that the screen notices the edit. 4 ×
    // 1,000 makes the 4,000 expected in the total.
    test_db::type_cell(lines, 0, "quantity", QStringLiteral("4"));
    emit lines->left();  // the totals follow as the grid is left
    // Fatal, because the comparison with the print means something only if the screen's total has
    // really changed from 2,500.
    ASSERT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_amount"))->text(), QStringLiteral("4,000"));
    screen.print_return();
    // The print gives no window back, so the preview is sought among the top-level windows by its
    // object name. Hidden ones are passed over: a preview closed earlier may still exist.
    report::report_preview* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == purchase::kharid_return_print_layout && w->isVisible())
            preview = qobject_cast<report::report_preview*>(w);
    ASSERT_NE(preview, nullptr);
    const report::report_document& doc = preview->document();
    EXPECT_EQ(drawn(doc, QStringLiteral("attach")), QStringList{QStringLiteral("برگشت تازه")});
    EXPECT_EQ(drawn(doc, QStringLiteral("sum1")), QStringList{QStringLiteral("4,000")});
    // The print now shows a total of 4,000 over a line of 2,500. That disagreement is the rule
    // being tested and not an oversight.
    EXPECT_EQ(drawn(doc, QStringLiteral("amount1")), QStringList{QStringLiteral("2,500")}) << "the line as saved";
    // Closed here, so that a later test that counts visible previews does not find this one.
    preview->close();
}

// The return's lines grid shows only what a return stores, under its own captions, and its
// lists take what a purchase line takes: an unlisted item is refused without a word (its name
// emptied), "0" is no centre, and F9 in the attribute cell narrows the attribute list.
TEST_P(kharid_return_screen_test, the_lines_show_what_a_return_stores_and_their_lists_refuse_as_a_purchase_does) {
    // Both settings must be on, because the columns checked below appear according to them.
    conn().exec(QStringLiteral("UPDATE kharid_setup SET dabir = 1, dish = 1 WHERE company = 1"));
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1 WHERE company = 1"));
    // Two entries of list 94, which feeds the attribute list. One of them contains the word typed
    // later and the other does not, so narrowing leaves exactly one.
    for (const auto& [radif, text] : {std::pair{1, "جعبه چوبي"}, std::pair{2, "كيسه"}})
        conn().exec(QStringLiteral("INSERT INTO list_group (code, radif, explain, number, company) VALUES (94, ?, ?, '', 1)"),
                    {radif, QString::fromUtf8(text)});
    purchase::kharid_return_old screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->column(QStringLiteral("request")).visible) << "a return stores no request";
    // A negative index means that the grid has no such column, which is more than hiding it: the
    // request column above exists and is merely not shown.
    EXPECT_LT(lines->column_index(QStringLiteral("takhfif")), 0) << "a return's lines have no discount column";
    for (const char* shown : {"dabir", "no_dabir"})
        EXPECT_TRUE(lines->column(QString::fromLatin1(shown)).visible) << shown << ": by the setting";
    EXPECT_EQ(lines->column(QStringLiteral("carton")).caption, QStringLiteral("كارتن"));
    EXPECT_EQ(lines->column(QStringLiteral("amount")).caption, QStringLiteral("مبلغ"));
    // A typed text cell takes no more than its stored column holds (PostgreSQL refuses more).
    const std::pair<const char*, int> lengths[] = {{"part", 20},        {"center", 5},      {"projeh", 5},
                                                   {"expire_date", 10}, {"lot_number", 20}, {"gharar", 20},
                                                   {"no_dabir", 5},     {"dish", 50},       {"dish_serial", 50},
                                                   {"description", 100}, {"part_name", 40}};
    for (const auto& [column, length] : lengths)
        EXPECT_EQ(lines->column(QString::fromLatin1(column)).max_length, length) << column;
    EXPECT_TRUE(screen.findChild<QCheckBox*>(QStringLiteral("mnasab"))->isHidden()) << "a return stores no quorum mark";
    // Both the pointer and the function behind it are checked, since a column without a filter
    // would accept any key and calling an empty function would throw.
    const auto* digits = lines->key_filter(lines->column_index(QStringLiteral("quantity")));
    ASSERT_TRUE(digits && *digits) << "the quantity takes number keys only";
    EXPECT_TRUE((*digits)(QChar(u'7')));
    EXPECT_FALSE((*digits)(QChar(u'x')));

    screen.button("m_append")->click();
    lines->add_row({});
    lines->set_current(0, QStringLiteral("part"));
    // A name is put in first, so that the refusal can be seen to empty it.
    lines->set_text(0, QStringLiteral("part_name"), QStringLiteral("كالا الف"));
    auto* by_code = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    ASSERT_NE(by_code, nullptr);
    said.messages.clear();
    // validate is called directly, as the grid does when a typed code is left. A code that is not
    // in the list gives false and clears the name; a listed one gives true and fills the name in.
    EXPECT_FALSE(by_code->validate(QStringLiteral("ZZ")));
    EXPECT_TRUE(said.messages.isEmpty()) << "refused without a message while items are listed";
    EXPECT_TRUE(lines->text(0, QStringLiteral("part_name")).isEmpty());
    EXPECT_TRUE(by_code->validate(QStringLiteral("A")));
    EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QStringLiteral("كالا الف"));
    auto* centres = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("center_DropDown"));
    ASSERT_NE(centres, nullptr);
    EXPECT_TRUE(centres->validate(QStringLiteral("0")));
    EXPECT_TRUE(said.messages.isEmpty()) << "\"0\" is no centre";
    EXPECT_FALSE(centres->validate(QStringLiteral("C9")));
    // Exactly one message since the list was emptied before "ZZ": the refused item and the "0"
    // added none, the unknown centre C9 added this one. Items and centres differ in that.
    EXPECT_EQ(said.messages.size(), 1);

    auto* kinds = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_list"));
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->rows().record_count(), 2);
    // The text has to stand in the cell before the key is sent, since F9 narrows the list by what
    // the current cell holds.
    lines->set_text(0, QStringLiteral("dish"), QStringLiteral("جعبه"));
    lines->set_current(0, QStringLiteral("dish"));
    emit lines->key_down(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(kinds->rows().record_count(), 1) << "F9 narrows the attribute list";
    // The narrowing outlasts the list closing without a choice and ends with a chosen entry.
    emit kinds->closed();
    // Pending events are run so that a restore put off until after the signal would show as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(kinds->rows().record_count(), 1);
    emit kinds->chosen(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(kinds->rows().record_count(), 2);
}

// The return's item-name list stands in the order of the codes, and its F9 narrowing lasts until
// a name is chosen.
TEST_P(kharid_return_screen_test, the_item_names_follow_the_codes_and_their_narrowing_lasts_until_a_choice) {
    // Item C is given a name that begins with the first letter of the alphabet. In order of names
    // it would come first; in order of codes it stands between B and S, so the expected "A,B,C,S"
    // can come from the codes alone.
    masterdata_test::add_item(conn(), QStringLiteral("C"), QStringLiteral("آجر"), 1);
    // Run after the item is added, so that C is switched on for purchases together with the
    // others.
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_kharid = 1 WHERE company = 1"));
    purchase::kharid_return_old screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_TRUE(lines && names);
    // Reads the rows of the list anew at each call, so the same helper shows it before, during and
    // after the narrowing. Codes are trimmed because a fixed-width column may come back padded
    // with blanks.
    auto codes = [&] {
        QStringList out;
        for (int i = 0; i < names->rows().record_count(); ++i)
            out << names->rows().text_at(i, QStringLiteral("number")).trimmed();
        return out.join(u',');
    };
    EXPECT_EQ(codes(), QStringLiteral("A,B,C,S"));
    screen.button("m_append")->click();
    lines->add_row({});
    // The blanks around the word must not count: two items contain the word itself, and taken with
    // its blanks it would match neither.
    lines->set_text(0, QStringLiteral("part_name"), QStringLiteral("  كالا  "));
    lines->set_current(0, QStringLiteral("part_name"));
    emit lines->key_down(Qt::Key_F9, Qt::NoModifier);
    ASSERT_EQ(codes(), QStringLiteral("A,B"));
    emit names->closed();
    QCoreApplication::processEvents();
    EXPECT_EQ(codes(), QStringLiteral("A,B")) << "closed without a choice";
    // The choice is made as the list makes it: the position is set first and then the signal is
    // sent with the same row.
    names->set_position(1);
    emit names->chosen(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(codes(), QStringLiteral("A,B,C,S"));
}

// Going to the list tab after another return was brought up by its serial puts the list on a
// line of that return; going back with that line chosen reads nothing new.
TEST_P(kharid_return_screen_test, the_list_tab_stands_on_the_return_shown) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    save_ok(sample_return(1));
    purchase::kharid_return_old screen(session);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 2);
    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(0);
    // The list is left on its first row before another return is brought up, so that going to the
    // list tab has to move it by the serial shown and not by where it happened to be.
    results->set_current(0, QStringLiteral("serial"));
    auto* find = box(screen, "mfind_serial");
    find->show();
    find->setText(QStringLiteral("2"));
    emit find->editingFinished();
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(results->text(results->current_row(), QStringLiteral("serial")), QStringLiteral("2"));
    // Going back to the first page opens the return of the chosen line. As that line is of return
    // 2 already, the serial must stay as it was.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
}

// The return screen reads back every member of a line it shows, as stored (quantities and
// amounts shown positive), leaves the request and the discount a return does not store, and
// refuses a number cell that holds no number.
TEST_P(kharid_return_screen_test, every_shown_member_of_a_stored_line_is_read_back_and_a_cell_that_is_no_number_is_refused) {
    purchase::kharid_return r = sample_return(1, true);
    // A reference into the return, so the settings below change what is saved. The save works on a
    // copy, and the line keeps its positive values for the comparison further on. Each member gets
    // a value of its own, so two exchanged columns cannot go unnoticed.
    purchase::kharid_line& l = r.document.lines[0];
    l.radif = 1;
    l.carton = *quantity::parse(QStringLiteral("1.5"));
    l.fee = *quantity::from_whole(1000);
    l.center = QStringLiteral("C1");
    l.projeh = QStringLiteral("P1");
    l.expire_date = QStringLiteral("1404/02/03");
    l.tolid_date = QStringLiteral("1403/01/02");
    l.lot_number = QStringLiteral("L-9");
    l.dollar = *quantity::parse(QStringLiteral("3.25"));
    l.no_dollar = QStringLiteral("دلار");
    l.dollar_convert = 500000;
    l.dabir = 12;
    l.dish = QStringLiteral("جعبه");
    l.dish_serial = QStringLiteral("DS-4");
    l.description = QStringLiteral("شرح رديف");
    // Each text holds one value per unit, separated by semicolons. The last one, the counts, is
    // left empty and is not compared, because a return does not store it.
    l.serials = {QStringLiteral("a;b"), QStringLiteral("x;y"), QStringLiteral("1403/01/01;1403/01/02"),
                 QStringLiteral("1404/01/01;1404/01/02"), QStringLiteral("n1;n2"), {}};
    ASSERT_EQ(save_ok(r), 1);
    purchase::kharid_return_old screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    // Flattens a line into texts, so that a difference is printed with its values and one
    // comparison covers them all. Only the item code is trimmed; the other texts have to come back
    // without padding.
    const auto members = [](const purchase::kharid_line& x) {
        return QStringList{x.part.trimmed(), x.quantity.format(-1, false), x.carton.format(-1, false),
                           x.fee.format(-1, false), QString::number(x.amount.rials()), x.center, x.projeh,
                           x.expire_date, x.tolid_date, x.lot_number, x.dollar.format(-1, false), x.no_dollar,
                           QString::number(x.dollar_convert), QString::number(x.dabir), x.dish, x.dish_serial,
                           x.description, x.serials.serial_in, x.serials.serial_out, x.serials.date1,
                           x.serials.date2, x.serials.attach};
    };
    // Reads the invoice from the grid and boxes of the screen and not from the database. A member
    // survives only if the screen both shows it and takes it back.
    const purchase::kharid_invoice back = screen.read_invoice();
    ASSERT_EQ(back.lines.size(), 1u);
    EXPECT_EQ(members(back.lines[0]), members(l));
    EXPECT_EQ(back.lines[0].request_number, 0);
    EXPECT_TRUE(back.lines[0].takhfif.is_zero());

    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    for (const char* column : {"quantity", "carton", "fee", "amount", "dollar", "dollar_convert", "dabir"}) {
        SCOPED_TRACE(column);
        const QString kept = lines->text(0, QString::fromLatin1(column));
        // Text set from code does not pass the key filter, so such a value can still get into a
        // cell and the reading has to refuse it itself. The old text is put back after each
        // column; otherwise the next column would be refused for the fault of this one.
        lines->set_text(0, QString::fromLatin1(column), QStringLiteral("12x"));
        EXPECT_THROW(screen.read_invoice(), refusal);
        lines->set_text(0, QString::fromLatin1(column), kept);
    }
}

// The return's vendor list shows serial, hidden person kind and name; its warehouse list the
// code first.
TEST_P(kharid_return_screen_test, the_vendor_and_warehouse_lists_show_their_columns_in_order) {
    purchase::kharid_return_old screen(session);
    struct list_case {
        const char* name;
        QStringList shown;
    };
    const list_case cases[] = {{"person_list", {QStringLiteral("سريال"), QStringLiteral("نام")}},
                               {"stock_list", {QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}}};
    for (const list_case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* list = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(k.name));
        ASSERT_NE(list, nullptr);
        QStringList shown;
        // Hidden columns are left out, so the kind of person does not appear in what is expected
        // although the list holds it between serial and name.
        for (const widgets::grid_column& g : list->list().columns())
            if (g.visible) shown << g.caption;
        EXPECT_EQ(shown, k.shown);
    }
}

// New proposes the latest return's date, or today's when the settings ask for it, as they stand
// at that moment, not as they stood when the screen opened.
TEST_P(kharid_return_screen_test, new_reads_the_date_setting_afresh) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    purchase::kharid_return_old screen(session);
    const QString latest = conn().scalar(QStringLiteral("SELECT MAX(date) FROM sale_book WHERE no_sanad IN (6, 8)")).toString();
    // If the latest return carried today's date, both settings would propose the same text and the
    // loop could not tell them apart.
    ASSERT_NE(latest, session.today);
    // Setting 1 proposes the date of the latest return and setting 2 the session's date. The
    // screen stays open over both rounds while the setting is changed directly in the table, so a
    // value remembered from its opening would fail the second round.
    for (const auto& [setting, expected] : {std::pair{1, latest}, std::pair{2, session.today}}) {
        SCOPED_TRACE(setting);
        conn().exec(QStringLiteral("UPDATE kharid_setup SET add_new_date = ? WHERE company = 1"), {setting});
        screen.button("m_append")->click();
        EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->date_text(), expected);
        // Ends the new return before the next round begins another.
        screen.button("m_cancel")->click();
    }
}

// Without a search list next and previous take the serial one up or down, else the last (next)
// or the first (previous) return; with one, a listed return gone meanwhile empties the screen.
TEST_P(kharid_return_screen_test, next_and_previous_step_by_one_serial_and_a_gone_listed_return_empties) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    for (int i = 0; i < 4; ++i) save_ok(sample_return(1));
    // Deletes header and lines straight from the tables. The store's own delete would renumber
    // what follows and close the gap this test needs.
    const auto drop = [this](int serial) {
        for (const char* t : {"sale_book", "sale_book_radif"})
            conn().exec(QStringLiteral("DELETE FROM %1 WHERE no_sanad IN (6, 8) AND serial = ?").arg(QString::fromLatin1(t)),
                        {serial});
    };
    // Leaves serials 1, 3 and 4. From 1, next looks for 2, finds none and goes to the last, 4.
    // From 4, previous finds 3. From 3 it looks for 2 again and falls back to the first, 1.
    drop(2);  // a gap, as an interrupted delete would leave
    {
        purchase::kharid_return_old screen(session, 1);
        ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        screen.button("m_next")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("4")) << "2 is gone: the last return";
        screen.button("m_pre")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
        screen.button("m_pre")->click();
        EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1")) << "2 is gone: the first return";
    }
    // A new screen on return 3, this time with a search list of the three returns left. Return 4
    // is removed after the search, so it is still listed but no longer stored. Stepping to it
    // gives the empty screen with "0" and not the last return, as it would without a list.
    purchase::kharid_return_old screen(session, 3);
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 3);
    drop(4);
    screen.button("m_next")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("0")) << "the listed return is gone: the empty screen";
}

// A return asked for that is not there gives way to the last return without a word.
TEST_P(kharid_return_screen_test, a_missing_return_asked_for_opens_the_last_one_quietly) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    said.notices.clear();
    said.messages.clear();
    // Serial 7 does not exist and return 1 is the only one there is. Notices and messages are
    // emptied before the screen is built, because the opening itself must stay silent.
    purchase::kharid_return_old screen(session, 7);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(u'|').toStdString();
    EXPECT_TRUE(said.messages.isEmpty());
}

// A picture chosen for the return is stored as an uncompressed bitmap of 256 colours.
TEST_P(kharid_return_screen_test, a_chosen_picture_is_stored_as_an_eight_bit_bitmap) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    // A final return refuses pictures, so the return is made open whatever the save left in that
    // column.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad IN (6, 8)"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The source has 32 bits per pixel, so a file stored unchanged would fail the check of 8 bits
    // below.
    QImage image(12, 7, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 30));
    const QString path = dir.filePath(QStringLiteral("return.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));
    {
        purchase::kharid_return_old screen(session);
        ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
        auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->load_file(path));
        said.messages.clear();
        screen.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
        EXPECT_TRUE(said.errors.empty()) << said.errors.join(' ').toStdString();
    }
    const QByteArray stored =
        conn().scalar(QStringLiteral("SELECT picture FROM pictures WHERE sanad = 1 AND radif = 1")).toByteArray();
    // Fatal, so that the bytes read next exist. In a bitmap file the 14 bytes of the file header
    // come first; the bits per pixel stand 14 bytes into the header that follows, at 28, and the
    // compression at 30. Both are stored low byte first, so one byte is enough for a small value
    // like 8.
    ASSERT_GT(stored.size(), 34);
    EXPECT_TRUE(stored.startsWith("BM"));
    EXPECT_EQ(quint8(stored.at(28)), 8) << "bits per pixel";
    EXPECT_EQ(quint8(stored.at(30)), 0) << "uncompressed";
    // Decodes the stored bytes again, which shows that the picture is whole and kept its 12 by 7
    // size after the change of colours.
    const QImage back = QImage::fromData(stored);
    EXPECT_EQ(back.size(), QSize(12, 7));
}

// The search refuses a condition longer than the books take, and the list stays as it was.
TEST_P(kharid_return_screen_test, a_search_longer_than_a_thousand_characters_is_refused_and_the_list_stays) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    purchase::kharid_return_old screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_EQ(results->row_count(), 1);
    // Each quote of a typed text counts four times, as the condition would be written out.
    const QString long_text = QStringLiteral("ب'").repeated(25);
    for (const char* name : {"mattach1", "mdescription1", "mname_driver1", "mcar_driver1", "mnum_distribute1",
                             "mnum_gomrok1", "mnum_barnameh1", "mdish1", "mdish2", "mfactor1", "mfactor2"})
        box(screen, name)->setText(long_text);
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(
                                 " طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد ")});
    EXPECT_EQ(results->row_count(), 1) << "the previous list stays";
    // Within the limit the search runs (and finds nothing here).
    for (const char* name : {"mdescription1", "mname_driver1", "mcar_driver1", "mnum_distribute1", "mnum_gomrok1",
                             "mnum_barnameh1", "mdish1", "mdish2", "mfactor1", "mfactor2"})
        box(screen, name)->clear();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(results->row_count(), 0);
}

// A return with more lines than the printed form holds is printed only after the warning with
// the counts is answered yes.
TEST_P(kharid_return_screen_test, a_return_longer_than_its_form_asks_before_it_is_printed) {
    masterdata_test::create_tables(conn(), {QStringLiteral("company"), QStringLiteral("file_person_tel")});
    purchase::kharid_return r = sample_return(1, true);
    r.document.lines.clear();
    // Fifteen lines, one more than the form holds, so the question is asked at the nearest
    // possible count. The sums follow: 15,000, tax 1,800, together 16,800.
    for (int i = 1; i <= 15; ++i) {
        purchase::kharid_line l;
        l.radif = i;
        l.part = QStringLiteral("A");
        l.quantity = *quantity::from_whole(1);
        l.fee = *quantity::from_whole(1000);
        l.amount = money::from_rials(1000);
        r.document.lines.push_back(l);
    }
    // A half prints rounded away from zero, as the format does: 2.5 units at 400.5 print 3 and 401.
    r.document.lines[1].quantity = *quantity::parse(u"2.5");
    r.document.lines[1].fee = *quantity::parse(u"400.5");
    r.document.lines[1].amount = money::from_rials(1000);
    r.document.header.sum_amount = money::from_rials(15000);
    r.document.header.additions[0].amount = money::from_rials(1800);
    r.document.header.sum_amount_f = money::from_rials(16800);
    ASSERT_EQ(save_ok(r), 1);
    purchase::kharid_return_old screen(session);
    // Counts the previews that are visible, because a closed one may still be among the top-level
    // windows.
    auto previews = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == purchase::kharid_return_print_layout && w->isVisible()) ++n;
        return n;
    };
    said.questions.clear();
    // The scripted answer is a "no", and after it no preview may be open. The second print is
    // answered yes and must open exactly one.
    said.answers = {false};
    screen.print_return();
    ASSERT_EQ(said.questions.size(), 1);
    EXPECT_TRUE(said.questions[0].contains(QStringLiteral(" اين فاکتور 15 رديف دارد و فرم چاپي تنها 14 رديف آن را چاپ ميکند ")))
        << said.questions[0].toStdString();
    EXPECT_EQ(previews(), 0) << "no: nothing printed";
    said.answers = {true};
    screen.print_return();
    EXPECT_EQ(previews(), 1);
    // Closes what the second print opened, so that no preview is left visible for another test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == purchase::kharid_return_print_layout) w->close();
}

// The small buttons of the return: the linked stock issue is sought before the right is asked
// and its absence is said; the person file needs its right and is silent without it; the
// batch issue of the listed returns asks for its right, a list and no declared stocktaking.
TEST_P(kharid_return_screen_test, the_side_buttons_check_document_rights_list_and_stocktaking) {
    kharid_test::save_new(conn(), w, kharid_test::sample_invoice(1));
    save_ok(sample_return(1));
    purchase::kharid_return_old screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    // Presses one button and returns just the messages that press gave, since the record is
    // emptied before it. Errors are checked apart, so a button that failed inside is not taken for
    // one that stayed silent.
    auto click = [&](const char* name) {
        said.messages.clear();
        said.errors.clear();
        auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        if (b) b->click();
        EXPECT_TRUE(said.errors.isEmpty()) << name << said.errors.join(u'|').toStdString();
        return said.messages;
    };
    // The part shared by the refusals for a missing right. Each button puts its own sentence
    // before it, and the two carriage returns are compared as well.
    const QString no_right = QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    QLineEdit* issue = box(screen, "msanad_stock");
    issue->setText(QStringLiteral("0"));
    EXPECT_TRUE(click("SSCommand2").isEmpty()) << "no issue linked: nothing";
    box(screen, "MHASAB")->setText(QStringLiteral("0"));
    EXPECT_TRUE(click("SSCommand4").isEmpty()) << "no voucher linked: nothing";
    // Removing a right that the set does not hold changes nothing, so this line is there to keep
    // the condition plain.
    session.rights.remove(QStringLiteral("menu_stock_base"));
    EXPECT_TRUE(click("SSCommand3").isEmpty()) << "no right to the item file: nothing";
    // The right to see the issue is missing in both of the next presses. While issue 999 does not
    // exist the answer is that there is no such document; once the row is inserted the answer
    // becomes the missing right. This pins the order of the two checks.
    issue->setText(QStringLiteral("999"));
    EXPECT_EQ(click("SSCommand2"), QStringList{QStringLiteral(" اين شماره سند وجود ندارد ")});
    conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, company) VALUES (999, 2, 1)"));
    EXPECT_EQ(click("SSCommand2"), QStringList{QStringLiteral(" رويت سند امكان پذير نيست ") + no_right});
    box(screen, "mno_person")->setText(QStringLiteral("1"));
    EXPECT_TRUE(click("SSCommand5").isEmpty()) << "no right to the person files: nothing";

    EXPECT_EQ(click("m_resead"), QStringList{QStringLiteral(" امکان صدور حواله انبار وجود ندارد ") + no_right});
    // The right is added while the screen is open and counts at the next press, so the button asks
    // the session at that moment. With the right there, the next condition, a list to work on, is
    // the one that answers.
    session.rights << QStringLiteral("MENU_KHARID_SODOR_SANAD");
    EXPECT_EQ(click("m_resead"), QStringList{QStringLiteral(" سندي براي انتقال وجود ندارد ")});
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_EQ(results->row_count(), 1) << said.errors.join(QLatin1Char(' ')).toStdString();
    // The list covers both return kinds, so each row has to carry its own kind for the batch issue
    // to know which document it is.
    EXPECT_EQ(results->rows().value_at(0, QStringLiteral("no_sanad")).toInt(), 8) << "the batch issue reads the kind";
    // The row is made sure of first, because the UPDATE that declares the stocktaking would
    // otherwise change nothing and the button would go on to issue the document.
    if (count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1")) == 0)
        conn().exec(QStringLiteral("INSERT INTO stock_setup (company) VALUES (1)"));
    conn().exec(QStringLiteral("UPDATE stock_setup SET anbar_gardan = 1 WHERE company = 1"));
    EXPECT_EQ(click("m_resead"),
              QStringList{QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست ")});
}

// The return's serial sheet shows each unit's count beside its serials and hands the counts
// back into the line with them, so the sheet opened again shows them; a return read back from
// the database has none.
TEST_P(kharid_return_screen_test, the_serial_sheet_keeps_the_units_counts_in_the_line) {
    const qint64 serial = save_ok(sample_return(1, true));
    purchase::kharid_return_old screen(session, serial);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_GT(lines->row_count(), 0);
    lines->set_current(0, QStringLiteral("part"));
    // Opens the sheet on the current line, lets `act` work on its grid and confirms it.
    auto sheet = [&](const std::function<void(widgets::data_grid&)>& act) {
        bool opened = false;
        // The click below runs the sheet as a modal dialog and does not return until it closes.
        // The work is therefore queued before the click and carried out by the dialog's own event
        // loop. The captured locals are still there, since the click has not returned at that
        // point.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<sales::sale_sanad_serial*>(QApplication::activeModalWidget());
            if (!d) return;
            opened = true;
            act(*d->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1")));
            d->confirm();
            // If the sheet did not accept the entries it stays open, and the click would wait
            // forever. Rejecting it lets the test go on and fail at its checks.
            if (d->isVisible()) d->reject();
        });
        screen.findChild<QPushButton*>(QStringLiteral("serial_number"))->click();
        EXPECT_TRUE(opened);
    };
    sheet([](widgets::data_grid& g) {
        EXPECT_TRUE(g.column(QStringLiteral("quantity")).visible) << "the count column is the return's";
        EXPECT_EQ(g.row_count(), 0) << "a stored line has no units yet";
        // The values go in by column order, with the count last. " 2 " has blanks around it, and
        // the second unit has no count at all.
        g.add_row({QStringLiteral("S1"), QString(), QString(), QString(), QString(), QStringLiteral(" 2 ")});
        g.add_row({QStringLiteral("S2"), QString(), QString(), QString(), QString(), QString()});
    });
    EXPECT_EQ(lines->text(0, QStringLiteral("serial_in")), QStringLiteral("S1;S2"));
    // The count is trimmed to "2", and the missing one becomes a single blank after the semicolon.
    // The blank keeps the place of the second unit, so that counts and serials stay matched by
    // position when the line is split again.
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity_serial")), QStringLiteral("2; "));
    QStringList counts;
    sheet([&counts](widgets::data_grid& g) {
        for (int r = 0; r < g.row_count(); ++r) counts << g.text(r, QStringLiteral("quantity"));
    });
    // The second sheet is filled from the line and not from the database. The unit without a count
    // shows the single blank that the line holds for it.
    EXPECT_EQ(counts, (QStringList{QStringLiteral("2"), QStringLiteral(" ")}));
}

// The voucher and stock-issue numbers are typed only by a user who may change links, and take
// number keys only; Enter starts no new line in the remarks.
TEST_P(kharid_return_screen_test, the_link_boxes_open_to_the_links_right_and_the_remarks_take_no_enter) {
    const qint64 serial = save_ok(sample_return(1, true));
    auto type = [](QWidget* w, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    };
    // The first round has no links right and the second one has it. A new screen is built for
    // each, so the boxes are set up under the rights of that round.
    for (const bool may_link : {false, true}) {
        if (may_link) session.rights << QStringLiteral("MENU_KHARID_ARTABAT_UPDATEABLE");
        purchase::kharid_return_old screen(session, serial);
        for (const char* link : {"MHASAB", "msanad_stock"}) {
            QLineEdit* b = box(screen, link);
            EXPECT_EQ(b->isReadOnly(), !may_link) << link;
            // Without the right the box is read-only and the key test would say nothing about the
            // filter, so it is left out.
            if (!may_link) continue;
            b->clear();
            // The letter has to be dropped and the digit kept, both sent as key presses, because
            // text set from code would pass by the filter.
            type(b, Qt::Key_A, QStringLiteral("a"));
            type(b, Qt::Key_5, QStringLiteral("5"));
            EXPECT_EQ(b->text(), QStringLiteral("5")) << link << ": number keys only";
        }
    }
    purchase::kharid_return_old screen(session, serial);
    // The search's request list takes number keys only.
    QLineEdit* request = screen.findChild<widgets::lookup_combo*>(QStringLiteral("request_list1"))->lineEdit();
    ASSERT_NE(request, nullptr);
    request->clear();
    type(request, Qt::Key_A, QStringLiteral("a"));
    type(request, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(request->text(), QStringLiteral("5"));
    auto* remarks = screen.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"));
    ASSERT_NE(remarks, nullptr);
    remarks->setPlainText(QStringLiteral("x"));
    remarks->moveCursor(QTextCursor::End);
    // Return and the Enter of the number pad are different keys in Qt, and both have to be held
    // back. The cursor stands at the end, so a new line let through would show as a text longer
    // than "x".
    type(remarks, Qt::Key_Return, QStringLiteral("\r"));
    type(remarks, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(remarks->toPlainText(), QStringLiteral("x"));
}

// The instantiation of the base fixture does not reach the derived one. Without this line the
// screen tests would not be run on either backend.
ZAVLIN_BOTH_BACKENDS(kharid_return_screen_test);

}  // namespace

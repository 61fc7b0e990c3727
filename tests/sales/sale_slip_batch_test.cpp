// The batch warehouse documents of the sales side on SQLite and PostgreSQL: issue slips for the
// listed invoices (one per invoice, cancelled ones and services left out, links, sheet numbers,
// stock lowered, audit rows), the stock check's refusal, receipts for returns, and a failing run
// that leaves nothing.

#include "sales/sale_slip_batch.h"

#include <QComboBox>
#include <QPushButton>

#include "../documents/sale_invoice_fixture.h"
#include "documents/document_writers.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "progress_watch.h"
#include "sales/sale_sodor_haval.h"
#include "../masterdata/masterdata_fixture.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// Shared ground for the tests below. SetUp fills a small company, batch() and request() build the
// two halves of a call, and refusal_of() turns a refusal into text that can be compared. Each test
// then reads the tables back through conn(), so what counts is the stored rows, not only the
// returned result.
class sale_slip_batch_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure raised in the base SetUp ends only that function, not this one.
        // Without this check the lines below would use a connection that may never have been
        // opened.
        if (IsSkipped() || HasFatalFailure()) return;
        sale_test::prepare_company(conn());
        // This is the figure the tests watch going down for issues and up for receipts. The stock
        // check does not go by it: with 100 here it still reports a stock of 0, which is why most
        // issuing tests first set control_inventory to 0.
        conn().exec(QStringLiteral("UPDATE stock_part SET quantity = 100 WHERE company = 1 AND number = 'P'"));
        // Invoices 1 to 3 of two lines each (quantities 1 and 2); invoice 2 is cancelled.
        for (int s = 1; s <= 3; ++s) {
            // The date column's name goes through the backend's own quoting and is put in with
            // arg(), while the values are bound. Invoice s is dated 1403/05/1s, so a slip's date
            // shows which invoice it came from. sanad_stock starts at 0, meaning no warehouse
            // document is linked yet.
            conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, stock, center, "
                                       "person, attach, batel, by_pass, sanad_stock) VALUES (1, 1, ?, ?, 1, '1', "
                                       "'01', '1001', ?, ?, 0, 0)")
                            .arg(conn().sql().quote(QStringLiteral("date"))),
                        {s, QStringLiteral("1403/05/1%1").arg(s), QStringLiteral("فاكتور %1").arg(s), s == 2 ? 1 : 0});
            // Line r holds r units, so an invoice takes 1 + 2 = 3 units of P. With invoice 2
            // cancelled, a full run takes 6.
            for (int r = 1; r <= 2; ++r)
                conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, "
                                           "quantity, fee, amount) VALUES (1, 1, ?, ?, 'P', ?, 1000, ?)"),
                            {s, r, r, 1000 * r});
        }
        conn().exec(QStringLiteral("INSERT INTO sale_book_serial (company, no_sanad, serial, radif, radif_sale, "
                                   "serial_in, part) VALUES (1, 1, 3, 1, 1, 'U-1', 'P')"));
    }
    // Every call builds a new batch with a new context, so nothing is kept between two runs of a
    // test except what is in the database and in writers_.
    sales::sale_slip_batch batch() { return sales::sale_slip_batch(sale_test::context(conn(), &writers_)); }
    // The lines as a book lists them: serial and line number, invoice by invoice.
    db::row_set listed(int no_sanad = 1, std::vector<int> serials = {1, 2, 3}) {
        std::vector<QVector<QVariant>> rows;
        for (int s : serials)
            for (int r = 1; r <= 2; ++r) rows.push_back({s, r, no_sanad});
        return db::row_set({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no_sanad")}, std::move(rows));
    }
    // The dating is left at its default, under which a slip takes its invoice's own date. Receipts
    // pass their own nature in place of the default one.
    sales::slip_batch_request request(db::row_set lines, const QString& nature = QStringLiteral("فروش")) {
        sales::slip_batch_request r;
        r.lines = std::move(lines);
        r.nature = nature;
        return r;
    }
    QVariant value(const QString& sql, const db::binds& b = {}) { return conn().scalar(sql, b); }
    // Only a refusal is caught; any other exception goes on and fails the test. The fixed text for
    // a call that goes through lets a table of cases expect success and refusal with the same
    // comparison.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        return QStringLiteral("(no refusal)");
    }

    // Contexts get the address of this member, and the dialog test registers pointers into it, so
    // it has to outlive every batch and screen a test makes.
    sale_test::writers writers_;
};

// The book's issue dialog as a clerk uses it, who reads the question before answering it and the
// result before closing it: no progress window covers either (the window used to open under the
// question and block it, and to stay over the result).
TEST_P(sale_slip_batch_test, the_issue_dialog_asks_before_its_progress_and_says_the_result_after_it) {
    // The check is switched off because it would refuse these invoices, and the dialog would then
    // show an error instead of its result.
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // The natures the dialog lists.
    if (!conn().table_exists(QStringLiteral("stock_in_out")))
        masterdata_test::create_tables(conn(), {QStringLiteral("stock_in_out")});
    // The screen is given a session, not a sale context, so the writers are registered globally
    // for it. They point into this fixture, hence the reset further down: a later test must not
    // find pointers to a member that is gone.
    documents::set_document_writers({&writers_.vouchers, &writers_.slips});
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.user_serial = 7;
    s.user_name = QStringLiteral("آزمون");
    s.today = QStringLiteral("1403/05/20");
    s.rights = {QStringLiteral("MENU_SALE_SODOR_SANAD")};
    // Has to exist before the screen, so that it is there for whatever the screen asks or shows.
    // It keeps the questions, errors, messages and notices in separate lists, which are compared
    // after the screen is closed.
    unhurried_prompts<scripted_prompts> prompts;
    {
        sales::sale_sodor_haval screen(s, false, listed());
        auto* nature = screen.findChild<QComboBox*>(QStringLiteral("MIN_OUT"));
        ASSERT_NE(nature, nullptr);
        // The nature list may lack this entry, for instance when stock_in_out was just created and
        // is empty. Adding it keeps findText below from returning -1, which would leave nothing
        // selected and get the run refused for a missing nature.
        if (nature->findText(QStringLiteral("فروش")) < 0) nature->addItem(QStringLiteral("فروش"));
        nature->setCurrentIndex(nature->findText(QStringLiteral("فروش")));
        // click() runs the connected slots before it returns, so question, run and result are all
        // over when the screen goes out of scope and the checks can follow without an event loop.
        screen.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    }
    documents::set_document_writers({});
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages, QStringList());
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" اسناد حواله انبار ايجاد و منتقل گرديد ")});
    EXPECT_EQ(prompts.covered, QStringList());
    EXPECT_FALSE(progress_window_shown());
    // Three invoices were listed and one is cancelled, so two slips show that the run really
    // happened behind the prompts.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 2);
}

TEST_P(sale_slip_batch_test, one_issue_slip_per_listed_invoice) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // Each of the two refusals has a request with one thing missing: here the nature is empty but
    // lines are listed, next the nature is given but the list is empty. No question callback is
    // needed to reach either.
    EXPECT_EQ(refusal_of([&] { batch().issue(request(listed(), QString()), nullptr); }),
              QStringLiteral(" نوع و ماهيت سند بايد مشخص گردد ........"));
    EXPECT_EQ(refusal_of([&] { batch().issue(request(db::row_set()), nullptr); }),
              QStringLiteral(" سندي براي انتقال وجود ندارد ........"));
    bool asked = false;
    // The callback answers no. That is not a refusal: issue() returns normally with confirmed
    // false, and the count below shows that no slip was written. With a null callback, as in the
    // next call, the run goes ahead without asking.
    EXPECT_FALSE(batch().issue(request(listed()), [&](const QString&) { return asked = true, false; }).confirmed);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 0);

    const auto out = batch().issue(request(listed()), nullptr);
    EXPECT_EQ(out.documents, 2);  // the cancelled invoice gets none
    const db::row_set slips = conn().query(
        QStringLiteral("SELECT serial, kharid_zavlin, in_out, barg, masraf, %1, final FROM stock_book WHERE company = 1 "
                       "AND no_sanad = 2 ORDER BY serial")
            .arg(conn().sql().quote(QStringLiteral("date"))));
    // A fatal check, because the value_at calls below read rows 0 and 1. The columns follow the
    // SELECT: 0 serial, 1 kharid_zavlin, 2 in_out, 3 barg, 4 masraf, 5 the date, 6 final.
    ASSERT_EQ(slips.record_count(), 2);
    // kharid_zavlin holds the serial of the invoice a slip was made from. The values 1 and 3 show
    // that the cancelled invoice leaves no slip, while the slips keep the invoice order.
    EXPECT_EQ(slips.value_at(0, 1).toLongLong(), 1);
    EXPECT_EQ(slips.value_at(1, 1).toLongLong(), 3);
    EXPECT_EQ(slips.value_at(0, 2).toString().trimmed(), QStringLiteral("فروش"));
    // Compared with the first slip's number and not with a constant: what matters is that the
    // sheet numbers of one run follow each other without a gap for the skipped invoice.
    EXPECT_EQ(slips.value_at(1, 3).toLongLong(), slips.value_at(0, 3).toLongLong() + 1);
    EXPECT_EQ(slips.value_at(0, 4).toLongLong(), 2);
    EXPECT_EQ(slips.value_at(1, 5).toString(), QStringLiteral("1403/05/13"));  // the invoice's own date
    // The invoices are stored with final = 1, but their slips start at 0; the flag is not copied.
    EXPECT_EQ(slips.value_at(0, 6).toLongLong(), 0);
    // Links, lines, unit serials, stock and the two audit rows.
    EXPECT_EQ(value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 1 AND serial = 3")).toLongLong(),
              slips.value_at(1, 0).toLongLong());
    // The link runs both ways: the slip names the invoice, and sanad_stock on the invoice holds
    // the slip's serial. A cancelled invoice keeps 0.
    EXPECT_EQ(value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 1 AND serial = 2")).toLongLong(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"), QStringLiteral("no_sanad = 2")), 4);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_serial"), QStringLiteral("no_sanad = 2 AND radif_sanad = 2")), 1);
    // 100 less 3 units for invoice 1 and 3 for invoice 3. Had the cancelled invoice been counted,
    // 91 would be left.
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(), 94.0);
    // One audit row covers the whole run, not one per slip, and its text names the first and last
    // serial. The stock side gets one row of its own, checked next.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("انتقال"), QStringLiteral(" توليد حواله هاي انبار از فاكتورهاي فروش از سريال 1 تا 3")}),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_carbar_control"), QStringLiteral("amal = ?"), {QStringLiteral("دريافت")}), 1);
}

TEST_P(sale_slip_batch_test, slip_lines_carry_the_invoice_lines_in_listed_order_and_bills_give_their_parts) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // With this setting at 0, an item that has a bill in stock_product is written to the slip as
    // its parts. The expected rows below depend on it.
    conn().exec(QStringLiteral("UPDATE sale_setup SET product = 0 WHERE company = 1"));
    for (const char* item : {"K", "C1", "C2", "S"})
        masterdata_test::add_item(conn(), QString::fromLatin1(item), QStringLiteral("كالا ") + QString::fromLatin1(item));
    conn().exec(QStringLiteral("UPDATE stock_part SET khadamat = 1 WHERE company = 1 AND number = 'S'"));
    // One K takes 2 of C1 and 3 of C2. The invoice line sells 2 of K, so the slip must show 4 of
    // C1 and 6 of C2.
    conn().exec(QStringLiteral("INSERT INTO stock_product (company, product, part, quantity, radif) VALUES (1, 'K', "
                               "'C1', 2, 1), (1, 'K', 'C2', 3, 2)"));
    // Invoice 1: an item with every value a slip line copies, then an item with a bill; invoice 3
    // begins with a service.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET center = ' 02 ', projeh = 'PR', expire_date = "
                               "'1404/01/01', tolid_date = NULL, lot_number = 'L7 ', description = 'شرح', dish = 'D', "
                               "dish_serial = 'DS', gharar = 'G1', dabir = 5, no_dabir = 'ND' WHERE no_sanad = 1 AND "
                               "serial = 1 AND radif = 1"));
    // Lot number, gharar, dabir and no_dabir are all given values on the line with the bill, to
    // show which of them reach its parts: only the lot number L8 does. G2, 9 and N2 must not turn
    // up on the rows of C1 and C2.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'K', lot_number = 'L8', gharar = 'G2', dabir = 9, "
                               "no_dabir = 'N2' WHERE no_sanad = 1 AND serial = 1 AND radif = 2"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET part = 'S' WHERE no_sanad = 1 AND serial = 3 AND radif = 1"));
    // Invoice 1 listed last line first.
    db::row_set lines({QStringLiteral("serial"), QStringLiteral("radif")}, {{1, 2}, {1, 1}, {3, 1}, {3, 2}});
    // This list has no no_sanad column, so issuing must manage with serial and line number alone.
    // The receipt tests do pass the column.
    EXPECT_EQ(batch().issue(request(lines), nullptr).documents, 2);

    // The parts of one bill share a slip line number, so ordering by invoice and line is not
    // enough. The part number as last key gives C1 and C2 a fixed order to compare by position.
    const db::row_set got = conn().query(QStringLiteral(
        "SELECT h.kharid_zavlin, r.radif, r.part, r.o_quantity, r.center, r.projeh, r.expire_date, r.tolid_date, "
        "r.lot_number, r.description, r.dish, r.dish_serial, r.gharar, r.dabir, r.no_dabir FROM stock_book h JOIN "
        "stock_book_radif r ON r.serial = h.serial AND r.no_sanad = h.no_sanad AND r.company = h.company WHERE "
        "h.no_sanad = 2 ORDER BY h.kharid_zavlin, r.radif, r.part"));
    // A date without a value is written as the empty input mask, separators included, not as NULL
    // or an empty text. The NULL tolid_date set above comes out this way too.
    const QString none = QStringLiteral("    /  /  ");
    struct row {
        int invoice, radif;
        const char* part;
        double quantity;
        QString center, projeh, expire, tolid, lot, description, dish, dish_serial, gharar;
        int dabir;
        QString no_dabir;
    };
    const std::vector<row> want = {
        {1, 0, "C1", 4, "", "", none, none, "L8", "", "", "", "", 0, ""},
        {1, 0, "C2", 6, "", "", none, none, "L8", "", "", "", "", 0, ""},
        {1, 1, "P", 1, "02", "PR", "1404/01/01", none, "L7", QStringLiteral("شرح"), "D", "DS", "G1", 5, "ND"},
        {3, 0, "P", 2, "", "", none, none, "", "", "", "", "", 0, ""},
    };
    ASSERT_EQ(got.record_count(), int(want.size()));
    for (int i = 0; i < got.record_count(); ++i) {
        const row& w = want[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.value_at(i, 0).toInt(), w.invoice);
        EXPECT_EQ(got.value_at(i, 1).toInt(), w.radif);
        EXPECT_EQ(got.value_at(i, 2).toString().trimmed(), QString::fromLatin1(w.part));
        EXPECT_EQ(got.value_at(i, 3).toDouble(), w.quantity);
        const QStringList texts = {w.center, w.projeh, w.expire, w.tolid, w.lot, w.description, w.dish, w.dish_serial,
                                   w.gharar};
        // The nine texts are in the order of SELECT columns 4 to 12, so k leads straight to the
        // column and is printed on failure. Both sides are trimmed, so padding does not matter
        // here; the next test compares the exact stored text.
        for (int k = 0; k < texts.size(); ++k) EXPECT_EQ(got.value_at(i, 4 + k).toString().trimmed(), texts[k].trimmed()) << k;
        EXPECT_EQ(got.value_at(i, 13).toInt(), w.dabir);
        EXPECT_EQ(got.value_at(i, 14).toString().trimmed(), w.no_dabir);
    }
    // What the items lost: the parts of the bill, not the item that has it.
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(), 97.0);
    // C2 starts at 0 and loses 2 * 3 = 6. It may go below zero only because the stock check is
    // off. P loses 1 for invoice 1 and 2 for invoice 3, which leaves 97.
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'C2'")).toDouble(), -6.0);
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'K'")).toDouble(), 0.0);
}

TEST_P(sale_slip_batch_test, copied_texts_lose_every_kind_of_space_at_their_ends_and_each_listed_line_gives_one) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // Tabs, line ends, no-break, thin and ideographic spaces at the ends go; spaces inside stay.
    struct text_case {
        const char* column;
        QString stored, written;
    };
    // Each case puts a different mix of white space at the ends. Two of them also hold a double
    // space inside, which must come through unchanged: the ends are trimmed, but inner runs are
    // not reduced to one space.
    const std::vector<text_case> cases = {
        {"center", QStringLiteral("\t02\u00A0"), QStringLiteral("02")},
        {"description", QStringLiteral("\n شرح  كالا\t\u3000"), QStringLiteral("شرح  كالا")},
        {"lot_number", QStringLiteral("\u2009L7 "), QStringLiteral("L7")},
        {"dish", QStringLiteral(" D  E\r"), QStringLiteral("D  E")},
        {"gharar", QStringLiteral("\u00A0G1\u202F"), QStringLiteral("G1")},
        {"no_dabir", QStringLiteral("\rND\n"), QStringLiteral("ND")},
    };
    // A column name cannot be bound, so it is put into the statement with arg(). The text itself
    // is bound, which brings its control characters to the database as they are.
    for (const text_case& t : cases)
        conn().exec(QStringLiteral("UPDATE sale_book_radif SET %1 = ? WHERE no_sanad = 1 AND serial = 1 AND radif = 1")
                        .arg(QLatin1String(t.column)),
                    {t.stored});
    ASSERT_EQ(batch().issue(request(listed()), nullptr).documents, 2);
    for (const text_case& t : cases)
        EXPECT_EQ(value(QStringLiteral("SELECT r.%1 FROM stock_book h JOIN stock_book_radif r ON r.serial = h.serial AND "
                                       "r.no_sanad = h.no_sanad AND r.company = h.company WHERE h.no_sanad = 2 AND "
                                       "h.kharid_zavlin = 1 AND r.radif = 0")
                          .arg(QLatin1String(t.column)))
                      .toString(),
                  t.written)
            << t.column;

    // A line stored twice under one number: the listed line still gives one slip line, and the
    // stock loses what the slip lines hold.
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                               "amount) VALUES (1, 1, 3, 2, 'P', 5, 1000, 5000)"));
    // Taken now because the first run has already lowered the stock. Only the change made by the
    // next run is compared.
    const double before = value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble();
    // Invoice 3 already has a slip from the run above and gets a second one here. The query below
    // therefore picks the slip with the highest serial.
    ASSERT_EQ(batch().issue(request(listed(1, {3})), nullptr).documents, 1);
    const db::row_set got = conn().query(QStringLiteral(
        "SELECT COUNT(*), SUM(r.o_quantity) FROM stock_book h JOIN stock_book_radif r ON r.serial = h.serial AND "
        "r.no_sanad = h.no_sanad AND r.company = h.company WHERE h.no_sanad = 2 AND h.kharid_zavlin = 3 AND h.serial = "
        "(SELECT MAX(serial) FROM stock_book WHERE no_sanad = 2)"));
    // Three rows are stored for the two listed lines, and two slip lines come out. Which of the
    // rows numbered 2 is used, the one of 2 units or the one of 5, is left open: the slip then
    // holds 3 or 6 units, and the stock must have dropped by that same sum.
    EXPECT_EQ(got.value_at(0, 0).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(),
              before - got.value_at(0, 1).toDouble());
}

TEST_P(sale_slip_batch_test, the_stock_check_refuses_and_a_failing_run_leaves_nothing) {
    conn().exec(QStringLiteral("DELETE FROM stock_setup WHERE company = 1"));
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, control_inventory, control_no_inventory) VALUES (1, 1, 2)"));
    // With these two settings the refusal states the item's stock as a whole, while the defaults
    // in the next test make it name a warehouse. The text has the item in its middle, so its
    // beginning and its stock figure are checked apart.
    const QString refused = refusal_of([&] { batch().issue(request(listed()), nullptr); });
    EXPECT_TRUE(refused.startsWith(QStringLiteral(" خطا با صدور حواله براي کالاي '"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral(" موجودي اين كالا در انبارداري 0 ميباشد ")));
    // Without this the run would stop at the stock check again and never reach the missing table.
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));

    // The stock side's audit row, the last statement, cannot be written.
    conn().exec(QStringLiteral("DROP TABLE stock_carbar_control"));
    // Any standard exception will do, since the error comes from the database and differs by
    // backend. By then slips, stock, links and the sales side's audit row have been written, so
    // each check below covers one kind of row that has to be undone.
    EXPECT_THROW(batch().issue(request(listed()), nullptr), std::exception);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book_radif"), QStringLiteral("no_sanad = 2")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(), 100.0);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(sanad_stock) FROM sale_book WHERE no_sanad = 1")).toLongLong(), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), 0);
}

// A company without warehouse settings is given its row, whose defaults check the stock of each
// warehouse: the slips are refused rather than taking the stock below zero.
TEST_P(sale_slip_batch_test, without_warehouse_settings_the_stock_is_checked_by_warehouse) {
    conn().exec(QStringLiteral("DELETE FROM stock_setup WHERE company = 1"));
    const QString refused = refusal_of([&] { batch().issue(request(listed()), nullptr); });
    EXPECT_TRUE(refused.contains(QStringLiteral(" موجودي اين كالا در انبار 1 تعداد 0 ميباشد "))) << refused.toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 0);
    // The settings row that was added for the company stays, although the run itself was refused.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_setup"), QStringLiteral("company = 1")), 1);
}

// The typed date of the documents: a wrong one, one typed in part, or none is refused with the
// date check's message before anything is written; a good one dates every slip.
TEST_P(sale_slip_batch_test, a_typed_date_must_be_a_whole_date) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // The refused dates come first and the good one last, so the two slips counted after the loop
    // can only be from the last case. The messages name the first part that is wrong: the month
    // for a half-typed one, the day for 31 in month 12, which has at most 30 days, and the year
    // when nothing was typed.
    const struct {
        const char* typed;
        QString refused;
    } cases[] = {{"1403/0 /  ", QStringLiteral(" خطا ماه صحيح وارد نشده است ")},
                 {"1403/12/31", QStringLiteral(" خطا روز صحيح وارد نشده است ")},
                 {"    /  /  ", QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد ")},
                 {"1403/06/02", QStringLiteral("(no refusal)")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sales::slip_batch_request r = request(listed());
        r.dating = sales::slip_dating::typed;
        r.typed_date = QString::fromLatin1(c.typed);
        EXPECT_EQ(refusal_of([&] { batch().issue(r, nullptr); }), c.refused);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad = 2 AND %1 = '1403/06/02'")
                                                              .arg(conn().sql().quote(QStringLiteral("date")))),
              2);
}

// Stopped at its last report, after every document, link and audit row is written, a run leaves
// nothing: no slip or line, the stock and the invoices' links as they were, no audit row.
TEST_P(sale_slip_batch_test, a_run_stopped_from_its_progress_leaves_nothing) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET control_inventory = 0 WHERE company = 1"));
    // Derived from nothing, so a handler for refusal or std::exception inside the run cannot catch
    // it. It has to reach the test with its own type.
    struct stop_here {};
    // Both directions use the same database. The second round expects the same starting figures as
    // the first, which holds only if the stopped issue really left nothing.
    for (const bool issues : {true, false}) {
        SCOPED_TRACE(issues ? "issues" : "receipts");
        std::vector<std::pair<qint64, qint64>> reports;
        // Throws only when done reaches the total. The first report has done at 0 and the total is
        // above 0, so the run gets past its start and is stopped at the end of its work.
        auto stop = [&](qint64 done, qint64 total) {
            reports.emplace_back(done, total);
            if (done == total) throw stop_here{};
        };
        if (issues) {
            EXPECT_THROW(batch().issue(request(listed()), nullptr, stop), stop_here);
        } else {
            // A return of the current year of invoice 1, its line stored negative.
            conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, stock, center, "
                                       "person, batel, sanad_stock) VALUES (1, 7, 1, '1403/06/01', 1, '1', '01', "
                                       "'1001', 0, 0)")
                            .arg(conn().sql().quote(QStringLiteral("date"))));
            conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, "
                                       "fee, amount) VALUES (1, 7, 1, 1, 'P', -2, 1000, -2000)"));
            EXPECT_THROW(batch().receive(request(listed(7, {1}), QStringLiteral("برگشت از فروش")), nullptr, stop),
                         stop_here);
        }
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front().first, 0);
        EXPECT_GT(reports.back().second, 0);
        // Kinds 1 and 2 are the receipts and the issue slips, so one condition serves both rounds.
        // kharid_zavlin above 0 picks the documents made from a sales document.
        EXPECT_EQ(count(conn(), QStringLiteral("stock_book"), QStringLiteral("no_sanad IN (1, 2) AND kharid_zavlin > 0")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("stock_book_serial")), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(), 100.0);
        EXPECT_EQ(value(QStringLiteral("SELECT SUM(sanad_stock) FROM sale_book")).toLongLong(), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("stock_carbar_control")), 0);
    }
    // Unstopped, the same run writes its documents and reports every one of them last.
    std::vector<std::pair<qint64, qint64>> reports;
    EXPECT_EQ(batch().issue(request(listed()), nullptr, [&](qint64 done, qint64 total) { reports.emplace_back(done, total); })
                  .documents,
              2);
    ASSERT_FALSE(reports.empty());
    // The total counts documents to be written, not listed invoices: three are listed, the
    // cancelled one is left out, and the last report is 2 of 2.
    EXPECT_EQ(reports.back(), std::make_pair(qint64(2), qint64(2)));
}

TEST_P(sale_slip_batch_test, receipts_for_returned_goods) {
    // A return of the current year (kind 7) of invoice 1, its lines stored negative.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, stock, center, person, "
                               "batel, sanad_stock) VALUES (1, 7, 1, '1403/06/01', 1, '1', '01', '1001', 0, 0)")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    // Quantity and amount are negative on a return, and the receipt has to turn them round: -2
    // becomes an incoming quantity of 2. The second line, with quantity 0, is there to be left
    // out.
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                               "amount) VALUES (1, 7, 1, 1, 'P', -2, 1000, -2000), (1, 7, 1, 2, 'P', 0, 1000, 0)"));
    const auto out = batch().receive(request(listed(7, {1}), QStringLiteral("برگشت از فروش")), nullptr);
    EXPECT_EQ(out.documents, 1);
    const db::row_set r = conn().query(QStringLiteral(
        "SELECT h.kharid_zavlin, h.no_kharid_zavlin, h.masraf, r.i_quantity, r.o_quantity FROM stock_book h JOIN "
        "stock_book_radif r ON r.serial = h.serial AND r.no_sanad = h.no_sanad AND r.company = h.company WHERE h.no_sanad = 1 "
        "AND h.kharid_zavlin = 1 AND h.no_kharid_zavlin = 1"));
    ASSERT_EQ(r.record_count(), 1);  // the line of quantity 0 gets none
    EXPECT_EQ(r.value_at(0, 2).toLongLong(), 4);
    EXPECT_EQ(r.value_at(0, 3).toDouble(), 2.0);
    EXPECT_EQ(r.value_at(0, 4).toDouble(), 0.0);
    // A receipt adds to the stock: 100 + 2. The stock check was not switched off in this test, and
    // the receipt goes through all the same.
    EXPECT_EQ(value(QStringLiteral("SELECT quantity FROM stock_part WHERE number = 'P'")).toDouble(), 102.0);
    // The receipt's serial is not fixed here, so the check is only that the return now has a link
    // in place of 0.
    EXPECT_NE(value(QStringLiteral("SELECT sanad_stock FROM sale_book WHERE no_sanad = 7 AND serial = 1")).toLongLong(), 0);
}

TEST_P(sale_slip_batch_test, a_return_of_an_earlier_years_sale_keeps_its_own_prices_and_currency) {
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, stock, center, person, "
                               "batel, sanad_stock) VALUES (1, 5, 4, '1403/06/02', 1, '1', '01', '1001', 0, 0)")
                    .arg(conn().sql().quote(QStringLiteral("date"))));
    // Price and amount are negative as well, and the price has decimals. 3 * 1500.75 is 4502.25,
    // while the amount is kept in whole rials as 4502.
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                               "amount, dollar, no_dollar, dollar_convert) VALUES (1, 5, 4, 1, 'P', -3, -1500.75, -4502, "
                               "7, 'USD', 2)"));
    db::row_set lines({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no_sanad")}, {{4, 1, 5}});
    EXPECT_EQ(batch().receive(request(lines, QStringLiteral("برگشت از فروش")), nullptr).documents, 1);
    const db::row_set r = conn().query(QStringLiteral(
        "SELECT r.i_quantity, r.i_fee, r.i_amount, r.fee, r.amount, r.dollar, r.no_dollar, r.dollar_convert FROM "
        "stock_book h JOIN stock_book_radif r ON r.serial = h.serial AND r.no_sanad = h.no_sanad AND r.company = "
        "h.company WHERE h.no_sanad = 1 AND h.kharid_zavlin = 4"));
    ASSERT_EQ(r.record_count(), 1);
    EXPECT_EQ(r.value_at(0, 0).toDouble(), 3.0);
    // The unit price keeps its decimals.
    for (int k : {1, 3}) EXPECT_EQ(*core::quantity::from_db(r.value_at(0, k)), *core::quantity::parse(u"1500.75")) << k;
    // Positive on the receipt, and the same in i_amount and amount, just as the price is the same
    // in i_fee and fee.
    for (int k : {2, 4}) EXPECT_EQ(r.value_at(0, k).toDouble(), 4502.0) << k;
    EXPECT_EQ(r.value_at(0, 5).toDouble(), 7.0);
    EXPECT_EQ(r.value_at(0, 6).toString().trimmed(), QStringLiteral("USD"));
    EXPECT_EQ(r.value_at(0, 7).toLongLong(), 2);
}

// A return of this year's sale takes the unit cost of the costed issue it came back from, with its
// decimals, and its amount is that cost times the returned quantity (halves to the even rial).
TEST_P(sale_slip_batch_test, a_return_of_this_years_sale_is_priced_from_its_costed_issue) {
    const QString date = conn().sql().quote(QStringLiteral("date"));
    // The issue the goods went out with: serial 40, marked with final_acc = 1, and a unit cost of
    // 10.5 on its line.
    conn().exec(QStringLiteral("INSERT INTO stock_book (company, no_sanad, serial, %1, final_acc) VALUES "
                               "(1, 2, 40, '1403/05/01', 1)")
                    .arg(date));
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (company, no_sanad, serial, radif, part, o_quantity, fee) "
                               "VALUES (1, 2, 40, 0, 'P', 5, 10.5)"));
    // sanad_stock is already 40 before the receipt is made. That is how the return leads to the
    // issue whose cost it takes.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, %1, final, stock, center, person, "
                               "batel, sanad_stock) VALUES (1, 7, 6, '1403/06/03', 1, '1', '01', '1001', 0, 40)")
                    .arg(date));
    // The return's own price of 1000 must not reach the receipt. Its 5 units at the issue's cost
    // come to 5 * 10.5 = 52.5, exactly half way between two whole rials, which shows the rounding
    // rule.
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, quantity, fee, "
                               "amount) VALUES (1, 7, 6, 1, 'P', -5, 1000, -5000)"));
    db::row_set lines({QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("no_sanad")}, {{6, 1, 7}});
    EXPECT_EQ(batch().receive(request(lines, QStringLiteral("برگشت از فروش")), nullptr).documents, 1);
    const db::row_set r = conn().query(QStringLiteral(
        "SELECT r.i_fee, r.fee, r.i_amount, r.amount FROM stock_book h JOIN stock_book_radif r ON r.serial = h.serial "
        "AND r.no_sanad = h.no_sanad AND r.company = h.company WHERE h.no_sanad = 1 AND h.kharid_zavlin = 6"));
    ASSERT_EQ(r.record_count(), 1);
    // Compared as exact decimals and not as doubles, in both price columns.
    for (int k : {0, 1}) EXPECT_EQ(*core::quantity::from_db(r.value_at(0, k)), *core::quantity::parse(u"10.5")) << k;
    for (int k : {2, 3}) EXPECT_EQ(r.value_at(0, k).toDouble(), 52.0) << k;  // 52.5 to the even rial
}

TEST_P(sale_slip_batch_test, no_document_is_issued_without_the_right_or_during_a_stock_count) {
    const QString no_right = QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    const QString counting = QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست ");
    struct attempt {
        bool issues;
        bool right;
        int stock_count;
        QString refused;
    };
    // Each attempt has a single reason to be refused: either the right is missing and no count is
    // on, or the right is there and a count is on. A missing right has its own text for issues and
    // receipts; the stock count has one for both.
    const attempt attempts[] = {
        {true, false, 0, QStringLiteral(" امکان صدور اسناد حواله انبار وجود ندارد ") + no_right},
        {false, false, 0, QStringLiteral(" امکان صدور اسناد رسيد انبار وجود ندارد ") + no_right},
        {true, true, 1, counting},
        {false, true, 1, counting},
    };
    for (const attempt& a : attempts) {
        SCOPED_TRACE(a.refused.toStdString());
        conn().exec(QStringLiteral("DELETE FROM stock_setup WHERE company = 1"));
        conn().exec(QStringLiteral("INSERT INTO stock_setup (company, anbar_gardan) VALUES (1, ?)"), {a.stock_count});
        // The context is a copy, so taking the right away affects only this attempt. The
        // replacement guard still holds a right, just not one that allows these documents.
        sales::sale_invoice_context ctx = sale_test::context(conn(), &writers_);
        if (!a.right) ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
        bool asked = false;
        // Answers yes, so a run that did get as far as asking would carry on and write its
        // documents. The flag then shows that the refusal came before the question.
        const auto ask = [&](const QString&) { return asked = true; };
        sales::sale_slip_batch batch(ctx);
        EXPECT_EQ(refusal_of([&] {
                      // The return named in the other branch is not stored in this test. The
                      // expected texts show that right and stock count are looked at before the
                      // listed documents.
                      if (a.issues)
                          batch.issue(request(listed()), ask);
                      else
                          batch.receive(request(listed(7, {1}), QStringLiteral("برگشت از فروش")), ask);
                  }),
                  a.refused);
        EXPECT_FALSE(asked);
        EXPECT_EQ(count(conn(), QStringLiteral("stock_book")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), 0);
    }
}

// TEST_P only describes the tests; they run once this line instantiates the suite for its
// backends.
ZAVLIN_BOTH_BACKENDS(sale_slip_batch_test);

}  // namespace

// The goods request review on both back-ends: the request shown with its lines, totals and
// referrals; the answer to the referral it was opened from, which on approval stores the approval
// and the approved quantities of the lines (one grid row per stored line, attributes are kept)
// and on rejection leaves the request as it was; and the openings from the cartable, which show
// the document its item is about (goods requests and warehouse documents alike).

#include <QMouseEvent>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "documents/request/request_screen.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "review_checks.h"
#include "sales/sale_line_lists.h"
#include "stock/goods_request_store.h"
#include "stock/stock_request_ok.h"
#include "stock/stock_request_view.h"
#include "stock/warehouse_document_view.h"
#include "test_db.h"

namespace {

// Each test starts from the same seeded requests 12 and 13, a session for the storekeeper and a
// cartable item about request 12, and a test copies or alters these before it builds a screen.
// Screens are driven through their child widgets by object name, and the outcome is read back from
// the database. Because the fixture is parameterised, every check has to hold on each back-end.
class goods_request_view_test : public test_db::backend_test {
protected:
    void SetUp() override {
        // Comes before the base class's SetUp and before any screen exists, so the look-ups are in
        // place even when a back-end is skipped below.
        sales::install_line_lookups();  // as the program installs it at start
        test_db::backend_test::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be asked for here
        // before the connection is used. TearDown still runs for a skipped test, which is why
        // nothing in it needs the connection or the seeded rows.
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"), QStringLiteral("stock_part"),
                QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"), QStringLiteral("pictures"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_inbox"),
                QStringLiteral("dabir_carbar_control"), QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"),
                QStringLiteral("stock_book_serial"), QStringLiteral("file_person"), QStringLiteral("stock_stock"),
                QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("tables_status"),
                QStringLiteral("dabir_adari"), QStringLiteral("gharar_sanad"), QStringLiteral("list_group")});
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره"));
        // Both requests start unapproved and not cancelled, with the blank date pattern as
        // approval date. Request 12 carries a real requester, unit and remark to check against.
        // Request 13 is the other document, used to show that a step on 12 leaves its neighbour
        // alone and to have somewhere to browse to.
        c.exec(QStringLiteral(
            "INSERT INTO stock_request (serial, \"date\", person, name_person, vahead, tayid, tayid_date, batel, "
            "attach, serial_pish, company) VALUES (12, '1403/04/10', '1001', 'رضايي', 'توليد', 0, '    /  /  ', 0, "
            "'فوري لازم است', 0, 1), (13, '1403/04/11', '', 'x', 'y', 0, '    /  /  ', 0, '', 0, 1)"));
        c.exec(QStringLiteral(
            "INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, gharar, "
            "description, dish, dish_serial, company) VALUES (12, 1, 'P1', 5, 0, '', '', '', 'الف', 'بشکه', 'B-7', 1), "
            "(12, 2, 'P2', 2.5, 0, '', '', '', '', '', '', 1), (12, 3, 'P2', 1, 0, '', '', '', 'ج', '', '', 1), "
            "(13, 1, 'P1', 1, 0, '', '', '', '', '', '', 1)"));
        // One referral for each request, tied to cartable items 40 and 42. An answer to item 40
        // must change the first row and leave the second one's answer empty.
        c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, inbox, faras, mahal, pasokh) VALUES "
                              "(12, 20, 1, 40, 'مدير', 'انباردار', ''), (13, 20, 1, 42, 'مدير', 'انباردار', '')"));
        // Item 40 is the highest serial here, so the reply an answer sends back is expected as
        // serial 41. The recipient is the session's user, which is what lets this user answer.
        c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh, faras) VALUES "
                              "(40, 12, '20', 1, 'انباردار', 'مدير')"));
        // The user name equals the recipient of item 40, and the date is fixed, so a stored
        // approval can be compared with exact values: name 'انباردار', date '1403/05/02'.
        session.conn = &c;
        session.company = 1;
        session.user_serial = 4;
        session.user_name = QStringLiteral("انباردار");
        session.today = QStringLiteral("1403/05/02");
        // Mirrors inbox row 40: the same document, kind 20 and the same sender. The kind text and
        // the sender also turn up in the reply and audit texts the tests compare, so changing them
        // here changes those expectations.
        item.inbox = 40;
        item.document = 12;
        item.kind = 20;
        item.kind_text = QStringLiteral("درخواست کالا");
        item.subject = QStringLiteral("بررسي");
        item.sender = QStringLiteral("مدير");
        item.answerable = true;
        // The cartable the items come from is open.
        cartable_link::set_answer_listener([](qint64, const QString&) {});
    }
    // The listener goes first, so the cartable counts as closed while the remaining windows are
    // destroyed. Pending deferred deletions are carried out next, and the windows still left are
    // then deleted directly.
    void TearDown() override {
        cartable_link::set_answer_listener({});
        // A window a test left open would outlive the session it refers to and take the next
        // test's activations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The cast also matches classes derived from request_screen and passes over other
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<documents::request_screen*>(w)) delete w;
        // Last, because the windows deleted above refer to the session, whose connection belongs
        // to the base fixture.
        test_db::backend_test::TearDown();
    }
    qint64 count(const char* table, const QString& where) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        // The search needs both the type and the exact object name to match, upper and lower case
        // included. A miss is recorded as a failure but null is still returned, since the fatal
        // ASSERT macros cannot be used in a function that returns a value.
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Picks the entry showing `text` in a look-up box, as a click in its list does.
    static void choose(QWidget* w, const char* box, const QString& text) {
        auto* p = child<widgets::lookup_combo>(w, box);
        ASSERT_TRUE(p);
        // A negative result means no entry shows the text. The ASSERT below then leaves this
        // helper only; the calling test goes on with the failure recorded.
        const int at = p->search(text);
        ASSERT_GE(at, 0) << text.toStdString();
        // The position is set first so that whatever listens to the signal already finds the new
        // entry. The signal is raised by hand to run those listeners as a user's pick would.
        p->set_position(at);
        emit p->chosen(at);
    }
    session_state session;
    // Records questions, messages, notices and errors instead of showing dialogs, and takes its
    // replies from `answers`. Where a test scripts no reply, the saves go ahead after their
    // question, so an unscripted question counts as yes.
    scripted_prompts prompts;
    cartable_link::item item;
};

// Three states in turn: request 12 shown without a cartable item, the same with a save attempted,
// and serial 99, which does not exist. A view without an item still offers the save button, and
// the attempt ends by closing the screen with nothing stored.
TEST_P(goods_request_view_test, shows_the_request_with_totals_and_referrals_and_without_an_item_cannot_answer) {
    stock::stock_request_view view(session, 12);
    EXPECT_EQ(view.shown_serial(), 12);
    EXPECT_EQ(child<QComboBox>(&view, "mname_person")->currentText(), QStringLiteral("رضايي"));
    EXPECT_EQ(child<QComboBox>(&view, "Mvahead")->currentText(), QStringLiteral("توليد"));
    EXPECT_EQ(child<QPlainTextEdit>(&view, "mattach")->toPlainText(), QStringLiteral("فوري لازم است"));
    auto* lines = child<widgets::data_grid>(&view, "SSDBGRID1");
    ASSERT_EQ(lines->row_count(), 3);
    EXPECT_EQ(lines->text(1, QStringLiteral("part_name")), QStringLiteral("مهره"));
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity_ok")), QString());  // 0 shows empty
    EXPECT_EQ(lines->column(QStringLiteral("quantity_ok")).max_length, 9);
    // 5 + 2.5 + 1 = 8.5. The approved total below reads "0.0" although the cells it sums show
    // empty, so the label and the cells treat zero differently.
    EXPECT_EQ(child<QLabel>(&view, "sum_quantity")->text(), QStringLiteral("8.5"));
    EXPECT_EQ(child<QLabel>(&view, "sum_quantity_ok")->text(), QStringLiteral("0.0"));
    // Only the referral of request 12 is listed; the one of request 13 stays out.
    EXPECT_EQ(child<widgets::data_grid>(&view, "SSDBGrid_auto")->row_count(), 1);
    // Opened from a pro-forma: no cartable item. The save asks, then closes the screen and
    // stores nothing.
    {
        // The snapshot is compared as a whole, so a write to any table it covers fails the test,
        // not only one to the request's own tables. It is taken before the view is built, so
        // opening the view is covered as well.
        const QStringList before = test_db::snapshot(conn());
        // Made without delete-on-close, so the object is still there for the visibility check
        // after the save has closed it, and it is deleted by hand at the end of the block.
        auto* opened = new stock::stock_request_view(session, 12);
        opened->show();
        auto* save = child<QPushButton>(opened, "m_save");
        ASSERT_TRUE(save->isEnabled());
        child<QCheckBox>(opened, "ok")->click();
        // Emptied so that the comparison below sees the questions of the save alone. As the whole
        // list is compared, a second question would fail too.
        prompts.questions.clear();
        save->click();
        EXPECT_EQ(prompts.questions, QStringList{QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")});
        EXPECT_FALSE(opened->isVisible());
        EXPECT_TRUE(prompts.messages.isEmpty());
        EXPECT_EQ(test_db::snapshot(conn()), before);
        delete opened;
    }

    // A serial that is not found gives shown serial 0, the blank date pattern and an empty grid.
    // The header fields are disabled while the grid itself stays enabled.
    stock::stock_request_view missing(session, 99);
    EXPECT_EQ(missing.shown_serial(), 0);
    for (const char* off : {"MDATE", "mserial", "mattach"})
        EXPECT_FALSE(missing.findChild<QWidget*>(QString::fromLatin1(off))->isEnabled()) << off;
    EXPECT_TRUE(child<widgets::data_grid>(&missing, "SSDBGRID1")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(&missing, "mserial")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<widgets::jalali_date_edit>(&missing, "MDATE")->date_text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(child<widgets::data_grid>(&missing, "SSDBGRID1")->row_count(), 0);
}

// The review's inner tabs are the requester's remarks, the referrals and the answer, and its lines
// show no attribute columns, whatever the settings show on the entry screen.
TEST_P(goods_request_view_test, the_review_shows_only_its_own_tabs_and_columns) {
    conn().exec(QStringLiteral("UPDATE stock_setup SET dish = 1 WHERE company = 1"));
    stock::stock_request_view view(session, 12);
    auto* inner = child<QTabWidget>(&view, "SSTab2");
    // A hidden page still counts in count(), so each page is asked for its visibility. The joined
    // list also fixes the order of the pages.
    QStringList tabs;
    for (int i = 0; i < inner->count(); ++i)
        if (inner->isTabVisible(i)) tabs << inner->tabText(i);
    EXPECT_EQ(tabs,
              (QStringList{QStringLiteral("درخواست كننده"), QStringLiteral("اتوماسيون"), QStringLiteral("تاييد سند")}));
    auto* lines = child<widgets::data_grid>(&view, "SSDBGRID1");
    // The columns still exist in the grid and are merely hidden. The approval tests check that
    // their stored values survive a save made from this view.
    for (const char* attribute : {"dish", "dish_serial"})
        EXPECT_FALSE(lines->column(QString::fromLatin1(attribute)).visible) << attribute;
}

// One view goes through two refused saves and then an accepted one, so the message count tells
// which attempt failed. The later checks follow the answer through the request, its lines, the
// referral, the reply to the sender, the save log and both audit tables.
TEST_P(goods_request_view_test, an_approval_stores_the_approved_quantities_and_reaches_the_sender) {
    // On the heap with delete-on-close, because a successful answer closes the window and may
    // destroy it. The pointer must not be used after that save except through a guard.
    auto* view = new stock::stock_request_view(session, 12, item);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    auto* save = child<QPushButton>(view, "m_save");
    ASSERT_TRUE(save->isEnabled());
    auto* lines = child<widgets::data_grid>(view, "SSDBGRID1");
    lines->set_text(0, QStringLiteral("quantity_ok"), QStringLiteral("4.5"));
    lines->set_text(1, QStringLiteral("part"), QString());  // a blank grid row leaves its position free
    lines->set_text(2, QStringLiteral("quantity_ok"), QStringLiteral("3"));  // more than requested is accepted

    // Neither mark, then no text: refused, the screen stays and nothing is written.
    save->click();
    // Ticking the mark fills in a standard answer text. It is cleared again below so that the
    // second save gets past the first check and stops at the missing text.
    child<QCheckBox>(view, "ok")->click();
    EXPECT_EQ(child<QPlainTextEdit>(view, "mpasokh")->toPlainText(), QStringLiteral("سند تاييد شد"));
    child<QPlainTextEdit>(view, "mpasokh")->clear();
    save->click();
    // Fatal, because the next checks index the list. The first message belongs to the save without
    // a mark, the second to the save without a text.
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0],
              QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد \r\r  ثبت امكان پذير نيست"));
    EXPECT_EQ(prompts.messages[1], QStringLiteral(" متن پاسخ وارد نشده است \r\r  ثبت امكان پذير نيست"));
    // The save log is empty for every document, so neither refused attempt got as far as logging.
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("1 = 1")), 0);

    // The blanks at both ends are deliberate: the stored answer is compared without them, in the
    // request as well as in the referral.
    child<QPlainTextEdit>(view, "mpasokh")->setPlainText(QStringLiteral(" تحويل شود "));
    // Turns null by itself when the window is destroyed, so the result can be checked whether the
    // closing has deleted the window at once or only queued the deletion.
    QPointer<QWidget> guard(view);
    save->click();
    // Still two messages, so the third attempt was not refused.
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(!guard || !guard->isVisible());

    // The approver's name and the date come from the session, and the answer text becomes the
    // approver's remark. The requester's own remark in attach must stay as it was.
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 1 AND tayid_date = '1403/05/02' AND "
                                                    "name_person_ok = 'انباردار' AND attach_ok = 'تحويل شود' AND "
                                                    "person_ok = '' AND attach = 'فوري لازم است'")),
              1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12")), 2);
    // The container values are not shown in the review, so their presence here proves that the
    // save carries over what the user cannot see, not just the cells of the grid.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 1 AND part = 'P1' AND quantity = 5 "
                                                          "AND quantity_ok = 4.5 AND dish = 'بشکه' AND "
                                                          "dish_serial = 'B-7' AND description = 'الف'")),
              1);
    // Approved 3 against 1 requested. The review takes this, whereas the approval screen refuses
    // the same figures in its own test.
    EXPECT_EQ(count("stock_request_radif",
                    QStringLiteral("serial = 12 AND radif = 3 AND quantity = 1 AND quantity_ok = 3 AND description = 'ج'")),
              1);
    // The lines of request 13 are untouched, so rewriting the lines is limited to the answered
    // serial.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 13")), 1);
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("daftar_num = 12 AND ok = 1 AND pasokh = 'تحويل شود'")), 1);
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("daftar_num = 13 AND pasokh = ''")), 1);
    // The reply is a new cartable item, the next serial after 40, addressed to the sender of the
    // referral. Its text is put together from the kind text and the document number.
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("serial = 41 AND girandeh = 'مدير' AND sanad = 12 AND aghdam = "
                                                  "'درخواست کالا به شماره سريال 12 پاسخ داده شد '")),
              1);
    // The save log files the request under number 10, while the cartable item describes the same
    // document as kind 20. The two numberings are separate and must not be mixed.
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 10 AND sanad = 12 AND amal = 'ثبت'")), 1);
    // One condition serves both audit tables, so they have to hold the same action and the same
    // text. The sender's name in it comes from the item.
    const QString audit =
        QStringLiteral("amal = 'پاسخ' AND attach = ' درخواست کالا به شماره سريال 12 ارسال شده از مدير پاسخ داده شد '");
    EXPECT_EQ(count("stock_carbar_control", audit), 1);
    EXPECT_EQ(count("dabir_carbar_control", audit), 1);
}

TEST_P(goods_request_view_test, an_approval_keeps_the_attributes_of_the_lines_after_a_gap) {
    // Lines 1 and 3 only: the review shows one grid row per line, line 3 in the second row, and
    // the totals count the two lines.
    conn().exec(QStringLiteral("DELETE FROM stock_request_radif WHERE serial = 12 AND radif = 2"));
    conn().exec(QStringLiteral("UPDATE stock_request_radif SET dish = 'کيسه', dish_serial = 'K-2' WHERE serial = 12 AND "
                               "radif = 3"));
    auto* view = new stock::stock_request_view(session, 12, item);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    auto* grid = child<widgets::data_grid>(view, "SSDBGRID1");
    ASSERT_EQ(grid->row_count(), 2);
    ASSERT_EQ(grid->text(1, QStringLiteral("part")), QStringLiteral("P2"));
    child<QCheckBox>(view, "ok")->click();
    child<QPushButton>(view, "m_save")->click();
    // A refusal would appear as a message, and its text is printed so that a failure explains
    // itself.
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u' ').toStdString();
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 1")), 1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12")), 2);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 1 AND dish = 'بشکه' AND "
                                                          "dish_serial = 'B-7'")),
              1);
    // The answer numbers the lines by grid position, each keeping its own attributes.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 2 AND part = 'P2' AND "
                                                          "dish = 'کيسه' AND dish_serial = 'K-2'")),
              1);
}

// Two saves that must not approve anything. The rejection still records the answer and a log
// entry, while the item that belongs to another request records nothing at all.
TEST_P(goods_request_view_test, a_rejection_leaves_the_request_and_a_foreign_item_saves_nothing) {
    {
        // The inner block destroys this view before the second one is opened.
        stock::stock_request_view view(session, 12, item);
        child<QCheckBox>(&view, "not_ok")->click();
        // The rejection mark brings its own standard text, which is saved here unchanged and is
        // expected word for word in the referral below.
        EXPECT_EQ(child<QPlainTextEdit>(&view, "mpasokh")->toPlainText(), QStringLiteral("عدم تاييد سند"));
        child<QPushButton>(&view, "m_save")->click();
    }
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("daftar_num = 12 AND ok = 0 AND pasokh = 'عدم تاييد سند'")), 1);
    // The approval fields keep their starting values: no mark, no approver and the blank date
    // pattern.
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 0 AND name_person_ok = '' AND "
                                                    "tayid_date = '    /  /  '")),
              1);
    // All three lines remain, so a rejection does not go through the rewriting of lines that an
    // approval does.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12")), 3);
    // The rejection is logged as well. One entry shows that the document was handled, not that it
    // was approved.
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 10 AND sanad = 12")), 1);

    // The item is about request 12 while request 13 is shown: the save closes the screen after
    // the question and writes nothing.
    const QStringList before = test_db::snapshot(conn());
    stock::stock_request_view other(session, 13, item);
    other.show();
    // The button is open even though item and request do not match; the mismatch takes effect when
    // saving, not when the view opens.
    ASSERT_TRUE(child<QPushButton>(&other, "m_save")->isEnabled());
    child<QCheckBox>(&other, "ok")->click();
    child<QPushButton>(&other, "m_save")->click();
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// The review is the entry screen in the review mode: every control of its design, the entry and
// picture pages only, the approved quantity the one cell that takes typing, and nothing written by
// any writer of the entry screen forced open, nor by an answer once the cartable has closed.
TEST_P(goods_request_view_test, the_review_shows_every_listed_control_and_writes_nothing_else) {
    // All these rights are granted on purpose: if a writer stays closed or does nothing, the cause
    // is then the review mode and not a missing right.
    session.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"),
                      QStringLiteral("MENU_STOCK_SEND2AUTO"), QStringLiteral("MENU_AMKAN_ROYAT")};
    // Gives the picture page something that a forced picture_delete could remove, so the snapshot
    // comparison at the end means something for that button.
    conn().exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (?, ?, ?, ?, ?)"),
                {1, 10, 12, 1, QByteArray("png")});
    // Taken after the picture is inserted, so that row belongs to the state that must be
    // preserved.
    const QStringList before = test_db::snapshot(conn());
    stock::stock_request_view view(session, 12, item);
    ASSERT_EQ(view.shown_serial(), 12);
    // Compared in lower case, because the names differ in case from screen to screen. A count of
    // exactly one also catches a control that exists twice.
    const QStringList names = test_db::names_in_lower_case(view);
    for (const char* name : {"SSTab1", "SSTab2", "mserial", "MDATE", "mperson", "mname_person", "Mvahead", "mserial_pish",
                             "mbatel", "Frame1", "mtayid", "mname_person_ok", "mtayid_date", "mattach", "sum_quantity",
                             "sum_quantity_ok", "SSDBGRID1", "SSDBGrid_auto", "ok", "not_ok", "mpasokh", "m_save",
                             "ImgEdit1"})
        EXPECT_EQ(names.count(QString::fromLatin1(name).toLower()), 1) << name;
    auto* tabs = child<QTabWidget>(&view, "SSTab1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral(" تصوير "));
    auto* inner = child<QTabWidget>(&view, "SSTab2");
    EXPECT_EQ(inner->tabText(0), QStringLiteral("درخواست كننده"));
    EXPECT_EQ(inner->tabText(inner->count() - 1), QStringLiteral("تاييد سند"));
    // The two marks and the save are the buttons that can be used. The approval mark mtayid is
    // missing from this list although the next check finds it visible: it is there to be read.
    EXPECT_EQ(test_db::open_buttons(view), QStringLiteral("m_save,not_ok,ok"));
    // Asked relative to the view, because the view itself is not shown in this test and
    // isVisible() would be false for every child.
    EXPECT_TRUE(child<QCheckBox>(&view, "mtayid")->isVisibleTo(&view));

    auto* lines = child<widgets::data_grid>(&view, "SSDBGRID1");
    EXPECT_EQ(lines->visual_order().mid(0, 5), (QStringList{QStringLiteral("part"), QStringLiteral("part_name"),
                                                            QStringLiteral("quantity"), QStringLiteral("quantity_ok"),
                                                            QStringLiteral("center")}));
    // The edit flag of each column is read from the model for the first row, which covers hidden
    // columns too.
    QStringList typed;
    for (const QString& c : lines->column_names())
        if (lines->grid_model().flags(lines->grid_model().index(0, lines->column_index(c))) & Qt::ItemIsEditable)
            typed << c;
    EXPECT_EQ(typed, QStringList{QStringLiteral("quantity_ok")});
    lines->set_text(0, QStringLiteral("quantity_ok"), QStringLiteral("4"));
    // Setting the text from code does not stand for a user finishing a cell, so the signal is
    // raised by hand to have the total recomputed: 4 + 0 + 0 gives "4.0".
    emit lines->after_column_update(0, QStringLiteral("quantity_ok"));
    EXPECT_EQ(child<QLabel>(&view, "sum_quantity_ok")->text(), QStringLiteral("4.0"));

    // The clicks are forced, so they reach the handlers of buttons that are closed to the user.
    // Each handler has to refuse by itself; a disabled button is not enough.
    test_db::click_forced(view, {"m_update", "m_delete", "m_append", "m_cancel", "picture_save", "picture_delete",
                                 "insert_row", "del_row", "mbatel", "m_auto"});
    // Still three rows, so neither insert_row nor del_row had any effect on the grid.
    EXPECT_EQ(lines->row_count(), 3);
    // False although a 4 was typed into an approved quantity above: the review does not count that
    // as an unsaved edit.
    EXPECT_FALSE(view.has_unsaved_edits());
    // The cartable closed meanwhile: the answer writes nothing.
    cartable_link::set_answer_listener({});
    child<QCheckBox>(&view, "ok")->click();
    child<QPushButton>(&view, "m_save")->click();
    EXPECT_EQ(test_db::snapshot(conn()), before);
}

// Goes straight to the store without a screen, so the rules about who may answer are shown to hold
// below the user interface. Each refusal must throw and leave the database exactly as it was.
TEST_P(goods_request_view_test, only_the_recipient_or_its_substitute_answers_an_open_referral) {
    db::connection& c = conn();
    // The storekeeper stands in for the manager; item 43 refers request 12 to the manager and
    // item 44, already answered, to the storekeeper.
    c.exec(QStringLiteral("INSERT INTO dabir_adari (name, person_add, company) VALUES ('مدير', 'انباردار', 1)"));
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh, faras, pasokh) VALUES "
                          "(43, 12, '20', 1, 'مدير', 'حسابدار', ''), (44, 12, '20', 1, 'انباردار', 'مدير', 'ديده شد')"));
    // The same approval is used in every call, so the outcome depends on the user, the item and
    // the request alone.
    const stock::referral_answer approve{true, false, QStringLiteral("تحويل شود")};
    // Plays one answer from start to end. The user is set first because the store's context is
    // built from the session afterwards, and the request is loaded again each time so that its
    // current identity is passed on.
    const auto answer = [&](const QString& user, qint64 inbox, qint64 serial) {
        session.user_name = user;
        // The context repeats the serial that is being answered, so it agrees with the request
        // even in the case of item 40 and request 13. That case can only be refused by looking at
        // the stored item.
        stock::cartable_context context{serial, inbox, item.subject, item.sender, item.kind_text, QString(), 0};
        // One line, 1 approved of 5 requested, stands for the whole request. After a successful
        // answer it can be recognised by quantity_ok = 1.
        std::vector<documents::request_line> lines(1);
        lines[0].part = QStringLiteral("P1");
        lines[0].quantity = *core::quantity::parse(QStringLiteral("5"));
        lines[0].quantity_ok = *core::quantity::parse(QStringLiteral("1"));
        stock::goods_request_store store(stock::goods_request_context::from(session));
        const auto shown = store.load(serial);
        // If the request was not found, an empty identity is passed and the decision is left to
        // the store.
        store.answer_referral(serial, context, approve, lines,
                              shown ? shown->identity : documents::document_identity{});
    };
    struct refused_case {
        const char* user;
        qint64 inbox, serial;
        const char* why;
    };
    // One snapshot serves all the cases. It is compared after each, so the first case that writes
    // something is named by its own reason.
    const QStringList before = test_db::snapshot(c);
    // The first, second and last case keep item and request and change the user; the other two
    // keep the right user and change the request or the item. The sender is refused too, since
    // having sent the item gives no right to answer it.
    for (const refused_case& k : {refused_case{"حسابدار", 40, 12, "another user's item"},
                                  refused_case{"مدير", 40, 12, "the sender's item"},
                                  refused_case{"انباردار", 40, 13, "an item about another request"},
                                  refused_case{"انباردار", 44, 12, "an item answered already"},
                                  refused_case{"", 40, 12, "no user"}}) {
        EXPECT_THROW(answer(QString::fromUtf8(k.user), k.inbox, k.serial), refusal) << k.why;
        EXPECT_EQ(test_db::snapshot(c), before) << k.why;
    }

    // The recipient answers once; the substitute answers the item of the user it stands in for.
    answer(QStringLiteral("انباردار"), 40, 12);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND quantity_ok = 1")), 1);
    // Taken again after the first success, since the database has now changed. The repeated call
    // must find item 40 answered and write nothing on top.
    const QStringList answered = test_db::snapshot(c);
    EXPECT_THROW(answer(QStringLiteral("انباردار"), 40, 12), refusal);
    EXPECT_EQ(test_db::snapshot(c), answered);
    // Item 43 is addressed to the manager, and the substitute row inserted above lets the
    // storekeeper answer it. That request 12 has already been approved through item 40 does not
    // stand in the way.
    answer(QStringLiteral("انباردار"), 43, 12);
    // The item stays the manager's, while person_pasokh records the user who really gave the
    // answer.
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("serial = 43 AND pasokh = 'تحويل شود' AND person_pasokh = 'انباردار'")),
              1);
}

// Screens made by the registry get neither session nor item as arguments. They take both from
// shared state, which has to be filled before each creation and emptied at the end.
TEST_P(goods_request_view_test, opened_from_the_cartable_a_review_shows_the_document_its_item_is_about) {
    // The registry can create the stock screens by name only after this call.
    stock::register_stock_screens();
    current_session() = session;
    // The cartable's item wins over a serial an opener names.
    cartable_link::hand_over(item);
    // Serial 13 is asked for while the item handed over is about 12, and 12 is what must appear.
    std::unique_ptr<QWidget> request(screen_registry::create_on(QStringLiteral("stock_request_view"), 13));
    auto* view = qobject_cast<stock::stock_request_view*>(request.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->shown_serial(), 12);
    EXPECT_TRUE(child<QPushButton>(view, "m_save")->isEnabled());

    // A warehouse receipt's item: the receipt it names, with its answer.
    conn().exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, company, \"date\") VALUES (7, 1, 1, '1403/02/10')"));
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, part, radif, i_quantity, "
                               "quantity) VALUES (7, 1, 1, 'P1', 0, 1, 1)"));
    // A copy that keeps inbox 40 and the sender but changes kind, document and kind text. The
    // receipt is opened without a save, so the unchanged inbox number does no harm here.
    cartable_link::item receipt = item;
    receipt.kind = 18;
    receipt.document = 7;
    receipt.kind_text = QStringLiteral("رسيد انبار");
    cartable_link::hand_over(receipt);
    // No serial is named this time, so document 7 can only come from the item handed over.
    std::unique_ptr<QWidget> slip(screen_registry::create(QStringLiteral("stock_resid_view")));
    auto* resid = qobject_cast<stock::warehouse_document_view*>(slip.get());
    ASSERT_TRUE(resid);
    EXPECT_EQ(resid->shown_serial(), 7);
    EXPECT_TRUE(child<QPushButton>(resid, "m_save")->isEnabled());
    // The shared context is emptied first, then both windows are destroyed, and the session is
    // replaced last, while no window that uses it is left. Without this, state would leak into the
    // next test of the same process.
    stock::open_cartable_context().reset();
    slip.reset();
    request.reset();
    current_session() = session_state{};
}

// One screen runs through the whole life of an approval, and the steps build on each other:
// refused, corrected, stored, pictured, withdrawn. The message list is cleared only at certain
// points, so the sizes checked depend on the order of the steps.
TEST_P(goods_request_view_test, the_approval_screen_approves_checks_and_withdraws_its_own_approval) {
    session.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE")};
    stock::stock_request_ok screen(session, 12);
    EXPECT_EQ(screen.shown_serial(), 12);
    // The object name is spelt SSDBGrid1 here and SSDBGRID1 on the review. The search by name
    // distinguishes case, so the two are not interchangeable.
    auto* lines = child<widgets::data_grid>(&screen, "SSDBGrid1");
    ASSERT_EQ(lines->row_count(), 3);
    child<QCheckBox>(&screen, "mtayid")->setChecked(true);
    child<QPushButton>(&screen, "SSCommand1")->click();
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity_ok")), QStringLiteral("2.5"));
    EXPECT_EQ(child<QLabel>(&screen, "sum_quantity_ok")->text(), QStringLiteral("8.5"));
    lines->set_text(2, QStringLiteral("quantity_ok"), QStringLiteral("3"));
    child<QPushButton>(&screen, "m_update")->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0], QStringLiteral("خطا در خط 3\r تعداد تاييد شده بيش از تعداد درخواست ميباشد . "));
    // Below the requested 1, so a partial approval passes.
    lines->set_text(2, QStringLiteral("quantity_ok"), QStringLiteral("0.5"));
    child<QPlainTextEdit>(&screen, "mattach_ok")->setPlainText(QStringLiteral("تحويل شود"));
    child<QPushButton>(&screen, "m_update")->click();
    // The one message is the earlier refusal; a second one would mean that the corrected save was
    // refused too.
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.errors.join(u' ').toStdString();
    // Success is reported as a notice and does not enter the message list, so the two outcomes can
    // be told apart.
    EXPECT_EQ(prompts.notices.back(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 1 AND tayid_date = '1403/05/02' AND "
                                                    "name_person_ok = 'انباردار' AND attach_ok = 'تحويل شود'")),
              1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 3 AND quantity_ok = 0.5 AND "
                                                          "description = 'ج'")),
              1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 1 AND quantity_ok = 5 AND "
                                                          "dish = 'بشکه'")),
              1);
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 10 AND sanad = 12")), 1);
    // The history on the screen already shows the new log entry without the request being opened
    // again.
    EXPECT_EQ(child<widgets::data_grid>(&screen, "history")->row_count(), 1);
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("attach = ' تاييد درخواست كالا شماره 12'")), 1);

    // The approval's picture is stored under its own kind and removed again.
    QImage image(4, 4, QImage::Format_RGB32);
    // An image created from a size has undefined pixels until it is filled.
    image.fill(Qt::blue);
    child<widgets::picture_panel>(&screen, "ImgEdit1")->set_image(image);
    child<QPushButton>(&screen, "picture_save")->click();
    // The approval's picture goes under number 11, apart from the request's own picture, which
    // another test files under 10 for the same serial.
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 11 AND sanad = 12 AND radif = 1")), 1);
    child<QPushButton>(&screen, "picture_delete")->click();
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 11")), 0);

    // Browsing, then the approver withdraws his own approval: the approved quantities go back to 0.
    child<QPushButton>(&screen, "m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 13);
    child<QPushButton>(&screen, "m_pre")->click();
    EXPECT_EQ(screen.shown_serial(), 12);
    // Clearing the mark changes the screen alone; the withdrawal takes place with the save.
    child<QCheckBox>(&screen, "mtayid")->setChecked(false);
    // A warehouse issue draws on the request: the withdrawal is refused, and it has emptied the
    // approved cells on the screen all the same; nothing is written.
    conn().exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, request_number) VALUES "
                               "(41, 2, 1, 12)"));
    // Cleared so that the size check below counts this save alone.
    prompts.messages.clear();
    child<QPushButton>(&screen, "m_update")->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0],
              QStringLiteral(" كد درخواست كالا در اسناد حواله انبار داراي گردش ميباشد ... شماره سند 41"));
    for (int r = 0; r < lines->row_count(); ++r) EXPECT_EQ(lines->text(r, QStringLiteral("quantity_ok")), QString()) << r;
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 1")), 1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND radif = 1 AND quantity_ok = 5")), 1);
    // With the issue line gone nothing draws on the request any more. The same save, with the mark
    // still cleared, is now accepted.
    conn().exec(QStringLiteral("DELETE FROM stock_book_radif"));
    prompts.messages.clear();
    child<QPushButton>(&screen, "m_update")->click();
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 12 AND tayid = 0 AND name_person_ok = ''")), 1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND quantity_ok = 0")), 3);

    // Another approver's approval cannot be withdrawn; a cancelled request cannot be approved.
    conn().exec(QStringLiteral("UPDATE stock_request SET tayid = 1, name_person_ok = 'مدير' WHERE serial = 13"));
    // The change made above through the connection reaches the screen because the request is
    // loaded by moving to it. Request 13 is the last one here.
    child<QPushButton>(&screen, "m_last")->click();
    child<QCheckBox>(&screen, "mtayid")->setChecked(false);
    prompts.messages.clear();
    child<QPushButton>(&screen, "m_update")->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0], QStringLiteral(" درخواست توسط شخص ديگري قبلا تاييد شده است \r\r ثبت امكان پذير نيست "));
    // Cancelled in the database before m_first brings request 12 up, so the screen reads the new
    // state.
    conn().exec(QStringLiteral("UPDATE stock_request SET batel = 1 WHERE serial = 12"));
    child<QPushButton>(&screen, "m_first")->click();
    child<QCheckBox>(&screen, "mtayid")->setChecked(true);
    child<QPushButton>(&screen, "m_update")->click();
    // The list was not cleared after the previous refusal, so this is the second message, at index
    // 1.
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[1], QStringLiteral(" سند باطل شده ميباشد \r\r ثبت امكان پذير نيست "));
}

// The approval screen: without a request only the entry tab opens; the referral marks are
// check boxes of -1 and 0; both grids keep their layouts in the user's folder.
TEST_P(goods_request_view_test, the_approval_screen_opens_its_pages_only_with_a_request_and_keeps_both_layouts) {
    // Declared before the screen, so the folder outlives it and can still be inspected once the
    // screen is gone.
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    session.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE")};
    // An answered referral is needed for the marks to differ: ok is stored as 1 and shown as "-1",
    // not_ok is shown as "0".
    conn().exec(QStringLiteral("UPDATE dabir_auto_arja SET pasokh = 'تحويل شود', ok = 1 WHERE daftar_num = 12"));
    {
        stock::stock_request_ok screen(session, 12);
        ASSERT_EQ(screen.shown_serial(), 12);
        auto* refs = child<widgets::data_grid>(&screen, "SSDBGrid_auto");
        ASSERT_EQ(refs->row_count(), 1);
        EXPECT_EQ(widgets::check_box_columns(refs), (QStringList{QStringLiteral("ok"), QStringLiteral("not_ok")}));
        EXPECT_EQ(refs->text(0, QStringLiteral("ok")), QStringLiteral("-1"));
        EXPECT_EQ(refs->text(0, QStringLiteral("not_ok")), QStringLiteral("0"));
        auto* tabs = child<QTabWidget>(&screen, "SSTab1");
        // With a request on the screen page 2 stays open. The second half tries the same move
        // without a request and ends on page 0.
        tabs->setCurrentIndex(2);
        EXPECT_EQ(tabs->currentIndex(), 2);
        tabs->setCurrentIndex(0);
        // The approval date and the cancelled mark are shown only: the focus passes them by.
        for (const char* shown : {"mtayid_date", "mbatel"})
            EXPECT_EQ(child<QWidget>(&screen, shown)->focusPolicy(), Qt::NoFocus) << shown;
        // The lines' attributes are corrected with the approval and stored with it.
        auto* lines = child<widgets::data_grid>(&screen, "SSDBGrid1");
        // The two container columns can be edited here, while part stays locked: the approver may
        // correct how an item is packed but not which item was asked for.
        EXPECT_FALSE(lines->column(QStringLiteral("dish")).locked);
        EXPECT_FALSE(lines->column(QStringLiteral("dish_serial")).locked);
        EXPECT_TRUE(lines->column(QStringLiteral("part")).locked);
        child<QCheckBox>(&screen, "mtayid")->setChecked(true);
        child<QPushButton>(&screen, "SSCommand1")->click();
        // Changed after the copy and before the save, so the check below finds it stored together
        // with the approval.
        lines->set_text(0, QStringLiteral("dish"), QStringLiteral("قرمز"));
        child<QPushButton>(&screen, "m_update")->click();
        EXPECT_EQ(prompts.notices.back(), QStringLiteral(" ذخيره شد ")) << prompts.messages.join(u' ').toStdString();
        EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("stock_request_radif"),
                                         QStringLiteral("serial = 12 AND radif = 1 AND dish = 'قرمز'")),
                  1);
    }
    // Looked for after the block, when the screen has been destroyed. There is one file for each
    // grid, told apart by the 1 at the end of the name.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("stock_request_ok.grd"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("stock_request_ok1.grd"))));

    // All the seeded requests belong to company 1, so under company 2 there is nothing to show and
    // the serial stays 0.
    session.company = 2;
    stock::stock_request_ok none(session, 0);
    ASSERT_EQ(none.shown_serial(), 0);
    auto* tabs = child<QTabWidget>(&none, "SSTab1");
    for (int page : {1, 2, 3}) {
        // The change of page is not blocked but undone: after each attempt the entry page is
        // current again.
        tabs->setCurrentIndex(page);
        EXPECT_EQ(tabs->currentIndex(), 0) << page;
    }
}

// Each activation of the approval sets the history's row height by the zoom factor: 250 twips at
// 25, 300 at 50 and 75; other factors leave it.
TEST_P(goods_request_view_test, the_approval_sets_the_history_row_height_at_each_activation) {
    // Pairs of zoom factor and expected height in twips, where 0 means that the height must stay
    // as it was.
    const std::pair<int, int> cases[] = {{25, 250}, {50, 300}, {75, 300}, {0, 0}};
    for (const auto& [zoom, twips] : cases) {
        SCOPED_TRACE(zoom);
        session.zoom = zoom;
        stock::stock_request_ok screen(session, 12);
        auto* history = child<widgets::data_grid>(&screen, "history");
        // Read before the window is shown, because showing it may already activate it and change
        // the height.
        const int before = history->verticalHeader()->defaultSectionSize();
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Sent by hand so that the handler runs even where the platform delivers no activation of
        // its own.
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(&screen, &activated);
        // A twip is 1/1440 inch. At 96 dots per inch 250 twips give 250 * 96 / 1440 = 16 pixels
        // after integer division, and 300 give 20.
        EXPECT_EQ(history->verticalHeader()->defaultSectionSize(),
                  twips ? twips * history->logicalDpiY() / 1440 : before);
    }
    session.zoom = 0;
}

TEST_P(goods_request_view_test, the_approval_search_lists_the_requests_found_and_browsing_walks_the_list) {
    // Request 14 shares the unit of request 12 and has a remark containing the word searched for
    // later. Its one line, 7 of item P2, meets the quantity condition.
    conn().exec(QStringLiteral(
        "INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, attach, company) "
        "VALUES (14, '1403/04/12', 'رضايي', 'توليد', 0, '    /  /  ', 0, 'براي خط دو', 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) "
                               "VALUES (14, 1, 'P2', 7, 0, 1)"));
    // The search offers items in a list, and this test picks one there, so the items are marked
    // active before the screen is built.
    conn().exec(QStringLiteral("UPDATE stock_part SET active = 1, active_stock = 1"));
    stock::stock_request_ok screen(session, 13);
    auto* results = child<widgets::data_grid>(&screen, "SSDBGrid2");
    auto set = [&](const char* name, const QString& text) { child<QLineEdit>(&screen, name)->setText(text); };
    // Requests of unit "توليد" with a line of item P2 and a requested quantity of at least 2: 12 and 14
    // (one line must meet both line conditions).
    child<QComboBox>(&screen, "mvahead1")->setCurrentText(QStringLiteral("توليد"));
    choose(&screen, "part_list1", QStringLiteral("مهره"));
    set("mquantity1", QStringLiteral("2"));
    child<QPushButton>(&screen, "m_calc")->click();
    ASSERT_EQ(results->row_count(), 2);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("12"));
    EXPECT_EQ(results->text(1, QStringLiteral("serial")), QStringLiteral("14"));
    // List mode: the buttons walk the result rows.
    child<QPushButton>(&screen, "m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 12);
    child<QPushButton>(&screen, "m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 14);
    // Request 14 is the last result, so a further step stays where it is.
    child<QPushButton>(&screen, "m_next")->click();
    EXPECT_EQ(screen.shown_serial(), 14);
    // The list opens on the request shown, so going back shows the same request.
    auto* tabs = child<QTabWidget>(&screen, "SSTab1");
    // Puts the list on request 12 while 14 is shown; opening the page then has to move it to row 1
    // by itself.
    results->set_current(0, QStringLiteral("serial"));
    tabs->setCurrentWidget(results);
    EXPECT_EQ(results->current_row(), 1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.shown_serial(), 14);
    // A remark searched by a part of it; a typed quantity that is no number is refused.
    child<QPushButton>(&screen, "m_undo")->click();
    // Undo empties the result list, which also ends the mode in which the buttons walk over it.
    EXPECT_EQ(results->row_count(), 0);
    child<QComboBox>(&screen, "mvahead1")->setCurrentText(QString());
    set("mattach1", QStringLiteral("خط"));
    child<QPushButton>(&screen, "m_calc")->click();
    ASSERT_EQ(results->row_count(), 1);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")), QStringLiteral("14"));
    set("mquantity_ok1", QStringLiteral("1.2.3"));
    // A number with two points is refused with a message before it can serve as a condition.
    child<QPushButton>(&screen, "m_calc")->click();
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    // Without a list the buttons move over all requests again.
    child<QPushButton>(&screen, "m_undo")->click();
    // With no list, m_last goes to the highest serial of all requests, which is 14 again.
    child<QPushButton>(&screen, "m_last")->click();
    EXPECT_EQ(screen.shown_serial(), 14);
}

// The search's requesting units are empty until the list first drops down.
TEST_P(goods_request_view_test, the_approval_search_units_are_read_when_their_list_first_drops_down) {
    conn().exec(QStringLiteral("INSERT INTO list_group (code, \"explain\", company) VALUES (22, 'انبار', 1)"));
    stock::stock_request_ok screen(session, 13);
    auto* units = child<QComboBox>(&screen, "mvahead1");
    // The list is empty although the unit has been in the table since before the screen was built.
    EXPECT_EQ(units->count(), 0);
    // A press of the left mouse button is what makes a combo box drop its list, so this goes the
    // way a user does instead of calling the loader.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(units, &press);
    // Closes the popup opened by the press; the entries that were read remain.
    units->hidePopup();
    ASSERT_EQ(units->count(), 1);
    EXPECT_EQ(units->itemText(0).trimmed(), QStringLiteral("انبار"));
    // A list of one column under its caption; a typed text that is no entry is refused on leaving.
    auto* list = qobject_cast<widgets::lookup_combo*>(units);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list().columns().size(), 1u);
    EXPECT_EQ(list->list().columns()[0].caption, QStringLiteral("واحد درخواست کننده"));
    prompts.messages.clear();
    // Typed, not chosen, and still accepted because it matches an entry. The next text matches
    // none, so leaving the box fails with one message.
    list->setEditText(QStringLiteral("انبار"));
    EXPECT_TRUE(list->leave());
    list->setEditText(QStringLiteral("توليد"));
    EXPECT_FALSE(list->leave());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
}

TEST_P(goods_request_view_test, the_approval_search_filters_by_the_entries_chosen_in_its_lists) {
    db::connection& c = conn();
    c.exec(QStringLiteral("UPDATE stock_part SET active = 1, active_stock = 1"));
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('10', 'تهران', 1), "
                          "('20', 'اصفهان', 1)"));
    c.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('7', 'پل', 1)"));
    c.exec(QStringLiteral("INSERT INTO gharar_sanad (\"number\", mozoh, \"final\", company) VALUES ('G5', 'ساخت', '1', 1)"));
    c.exec(QStringLiteral("INSERT INTO list_group (code, \"explain\", company) VALUES (94, 'بشکه', 1)"));
    c.exec(QStringLiteral(
        "INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, attach, company) "
        "VALUES (15, '1403/04/12', 'الف', 'ب', 0, '    /  /  ', 0, '', 1), (16, '1403/04/12', 'الف', 'ب', 0, "
        "'    /  /  ', 0, '', 1), (17, '1403/04/12', 'الف', 'ب', 0, '    /  /  ', 0, '', 1)"));
    // The three lines are built to separate the filters: 15 and 17 share centre 10, 16 lies in
    // centre 20 but otherwise carries the same codes as 15, and 17 has no project, contract or
    // container. The 1.8 of request 15 serves the rounding check.
    c.exec(QStringLiteral(
        "INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, gharar, dish, "
        "company) VALUES (15, 1, 'P1', 1.8, 0, '10', '7', 'G5', 'بشکه', 1), (16, 1, 'P1', 3, 0, '20', '7', 'G5', "
        "'بشکه', 1), (17, 1, 'P2', 4, 0, '10', '', '', '', 1)"));
    stock::stock_request_ok screen(session, 13);
    auto* results = child<widgets::data_grid>(&screen, "SSDBGrid2");
    // Runs the search and returns the serials in grid order, joined by commas, so one comparison
    // covers number, content and order.
    auto search = [&] {
        child<QPushButton>(&screen, "m_calc")->click();
        QStringList found;
        for (int r = 0; r < results->row_count(); ++r) found << results->text(r, QStringLiteral("serial"));
        return found.join(u',');
    };
    // The centre and the project are chosen by name and searched by code, on one line with the
    // contract and the container.
    choose(&screen, "center_list1", QStringLiteral("تهران"));
    // Centre 10 alone leaves 15 and 17; request 16 belongs to the other centre.
    EXPECT_EQ(search(), QStringLiteral("15,17"));
    choose(&screen, "projeh_list1", QStringLiteral("پل"));
    choose(&screen, "mgharar", QStringLiteral("G5"));
    choose(&screen, "dish_list1", QStringLiteral("بشکه"));
    // Request 17 drops out because it has none of the three values, and 16 still fails on the
    // centre.
    EXPECT_EQ(search(), QStringLiteral("15"));
    // The container searched is the one of the row the typing stands on, not the text typed.
    child<widgets::lookup_combo>(&screen, "dish_list1")->setEditText(QStringLiteral("بش"));
    EXPECT_EQ(search(), QStringLiteral("15"));
    choose(&screen, "dish_list1", QStringLiteral("بشکه"));
    // The clear keeps the centre, project, contract and container filters, and they still count.
    child<QPushButton>(&screen, "m_undo")->click();
    // The rows are gone while the chosen filters remain, so the next search gives the same result
    // without any new choice.
    EXPECT_EQ(results->row_count(), 0);
    EXPECT_EQ(child<widgets::lookup_combo>(&screen, "center_list1")->currentText(), QStringLiteral("تهران"));
    EXPECT_EQ(search(), QStringLiteral("15"));
    // A quantity bound is a whole number: 1.6 counts as 2, which the line of 1.8 does not reach.
    for (const char* box : {"projeh_list1", "mgharar", "dish_list1"}) {
        // The entry and the text are two separate things: the search goes by the entry the box
        // stands on, so clearing the text alone could leave the filter active.
        child<widgets::lookup_combo>(&screen, box)->setCurrentIndex(-1);
        child<widgets::lookup_combo>(&screen, box)->setEditText(QString());
    }
    child<QLineEdit>(&screen, "mquantity1")->setText(QStringLiteral("1.6"));
    // The centre is still filtered, so 15 and 17 are the candidates. With the bound rounded to 2,
    // the 1.8 of request 15 fails and the 4 of request 17 passes.
    EXPECT_EQ(search(), QStringLiteral("17"));
    // A text that is not the entry chosen is refused, and the list found before stays.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // The first text is no centre in the table. The second is the name of an existing item, but it
    // was typed and not chosen, and it is refused just the same.
    const std::pair<const char*, QString> typed[] = {{"center_list1", QStringLiteral("شيراز")},
                                                     {"part_list1", QStringLiteral("پيچ")}};
    for (const auto& [box, text] : typed) {
        prompts.messages.clear();
        child<widgets::lookup_combo>(&screen, box)->setEditText(text);
        // "17" is the result of the search before: the refused one leaves the grid as it stands.
        EXPECT_EQ(search(), QStringLiteral("17")) << box;
        ASSERT_FALSE(prompts.messages.empty()) << box;
        EXPECT_EQ(prompts.messages.back(), invalid) << box;
        // Restores a proper centre after the first case, so that the second is refused because of
        // the item box alone.
        choose(&screen, "center_list1", QStringLiteral("تهران"));
    }
}

// First a table of what counts as an edit, each case on a fresh screen, then one screen that is
// left by way of the list and by way of the exit, with "no" and with "yes".
TEST_P(goods_request_view_test, typed_approvals_are_unsaved_and_the_list_and_the_exit_ask_before_dropping_them) {
    // Two wordings for two situations, dropping edits to show another request and closing the
    // form, so the tests can tell which path asked.
    const QString drop = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود ");
    const QString close = QStringLiteral(" تغييرات ذخيره نشده است ..... آيا مايليد فرم بسته شود ");
    // What counts as an edit of the shown request, and what does not.
    struct edit_case {
        const char* what;
        // Receives the screen and its grid of lines and makes the change the case is about.
        std::function<void(QWidget&, widgets::data_grid&)> make;
        bool unsaved;
    };
    // Some of the cases below capture this by reference, so it must stay alive as long as the
    // table does.
    const auto quantity_ok = QStringLiteral("quantity_ok");
    // Text that is no valid number still counts as an edit, so it cannot be lost unasked. A remark
    // of blanks alone does not count.
    const std::vector<edit_case> cases = {
        {"as loaded", [](QWidget&, widgets::data_grid&) {}, false},
        {"the copy of the requested quantities",
         [](QWidget& w, widgets::data_grid&) { child<QPushButton>(&w, "SSCommand1")->click(); }, true},
        {"a typed approved quantity",
         [&](QWidget&, widgets::data_grid& l) { l.set_text(1, quantity_ok, QStringLiteral("2")); }, true},
        {"a quantity that is no number",
         [&](QWidget&, widgets::data_grid& l) { l.set_text(0, quantity_ok, QStringLiteral("1.2.3")); }, true},
        {"the approval mark", [](QWidget& w, widgets::data_grid&) { child<QCheckBox>(&w, "mtayid")->setChecked(true); },
         true},
        {"the approver's remark",
         [](QWidget& w, widgets::data_grid&) {
             child<QPlainTextEdit>(&w, "mattach_ok")->setPlainText(QStringLiteral("تحويل شود"));
         },
         true},
        {"a remark of blanks only",
         [](QWidget& w, widgets::data_grid&) { child<QPlainTextEdit>(&w, "mattach_ok")->setPlainText(QStringLiteral("  ")); },
         false},
    };
    for (const edit_case& c : cases) {
        // A new screen for each case, so no edit carries over from one to the next; none of them
        // is saved.
        stock::stock_request_ok shown(session, 12);
        c.make(shown, *child<widgets::data_grid>(&shown, "SSDBGrid1"));
        EXPECT_EQ(shown.has_unsaved_edits(), c.unsaved) << c.what;
    }

    stock::stock_request_ok screen(session, 12);
    auto* lines = child<widgets::data_grid>(&screen, "SSDBGrid1");
    // The list tab: back on the entry tab with another request chosen, the edits are kept on "no"
    // and dropped on "yes"; nothing is asked without edits.
    child<QComboBox>(&screen, "mvahead1")->setCurrentText(QString());
    // No condition is set, so both seeded requests are listed: row 0 is 12 and row 1 is 13.
    child<QPushButton>(&screen, "m_calc")->click();
    auto* results = child<widgets::data_grid>(&screen, "SSDBGrid2");
    ASSERT_EQ(results->row_count(), 2);
    auto* tabs = child<QTabWidget>(&screen, "SSTab1");
    // Opens the list page, picks a row and returns to the entry page. The row has to be picked
    // after the page opens, because opening puts the list on the request shown, and it is the
    // return that loads the chosen request or asks first.
    auto look_at_list = [&](int row) {
        tabs->setCurrentIndex(2);
        results->set_current(row, QStringLiteral("serial"));
        tabs->setCurrentIndex(0);
    };
    lines->set_text(1, QStringLiteral("quantity_ok"), QStringLiteral("2"));
    prompts.questions.clear();
    // One reply for the one question expected.
    prompts.answers = {false};
    look_at_list(1);
    ASSERT_EQ(prompts.questions, QStringList{drop});
    // "No" keeps both the request and the typed quantity, although the list already stands on the
    // other row.
    EXPECT_EQ(screen.shown_serial(), 12);
    EXPECT_EQ(lines->text(1, QStringLiteral("quantity_ok")), QStringLiteral("2"));
    // Leaving the screen asks its own question; "no" keeps it open.
    prompts.answers = {false};
    // Only asks whether the screen may close; the same edits are still there for the next step.
    EXPECT_FALSE(screen.may_close_at_exit());
    EXPECT_EQ(prompts.questions.back(), close);
    prompts.answers = {true};
    look_at_list(1);
    EXPECT_EQ(screen.shown_serial(), 13);
    // The edits went with request 12, and request 13 starts out clean.
    EXPECT_FALSE(screen.has_unsaved_edits());
    // From here on there are no edits, so neither the change of request nor the exit may ask
    // anything.
    prompts.questions.clear();
    look_at_list(0);
    EXPECT_EQ(screen.shown_serial(), 12);
    EXPECT_TRUE(screen.may_close_at_exit());
    EXPECT_TRUE(prompts.questions.isEmpty());
    // Through all the typing, copying and dropping above, nothing reached the database.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 12 AND quantity_ok = 0")), 3);
}

// Runs the fixture's tests on both back-ends. The tests further down in this source are included
// as well, since GoogleTest combines tests and parameters at start and not in the order they are
// written.
ZAVLIN_BOTH_BACKENDS(goods_request_view_test);

}  // namespace

// Opened on a row of the cartable's answered or sent list about the request, the answer box
// shows that row's answer; the row of another request brings nothing.
TEST_P(goods_request_view_test, a_row_already_answered_brings_its_answer_into_the_box) {
    // Such a row is there to be looked at: it carries an answer text and can no longer be
    // answered.
    cartable_link::item answered = item;
    answered.answerable = false;
    answered.answer = QStringLiteral("تحويل شد");
    // The view is opened on request 12 in both cases, and the answer text is expected for the row
    // about 12 and for the row about 13 alike.
    const struct {
        qint64 document;
        const char* shown;
    } cases[] = {{12, "تحويل شد"}, {13, "تحويل شد"}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.document);
        cartable_link::item row = answered;
        row.document = x.document;
        stock::stock_request_view view(session, 12, row);
        EXPECT_EQ(child<QPlainTextEdit>(&view, "mpasokh")->toPlainText(), QString::fromUtf8(x.shown));
    }
}

// Opened by another opener while the cartable stands on a row: the request asked for is shown
// with the row's answer, whatever document the row is about; a row about another document, or of
// another kind, lets nothing be saved.
TEST_P(goods_request_view_test, opened_elsewhere_the_review_takes_the_cartables_current_row) {
    stock::register_stock_screens();
    current_session() = session;
    // The first case is the one that saves: the row is about the request shown, has the right kind
    // and is still open. The others differ in document, kind or openness, and the last shows that
    // an open row about another request is not enough.
    const struct {
        qint64 document;
        int kind;
        bool answerable;
        const char* answer;
        const char* shown;
        bool saves;
    } cases[] = {{12, 20, true, "", "", true},
                 {13, 20, false, "تحويل شد", "تحويل شد", false},
                 {12, 24, false, "ارسال شد", "ارسال شد", false},
                 {13, 20, true, "", "", false}};
    for (const auto& x : cases) {
        // Document and kind in one number: 12 and 20 give 1220, 12 and 24 give 1224. Both rows
        // about request 13 give 1320.
        SCOPED_TRACE(x.document * 100 + x.kind);
        cartable_link::item row = item;
        row.document = x.document;
        row.kind = x.kind;
        row.answerable = x.answerable;
        row.answer = QString::fromUtf8(x.answer);
        // The row is captured by value, because the source stays installed after this pass of the
        // loop has ended. Unlike an item handed over, it is merely the cartable's current row.
        cartable_link::set_selection_source([row] { return std::optional<cartable_link::item>(row); });
        std::unique_ptr<QWidget> w(screen_registry::create_on(QStringLiteral("stock_request_view"), 12));
        auto* view = qobject_cast<stock::stock_request_view*>(w.get());
        ASSERT_TRUE(view);
        // The serial asked for wins here, even over a row about request 13. With an item handed
        // over it is the other way round.
        EXPECT_EQ(view->shown_serial(), 12);
        EXPECT_EQ(child<QPlainTextEdit>(view, "mpasokh")->toPlainText(), QString::fromUtf8(x.shown));
        // Taken anew in each pass, because the first case does change the database.
        const QStringList before = test_db::snapshot(conn());
        view->show();
        child<QCheckBox>(view, "ok")->click();
        child<QPushButton>(view, "m_save")->click();
        // The window closes whether or not anything was saved, so the closing alone does not tell
        // the user's answer was stored; the comparison below does.
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(test_db::snapshot(conn()) != before, x.saves);
    }
    // Source, shared context and session all outlive this test unless they are cleared. The
    // windows are already gone, each destroyed at the end of its pass.
    cartable_link::set_selection_source({});
    stock::open_cartable_context().reset();
    current_session() = session_state{};
}

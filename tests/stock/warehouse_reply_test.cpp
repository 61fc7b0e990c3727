// The answer to a warehouse document's referral, on both back-ends: the reply tab follows the
// cartable item the screen was opened from, the marks fill the answer, the checks keep the screen
// open, and a sent answer reaches the referral, the item, the sender and the audit in one go.

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "../masterdata/masterdata_fixture.h"
#include "library/cartable_link.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "stock/warehouse_document_view.h"
#include "stock/warehouse_referral_reply.h"
#include "test_db.h"

using documents::slip_kind;

namespace {

// Drives the receipt's review screen and the tables behind it through one referral. SetUp seeds
// receipt 7, its referral and inbox item 40, then puts that item into the shared cartable context.
// The screen takes no item as an argument, so each test arranges the context, directly or through
// the cartable link, before it builds a view. Results are read from the widgets, from the
// collected prompts and by counting rows that match exact column values.
class warehouse_reply_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it uses the connection.
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"),
                QStringLiteral("stock_part"), QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("file_person"), QStringLiteral("stock_stock"), QStringLiteral("dabir_auto_arja"),
                QStringLiteral("dabir_inbox"), QStringLiteral("dabir_carbar_control"), QStringLiteral("pictures"),
                QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("tables_status"),
                QStringLiteral("stock_carbar_control")});
        c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, company, \"date\") VALUES "
                              "(7, 1, 1, '1403/02/10')"));
        c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, part, radif, i_quantity, "
                              "quantity) VALUES (7, 1, 1, 'P1', 0, 1, 1)"));
        // The two referrals differ only in no: 18 goes with the receipt, 19 with the issue of the
        // same serial. An answer saved without regard to the kind would change both rows.
        c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, inbox, faras, mahal) VALUES "
                              "(7, 18, 1, 40, 'مدير', 'انباردار'), (7, 19, 1, 40, 'مدير', 'انباردار')"));
        // Item 41 belongs to company 2 on purpose. Company 1's highest number is 40, so its next
        // item must be 41; numbering across companies would give 42.
        c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, no, company, girandeh, faras) VALUES "
                              "(40, 7, '18', 1, 'انباردار', 'مدير'), (41, 1, '18', 2, 'x', 'y')"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 4;
        session.user_name = QStringLiteral("انباردار");
        session.today = QStringLiteral("1403/05/02");
        // The subject has a blank at each end, and the answer item is later expected with the
        // subject trimmed. The empty answer and the closing 0 make this an item still to be
        // answered.
        stock::open_cartable_context() = stock::cartable_context{7, 40, QStringLiteral(" بررسي "),
                                                                 QStringLiteral("مدير"), QStringLiteral("رسيد انبار"),
                                                                 QString(), 0};
    }
    // The context outlives the fixture, so it is emptied here; otherwise the next test could start
    // with this one's item.
    void TearDown() override {
        stock::open_cartable_context().reset();
        test_db::backend_test::TearDown();
    }
    int count(const char* table, const QString& where) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }
    session_state session;
    scripted_prompts prompts;
};

TEST_P(warehouse_reply_test, the_reply_follows_the_cartable_item_and_reaches_the_sender) {
    const auto ctx = stock::open_cartable_context();
    EXPECT_TRUE(stock::reply_allowed(ctx, slip_kind::receipt, 7));
    EXPECT_FALSE(stock::reply_allowed(ctx, slip_kind::issue, 7));
    EXPECT_FALSE(stock::reply_allowed(ctx, slip_kind::receipt, 8));
    // A copy is changed, so the shared context keeps tab 0 and the view built below can still
    // answer.
    auto answered = ctx;
    answered->tab = 1;
    EXPECT_FALSE(stock::reply_allowed(answered, slip_kind::receipt, 7));
    EXPECT_FALSE(stock::reply_allowed(std::nullopt, slip_kind::receipt, 7));

    // Allocated with new because WA_DeleteOnClose makes Qt delete the view when it closes, which
    // must not happen to a local object.
    auto* view = new stock::warehouse_document_view(session, slip_kind::receipt, 7);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
    // Opened from the item about it: the viewing is recorded.
    EXPECT_EQ(count("dabir_carbar_control",
                    QStringLiteral("amal = 'رويت' AND attach = ' رسيد انبار به شماره سريال  7 ارجاع شده از مدير'")),
              1);
    auto* ok = view->findChild<QCheckBox*>(QStringLiteral("ok"));
    auto* not_ok = view->findChild<QCheckBox*>(QStringLiteral("not_ok"));
    auto* answer = view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"));
    auto* save = view->findChild<QPushButton*>(QStringLiteral("m_save"));
    ASSERT_TRUE(ok && not_ok && answer && save);
    EXPECT_TRUE(save->isEnabled());

    // The marks exclude each other: the second click clears ok and puts the refusal text in the
    // box. Clicking not_ok again removes mark and text, which leaves the unmarked state the next
    // save needs.
    ok->click();
    not_ok->click();
    EXPECT_FALSE(ok->isChecked());
    EXPECT_EQ(answer->toPlainText(), QStringLiteral("عدم تاييد سند"));
    not_ok->click();
    EXPECT_EQ(answer->toPlainText(), QString());

    // Neither mark: refused, the screen stays.
    save->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0], QStringLiteral(" گزينه تاييد سند و يا عدم تاييد سند بايد انتخاب گردد \r\r  ثبت "
                                                  "امكان پذير نيست"));
    EXPECT_TRUE(view->isVisible());

    ok->click();
    // Typed after the mark is set, since marking writes its own text into the box. The outer
    // blanks must be gone from the stored answer.
    answer->setPlainText(QStringLiteral(" موجودي کنترل شد "));
    // Deletion on close may still be pending when the click returns. The guard turns null once the
    // view is gone, so both a deleted and a hidden view pass.
    QPointer<QWidget> guard(view);
    save->click();
    // Still the one message from the refused save, so the accepted one raised none.
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(!guard || !guard->isVisible());  // the screen closes after the answer

    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("no = 18 AND ok = 1 AND pasokh = 'موجودي کنترل شد' AND "
                                                      "person_pasokh = 'انباردار' AND return_date = '1403/05/02'")),
              1);
    EXPECT_EQ(count("dabir_auto_arja", QStringLiteral("no = 19 AND pasokh = ''")), 1);  // the issue's referral stays
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("serial = 40 AND pasokh = 'موجودي کنترل شد'")), 1);
    // The answer item goes to the sender under the company's next inbox number.
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("serial = 41 AND company = 1 AND girandeh = 'مدير' AND faras = "
                                                  "'انباردار' AND mozoh = 'بررسي' AND olaviat = 'فوري' AND aghdam = "
                                                  "'رسيد انبار به شماره سريال 7 پاسخ داده شد ' AND pasokh2 = "
                                                  "'موجودي کنترل شد'")),
              1);
    // The texts are compared exactly: the audit has two blanks before the serial, the inbox item
    // only one.
    EXPECT_EQ(count("dabir_carbar_control",
                    QStringLiteral("amal = 'پاسخ' AND attach = ' رسيد انبار به شماره سريال  7 ارسال شده از مدير'")),
              1);
}

TEST_P(warehouse_reply_test, without_an_item_to_answer_the_reply_stays_disabled_and_nothing_is_written) {
    // Set before the view is built; tab 1 alone is enough to disable saving, although document and
    // kind still match.
    stock::open_cartable_context()->tab = 1;
    stock::open_cartable_context()->pasokh = QStringLiteral("قبلا پاسخ داده شد");
    {
        stock::warehouse_document_view view(session, slip_kind::receipt, 7);
        EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
        EXPECT_EQ(view.findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(),
                  QStringLiteral("قبلا پاسخ داده شد"));
    }
    stock::open_cartable_context().reset();
    stock::warehouse_document_view view(session, slip_kind::receipt, 7);
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled());
    EXPECT_EQ(count("dabir_carbar_control", QStringLiteral("amal = 'رويت'")), 1);  // the first opening only
    // Item 40 is company 1's only row, so no answer item was added.
    EXPECT_EQ(count("dabir_inbox", QStringLiteral("company = 1")), 1);
}

// Opened from a row of the cartable's answered or sent list, the review shows the answer already
// given and cannot answer again; from a row to answer, the box starts empty.
TEST_P(warehouse_reply_test, a_row_already_answered_shows_its_answer) {
    // Emptied so that the item can only come from the hand-over below.
    stock::open_cartable_context().reset();
    stock::register_stock_screens();
    // Creating a screen by name passes no session, so the shared one is filled first. It is
    // cleared at the end because it holds this test's connection.
    current_session() = session;
    // The answered row goes first, so the second pass also shows that its text does not linger in
    // the box.
    for (bool answerable : {false, true}) {
        SCOPED_TRACE(answerable);
        cartable_link::item item;
        item.inbox = 40;
        item.document = 7;
        item.kind = 18;
        item.kind_text = QStringLiteral("رسيد انبار");
        item.sender = QStringLiteral("مدير");
        item.answerable = answerable;
        item.answer = answerable ? QString() : QStringLiteral("سند تاييد شد");
        // The hand-over has to precede the creation of the screen, which shows the item's answer
        // as soon as it is built.
        cartable_link::hand_over(item);
        std::unique_ptr<QWidget> view(screen_registry::create_on(QStringLiteral("stock_resid_view"), 7));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("mpasokh"))->toPlainText(), item.answer);
        EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("m_save"))->isEnabled(), answerable);
    }
    current_session() = session_state{};
}

// GoogleTest runs a TEST_P body only for an instantiated suite.
ZAVLIN_BOTH_BACKENDS(warehouse_reply_test);

}  // namespace

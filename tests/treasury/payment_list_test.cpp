// The treasury list of an invoice opens the cash screens on the document of the chosen row, beside
// the list (which blocks nothing), and moves an open cash screen to the next row chosen; each of its
// four buttons is the clerk's way into one cash or cheque screen, under that screen's right; on both
// back-ends.

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_nagad.h"
#include "test_db.h"
#include "treasury/cash/cash_screen.h"
#include "treasury_fixture.h"

namespace {

class payment_list_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
        treasury_test::sign_in(session, conn(), {QStringLiteral("MENU_NAGAD_SANAD_RES_NAGAD")});
        treasury::register_cash_screens();
        // Three cash receipts settle invoice F1; the list shows them in date order.
        treasury::cash_store store(treasury_test::context(conn()));
        for (int seed : {1, 2, 3}) store.save(treasury_test::sample_cash(treasury::cash_receipt_kind, seed), {}, {});
    }
    void TearDown() override {
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("nagad_sanad_res_nagad")) opened << w;
        for (const QPointer<QWidget>& w : opened) delete w.data();
        current_session() = session_state{};
        test_db::backend_test::TearDown();
    }
    static treasury::cash_screen* open_receipts() {
        return dynamic_cast<treasury::cash_screen*>(find_open_screen(QStringLiteral("nagad_sanad_res_nagad")));
    }
    // The screens the list opens work in the program's session.
    session_state& session = current_session();
    scripted_prompts said;
};

}  // namespace

TEST_P(payment_list_test, a_cash_button_opens_the_document_of_the_chosen_row) {
    sales::sale_nagad list(session, QStringLiteral("F1"));
    auto* grid = list.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_EQ(grid->row_count(), 3);
    auto* receipt = list.findChild<QPushButton*>(QStringLiteral("SSDBCommand1"));

    // The first of three, not the last one the screen would open from its menu.
    grid->set_current(0, QStringLiteral("serial"));
    receipt->click();
    treasury::cash_screen* screen = open_receipts();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shown_serial(), 1);

    // The screen already open comes to the front and keeps its document.
    grid->set_current(1, QStringLiteral("serial"));
    receipt->click();
    EXPECT_EQ(open_receipts(), screen);
    EXPECT_EQ(screen->shown_serial(), 1);

    // Without the right nothing opens and nothing moves.
    session.rights.clear();
    grid->set_current(2, QStringLiteral("serial"));
    receipt->click();
    EXPECT_EQ(screen->shown_serial(), 1);
    EXPECT_TRUE(said.errors.isEmpty());
}

TEST_P(payment_list_test, an_empty_list_opens_the_last_document) {
    sales::sale_nagad list(session, QStringLiteral("F9"));
    ASSERT_EQ(list.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"))->row_count(), 0);
    list.findChild<QPushButton*>(QStringLiteral("SSDBCommand1"))->click();
    ASSERT_NE(open_receipts(), nullptr);
    EXPECT_EQ(open_receipts()->shown_serial(), 3);
}

// The sales invoice's list and the purchase invoice's list name their buttons apart; each button
// opens its own screen for a holder of that screen's right and nothing for anyone else.
TEST_P(payment_list_test, each_button_opens_its_screen_under_its_right) {
    struct way {
        const char* screen;
        const char* right;
        const char* caption;
        const char* sales_button;
        const char* purchase_button;
    };
    const way ways[] = {
        {"nagad_sanad_res_nagad", "MENU_NAGAD_SANAD_RES_NAGAD", "دريافت نقدي", "SSDBCommand1", "SSCommand3"},
        {"nagad_sanad_pay_nagad", "MENU_NAGAD_SANAD_PAY_NAGAD", "پرداخت نقدي", "SSCommand3", "SSDBCommand1"},
        {"nagad_sanad_res_check", "MENU_NAGAD_SANAD_RES_CHECK", "دريافت چك", "SSCommand1", "SSCommand2"},
        {"nagad_sanad_pay_check", "MENU_NAGAD_SANAD_PAY_CHECK", "پرداخت چك", "SSCommand2", "SSCommand1"},
    };
    // Stand-ins that only carry the screen's name: the wiring is what is tried here.
    for (const way& w : ways)
        screen_registry::add(QString::fromLatin1(w.screen), [name = QString::fromLatin1(w.screen)](QWidget*) {
            auto* stand_in = new QWidget;
            stand_in->setObjectName(name);
            return stand_in;
        });
    auto close_all = [&] {
        for (const way& w : ways) delete find_open_screen(QString::fromLatin1(w.screen));
    };
    for (const bool purchase : {false, true}) {
        sales::sale_nagad list(session, QStringLiteral("F1"), nullptr, {0, 0, purchase});
        for (const way& w : ways) {
            SCOPED_TRACE(std::string(w.screen) + (purchase ? " from the purchase list" : " from the sales list"));
            const QString screen = QString::fromLatin1(w.screen);
            auto* button = list.findChild<QPushButton*>(QString::fromLatin1(purchase ? w.purchase_button : w.sales_button));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(w.caption));

            // Every right but this screen's own opens nothing.
            session.rights.clear();
            for (const way& other : ways)
                if (&other != &w) session.rights.insert(QString::fromLatin1(other.right));
            button->click();
            EXPECT_EQ(find_open_screen(screen), nullptr);

            session.rights = {QString::fromLatin1(w.right)};
            button->click();
            EXPECT_NE(find_open_screen(screen), nullptr);
            close_all();
        }
    }
    EXPECT_TRUE(said.errors.isEmpty());
    for (const way& w : ways) screen_registry::remove(QString::fromLatin1(w.screen));
}

ZAVLIN_BOTH_BACKENDS(payment_list_test);

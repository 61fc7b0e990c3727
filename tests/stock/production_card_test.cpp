// The production card: its reading by sheet number with the names of its product, warehouses,
// centre, project and machine, on both back-ends; the view's marks, costs and blank card; and the
// buttons of the warehouse review screens to their production card and trade document, with their
// refusals.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/masked_edit.h"
#include "platform/widgets/widget_messages.h"
#include "stock/production_card_queries.h"
#include "stock/tolid_generate_view.h"
#include "stock/warehouse_document_view.h"
#include "test_db.h"

namespace {

// Gives each test one item, warehouses, a centre, projects and a machine for company 1, to which
// the cards of add_card refer by code. The session points to the test's connection, so screens
// built from it read the same tables.
class production_card_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("tolid_generate"), QStringLiteral("tolid_machine"), QStringLiteral("stock_part"),
                QStringLiteral("stock_stock"), QStringLiteral("center"), QStringLiteral("projeh"),
                QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"), QStringLiteral("stock_book_serial"),
                QStringLiteral("stock_setup"), QStringLiteral("stock_sanad_save"), QStringLiteral("file_person"),
                QStringLiteral("dabir_auto_arja"), QStringLiteral("sale_book")});
        // The item's name is stored with blanks around it, as is that of project 3 below. The card
        // must show both trimmed.
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("  محصول الف "));
        // Warehouse 1 exists in both companies under different names, so a name looked up without
        // the company could come out wrong. Project 4 has two rows in company 1, which makes its
        // code ambiguous.
        c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('1', 'انبار محصول', 1), "
                              "('2', 'انبار پرت', 1), ('1', 'انبار ديگر', 2)"));
        c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('7', 'مونتاژ', 1)"));
        c.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('3', ' پروژه سه ', 1), "
                              "('4', 'يک', 1), ('4', 'دو', 1)"));
        c.exec(QStringLiteral("INSERT INTO tolid_machine (serial, name, company) VALUES (5, 'پرس', 1)"));
        session.conn = &c;
        session.company = 1;
    }

    // A card of company 1 numbered `serial` with sheet number `tolid`; `extra` sets further
    // columns ("projeh = '0'").
    void add_card(qint64 serial, qint64 tolid, const QString& extra = {}, int company = 1) {
        // The fixed values matter to the tests: choice 1 and final 1 give the first mark and the
        // final picture, control_red is set and control_green is not, and the costs 1234.5 and 0
        // test rounding and the empty display. Only serial, sheet number and company are bound.
        conn().exec(QStringLiteral(
                        "INSERT INTO tolid_generate (serial, tolid, company, part, stock, stock_pert, center, projeh, "
                        "machine, \"date\", expire_date, lot_number, quantity, pert, gharar, attach, description, "
                        "standard, tamam, choice, \"final\", batel, control_red, control_green) VALUES "
                        "(?, ?, ?, 'P1', '1', '2', '7', '3', 5, '1403/02/10', '1405/02/10', 'LOT-1', 120, 3, "
                        "'G-9', ' remark ', ' short ', 1234.5, 0, 1, 1, 0, 1, 0)"),
                    {serial, tolid, company});
        // The extra text goes into the UPDATE as it stands, so it must be a valid SET list with
        // its own quotes. The condition names serial and company, so a card of the same number in
        // another company keeps its values.
        if (!extra.isEmpty())
            conn().exec(QStringLiteral("UPDATE tolid_generate SET %1 WHERE serial = ? AND company = ?").arg(extra),
                        {serial, company});
    }

    session_state session;
};

TEST_P(production_card_test, a_card_reads_by_its_sheet_number_with_its_names) {
    db::connection& c = conn();
    add_card(1, 1);
    add_card(2, 2, QStringLiteral("projeh = '4', machine = 0, center = '0', tamam = 9876543.5"));
    add_card(3, 3, QStringLiteral("projeh = '0', machine = 8"));
    add_card(1, 1, QStringLiteral("quantity = 99"), 2);  // another company's card of the same number

    // The arguments are the company and the sheet number. Company 2 also has a card 1, with
    // quantity 99, so reading 120 shows that the company is part of the search.
    const auto p = stock::load_production_card(c, 1, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->quantity, 120);
    EXPECT_EQ(p->part_name, QStringLiteral("محصول الف"));
    EXPECT_EQ(p->stock_name, QStringLiteral("انبار محصول"));
    EXPECT_EQ(p->stock_pert_name, QStringLiteral("انبار پرت"));
    EXPECT_EQ(p->center_name, QStringLiteral("مونتاژ"));
    EXPECT_EQ(p->projeh_name, QStringLiteral("پروژه سه"));
    EXPECT_EQ(p->machine_name, QStringLiteral("پرس"));
    EXPECT_EQ(p->attach, QStringLiteral("remark"));
    // 1234.5 becomes 1,235, where rounding half to even would give 1,234. Card 2 has 9876543.5,
    // which becomes 9,876,544.
    EXPECT_EQ(p->standard, QStringLiteral("1,235"));  // whole units, half away from zero
    EXPECT_EQ(p->tamam, QString());                   // a cost of 0 shows nothing

    // A project code with two rows, an unset machine and an unset centre give empty names.
    const auto q = stock::load_production_card(c, 1, 2);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->projeh_name, QString());
    EXPECT_EQ(q->machine_name, QString());
    EXPECT_EQ(q->center_name, QString());
    EXPECT_EQ(q->tamam, QStringLiteral("9,876,544"));
    // Project '0' and a machine with no row.
    const auto r = stock::load_production_card(c, 1, 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->projeh_name, QString());
    EXPECT_EQ(r->machine_name, QString());

    // A number with no card gives an empty result and not a blank card; the blank one is the
    // view's work. Card 2 exists in company 1 only, so asking company 2 for it is answered with
    // no.
    EXPECT_FALSE(stock::load_production_card(c, 1, 4));
    EXPECT_TRUE(stock::production_card_exists(c, 1, 3));
    EXPECT_FALSE(stock::production_card_exists(c, 1, 4));
    EXPECT_FALSE(stock::production_card_exists(c, 2, 2));
}

// Builds the view on three numbers: card 1 with the default marks, card 2 with choice 3 and not
// final, and number 9, which has no card. The boxes are found by object name, so renaming one in
// the view makes the search return null here.
TEST_P(production_card_test, the_view_shows_marks_and_costs_and_a_blank_card_for_no_card) {
    add_card(1, 1);
    add_card(2, 2, QStringLiteral("choice = 3, \"final\" = 0"));
    auto box = [](QWidget& w, const char* n) { return w.findChild<QLineEdit*>(QString::fromLatin1(n)); };
    auto check = [](QWidget& w, const char* n) { return w.findChild<QCheckBox*>(QString::fromLatin1(n)); };

    stock::tolid_generate_view v(session, 1);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("كارت توليد & توليد"));
    EXPECT_EQ(v.shown_tolid(), 1);
    EXPECT_EQ(box(v, "mquantity")->text(), QStringLiteral("120"));
    EXPECT_EQ(box(v, "part_list")->text(), QStringLiteral("محصول الف"));
    EXPECT_EQ(box(v, "mstandard")->text(), QStringLiteral("1,235"));
    EXPECT_EQ(box(v, "mtamam")->text(), QString());
    EXPECT_EQ(box(v, "Text1")->text(), QString());
    EXPECT_TRUE(check(v, "Check1")->isChecked());
    EXPECT_FALSE(check(v, "Check2")->isChecked());
    EXPECT_TRUE(check(v, "mcontrol_red")->isChecked());
    EXPECT_FALSE(check(v, "mcontrol_green")->isChecked());
    // The final state is a picture: 2 of the shared list for a final card, 3 otherwise.
    const auto final_picture = [](QWidget& w) {
        return widgets::shown_list_picture(w.findChild<QPushButton*>(QStringLiteral("final"))).number;
    };
    EXPECT_EQ(final_picture(v), 2);
    EXPECT_TRUE(box(v, "mquantity")->isReadOnly());

    stock::tolid_generate_view other(session, 2);  // choice 3: neither mark; not final
    EXPECT_FALSE(check(other, "Check1")->isChecked() || check(other, "Check2")->isChecked());
    EXPECT_EQ(final_picture(other), 3);

    // With no card the view reports sheet number 0 and not the 9 asked for. Its dates show the
    // empty mask and its fields are disabled, whereas the quantity of a shown card is read-only.
    stock::tolid_generate_view blank(session, 9);
    EXPECT_EQ(blank.shown_tolid(), 0);
    EXPECT_EQ(box(blank, "MDATE")->text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(box(blank, "mexpire_date")->text(), QStringLiteral("    /  /  "));
    EXPECT_EQ(box(blank, "part_list")->text(), QString());
    EXPECT_FALSE(box(blank, "mquantity")->isEnabled());
    EXPECT_FALSE(check(blank, "mbatel")->isEnabled());
    EXPECT_FALSE(blank.findChild<QPlainTextEdit*>(QStringLiteral("Mattach"))->isEnabled());
}

// The number boxes take only what the number filter lets through, with a beep for the rest, and
// stay as they are; the expiry date is checked on leaving and a wrong one keeps the focus.
TEST_P(production_card_test, the_card_filters_number_keys_and_checks_the_expiry_date_on_leaving) {
    // Month 13 and day 40 make the stored expiry date wrong from the start, so leaving the box
    // fails without any typing.
    add_card(1, 1, QStringLiteral("expire_date = '1405/13/40'"));
    scripted_prompts said;
    int beeps = 0;
    // The hook replaces the beep by a counter. It refers to the local variable and outlives this
    // block if left in place, so it is taken out again once the number boxes are done.
    widgets::set_beep_hook([&] { ++beeps; });
    stock::tolid_generate_view v(session, 1);
    for (const char* name : {"mtolid", "mquantity", "mpert"}) {
        SCOPED_TRACE(name);
        auto* b = v.findChild<QLineEdit*>(QString::fromLatin1(name));
        const QString before = b->text();
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        beeps = 0;
        // The letter is stopped by the filter with one beep. The digit passes the filter, so the
        // count stays at 1, but the text still does not change because the box is read-only.
        QApplication::sendEvent(b, &letter);
        EXPECT_EQ(beeps, 1);
        QApplication::sendEvent(b, &digit);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(b->text(), before);
    }
    widgets::set_beep_hook({});
    auto* expire = v.findChild<widgets::masked_edit*>(QStringLiteral("mexpire_date"));
    ASSERT_NE(expire, nullptr);
    // leave() returns false when the box may not be left and gives one message. After the date is
    // corrected it returns true and the message count stays at 1.
    EXPECT_FALSE(expire->leave());
    EXPECT_EQ(said.messages.size(), 1);
    expire->setText(QStringLiteral("1405/02/10"));
    EXPECT_TRUE(expire->leave());
    EXPECT_EQ(said.messages.size(), 1);
}

TEST_P(production_card_test, the_warehouse_screens_open_the_card_only_when_it_exists_and_may_be_seen) {
    db::connection& c = conn();
    // The button opens the card through the registered screens and the program-wide session, so
    // both are set up before the first click.
    stock::register_stock_screens();
    current_session() = session;
    add_card(4, 4);
    // Receipt 1 points to card 4, which exists, and receipt 2 to card 6, which is added only
    // further down. Until then receipt 2 gives the message about a missing card, even with the
    // right.
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, company, \"date\", tolid) VALUES "
                          "(1, 1, 1, '1403/02/10', 4), (2, 1, 1, '1403/02/10', 6)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, part, radif, i_quantity, quantity) "
                          "VALUES (1, 1, 1, 'P1', 0, 1, 1), (2, 1, 1, 'P1', 0, 1, 1)"));
    scripted_prompts prompts;
    const QString no_access = QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    struct {
        qint64 document;
        bool right;
        QString message;  // empty: the card opens
    } cases[] = {
        {2, true, QStringLiteral(" اين شماره کارت توليد وجود ندارد ")},
        {1, false, no_access},
        {1, true, QString()},
    };
    for (const auto& k : cases) {
        prompts.messages.clear();
        session.rights.clear();
        if (k.right) session.rights.insert(QStringLiteral("MENU_AMKAN_ROYAT"));
        stock::warehouse_document_view v(session, documents::slip_kind::receipt, k.document);
        v.findChild<QPushButton*>(QStringLiteral("SSCommand4"))->click();
        QWidget* card = find_open_screen(QStringLiteral("tolid_generate_view"));
        if (k.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages.isEmpty());
            ASSERT_TRUE(card);
            EXPECT_EQ(static_cast<stock::tolid_generate_view*>(card)->shown_tolid(), 4);
            // The open card is found through a program-wide search, so it is deleted here. Left
            // open, it would be found again by the second half of the test and would hide which
            // receipt opened it.
            delete card;
        } else {
            ASSERT_EQ(prompts.messages.size(), 1) << k.document;
            EXPECT_EQ(prompts.messages[0], k.message);
            EXPECT_FALSE(card);
        }
    }

    // Opened from one receipt and then from another, the open card comes to the front and keeps
    // the first one's.
    add_card(6, 6);
    for (const qint64 document : {1, 2}) {
        stock::warehouse_document_view v(session, documents::slip_kind::receipt, document);
        v.findChild<QPushButton*>(QStringLiteral("SSCommand4"))->click();
    }
    // Widgets released with deleteLater go only when their event is handled. Sending those events
    // now makes sure that the search below finds a card that is still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* card = find_open_screen(QStringLiteral("tolid_generate_view"));
    ASSERT_TRUE(card);
    EXPECT_EQ(static_cast<stock::tolid_generate_view*>(card)->shown_tolid(), 4);
    delete card;
    // The program-wide session holds a pointer to this test's connection, so it is emptied before
    // the test ends.
    current_session() = session_state{};
}

// The receipt stores the linked number and a kind, and the trade document is looked up by both.
// Kind 0 leads to no_sanad 2 in sale_book and kind 1 to no_sanad 7. Number 3 exists under both, so
// receipts 1 and 2 differ by kind alone; number 9 exists only under no_sanad 1, so receipt 3 finds
// nothing.
TEST_P(production_card_test, the_trade_document_button_checks_the_linked_kind_and_the_right) {
    db::connection& c = conn();
    // Receipt 1 was written for purchase invoice 3, receipt 2 for sales return 3, receipt 3 for
    // purchase invoice 9, which is not there (a sales invoice has that serial).
    c.exec(QStringLiteral("INSERT INTO stock_book (serial, no_sanad, company, \"date\", kharid_zavlin, "
                          "no_kharid_zavlin) VALUES (1, 1, 1, '1403/02/10', 3, 0), (2, 1, 1, '1403/02/10', 3, 1), "
                          "(3, 1, 1, '1403/02/10', 9, 0)"));
    c.exec(QStringLiteral("INSERT INTO stock_book_radif (serial, no_sanad, company, part, radif, i_quantity, quantity) "
                          "VALUES (1, 1, 1, 'P1', 0, 1, 1), (2, 1, 1, 'P1', 0, 1, 1), (3, 1, 1, 'P1', 0, 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (3, 2, 1), (3, 7, 1), (9, 1, 1)"));
    scripted_prompts prompts;
    const QString no_access = QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    struct {
        qint64 document;
        bool right;
        QString message, notice;
    } cases[] = {
        {3, true, QStringLiteral(" اين شماره سند وجود ندارد "), {}},
        {1, false, no_access, {}},
        {1, true, {}, QStringLiteral("صفحه «فاكتور خريد» هنوز در دسترس نيست")},
        {2, true, {}, QStringLiteral("صفحه «مرجوعي فروش» هنوز در دسترس نيست")},
    };
    for (const auto& k : cases) {
        prompts.messages.clear();
        prompts.notices.clear();
        session.rights.clear();
        if (k.right) session.rights.insert(QStringLiteral("MENU_AMKAN_ROYAT"));
        stock::warehouse_document_view v(session, documents::slip_kind::receipt, k.document);
        v.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
        // Whole lists are compared, so an additional message fails the test as well. A refusal
        // must leave the notices empty, and an opening must leave the messages empty.
        EXPECT_EQ(prompts.messages, k.message.isEmpty() ? QStringList() : QStringList{k.message}) << k.document;
        EXPECT_EQ(prompts.notices, k.notice.isEmpty() ? QStringList() : QStringList{k.notice}) << k.document;
    }
}

ZAVLIN_BOTH_BACKENDS(production_card_test);

}  // namespace

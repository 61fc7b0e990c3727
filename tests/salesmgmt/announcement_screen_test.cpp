// The announcement editors driven offscreen on both back-ends: the screen opens on the last
// announcement, a faulty row is refused with its row and text, a new announcement is saved under
// the next serial, the copy tool fills every row, and a save over another user's change asks.
// The bulk and raw-material price changes and the credit approval on their screens.

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "salesmgmt/announcement_screen.h"
#include "salesmgmt/credit_screens.h"
#include "salesmgmt/price_change_screens.h"
#include "salesmgmt/raw_material_screens.h"
#include "salesmgmt/sale_exchange_screens.h"
#include "grid_typing.h"
#include "keyed_stub.h"
#include "test_db.h"

namespace {

using salesmgmt::announcement_kind;

class announcement_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("sale_price"), QStringLiteral("sale_takhfif"), QStringLiteral("stock_part"),
                QStringLiteral("file_person"), QStringLiteral("sale_visitor"), QStringLiteral("sale_carbar_control"),
                QStringLiteral("list_group"), QStringLiteral("stock_part_mix"), QStringLiteral("tables_status")});
        c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, price, company) VALUES "
                              "('P1', 'پيچ', 'عدد', 1, 1, 1000, 1), ('P2', 'مهره', 'عدد', 1, 1, 250, 1),"
                              " ('P3', 'واشر', 'عدد', 1, 0, 10, 1)"));
        c.exec(QStringLiteral("INSERT INTO sale_price (company, serial, radif, date, person, person_sale, batel, fori,"
                              " part, fee, date1, date2, quantity1, quantity2, onvan, tasviyeh) VALUES"
                              " (1, 1, 1, '1403/02/01', '', '', 0, 0, 'P1', 1200, '    /  /  ', '    /  /  ', 0, 0, '', ''),"
                              " (1, 2, 1, '1403/03/01', '', '', 0, 1, 'P2', 300, '1403/03/01', '1403/03/31', 1, 10, '', '')"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(announcement_screen_test, opens_on_the_last_refuses_faulty_rows_and_saves_the_next_serial) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    widgets::data_grid* grid = screen.rows_grid();
    EXPECT_EQ(screen.shown_serial(), 2);
    ASSERT_EQ(grid->row_count(), 1);
    EXPECT_EQ(grid->text(0, QStringLiteral("name")), QStringLiteral("مهره"));
    EXPECT_TRUE(screen.findChild<QCheckBox*>(QStringLiteral("mfori"))->isChecked());

    // A new announcement keeps the date and the rows; a second row without a price is refused.
    screen.button("m_append")->click();
    grid->add_row({QStringLiteral("P1"), QStringLiteral("پيچ"), QString(), QString(), QString(), QString(), QString()});
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral("خطا در خط 2\r في وارد نشده است . "));
    EXPECT_EQ(grid->current_row(), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price")), 2);

    grid->set_text(1, QStringLiteral("fee"), QStringLiteral("1,500"));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.shown_serial(), 3);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("serial = 3")), 2);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"),
                                     QStringLiteral("serial = 3 AND part = 'P1' AND fee = 1500")),
              1);

    // The row copy writes the current row's values into every row.
    said.answers = {true};
    grid->set_current(1, QStringLiteral("fee"));
    screen.copy_row_to_all();
    EXPECT_EQ(grid->text(0, QStringLiteral("fee")), QStringLiteral("1500"));

    // Navigation by serial; the delete renumbers and shows the announcement now under the serial.
    screen.button("m_first")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("P2"));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("serial = 3")), 0);
}

// The sales title and settlement kind take no typed characters.
TEST_P(announcement_screen_test, title_and_settlement_take_no_typed_characters) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    for (const char* name : {"monvan", "mtasviyeh"}) {
        auto* box = screen.findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->setEditText(QString());
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(box, &key);
        EXPECT_EQ(box->currentText(), QString()) << name;
    }
    // The buyers' lists show the code captioned as a serial and the name, the person's kind hidden.
    for (const char* name : {"person_list", "person_list1"}) {
        auto* buyer = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(buyer, nullptr) << name;
        EXPECT_EQ(buyer->list().column(QStringLiteral("serial"))->caption, QStringLiteral("سريال"));
        EXPECT_EQ(buyer->list().column(QStringLiteral("name"))->caption, QStringLiteral("نام"));
        EXPECT_FALSE(buyer->list().column(QStringLiteral("no_person"))->visible);
        EXPECT_EQ(buyer->list().column(QStringLiteral("char_name")), nullptr);
    }
}

// Each line keeps the number of its grid row: a blank row left between two lines still counts.
TEST_P(announcement_screen_test, lines_are_numbered_by_their_grid_rows) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    widgets::data_grid* grid = screen.rows_grid();
    screen.button("m_append")->click();
    grid->add_row(QStringList(grid->column_count(), QString()));
    grid->add_row({QStringLiteral("P1"), QStringLiteral("پيچ"), QStringLiteral("900"), QString(), QString(), QString(),
                   QString()});
    screen.button("m_update")->click();
    ASSERT_EQ(screen.shown_serial(), 3) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"),
                                     QStringLiteral("serial = 3 AND part = 'P2' AND radif = 1")),
              1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"),
                                     QStringLiteral("serial = 3 AND part = 'P1' AND radif = 3")),
              1);
}

TEST_P(announcement_screen_test, a_save_over_another_users_change_asks_first) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    screen.rows_grid()->set_text(0, QStringLiteral("fee"), QStringLiteral("350"));
    conn().exec(QStringLiteral("UPDATE sale_price SET fee = 320 WHERE serial = 2"));
    said.answers = {false};
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("fee = 320")), 1);
    // Yes: the screen's announcement replaces the one the other user changed, under its serial;
    // no second announcement of the same items is made.
    said.answers = {true};
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price")), 2);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 350")), 1);
    EXPECT_EQ(screen.shown_serial(), 2);

    // Deleted by another user, who then stored a new announcement under its serial: nothing is
    // written, and the user is told to read the announcement again.
    screen.rows_grid()->set_text(0, QStringLiteral("fee"), QStringLiteral("380"));
    salesmgmt::announcement_store other(conn(), 1, announcement_kind::price,
                                        rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE"),
                                                      QStringLiteral("MENU_SALE_DELETEABLE")}));
    const salesmgmt::activity_user them{2, QStringLiteral("ديگري")};
    salesmgmt::announcement theirs = *other.read(2);
    other.remove(other.identity(2), them);
    theirs.lines[0].fee = QStringLiteral("390");
    ASSERT_EQ(other.save_new(theirs, them), 2);
    said.messages.clear();
    said.answers = {true};
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(),
              QStringLiteral(" سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا سند را مجددا فراخواني نماييد "));
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price")), 2);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 390")), 1);
}

// A wrong date left in the search page's range is no part of the announcement: the save stores
// the announcement; a wrong date of the announcement itself is still refused.
TEST_P(announcement_screen_test, a_wrong_date_in_the_search_range_does_not_stop_the_save) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    screen.show();
    auto* search_from = screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("mdate1"));
    ASSERT_TRUE(search_from);
    search_from->set_date_text(QStringLiteral("1403/13/40"));
    screen.rows_grid()->set_text(0, QStringLiteral("fee"), QStringLiteral("350"));
    screen.button("m_update")->click();
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(u'|').toStdString();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("serial = 2 AND fee = 350")), 1);

    screen.rows_grid()->set_text(0, QStringLiteral("date2"), QStringLiteral("1403/13/40"));
    screen.rows_grid()->set_text(0, QStringLiteral("fee"), QStringLiteral("360"));
    screen.button("m_update")->click();
    EXPECT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("fee = 360")), 0);
}

TEST_P(announcement_screen_test, a_delete_after_another_users_delete_removes_the_announcement_shown) {
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    ASSERT_EQ(screen.shown_serial(), 2);
    // Another user deletes announcement 1: the one shown now stands under 1.
    salesmgmt::announcement_store other(conn(), 1, announcement_kind::price,
                                        rights_guard({QStringLiteral("MENU_SALE_DELETEABLE")}));
    other.remove(other.identity(1), {1, QStringLiteral("كاربر")});
    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price")), 0);
}

// With a search list filled, the buttons still step by serial (one above or below the one
// shown), not through the listed announcements. Back on the search tab, the list stands on the
// announcement shown; when it is not listed, on the last line if the current line's serial is
// below the shown one, else on the first.
TEST_P(announcement_screen_test, navigation_steps_by_serial_and_the_search_list_follows_the_one_shown) {
    conn().exec(QStringLiteral("INSERT INTO sale_price (company, serial, radif, date, person, person_sale, batel, fori,"
                               " part, fee, date1, date2, quantity1, quantity2, onvan, tasviyeh) VALUES"
                               " (1, 3, 1, '1403/04/01', '', '', 0, 0, 'P1', 1300, '    /  /  ', '    /  /  ', 0, 0, '', ''),"
                               " (1, 4, 1, '1403/05/01', '', '', 0, 1, 'P2', 400, '    /  /  ', '    /  /  ', 0, 0, '', '')"));
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    screen.show();
    ASSERT_EQ(screen.shown_serial(), 4);
    screen.findChild<QCheckBox*>(QStringLiteral("mfori1"))->setChecked(true);
    screen.search();
    auto* list = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid4"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->row_count(), 2);  // announcements 2 and 4

    struct step {
        const char* button;
        qint64 shown;
    };
    const step steps[] = {{"m_first", 1}, {"m_next", 2}, {"m_next", 3}, {"m_next", 4}, {"m_next", 4},
                          {"m_pre", 3},   {"m_last", 4}, {"m_pre", 3},  {"m_first", 1}, {"m_pre", 1}};
    for (const step& s : steps) {
        screen.button(s.button)->click();
        EXPECT_EQ(screen.shown_serial(), s.shown) << s.button;
    }

    auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_TRUE(tabs);
    struct place {
        qint64 shown;
        int current_before;  // the list's line before the switch
        int current_after;
    };
    const place places[] = {
        {3, 0, 1},  // not listed, the current line (2) below it: the last line
        {1, 1, 0},  // not listed, the current line (4) above it: the first line
        {2, 1, 0},  // listed: its own line
        {4, 0, 1},
    };
    for (const place& p : places) {
        ASSERT_EQ(tabs->currentIndex(), 0);
        screen.button("m_first")->click();
        for (qint64 n = 1; n < p.shown; ++n) screen.button("m_next")->click();
        ASSERT_EQ(screen.shown_serial(), p.shown);
        list->set_current(p.current_before, QStringLiteral("serial"));
        tabs->setCurrentIndex(1);
        EXPECT_EQ(list->current_row(), p.current_after) << p.shown;
        // Back on the entry tab, the list's line is the announcement shown.
        tabs->setCurrentIndex(0);
        EXPECT_EQ(screen.shown_serial(), list->text(p.current_after, QStringLiteral("serial")).toLongLong()) << p.shown;
    }
    EXPECT_TRUE(said.messages.empty()) << said.messages.join(u'|').toStdString();
}

TEST_P(announcement_screen_test, a_stored_buyer_or_agent_the_lists_do_not_hold_is_shown_and_kept) {
    // A former agent (in the persons file, no longer a sales agent) and a buyer code the persons
    // list does not hold: both show, pass the leave check and are saved again as stored.
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                               " (1, 'V9', 'رضايي', 'علي', '', 1, 1)"));
    conn().exec(QStringLiteral("UPDATE sale_price SET person = 'C9', person_sale = 'V9' WHERE serial = 2"));
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    ASSERT_EQ(screen.shown_serial(), 2);
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    auto* agent = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    EXPECT_EQ(agent->currentText(), QStringLiteral("رضايي علي"));
    EXPECT_EQ(buyer->currentText(), QStringLiteral("C9"));
    EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("mperson_code_sale"))->text(), QStringLiteral("V9"));
    EXPECT_TRUE(agent->leave());
    EXPECT_TRUE(buyer->leave());
    EXPECT_TRUE(said.messages.empty());
    screen.rows_grid()->set_text(0, QStringLiteral("fee"), QStringLiteral("350"));
    screen.button("m_update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"),
                                     QStringLiteral("serial = 2 AND fee = 350 AND person = 'C9' AND person_sale = 'V9'")),
              1);
}

// A buyer (and the editor's agent) typed by hand passes only as the name last taken from the
// list, even when typing moved the list onto a person of that name; a blank box empties the code.
TEST_P(announcement_screen_test, a_person_typed_by_hand_passes_only_as_the_name_last_chosen) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                               " (1, 'C1', 'احمدي', 'علي', '', 1, 1), (1, 'C2', 'رضايي', 'حسن', '', 2, 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, 'C2', 1)"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    const QString chosen = QStringLiteral("رضايي حسن");
    salesmgmt::announcement_screen price(session, announcement_kind::price);
    salesmgmt::announcement_screen discount(session, announcement_kind::discount);
    salesmgmt::price_adding_screen adding(session);
    salesmgmt::credit_register_screen credit(session);
    struct box_case {
        QWidget* screen;
        const char* box;
        const char* code;  // the box the chosen code travels in, if any
    };
    for (const box_case& c : {box_case{&price, "person_list", "mperson_code"},
                              box_case{&price, "person_list1", "mperson_code1"},
                              box_case{&price, "person_sale_list", "mperson_code_sale"},
                              box_case{&discount, "person_list", "mperson_code"},
                              box_case{&adding, "person_list1", nullptr},
                              box_case{&credit, "person_list", nullptr}}) {
        SCOPED_TRACE(std::string(c.box) + " of " + c.screen->objectName().toStdString());
        auto* box = c.screen->findChild<widgets::lookup_combo*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        auto* code = c.code ? c.screen->findChild<QLineEdit*>(QString::fromLatin1(c.code)) : nullptr;
        if (c.code) {
            ASSERT_NE(code, nullptr);
            EXPECT_FALSE(code->isVisibleTo(c.screen));
        }
        const auto type = [box](const QString& text) {
            box->lineEdit()->setText(text);
            box->lineEdit()->setModified(true);
            emit box->lineEdit()->textEdited(text);
        };
        box->setCurrentIndex(-1);
        type(chosen);
        said.messages.clear();
        EXPECT_FALSE(box->leave());
        EXPECT_EQ(said.messages, QStringList{invalid});
        int row = -1;
        for (int i = 0; i < box->rows().record_count(); ++i)
            if (box->rows().value_at(i, QStringLiteral("serial")).toString().trimmed() == u"C2") row = i;
        ASSERT_GE(row, 0);
        box->setCurrentIndex(row);
        emit box->activated(row);
        said.messages.clear();
        EXPECT_TRUE(box->leave());
        if (code) {
            EXPECT_EQ(code->text(), QStringLiteral("C2"));
        }
        // Another name, the list's or not, is refused; the name chosen typed again passes.
        type(QStringLiteral("احمدي علي"));
        EXPECT_FALSE(box->leave());
        type(chosen);
        EXPECT_TRUE(box->leave());
        if (code) {
            EXPECT_EQ(code->text(), QStringLiteral("C2"));
        }
        type(QString());
        EXPECT_TRUE(box->leave());
        if (code) {
            EXPECT_EQ(code->text(), QString());
        }
        EXPECT_EQ(said.messages, QStringList{invalid});
    }
    // The search tab's agent passes as the row the list stands on.
    auto* agent = price.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list1"));
    agent->lineEdit()->setText(chosen);
    agent->lineEdit()->setModified(true);
    emit agent->lineEdit()->textEdited(chosen);
    EXPECT_TRUE(agent->leave());
    EXPECT_EQ(price.findChild<QLineEdit*>(QStringLiteral("mperson_code_sale1"))->text(), QStringLiteral("C2"));
}

// F9 in the editors' buyer boxes narrows their list to the names holding the words typed.
TEST_P(announcement_screen_test, the_editors_buyer_lists_narrow_on_f9) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                               " (1, 'C1', 'احمدي', 'علي', '', 1, 1), (1, 'C2', 'رضايي', 'حسن', '', 1, 1)"));
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    for (const char* name : {"person_list", "person_list1"}) {
        SCOPED_TRACE(name);
        auto* buyer = screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
        ASSERT_NE(buyer, nullptr);
        ASSERT_EQ(buyer->rows().record_count(), 2);
        buyer->setEditText(QStringLiteral("رضا حسن"));
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(buyer, &f9);
        EXPECT_EQ(buyer->rows().record_count(), 1);
        buyer->hidePopup();
        EXPECT_EQ(buyer->rows().record_count(), 2);
    }
}

TEST_P(announcement_screen_test, discount_rows_come_from_the_item_filters_and_are_checked) {
    salesmgmt::announcement_screen screen(session, announcement_kind::discount);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    screen.button("m_append")->click();
    EXPECT_EQ(screen.rows_grid()->row_count(), 1);  // a first row to type into
    screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->set_date_text(QStringLiteral("1403/04/01"));
    // A class or a mix typed that is not in its list is refused on leaving.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    auto* tabag = screen.findChild<QComboBox*>(QStringLiteral("mtabag"));
    ASSERT_TRUE(tabag && tabag->lineEdit());
    tabag->setEditText(QStringLiteral("ناموجود"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(tabag->lineEdit(), &out);
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), invalid);
    tabag->setEditText(QString());
    said.messages.clear();
    auto* mix = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_mix_list"));
    ASSERT_NE(mix, nullptr);
    mix->setEditText(QStringLiteral("ناموجود"));
    EXPECT_FALSE(mix->leave());
    EXPECT_EQ(said.messages, QStringList{invalid});
    mix->setEditText(QString());
    EXPECT_TRUE(mix->leave());
    screen.fill_rows_from_filters();
    widgets::data_grid* grid = screen.rows_grid();
    ASSERT_EQ(grid->row_count(), 2);  // P3 is not for sale
    grid->set_text(0, QStringLiteral("darsad"), QStringLiteral("5"));
    grid->set_text(0, QStringLiteral("fee"), QStringLiteral("10"));
    screen.button("m_update")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("خطا در خط 1\r مبلغ تخفيف و درصد تخفيف هر دو وارد شده است . "));
    grid->set_text(0, QStringLiteral("fee"), QString());
    grid->set_text(1, QStringLiteral("fee"), QStringLiteral("10"));
    screen.button("m_update")->click();
    EXPECT_EQ(screen.shown_serial(), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_takhfif"), QStringLiteral("darsad = 5")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("attach = ?"),
                                     {QStringLiteral(" اعلاميه تخفيف محصولات به شماره سريال 1")}),
              1);
}

TEST_P(announcement_screen_test, bulk_price_change_lists_then_changes_the_listed_prices) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                               " (1, 'C1', 'احمدي', 'علي', '', 1, 1), (1, 'C2', 'رضايي', 'حسن', '', 1, 1)"));
    salesmgmt::price_adding_screen screen(session);
    // A click on the checked direction checks the other; the two are never both clear.
    auto* up = screen.findChild<QRadioButton*>(QStringLiteral("adding1"));
    auto* down = screen.findChild<QRadioButton*>(QStringLiteral("adding2"));
    ASSERT_TRUE(up && down);
    EXPECT_TRUE(up->isChecked());
    up->click();
    EXPECT_TRUE(down->isChecked());
    EXPECT_FALSE(up->isChecked());
    down->click();
    EXPECT_TRUE(up->isChecked());
    EXPECT_FALSE(down->isChecked());
    down->click();
    EXPECT_TRUE(down->isChecked());
    down->click();
    EXPECT_TRUE(up->isChecked());
    // F9 in the buyer box narrows its list to the names holding the words typed. The list shows
    // the code captioned as a serial and the name, the person's kind hidden.
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list1"));
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ(buyer->list().column(QStringLiteral("serial"))->caption, QStringLiteral("سريال"));
    EXPECT_EQ(buyer->list().column(QStringLiteral("name"))->caption, QStringLiteral("نام"));
    EXPECT_FALSE(buyer->list().column(QStringLiteral("no_person"))->visible);
    EXPECT_EQ(buyer->list().column(QStringLiteral("char_name")), nullptr);
    const int persons = buyer->rows().record_count();
    ASSERT_GE(persons, 2);
    buyer->setEditText(QStringLiteral("رضا"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(buyer, &f9);
    EXPECT_EQ(buyer->rows().record_count(), 1);
    buyer->hidePopup();
    buyer->setEditText(QString());
    QCoreApplication::sendEvent(buyer, &f9);
    EXPECT_EQ(buyer->rows().record_count(), persons);
    buyer->hidePopup();
    screen.apply_change();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" کالايي مشخص نشده است "));
    screen.findChild<QLineEdit*>(QStringLiteral("num_part"))->setText(QStringLiteral("P2"));
    screen.select_rows();
    ASSERT_EQ(screen.rows_grid()->row_count(), 1);
    screen.findChild<QLineEdit*>(QStringLiteral("PERCENT"))->setText(QStringLiteral("10"));
    screen.findChild<QLineEdit*>(QStringLiteral("MONEY"))->setText(QStringLiteral("5"));
    said.answers = {true};
    screen.apply_change();
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("part = 'P2' AND fee = 335")), 1);
    EXPECT_EQ(masterdata_test::count(conn(), QStringLiteral("sale_price"), QStringLiteral("part = 'P1' AND fee = 1200")), 1);
}

TEST_P(announcement_screen_test, credit_approval_charges_the_holder_chosen_on_the_grid) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("sale_book"), QStringLiteral("sale_setup"),
                                       QStringLiteral("sale_control_atabar"), QStringLiteral("nagad_sanad"),
                                       QStringLiteral("nagad_sanad_factor")});
    c.exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active, atabar,"
                          " atabar2, atabar_date) VALUES (1, 'C1', 'احمدي', '', '', 1, 1, 1000, 0, '    /  /  ')"));
    c.exec(QStringLiteral("INSERT INTO sale_control_atabar (carbar, person, person_sale, company, radif) VALUES (?, 'C1',"
                          " '', 1, 1)"),
           {session.user_name});
    c.exec(QStringLiteral("INSERT INTO sale_setup (company, control_atabar) VALUES (1, 1)"));
    for (const auto& [serial, amount] : std::vector<std::pair<int, int>>{{1, 700}, {2, 400}})
        c.exec(QStringLiteral("INSERT INTO sale_book (company, serial, no_sanad, factor, date, person, person_sale,"
                              " sum_amount_f, by_pass_amount_f, by_pass, batel, tayid, money_ok, person_atabar,"
                              " person_sale_atabar) VALUES (1, ?, 1, ?, '1403/02/01', 'C1', '', ?, 0, 0, 0, 0, 0, '', '')"),
               {serial, QString::number(serial), amount});

    c.exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                          " (1, 'C2', 'رضايي', 'علي', '', 1, 1)"));

    salesmgmt::credit_approval_screen screen(session);
    // A grid column's position by its name, as designed.
    EXPECT_EQ(screen.ret_col(QStringLiteral("serial")), 7);
    EXPECT_EQ(screen.ret_col(QStringLiteral("person_sale_atabar_name")), 0);
    // F9 in the buyer box narrows its list to the names holding the words typed; closing the
    // buyer holders' list on the grid shows every buyer again.
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    auto* holders = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    ASSERT_TRUE(buyer && holders);
    ASSERT_EQ(buyer->rows().record_count(), 2);
    buyer->setEditText(QStringLiteral("رضايي"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(buyer, &f9);
    EXPECT_EQ(buyer->rows().record_count(), 1);
    EXPECT_EQ(buyer->currentText(), QStringLiteral("رضايي"));
    emit holders->closed();
    EXPECT_EQ(buyer->rows().record_count(), 2);
    EXPECT_EQ(buyer->currentText(), QStringLiteral("رضايي"));
    buyer->hidePopup();
    buyer->setEditText(QString());

    screen.list();
    widgets::data_grid* grid = screen.rows_grid();
    ASSERT_EQ(grid->row_count(), 2);
    for (int r = 0; r < 2; ++r) {
        grid->set_text(r, QStringLiteral("person_atabar_name"), QStringLiteral("احمدي"));
        grid->set_text(r, QStringLiteral("person_atabar"), QStringLiteral("C1"));
    }
    said.answers = {true};
    screen.approve();
    // 700 fits the 1,000 of credit; the 400 after it no longer does.
    EXPECT_EQ(grid->row_count(), 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_book"), QStringLiteral("tayid = 1 AND serial = 1")), 1);
}

TEST_P(announcement_screen_test, material_shares_follow_the_product_and_are_saved_whole) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("sale_mavad")});
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, tabag, company) VALUES"
                          " ('M1', 'آهن', 'كيلو', 1, 0, '', 1)"));
    c.exec(QStringLiteral("UPDATE stock_part SET tabag = 'قطعات' WHERE number = 'P2'"));
    c.exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES (15, 1, '1', 'قطعات', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_mavad (part, part_mavad, fee, company) VALUES ('P2', 'M1', 40, 1)"));

    salesmgmt::material_shares_screen screen(session);
    widgets::data_grid* products = screen.products_grid();
    widgets::data_grid* shares = screen.shares_grid();
    ASSERT_EQ(products->row_count(), 2);  // the sellable products only
    EXPECT_EQ(products->text(0, QStringLiteral("number")), QStringLiteral("P1"));
    EXPECT_EQ(shares->row_count(), 0);
    // The class narrows the products; the first one's shares show.
    screen.findChild<QComboBox*>(QStringLiteral("mtabag"))->setEditText(QStringLiteral("قطعات"));
    screen.list_products();
    ASSERT_EQ(products->row_count(), 1);
    ASSERT_EQ(shares->row_count(), 1);
    EXPECT_EQ(shares->text(0, QStringLiteral("name")), QStringLiteral("آهن"));
    EXPECT_EQ(shares->text(0, QStringLiteral("amount")), QStringLiteral("40"));
    // A click on the only product loads its materials again.
    shares->set_text(0, QStringLiteral("amount"), QStringLiteral("99"));
    emit products->clicked(products->model()->index(0, 0));
    ASSERT_EQ(shares->row_count(), 1);
    EXPECT_EQ(shares->text(0, QStringLiteral("amount")), QStringLiteral("40"));

    // A share that is no number, a share without its material and a material given twice are
    // refused with their line and nothing is written; a wholly empty row is no row.
    shares->set_text(0, QStringLiteral("amount"), QStringLiteral("4x"));
    button(screen, "m_update")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    shares->set_text(0, QStringLiteral("amount"), QStringLiteral("25.5"));
    shares->add_row({QString(), QString(), QStringLiteral("10")});
    button(screen, "m_update")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("خطا در خط 2\r كد مواد اوليه وارد نشده است . "));
    EXPECT_EQ(shares->current_row(), 1);
    shares->set_text(1, QStringLiteral("number"), QStringLiteral("M1"));
    button(screen, "m_update")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("خطا در خط 2\r مواد اوليه تكراري است . "));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_mavad"), QStringLiteral("fee = 40")), 1);
    shares->set_text(1, QStringLiteral("number"), QString());
    shares->set_text(1, QStringLiteral("amount"), QString());
    button(screen, "m_update")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_mavad")), 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_mavad"), QStringLiteral("part = 'P2' AND fee = 25.5")), 1);

    // A share of a material that is no item any more shows, so a save keeps it.
    c.exec(QStringLiteral("INSERT INTO sale_mavad (part, part_mavad, fee, company) VALUES ('P2', 'M9', 5, 1)"));
    screen.list_products();
    ASSERT_EQ(shares->row_count(), 2);
    EXPECT_EQ(shares->text(1, QStringLiteral("number")), QStringLiteral("M9"));
    button(screen, "m_update")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_mavad"), QStringLiteral("part_mavad = 'M9'")), 1);

    // Delete removes every row chosen whole at once, without a question.
    shares->add_row({QStringLiteral("P1"), QStringLiteral("پيچ"), QStringLiteral("1")});
    shares->selectionModel()->clearSelection();
    for (int r : {0, 2})
        shares->selectionModel()->select(shares->model()->index(r, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(shares, &del);
    ASSERT_EQ(shares->row_count(), 1);
    EXPECT_EQ(shares->text(0, QStringLiteral("number")), QStringLiteral("M9"));
    said.messages.clear();
    // Saving an empty share grid removes the product's shares.
    shares->clear_rows();
    button(screen, "m_update")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_mavad")), 0);
}

TEST_P(announcement_screen_test, material_price_change_rolls_into_the_listed_titles_only) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("sale_mavad")});
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, company) VALUES"
                          " ('M1', 'آهن', 'كيلو', 1, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO list_group (code, radif, number, explain, company) VALUES"
                          " (56, 1, '1', 'عمده', 1), (56, 2, '2', 'خرده', 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_mavad (part, part_mavad, fee, company) VALUES ('P1', 'M1', 40, 1)"));
    c.exec(QStringLiteral("UPDATE sale_price SET onvan = 'عمده', fee = 200000 WHERE serial = 1"));
    c.exec(QStringLiteral("INSERT INTO sale_price (company, serial, radif, date, person, person_sale, batel, fori,"
                          " part, fee, date1, date2, quantity1, quantity2, onvan, tasviyeh) VALUES"
                          " (1, 3, 1, '1403/03/01', '', '', 0, 0, 'P1', 100000, '    /  /  ', '    /  /  ', 0, 0, 'خرده', '')"));

    salesmgmt::material_price_screen screen(session);
    screen.materials_grid()->add_row({QStringLiteral("M1"), QStringLiteral("آهن"), QStringLiteral("10"), QString()});
    said.answers = {true};
    screen.apply_change();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" نام عنوان وارد نشده است . "));
    // The title list button, pressed twice, lists each title once.
    screen.all_titles();
    screen.all_titles();
    ASSERT_EQ(screen.titles_grid()->row_count(), 2);
    screen.titles_grid()->remove_row(1);
    said.answers = {true};
    screen.apply_change();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ثبت شد "));
    // 10 × 40 × 200,000 ÷ 10,000 = 8,000 more under the listed title; the other title keeps its price.
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_price"), QStringLiteral("serial = 1 AND fee = 208000")), 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_price"), QStringLiteral("serial = 3 AND fee = 100000")), 1);

    // F9 narrows both item lists to the names holding the row's name; closing the used name list,
    // and F9 on an empty name, show every item again.
    auto* by_code = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("part_list"));
    auto* by_name = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("part_list1"));
    ASSERT_TRUE(by_code && by_name);
    // The pickers' name column follows the width of the grid's.
    screen.materials_grid()->set_column_width(QStringLiteral("name"), 310);
    for (widgets::grid_drop_down* p : {by_code, by_name})
        EXPECT_EQ(p->list().column(QStringLiteral("name"))->width, 310) << p->objectName().toStdString();
    const int all = by_name->rows().record_count();
    ASSERT_GT(all, 1);
    widgets::data_grid* materials = screen.materials_grid();
    auto f9 = [materials] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(materials, &key);
    };
    materials->set_current(0, QStringLiteral("name"));
    materials->set_text(0, QStringLiteral("name"), QStringLiteral("آه"));
    f9();
    EXPECT_EQ(by_name->rows().record_count(), 1);
    EXPECT_EQ(by_code->rows().record_count(), 1);
    emit by_name->closed();
    EXPECT_EQ(by_name->rows().record_count(), all);
    f9();
    materials->set_text(0, QStringLiteral("name"), QString());
    f9();
    EXPECT_EQ(by_name->rows().record_count(), all);
    EXPECT_EQ(by_code->rows().record_count(), all);
}

// The register and the approval keep their grids' layouts in the user's layout folder: the
// designed one is written there when the user has none.
// The register's buyer box lists the code captioned as a serial and the name, the kind hidden;
// F9 narrows it to the names holding the words typed, and closing the list shows every buyer.
TEST_P(announcement_screen_test, credit_register_buyer_list_narrows_on_f9) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                               " (1, 'C1', 'احمدي', 'علي', '', 1, 1), (1, 'C2', 'رضايي', 'حسن', '', 1, 1)"));
    salesmgmt::credit_register_screen screen(session);
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    ASSERT_NE(buyer, nullptr);
    EXPECT_EQ(buyer->list().column(QStringLiteral("serial"))->caption, QStringLiteral("سريال"));
    EXPECT_EQ(buyer->list().column(QStringLiteral("name"))->caption, QStringLiteral("نام"));
    EXPECT_FALSE(buyer->list().column(QStringLiteral("no_person"))->visible);
    EXPECT_EQ(buyer->list().column(QStringLiteral("char_name")), nullptr);
    ASSERT_EQ(buyer->rows().record_count(), 2);
    buyer->setEditText(QStringLiteral("رضا"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(buyer, &f9);
    EXPECT_EQ(buyer->rows().record_count(), 1);
    EXPECT_EQ(buyer->currentText(), QStringLiteral("رضا"));
    buyer->hidePopup();
    EXPECT_EQ(buyer->rows().record_count(), 2);
}

TEST_P(announcement_screen_test, credit_register_and_approval_keep_their_grid_layouts) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_setup"),
                                            QStringLiteral("sale_control_atabar")});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    session.layout_report_folder = dir.path();
    {
        salesmgmt::credit_register_screen register_screen(session);
        salesmgmt::credit_approval_screen approval(session);
    }
    session.layout_report_folder.clear();
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("sale_atabar.grd"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("sale_atabar_set.grd"))));
}

// The grids' date cells are typed into the date mask: the digits fall into their places and a
// letter is dropped.
TEST_P(announcement_screen_test, grid_dates_are_typed_into_the_date_mask) {
    salesmgmt::announcement_screen discount(session, announcement_kind::discount);
    salesmgmt::announcement_screen price(session, announcement_kind::price);
    salesmgmt::credit_register_screen credit(session);
    for (salesmgmt::announcement_screen* screen : {&discount, &price}) screen->button("m_append")->click();
    const std::pair<widgets::data_grid*, const char*> cells[] = {{discount.rows_grid(), "date1"}, {discount.rows_grid(), "date2"},
                                                                 {price.rows_grid(), "date1"},    {price.rows_grid(), "date2"},
                                                                 {credit.rows_grid(), "date"}};
    for (const auto& [grid, column] : cells) {
        grid->window()->show();
        if (grid->row_count() == 0) grid->add_row(QStringList(grid->column_count(), QString()));
        EXPECT_EQ(test_db::key_in_cell(grid, 0, column, QStringLiteral("1403a0401")), QStringLiteral("1403/04/01"))
            << grid->window()->objectName().toStdString() << " " << column;
    }
}

// The register's person button hands the row's person to its master screen only under the
// right to that kind of person.
TEST_P(announcement_screen_test, credit_register_opens_the_rows_person_under_its_right) {
    salesmgmt::credit_register_screen screen(session);
    screen.rows_grid()->add_row({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("    /  /  "), QStringLiteral("0"),
                                 QStringLiteral("1000"), QStringLiteral("احمدي"), QStringLiteral("C1"), QStringLiteral("1")});
    screen.rows_grid()->set_current(0, QStringLiteral("person"));
    keyed_stub person(QStringLiteral("FILE_real"));
    session.rights = {QStringLiteral("MENU_FILE_UNREAL")};
    screen.open_person();
    EXPECT_TRUE(person.keys.isEmpty());
    session.rights = {QStringLiteral("MENU_FILE_REAL")};
    screen.open_person();
    ASSERT_EQ(person.keys.size(), 1);
    EXPECT_EQ(person.keys[0].toString(), QStringLiteral("C1"));
}

TEST_P(announcement_screen_test, the_person_buttons_open_the_chosen_persons_record_by_its_kind) {
    conn().exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, char_name) VALUES"
                               " (1, 'C1', 'احمدي', 'علي', '', 1, 'ا'), (1, 'C2', 'شركت البرز', '', '', 2, 'ش')"));
    conn().exec(QStringLiteral("INSERT INTO sale_visitor (company, person, no_sanad) VALUES (1, 'C2', 1)"));
    salesmgmt::announcement_screen screen(session, announcement_kind::price);
    auto* buyer = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_list"));
    auto* agent = screen.findChild<widgets::lookup_combo*>(QStringLiteral("person_sale_list"));
    ASSERT_TRUE(buyer->select_value(QStringLiteral("C1")));
    ASSERT_TRUE(agent->select_value(QStringLiteral("C2")));
    keyed_stub natural(QStringLiteral("FILE_real"));
    keyed_stub legal(QStringLiteral("FILE_unreal"));
    session.rights = {QStringLiteral("MENU_FILE_UNREAL")};
    button(screen, "SSCommand3")->click();  // a natural person, and no right to that screen
    EXPECT_TRUE(natural.keys.isEmpty());
    button(screen, "SSCommand7")->click();
    ASSERT_EQ(legal.keys.size(), 1);
    EXPECT_EQ(legal.keys[0].toString(), QStringLiteral("C2"));
    session.rights = {QStringLiteral("MENU_FILE_REAL"), QStringLiteral("MENU_FILE_UNREAL")};
    button(screen, "SSCommand3")->click();
    ASSERT_EQ(natural.keys.size(), 1);
    EXPECT_EQ(natural.keys[0].toString(), QStringLiteral("C1"));
    // No buyer chosen: the legal persons' screen, on no person.
    delete find_open_screen(QStringLiteral("FILE_unreal"));
    buyer->setCurrentIndex(-1);
    buyer->setEditText(QString());
    button(screen, "SSCommand3")->click();
    ASSERT_EQ(legal.keys.size(), 2);
    EXPECT_FALSE(legal.keys[1].isValid());
}

TEST_P(announcement_screen_test, credit_control_is_saved_whole_and_checked_line_by_line) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("sale_control_atabar"), QStringLiteral("carbar")});
    c.exec(QStringLiteral("INSERT INTO file_person (company, serial, family, name, laghab, no_person, active) VALUES"
                          " (1, 'C1', 'احمدي', 'علي', '', 1, 1), (1, 'V1', 'رضايي', '', '', 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO sale_control_atabar (carbar, person, person_sale, company, radif) VALUES"
                          " ('مريم', 'C1', '', 1, 3), ('مريم', 'X9', 'V1', 1, 0), ('ديگر', 'C1', '', 2, 0)"));

    salesmgmt::credit_control_screen screen(session);
    widgets::data_grid* grid = screen.rows_grid();
    ASSERT_EQ(grid->row_count(), 2);
    EXPECT_EQ(grid->text(0, QStringLiteral("person_name")), QStringLiteral("احمدي علي"));
    // A buyer no longer on file keeps its code with an empty name.
    EXPECT_EQ(grid->text(1, QStringLiteral("person_name")), QString());
    EXPECT_EQ(grid->text(1, QStringLiteral("person_sale_name")), QStringLiteral("رضايي"));

    // A line naming nobody is refused before its missing user; then a line without a user.
    grid->add_row({QStringLiteral("مريم"), QString(), QString(), QString(), QString()});
    button(screen, "Command1")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("نام خريدار و يا نام بازارياب بايد وارد شود ."));
    grid->set_text(2, QStringLiteral("carbar"), QString());
    grid->set_text(2, QStringLiteral("person_sale_name"), QStringLiteral("رضايي"));
    grid->set_text(2, QStringLiteral("person_sale"), QStringLiteral("V1"));
    button(screen, "Command1")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("نام كاربر وارد نشده است ."));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar")), 3);

    // The save replaces the company's set (radif 0) and leaves the other company's rows; a user
    // who may not change sales data is refused and nothing changes.
    grid->set_text(2, QStringLiteral("carbar"), QStringLiteral("رضا"));
    // A wholly blank line among them is refused like any line naming nobody; the blank last row,
    // where a new line is typed, is no line.
    grid->insert_row(1);
    button(screen, "Command1")->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral("نام خريدار و يا نام بازارياب بايد وارد شود ."));
    EXPECT_EQ(grid->current_row(), 1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("radif = 3")), 1);
    grid->remove_row(1);
    grid->add_row(QStringList(grid->column_count(), QString()));
    const QSet<QString> granted = session.rights;
    session.rights.clear();
    button(screen, "Command1")->click();
    EXPECT_EQ(said.messages.back(), rights_guard::no_right_message());
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("radif = 3")), 1);
    session.rights = granted;
    button(screen, "Command1")->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral("ذخيره شد"));
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("company = 1 AND radif = 0")), 3);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"),
                                     QStringLiteral("carbar = ? AND person = '' AND person_sale = 'V1'"), {QStringLiteral("رضا")}),
              1);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("company = 2")), 1);

    // Another user's save in between is not overwritten unasked.
    c.exec(QStringLiteral("DELETE FROM sale_control_atabar WHERE carbar = ?"), {QStringLiteral("رضا")});
    grid->remove_row(0);
    said.answers = {false};
    button(screen, "Command1")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("company = 1")), 2);
    said.answers = {true};
    button(screen, "Command1")->click();
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("company = 1")), 2);
    EXPECT_EQ(masterdata_test::count(c, QStringLiteral("sale_control_atabar"), QStringLiteral("company = 1 AND person_sale = 'V1'")), 2);
}

// The Delete key of the lines grids: a key pressed in a cell (the cell selected) keeps its line,
// and the lines chosen whole by their header go at once, with no question of the key's own (on
// the credit control only "حذف رديف" asks).
TEST_P(announcement_screen_test, the_delete_key_drops_only_the_lines_chosen_whole_and_asks_nothing) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_mavad"), QStringLiteral("sale_control_atabar"),
                                            QStringLiteral("carbar")});
    salesmgmt::material_shares_screen shares(session);
    salesmgmt::material_price_screen prices(session);
    salesmgmt::credit_control_screen control(session);
    const struct {
        const char* what;
        widgets::data_grid* grid;
    } grids[] = {{"sale_MAVAD materials", shares.shares_grid()},
                 {"sale_price_add materials", prices.materials_grid()},
                 {"sale_price_add titles", prices.titles_grid()},
                 {"sale_atabar_control", control.rows_grid()}};
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    for (const auto& g : grids) {
        SCOPED_TRACE(g.what);
        widgets::data_grid* grid = g.grid;
        grid->clear_rows();
        for (const char* t : {"A", "B", "C"}) {
            grid->add_row(QStringList(grid->column_count(), QString()));
            grid->set_text(grid->row_count() - 1, grid->column_names().first(), QString::fromLatin1(t));
        }
        said.questions.clear();
        grid->set_current(1, grid->column_names().first());
        grid->selectionModel()->select(grid->currentIndex(), QItemSelectionModel::ClearAndSelect);
        QCoreApplication::sendEvent(grid, &del);
        EXPECT_EQ(grid->row_count(), 3);
        emit grid->verticalHeader()->sectionPressed(0);
        QCoreApplication::sendEvent(grid, &del);
        ASSERT_EQ(grid->row_count(), 2);
        EXPECT_EQ(grid->text(0, grid->column_names().first()), QStringLiteral("B"));
        EXPECT_TRUE(said.questions.isEmpty());
    }
}

// The sales settings' export and import screens: a range written to the chosen folder and read
// back as new invoices; a cancelled choice does nothing.
TEST_P(announcement_screen_test, the_exchange_screens_write_a_range_and_read_it_back) {
    masterdata_test::create_tables(conn(), {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif")});
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, person, final) VALUES (1, 1, 4, "
                               "'00001', 1)"));
    conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part) VALUES (1, 1, 4, "
                               "1, 'P1')"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    salesmgmt::sale_exchange_screen out(session, salesmgmt::sale_exchange_kind::export_range);
    EXPECT_EQ(out.objectName(), QStringLiteral("sale_export"));
    out.findChild<QLineEdit*>(QStringLiteral("mserial1"))->setText(QStringLiteral("4"));
    button(out, "SSCommand1")->click();
    out.choose = [] { return QString(); };
    button(out, "update")->click();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("sale_book4_4.xml"))));
    out.choose = [&folder] { return folder.path(); };
    button(out, "update")->click();
    const QString books = QDir(folder.path()).filePath(QStringLiteral("sale_book4_4.xml"));
    EXPECT_TRUE(QFileInfo::exists(books));

    salesmgmt::sale_exchange_screen in(session, salesmgmt::sale_exchange_kind::import_files);
    in.choose = [&books] { return books; };
    said.answers = {true};
    button(in, "update")->click();
    EXPECT_EQ(masterdata_test::count(conn(), "sale_book", "serial = 5 AND final = 0 AND person = '00001'"), 1);
    EXPECT_EQ(masterdata_test::count(conn(), "sale_book_radif", "serial = 5 AND part = 'P1'"), 1);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u'|').toStdString();
}

ZAVLIN_BOTH_BACKENDS(announcement_screen_test);

}  // namespace

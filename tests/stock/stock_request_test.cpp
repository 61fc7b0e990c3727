// The goods request entry screen driven offscreen on both back-ends: a request typed with a blank
// grid row, refused without a unit, saved from the company's first request number, changed and
// saved again, found by its number, browsed under the user's request control, and deleted with
// renumbering; an approved request cannot be saved again.

#include "stock/stock_request.h"
#include "stock/stock_request_ok.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "../masterdata/masterdata_fixture.h"
#include "documents/request/request_lines.h"
#include "documents/request/request_search_panel.h"
#include "grid_typing.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_line_lists.h"
#include "stock/goods_request_control_screen.h"
#include "stock/goods_request_queries.h"
#include "test_db.h"

namespace {

using test_db::type_cell;

// Sets up a company with two active items, two requesters, two units and a user who may save and
// delete. The tests build the screens on this session and read what the user is told from the
// recorded prompts, so no dialog waits for an answer.
class stock_request_test : public test_db::backend_test {
protected:
    void SetUp() override {
        sales::install_line_lookups();  // as the program installs it at start
        test_db::backend_test::SetUp();
        // The base SetUp may skip the test, but a skip ends only that function. Without this
        // return the lines below would go on to use the connection.
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"), QStringLiteral("stock_part"),
                QStringLiteral("stock_setup"), QStringLiteral("gharar_sanad"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("stock_carbar_control"), QStringLiteral("pictures"), QStringLiteral("sale_book"),
                QStringLiteral("stock_book_radif"), QStringLiteral("stock_control_request"),
                QStringLiteral("control_request"), QStringLiteral("stock_request_person"), QStringLiteral("list_group"),
                QStringLiteral("dabir_auto_arja"), QStringLiteral("center"), QStringLiteral("projeh"),
                QStringLiteral("center_setup"), QStringLiteral("projeh_setup"), QStringLiteral("file_person"),
                QStringLiteral("tables_status"), QStringLiteral("carbar"),
                QStringLiteral("person_person"), QStringLiteral("center_collection"),
                QStringLiteral("projeh_collection"), QStringLiteral("gharar_collection")});
        masterdata_test::add_item(c, QStringLiteral("P1"), QStringLiteral("پيچ"));
        masterdata_test::add_item(c, QStringLiteral("P2"), QStringLiteral("مهره"));
        // The items are made usable on the stock side here. Items a test adds later are not
        // covered by this UPDATE, so a test that wants them in the line lists has to set the two
        // flags again.
        c.exec(QStringLiteral("UPDATE stock_part SET active = 1, active_stock = 1"));
        // The first request of the company gets number 500, and add_new_date 2 makes a new request
        // start with today's date. The tests that save into an empty table rely on the 500.
        c.exec(QStringLiteral("INSERT INTO stock_setup (company, first_request, add_new_date) VALUES (1, 500, 2)"));
        c.exec(QStringLiteral("INSERT INTO stock_request_person (person, person_name, company) VALUES "
                              "('1', 'رضايي', 1), ('2', 'احمدي', 1)"));
        // The rows of list_group with code 22 are what the unit box offers, hence the two entries
        // counted in the first test. Code 94, used further down, fills the list of the first
        // attribute.
        c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                              "('1', 'توليد', 22, 1, ''), ('2', 'اداري', 22, 1, '')"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 3;
        session.user_name = QStringLiteral("انباردار");
        session.today = QStringLiteral("1403/05/02");
        // The right to send a request to referral and the right to view linked documents are left
        // out on purpose for the tests that check their refusals.
        session.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"),
                          QStringLiteral("MENU_STOCK_CARBAR")};
    }
    static QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static QComboBox* combo(QWidget& w, const char* name) { return w.findChild<QComboBox*>(QString::fromLatin1(name)); }
    qint64 count(const char* table, const QString& where) {
        return masterdata_test::count(conn(), QString::fromLatin1(table), where);
    }
    session_state session;
    // Collects messages, notices and errors for the length of one test, and the answers put into
    // it reply to the screens' questions. It is not emptied between steps, so tests clear a list
    // or remember its size before they count.
    scripted_prompts said;
};

// Runs one screen through the life of a request. The steps build on each other: the numbers 500
// and 501, the count of stored lines and the recorded messages all carry over from the step
// before.
TEST_P(stock_request_test, a_request_typed_saved_changed_found_and_deleted) {
    stock::stock_request_screen screen(session);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("0"));
    ASSERT_EQ(combo(screen, "person_list_vahead")->count(), 2);
    EXPECT_EQ(combo(screen, "mvahead")->count(), 2);
    // The label stays hidden while the user has no row in the request control. The control test
    // below checks the opposite.
    EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("mstock_control_request"))->isHidden());

    screen.button("m_append")->click();
    // The setting proposes today's date for a new request.
    EXPECT_EQ(screen.findChild<widgets::jalali_date_edit*>(QStringLiteral("MDATE"))->date_text(),
              QStringLiteral("1403/05/02"));
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_NE(lines, nullptr);
    // A typed text cell takes no more than its stored column holds.
    const std::pair<const char*, int> lengths[] = {
        {"part", 20}, {"center", 5}, {"gharar", 20}, {"description", 100}, {"dish_serial", 50}};
    for (const auto& [column, length] : lengths)
        EXPECT_EQ(lines->column(QString::fromLatin1(column)).max_length, length) << column;
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    // The quantity is rounded to two decimals as the cell is left, so 2.346 becomes 2.35. The sum
    // is built from the rounded values: 2.35 + 1,000 = 1,002.35.
    type_cell(lines, 0, "quantity", QStringLiteral("2.346"));
    EXPECT_EQ(lines->text(0, QStringLiteral("quantity")), QStringLiteral("2.35"));
    // Row 1 is left blank between two filled ones. The save skips it but keeps the numbering by
    // grid position, which the stored line numbers 1 and 3 show further down.
    type_cell(lines, 2, "part", QStringLiteral("P2"));
    type_cell(lines, 2, "quantity", QStringLiteral("1,000"));
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("sum_quantity"))->text(), QStringLiteral("1,002.35"));
    combo(screen, "person_list_vahead")->setCurrentText(QStringLiteral("رضايي"));

    // No unit: refused, nothing written.
    screen.button("m_update")->click();
    // The requester is filled in but the unit is not. The refusal must come before anything is
    // written, so the table is still empty after it.
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود .... ثبت امكان پذير نيست "));
    EXPECT_EQ(count("stock_request", QStringLiteral("1 = 1")), 0);

    combo(screen, "mvahead")->setCurrentText(QStringLiteral("توليد"));
    box(screen, "mname_driver")->setText(QStringLiteral("کريمي"));
    screen.button("m_update")->click();
    // The count is still the 1 of the refusal above, so this save gave no message. The recorded
    // texts are printed only if the check fails.
    ASSERT_EQ(said.messages.size(), 1) << said.messages.join(u' ').toStdString() << said.errors.join(u' ').toStdString();
    // The company's first request takes the first request number of the settings.
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("500"));
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::shown);
    EXPECT_EQ(count("stock_request", QStringLiteral("serial = 500 AND vahead = 'توليد' AND name_person = 'رضايي' AND "
                                                    "name_driver = 'کريمي' AND tayid = 0")),
              1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 500 AND radif = 1 AND quantity = 2.35")), 1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 500 AND radif = 3 AND quantity = 1000")), 1);
    EXPECT_EQ(lines->row_count(), 2);  // shown again one row per stored line, no blank row
    EXPECT_EQ(screen.findChild<widgets::data_grid*>(QStringLiteral("history"))->row_count(), 1);

    // Changed and saved again in place.
    type_cell(lines, 2, "part", QStringLiteral("P2"));
    type_cell(lines, 2, "quantity", QStringLiteral("4"));
    screen.button("m_update")->click();
    // The second save replaces or adds lines of the same request: two were stored, one was typed
    // at row 2, so there are three. The save is recorded once under its first action, and the
    // change appears once in the user log.
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 500")), 3);
    EXPECT_EQ(count("stock_sanad_save", QStringLiteral("no_sanad = 9 AND sanad = 500 AND amal = 'ثبت'")), 1);
    EXPECT_EQ(count("stock_carbar_control", QStringLiteral("amal = 'بروزآوري' AND attach = ' درخواست كالا شماره 500'")),
              1);

    // A second request, then the first found by its number.
    screen.button("m_append")->click();
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    type_cell(lines, 0, "quantity", QStringLiteral("1"));
    combo(screen, "mvahead")->setCurrentText(QStringLiteral("اداري"));
    screen.button("m_update")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("501"));
    QLineEdit* find = box(screen, "mfind_sanad");
    find->show();
    find->setText(QStringLiteral("500"));
    // The signal is sent by hand, as if the box had been left or Enter pressed. A number that
    // exists is opened, while a text that is no number, such as 5x, is answered like a number
    // without a request.
    emit find->editingFinished();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("500"));
    find->show();
    find->setText(QStringLiteral("5x"));
    emit find->editingFinished();
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral(" اين شماره درخواست وجود ندارد "));

    // An approved request cannot be saved again; deleting 500 moves 501 down.
    conn().exec(QStringLiteral("UPDATE stock_request SET tayid = 1 WHERE serial = 500"));
    screen.button("m_first")->click();
    said.messages.clear();
    screen.button("m_update")->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست "));
    conn().exec(QStringLiteral("UPDATE stock_request SET tayid = 0 WHERE serial = 500"));
    screen.button("m_first")->click();
    // Deleting 500 closes the gap: 501 becomes 500 and its lines move with it. The screen then
    // shows number 500 again, but with the unit of the second request, which is how the test tells
    // the two apart.
    screen.button("m_delete")->click();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("500"));
    EXPECT_EQ(combo(screen, "mvahead")->currentText(), QStringLiteral("اداري"));
    EXPECT_EQ(count("stock_request", QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count("stock_request_radif", QStringLiteral("serial = 500")), 1);
}

// The search results of the goods requests keep their saved layout, written at opening when
// there is none and taken again when the search is cleared.
// A line offers, and takes, only the active goods the stock side uses: no service, no item closed,
// none kept out of the stock side.
// The tools tab's similar-items list shows, as it opens, the items recorded as similar to the
// current line's item, with their stock; choosing one changes nothing on the request.
// The requester and the unit pass on leaving only as last chosen from their lists (or as a shown
// request has them); another listed name typed in is refused like an unknown one.
TEST_P(stock_request_test, the_requester_and_unit_boxes_pass_only_their_last_choice) {
    // The boxes remember the last entry chosen and compare the typed text with that, not with the
    // whole list. The test goes through a typed text, a chosen one, an empty one and another
    // listed one, and then a request shown from the table.
    stock::stock_request_screen screen(session);
    screen.show();
    const QString refused = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // Enter in the edit part triggers the same check as leaving the box, so the test does not
    // depend on focus moving between offscreen windows.
    auto leave = [](QComboBox* b) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(b->lineEdit(), &enter);
    };
    struct {
        const char* box;
        QString chosen, other;
    } cases[] = {{"person_list_vahead", QStringLiteral("رضايي"), QStringLiteral("احمدي")},
                 {"mvahead", QStringLiteral("توليد"), QStringLiteral("اداري")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QComboBox* b = combo(screen, c.box);
        ASSERT_NE(b, nullptr);
        const qsizetype before = said.messages.size();
        b->setEditText(c.chosen);  // listed, but not chosen
        leave(b);
        ASSERT_EQ(said.messages.size(), before + 1);
        EXPECT_EQ(said.messages.last(), refused);
        // The activated signal is what records a choice. After it the same text passes, also with
        // a leading blank, and an empty box passes too, so the message count stays where the first
        // refusal left it.
        emit b->activated(b->findText(c.chosen));
        b->setEditText(QStringLiteral(" ") + c.chosen);
        leave(b);
        b->setEditText(QString());
        leave(b);
        EXPECT_EQ(said.messages.size(), before + 1);
        // The other name is in the list but was not the one chosen last, so it is refused. This
        // brings the count to two refusals for each box.
        b->setEditText(c.other);
        leave(b);
        EXPECT_EQ(said.messages.size(), before + 2);
        // Opening the list reads nothing again: a unit added meanwhile is not offered.
        const int count = b->count();
        conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                                   "('3', 'مالي', 22, 1, '')"));
        conn().exec(QStringLiteral("INSERT INTO stock_request_person (person, person_name, company) VALUES "
                                   "('3', 'كريمي', 1)"));
        // One row is added to the tables behind both boxes before the list is opened. The entry
        // count must stay the same, as the list was read when the screen opened. The rows are
        // removed again so that the second box starts from the same data.
        b->showPopup();
        b->hidePopup();
        EXPECT_EQ(b->count(), count);
        conn().exec(QStringLiteral("DELETE FROM list_group WHERE radif = '3'"));
        conn().exec(QStringLiteral("DELETE FROM stock_request_person WHERE person = '3'"));
    }

    // A shown request's requester and unit pass as they are.
    screen.button("m_append")->click();
    for (const auto& c : cases) {
        QComboBox* b = combo(screen, c.box);
        emit b->activated(b->findText(c.other));
        b->setCurrentText(c.other);
    }
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    type_cell(lines, 0, "quantity", QStringLiteral("1"));
    screen.button("m_update")->click();
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("500")) << said.messages.join(u'|').toStdString();
    for (const auto& c : cases) {
        // Forgetting the last choice and emptying the text removes what the steps above left
        // behind. If the boxes pass afterwards, it can only be because showing the request
        // recorded its requester and unit as chosen.
        set_last_choice(combo(screen, c.box), QString());  // as on a screen opened afresh
        combo(screen, c.box)->setEditText(QString());
    }
    screen.button("m_first")->click();
    ASSERT_EQ(combo(screen, "mvahead")->currentText(), QStringLiteral("اداري"));
    const qsizetype before = said.messages.size();
    leave(combo(screen, "person_list_vahead"));
    leave(combo(screen, "mvahead"));
    EXPECT_EQ(said.messages.size(), before);
}

// The search's item, centre, project, contract and first-attribute boxes are lists: each filters
// by the entry chosen (the item, centre and project by their codes); a typed text that is not the
// entry chosen is refused on leaving the box and by the search, which then keeps the list found.
// F9 in the item box narrows its list to the names holding the words typed.
TEST_P(stock_request_test, the_search_filters_by_the_entries_chosen_in_its_lists) {
    // Three requests with one line each are searched through five list boxes. The data are laid
    // out so that a filter finds one or two of the three, and a filter that does nothing would
    // show by finding all of them.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('10', 'تهران', 1), "
                          "('20', 'اصفهان', 1)"));
    c.exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('7', 'پل', 1), "
                          "('8', 'سد', 1)"));
    c.exec(QStringLiteral("INSERT INTO gharar_sanad (\"number\", mozoh, \"final\", company) VALUES ('G5', 'ساخت', '1', 1), "
                          "('G6', 'نصب', '1', 1)"));
    c.exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                          "('1', 'بشکه', 94, 1, ''), ('2', 'کيسه', 94, 1, '')"));
    c.exec(QStringLiteral(
        "INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, attach, company) "
        "VALUES (15, '1403/04/12', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1), (16, '1403/04/12', 'رضايي', 'توليد', "
        "0, '    /  /  ', 0, '', 1), (17, '1403/04/12', 'رضايي', 'توليد', 0, '    /  /  ', 0, '', 1)"));
    // Requests 15 and 16 share item, project, contract and attribute and differ in the centre.
    // Request 17 has the other item and shares only its centre with 15. Centre 10 thus gives 15
    // and 17, and project 7 gives 15 and 16.
    c.exec(QStringLiteral(
        "INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, center, projeh, gharar, dish, "
        "company) VALUES (15, 1, 'P1', 1, 0, '10', '7', 'G5', 'بشکه', 1), (16, 1, 'P1', 3, 0, '20', '7', 'G5', "
        "'بشکه', 1), (17, 1, 'P2', 4, 0, '10', '', '', '', 1)"));
    stock::stock_request_screen screen(session);
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_NE(results, nullptr);
    // Presses the search button and returns the serials found as one sorted text such as 15,17.
    // The order of the result grid therefore plays no part in these checks.
    auto search = [&] {
        screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
        QStringList found;
        for (int r = 0; r < results->row_count(); ++r) found << results->text(r, QStringLiteral("serial")).trimmed();
        found.sort();
        return found.join(u',');
    };
    auto list = [&](const char* name) { return screen.findChild<widgets::lookup_combo*>(QString::fromLatin1(name)); };
    // Sets the position and then sends the chosen signal, as a pick from the open list does.
    // Setting the text alone would count as typing, which is the other case tested below.
    auto choose = [&](const char* name, const QString& shown) {
        widgets::lookup_combo* box = list(name);
        const int at = box->search(shown);
        ASSERT_GE(at, 0) << name;
        box->set_position(at);
        emit box->chosen(at);
    };
    auto empty = [&](const char* name) {
        list(name)->setCurrentIndex(-1);
        list(name)->setEditText(QString());
    };
    const struct {
        const char* box;
        QString chosen;
        QString found;
    } chosen[] = {{"part_list1", QStringLiteral("مهره"), QStringLiteral("17")},
                  {"center_list1", QStringLiteral("تهران"), QStringLiteral("15,17")},
                  {"projeh_list1", QStringLiteral("پل"), QStringLiteral("15,16")},
                  {"mgharar", QStringLiteral("G5"), QStringLiteral("15,16")},
                  {"dish_list1", QStringLiteral("بشکه"), QStringLiteral("15,16")}};
    for (const auto& one : chosen) {
        ASSERT_NE(list(one.box), nullptr) << one.box;
        choose(one.box, one.chosen);
        EXPECT_EQ(list(one.box)->currentText(), one.chosen) << one.box;
        EXPECT_EQ(search(), one.found) << one.box;
        // The box is emptied before the next one is tried. Filters add up, so a leftover item
        // filter for P2 would leave nothing for project 7.
        empty(one.box);
    }

    // A text that is not the entry chosen (for the item, another item's name too): refused on
    // leaving and by the search, which keeps the requests found before.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // Each text fails in its own way. The item's text is the name of another listed item, the
    // project's is only the beginning of a listed name, and the other three are not in their
    // lists.
    const std::pair<const char*, QString> typed[] = {{"part_list1", QStringLiteral("پيچ")},
                                                     {"center_list1", QStringLiteral("شيراز")},
                                                     {"projeh_list1", QStringLiteral("پ")},
                                                     {"mgharar", QStringLiteral("G9")},
                                                     {"dish_list1", QStringLiteral("جعبه")}};
    for (const auto& [box, text] : typed) {
        // Centre 10 and project 7 together leave request 15 alone. This known result stands in the
        // grid before the wrong text is typed, so a refused search that emptied or refilled the
        // grid would be noticed.
        choose("center_list1", QStringLiteral("تهران"));
        choose("projeh_list1", QStringLiteral("پل"));
        ASSERT_EQ(search(), QStringLiteral("15")) << box;
        if (QByteArray(box) == "part_list1") choose("part_list1", QStringLiteral("مهره"));
        said.messages.clear();
        list(box)->setEditText(text);
        // The wrong text is refused twice, once on leaving and once by the search button, with one
        // message each. The search stops there, so 15 is still in the grid although the filters on
        // the screen have changed.
        EXPECT_FALSE(list(box)->leave()) << box;
        ASSERT_EQ(said.messages.size(), 1) << box;
        EXPECT_EQ(said.messages.back(), invalid) << box;
        EXPECT_EQ(search(), QStringLiteral("15")) << box;
        EXPECT_EQ(said.messages.size(), 2) << box;
        empty(box);
    }

    // F9 narrows the item list to the names holding the words typed; closing the list shows
    // every item again.
    widgets::lookup_combo* items = list("part_list1");
    ASSERT_EQ(items->rows().record_count(), 2);
    // These two letters begin the name of P2 and do not occur in that of P1, so F9 leaves one row.
    // Closing the list without a pick brings both rows back.
    items->setEditText(QStringLiteral("مه"));
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(items->lineEdit(), &f9);
    ASSERT_EQ(items->rows().record_count(), 1);
    EXPECT_EQ(items->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("P2"));
    items->hidePopup();
    EXPECT_EQ(items->rows().record_count(), 2);

    // The item picked by Enter from the narrowed list is the one searched for, and the list shows
    // every item again with the pick kept.
    empty("center_list1");
    empty("projeh_list1");
    screen.show();
    QCoreApplication::processEvents();
    items->setEditText(QStringLiteral("مه"));
    QApplication::sendEvent(items->lineEdit(), &f9);
    ASSERT_EQ(items->rows().record_count(), 1);
    ASSERT_TRUE(items->view()->isVisible());
    // The current index is set by hand and Enter is sent to the list, as a user would pick the
    // highlighted row. Position 0 of the narrowed list is P2, while in the full list P2 need not
    // be there, so the pick has to be kept by its value when the rows come back.
    items->view()->setCurrentIndex(items->model()->index(0, items->modelColumn()));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(items->view(), &enter);
    // Handles the events that the pick left waiting, so that the list has its full rows again
    // before they are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(items->rows().record_count(), 2);
    EXPECT_EQ(items->currentText(), QStringLiteral("مهره"));
    EXPECT_EQ(search(), QStringLiteral("17"));
}

// The first attribute's cell takes a listed entry as the list writes it; an unlisted text is refused.
TEST_P(stock_request_test, the_first_attribute_cell_takes_the_listed_entry) {
    // A Latin entry is used so that upper and lower case can differ. The list holds Box, and box
    // in small letters is refused.
    conn().exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                               "('1', 'Box', 94, 1, '')"));
    stock::stock_request_screen screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    auto* dishes = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("dish_list"));
    ASSERT_TRUE(lines && dishes);
    screen.button("m_append")->click();
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    lines->set_current(0, QStringLiteral("dish"));
    // Blanks around the text are dropped, so " Box  " passes and the cell then holds Box. An empty
    // text passes and stays empty. For the refused texts only the result of the check matters;
    // what the cell holds afterwards is not compared.
    const struct {
        const char* typed;
        bool taken;
        const char* cell;
    } cases[] = {{" Box  ", true, "Box"}, {"Box", true, "Box"}, {"", true, ""}, {"box", false, "box"}, {"Bag", false, "Bag"}};
    for (const auto& c : cases) {
        // The text is put into the cell first and then checked, the order in which typing does it.
        // That way the cell shows whether the check rewrote it in the list's spelling.
        lines->set_text(0, QStringLiteral("dish"), QString::fromUtf8(c.typed));
        EXPECT_EQ(dishes->validation()(QString::fromUtf8(c.typed)), c.taken) << c.typed;
        if (c.taken) {
            EXPECT_EQ(lines->text(0, QStringLiteral("dish")), QString::fromUtf8(c.cell)) << c.typed;
        }
    }
}

// Opened, the item lists' name column and each attribute list are as wide as the grid's column
// they drop from.
TEST_P(stock_request_test, the_name_and_attribute_lists_open_as_wide_as_their_grid_columns) {
    // The widths are four different numbers, so a list that took its width from the wrong column
    // would show. Both item lists drop from part_name, whose width changes from 333 to 311 between
    // them, so the width has to be read at opening and not once when the screen is built.
    stock::stock_request_screen screen(session);
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    ASSERT_NE(lines, nullptr);
    const struct {
        const char* list;
        const char* list_column;
        const char* grid_column;
        int width;
    } cases[] = {{"SSDBDropDown1", "name", "part_name", 333},
                 {"SSDBDropDown2", "name", "part_name", 311},
                 {"dish_list", "explain", "dish", 222},
                 {"dish_serial_list", "explain", "dish_serial", 144}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The attribute columns may be hidden by the company's settings. The column is made
        // visible first, so that the width given to it is the one in force.
        lines->set_column_visible(QString::fromLatin1(c.grid_column), true);
        lines->setColumnWidth(lines->column_index(QString::fromLatin1(c.grid_column)), c.width);
        auto* list = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        emit list->opened();
        const widgets::grid_column* column = list->list().column(QString::fromLatin1(c.list_column));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->width, c.width);
    }
}

// "0" in a centre, project or contract cell stands for none, but an empty contract list refuses
// every text typed into its cell.
TEST_P(stock_request_test, zero_passes_the_line_lists_but_not_an_empty_contract_list) {
    // No centre, project or contract is stored here, so the three lists are empty. For centre and
    // project the 0 passes all the same, also with blanks around it, while the contract list lets
    // only an empty cell through.
    stock::stock_request_screen screen(session);
    auto list = [&](const char* name) { return screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(name)); };
    ASSERT_TRUE(list("gharar_DropDown") && list("gharar_DropDown")->rows().empty());
    const struct {
        const char* list;
        const char* typed;
        bool taken;
    } cases[] = {{"center_DropDown", "0", true},  {"projeh_DropDown", " 0 ", true}, {"gharar_DropDown", "0", false},
                 {"gharar_DropDown", "", true},   {"gharar_DropDown", "G-1", false}};
    for (const auto& c : cases) {
        const qsizetype before = said.messages.size();
        EXPECT_EQ(list(c.list)->validation()(QString::fromLatin1(c.typed)), c.taken) << c.list << " " << c.typed;
        // A refusal gives exactly one message and a text that passes gives none, so the count is
        // compared with its size before the check.
        EXPECT_EQ(said.messages.size(), before + (c.taken ? 0 : 1)) << c.list << " " << c.typed;
    }
}

// The similar items are looked up for the item on the grid's current line, and only when the list
// opens. The line is therefore filled and made current before the opened signal is sent.
TEST_P(stock_request_test, the_similar_items_list_shows_the_current_lines_similar_items) {
    db::connection& c = conn();
    masterdata_test::create_tables(c, {QStringLiteral("stock_part_similar")});
    masterdata_test::add_item(c, QStringLiteral("P3"), QStringLiteral("واشر"));
    c.exec(QStringLiteral("INSERT INTO stock_part_similar (part, part_similar, company) VALUES ('P1', 'P3', 1)"));
    stock::stock_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    type_cell(lines, 0, "part", QStringLiteral("P1"));
    lines->set_current(0, QStringLiteral("part"));
    auto* similar = screen.findChild<widgets::lookup_combo*>(QStringLiteral("part_list_similar"));
    ASSERT_NE(similar, nullptr);
    emit similar->opened();
    ASSERT_EQ(similar->rows().record_count(), 1);
    EXPECT_EQ(similar->rows().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("P3"));
    // Opening the list must leave the request alone: still one line, and still P1 on it.
    EXPECT_EQ(lines->row_count(), 1);
    EXPECT_EQ(lines->text(0, QStringLiteral("part")), QStringLiteral("P1"));
}

TEST_P(stock_request_test, a_line_takes_only_the_active_goods_of_the_stock_side) {
    db::connection& c = conn();
    // Each of the three items fails for one reason only: S1 is marked as a service, S2 is not
    // active and S3 is not for the stock side. A filter that forgot one of these flags would let
    // exactly one of them in.
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company, active, khadamat, active_stock) VALUES "
                          "('S1', 'نصب', 'عدد', 1, 1, 1, 1), ('S2', 'قديمي', 'عدد', 1, 0, 0, 1), "
                          "('S3', 'اداري', 'عدد', 1, 1, 0, 0)"));
    stock::stock_request_screen screen(session);
    screen.button("m_append")->click();
    // The code list and the name list are two separate lists over the same items, so both are
    // checked. The codes are sorted first because the two lists may be ordered differently.
    for (const char* list : {"SSDBDropDown1", "SSDBDropDown2"}) {
        auto* d = screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(list));
        ASSERT_NE(d, nullptr) << list;
        QStringList offered;
        for (int r = 0; r < d->rows().record_count(); ++r)
            offered << d->rows().value_at(r, QStringLiteral("number")).toString().trimmed();
        offered.sort();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")})) << list;
    }
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    auto* codes = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    if (lines->row_count() == 0) lines->add_row({});
    lines->set_current(0, QStringLiteral("part"));
    // Typing a code or a name by hand must be refused for the same items that the lists leave out.
    // Otherwise a user who knows the code could still enter one.
    for (const char* code : {"S1", "S2", "S3"}) EXPECT_FALSE(codes->validate(QString::fromLatin1(code))) << code;
    for (const char* name : {"نصب", "قديمي", "اداري"}) EXPECT_FALSE(names->validate(QString::fromUtf8(name))) << name;
    // An accepted code fills in the name on the current line, so the check changes the grid as
    // well as giving an answer.
    EXPECT_TRUE(codes->validate(QStringLiteral("P2")));
    EXPECT_EQ(lines->text(0, QStringLiteral("part_name")), QStringLiteral("مهره"));
}

// The folder is set before the screen is built, because the layout file is written while the
// screen opens. The order at that moment is the saved one to which the clear button must return.
TEST_P(stock_request_test, the_search_results_keep_their_saved_layout_and_clearing_takes_it_again) {
    QTemporaryDir layouts;
    session.layout_report_folder = layouts.path();
    stock::stock_request_screen screen(session);
    const QString file = layouts.filePath(QStringLiteral("stock_request4.grd"));
    ASSERT_TRUE(QFile::exists(file));
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_NE(results, nullptr);
    const QStringList saved = results->visual_order();
    // Moves a column as a user would by dragging. The check after it makes sure that the order
    // really changed, as otherwise the comparison after clearing would prove nothing.
    results->move_column(QStringLiteral("serial"), 0);
    ASSERT_NE(results->visual_order(), saved);
    // The search tab's clear button.
    auto* search = screen.findChild<documents::request_search_panel*>();
    ASSERT_NE(search, nullptr);
    emit search->undo()->clicked();
    EXPECT_EQ(results->visual_order(), saved);
    EXPECT_EQ(results->visual_order(), saved);
    session.layout_report_folder.clear();
}

// Requests 1 and 3 belong to the unit and requester allowed to this user, 2 and 4 to another pair.
// As they alternate, a step that ignored the control would land on a neighbour that must not be
// shown.
TEST_P(stock_request_test, under_the_request_control_only_the_users_requests_are_browsed) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "company) VALUES (1, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1), "
                          "(2, '1403/01/02', 'احمدي', 'اداري', 0, '    /  /  ', 0, 1), "
                          "(3, '1403/01/03', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1), "
                          "(4, '1403/01/04', 'احمدي', 'اداري', 0, '    /  /  ', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1), (2, 1, 'P1', 1, 0, 1), (3, 1, 'P2', 1, 0, 1), (4, 1, 'P2', 1, 0, 1)"));
    // One row ties the user to one unit and one requester. It takes effect here with active at 0,
    // as the visible label and the shortened requester list show.
    c.exec(QStringLiteral("INSERT INTO stock_control_request (carbar, vahead, person, company, active) VALUES "
                          "('انباردار', 'توليد', 'رضايي', 1, 0)"));
    stock::stock_request_screen screen(session);
    EXPECT_FALSE(screen.findChild<QLabel*>(QStringLiteral("mstock_control_request"))->isHidden());
    EXPECT_EQ(combo(screen, "person_list_vahead")->count(), 1);
    // The screen opens on 3, the last request the user may see, although 4 is the last one stored.
    // Back from 3 leads to 1 and forward from 1 to 3, so number 2 is passed over both ways.
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    screen.button("m_pre")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    screen.button("m_next")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    // Another unit's request is not found by its number.
    QLineEdit* find = box(screen, "mfind_sanad");
    // Number 2 exists but lies outside the control. It is treated as not found and the screen
    // stays on 3.
    find->show();
    find->setText(QStringLiteral("2"));
    emit find->editingFinished();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));

    // The search names the controlled unit and requester: requests 1 and 3, which the buttons then walk.
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_EQ(results->row_count(), 2);
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    screen.button("m_next")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    // Cleared, the unit must be named again under the control.
    screen.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
    EXPECT_EQ(results->row_count(), 0);
    // The clearing empties the requester and the unit, under the control too.
    EXPECT_EQ(combo(screen, "mvahead1")->currentText(), QString());
    EXPECT_EQ(combo(screen, "person_list_vahead1")->currentText(), QString());
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" واحد مشخص نشده است ..... واحد بايد مشخص گردد "));

    // Opened on a named request, the screen shows it even outside the control.
    stock::stock_request_screen named(session, 4);
    EXPECT_EQ(box(named, "mserial")->text(), QStringLiteral("4"));
    // Back from a new request reads the one shown before under the control: outside it, the first
    // controlled request comes instead.
    named.button("m_append")->click();
    named.button("m_cancel")->click();
    EXPECT_EQ(box(named, "mserial")->text(), QStringLiteral("1"));
    // The same two clicks starting from an allowed request return to it. Together with the step
    // above this shows that cancel goes back to the request shown before and moves to the first
    // one only if the control forbids it.
    named.button("m_append")->click();
    named.button("m_cancel")->click();
    EXPECT_EQ(box(named, "mserial")->text(), QStringLiteral("1"));  // a controlled one stays
    named.button("m_last")->click();
    EXPECT_EQ(box(named, "mserial")->text(), QStringLiteral("3"));
    named.button("m_first")->click();
    EXPECT_EQ(box(named, "mserial")->text(), QStringLiteral("1"));
    // A named request that is gone gives way to the company's last one, outside the control too.
    stock::stock_request_screen gone(session, 9);
    EXPECT_EQ(box(gone, "mserial")->text(), QStringLiteral("4"));
}

// A deletion renumbers the later requests: the found list is searched again, so that walking it
// opens the requests it found under their new serials, never the ones that moved into the old.
TEST_P(stock_request_test, a_deletion_searches_the_found_list_again) {
    // Requests 1, 3 and 4 are of the unit searched for and 2 is of another. After 1 is deleted, 2
    // becomes 1, 3 becomes 2 and 4 becomes 3. A found list still holding the old serials would
    // open the other unit's request or a number that is gone.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "company) VALUES (1, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1), "
                          "(2, '1403/01/02', 'احمدي', 'اداري', 0, '    /  /  ', 0, 1), "
                          "(3, '1403/01/03', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1), "
                          "(4, '1403/01/04', 'احمدي', 'توليد', 0, '    /  /  ', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1), (2, 1, 'P1', 1, 0, 1), (3, 1, 'P2', 1, 0, 1), (4, 1, 'P2', 1, 0, 1)"));
    stock::stock_request_screen screen(session);
    combo(screen, "mvahead1")->setCurrentText(QStringLiteral("توليد"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_EQ(results->row_count(), 3);
    screen.button("m_first")->click();
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    // The deletion starts from the first row of the found list. The search then runs again by
    // itself and leaves two rows with the new serials 2 and 3.
    screen.button("m_delete")->click();
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral(" حذف شد "));
    ASSERT_EQ(results->row_count(), 2);
    EXPECT_EQ(results->text(0, QStringLiteral("serial")).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(results->text(1, QStringLiteral("serial")).trimmed(), QStringLiteral("3"));
    // The walk opens the two requests of the unit that are left.
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("2"));
    EXPECT_EQ(combo(screen, "mvahead")->currentText(), QStringLiteral("توليد"));
    screen.button("m_next")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    EXPECT_EQ(combo(screen, "mvahead")->currentText(), QStringLiteral("توليد"));
}

// The referral marks are check boxes holding -1 or 0, none ticked while a referral is
// unanswered; the list tab opens on the request shown; delete follows the right alone, also on
// the empty screen.
TEST_P(stock_request_test, marks_the_list_tab_and_the_delete_button_follow_the_request_shown) {
    // The steps depend on each other: the marks are read on request 3, the same request is then
    // found in the list, and deleting request 1 behind the screen's back leads to the empty screen
    // on which the delete button is tested.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "company) VALUES (1, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1), "
                          "(2, '1403/01/02', 'احمدي', 'اداري', 0, '    /  /  ', 0, 1), "
                          "(3, '1403/01/03', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1), (2, 1, 'P1', 1, 0, 1), (3, 1, 'P2', 1, 0, 1)"));
    // The three referrals of request 3 are one answered and accepted, one accepted but with a
    // blank answer, and one answered and rejected. The blank answer leaves both marks at 0,
    // although ok is stored as 1.
    c.exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, no, company, faras, mahal, pasokh, ok, zaman_arja) "
                          "VALUES (3, 20, 1, 'مدير', 'انباردار', 'تحويل شود', 1, '1403/01/03 10:00'), "
                          "(3, 20, 1, 'مدير', 'انباردار', ' ', 1, '1403/01/03 11:00'), "
                          "(3, 20, 1, 'مدير', 'انباردار', 'خير', 0, '1403/01/03 12:00')"));
    stock::stock_request_screen screen(session);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    auto* refs = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid_auto"));
    ASSERT_EQ(refs->row_count(), 3);
    EXPECT_EQ(widgets::check_box_columns(refs), (QStringList{QStringLiteral("ok"), QStringLiteral("not_ok")}));
    // A ticked box is -1 and an empty one 0. The two lists run row by row in the order of the
    // referral times, so row 1, the unanswered one, is 0 in both.
    const QStringList ok{QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0")};
    const QStringList not_ok{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-1")};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(refs->text(r, QStringLiteral("ok")), ok[r]) << r;
        EXPECT_EQ(refs->text(r, QStringLiteral("not_ok")), not_ok[r]) << r;
    }

    combo(screen, "mvahead1")->setCurrentText(QStringLiteral("توليد"));
    screen.findChild<QPushButton*>(QStringLiteral("m_calc"))->click();
    auto* results = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid5"));
    ASSERT_EQ(results->row_count(), 2);
    // The current row is put on request 1 first. Opening the list tab has to move it to row 1,
    // which holds request 3, the one shown on the screen.
    results->set_current(0, QStringLiteral("serial"));
    screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentWidget(results);
    EXPECT_EQ(results->current_row(), 1);
    screen.findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    ASSERT_EQ(box(screen, "mserial")->text(), QStringLiteral("3"));
    // A listed request deleted meanwhile: the walk leaves the screen empty.
    c.exec(QStringLiteral("DELETE FROM stock_request WHERE serial = 1"));
    c.exec(QStringLiteral("DELETE FROM stock_request_radif WHERE serial = 1"));
    screen.button("m_first")->click();
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("0"));
    // The unit goes with the request; the requester's box keeps its text, only closed.
    EXPECT_EQ(combo(screen, "mvahead")->currentText(), QString());
    EXPECT_EQ(combo(screen, "person_list_vahead")->currentText(), QStringLiteral("رضايي"));
    EXPECT_EQ(box(screen, "mperson")->text(), QString());

    // The emptied screen turns delete off until the next activation, which follows the right
    // alone; a new request turns it off.
    auto activate = [](QWidget& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(&w, &activated);
    };
    // Three states follow each other: off after the screen was emptied, on after an activation
    // because the user has the right, and off for a new request, where another activation does not
    // bring it back.
    EXPECT_FALSE(screen.button("m_delete")->isEnabled());
    activate(screen);
    EXPECT_TRUE(screen.button("m_delete")->isEnabled());
    screen.button("m_append")->click();
    EXPECT_FALSE(screen.button("m_delete")->isEnabled());
    activate(screen);
    EXPECT_FALSE(screen.button("m_delete")->isEnabled());
    screen.button("m_cancel")->click();
    // A copy of the session with company 2, which has no requests, gives an empty screen from the
    // start. The first session stays as it is for the screen already open.
    session_state other = session;
    other.company = 2;
    stock::stock_request_screen empty(other);
    EXPECT_EQ(box(empty, "mserial")->text(), QStringLiteral("0"));
    EXPECT_FALSE(empty.button("m_delete")->isEnabled());
    activate(empty);
    EXPECT_TRUE(empty.button("m_delete")->isEnabled());
    // With no request the request's fields are off; a new request opens them.
    const char* fields[] = {"MDATE", "mserial", "mvahead", "person_list_vahead", "mattach", "mbatel",
                            "mnum_distribute", "mdate_distribute", "mname_barnameh"};
    for (const char* f : fields) EXPECT_FALSE(empty.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    EXPECT_TRUE(empty.button("m_append")->isEnabled());
    empty.button("m_append")->click();
    for (const char* f : {"MDATE", "mvahead", "mattach", "mnum_distribute"})
        EXPECT_TRUE(empty.findChild<QWidget*>(QString::fromLatin1(f))->isEnabled()) << f;
    empty.button("m_cancel")->click();
    // The button is on because of the right, but no request is shown, so the click must do
    // nothing. Company 1 still has two requests, the three from above less the one removed by
    // hand.
    empty.button("m_delete")->click();  // nothing shown: nothing deleted
    EXPECT_EQ(count("stock_request", QStringLiteral("company = 1")), 2);
    // Without the delete right an activation leaves the button off. This is the counterpart to the
    // empty screen above, which had the right.
    other.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE")};
    stock::stock_request_screen without(other);
    activate(without);
    EXPECT_FALSE(without.button("m_delete")->isEnabled());
}

TEST_P(stock_request_test, the_picture_is_stored_and_removed_in_place_and_referral_needs_its_right) {
    // One request with one line is enough here: the picture belongs to the request, not to its
    // lines. It is stored under no_sanad 10 with the request's serial in sanad and as number 1.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "company) VALUES (1, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1)"));
    stock::stock_request_screen screen(session);
    ASSERT_EQ(screen.shown_serial(), 1);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto* view = screen.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
    ASSERT_NE(view, nullptr);
    view->set_image(image);
    screen.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 10 AND sanad = 1 AND radif = 1")), 1);
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ذخيره شد "));
    // Deleting takes the row out of the table and the picture off the panel in the same step,
    // without the request being read again.
    screen.findChild<QPushButton*>(QStringLiteral("picture_delete"))->click();
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 10")), 0);
    EXPECT_FALSE(view->is_displayed());

    // Referral without the right: refused with its message.
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("m_auto"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد \r\rبراي انجام اين عمل "
                                               "دسترسي لازم را نداريد"));

    // An approved request keeps its picture.
    c.exec(QStringLiteral("UPDATE stock_request SET tayid = 1"));
    stock::stock_request_screen approved(session, 1);
    approved.findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"))->set_image(image);
    approved.findChild<QPushButton*>(QStringLiteral("picture_save"))->click();
    EXPECT_EQ(said.messages.back(), QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست "));
    EXPECT_EQ(count("pictures", QStringLiteral("no_sanad = 10")), 0);
}

TEST_P(stock_request_test, the_requesters_staff_picture_is_shown_when_a_staff_record_matches) {
    // The requester is stored on the request as one text, while a staff record keeps name and
    // family apart. The test first tries a name with no staff record and then adds one, so the
    // same button gives a message and later a picture.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "company) VALUES (1, '1403/01/01', 'علي رضايي', 'توليد', 0, '    /  /  ', 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1)"));
    stock::stock_request_screen screen(session);
    auto* staff = screen.findChild<QPushButton*>(QStringLiteral("m_person"));
    ASSERT_NE(staff, nullptr);
    // No staff record by that name: said so, nothing shown.
    combo(screen, "person_list_vahead")->setCurrentText(QStringLiteral("علي رضايي"));
    staff->click();
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(said.messages.back(), QStringLiteral(" تصويري براي اين پرسنل ذخيره نگرديده است "));

    // Two staff records carry the same name in different companies. The search for company 1 has
    // to return P-9 and must not be confused by P-8.
    c.exec(QStringLiteral("INSERT INTO person_person (person, name, family, company) VALUES ('P-9', 'علي', 'رضايي', 1), "
                          "('P-8', 'علي', 'رضايي', 2)"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // A staff picture hangs on the person code and not on a request, so sanad is 0. It is found
    // under no_sanad 37. The bytes read back must be the same as the ones bound here.
    c.exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture, person) VALUES (1, 0, 37, 1, ?, "
                          "'P-9')"),
           {png});
    // The blanks around the name are dropped before it is compared. For P-8 in company 2 a staff
    // record exists but no picture, and the result is then empty.
    EXPECT_EQ(stock::requester_staff_code(c, 1, QStringLiteral(" علي رضايي ")), QStringLiteral("P-9"));
    EXPECT_EQ(stock::staff_picture(c, 1, QStringLiteral("P-9")), png);
    EXPECT_FALSE(stock::staff_picture(c, 2, QStringLiteral("P-8")));
    bool displayed = false;
    // The button opens the viewer as a modal window, and its click returns only after that window
    // closes. The timer is therefore set before the click and fires inside the viewer's own event
    // loop. It has to close the viewer, or the test would wait there without end.
    QTimer::singleShot(0, [&] {
        if (QWidget* viewer = QApplication::activeModalWidget()) {
            auto* panel = viewer->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
            displayed = viewer->objectName() == QStringLiteral("viewer_picture") && panel && panel->is_displayed();
            viewer->close();
        }
    });
    said.messages.clear();
    staff->click();
    EXPECT_TRUE(said.messages.isEmpty());
    EXPECT_TRUE(displayed) << "the staff picture in its viewer";
}

// One button is clicked three times while the conditions change around it: the linked document is
// missing, then it exists without the right, then it exists with the right. The link is read from
// serial_pish, here 7.
TEST_P(stock_request_test, the_pro_forma_button_checks_the_link_and_the_viewing_right) {
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, batel, "
                          "serial_pish, company) VALUES (1, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 7, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_radif (serial, radif, part, quantity, quantity_ok, company) VALUES "
                          "(1, 1, 'P1', 1, 0, 1)"));
    stock::stock_request_screen screen(session);
    ASSERT_EQ(box(screen, "mserial_pish")->text(), QStringLiteral("7"));
    auto* open = screen.findChild<QPushButton*>(QStringLiteral("SSCommand19"));
    ASSERT_NE(open, nullptr);
    // The linked pro-forma is missing: nothing opens.
    open->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages.back(), QStringLiteral(" اين شماره سند وجود ندارد "));
    // It exists, but the user may not view linked documents.
    c.exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, company) VALUES (7, 3, 1)"));
    open->click();
    ASSERT_EQ(said.messages.size(), 2);
    EXPECT_EQ(said.messages.back(),
              QStringLiteral(" رويت سند امكان پذير نيست \r\rبراي انجام اين عمل دسترسي لازم را نداريد"));
    // With the right, the pro-forma's review is asked for (not part of this program yet).
    session.rights.insert(QStringLiteral("MENU_AMKAN_ROYAT"));
    open->click();
    EXPECT_EQ(said.messages.size(), 2);
    ASSERT_FALSE(said.notices.empty());
    EXPECT_EQ(said.notices.back(), QStringLiteral("صفحه «پيش فاکتور» هنوز در دسترس نيست"));
}

TEST_P(stock_request_test, control_settings_are_checked_and_saved_for_the_current_user_only) {
    // The control screen has a grid of users and a grid with the restrictions of the current user.
    // The test takes it through three refused saves, one that succeeds and one where another user
    // has changed the data meanwhile.
    db::connection& c = conn();
    c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('C1', 'توليد', 1)"));
    // Two rows that the save must leave alone: the restriction of another user, and one of the
    // saved user under no_sanad 2. Both are counted again after the save.
    c.exec(QStringLiteral("INSERT INTO control_request (carbar, radif, center, projeh, gharar, company, no_sanad) VALUES "
                          "('حسابدار', 1, 'C9', '', '', 1, 1), ('انباردار', 1, '', 'P9', '', 1, 2)"));
    c.exec(QStringLiteral("INSERT INTO stock_control_request (carbar, vahead, person, company, active) VALUES "
                          "('حسابدار', 'اداري', 'احمدي', 1, 0)"));
    stock::goods_request_control_screen screen(session);
    auto* users = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    auto* limits = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    ASSERT_TRUE(users && limits);
    EXPECT_TRUE(users->refused_keys_silent()) << "a key typed into the users grid makes no sound";
    // A typed centre or project finds the first code holding the text, not only one beginning with it.
    for (const char* list : {"center_DropDown", "projeh_DropDown"})
        EXPECT_EQ(screen.findChild<widgets::grid_drop_down*>(QString::fromLatin1(list))->search_mode(),
                  widgets::lookup_combo::search_mode::contains)
            << list;
    ASSERT_EQ(users->row_count(), 1);
    EXPECT_EQ(limits->row_count(), 1);  // the restrictions of the first user
    EXPECT_EQ(limits->text(0, QStringLiteral("center")), QStringLiteral("C9"));

    // A users' row left wholly blank among the others is refused like a row without its requester;
    // the blank row being added at the end is none.
    users->add_row({QString(), QString(), QString()});
    users->add_row({QStringLiteral("رضايي"), QStringLiteral("توليد"), QStringLiteral("نگهبان")});
    users->add_row({QString(), QString(), QString()});
    limits->clear_rows();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" نام شخص درخواست کننده وارد نشده است . "));
    EXPECT_EQ(count("stock_control_request", QStringLiteral("1 = 1")), 1);
    // The rows are removed from the last to the first, because removing a lower one would shift
    // the numbers of those above it. The stored user in row 0 remains.
    users->remove_row(3);
    users->remove_row(2);
    users->remove_row(1);

    // The second row repeats the user of the first, so moving to it shows the same restriction C9.
    // Saving is refused because a user may appear only once, and giving the row another user puts
    // that right.
    users->add_row({QStringLiteral("رضايي"), QStringLiteral("توليد"), QStringLiteral("حسابدار")});
    users->set_current(1, QStringLiteral("person"));
    emit users->row_column_changed(0, QStringLiteral("person"));
    EXPECT_EQ(limits->text(0, QStringLiteral("center")), QStringLiteral("C9"));  // the same user's
    limits->clear_rows();
    said.messages.clear();
    screen.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" نام کاربر تکراري وارد شده است ..... ذخيره امكان پذير نيست "));
    users->set_text(1, QStringLiteral("carbar"), QStringLiteral("انباردار"));
    // The second user's restrictions: an unknown centre is refused by its line, then a project only.
    limits->clear_rows();
    limits->add_row({QStringLiteral("C2"), QString(), QString()});
    screen.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(said.messages.size(), 2);
    EXPECT_EQ(said.messages[1], QStringLiteral("خطا در خط 1\r مرکز ثبت نشده ميباشد "));
    // Row 0 is now blank and row 1 holds C1. The blank row is not stored but still counts, so C1
    // is saved with line number 2, as checked below.
    limits->set_text(0, QStringLiteral("center"), QString());
    limits->add_row({QStringLiteral("C1"), QString(), QString()});
    screen.findChild<QCheckBox*>(QStringLiteral("mactive"))->setChecked(true);
    screen.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(said.messages.size(), 2) << said.errors.join(u' ').toStdString();
    EXPECT_EQ(said.notices.back(), QStringLiteral(" ذخيره شد "));
    // The tick belongs to the company's control as a whole and not to one user: after the save
    // both users' rows carry active = 1.
    EXPECT_EQ(count("stock_control_request", QStringLiteral("active = 1")), 2);
    // The current user's rows replaced, a blank row keeping its position; other users' and the
    // purchase side's rows stay.
    EXPECT_EQ(count("control_request", QStringLiteral("carbar = 'انباردار' AND no_sanad = 1 AND radif = 2 AND "
                                                      "center = 'C1'")),
              1);
    EXPECT_EQ(count("control_request", QStringLiteral("carbar = 'انباردار' AND no_sanad = 1")), 1);
    EXPECT_EQ(count("control_request", QStringLiteral("carbar = 'حسابدار' AND center = 'C9'")), 1);
    EXPECT_EQ(count("control_request", QStringLiteral("no_sanad = 2")), 1);
    EXPECT_EQ(count("stock_carbar_control",
                    QStringLiteral("amal = 'بروزآوري' AND attach = ' كنترل درخواست کالا در تنظيمات انبارداري '")),
              1);

    // Another user saves meanwhile: the save asks before replacing his rows.
    c.exec(QStringLiteral("UPDATE stock_control_request SET vahead = 'انبار' WHERE carbar = 'حسابدار'"));
    said.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(count("stock_control_request", QStringLiteral("vahead = 'انبار'")), 1);
}

// "حذف رديف" removes, after its question, the users' rows chosen whole, and only those.
TEST_P(stock_request_test, the_control_screen_removes_the_chosen_users) {
    // Three users are put into the grid without saving, as only the rows of the grid matter here.
    // Rows 0 and 2 are chosen, not neighbours, so removing one must not shift the other before its
    // turn.
    stock::goods_request_control_screen screen(session);
    auto* users = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(users, nullptr);
    for (const char* name : {"رضايي", "احمدي", "كريمي"})
        users->add_row({QString::fromUtf8(name), QStringLiteral("توليد"), QString::fromUtf8(name)});
    auto* remove = screen.findChild<QPushButton*>(QStringLiteral("del_row"));
    for (int r : {0, 2})
        users->selectionModel()->select(users->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // With the answer no the grid keeps its three rows and the selection stays. The second click
    // therefore needs no new selection, only another answer.
    said.answers = {false};
    remove->click();
    EXPECT_EQ(users->row_count(), 3);
    said.answers = {true};
    remove->click();
    ASSERT_EQ(users->row_count(), 1);
    EXPECT_EQ(users->text(0, QStringLiteral("person")), QStringLiteral("احمدي"));
    // The current cell alone chooses no row: nothing goes, nothing is asked.
    users->clearSelection();
    users->set_current(0, QStringLiteral("person"));
    said.answers = {true};
    remove->click();
    EXPECT_EQ(users->row_count(), 1);
    // The prepared answer is still there, which shows that no question was asked. Looking only at
    // the row count would not tell a missing question from one answered with no.
    EXPECT_EQ(said.answers.size(), 1);
}

// A centre, project or contract group chosen below the restrictions writes its members into
// their cells from the first row, adding rows as needed; a name that is no group is refused.
TEST_P(stock_request_test, a_chosen_group_fills_the_restriction_rows_with_its_members) {
    db::connection& c = conn();
    // The members are stored out of order: C3 has line number 2, C1 has 1 and C2 has 3. The cells
    // must follow these numbers and give C1, C3, C2, neither the order of insertion nor that of
    // the codes. The third group belongs to company 2 and may not be offered.
    c.exec(QStringLiteral("INSERT INTO center_collection (serial, name, center, radif, company) VALUES "
                          "(1, 'شمال', 'C3', 2, 1), (1, 'شمال', 'C1', 1, 1), (1, 'شمال', 'C2', 3, 1), "
                          "(2, 'جنوب', 'C9', 1, 1), (3, 'غرب', 'C8', 1, 2)"));
    c.exec(QStringLiteral("INSERT INTO gharar_collection (serial, name, gharar, radif, company) VALUES "
                          "(4, 'پيمانها', 'G-7', 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_control_request (carbar, vahead, person, company, active) VALUES "
                          "('حسابدار', 'اداري', 'احمدي', 1, 0)"));
    stock::goods_request_control_screen screen(session);
    auto* limits = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid2"));
    auto* centres = screen.findChild<widgets::lookup_combo*>(QStringLiteral("collection_list_center"));
    auto* contracts = screen.findChild<widgets::lookup_combo*>(QStringLiteral("collection_list_gharar"));
    ASSERT_TRUE(limits && centres && contracts && screen.findChild<widgets::lookup_combo*>(QStringLiteral("collection_list_projeh")));
    EXPECT_EQ(centres->count(), 2);  // the company's groups, each once
    // One row with a project is there before the group is chosen. The three centres fill it and
    // two added rows, and the project in row 0 must survive.
    limits->add_row({QString(), QStringLiteral("P1"), QString()});
    ASSERT_TRUE(centres->set_position(centres->findText(QStringLiteral("شمال"))));
    // Setting the position only chooses the group. Leaving the box is what writes its members into
    // the grid, and it returns false if the name is no group.
    ASSERT_TRUE(centres->leave());
    ASSERT_EQ(limits->row_count(), 3);
    const QStringList expected{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C2")};
    for (int r = 0; r < 3; ++r) EXPECT_EQ(limits->text(r, QStringLiteral("center")), expected[r]) << r;
    EXPECT_EQ(limits->text(0, QStringLiteral("projeh")), QStringLiteral("P1"));  // the other cells stay
    ASSERT_TRUE(contracts->set_position(0));
    ASSERT_TRUE(contracts->leave());
    EXPECT_EQ(limits->text(0, QStringLiteral("gharar")), QStringLiteral("G-7"));
    // The contract group has one member, so only row 0 is written. The grid does not shrink to the
    // size of the smaller group.
    EXPECT_EQ(limits->row_count(), 3);

    said.messages.clear();
    // A name that is no group gives one message and leaves the three rows as they are. The check
    // of the errors at the end covers the whole test, including the reading of the empty project
    // groups.
    centres->setEditText(QStringLiteral("شرق"));
    EXPECT_FALSE(centres->leave());
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages[0], QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    EXPECT_EQ(limits->row_count(), 3);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(u' ').toStdString();
}

// The request grids come from one lines description: on the entry grid, the review and the
// approval grid every member a row shows is read back as shown, the columns keep their order, a
// quantity that is no number on a line with an item is refused naming the line, and a row without
// an item is no line of the approval.
TEST(request_lines, every_shown_member_is_read_back_and_a_cell_that_is_no_number_is_refused) {
    // The members have different values, so two columns that were swapped on the way into the grid
    // or back would show. The two quantities differ for the same reason.
    documents::request_line l;
    l.radif = 1;
    l.part = QStringLiteral("P1");
    l.part_name = QStringLiteral("پيچ");
    l.quantity = *core::quantity::parse(QStringLiteral("2.5"));
    l.quantity_ok = *core::quantity::parse(QStringLiteral("1.25"));
    l.center = QStringLiteral("C1");
    l.projeh = QStringLiteral("J1");
    l.gharar = QStringLiteral("G7");
    l.description = QStringLiteral("توضيح");
    l.dish = QStringLiteral("ظرف");
    l.dish_serial = QStringLiteral("DS4");
    // Describes one use of the grid: its columns in order, the cells that must hold numbers, and
    // how many lines come back when a second row without an item is added. Entry and review return
    // that row as a line, so they expect 2; the approval leaves it out and expects 1.
    struct grid_case {
        documents::request_grid grid;
        const char* columns;
        std::vector<const char*> numbers;
        std::size_t lines_with_a_blank_row;
    };
    const grid_case cases[] = {
        {documents::request_grid::entry, "part,part_name,quantity,center,projeh,gharar,description,dish,dish_serial",
         {"quantity"}, 2},
        {documents::request_grid::review,
         "part,part_name,quantity,quantity_ok,center,projeh,gharar,description,dish,dish_serial",
         {"quantity", "quantity_ok"}, 2},
        {documents::request_grid::approval,
         "part,part_name,quantity,quantity_ok,center,projeh,gharar,description,radif,dish,dish_serial",
         {"quantity", "quantity_ok"}, 1},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.columns);
        documents::request_line_look look;
        look.grid = c.grid;
        look.grid_name = QStringLiteral("SSDBGRID1");
        const line_description<documents::request_line> described = documents::request_lines(look);
        EXPECT_EQ(described.names().join(u','), QString::fromLatin1(c.columns));
        widgets::data_grid grid;
        grid.set_columns(described.columns());
        grid.add_row(described.row(l));
        std::vector<documents::request_line> back = documents::read_request_lines(&grid, described, c.grid);
        ASSERT_EQ(back.size(), 1u);
        documents::request_line expected = l;
        // The entry grid has no column for the approved quantity, so that member comes back as
        // zero. The line number is 1 again even where radif is no column, as the line stands in
        // the first row.
        if (c.grid == documents::request_grid::entry) expected.quantity_ok = core::quantity();
        EXPECT_EQ(back[0], expected);
        // A row with no item: its quantity is not read, and the approval leaves it out.
        grid.add_row({});
        // The same text 12x that is refused on a line with an item further down passes here,
        // because the row has no item.
        grid.set_text(1, QStringLiteral("quantity"), QStringLiteral("12x"));
        EXPECT_EQ(documents::read_request_lines(&grid, described, c.grid).size(), c.lines_with_a_blank_row);
        grid.remove_row(1);
        for (const char* column : c.numbers) {
            SCOPED_TRACE(column);
            grid.set_text(0, QString::fromLatin1(column), QStringLiteral("12x"));
            // A refusal arrives as an exception that carries the message and the name of the grid
            // to return to. If none is thrown, the line after the call marks the test as failed.
            // An exception of another type would not be caught here.
            try {
                documents::read_request_lines(&grid, described, c.grid);
                ADD_FAILURE() << "not refused";
            } catch (const refusal& r) {
                EXPECT_TRUE(r.message().startsWith(QStringLiteral("خطا در خط 1\r"))) << r.message().toStdString();
                EXPECT_EQ(r.focus(), QStringLiteral("SSDBGRID1"));
            }
            // The row is built anew from the line, so that the wrong number in one column does not
            // cause the refusal expected from the next.
            grid.clear_rows();
            grid.add_row(described.row(l));
        }
    }
}

// GoogleTest puts parameterised tests and their parameters together when the program starts, so
// the tests of this fixture written further down run on both back-ends as well.
ZAVLIN_BOTH_BACKENDS(stock_request_test);

}  // namespace

// The entry and the approval show the lines' attribute columns whenever the setting is not 0.
TEST_P(stock_request_test, the_attribute_columns_follow_a_setting_other_than_0) {
    // The setting is treated as on for any value tried other than 0, not just for 1; 2 and -1
    // guard against a comparison with 1 or with greater than 0.
    const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& [dish, shown] : cases) {
        SCOPED_TRACE(dish);
        // The setting is changed before the two screens are built, as each new pair has to show
        // the new value. The approval is opened with serial 0, since no request is stored and only
        // its columns matter.
        conn().exec(QStringLiteral("UPDATE stock_setup SET dish = ? WHERE company = 1"), {dish});
        stock::stock_request_screen entry(session);
        stock::stock_request_ok approval(session, 0);
        for (QWidget* screen : std::initializer_list<QWidget*>{&entry, &approval}) {
            // The two screens spell the name of their grid differently, and the search by object
            // name distinguishes capital from small letters.
            auto* lines = screen->findChild<widgets::data_grid*>(
                screen == &entry ? QStringLiteral("SSDBGRID1") : QStringLiteral("SSDBGrid1"));
            ASSERT_NE(lines, nullptr);
            for (const char* attribute : {"dish", "dish_serial"})
                EXPECT_EQ(lines->column(QString::fromLatin1(attribute)).visible, shown)
                    << screen->objectName().toStdString() << ' ' << attribute;
        }
    }
}

// F9 narrows the item-name list to the names holding the line's whole name text, not its words
// one by one; closing the list shows every item again.
TEST_P(stock_request_test, f9_narrows_the_item_names_by_the_whole_text) {
    db::connection& c = conn();
    masterdata_test::add_item(c, QStringLiteral("P3"), QStringLiteral("پيچ گوشتي"));
    masterdata_test::add_item(c, QStringLiteral("P4"), QStringLiteral("گوشتي پيچ"));
    // The flags are set again because the UPDATE in SetUp ran before P3 and P4 existed. With them
    // the list has four items.
    c.exec(QStringLiteral("UPDATE stock_part SET active = 1, active_stock = 1"));
    stock::stock_request_screen screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGRID1"));
    auto* names = screen.findChild<widgets::grid_drop_down*>(QStringLiteral("SSDBDropDown2"));
    ASSERT_TRUE(lines && names);
    if (lines->row_count() == 0) lines->add_row({});
    const int all = names->rows().record_count();
    ASSERT_EQ(all, 4);
    // P3 and P4 contain the same two words in opposite order. The text in P3's order finds P3
    // alone, where a search word by word would find both. The last text is made of words that
    // occur in both names but is not part of either, so nothing is left.
    const struct {
        const char* typed;
        QStringList codes;
    } cases[] = {{"پيچ گوشتي", {QStringLiteral("P3")}},
                 {"گوشتي", {QStringLiteral("P3"), QStringLiteral("P4")}},
                 {"گوشتي پيچ گوشتي", {}}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.typed);
        lines->set_text(0, QStringLiteral("part_name"), QString::fromUtf8(x.typed));
        // The current cell is moved to the quantity before F9 is pressed. The list still narrows
        // by the name on the line, so the key does not have to be pressed in the name's cell.
        lines->set_current(0, QStringLiteral("quantity"));
        emit lines->key_down(Qt::Key_F9, Qt::NoModifier);
        QStringList codes;
        for (int i = 0; i < names->rows().record_count(); ++i)
            codes << names->rows().value_at(i, QStringLiteral("number")).toString().trimmed();
        codes.sort();
        EXPECT_EQ(codes, x.codes);
        // The closed signal gives the list its four items back. Each case therefore starts from
        // the full list and not from the result of the one before.
        emit names->closed();
        EXPECT_EQ(names->rows().record_count(), all);
    }
}

// Without the control the entry's and the approval's next and previous try the number + 1 and
// - 1 (the serials are dense); where it is missing they go to the last and the first request.
TEST_P(stock_request_test, next_and_previous_try_the_neighbouring_number_then_the_last_or_first) {
    db::connection& c = conn();
    // Number 3 is left out to make a gap. From 2 the next number 3 is missing, so the screen goes
    // to the last request, 5. From 4 the previous one is missing, so it goes to the first, 1. From
    // 5 the number 6 is missing and the last request is 5 itself.
    for (int s : {1, 2, 4, 5})
        c.exec(QStringLiteral("INSERT INTO stock_request (serial, \"date\", name_person, vahead, tayid, tayid_date, "
                              "batel, company) VALUES (?, '1403/01/01', 'رضايي', 'توليد', 0, '    /  /  ', 0, 1)"),
               {s});
    const struct {
        qint64 from;
        const char* button;
        const char* shown;
    } cases[] = {{1, "m_next", "2"}, {2, "m_next", "5"}, {5, "m_pre", "4"}, {4, "m_pre", "1"}, {5, "m_next", "5"}};
    for (const auto& x : cases) {
        SCOPED_TRACE(std::to_string(x.from) + x.button);
        // Both screens are built anew for each case, so no step depends on where the one before
        // ended. The entry and the approval have to give the same result.
        stock::stock_request_screen entry(session, x.from);
        ASSERT_EQ(box(entry, "mserial")->text(), QString::number(x.from));
        entry.button(x.button)->click();
        EXPECT_EQ(box(entry, "mserial")->text(), QString::fromLatin1(x.shown));
        stock::stock_request_ok approval(session, x.from);
        ASSERT_EQ(box(approval, "mserial")->text(), QString::number(x.from));
        approval.findChild<QPushButton*>(QString::fromLatin1(x.button))->click();
        EXPECT_EQ(box(approval, "mserial")->text(), QString::fromLatin1(x.shown));
    }
}

// A saved lines layout that does not read, or lacks a column the screen needs (the entry: the
// attribute; the approval: the line number and the attribute), is replaced by the designed one;
// a complete one is kept.
TEST_P(stock_request_test, a_saved_lines_layout_lacking_a_needed_column_is_replaced) {
    QTemporaryDir layouts;
    session.layout_report_folder = layouts.path();
    // The three layouts differ only in which needed column they lack. None of them has a quantity
    // column, and the check at the end uses this.
    widgets::data_grid without_dish;
    without_dish.set_columns({widgets::make_column("part", QStringLiteral("كد كالا"), 80),
                              widgets::make_column("radif", QStringLiteral("رديف"), 40)});
    widgets::data_grid without_radif;
    without_radif.set_columns({widgets::make_column("part", QStringLiteral("كد كالا"), 80),
                               widgets::make_column("dish", QStringLiteral("ظرف"), 40)});
    widgets::data_grid both;
    both.set_columns({widgets::make_column("part", QStringLiteral("كد كالا"), 80),
                      widgets::make_column("radif", QStringLiteral("رديف"), 40),
                      widgets::make_column("dish", QStringLiteral("ظرف"), 40)});
    // The layout without the line number is kept by the entry and replaced by the approval, as
    // only the approval needs that column. The layout without the attribute is replaced by both,
    // and so is a file that does not read.
    const struct {
        const char* file;
        widgets::data_grid* saved;  // nullptr: a file that does not read
        bool replaced;
    } cases[] = {{"stock_request.grd", &without_dish, true},    {"stock_request.grd", nullptr, true},
                 {"stock_request.grd", &without_radif, false},  {"stock_request_ok.grd", &without_dish, true},
                 {"stock_request_ok.grd", &without_radif, true}, {"stock_request_ok.grd", nullptr, true},
                 {"stock_request_ok.grd", &both, false}};
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.file) + (x.saved ? x.saved == &both ? " complete" : " partial" : " unread"));
        const QString path = layouts.filePath(QString::fromLatin1(x.file));
        // The cases share two file names, so the file of an earlier case is removed first.
        // Otherwise a file that was not written could go unnoticed.
        QFile::remove(path);
        if (x.saved) {
            ASSERT_TRUE(x.saved->save_layout(path).ok);
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a layout");
        }
        std::unique_ptr<QWidget> screen;
        // Building the screen is all that is needed: it reads the saved layout, judges it and, if
        // need be, writes the designed one over it before the constructor returns.
        if (QString::fromLatin1(x.file) == u"stock_request.grd")
            screen = std::make_unique<stock::stock_request_screen>(session);
        else
            screen = std::make_unique<stock::stock_request_ok>(session, 0);
        widgets::grid_layout now;
        ASSERT_TRUE(widgets::grid_layout_file::read(path, now).ok);
        // The designed layout has a quantity column and the saved ones do not. Finding it in the
        // file therefore means that the layout was replaced, and its absence means that the saved
        // one was kept.
        const bool has_quantity = std::any_of(now.columns.begin(), now.columns.end(),
                                              [](const auto& c) { return c.name == u"quantity"; });
        EXPECT_EQ(has_quantity, x.replaced);
    }
    session.layout_report_folder.clear();
}

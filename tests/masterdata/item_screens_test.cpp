/*
 * Drives the item, warehouse, stock-per-warehouse, code-change and attribute-list screens through
 * their widgets, found by object name, and compares what the fields show, what the prompts
 * recorded and what the database holds afterwards. The fixture creates the tables and a session
 * for company 1; its scripted prompts collect messages, notices, questions and errors and give the
 * answers a test has queued. Rows a screen should find are stored before it is built, and a change
 * made behind an open screen usually plays another user's work. Two plain tests, for the printed
 * list and for reading numbers, use neither fixture nor database.
 */
#include <QApplication>
#include <QBuffer>
#include <QRegularExpression>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QValidator>
#include <QKeyEvent>
#include <QWheelEvent>

#include "library/picture_scan.h"
#include "masterdata/master_audit.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/stock_part_store.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/stock_dish.h"
#include "masterdata/stock_inv_stock.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "masterdata/stock_rename_code.h"
#include "masterdata/stock_stock.h"
#include "masterdata/stock_stock_rules.h"
#include "item_texts.h"
#include "preview_texts.h"
#include "platform/report/report_preview.h"
#include "masterdata_fixture.h"
#include "platform/report/layout_file.h"
#include "platform/report/layout_store.h"
#include "platform/report/recording_target.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "library/scripted_prompts.h"
#include "test_db.h"

using namespace masterdata;
using masterdata_test::count;

namespace {

// The session and the prompts are members, so they outlive the screens, which the tests build as
// local variables. A test that needs other rights or a layout folder changes the session before it
// builds the screen concerned.
class item_screens_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // The base set-up can skip the test. In that case no table is created and the session gets
        // no connection.
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
        masterdata_test::create_document_tables(conn());
        // The shared detail-account list names each account's person.
        masterdata_test::create_tables(conn(), {QStringLiteral("file_person")});
        // This is the unit that type_item enters. It has to be in the unit list, because a save
        // refuses a unit the list does not hold.
        masterdata_test::add_list_entry(conn(), 19, QStringLiteral("1627"), QStringLiteral("عدد"));
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 3;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE")};
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        // findChild matches the object name and the widget type together, so a right name asked
        // for with the wrong type also gives null. The name is printed with the failure.
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // QPushButton::click does nothing on a disabled button. A test that sees no effect from a
    // click should therefore check first whether the screen had the button enabled.
    void click(QWidget& w, const char* name) { field<QPushButton>(w, name)->click(); }
    // The grants that open the attribute lists from the sales base data.
    void grant_attribute_lists() {
        // These grants go to the database under the user's serial and name, apart from
        // session.rights. The attribute-list screen goes by them, so they must be stored before
        // stock_dish is built.
        masterdata_test::grant(conn(), session.user_serial, session.user_name,
                               QStringLiteral("اطلاعات پايه - تعريف مشخصه"), QStringLiteral("menu_sale21"));
        masterdata_test::grant(conn(), session.user_serial, session.user_name, QStringLiteral("اطلاعات پايه"),
                               QStringLiteral("menu_stock_base"));
    }
    // isEnabled also answers false when a parent of the button is disabled.
    bool enabled(QWidget& w, const char* name) { return field<QPushButton>(w, name)->isEnabled(); }
    // Fills the code, the name and the unit, which is enough for a new item to be saved. Setting
    // text this way sends no editingFinished, so the checks made on leaving a box do not run here;
    // the save makes its own.
    void type_item(QWidget& w, const QString& code, const QString& name) {
        field(w, "mnumber")->setText(code);
        field(w, "mname")->setText(name);
        field<QComboBox>(w, "munit")->setEditText(QStringLiteral("عدد"));
    }

    session_state session;
    scripted_prompts said;
};

}  // namespace

// A refused save leaves the name and the national code as typed; the saved item shows them
// cleaned of tabs and returns.
TEST_P(item_screens_test, a_refused_save_leaves_the_fields_as_typed) {
    stock_part screen(session);
    click(screen, "m_append");
    field(screen, "mnumber")->setText(QStringLiteral("100"));
    field(screen, "mname")->setText(QStringLiteral(" پيچ\tبلند "));
    field(screen, "miran_code")->setText(QStringLiteral("12\r3"));
    // The code and the name are there but the unit is empty, so the save stops with one message
    // and the screen stays in adding mode. The cleaning of the texts must not have reached the
    // fields by then.
    click(screen, "m_update");  // no unit
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::adding);
    EXPECT_EQ(field(screen, "mname")->text(), QStringLiteral(" پيچ\tبلند "));
    EXPECT_EQ(field(screen, "miran_code")->text(), QStringLiteral("12\r3"));
    field<QComboBox>(screen, "munit")->setEditText(QStringLiteral("عدد"));
    click(screen, "m_update");
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::shown);
    // The tab is removed, not turned into a blank, and the outer blanks go too, so the two words
    // now stand together. In the same way "12\r3" becomes "123" below.
    EXPECT_EQ(field(screen, "mname")->text(), QStringLiteral("پيچبلند"));
    EXPECT_EQ(field(screen, "miran_code")->text(), QStringLiteral("123"));
}

// Follows the screen through its modes: empty, adding, a refused save, shown, adding again, a save
// refused as a duplicate, and back to shown by Cancel. The row count is checked after the saves,
// so a refusal that still wrote a row would be noticed.
TEST_P(item_screens_test, new_items_are_saved_and_duplicates_refused) {
    stock_part screen(session);
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::empty);
    EXPECT_TRUE(enabled(screen, "m_append"));
    // The emptied screen offers New alone (the window's activation gives Delete back to a user
    // with the delete right).
    EXPECT_FALSE(enabled(screen, "m_delete"));
    for (const char* b : {"m_first", "m_next", "m_update", "m_cancel"})
        EXPECT_FALSE(enabled(screen, b)) << b;

    click(screen, "m_append");
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::adding);
    EXPECT_TRUE(enabled(screen, "m_delete"));
    // The code is asked for first: with all the fields empty the one message is the one about the
    // missing code.
    click(screen, "m_update");  // nothing typed
    ASSERT_EQ(said.messages.size(), 1);
    EXPECT_EQ(said.messages.last(), item_texts::part::no_code);

    // The screen is still in adding mode after the refusal, so the fields can be completed and
    // saved without pressing New again.
    type_item(screen, QStringLiteral("100"), QStringLiteral("پيچ"));
    click(screen, "m_update");
    EXPECT_EQ(said.notices.last(), QStringLiteral(" ذخيره شد "));
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::shown);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("100"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 1);

    // A new item keeps the code and name shown before: saving them unchanged is refused.
    click(screen, "m_append");
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("100"));
    // ...selected, so that a code typed now replaces it rather than being added to its end.
    EXPECT_EQ(field(screen, "mnumber")->selectedText(), QStringLiteral("100"));
    // ...also after the focus went elsewhere and comes back, and after a first click into it,
    // which would otherwise put the cursor after it.
    QFocusEvent back(QEvent::FocusIn, Qt::MouseFocusReason);
    // The selection left by New is taken away first. Otherwise the check after the focus event
    // would pass even if that event had selected nothing.
    field(screen, "mnumber")->deselect();
    QApplication::sendEvent(field(screen, "mnumber"), &back);
    // Runs what the box may have queued during the event, so that the selection is read in its
    // final state.
    QCoreApplication::processEvents();
    EXPECT_EQ(field(screen, "mnumber")->selectedText(), QStringLiteral("100"));
    QLineEdit* code = field(screen, "mnumber");
    // Sends a press and a release at the middle of the box. As with a real click, the left button
    // counts as held during the press and no longer at the release.
    auto click_into = [code] {
        const QPointF at(code->rect().center());
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, code->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(code, &e);
        }
        QCoreApplication::processEvents();
    };
    click_into();
    EXPECT_EQ(code->selectedText(), QStringLiteral("100"));
    // The first click after the focus came keeps the whole code selected. A further click acts as
    // usual, so that a user can still correct a single character.
    click_into();
    EXPECT_TRUE(code->selectedText().isEmpty()) << "a second click places the cursor";
    // The fields still hold the code and name of the stored item, so this save tries to add "100"
    // a second time.
    click(screen, "m_update");
    EXPECT_EQ(said.messages.last(), item_texts::part::code_taken);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 1);
    click(screen, "m_cancel");
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::shown);
    EXPECT_TRUE(said.errors.isEmpty());
}

namespace {
// Prompts whose message box takes the focus, as the real one does: the box being checked is
// left again while its message is shown.
class focus_taking_prompts : public scripted_prompts {
public:
    // The box to be left while a message is up, or null for no such leave. It is not owned here
    // and has to stay alive as long as it is set.
    QComboBox* left = nullptr;
    void message(QWidget* w, const QString& text) override {
        // The text is recorded before the box is left. If the screen checked the box again from
        // inside its own message, that would add a second entry, and the tests count the entries.
        scripted_prompts::message(w, text);
        if (left) emit left->lineEdit()->editingFinished();
    }
};
}  // namespace

TEST_P(item_screens_test, a_unit_not_in_the_list_is_said_once_and_kept_as_typed) {
    // Made after the fixture's prompts, and the one that receives the screen's messages in this
    // test. The checks therefore read shown and not said.
    focus_taking_prompts shown;
    stock_part screen(session);
    click(screen, "m_append");
    auto* unit = field<QComboBox>(screen, "munit");
    shown.left = unit;
    unit->setEditText(QStringLiteral("xyz"));
    emit unit->lineEdit()->editingFinished();
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_TRUE(shown.messages.last().contains(QStringLiteral("0000")));
    // The refusal changes nothing in the box, so the user can correct the text instead of typing
    // it again.
    EXPECT_EQ(unit->currentText(), QStringLiteral("xyz"));
}

// Qt ends an edit once: leaving the picker a second time with the same text is refused again,
// and a save that comes without any leave refuses it too, so the text is never stored.
TEST_P(item_screens_test, an_unlisted_unit_is_refused_at_every_leave_and_by_the_save) {
    // The message count tells the story: 1 after the first leave, 4 after three more with the text
    // unchanged, still 4 after the popup and the window change, and 5 after the save.
    focus_taking_prompts shown;
    stock_part screen(session);
    click(screen, "m_append");
    type_item(screen, QStringLiteral("100"), QStringLiteral("پيچ"));
    auto* unit = field<QComboBox>(screen, "munit");
    shown.left = unit;
    unit->setEditText(QStringLiteral("xyz"));
    emit unit->lineEdit()->editingFinished();
    ASSERT_EQ(shown.messages.size(), 1);
    for (const Qt::FocusReason how : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::BacktabFocusReason}) {
        // editingFinished is not sent here. The focus event alone has to start the check, which is
        // what happens when the same text is left again.
        QFocusEvent leave(QEvent::FocusOut, how);
        QApplication::sendEvent(unit, &leave);
    }
    EXPECT_EQ(shown.messages.size(), 4);
    // Opening the list or switching to another window is no leave.
    for (const Qt::FocusReason how : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent leave(QEvent::FocusOut, how);
        QApplication::sendEvent(unit, &leave);
    }
    EXPECT_EQ(shown.messages.size(), 4);
    // The message of the save is to be counted alone, without a leave of the box inside it.
    shown.left = nullptr;
    click(screen, "m_update");
    EXPECT_EQ(shown.messages.size(), 5);
    EXPECT_EQ(shown.messages.last(), QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    // The refused save stored nothing. The same screen then saves once the unit is one from the
    // list.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 0);
    unit->setEditText(QStringLiteral("عدد"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 1);
    EXPECT_EQ(shown.notices.last(), QStringLiteral(" ذخيره شد "));
}

TEST_P(item_screens_test, search_boxes_refuse_what_no_list_or_text_check_takes_and_clearing_keeps_three_boxes) {
    // The one entry for the class box. It is used further down, where a text that is in the list
    // must pass without a message.
    masterdata_test::add_list_entry(conn(), 15, QStringLiteral("1"), QStringLiteral("فلزي"));
    stock_part screen(session);
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    for (const char* box : {"mtabag1", "mband_1", "mband_2", "mband_3", "munit_1", "mcountry1"}) {
        auto* p = field<QComboBox>(screen, box);
        said.messages.clear();
        p->setEditText(QStringLiteral("نامعلوم"));
        emit p->lineEdit()->editingFinished();
        ASSERT_EQ(said.messages.size(), 1) << box;
        EXPECT_EQ(said.messages.last(), invalid) << box;
        EXPECT_EQ(p->currentText(), QStringLiteral("نامعلوم")) << box;  // what was typed stays
        // Empties the box again, so that the refused text does not stay behind while the next box
        // is tried.
        p->setEditText(QString());
    }
    said.messages.clear();
    auto* tabag = field<QComboBox>(screen, "mtabag1");
    // Typed without being chosen from the list. The search boxes accept that, whereas the pickers
    // of the entry fields refuse a text that was typed in full.
    tabag->setEditText(QStringLiteral("فلزي"));  // an entry of its list
    emit tabag->lineEdit()->editingFinished();
    EXPECT_TRUE(said.messages.isEmpty());
    // The text check refuses in the short notice, with its own text.
    const QString unsafe = QStringLiteral(" کارکترو يا کلمه غير مجاز استفاده شده است ") +
                           QStringLiteral(" از کلمات  insert drop update delet ") +
                           QStringLiteral(" و کارکترهاي & < > / \\\\ ? + -- ' نميتوانيد استفاده کنيد ");
    // Invalid list entries are told as messages and unsafe texts as notices. Both lists are looked
    // at below: no message, and one notice for each of the two boxes.
    said.notices.clear();
    field(screen, "mfanni1")->setText(QStringLiteral("a'b"));
    emit field(screen, "mfanni1")->editingFinished();
    field(screen, "mfanni")->setText(QStringLiteral("a'b"));
    emit field(screen, "mfanni")->editingFinished();
    EXPECT_TRUE(said.messages.isEmpty());
    EXPECT_EQ(said.notices, (QStringList{unsafe, unsafe}));

    for (const char* box : {"mun_active1", "mkhadamat1", "with_shenaseh", "mactive1"})
        field<QCheckBox>(screen, box)->setChecked(true);
    // Clearing the search unticks mactive1 but leaves the other three as they were. Whoever adds a
    // box to the search panel has to decide which of the two groups it belongs to.
    click(screen, "m_undo");
    for (const char* box : {"mun_active1", "mkhadamat1", "with_shenaseh"})
        EXPECT_TRUE(field<QCheckBox>(screen, box)->isChecked()) << box;
    EXPECT_FALSE(field<QCheckBox>(screen, "mactive1")->isChecked());
}

TEST_P(item_screens_test, class_and_group_lists_show_each_entry_s_code_beside_its_text) {
    // The code is stored with a blank in front. The lists are expected to show "07", so it is
    // trimmed for display.
    for (int kind : {15, 16, 37, 38}) masterdata_test::add_list_entry(conn(), kind, QStringLiteral(" 07"), QStringLiteral("فلزي"));
    stock_part screen(session);
    struct {
        const char* box;
        bool with_code;
    } const boxes[] = {{"mtabag", true}, {"mband", true},   {"mband1", true},  {"mband2", true},
                       {"mband_2", true}, {"mband_3", true}, {"mtabag1", false}, {"mband_1", false}};
    // The sub-group pickers fill themselves when dropped down, not at the opening.
    for (const char* box : {"mband1", "mband2"}) {
        auto* p = field<QComboBox>(screen, box);
        // Nothing is loaded yet. Dropping the list down and closing it again fills it, and the
        // loop below relies on that when it expects one entry in these two boxes too.
        EXPECT_EQ(p->count(), 0) << box;
        p->showPopup();
        p->hidePopup();
    }
    for (const auto& b : boxes) {
        auto* p = field<QComboBox>(screen, b.box);
        ASSERT_EQ(p->count(), 1) << b.box;
        EXPECT_EQ(p->itemText(0), QStringLiteral("فلزي")) << b.box;
        const QAbstractItemModel* m = p->model();
        // The condition holds when the model has a second column and its first row reads "07"
        // there. It must come out true for the boxes marked with_code and false for the other two.
        EXPECT_EQ(m->columnCount() == 2 && m->index(0, 1).data().toString() == QStringLiteral("07"), b.with_code)
            << b.box;
    }
}

TEST_P(item_screens_test, navigation_and_rights) {
    for (const char* code : {"100", "200", "300"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code), QString::fromLatin1(code));
    QTemporaryDir layouts;
    // Set before the screen is built, since the grids write their layout files while the screen
    // opens.
    session.layout_report_folder = layouts.path();
    stock_part screen(session, QStringLiteral("200"));
    // The grids wrote their built-in layouts for the user to keep.
    for (const char* f : {"stock_part.grd", "stock_part1.grd", "stock_part2.grd"})
        EXPECT_TRUE(QFileInfo::exists(QDir(layouts.path()).filePath(QString::fromLatin1(f)))) << f;
    EXPECT_EQ(screen.stored_code(), QStringLiteral("200"));
    click(screen, "m_next");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("300"));
    // No item lies above 300, so the step leaves the item shown. Previous at the lowest code, 100,
    // does the same two lines further down.
    click(screen, "m_next");  // the greatest stays
    EXPECT_EQ(screen.stored_code(), QStringLiteral("300"));
    click(screen, "m_first");
    click(screen, "m_pre");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("100"));

    // A code that does not exist does not give an empty screen: the item with the greatest code,
    // 300, is shown.
    stock_part unknown(session, QStringLiteral("999"));
    EXPECT_EQ(unknown.stored_code(), QStringLiteral("300"));

    // Without rights the buttons that change data are off, while those that only move between
    // items stay on.
    session.rights.clear();
    stock_part read_only(session);
    EXPECT_FALSE(enabled(read_only, "m_append"));
    EXPECT_FALSE(enabled(read_only, "m_update"));
    EXPECT_FALSE(enabled(read_only, "m_delete"));
    EXPECT_TRUE(enabled(read_only, "m_next"));
}

TEST_P(item_screens_test, items_in_use_keep_code_and_name_and_are_not_deleted) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    // A sales row that names item 100 is enough to count as use. Item 200 has none, so it can be
    // deleted at the end of this test.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('100', 3, 1)")
                    .arg(conn().sql().quote(QStringLiteral("sale_price")), conn().sql().quote(QStringLiteral("part")),
                         conn().sql().quote(QStringLiteral("serial")), conn().sql().quote(QStringLiteral("company"))));
    stock_part screen(session, QStringLiteral("100"));
    click(screen, "m_delete");
    // The first message tells in which documents the item was found, the second that it cannot be
    // deleted for that reason.
    ASSERT_EQ(said.messages.size(), 2);
    EXPECT_EQ(said.messages[0], QStringLiteral(" كد كالا در اسناد اعلاميه فروش محصولات داراي گردش ميباشد "));
    EXPECT_EQ(said.messages[1], item_texts::part::cannot_delete);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 2);

    // Saving it with a new code and name keeps the stored ones after the question.
    field(screen, "mnumber")->setText(QStringLiteral("101"));
    field(screen, "mname")->setText(QStringLiteral("پيچ نو"));
    field(screen, "mfanni")->setText(QStringLiteral("فولادي"));
    // No answer is queued, and the save goes on after the question. It writes the technical name
    // just typed, but the new code and name are dropped and the fields go back to "100" and its
    // old name.
    click(screen, "m_update");
    EXPECT_EQ(said.questions.last(), item_texts::part::in_use_question);
    // The fields show the stored code and name again.
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("100"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part"),
                    conn().sql().quote(QStringLiteral("number")) + " = '100' AND " +
                        conn().sql().quote(QStringLiteral("fanni")) + " = ?",
                    {QStringLiteral("فولادي")}),
              1);

    // An item used nowhere is deleted after the question; the next item is shown. With its code
    // box cleared the delete does nothing.
    stock_part other(session, QStringLiteral("200"));
    field(other, "mnumber")->clear();
    // The number of questions so far. With an empty code box the delete must stop before it asks,
    // so the number may not change.
    const auto asked = said.questions.size();
    click(other, "m_delete");
    EXPECT_EQ(said.questions.size(), asked);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 2);
    field(other, "mnumber")->setText(QStringLiteral("200"));
    // One No is queued. It is used up by the first delete, and the second finds no queued answer
    // and goes through.
    said.answers = {false};
    click(other, "m_delete");
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 2);
    click(other, "m_delete");
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 1);
    // Item 200 had the greatest code, so no higher item can follow it and the screen shows 100.
    EXPECT_EQ(other.stored_code(), QStringLiteral("100"));
    EXPECT_EQ(said.notices.last(), QStringLiteral(" حذف شد "));
}

TEST_P(item_screens_test, database_error_keeps_what_the_user_typed) {
    stock_part screen(session);
    click(screen, "m_append");
    type_item(screen, QStringLiteral("100"), QStringLiteral("پيچ"));
    // The save needs this table, so it fails with a database error. The count at the end shows
    // that no row of the new item stays behind, and the mode shows that the user can go on
    // editing.
    conn().exec(QStringLiteral("DROP TABLE %1").arg(conn().sql().quote(QStringLiteral("stock_carbar_control"))));
    click(screen, "m_update");
    ASSERT_EQ(said.errors.size(), 1);
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::adding);
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("100"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 0);
}

// Pictures are numbered from 1. With three stored, deleting number 2 moves the third into its
// place, so the position stays 2 while the picture changes.
TEST_P(item_screens_test, pictures_are_saved_paged_and_deleted) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    stock_part screen(session, QStringLiteral("100"));
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(c);
        // Puts the image into the panel without a file or a scanner. It is stored when the save
        // button is pressed.
        screen.put_picture(img);
        click(screen, "picture_save");  // OK: a new picture
    }
    record_pictures_store pics(masterdata_test::context(conn()), 40);
    EXPECT_EQ(pics.count(QStringLiteral("100")), 3);
    ASSERT_TRUE(screen.show_picture(2));
    click(screen, "picture_delete");
    EXPECT_EQ(pics.count(QStringLiteral("100")), 2);
    EXPECT_EQ(screen.current_picture(), 2);  // the picture that followed is shown
    click(screen, "picture_next");
    EXPECT_EQ(screen.current_picture(), 2);  // the last stays
    // With no scanner found the scan says so and the picture stays.
    struct no_scanners : library::scan_source {
        std::vector<io::scanner_device> scanners() override { return {}; }
        io::scanned_page scan(const QString&, io::scan_state&) override { return {}; }
    } none;
    // The source is a local object, so the pointer is set back to null right after the scan and
    // cannot outlive it.
    library::set_scan_source(&none);
    click(screen, "mscanner");
    library::set_scan_source(nullptr);
    EXPECT_EQ(said.notices.last(), QStringLiteral(" اسكنر قابل دسترس نميباشد "));
    EXPECT_EQ(screen.current_picture(), 2);
}

// The parts of this test build on each other. The warehouse saved first, under the padded code
// "007", is the one the stock document names further down, and its name is expected in the stock
// figures.
TEST_P(item_screens_test, warehouse_screen_pads_codes_and_stock_screen_shows_documents) {
    stock_stock screen(session);
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::empty);
    click(screen, "m_append");
    field(screen, "Mserial")->setText(QStringLiteral("7"));
    field(screen, "Mname")->setText(QStringLiteral("مركزي"));
    field<QComboBox>(screen, "mcalculate")->setCurrentIndex(1);
    click(screen, "m_update");
    // The code is filled with zeros to three digits: "7" is stored as "007", and the field shows
    // the stored form.
    EXPECT_EQ(screen.stored_code(), QStringLiteral("007"));
    EXPECT_EQ(field(screen, "Mserial")->text(), QStringLiteral("007"));
    // The code box takes digits, "," and "." but no blank; left empty it reads "000".
    {
        auto* box = field(screen, "Mserial");
        ASSERT_NE(box->validator(), nullptr);
        // A text of digits and separators must be fully acceptable to the validator. One blank,
        // alone or between digits, is enough to make it not acceptable.
        for (auto [typed, takes] : {std::pair{"1,2.", true}, std::pair{"1 2", false}, std::pair{" ", false}}) {
            QString t = QString::fromLatin1(typed);
            int at = 0;
            EXPECT_EQ(box->validator()->validate(t, at) == QValidator::Acceptable, takes) << typed;
        }
        // Kept and put back at the end of the block, because the checks in between empty the box
        // of the saved warehouse.
        const QString kept = box->text();
        box->clear();
        emit box->editingFinished();
        EXPECT_EQ(box->text(), QStringLiteral("000"));
        // Every leave pads, also one after which the text did not change.
        for (int leave = 0; leave < 2; ++leave) {
            box->clear();
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
            EXPECT_EQ(box->text(), QStringLiteral("000")) << leave;
        }
        box->setText(kept);
    }

    masterdata_test::add_item(conn(), QStringLiteral("A"), QStringLiteral("الف"));
    const auto& d = conn().sql();
    // A stock document for warehouse 007 and company 1 with its final mark set. The line stored
    // next belongs to it by the same serial and no_sanad and brings in 12.5 of item A.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (1, 1, '007', 1, 0, 1)")
                    .arg(d.quote(QStringLiteral("stock_book")), d.quote(QStringLiteral("serial")),
                         d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("stock")),
                         d.quote(QStringLiteral("final")), d.quote(QStringLiteral("batel")),
                         d.quote(QStringLiteral("company"))));
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (1, 1, 'A', 12.5, 1)")
                    .arg(d.quote(QStringLiteral("stock_book_radif")), d.quote(QStringLiteral("serial")),
                         d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("part")),
                         d.quote(QStringLiteral("i_quantity")), d.quote(QStringLiteral("company"))));
    stock_inv_stock stock(session, QStringLiteral("A"));
    ASSERT_EQ(stock.figures()->row_count(), 1);
    // The document is marked final, so its quantity appears under inv_f, while inv has nothing to
    // show and stays blank.
    EXPECT_EQ(stock.figures()->text(0, QStringLiteral("inv_f")), QStringLiteral("12.5"));
    EXPECT_EQ(stock.figures()->text(0, QStringLiteral("inv")), QString());
    EXPECT_EQ(stock.figures()->text(0, QStringLiteral("stock_name")), QStringLiteral("مركزي"));
}

// Events are sent straight to the box, so the result does not depend on which widget has the
// focus. After a letter, an arrow key and a wheel step the chosen method must still stand, in both
// boxes.
TEST_P(item_screens_test, warehouse_costing_methods_change_only_by_picking_from_their_lists) {
    stock_stock screen(session);
    click(screen, "m_append");
    for (const char* name : {"mcalculate", "mcalculate_sec"}) {
        auto* box = field<QComboBox>(screen, name);
        // Setting the index in code has to work. Just the keyboard and the wheel are shut out.
        box->setCurrentIndex(1);  // FIFO
        // A letter would jump to the method it begins with, an arrow or the wheel to the next one.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("L"));
        QApplication::sendEvent(box, &letter);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(box, &down);
        // An angle of -120 is one notch of an ordinary mouse wheel, turned towards the user.
        QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &turn);
        EXPECT_EQ(box->currentText(), QStringLiteral("FIFO")) << name;
    }
}

// The account pickers list the chart's shared lists: the ledger accounts by number with their
// balance and the detail flag as yes or no, the detail accounts by name. An account's name shows
// beside its picker when it is chosen, not when a number is only typed.
TEST_P(item_screens_test, warehouse_account_pickers_take_the_shared_lists_and_name_a_chosen_account) {
    const auto& d = conn().sql();
    // Both groups are stored against the order expected later: 1102 comes before 1101, and the
    // detail account whose name sorts second comes first. A list that kept the order of storing
    // would fail the checks.
    for (const auto& [number, name, level, taf_ok] :
         {std::tuple{"1102", "انبار ب", 4, 1}, std::tuple{"1101", "انبار الف", 4, 0},
          std::tuple{"5001", "ب تفصيلي", 5, 0}, std::tuple{"5002", "الف تفصيلي", 5, 0}})
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, 1)")
                        .arg(d.quote(QStringLiteral("hasab_hasab")), d.quote(QStringLiteral("number")),
                             d.quote(QStringLiteral("name")), d.quote(QStringLiteral("level_hasab")),
                             d.quote(QStringLiteral("taf_ok")), d.quote(QStringLiteral("company"))),
                    {QString::fromLatin1(number), QString::fromUtf8(name), level, taf_ok});
    stock_stock screen(session);
    auto* moein = field<widgets::lookup_combo>(screen, "moein_list");
    auto* taf = field<widgets::lookup_combo>(screen, "taf_list");
    const db::row_set& ledger = moein->rows();
    ASSERT_EQ(ledger.record_count(), 2);
    // Sorted by number, 1101 comes first. Its flag is 0 and reads as no; that of 1102 is 1 and
    // reads as yes.
    EXPECT_EQ(ledger.value_at(0, QStringLiteral("number")).toString(), QStringLiteral("1101"));
    EXPECT_EQ(ledger.value_at(0, QStringLiteral("taf_ok")).toString(), QStringLiteral("خير"));
    EXPECT_EQ(ledger.value_at(1, QStringLiteral("taf_ok")).toString(), QStringLiteral("بله"));
    EXPECT_GE(ledger.column_index(QStringLiteral("mandeh")), 0);  // the shared list, with the balance
    ASSERT_EQ(taf->rows().record_count(), 2);
    // The detail accounts follow their names: 5002 begins with the earlier letter and comes before
    // 5001.
    EXPECT_EQ(taf->rows().value_at(0, QStringLiteral("number")).toString(), QStringLiteral("5002"));

    click(screen, "m_append");
    auto* label = field<QLabel>(screen, "moein_name");
    moein->setCurrentIndex(1);
    // setCurrentIndex does not send activated; Qt sends that for a choice made by the user. The
    // label follows the choice, so the signal is sent by hand.
    emit moein->activated(1);
    EXPECT_EQ(label->text(), QStringLiteral("انبار ب"));
    // Leaving the box with another text typed, or with none, leaves the name of the account chosen.
    for (const QString& typed : {QStringLiteral(" 1101"), QString()}) {
        // The label names the account chosen last and not the text in the box. Here 1101 is typed,
        // but the name of 1102 has to stay.
        moein->setEditText(typed);
        emit moein->lineEdit()->editingFinished();
        EXPECT_EQ(label->text(), QStringLiteral("انبار ب")) << typed.toStdString();
    }
}

// Next and previous step from the code in the code box; a delete ends without a notice; Back shows
// the warehouse as it was last read, not as another user changed it since.
TEST_P(item_screens_test, warehouse_steps_from_the_code_box_deletes_quietly_and_goes_back_to_what_was_read) {
    // The codes 001, 003 and 005 leave gaps, so a code that no warehouse has can be put into the
    // box and stepped from.
    const auto& d = conn().sql();
    for (const auto& [code, name] : {std::pair{"001", "الف"}, std::pair{"003", "ب"}, std::pair{"005", "ج"}})
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, 'FIFO', 1)")
                        .arg(d.quote(QStringLiteral("stock_stock")), d.quote(QStringLiteral("serial")),
                             d.quote(QStringLiteral("name")), d.quote(QStringLiteral("calculate")),
                             d.quote(QStringLiteral("company"))),
                    {QString::fromLatin1(code), QString::fromUtf8(name)});
    stock_stock screen(session);
    ASSERT_EQ(screen.stored_code(), QStringLiteral("005"));
    field(screen, "Mserial")->setText(QStringLiteral("002"));
    // From 002 the next higher stored code is 003. Stepping from the warehouse shown, 005, would
    // have stayed there.
    click(screen, "m_next");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("003"));
    field(screen, "Mserial")->setText(QStringLiteral("004"));
    // From 004 the next lower stored code is 003, so the result is the same warehouse as before.
    click(screen, "m_pre");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("003"));
    field(screen, "Mserial")->setText(QStringLiteral("009"));
    click(screen, "m_next");  // above the highest: the last stays
    EXPECT_EQ(screen.stored_code(), QStringLiteral("005"));
    click(screen, "m_pre");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("003"));

    // Changes the name behind the open screen, which has already read warehouse 003. Cancel must
    // bring back the name it read and not this one.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = '003'")
                    .arg(d.quote(QStringLiteral("stock_stock")), d.quote(QStringLiteral("name")),
                         d.quote(QStringLiteral("serial"))),
                {QStringLiteral("ديگر")});
    click(screen, "m_append");
    click(screen, "m_cancel");
    EXPECT_EQ(field(screen, "Mname")->text(), QStringLiteral("ب"));
    EXPECT_EQ(screen.stored_code(), QStringLiteral("003"));

    said.notices.clear();
    // The delete goes through with no answer queued. The two warehouses left are 001 and 005, and
    // the higher one is shown.
    click(screen, "m_delete");
    EXPECT_EQ(count(conn(), QStringLiteral("stock_stock")), 2);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("005"));  // the next higher code
    EXPECT_TRUE(said.notices.isEmpty()) << said.notices.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said.errors.isEmpty());
}

// The products' list shows the figures of its first row at once, and the warehouse grid keeps
// the shape of its saved layout through every computation.
TEST_P(item_screens_test, stock_per_warehouse_follows_the_products_box_and_its_saved_layout) {
    // The folder has to be in the session, and the layout file in the folder, before the stock
    // screen opens and looks for its saved layout.
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    const auto& d = conn().sql();
    masterdata_test::add_item(conn(), QStringLiteral("A"), QStringLiteral("الف"));
    masterdata_test::add_item(conn(), QStringLiteral("P"), QStringLiteral("پ"));
    // Seven of A are in stock and one P takes two of them, so 7 / 2 = 3.5 and three whole P can be
    // built. That is the 3.0 expected below.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = 7 WHERE %3 = 'A'")
                    .arg(d.quote(QStringLiteral("stock_part")), d.quote(QStringLiteral("f_quantity")),
                         d.quote(QStringLiteral("number"))));
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('P', 'A', 2, 1)")
                    .arg(d.quote(QStringLiteral("stock_product")), d.quote(QStringLiteral("product")),
                         d.quote(QStringLiteral("part")), d.quote(QStringLiteral("quantity")),
                         d.quote(QStringLiteral("company"))));
    {
        // A grid used just to write the file. Its two captions differ from the built-in ones, so
        // they show later whether the saved layout is still in force.
        widgets::data_grid saved;
        saved.set_columns({widgets::make_column(QStringLiteral("stock_name"), QStringLiteral("محل"), 80),
                           widgets::make_column(QStringLiteral("inv_f"), QStringLiteral("قطعي"), 80)});
        saved.save_layout(QDir(folder.path()).filePath(QStringLiteral("stock_inv_stock1.grd")));
    }
    stock_inv_stock stock(session, QStringLiteral("A"));
    EXPECT_EQ(stock.figures()->column(QStringLiteral("stock_name")).caption, QStringLiteral("محل"));
    // Ticking the box reduces the items to those made of others. P alone is such an item, and its
    // figures appear without any further click.
    field<QCheckBox>(stock, "Check1")->click();
    ASSERT_EQ(stock.items()->row_count(), 1);
    ASSERT_EQ(stock.figures()->row_count(), 1);
    // In the final-stock column's format "###,##0.0#".
    EXPECT_EQ(stock.figures()->text(0, QStringLiteral("inv_f")), QStringLiteral("3.0"));
    EXPECT_EQ(stock.figures()->column(QStringLiteral("inv_f")).caption, QStringLiteral("قطعي"));
    // The buildable quantity keeps the warehouse grid's columns, the others of its row blank.
    EXPECT_TRUE(stock.figures()->column_names().contains(QStringLiteral("stock_name")));
    EXPECT_TRUE(stock.figures()->text(0, QStringLiteral("stock_name")).isEmpty());
    // Back to the full list of A and P. The grid has been computed twice by now and must still
    // carry the caption from the file.
    field<QCheckBox>(stock, "Check1")->click();
    EXPECT_EQ(stock.items()->row_count(), 2);
    EXPECT_EQ(stock.figures()->column(QStringLiteral("stock_name")).caption, QStringLiteral("محل"));
}

// The warehouse's remark takes at most 500 characters, and is saved whole.
TEST_P(item_screens_test, a_stored_remark_longer_than_the_box_is_shown_and_saved_whole) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    // 550 letters and a word of five make 555 characters, more than the 500 the box accepts from
    // typing. The ending differs from the rest, so a cut at the end would show.
    const QString stored = QString(550, QChar(0x0628)) + QStringLiteral("پايان");
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = '100'")
                    .arg(conn().sql().quote(QStringLiteral("stock_part")), conn().sql().quote(QStringLiteral("attach")),
                         conn().sql().quote(QStringLiteral("number"))),
                {stored});
    stock_part screen(session, QStringLiteral("100"));
    auto* remark = field<QPlainTextEdit>(screen, "mattach");
    EXPECT_EQ(remark->toPlainText(), stored);
    // Typing adds nothing to it: the typed letter goes, the stored end stays.
    QTextCursor at = remark->textCursor();
    // Somewhere inside the text. If the box made room by cutting the end, the letter inserted here
    // would push out the last stored character.
    at.setPosition(10);
    remark->setTextCursor(at);
    remark->insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(remark->toPlainText(), stored);
    // An edit to another field, so that the save has something to write. The long remark goes
    // through this save untouched.
    field(screen, "mname")->setText(QStringLiteral("پيچ سر تخت"));
    click(screen, "m_update");
    EXPECT_TRUE(said.errors.isEmpty());
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '100'")
                              .arg(conn().sql().quote(QStringLiteral("attach")),
                                   conn().sql().quote(QStringLiteral("stock_part")),
                                   conn().sql().quote(QStringLiteral("number"))))
                  .toString(),
              stored);
    // Emptied, the box takes 500 typed characters again.
    remark->clear();
    // With the long stored text gone the ordinary limit holds again, and 100 of the 600 characters
    // are dropped.
    remark->insertPlainText(QString(600, QLatin1Char('y')));
    EXPECT_EQ(remark->toPlainText().size(), 500);
}

// The text check of the free-text boxes runs at every leave: a refused text left a second time
// unchanged is refused again.
TEST_P(item_screens_test, a_refused_remark_is_refused_at_every_leave) {
    // The boxes are entered and left twice by focus events, with the text set once. A check tied
    // to a change of the text would speak just once, but two notices are expected.
    stock_part screen(session);
    click(screen, "m_append");
    for (const char* name : {"mfanni", "mfanni1"}) {
        QLineEdit* box = field(screen, name);
        box->setText(QStringLiteral("a<b"));
        // The notices are counted for each box by itself, so those of the box before are removed.
        said.notices.clear();
        for (int leave = 0; leave < 2; ++leave) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
        EXPECT_EQ(said.notices.size(), 2) << name;
        // A window coming up over the box is no leave.
        QFocusEvent over(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &over);
        EXPECT_EQ(said.notices.size(), 2) << name;
    }
}

// The lengths of a number box limit typing only: a stored amount with more digits is shown whole,
// in both forms, and a save of the item keeps it.
TEST_P(item_screens_test, stored_amounts_longer_than_the_typing_limit_are_shown_and_saved_whole) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    const auto column = [&](const char* name) { return conn().sql().quote(QString::fromLatin1(name)); };
    // The price has 13 digits and the minimum 15, while typing stops at 12. The standard amount is
    // passed as text, which keeps its decimal exactly as written.
    conn().exec(
        QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = '100'")
            .arg(column("stock_part"), column("price"), column("min_inv"), column("standard"), column("number")),
        {qint64(1000000000000), qint64(123456789012345), QStringLiteral("1234567890123.5")});
    stock_part screen(session, QStringLiteral("100"));
    QLineEdit* price = field(screen, "mprice");
    QLineEdit* minimum = field(screen, "mmin_inv");
    QLineEdit* standard = field(screen, "mstandard");
    EXPECT_EQ(price->text(), QStringLiteral("1,000,000,000,000"));
    EXPECT_EQ(minimum->text(), QStringLiteral("123,456,789,012,345"));
    EXPECT_EQ(standard->text(), QStringLiteral("1,234,567,890,123.5"));
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // On entering, the thousands separators go; on leaving, they come back. Neither step may cut
    // the number to the typing limit.
    QApplication::sendEvent(price, &in);
    EXPECT_EQ(price->text(), QStringLiteral("1000000000000"));
    QApplication::sendEvent(price, &out);
    EXPECT_EQ(price->text(), QStringLiteral("1,000,000,000,000"));
    // Another field is changed and the item saved, so the long amounts are written back from boxes
    // that nobody typed in.
    field(screen, "mname")->setText(QStringLiteral("پيچ سر تخت"));
    click(screen, "m_update");
    EXPECT_TRUE(said.errors.isEmpty());
    const auto stored = [&](const char* name) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = '100'")
                        .arg(column(name), column("stock_part"), column("number")))
            .toLongLong();
    };
    EXPECT_EQ(stored("price"), qint64(1000000000000));
    EXPECT_EQ(stored("min_inv"), qint64(123456789012345));
    auto saved = stock_part_store(masterdata_test::context(conn())).load(QStringLiteral("100"));
    ASSERT_TRUE(saved);
    // Compared as exact quantities, so the half at the end of the long number is checked as well.
    EXPECT_EQ(saved->standard, *record_quantity::parse(u"1234567890123.5"));

    // Typing is still held to the box's lengths: shortened, the stored number gives them back.
    const auto type = [](QLineEdit* box, const QString& keys) {
        // Works for digits only: the key is Key_0 plus the distance of the character from '0', so
        // "7" is sent as Key_7. Key events pass through the limits of the box, which setText could
        // go round.
        for (const QChar k : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (k.unicode() - u'0'), Qt::NoModifier, QString(k));
            QApplication::sendEvent(box, &press);
        }
    };
    QApplication::sendEvent(price, &in);
    price->selectAll();
    // Fourteen digits are typed over the selected number and the last two are refused, so the box
    // has gone back from the stored length to its own.
    type(price, QStringLiteral("12345678901234"));
    EXPECT_EQ(price->text(), QStringLiteral("123456789012"));
    QApplication::sendEvent(price, &out);
    EXPECT_EQ(price->text(), QStringLiteral("123,456,789,012"));
    // In display form twelve digits need three separators, as in 123,456,789,012, and that makes
    // 15 characters.
    EXPECT_EQ(price->maxLength(), 15);
    click(screen, "m_append");
    // New puts the limit back without any typing. This box held the 15-digit number until then and
    // now stops at twelve digits like the price.
    EXPECT_EQ(minimum->maxLength(), 15);
    QApplication::sendEvent(minimum, &in);
    type(minimum, QStringLiteral("12345678901234"));
    EXPECT_EQ(minimum->text(), QStringLiteral("123456789012"));
}

TEST_P(item_screens_test, the_warehouse_remark_is_held_to_its_length) {
    // The remark is set in one piece and not typed, so the limit is met by text arriving in
    // another way. Of 1200 characters 500 are stored.
    stock_stock screen(session);
    click(screen, "m_append");
    field(screen, "Mserial")->setText(QStringLiteral("8"));
    field(screen, "Mname")->setText(QStringLiteral("فرعي"));
    field<QComboBox>(screen, "mcalculate")->setCurrentIndex(0);
    field<QPlainTextEdit>(screen, "mattach")->setPlainText(QString(1200, QChar(0x0628)));
    click(screen, "m_update");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("008"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT attach FROM stock_stock WHERE serial = '008'")).toString(),
              QString(500, QChar(0x0628)));
}

ZAVLIN_BOTH_BACKENDS(item_screens_test);

TEST(stock_part_list_report, rows_are_numbered_across_pages_and_the_user_copy_is_used) {
    QTemporaryDir folder;
    // A session with nothing but the header texts, the year and the layout folder. The printing
    // needs no connection for this list.
    session_state s;
    s.report_line1 = QStringLiteral("شركت نمونه");
    s.fiscal_year = 1403;
    s.layout_print_folder = folder.path();
    s.print_server_time = QStringLiteral("1403/05/20  10:00:00 ");
    std::vector<QVector<QVariant>> rows;
    // Eighty rows with codes "001" to "080". The number is filled to three digits so that text
    // order and number order agree.
    for (int i = 1; i <= 80; ++i)
        rows.push_back({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("كالا %1").arg(i),
                        QStringLiteral("عدد")});
    db::row_set data({QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("unit")}, rows);
    // Sorted downwards, so the first row printed is "080". The printing must take the rows as they
    // come and not sort them again.
    data.sort(QStringLiteral("number"), false);  // the grid's order is printed

    const printed_list first = print_stock_part_list(data, s, QStringLiteral("ملاحظه"));
    EXPECT_TRUE(first.message.isEmpty());
    const auto items = report::record(first.document);
    // The list has to fill more than one page, or the check of the numbering would say nothing
    // about a page change.
    EXPECT_GT(first.document.pages.size(), 1u);
    QStringList numbers, codes;
    QString remark, year;
    for (const auto& it : items) {
        if (it.kind != report::item_kind::text) continue;
        // The printed items are told apart by the names of their controls: radif is the running
        // number, Field330 the code. The remark and the year keep the first text found, in case
        // they are printed again on a later page.
        if (it.name == QLatin1String("radif")) numbers << it.text;
        if (it.name == QLatin1String("Field330")) codes << it.text;
        if (it.name == QLatin1String("Text1") && remark.isEmpty()) remark = it.text;
        if (it.name == QLatin1String("daftar") && year.isEmpty()) year = it.text;
    }
    ASSERT_EQ(numbers.size(), 80);
    EXPECT_EQ(numbers.first(), QStringLiteral("1"));
    EXPECT_EQ(numbers.last(), QStringLiteral("80"));
    // Row number 1 stands beside code 080: the number counts printed rows and has nothing to do
    // with the code.
    EXPECT_EQ(codes.first(), QStringLiteral("080"));
    EXPECT_EQ(remark, QStringLiteral("ملاحظه"));
    EXPECT_EQ(year, QStringLiteral(" سال مالي 1403"));

    // The built-in design was written to the print-layout folder; an edited copy is used.
    const QString file = report::find_layout_file(folder.path(), QStringLiteral("stock_part1_rep"));
    ASSERT_FALSE(file.isEmpty());
    report::layout edited = report::load_layout_file(file);
    edited.find_control(QStringLiteral("Label11"))->text = QStringLiteral("فهرست كالا");
    report::save_layout_file(edited, file);
    // The same rows are printed again. The changed label can only come from the edited file, which
    // shows that the second printing did not write the built-in design over it.
    const printed_list second = print_stock_part_list(data, s, {});
    bool retitled = false;
    for (const auto& it : report::record(second.document))
        retitled = retitled || it.text == QStringLiteral("فهرست كالا");
    EXPECT_TRUE(retitled);
}

TEST_P(item_screens_test, another_session_s_save_makes_the_item_list_read_again) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    stock_part screen(session, QStringLiteral("100"));
    widgets::grid_drop_down* items = screen.item_drop_down();
    EXPECT_EQ(items->rows().record_count(), 1);
    // Sent by hand in place of a user dropping the list down. This is the moment at which the list
    // looks whether it has to be read again.
    emit items->opened();  // nothing changed since the screen read it
    EXPECT_EQ(items->rows().record_count(), 1);

    // A second connection plays the other user. The item is saved through the store and not by a
    // plain INSERT, so that whatever a save leaves for other sessions to notice is there as well.
    auto other = database().open();
    stock_part_record r;
    r.number = QStringLiteral("200");
    r.name = QStringLiteral("مهره");
    r.unit = QStringLiteral("عدد");
    stock_part_store(masterdata_test::context(*other)).save(r, true, {}, {});
    emit items->opened();
    EXPECT_EQ(items->rows().record_count(), 2);

    // Key finds load the item with the typed key, or say that there is none.
    screen.find_by_key(QStringLiteral("number"), QStringLiteral(" 200 "));
    EXPECT_EQ(screen.stored_code(), QStringLiteral("200"));
    screen.find_by_key(QStringLiteral("barcode"), QStringLiteral("X-1"));
    EXPECT_EQ(said.notices.last(), QStringLiteral(" اين شماره بارکد كالا وجود ندارد "));
    // A key that finds nothing gives a notice and leaves the item shown in place.
    EXPECT_EQ(screen.stored_code(), QStringLiteral("200"));
}

TEST_P(item_screens_test, code_change_dialog_and_attribute_lists) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    // Added before the dialog is built. The fixture's rights cover the stock screens and do not
    // include this one.
    session.rights << QStringLiteral("MENU_SALE_UPDATEABLE");  // the sales settings open the change
    stock_rename_code dialog(session);
    auto* items = field<QComboBox>(dialog, "part_list");
    ASSERT_EQ(items->count(), 1);
    // The list shows the code beside the name; the box shows the name.
    EXPECT_EQ(items->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("كد كالا"));
    EXPECT_EQ(items->model()->index(0, 0).data().toString(), QStringLiteral("100"));
    EXPECT_EQ(items->itemText(0), QStringLiteral("پيچ"));
    // With nothing chosen, apply stops at its first check and says so. No question is asked at
    // this point.
    dialog.apply();  // no item chosen
    EXPECT_EQ(said.messages.last(), item_texts::rename::no_item);
    items->setCurrentIndex(0);
    items->setEditText(items->itemText(0));
    field(dialog, "mpart")->setText(QStringLiteral("P-100"));
    // One answer, used up by the first apply. The second apply asks again, finds no queued answer
    // and carries the change out.
    said.answers = {false};  // the confirmation answered No changes nothing
    dialog.apply();
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part"), conn().sql().quote(QStringLiteral("number")) + " = '100'"),
              1);
    dialog.apply();
    EXPECT_EQ(said.notices.last(), item_texts::rename::done);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part"), conn().sql().quote(QStringLiteral("number")) + " = 'P-100'"),
              1);

    // The grants must be there before the attribute screen opens. The list is then changed in the
    // grid and written by save_list.
    grant_attribute_lists();
    stock_dish lists(session);
    widgets::data_grid* first = lists.grid(attribute1_kind);
    first->add_row({QStringLiteral("قرمز")});
    // The same text twice. The save refuses the list as a whole, and after one of the two rows is
    // changed the same grid can be saved.
    first->add_row({QStringLiteral("قرمز")});
    lists.save_list(attribute1_kind);
    EXPECT_EQ(said.messages.last(), item_texts::dish::duplicate);
    first->set_text(1, QStringLiteral("name"), QStringLiteral("آبي"));
    lists.save_list(attribute1_kind);
    EXPECT_EQ(said.notices.last(), item_texts::part::saved);
    // The two rows saved for the first attribute list are the ones stored under code 94.
    EXPECT_EQ(count(conn(), QStringLiteral("list_group"), conn().sql().quote(QStringLiteral("code")) + " = 94"), 2);
    EXPECT_TRUE(said.errors.isEmpty());
}

// Where two items share a name, the change takes the row picked: leaving the box, re-reading the
// list and applying keep to it.
TEST_P(item_screens_test, code_change_takes_the_item_picked_where_names_repeat) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("پيچ"));
    session.rights << QStringLiteral("MENU_SALE_UPDATEABLE");
    const auto& d = conn().sql();
    const auto name_of = [&](const char* code) {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(d.quote(QStringLiteral("name")), d.quote(QStringLiteral("stock_part")),
                             d.quote(QStringLiteral("number"))),
                    {QString::fromLatin1(code)})
            .toString();
    };
    // The second pass builds on the first: item 200 has become 300 by then, and 300 is the item
    // whose name is changed.
    for (bool code_mode : {true, false}) {
        stock_rename_code dialog(session);
        auto* items = field<QComboBox>(dialog, "part_list");
        const QString picked = code_mode ? QStringLiteral("200") : QStringLiteral("300");
        int second = -1;
        // The row is looked up by the code kept as its data. Looking for the text would find the
        // first of the two equal names.
        for (int i = 0; i < items->count(); ++i)
            if (items->itemData(i).toString() == picked) second = i;
        ASSERT_GE(second, 0);
        // Makes sure that the wrong item is the easy one to hit. There are two rows and the picked
        // one is at 1, so a search by name gives 0. Code that went by the name would change item
        // 100.
        ASSERT_EQ(items->findText(items->itemText(second)), 1 - second);  // the other one comes first
        items->setCurrentIndex(second);
        // Sent by hand, since the old code beside the list follows the user's choice.
        emit items->activated(second);
        EXPECT_EQ(field(dialog, "part_old")->text(), picked);
        widgets::exact_typing(items);  // as every shown screen's drop-downs
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(items, &out);  // the box is left
        emit items->lineEdit()->editingFinished();
        // Marks the item table as changed, so that refresh_items really reads the list again and
        // has to find the picked row in the new one.
        masterdata::update_tables_status(conn(), QStringLiteral("stock_part"), 1);
        dialog.refresh_items();  // the list dropped down again after another user's change
        if (code_mode) {
            field(dialog, "mpart")->setText(QStringLiteral("300"));
        } else {
            // Switches the dialog from changing the code to changing the name, and the new name
            // then goes into its own field.
            field<QCheckBox>(dialog, "name_Part")->click();
            field(dialog, "mname")->setText(QStringLiteral("مهره"));
        }
        said.answers = {true};
        dialog.apply();
        EXPECT_EQ(said.notices.last(), item_texts::rename::done) << code_mode;
        // Checked after both passes: item 100, which shares the name, must come out untouched.
        EXPECT_EQ(name_of("100"), QStringLiteral("پيچ")) << code_mode;
    }
    EXPECT_EQ(name_of("300"), QStringLiteral("مهره"));  // the code, then the name, of the one picked
}

// Another item's name typed over the one picked is refused on leaving: the list and the old code
// shown stay on the item picked, which is the one a change applies to.
TEST_P(item_screens_test, code_change_refuses_another_items_name_typed_over_the_one_picked) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    stock_rename_code dialog(session);
    auto* items = field<QComboBox>(dialog, "part_list");
    // Here the names differ, so the code identifies the row and the typed text could point to the
    // other item without doubt. It is still refused.
    const int picked = items->findData(QStringLiteral("100"));
    ASSERT_GE(picked, 0);
    items->setCurrentIndex(picked);
    emit items->activated(picked);
    said.messages.clear();
    items->setEditText(QStringLiteral("مهره"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(items, &out);
    EXPECT_EQ(said.messages, QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    // Both the row in the list and the old code shown stay with item 100, so what the dialog shows
    // and what it would change cannot drift apart.
    EXPECT_EQ(items->currentIndex(), picked);
    EXPECT_EQ(field(dialog, "part_old")->text(), QStringLiteral("100"));
    // The picked item's own name passes.
    said.messages.clear();
    items->setEditText(QStringLiteral("پيچ"));
    QApplication::sendEvent(items, &out);
    EXPECT_TRUE(said.messages.isEmpty());
}

// The attribute lists' buttons are their pictures alone; the main window's record boxes follow
// the first list, never the second.
TEST_P(item_screens_test, attribute_list_buttons_are_pictures_and_the_first_list_shows_its_position) {
    stock_dish lists(session);
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
        auto* b = field<QPushButton>(lists, name);
        EXPECT_TRUE(b->text().isEmpty()) << name;
        EXPECT_TRUE(b->toolTip().isEmpty()) << name;
    }
    // The first grid reports its position and the second does not. The property on the second grid
    // marks that this is intended.
    EXPECT_TRUE(lists.grid(attribute1_kind)->shows_position());
    EXPECT_FALSE(lists.grid(attribute2_kind)->shows_position());
    EXPECT_TRUE(lists.grid(attribute2_kind)->property("position unshown").toBool());
}

TEST_P(item_screens_test, an_attribute_list_save_without_the_right_says_so_and_asks_nothing) {
    // Only a list changed by another session since it was read is a question; a missing right is
    // said as it is, and neither writes anything.
    struct row {
        // Names the case in the failure texts.
        const char* what;
        bool holds_right;
        // Whether an entry is added to the list between the opening of the screen and the save.
        bool changed_meanwhile;
        QStringList messages, questions;
    };
    // In the second case both conditions are met: the right is missing and the list has changed.
    // The missing right comes first, and the question about the change is not asked.
    const row cases[] = {
        {"no right", false, false, {item_texts::dish::no_right}, {}},
        {"no right, list changed", false, true, {item_texts::dish::no_right}, {}},
        {"list changed, answered No", true, true, {}, {item_texts::dish::changed_meanwhile}},
    };
    for (const row& r : cases) {
        // The cases share one database, so both tables are emptied first. Neither an entry nor a
        // grant from the case before can then decide the result.
        conn().exec(QStringLiteral("DELETE FROM ") + conn().sql().quote(QStringLiteral("list_group")));
        conn().exec(QStringLiteral("DELETE FROM ") + conn().sql().quote(QStringLiteral("carbar")));
        // The rights that open the screen decide, not the stock-update right of the session.
        session.rights = r.holds_right ? QSet<QString>{} : QSet<QString>{QStringLiteral("MENU_STOCK_UPDATEABLE")};
        if (r.holds_right) grant_attribute_lists();
        said.messages.clear();
        said.questions.clear();
        stock_dish lists(session);
        // Stored after the screen has read its list, and directly in the database, so the save
        // finds a list other than the one it read.
        if (r.changed_meanwhile) masterdata_test::add_list_entry(conn(), attribute1_kind, QStringLiteral("1"), QStringLiteral("ديگر"));
        lists.grid(attribute1_kind)->add_row({QStringLiteral("قرمز")});
        said.answers = {false};
        lists.save_list(attribute1_kind);
        EXPECT_EQ(said.messages, r.messages) << r.what;
        EXPECT_EQ(said.questions, r.questions) << r.what;
        EXPECT_TRUE(said.notices.isEmpty()) << r.what;
        EXPECT_TRUE(said.errors.isEmpty()) << r.what;
        // The new text must not be in the table in any of the three cases. In the last one the
        // answer No has stopped the save.
        EXPECT_EQ(count(conn(), QStringLiteral("list_group"), conn().sql().quote(QStringLiteral("explain")) + " = ?",
                        {QStringLiteral("قرمز")}),
                  0)
            << r.what;
    }
}

TEST_P(item_screens_test, navigation_walks_the_search_result_until_it_is_cleared) {
    // Two of the four codes begin with 12, and there is one item on each side of them. A walk that
    // left the result would land on 100 or 200.
    for (const char* code : {"100", "120", "121", "200"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    stock_part screen(session, QStringLiteral("120"));
    // The percent sign stands for any ending, so 120 and 121 are found.
    field(screen, "mnumber1")->setText(QStringLiteral("12%"));
    click(screen, "m_calc");
    ASSERT_EQ(screen.search_result().record_count(), 2);
    // The result list shows its sixteen columns under their Persian captions.
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
    ASSERT_EQ(results->column_count(), 16);
    EXPECT_EQ(results->column(QStringLiteral("name_latin")).caption, QStringLiteral("نام لاتين"));
    for (const QString& c : results->column_names())
        EXPECT_FALSE(results->column(c).caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << c.toStdString();
    EXPECT_EQ(results->text(0, QStringLiteral("name")), QStringLiteral("كالا 120"));
    click(screen, "m_first");
    // The first of the result, where the whole table would have given 100.
    EXPECT_EQ(screen.stored_code(), QStringLiteral("120"));
    click(screen, "m_next");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("121"));
    click(screen, "m_next");  // the result's last row stays
    EXPECT_EQ(screen.stored_code(), QStringLiteral("121"));
    // Drops the result but keeps the item shown. Next therefore goes on from 121 through the whole
    // table and reaches 200.
    click(screen, "m_undo");
    EXPECT_TRUE(screen.search_result().empty());
    click(screen, "m_next");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("200"));
}

TEST_P(item_screens_test, a_filtered_and_sorted_list_is_shown_walked_and_printed_as_it_stands) {
    for (const char* code : {"120", "121", "122"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    stock_part screen(session, QStringLiteral("120"));
    field(screen, "mnumber1")->setText(QStringLiteral("12%"));
    click(screen, "m_calc");
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid3");
    ASSERT_EQ(results->row_count(), 3);
    // The toolbar's filter and sort leave 122 and 120, in that order.
    const db::row_set all = results->rows();
    // The grid is filled anew with two rows of the result in reverse order, as a filter and a sort
    // would leave them. The walk, the printing and the mix must go by these rows and not by the
    // three that were found.
    results->fill(db::row_set(all.columns(), {all.row_at(2), all.row_at(0)}));
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    // The result list is on page 2 and the entry fields are on page 0. Coming back to page 0 loads
    // the item of the grid's current row.
    tabs->setCurrentIndex(2);
    results->set_current(0, QStringLiteral("number"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("122"));
    click(screen, "m_last");
    // Last goes to the bottom row of the grid, which is 120 although 122 is the greatest code.
    EXPECT_EQ(screen.stored_code(), QStringLiteral("120"));
    click(screen, "m_first");
    EXPECT_EQ(screen.stored_code(), QStringLiteral("122"));

    screen.print_list();
    // Of the texts in the preview those beginning with 12 are the codes. They must come in the
    // order of the grid, without the filtered 121.
    EXPECT_EQ(masterdata_test::take_preview_texts().filter(QRegularExpression(QStringLiteral("^12"))),
              (QStringList{"122", "120"}));

    // The mix button makes a mix of the same items, in the same order, and the list goes back
    // to its first row.
    said.answers = {true};
    // The second row is made current, so that the return to the first row after the button can be
    // seen.
    results->set_current(1, QStringLiteral("number"));
    click(screen, "sendto");
    EXPECT_EQ(results->current_row(), 0);
    const auto q = [this](const char* n) { return conn().sql().quote(QString::fromLatin1(n)); };
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part_mix")), 2);
    // The running number follows the grid: 122 gets 1 and 120 gets 2.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part_mix"), q("part") + " = '122' AND " + q("radif") + " = 1"), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part_mix"), q("part") + " = '120' AND " + q("radif") + " = 2"), 1);
    EXPECT_TRUE(said.errors.isEmpty());
}

TEST_P(item_screens_test, warehouse_in_use_keeps_its_code_and_name) {
    const auto& d = conn().sql();
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('001', 'مركزي', 'FIFO', 1)")
                    .arg(d.quote(QStringLiteral("stock_stock")), d.quote(QStringLiteral("serial")),
                         d.quote(QStringLiteral("name")), d.quote(QStringLiteral("calculate")),
                         d.quote(QStringLiteral("company"))));
    // One sales document for warehouse 001 makes it used. Its factor number, 1402, is what the
    // message has to name.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (5, 1, 1402, '001', 1)")
                    .arg(d.quote(QStringLiteral("sale_book")), d.quote(QStringLiteral("serial")),
                         d.quote(QStringLiteral("no_sanad")), d.quote(QStringLiteral("factor")),
                         d.quote(QStringLiteral("stock")), d.quote(QStringLiteral("company"))));
    stock_stock screen(session);
    ASSERT_EQ(screen.stored_code(), QStringLiteral("001"));
    // Three fields are changed. The name and the code are protected by the document, so just the
    // remark reaches the table, and the two protected fields show their stored values again.
    field(screen, "Mname")->setText(QStringLiteral("اصلي"));
    field(screen, "Mserial")->setText(QStringLiteral("002"));
    field<QPlainTextEdit>(screen, "mattach")->setPlainText(QStringLiteral("انبار شماره يك"));
    click(screen, "m_update");
    ASSERT_FALSE(said.messages.isEmpty());
    EXPECT_EQ(said.messages.last(),
              QStringLiteral(" كد انبار در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره 1402"));
    EXPECT_EQ(said.questions.last(), item_texts::stock::in_use_question);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("001"));
    EXPECT_EQ(field(screen, "Mserial")->text(), QStringLiteral("001"));
    EXPECT_EQ(field(screen, "Mname")->text(), QStringLiteral("مركزي"));
    EXPECT_EQ(count(conn(), QStringLiteral("stock_stock"),
                    d.quote(QStringLiteral("serial")) + " = '001' AND " + d.quote(QStringLiteral("name")) +
                        " = ? AND " + d.quote(QStringLiteral("attach")) + " = ?",
                    {QStringLiteral("مركزي"), QStringLiteral("انبار شماره يك")}),
              1);
    // While the code box reads 0 the delete does nothing.
    for (const char* typed : {"", "000"}) {
        field(screen, "Mserial")->setText(QString::fromLatin1(typed));
        const auto told = said.messages.size();
        click(screen, "m_delete");
        EXPECT_EQ(said.messages.size(), told) << typed;
    }
    // With the real code back in the box the delete gets as far as the check for documents and is
    // refused there.
    field(screen, "Mserial")->setText(QStringLiteral("001"));
    click(screen, "m_delete");
    EXPECT_EQ(said.messages.last(), item_texts::stock::cannot_delete);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_stock")), 1);
}

// A warehouse without documents takes a new code: its row moves, the columns other screens keep
// stay. Back from the list on another warehouse, typed edits are dropped only when the user agrees.
TEST_P(item_screens_test, warehouse_code_changes_move_the_row_and_the_list_asks_before_dropping_edits) {
    const auto& d = conn().sql();
    // The debit of 900 serves as a mark. No field of the screen sets it here, so it survives a
    // change of code only if the row itself is kept.
    for (const char* row : {"('001', 'مركزي', 'FIFO', 1, 900)", "('002', 'فرعي', 'LIFO', 1, 0)"})
        conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES ")
                        .arg(d.quote(QStringLiteral("stock_stock")), d.quote(QStringLiteral("serial")),
                             d.quote(QStringLiteral("name")), d.quote(QStringLiteral("calculate")),
                             d.quote(QStringLiteral("company")), d.quote(QStringLiteral("debit"))) +
                    QString::fromUtf8(row));
    stock_stock screen(session);
    click(screen, "m_first");
    ASSERT_EQ(screen.stored_code(), QStringLiteral("001"));
    // The code can be edited because no document names this warehouse.
    EXPECT_FALSE(field(screen, "Mserial")->isReadOnly());
    field(screen, "Mserial")->setText(QStringLiteral("5"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(screen.stored_code(), QStringLiteral("005"));
    // Still two rows, and the one under 005 has the debit of 900. The old row was given the new
    // code instead of a second row being added.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_stock")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_stock"),
                    d.quote(QStringLiteral("serial")) + " = '005' AND " + d.quote(QStringLiteral("debit")) + " = 900"),
              1);

    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* list = field<widgets::data_grid>(screen, "SSDBGrid1");
    auto* name = field(screen, "Mname");
    name->selectAll();
    name->insert(QStringLiteral("مركزي جديد"));  // typed: the screen holds an unsaved edit
    tabs->setCurrentIndex(1);
    ASSERT_EQ(list->row_count(), 2);
    // After the change the list holds 002 and 005, so its first row is the warehouse that is not
    // on the screen.
    list->set_current(0, QStringLiteral("serial"));  // 002
    said.answers = {false};
    // Coming back would load warehouse 002 over the typed name, so the question is asked. After a
    // No both the warehouse and the typed name stay.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(said.questions.size(), 1);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("005"));
    EXPECT_EQ(name->text(), QStringLiteral("مركزي جديد"));
    tabs->setCurrentIndex(1);
    // The row is picked again, since the refused return has put nothing of it on the screen. This
    // time the answer lets the edit go.
    list->set_current(0, QStringLiteral("serial"));
    said.answers = {true};
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("002"));
    EXPECT_EQ(name->text(), QStringLiteral("فرعي"));
}

TEST_P(item_screens_test, number_boxes_show_an_editing_form_and_a_display_form) {
    stock_part screen(session);
    // Enters the box, sets the text and leaves again, then returns the display form. Each number
    // below goes through this full turn.
    auto leave = [](QLineEdit* box, const QString& typed) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        box->setText(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        return box->text();
    };
    auto enter = [](QLineEdit* box) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        return box->text();
    };
    QLineEdit* price = field(screen, "mprice");
    // A price box holds whole numbers: 1234.5 is rounded up to 1235 and shown with a separator.
    EXPECT_EQ(leave(price, QStringLiteral("1234.5")), QStringLiteral("1,235"));
    // On entering again the box shows the rounded number without separators. The half that was
    // typed is gone and does not come back.
    EXPECT_EQ(enter(price), QStringLiteral("1235"));
    EXPECT_EQ(price->maxLength(), 12);
    // A zero is shown as an empty box on leaving.
    EXPECT_EQ(leave(price, QStringLiteral("0")), QString());
    QLineEdit* standard = field(screen, "mstandard");
    // This box keeps two decimals, so 1234.567 becomes 1,234.57 for display and 1234.57 for
    // editing.
    EXPECT_EQ(leave(standard, QStringLiteral("1234.567")), QStringLiteral("1,234.57"));
    EXPECT_EQ(enter(standard), QStringLiteral("1234.57"));
    EXPECT_EQ(field(screen, "marzesh_number")->maxLength(), 2);
}

TEST_P(item_screens_test, number_boxes_refuse_what_is_not_a_number_and_read_persian_digits) {
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    struct {
        const char* box;
        // Each text goes into a different box: two points, two points in a row, separators without
        // order, and letters before, after or instead of digits. The same check has to stand
        // behind each of these boxes.
        QString typed;
    } const bad[] = {{"mprice", QStringLiteral("1.2.3")},
                     {"mstandard", QStringLiteral("12..5")},
                     {"mzarib1", QStringLiteral("1.,.")},
                     {"mmin_inv", QStringLiteral("abc12")},
                     {"marzesh_number", QStringLiteral("9a")},
                     {"mgardesh", QStringLiteral("x")}};
    for (const auto& b : bad) {
        // A new screen for each case, with valid code, name and unit. The bad number is then the
        // one thing that can stop the save.
        stock_part screen(session);
        click(screen, "m_append");
        type_item(screen, QStringLiteral("100"), QStringLiteral("پيچ"));
        field(screen, b.box)->setText(b.typed);  // pasted or set past the key filter
        said.messages.clear();
        click(screen, "m_update");
        ASSERT_EQ(said.messages.size(), 1) << b.box;
        EXPECT_EQ(said.messages.last(), invalid) << b.box;
        // The text is neither corrected nor emptied, and in particular is not read as the digits
        // it contains.
        EXPECT_EQ(field(screen, b.box)->text(), b.typed) << "the typed text stays as typed";
        EXPECT_EQ(count(conn(), QStringLiteral("stock_part")), 0) << b.box;
    }

    // Leaving a box with such a text says so once and keeps the text; Persian digits are digits.
    stock_part screen(session);
    click(screen, "m_append");
    type_item(screen, QStringLiteral("100"), QStringLiteral("پيچ"));
    QLineEdit* price = field(screen, "mprice");
    price->setText(QStringLiteral("12,5.6.7"));
    said.messages.clear();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(price, &out);
    EXPECT_EQ(said.messages, QStringList{invalid});
    EXPECT_EQ(price->text(), QStringLiteral("12,5.6.7"));
    // Persian digits are read as digits, and on leaving the price is shown in Latin ones.
    price->setText(QStringLiteral("۱۲۵۰۰"));
    // Uses the Persian thousands and decimal signs as well. This box is not left before the save,
    // so the save itself must read 1234.5 from the text.
    field(screen, "mstandard")->setText(QStringLiteral("۱٬۲۳۴٫۵"));
    QApplication::sendEvent(price, &out);
    EXPECT_EQ(price->text(), QStringLiteral("12,500"));
    click(screen, "m_update");
    EXPECT_EQ(said.notices.last(), QStringLiteral(" ذخيره شد "));
    auto saved = stock_part_store(masterdata_test::context(conn())).load(QStringLiteral("100"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->price, record_money::from_rials(12500));
    EXPECT_EQ(saved->standard, *record_quantity::parse(u"1234.5"));
}

// The result is the number in hundredths, so "1,234" gives 123400. Text that is no number gives no
// value, which is different from an empty box, which gives 0.
TEST(number_fields, reading_a_box_never_changes_the_number) {
    struct {
        QString text;
        // How many decimals the box keeps. With 0, "1234.5" is rounded to 1235 and gives 123500;
        // with 2, "1234.567" is rounded to 1234.57 and gives 123457.
        int decimals;
        std::optional<qint64> hundredths;
    } const cases[] = {
        {QString(), 0, 0},
        {QStringLiteral("1,234"), 0, 123400},
        {QStringLiteral("1234.5"), 0, 123500},  // a whole box rounds as its display form shows
        {QStringLiteral("1234.49"), 0, 123400},
        {QStringLiteral("1234.567"), 2, 123457},
        {QStringLiteral("۱۲۳"), 0, 12300},
        {QStringLiteral("abc12"), 0, std::nullopt},
        {QStringLiteral("12abc"), 0, std::nullopt},
        {QStringLiteral("1.2.3"), 2, std::nullopt},
        {QStringLiteral("1.2a"), 0, std::nullopt},
        {QStringLiteral("-5"), 0, std::nullopt},
        {QStringLiteral("."), 2, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(widgets::number_fields::read(c.text, c.decimals), c.hundredths) << c.text.toStdString();
}

TEST_P(item_screens_test, emptying_the_screen_leaves_nothing_of_the_item_shown_before) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    // Fills the fields that a new item would often leave empty. With an item of code and name
    // alone, a field that is not emptied would go unnoticed.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = 'جعبه', %3 = 'بسته', %4 = 12, %5 = 24, %6 = 9, %7 = 3, %8 = 'الف', "
                               "%9 = 'ب', %10 = 1, %11 = 1, %12 = 5")
                    .arg(conn().sql().quote(QStringLiteral("stock_part")), conn().sql().quote(QStringLiteral("unit1")),
                         conn().sql().quote(QStringLiteral("unit2")), conn().sql().quote(QStringLiteral("zarib1")),
                         conn().sql().quote(QStringLiteral("zarib2")),
                         conn().sql().quote(QStringLiteral("arzesh_number")),
                         conn().sql().quote(QStringLiteral("gardesh")), conn().sql().quote(QStringLiteral("band1")),
                         conn().sql().quote(QStringLiteral("band2")), conn().sql().quote(QStringLiteral("khadamat")),
                         conn().sql().quote(QStringLiteral("arzesh")), conn().sql().quote(QStringLiteral("quantity"))));
    stock_part screen(session, QStringLiteral("100"));
    // Proves that the stored values did reach the screen, since otherwise the checks for empty
    // fields would mean nothing.
    ASSERT_EQ(field(screen, "mzarib1")->text(), QStringLiteral("12"));
    screen.empty_file();
    for (const char* box : {"mnumber", "mname", "mzarib1", "mzarib2", "marzesh_number", "mgardesh", "mquantity"})
        EXPECT_TRUE(field(screen, box)->text().isEmpty()) << box;
    for (const char* box : {"munit", "munit1", "munit2", "mband1", "mband2"})
        EXPECT_TRUE(field<QComboBox>(screen, box)->currentText().isEmpty()) << box;
    for (const char* box : {"mkhadamat", "marzesh"}) EXPECT_FALSE(field<QCheckBox>(screen, box)->isChecked()) << box;
}

TEST_P(item_screens_test, a_result_row_whose_item_is_gone_shows_the_result_s_last_item) {
    // Item 900 is not part of the search for 12%. It is there to be the company's greatest code
    // and so to show a fallback to the whole table.
    for (const char* code : {"120", "121", "122", "900"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    stock_part screen(session, QStringLiteral("120"));
    field(screen, "mnumber1")->setText(QStringLiteral("12%"));
    click(screen, "m_calc");
    ASSERT_EQ(screen.search_result().record_count(), 3);
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    tabs->setCurrentIndex(2);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid3");
    grid->set_current(0, QStringLiteral("number"));
    // The row stays in the grid while its item leaves the table, so the grid now points to
    // something that can no longer be loaded.
    conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = '120'")
                    .arg(conn().sql().quote(QStringLiteral("stock_part")), conn().sql().quote(QStringLiteral("number"))));
    grid->set_current(0, QStringLiteral("number"));
    // The item is taken off the screen first, so that coming back to the entry page has to load
    // the current row of the result.
    screen.empty_file();
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("122"));  // not the company's greatest code (900)
}

TEST_P(item_screens_test, the_role_code_is_shown_as_stored_and_takes_no_typing) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    const auto& d = conn().sql();
    // Sets the role code directly in the table, because the screen has no way to type one.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = 'R7', %3 = 'عدد'")
                    .arg(d.quote(QStringLiteral("stock_part")), d.quote(QStringLiteral("nagash")),
                         d.quote(QStringLiteral("unit"))));
    stock_part screen(session, QStringLiteral("100"));
    QLineEdit* role = field(screen, "mnagash");
    EXPECT_EQ(role->text(), QStringLiteral("R7"));
    EXPECT_TRUE(role->isReadOnly());
    click(screen, "m_append");
    // New opens the other fields for typing, but this one stays closed.
    EXPECT_TRUE(role->isReadOnly());
    click(screen, "m_cancel");
    field(screen, "mname")->setText(QStringLiteral("پيچ بلند"));
    click(screen, "m_update");
    // The value is trimmed before the comparison, so blanks that a column may add at the end play
    // no part. What matters is that a save with another field changed has not lost the code.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT %1 FROM %2").arg(d.quote(QStringLiteral("nagash")),
                                                                    d.quote(QStringLiteral("stock_part"))))
                  .toString()
                  .trimmed(),
              QStringLiteral("R7"));
}

TEST_P(item_screens_test, an_item_picked_in_the_result_list_asks_before_it_replaces_edits) {
    for (const char* code : {"120", "121"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    stock_part screen(session, QStringLiteral("120"));
    field(screen, "mnumber1")->setText(QStringLiteral("12%"));
    click(screen, "m_calc");
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid3");
    QLineEdit* name = field(screen, "mname");
    name->selectAll();
    name->insert(QStringLiteral("كالا تازه"));  // typed
    tabs->setCurrentIndex(2);
    // Row 1 is item 121, while the screen shows 120 with a typed name. The move to the entry page
    // is where the two meet.
    grid->set_current(1, QStringLiteral("number"));
    said.answers = {false};
    tabs->setCurrentIndex(0);
    // One question, and the No keeps both the item and the typed name.
    ASSERT_EQ(said.questions.size(), 1);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("120"));
    EXPECT_EQ(name->text(), QStringLiteral("كالا تازه"));

    tabs->setCurrentIndex(2);
    grid->set_current(1, QStringLiteral("number"));
    said.answers = {true};
    tabs->setCurrentIndex(0);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("121"));
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::shown);
    // The item shown from the list holds no edits: the next step asks nothing.
    EXPECT_FALSE(screen.has_unsaved_edits());
    click(screen, "m_first");
    // Two questions have been asked by now, one for each return to the entry page. A step that
    // still saw edits would make it three.
    EXPECT_EQ(said.questions.size(), 2);
    EXPECT_EQ(screen.stored_code(), QStringLiteral("120"));
}

TEST_P(item_screens_test, the_result_list_is_walked_in_the_text_order_of_its_codes) {
    // As text the order is 10, 100, 9, 95; as numbers it would be 9, 10, 95, 100. Each step below
    // would end elsewhere in the order of numbers.
    for (const char* code : {"10", "100", "9", "95"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    stock_part screen(session, QStringLiteral("9"));
    click(screen, "m_calc");  // every item, in code order: 10, 100, 9, 95
    ASSERT_EQ(screen.search_result().record_count(), 4);
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid3");
    struct step {
        // The row made current before the button is pressed. The look for the next item begins
        // there, while the code on the screen is what the rows are compared with.
        int current;
        const char* button;
        const char* shown;
    } const steps[] = {{2, "m_pre", "100"}, {0, "m_next", "9"}, {1, "m_next", "95"}};
    // The steps follow one another on the same screen. From 9 and row 2, Previous gives 100. With
    // 100 shown and row 0 current, Next passes 10 and 100 and stops at 9. With 9 shown and row 1
    // current, it passes 100 and 9 and stops at 95.
    for (const step& st : steps) {
        grid->set_current(st.current, QStringLiteral("number"));
        click(screen, st.button);
        EXPECT_EQ(screen.stored_code(), QString::fromLatin1(st.shown)) << st.button << " from " << st.current;
    }
    // A step onto a listed item deleted meanwhile leaves the screen empty.
    conn().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = '100'")
                    .arg(conn().sql().quote(QStringLiteral("stock_part")), conn().sql().quote(QStringLiteral("number"))));
    // Screen 95, current row 1. That row holds 100, which comes before 95 as text, so Previous
    // lands on the item just deleted.
    grid->set_current(1, QStringLiteral("number"));
    click(screen, "m_pre");
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::empty);
}

TEST_P(item_screens_test, a_price_range_from_zero_to_zero_finds_the_items_priced_zero) {
    for (const char* code : {"100", "200"})
        masterdata_test::add_item(conn(), QString::fromLatin1(code),
                                  QStringLiteral("كالا ") + QString::fromLatin1(code));
    const auto& d = conn().sql();
    // Item 100 is priced 0 and item 200 is priced 500, so a range from zero to zero must find
    // exactly one of them.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 = '200' THEN 500 ELSE 0 END")
                    .arg(d.quote(QStringLiteral("stock_part")), d.quote(QStringLiteral("price")),
                         d.quote(QStringLiteral("number"))));
    stock_part screen(session, QStringLiteral("100"));
    // Focus in, text, focus out: the zero has to go through the change to the display form, since
    // that is where it disappears from view.
    auto leave = [](QLineEdit* box, const QString& typed) {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        box->setText(typed);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    };
    leave(field(screen, "mprice1"), QStringLiteral("0"));
    EXPECT_TRUE(field(screen, "mprice1")->text().isEmpty());  // the display form blanks a zero
    // The first box looks empty but holds a zero, and that zero must be copied. Copying the
    // visible text would leave the second box without a bound.
    click(screen, "SSCommand6");  // "تا" copies it into the second box
    click(screen, "m_calc");
    ASSERT_EQ(screen.search_result().record_count(), 1);
    EXPECT_EQ(screen.search_result().value_at(0, QStringLiteral("number")).toString().trimmed(), QStringLiteral("100"));
    // Entered again, each box shows the zero it holds; emptied there, it bounds nothing.
    for (const char* name : {"mprice1", "mprice2"}) {
        QLineEdit* box = field(screen, name);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        // On entering, the held zero comes into view. Emptying the box now is a real change and
        // takes the bound away, so both items are found afterwards.
        EXPECT_EQ(box->text(), QStringLiteral("0")) << name;
        box->clear();
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    click(screen, "m_calc");
    EXPECT_EQ(screen.search_result().record_count(), 2);
    // Cleared, the range adds no condition again.
    leave(field(screen, "mprice1"), QStringLiteral("0"));
    click(screen, "SSCommand6");
    // Clearing the search must also drop the zeros that the two boxes hold unseen. If one stayed,
    // the next search would still be bounded.
    click(screen, "m_undo");
    click(screen, "m_calc");
    EXPECT_EQ(screen.search_result().record_count(), 2);
}

TEST_P(item_screens_test, an_item_without_pictures_has_no_current_picture) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    stock_part screen(session, QStringLiteral("100"));
    QImage img(8, 8, QImage::Format_RGB32);
    for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
        img.fill(c);
        screen.put_picture(img);
        click(screen, "picture_save");
    }
    // Page 3 holds the pictures. The second picture is shown there before the screen moves on to
    // an item that has none.
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    tabs->setCurrentIndex(3);
    ASSERT_TRUE(screen.show_picture(2));
    tabs->setCurrentIndex(0);
    click(screen, "m_next");
    ASSERT_EQ(screen.stored_code(), QStringLiteral("200"));
    tabs->setCurrentIndex(3);
    // Zero means that no picture is shown. The position 2 of the item before must not be carried
    // over.
    EXPECT_EQ(screen.current_picture(), 0);
}

TEST_P(item_screens_test, an_empty_first_picture_row_keeps_the_picture_stepped_to_on_coming_back) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    stock_part screen(session, QStringLiteral("100"));
    QImage img(8, 8, QImage::Format_RGB32);
    for (QColor c : {QColor(Qt::red), QColor(Qt::green)}) {
        img.fill(c);
        screen.put_picture(img);
        click(screen, "picture_save");
    }
    // The first picture's row is there, its picture empty.
    conn().exec(QStringLiteral("UPDATE pictures SET picture = NULL WHERE radif = 1"));
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    tabs->setCurrentIndex(3);
    // With an empty first picture the page opens at 0. Coming back later must not start over from
    // there, because the user has since stepped to picture 2.
    EXPECT_EQ(screen.current_picture(), 0);
    ASSERT_TRUE(screen.show_picture(2));
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    EXPECT_EQ(screen.current_picture(), 2);
}

TEST_P(item_screens_test, warehouse_account_drop_downs_show_their_columns_and_the_name) {
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES ('1101', 'انبار مواد', 4, 1, 1)")
                    .arg(conn().sql().quote(QStringLiteral("hasab_hasab")), conn().sql().quote(QStringLiteral("number")),
                         conn().sql().quote(QStringLiteral("name")), conn().sql().quote(QStringLiteral("level_hasab")),
                         conn().sql().quote(QStringLiteral("taf_ok")), conn().sql().quote(QStringLiteral("company"))));
    stock_stock screen(session);
    auto* moein = field<widgets::lookup_combo>(screen, "moein_list");
    ASSERT_EQ(moein->rows().record_count(), 1);
    EXPECT_EQ(moein->rows().value_at(0, QStringLiteral("taf_ok")).toString(), QStringLiteral("بله"));
    // The columns the list shows, in their order (the shared list's other columns stay hidden).
    QStringList captions;
    // The popup of this picker is a table, and its header tells which columns are hidden and in
    // which order they stand.
    auto* view = qobject_cast<QTableView*>(moein->view());
    ASSERT_NE(view, nullptr);
    for (int v = 0; v < view->horizontalHeader()->count(); ++v) {
        // The loop runs over the positions as seen. Each is turned into the column number of the
        // model, since a header can show the columns in another order.
        const int i = view->horizontalHeader()->logicalIndex(v);
        if (!view->isColumnHidden(i)) captions << moein->list().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("معين"), QStringLiteral("نام حساب"), QStringLiteral("تفصيلي پذير")}));
    moein->set_position(0);
    // Choosing is a position and a signal. The label takes the name on the signal.
    emit moein->chosen(0);
    EXPECT_EQ(field<QLabel>(screen, "moein_name")->text(), QStringLiteral("انبار مواد"));
    // A typed number that is no ledger account of the list is refused on leaving.
    said.messages.clear();
    moein->setEditText(QStringLiteral("9999"));
    // leave answers whether the box may be left. False goes together with the message.
    EXPECT_FALSE(moein->leave());
    EXPECT_EQ(said.messages,
              QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    // The account chosen passes; for a new warehouse the same listed number typed, not chosen, is
    // refused.
    moein->setEditText(moein->value(moein->display_column()).toString());
    EXPECT_TRUE(moein->leave());
    field<QPushButton>(screen, "m_append")->click();
    said.messages.clear();
    // Account 1101 is in the list, but after New nothing has been chosen for this warehouse. A
    // text that merely equals an entry is not enough.
    moein->setEditText(QStringLiteral("1101"));
    EXPECT_FALSE(moein->leave());
    EXPECT_EQ(said.messages.size(), 1);
}

TEST_P(item_screens_test, a_similar_item_is_taken_only_from_the_item_list) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    stock_part screen(session, QStringLiteral("100"));
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid2");
    // An empty row to write into. The item list validates for the row that is current in this
    // grid.
    grid->add_row({QString(), QString()});
    grid->set_current(0, QStringLiteral("name"));
    widgets::grid_drop_down* list = screen.item_drop_down();
    said.messages.clear();
    // An unknown name is refused with a message. The next two calls show what an accepted name
    // does: it fills in the code of the row, and an empty name clears that code again.
    EXPECT_FALSE(list->validate(QStringLiteral("ميخ")));
    EXPECT_EQ(said.messages,
              QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    EXPECT_TRUE(list->validate(QStringLiteral("مهره")));
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("200"));
    EXPECT_TRUE(list->validate(QString()));
    EXPECT_TRUE(grid->text(0, QStringLiteral("number")).isEmpty());
}

// The search panel and its result list: the result's figures show as stored, its row goes to the
// main window's boxes, the indicator names are those of the screen's opening, the two boxes of the
// indicator and the remark box carry no caption, and the find box lies over its field also when
// the field is in an inner tab.
TEST_P(item_screens_test, the_search_panel_shows_its_result_as_stored_and_finds_over_the_field) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("كالا 100"));
    masterdata_test::add_list_entry(conn(), 69, QStringLiteral("1"), QStringLiteral("رنگ"));
    stock_part screen(session, QStringLiteral("100"));
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid3");
    EXPECT_TRUE(grid->shows_position());
    // Without a format the figures appear as the database gives them, with no added separators or
    // rounding.
    for (const char* name : {"standard", "price", "min_inv", "max_inv", "limit_inv", "order_inv"})
        EXPECT_TRUE(grid->column(QString::fromLatin1(name)).format.isEmpty()) << name;

    auto* indicators = field<QComboBox>(screen, "mshakhes1");
    ASSERT_EQ(indicators->count(), 1);
    // Stored after the screen has opened. Dropping the list down does not read it again, so the
    // count stays at one, unlike the sub-group pickers, which fill at that moment.
    masterdata_test::add_list_entry(conn(), 69, QStringLiteral("2"), QStringLiteral("وزن"));
    indicators->showPopup();
    indicators->hidePopup();
    EXPECT_EQ(indicators->count(), 1);

    for (QLabel* l : screen.findChildren<QLabel*>())
        for (const QString& t : {QStringLiteral("شاخص كالا"), QStringLiteral("تعريف"), QStringLiteral("ملاحظات")})
            EXPECT_NE(l->text(), t);

    QLineEdit* latin = field(screen, "mnumber_latin");
    // Shown for real and with its inner tab in front, so that the field has its final place before
    // positions are compared.
    screen.show();
    field<QTabWidget>(screen, "SSTab2")->setCurrentWidget(latin->parentWidget());
    QApplication::processEvents();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(latin, &dbl);
    QLineEdit* box = field(screen, "mfind_number");
    ASSERT_NE(box, nullptr);
    // Compares the two in the coordinates of the find box's parent. The position of the field
    // within its own page would be off by the place of that page.
    EXPECT_EQ(box->geometry().topLeft(), latin->mapTo(box->parentWidget(), QPoint(0, 0)));
    EXPECT_NE(box->geometry().topLeft(), latin->pos());  // the inner tab's page lies inside the entry page
}

// The blank row the places grid adds when the cursor passes down its last row is not saved as a
// place of the item; the rows typed are.
TEST_P(item_screens_test, a_row_only_passed_through_is_not_saved_as_a_place) {
    const auto& d = conn().sql();
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES ('001', 'مركزي', 1)")
                    .arg(d.quote(QStringLiteral("stock_stock")), d.quote(QStringLiteral("serial")),
                         d.quote(QStringLiteral("name")), d.quote(QStringLiteral("company"))));
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    stock_part screen(session, QStringLiteral("100"));
    auto* places = field<widgets::data_grid>(screen, "SSDBGrid1");
    // The last value is the code of the warehouse named in the first column. The key press that
    // follows, sent on the last row, adds the blank second row.
    places->add_row({QStringLiteral("مركزي"), QStringLiteral("2"), QString(), QString(), QString(),
                     QStringLiteral("001")});
    places->set_current(0, QStringLiteral("vorood"));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(places, &down);
    ASSERT_EQ(places->row_count(), 2);
    // A change to the name, so that the item is saved together with its places.
    field(screen, "mname")->setText(QStringLiteral("پيچ بلند"));
    click(screen, "m_update");
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    // The grid has two rows and the table gets one: the row that was filled in.
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part_place")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("stock_part_place"), d.quote(QStringLiteral("stock")) + " = '001'"), 1);
}

// A picker takes the entry chosen in its list, or the value loaded with the item; a text typed
// in full, even one equal to an entry, is refused until it is chosen.
TEST_P(item_screens_test, a_picker_takes_only_the_entry_chosen_from_its_list_or_the_loaded_value) {
    masterdata_test::add_list_entry(conn(), 15, QStringLiteral("1"), QStringLiteral("فلزي"));
    masterdata_test::add_list_entry(conn(), 15, QStringLiteral("2"), QStringLiteral("چوبي"));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    stock_part screen(session);
    click(screen, "m_append");
    for (const char* name : {"mtabag", "munit"}) {
        auto* p = field<QComboBox>(screen, name);
        said.messages.clear();
        const QString entry = p->count() > 0 ? p->itemText(0) : QString();
        // There must be an entry to type, or an empty text would be tried and accepted.
        ASSERT_FALSE(entry.isEmpty()) << name;
        p->setEditText(entry);  // typed, not chosen
        emit p->lineEdit()->editingFinished();
        ASSERT_EQ(said.messages, QStringList{invalid}) << name;
        // Stands for a choice by the user: the entry becomes current, the popup closes, and what
        // that has queued is run before the box is left.
        p->setCurrentIndex(0);  // chosen in the list
        p->hidePopup();
        QCoreApplication::processEvents();
        emit p->lineEdit()->editingFinished();
        // The count stays at 1, the refusal of the typed text. The same text is accepted now that
        // it has been chosen.
        EXPECT_EQ(said.messages.size(), 1) << name;
        p->setEditText(QString());
        emit p->lineEdit()->editingFinished();
        EXPECT_EQ(said.messages.size(), 1) << name;  // an empty picker is taken
    }
    // The value loaded with an item is taken as it stands.
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    // Built after the item was stored, so the unit comes with the record. Nobody chose it in this
    // list, and leaving the box must still pass.
    stock_part shown(session, QStringLiteral("100"));
    auto* unit = field<QComboBox>(shown, "munit");
    said.messages.clear();
    emit unit->lineEdit()->editingFinished();
    EXPECT_TRUE(said.messages.isEmpty()) << unit->currentText().toStdString();
}

// The stock screen's item grid shows the shared item list as stored, in name order, and so does
// its list of composite items.
TEST_P(item_screens_test, the_stock_screen_lists_the_items_as_stored) {
    const auto& d = conn().sql();
    // The blanks around the code and the name are intended. They would be gone if the list trimmed
    // what it reads.
    masterdata_test::add_item(conn(), QStringLiteral("B "), QStringLiteral(" ب "));
    masterdata_test::add_item(conn(), QStringLiteral("A"), QStringLiteral("الف  "));
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES ('B ', 'A', 2, 1)")
                    .arg(d.quote(QStringLiteral("stock_product")), d.quote(QStringLiteral("product")),
                         d.quote(QStringLiteral("part")), d.quote(QStringLiteral("quantity")),
                         d.quote(QStringLiteral("company"))));
    stock_inv_stock stock(session, QStringLiteral("A"));
    widgets::data_grid* items = stock.items();
    ASSERT_EQ(items->row_count(), 2);
    // The blank in front makes this name sort first, so the order too is that of the stored texts.
    EXPECT_EQ(items->text(0, QStringLiteral("name")), QStringLiteral(" ب "));
    EXPECT_EQ(items->text(0, QStringLiteral("number")), QStringLiteral("B "));
    EXPECT_EQ(items->text(1, QStringLiteral("name")), QStringLiteral("الف  "));
    // The screen was opened for item A, so its row is the current one, although it is not the
    // first.
    EXPECT_EQ(items->current_row(), 1);
    field<QCheckBox>(stock, "Check1")->click();
    ASSERT_EQ(items->row_count(), 1);
    EXPECT_EQ(items->text(0, QStringLiteral("name")), QStringLiteral(" ب "));
    EXPECT_EQ(items->text(0, QStringLiteral("number")), QStringLiteral("B "));
}

// The code builder works with the code settings read when the screen opened.
TEST_P(item_screens_test, the_code_builder_keeps_the_settings_read_at_opening) {
    const auto& d = conn().sql();
    // The settings give two digits for the class, two for the group, none for the sub-group, four
    // for the counter, and "-" between the parts.
    conn().exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (1, 2, 2, 0, 4, '-')")
                    .arg(d.quote(QStringLiteral("stock_setup")), d.quote(QStringLiteral("company")),
                         d.quote(QStringLiteral("tabag")), d.quote(QStringLiteral("band")),
                         d.quote(QStringLiteral("band1")), d.quote(QStringLiteral("counter")),
                         d.quote(QStringLiteral("separator"))));
    masterdata_test::add_list_entry(conn(), 15, QStringLiteral("01"), QStringLiteral("فلزات"));
    masterdata_test::add_list_entry(conn(), 16, QStringLiteral("07"), QStringLiteral("پيچ"));
    stock_part screen(session);
    click(screen, "m_append");
    field<QComboBox>(screen, "mtabag")->setEditText(QStringLiteral("فلزات"));
    field<QComboBox>(screen, "mband")->setEditText(QStringLiteral("پيچ"));
    // The separator is changed to "/" while the screen is open. The code built next must still use
    // the one read at the opening.
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = '/'").arg(d.quote(QStringLiteral("stock_setup")),
                                                             d.quote(QStringLiteral("separator"))));
    click(screen, "build");
    // Class 01, group 07, no sub-group, and the counter at its first value because no item exists
    // yet, filled to four digits.
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("01-07-0001"));
    // The builder shows its picture alone.
    EXPECT_TRUE(field<QPushButton>(screen, "build")->text().isEmpty());
}

// The unit factors show as stored, a zero as 0.
TEST_P(item_screens_test, the_unit_factors_show_as_stored) {
    const auto& d = conn().sql();
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    conn().exec(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = 2.5").arg(d.quote(QStringLiteral("stock_part")),
                                                                    d.quote(QStringLiteral("zarib1")),
                                                                    d.quote(QStringLiteral("zarib2"))));
    stock_part screen(session, QStringLiteral("100"));
    // Unlike the price boxes, which show a zero as empty, a factor of zero stays visible here.
    EXPECT_EQ(field(screen, "mzarib1")->text(), QStringLiteral("0"));
    EXPECT_EQ(field(screen, "mzarib2")->text(), QStringLiteral("2.5"));
}

// Cancel after New shows the item as it was loaded, also when another user changed or deleted it
// meanwhile.
TEST_P(item_screens_test, cancel_after_new_shows_the_item_as_it_was_loaded) {
    const auto& d = conn().sql();
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    stock_part screen(session, QStringLiteral("100"));
    click(screen, "m_append");
    field(screen, "mname")->setText(QStringLiteral("مهره"));
    auto other = database().open();
    // Run on a second connection while New is open. It touches the one item there is, so the name
    // in the table is then neither the loaded one nor the typed one.
    other->exec(QStringLiteral("UPDATE %1 SET %2 = 'پيچ دوم'").arg(d.quote(QStringLiteral("stock_part")),
                                                                   d.quote(QStringLiteral("name"))));
    click(screen, "m_cancel");
    EXPECT_EQ(screen.mode(), master_data_screen::screen_mode::shown);
    // The name as loaded: not the one typed after New and not the one the other user stored.
    // Cancel therefore restores what the screen has kept, without asking the table.
    EXPECT_EQ(field(screen, "mname")->text(), QStringLiteral("پيچ"));
    EXPECT_EQ(screen.stored_code(), QStringLiteral("100"));
}

// The picture tab shows the pictures of the code in the code box, and writes pictures only under
// the stored item's own code.
TEST_P(item_screens_test, the_picture_tab_follows_the_code_in_the_code_box) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    record_pictures_store pics(masterdata_test::context(conn()), 40);
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue = red;
    blue.fill(Qt::blue);
    // The image is written as BMP into memory and the bytes go through indexed_bitmap before they
    // are stored. The picture belongs to item 200, and item 100 has none.
    pics.add(QStringLiteral("200"), widgets::indexed_bitmap([&] {
                 QByteArray b;
                 QBuffer buf(&b);
                 buf.open(QIODevice::WriteOnly);
                 blue.save(&buf, "BMP");
                 return b;
             }()));
    stock_part screen(session, QStringLiteral("100"));
    // The code box is changed while item 100 stays the stored item. The code has blanks around it,
    // so finding the picture shows that they are trimmed.
    field(screen, "mnumber")->setText(QStringLiteral(" 200 "));
    field<QTabWidget>(screen, "SSTab1")->setCurrentIndex(3);
    // The one picture of item 200 is shown, although the screen still holds item 100.
    EXPECT_EQ(screen.current_picture(), 1);
    // Saving under a code that is not the stored item's stores nothing, and asks nothing.
    screen.put_picture(red);
    click(screen, "picture_save");
    // Neither code gets a new picture: 100 still has none and 200 still has the one stored above.
    // The user is not asked about it either.
    EXPECT_EQ(pics.count(QStringLiteral("100")), 0);
    EXPECT_EQ(pics.count(QStringLiteral("200")), 1);
    EXPECT_TRUE(said.questions.isEmpty());
}

// A chosen bitmap of 24 bits a pixel is stored as an uncompressed bitmap with an 8-bit palette.
TEST_P(item_screens_test, a_chosen_bitmap_is_stored_with_an_eight_bit_palette) {
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ"));
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("p.bmp"));
    // Three bytes a pixel and no palette, so the stored form can only be reached by a conversion.
    QImage img(6, 4, QImage::Format_RGB888);
    img.fill(QColor(10, 200, 30));
    ASSERT_TRUE(img.save(path, "BMP"));
    stock_part screen(session, QStringLiteral("100"));
    ASSERT_TRUE(field<widgets::picture_panel>(screen, "ImgEdit1")->load_file(path));
    said.answers = {true};
    click(screen, "picture_save");
    record_pictures_store pics(masterdata_test::context(conn()), 40);
    const auto stored = pics.picture(QStringLiteral("100"), 1);
    // The checks below read up to byte 33 of the header, so a shorter result has to stop the test
    // here.
    ASSERT_TRUE(stored && stored->size() > 34);
    // A BMP header stores numbers with the low byte first, so the bytes are gathered from the last
    // to the first. The bytes 8 and 0 at position 28 give 0 * 256 + 8 = 8.
    auto word = [&](int at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i) v = (v << 8) | quint8(stored->at(at + i));
        return v;
    };
    EXPECT_TRUE(stored->startsWith("BM"));
    EXPECT_EQ(word(28, 2), 8u);  // bits a pixel
    EXPECT_EQ(word(30, 4), 0u);  // no compression
}

// Typing in the similar item's name stands the list on the first item from its top whose name
// holds the text; a typed name that is found puts the item's trimmed code and name into the row.
TEST_P(item_screens_test, a_typed_similar_item_takes_the_first_name_holding_it_and_the_item_s_own_name) {
    // The first item holds the other's name as part of its own. Searching for a part and looking
    // for the whole name must therefore give different items.
    masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("بست مهره"));
    masterdata_test::add_item(conn(), QStringLiteral("200"), QStringLiteral("مهره"));
    stock_part screen(session, QStringLiteral("100"));
    screen.show();
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid2");
    grid->add_row({QString(), QString()});
    const QModelIndex cell = grid->model()->index(0, grid->column_index(QStringLiteral("name")));
    grid->setCurrentIndex(cell);
    // Opens the editor of the cell, which is the picker found below as a child of the grid.
    grid->edit(cell);
    auto* combo = grid->findChild<widgets::lookup_combo*>();
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->setText(QStringLiteral("مهره"));
    // Setting the text in code does not send textEdited, and the search while typing depends on
    // it.
    emit combo->lineEdit()->textEdited(combo->lineEdit()->text());
    // The first row is taken because its name contains the text. The item with exactly this name
    // stands further down.
    EXPECT_EQ(combo->position(), 0);
    combo->lineEdit()->setText(QStringLiteral(" مهره "));
    // Writes the editor's text into the row, as closing the editor would. Here the whole name
    // counts: without its blanks the text is the name of item 200, and its code and name are put
    // in.
    grid->itemDelegate()->setModelData(combo, grid->model(), cell);
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("200"));
    EXPECT_EQ(grid->text(0, QStringLiteral("name")), QStringLiteral("مهره"));
}

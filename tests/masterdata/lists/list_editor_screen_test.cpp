#include "masterdata/lists/list_editor_screen.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "../masterdata_fixture.h"
#include "library/msg_box.h"
#include "library/show_form.h"
#include "library/session_state.h"
#include "masterdata/lists/list_dollar_change.h"
#include "masterdata/lists/list_editor_rules.h"
#include "masterdata/lists/list_in_out.h"
#include "platform/widgets/data_grid.h"
#include "test_db.h"

using namespace masterdata::lists;
using masterdata_test::count;

namespace {

class list_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_tables(conn(), {QStringLiteral("list_group"), QStringLiteral("stock_setup"),
                                                QStringLiteral("stock_in_out"), QStringLiteral("carbar")});
        s_.conn = &conn();
        s_.company = 1;
        s_.user_serial = 7;
        s_.user_name = QStringLiteral("آزمون");
    }
    // The grants of the purchase base data's natures leaf and of the stock base data.
    void grant_natures() {
        for (const auto& [caption, key] : {std::pair{QStringLiteral("اطلاعات پايه - تعريف ماهيت اسناد انبار"),
                                                     QStringLiteral("menu_kharid8")},
                                           std::pair{QStringLiteral("اطلاعات پايه"), QStringLiteral("menu_stock_base")}})
            conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, name, name_ability, menu_ability, attach) "
                                       "VALUES (7, 1, ?, ?, ?, '')"),
                        {s_.user_name, caption, key});
    }
    std::unique_ptr<list_editor_screen> open(const char* form) {
        return std::make_unique<list_editor_screen>(*find_list_editor(QString::fromLatin1(form)), s_);
    }
    // Runs `action`; a modal window it opens meanwhile is handed to `answer`. Nothing is left
    // pending afterwards, so an answer never reaches a later test's window.
    void with_modal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action) {
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                timer.stop();
                answer(w);
            }
        });
        timer.start();
        action();
    }
    // Presses the save button; returns the text of the message it showed, if any.
    QString press_save(QWidget* screen) {
        QString text;
        with_modal(
            [&](QWidget* w) {
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("label"))) text = l->text();
                static_cast<QDialog*>(w)->reject();
            },
            [&] { screen->findChild<QPushButton*>(QStringLiteral("Command1"))->click(); });
        return text;
    }
    session_state s_;
};

}  // namespace

TEST_P(list_screen_test, city_editor_opens_sorted_refuses_a_repeat_and_saves_the_grid) {
    masterdata_test::add_list_entry(conn(), 9, "0", QStringLiteral("ب"));
    conn().exec(QStringLiteral("UPDATE list_group SET number = '2'"));
    masterdata_test::add_list_entry(conn(), 9, "1", QStringLiteral("الف"));
    conn().exec(QStringLiteral("UPDATE list_group SET number = '10' WHERE explain = ?"), {QStringLiteral("الف")});

    auto screen = open("list_city_file");
    ASSERT_TRUE(screen->loaded());
    EXPECT_EQ(screen->objectName(), QStringLiteral("list_city_file"));
    widgets::data_grid* grid = screen->grid();
    // Code "10" sorts before "2"; an empty row waits at the end for new entries.
    ASSERT_EQ(grid->row_count(), 3);
    EXPECT_EQ(grid->text(0, QStringLiteral("explain")), QStringLiteral("الف"));
    EXPECT_EQ(grid->text(1, QStringLiteral("number")), QStringLiteral("2"));

    // Enter is dropped in the grid: the current cell stays.
    grid->set_current(0, QStringLiteral("explain"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(grid, &enter);
    EXPECT_EQ(grid->current_row(), 0);
    // While a cell is typed into too: the editor stays open on its cell.
    grid->edit(grid->currentIndex());
    QWidget* typing = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(typing, nullptr);
    QApplication::sendEvent(typing, &enter);
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), typing);
    EXPECT_EQ(grid->current_row(), 0);

    bool finished = false;
    QObject::connect(screen.get(), &list_editor_screen::finished, [&] { finished = true; });
    grid->set_text(2, QStringLiteral("explain"), QStringLiteral("ج"));
    grid->set_text(2, QStringLiteral("number"), QStringLiteral("2"));
    EXPECT_TRUE(press_save(screen.get()).contains(QStringLiteral("کد تکراري")));
    EXPECT_FALSE(finished);
    EXPECT_EQ(count(conn(), "list_group", "code = 9"), 2);

    grid->set_text(2, QStringLiteral("number"), QStringLiteral("3"));
    EXPECT_TRUE(press_save(screen.get()).isEmpty());
    EXPECT_TRUE(finished);
    EXPECT_EQ(count(conn(), "list_group", "code = 9"), 3);
    EXPECT_EQ(count(conn(), "list_group", "code = 9 AND explain = ? AND radif = '2'", {QStringLiteral("ج")}), 1);
}

// Esc closes the editor at once from a cell being typed into, without saving and without asking.
TEST_P(list_screen_test, escape_in_a_typed_cell_closes_the_editor_at_once_without_saving) {
    masterdata_test::add_list_entry(conn(), 9, "0", QStringLiteral("ب"));
    auto screen = open("list_city_file");
    ASSERT_TRUE(screen->loaded());
    show_form(screen.get());
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(screen->isVisible());
    widgets::data_grid* grid = screen->grid();
    grid->setFocus();
    grid->set_current(0, QStringLiteral("explain"));
    grid->edit(grid->currentIndex());
    auto* typing = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(typing, nullptr);
    typing->setText(QStringLiteral("ج"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(typing, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(count(conn(), "list_group", "code = 9"), 1);
    EXPECT_EQ(count(conn(), "list_group", "explain = ?", {QStringLiteral("ج")}), 0);
}

// A cell takes no more characters than its list holds as it is typed: for the codes seven for a
// city, two for a province, the settings' width for an item group; for the texts twenty for a
// unit's name, forty for a letter subject, fifty for a remark and twenty for a nature.
TEST_P(list_screen_test, a_text_or_code_longer_than_its_list_holds_cannot_be_typed) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_setup"), QStringLiteral("list_desc")});
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, band) VALUES (1, 4)"));
    // What a cell's editor holds after sixty digits are typed into the typing row.
    const auto typed = [](widgets::data_grid* grid, const QString& column) -> QString {
        grid->set_current(grid->row_count() - 1, column);
        grid->edit(grid->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        if (!editor) return QStringLiteral("(no editor)");
        for (int i = 0; i < 60; ++i) {
            const char ch = char('0' + i % 10);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (ch - '0'), Qt::NoModifier, QString(QLatin1Char(ch)));
            QApplication::sendEvent(editor, &key);
        }
        return editor->text();
    };
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    const struct {
        const char* form;
        const char* column;
        int limit;
    } cases[] = {{"list_city_file", "number", 7},    {"list_ostan_file", "number", 2},
                 {"list_group_part", "number", 4},   {"list_unit_part", "name", 20},
                 {"list_unit_part2", "name", 20},    {"list_unit_part", "number", 10},
                 {"list_mozoh_nameh", "explain", 40}, {"list_sale_film", "explain", 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        auto screen = open(c.form);
        EXPECT_EQ(typed(screen->grid(), QString::fromLatin1(c.column)), sixty.left(c.limit)) << c.column;
    }
    list_in_out natures(s_);
    widgets::data_grid* grid = natures.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    EXPECT_EQ(typed(grid, QStringLiteral("name")), sixty.left(20));
    // Enter in a nature being typed is dropped: the editor stays open on its cell.
    grid->set_current(0, QStringLiteral("name"));
    grid->edit(grid->currentIndex());
    QWidget* typing = grid->indexWidget(grid->currentIndex());
    ASSERT_NE(typing, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(typing, &enter);
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), typing);
    EXPECT_EQ(grid->current_row(), 0);
}

TEST_P(list_screen_test, item_group_codes_take_the_settings_width_and_zero_fill_after_a_yes) {
    masterdata_test::create_tables(conn(), {QStringLiteral("stock_setup")});
    conn().exec(QStringLiteral("INSERT INTO stock_setup (company, band) VALUES (1, 4)"));
    masterdata_test::add_list_entry(conn(), 16, "7", QStringLiteral("الف"));
    auto screen = open("list_group_part");
    widgets::data_grid* grid = screen->grid();
    EXPECT_EQ(grid->column_name(0), QStringLiteral("number"));  // the code stands first
    EXPECT_EQ(grid->column(QStringLiteral("number")).entry_mask, QStringLiteral("####"));  // four digit places
    with_modal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("anseraf"))->click(); },
               [&] { screen->fill_defaults(); });
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("7"));
    // A wholly blank row takes the zeros too; the line kept for typing stays blank.
    grid->insert_row(1);
    ASSERT_EQ(grid->row_count(), 3);
    with_modal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("ok"))->click(); },
               [&] { screen->fill_defaults(); });
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("0007"));
    EXPECT_EQ(grid->text(1, QStringLiteral("number")), QStringLiteral("0000"));
    EXPECT_TRUE(grid->text(2, QStringLiteral("number")).isEmpty());
    grid->remove_row(1);
    EXPECT_TRUE(screen->save());
    EXPECT_EQ(count(conn(), "list_group", "code = 16 AND radif = '0007'"), 1);
}

// A class code typed with blanks is trimmed in the grid before the save writes: a save that then
// fails shows the codes as it took them.
TEST_P(list_screen_test, class_codes_stand_trimmed_also_after_a_failed_save) {
    masterdata_test::add_list_entry(conn(), 15, "7", QStringLiteral("الف"));
    auto screen = open("list_tabag_part");
    widgets::data_grid* grid = screen->grid();
    ASSERT_GE(grid->row_count(), 1);
    grid->set_text(0, QStringLiteral("number"), QStringLiteral("  1234567  "));  // longer than a code holds
    bool saved = true;
    with_modal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); }, [&] { saved = screen->save(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(grid->text(0, QStringLiteral("number")), QStringLiteral("1234567"));
}

TEST_P(list_screen_test, natures_screen_keeps_the_other_list) {
    list_in_out screen(s_);
    EXPECT_EQ(screen.chosen_list(), 1);
    screen.fill_defaults();
    // Without the right that opens it, the save writes nothing.
    bool saved = false;
    with_modal([](QWidget* w) { w->close(); }, [&] { saved = screen.save(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(count(conn(), "stock_in_out"), 0);
    grant_natures();
    with_modal([](QWidget* w) { w->close(); }, [&] { saved = screen.save(); });  // the "saved" notice
    EXPECT_TRUE(saved);
    screen.choose(2);
    EXPECT_EQ(screen.chosen_list(), 2);
    EXPECT_EQ(screen.grid_names(), QStringList{QString()});
    screen.fill_defaults();
    saved = false;
    with_modal([](QWidget* w) { w->close(); }, [&] { saved = screen.save(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(count(conn(), "stock_in_out", "code = 1"), 15);
    EXPECT_EQ(count(conn(), "stock_in_out", "code = 2"), 12);
}

TEST_P(list_screen_test, the_letter_subjects_save_only_under_their_right) {
    masterdata_test::create_tables(conn(), {QStringLiteral("list_desc")});
    auto screen = open("list_mozoh_nameh");
    auto* grid = screen->findChild<widgets::data_grid*>();
    ASSERT_NE(grid, nullptr);
    grid->set_text(0, grid->column_name(0), QStringLiteral("درخواست خريد"));
    // Refused without the right, whoever opened the editor: nothing is written.
    EXPECT_EQ(press_save(screen.get()).trimmed(), QStringLiteral("دسترسي نداريد"));
    EXPECT_EQ(count(conn(), "list_desc"), 0);
    s_.rights = {QStringLiteral("MENU_DABIR_AUTO2")};
    press_save(screen.get());  // the "saved" notice
    EXPECT_EQ(count(conn(), "list_desc", "code = 2"), 1);
}

// An editor opened from a screen's button under that screen's right saves only under it too,
// whatever the user may do with the editor's own list.
TEST_P(list_screen_test, an_editor_saves_only_under_the_right_it_was_opened_under) {
    s_.rights = {};
    auto screen = open("list_unit_part");
    set_opening_right(screen.get(), QStringLiteral("menu_stock17"));
    widgets::data_grid* grid = screen->grid();
    grid->set_text(0, QStringLiteral("name"), QStringLiteral("جعبه"));
    grid->set_text(0, QStringLiteral("number"), QStringLiteral("7"));
    EXPECT_EQ(press_save(screen.get()).trimmed(), QStringLiteral("دسترسي نداريد"));
    EXPECT_EQ(count(conn(), "list_group"), 0);
    s_.rights = {QStringLiteral("MENU_STOCK17")};
    press_save(screen.get());
    EXPECT_EQ(count(conn(), "list_group", "code = 19"), 1);
}

TEST_P(list_screen_test, the_currency_and_secretary_lists_save_only_under_a_right_of_their_openers) {
    masterdata_test::create_tables(conn(), {QStringLiteral("dollar_change")});
    const struct {
        const char* form;
        int kind;
        QStringList granting;
    } lists[] = {
        {"list_dollar", 20, {"MENU_SALE_SETUP", "MENU_KHARID_SETUP"}},
        {"list_result_monshi", 71, {"MENU_MONSHI_UPDATEABLE"}},
    };
    for (const auto& l : lists) {
        for (const QString& right : l.granting) {
            conn().exec(QStringLiteral("DELETE FROM list_group"));
            // Another area's right does not do.
            s_.rights = {QStringLiteral("MENU_FILE_UPDATEABLE")};
            auto screen = open(l.form);
            widgets::data_grid* grid = screen->grid();
            grid->set_text(0, grid->column_name(0), QStringLiteral("USD"));
            EXPECT_EQ(press_save(screen.get()).trimmed(), QStringLiteral("دسترسي نداريد")) << l.form;
            EXPECT_EQ(count(conn(), "list_group"), 0) << l.form;
            s_.rights = {right};
            press_save(screen.get());
            EXPECT_EQ(count(conn(), "list_group", QStringLiteral("code = %1").arg(l.kind)), 1)
                << l.form << " " << right.toStdString();
        }
    }

    for (const QString& right : {QStringLiteral("MENU_SALE_SETUP"), QStringLiteral("MENU_KHARID_SETUP")}) {
        conn().exec(QStringLiteral("DELETE FROM dollar_change"));
        s_.rights = {};
        list_dollar_change factors(s_);
        factors.grid()->add_row({QStringLiteral("USD"), QStringLiteral("2"), QStringLiteral("="), QStringLiteral("EUR")});
        EXPECT_EQ(press_save(&factors).trimmed(), QStringLiteral("دسترسي نداريد"));
        EXPECT_EQ(count(conn(), "dollar_change"), 0);
        s_.rights = {right};
        EXPECT_TRUE(press_save(&factors).isEmpty());
        EXPECT_EQ(count(conn(), "dollar_change"), 1) << right.toStdString();
    }
}

ZAVLIN_BOTH_BACKENDS(list_screen_test);

#include <QAction>
#include <QItemSelectionModel>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "scripted_prompts.h"
#include "shell/data_grid_access.h"
#include "shell/inbox_alarm.h"
#include "shell/main_zavlin.h"
#include "shell/recipient_list.h"
#include "shell/screen_registry.h"
#include "shell/shell_state.h"
#include "shell/tittle_report.h"
#include "shell_tables.h"
#include "test_db.h"

// The main window on a session connection: titles before printing, timers, exit audit row.
class main_window_db_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        create_shell_tables(conn());
        current_session() = session_state{};
        shell_session() = shell_state{};
        window = std::make_unique<main_zavlin>();
        auto p = std::make_unique<scripted_prompts>();
        prompts = p.get();
        window->set_prompts(std::move(p));
        window->set_program_end([this] { ended = true; });
        window->prepare(home.path());
        current_session().conn = &conn();
        current_session().company = 1;
        current_session().user_serial = 9;
        current_session().user_name = QStringLiteral("مدير");
    }
    void TearDown() override {
        window.reset();
        current_session().conn = nullptr;
        backend_test::TearDown();
    }
    int count(const QString& sql) { return conn().scalar(sql).toInt(); }

    QTemporaryDir home;
    std::unique_ptr<main_zavlin> window;
    scripted_prompts* prompts = nullptr;
    bool ended = false;
};

TEST_P(main_window_db_test, printing_asks_for_report_titles_first) {
    QStringList shown;
    window->set_layout_opener([&](const QString& l, QWidget*) {
        shown << l;
        return true;
    });
    screen_registry::add("SALE_BOJEH", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("SALE_BOJEH");
        return w;
    });
    current_session().rights = {"MENU_AMKAN_PRINTER"};
    window->open_screen("SALE_BOJEH", menu_kind::child);
    window->print_active_screen();
    EXPECT_TRUE(shown.isEmpty());
    auto* titles = qobject_cast<tittle_report*>(window->active_screen());
    ASSERT_NE(titles, nullptr);
    // Its two buttons show their pictures alone.
    for (const char* name : {"ok", "anseraf"}) {
        auto* b = titles->findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->text().isEmpty() && b->toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(titles->grid()->row_count(), 0);
    titles->fill_predefined();
    EXPECT_EQ(titles->grid()->row_count(), 514);
    // A title the column cannot hold fails the save: rolled back, reported by the standard handler.
    titles->grid()->set_text(0, "name3", QString(51, QChar(0x0627)));
    EXPECT_FALSE(titles->save());
    EXPECT_EQ(prompts->errors, QStringList{"tittle_report.ok"});
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tittle_report WHERE company = 1"), 0);
    titles->grid()->set_text(0, "name3", QString());
    titles->grid()->set_current(300, "name3");
    ASSERT_TRUE(titles->save());
    EXPECT_EQ(titles->grid()->current_row(), 0);  // the save walks the rows from the first
    EXPECT_EQ(count("SELECT COUNT(*) FROM tittle_report WHERE company = 1"), 514);
    // That was the first set-up, which printing asks of any user; once the company holds titles,
    // only a holder of the titles right changes them.
    titles->grid()->set_text(0, "name3", QStringLiteral("عنوان من"));
    EXPECT_FALSE(titles->save());
    EXPECT_EQ(prompts->notices.last(), QStringLiteral(" امکان دسترسي نداريد "));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tittle_report WHERE company = 1 AND name3 <> ''"), 0);
    current_session().rights << "MENU_AMKAN_TITTLE_REPORT";
    ASSERT_TRUE(titles->save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tittle_report WHERE company = 1 AND name3 <> ''"), 1);
    current_session().rights = {"MENU_AMKAN_PRINTER"};

    window->open_screen("SALE_BOJEH", menu_kind::child);
    window->print_active_screen();
    EXPECT_EQ(shown, QStringList{"SALE_bojeh_rep"});
    EXPECT_EQ(shell_session().print_server_time.size(), 21);  // date, two blanks, time, one blank
    // The layouts read it from the session when they fill their headers.
    EXPECT_EQ(current_session().print_server_time, shell_session().print_server_time);
    // The print right is checked inside the action, not only by the button's state.
    current_session().rights.clear();
    window->print_active_screen();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(prompts->notices.last(), QStringLiteral(" امکان دسترسي نداريد "));
    screen_registry::remove("SALE_BOJEH");
}

// The background is chosen at the first activation of the session: an activation before the
// login (the window shows first) leaves the choice to the first one after it.
TEST_P(main_window_db_test, an_activation_before_the_login_leaves_the_background_to_the_first_after_it) {
    db::connection* session_connection = current_session().conn;
    current_session().conn = nullptr;
    window->on_activated();
    EXPECT_FALSE(shell_session().main_activated);
    current_session().conn = session_connection;
    window->on_activated();
    EXPECT_TRUE(shell_session().main_activated);
}

TEST_P(main_window_db_test, backup_hour_noon_check_and_exit_row) {
    shell_session().auto_backup_clock = QStringLiteral(" 14 ");
    window->apply_rights({"MENU_AMKAN", "MENU_AMKAN_BACKUP"});
    window->backup_tick(QTime(14, 1));
    EXPECT_EQ(window->active_screen(), nullptr);
    window->backup_tick(QTime(14, 0));
    EXPECT_EQ(window->active_screen_name(), QStringLiteral("BACKUP_system"));
    window->active_screen()->parentWidget()->close();
    window->apply_rights({"MENU_AMKAN"});
    window->backup_tick(QTime(14, 0));
    EXPECT_EQ(window->active_screen(), nullptr);

    // The inbox alarm runs the office automation's poll at every tick, telling it whether the
    // session's connection can be used.
    std::vector<bool> polls;
    inbox_alarm::set_poll([&](bool open) { polls.push_back(open); });
    window->inbox_tick();
    EXPECT_EQ(polls, std::vector<bool>{true});
    inbox_alarm::set_poll({});

    conn().exec("INSERT INTO carbar_control (company, farsi_saz, amal) VALUES (1, 'دارد', 'ورود')");
    window->noon_tick(QTime(12, 0));
    EXPECT_TRUE(prompts->messages.isEmpty());
    conn().exec("INSERT INTO carbar_control (company, farsi_saz, amal) VALUES (1, 'ندارد', 'ورود')");
    window->noon_tick(QTime(12, 1));
    EXPECT_TRUE(prompts->messages.isEmpty());
    window->noon_tick(QTime(12, 0));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages.first().startsWith(QStringLiteral(" اخطار  اخطار  اخطار ")));
    EXPECT_EQ(count("SELECT COUNT(*) FROM carbar_control WHERE amal = 'اخطار' AND serial = 9"), 1);

    prompts->confirms = {false};
    EXPECT_FALSE(window->request_exit());
    EXPECT_EQ(count("SELECT COUNT(*) FROM carbar_control WHERE amal = 'خروج'"), 0);
    prompts->confirms = {true};
    ASSERT_TRUE(window->request_exit());
    EXPECT_TRUE(ended);
    auto other = database().open();
    EXPECT_EQ(
        other
            ->scalar(
                "SELECT COUNT(*) FROM carbar_control WHERE amal = 'خروج' AND computer_name <> '' AND computer_ip <> ''")
            .toInt(),
        1);
}

TEST_P(main_window_db_test, unfinalise_item_follows_the_settings_row) {
    // The sales dialog runs modally: the menu call returns when it has closed.
    QStringList modal;
    for (const char* name : {"sale_unfinal_number", "sale_unfinal"})
        screen_registry::add(QString::fromLatin1(name), [&modal, name](QWidget*) {
            auto* d = new QDialog;
            d->setObjectName(QString::fromLatin1(name));
            QTimer::singleShot(0, d, [d, &modal] {
                if (QApplication::activeModalWidget() == d) modal << d->objectName();
                d->reject();
            });
            return d;
        });
    window->run_menu_item("menu_sale_unfinal");
    EXPECT_EQ(window->active_screen(), nullptr);  // no settings row: nothing
    EXPECT_TRUE(modal.isEmpty());
    conn().exec("INSERT INTO sale_setup (company, final_by_date) VALUES (1, 1)");
    window->run_menu_item("menu_sale_unfinal");
    EXPECT_EQ(modal, QStringList{QStringLiteral("sale_unfinal_number")});
    EXPECT_EQ(window->active_screen(), nullptr);  // never a child window of the work area
    conn().exec("UPDATE sale_setup SET final_by_date = 0");
    window->run_menu_item("menu_sale_unfinal");
    EXPECT_EQ(modal.value(1), QStringLiteral("sale_unfinal"));
    for (const char* name : {"sale_unfinal_number", "sale_unfinal"}) screen_registry::remove(QString::fromLatin1(name));
    conn().exec("INSERT INTO kharid_setup (company, final_by_date) VALUES (1, 0)");
    window->run_menu_item("menu_kharid_unfinal");
    EXPECT_EQ(window->active_screen_name(), QStringLiteral("kharid_unfinal"));
}

ZAVLIN_BOTH_BACKENDS(main_window_db_test);

// Collecting the persons of a list reads its rows and changes nothing the user sees: the list
// and its highlighted rows stay, and the current row goes to the first (filled and bound lists).
TEST_P(main_window_db_test, collecting_the_persons_of_a_list_keeps_its_rows_and_highlights) {
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, company, name, family, laghab, e_mail) "
                               "VALUES ('0001', 1, ?, ?, ?, 'ali@x.ir')"),
                {QStringLiteral("علی"), QStringLiteral("احمدی"), QStringLiteral("آقای")});
    const db::row_set rows({"person_name", "mandeh"}, {{QStringLiteral("رضایی مریم خانم"), 3},
                                                       {QStringLiteral("احمدی علی آقای"), 5},
                                                       {QStringLiteral("ناشناس"), 7}});
    for (const bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "bound" : "filled");
        widgets::data_grid grid;
        grid.setObjectName(QStringLiteral("SSDBGrid1"));
        if (bound)
            grid.bind(rows);
        else
            grid.fill(rows);
        grid.set_current(1, QStringLiteral("mandeh"));
        grid.selectionModel()->select(grid.model()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        data_grid_access access(&grid);
        recipient_request req;
        req.company = 1;
        bool failed = true;
        const auto list = collect_recipients(conn(), access, 0, req, &failed);
        EXPECT_FALSE(failed);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].e_mail, QStringLiteral("ali@x.ir"));
        EXPECT_EQ(grid.row_count(), 3);
        EXPECT_EQ(grid.current_row(), 0);
        EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    }
}

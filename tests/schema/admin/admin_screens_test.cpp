#include "schema/admin/admin_screens.h"

#include <gtest/gtest.h>

#include "platform/widgets/lookup_combo.h"

#include <QLabel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QSettings>
#include <QUrl>
#include <QDir>
#include <QTimer>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "library/session_state.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "progress_watch.h"
#include "schema/admin/backup_system.h"
#include "library/help_store.h"
#include "schema/admin/information.h"
#include "schema/admin/information_database.h"
#include "schema/admin/service_code.h"
#include "schema/admin/update_database.h"
#include "screen_fixture.h"
#include "shell/screen_registry.h"
#include "shell/shell_state.h"
#include "test_db.h"

using namespace schema::admin;
using admin_fixture::recording_prompts;

namespace {

int count(db::connection& c, const QString& sql, const db::binds& b = {}) {
    return c.scalar(sql, b).toInt();
}

class admin_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        admin_fixture::make_tables(conn());
        s.conn = &conn();
        s.fiscal_year = 1403;
        s.company = 1;
        s.company_name = QStringLiteral("شرکت نمونه");
        s.user_serial = 7;
        s.user_name = QStringLiteral("مدير");
        s.program_folder = program.path();
        s.today = QStringLiteral("1403/05/12");
        s.zoom = 25;
        service_code::reset_attempts();
    }
    session_state s;
    QTemporaryDir program;
    recording_prompts prompts;
};

template <class T>
T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

}  // namespace

TEST_P(admin_screen_test, backup_screen_writes_the_files_audits_and_reports_success) {
    s.rights.insert(QStringLiteral("MENU_AMKAN_BACKUP"));
    QTemporaryDir out;
    backup_system screen(s, nullptr, QTime(9, 5));
    EXPECT_TRUE(child<QLineEdit>(screen, "Text2")->text().startsWith(QStringLiteral("Default_Backup_Velmor1403_")));
    EXPECT_EQ(child<QLineEdit>(screen, "Text1")->text(),
              QDir::toNativeSeparators(QDir(program.path()).filePath(QStringLiteral("back_place"))));
    child<QLineEdit>(screen, "Text1")->setText(out.path());
    child<QLineEdit>(screen, "Text2")->setText(QStringLiteral("b"));
    child<QComboBox>(screen, "mnumber")->setCurrentText(QStringLiteral("3"));
    EXPECT_EQ(widgets::shown_list_picture(child<QPushButton>(screen, "Command1")).number, 1);
    EXPECT_EQ(widgets::shown_list_picture(child<QPushButton>(screen, "Command2")).number, 2);
    EXPECT_TRUE(child<QPushButton>(screen, "Command1")->text().isEmpty());
    // The help button is its caption alone.
    EXPECT_TRUE(widgets::caption_alone(child<QPushButton>(screen, "help")));
    EXPECT_EQ(child<QPushButton>(screen, "help")->text(), QStringLiteral("راهنماي نرم افزار"));
    // Pages freed by deleted rows: the database is shrunk before it is copied.
    const bool embedded = conn().kind() == db::backend::sqlite;
    if (embedded) {
        conn().exec(QStringLiteral("CREATE TABLE scratch (t TEXT)"));
        for (int i = 0; i < 200; ++i) conn().exec(QStringLiteral("INSERT INTO scratch VALUES (?)"), {QString(400, u'x')});
        conn().exec(QStringLiteral("DELETE FROM scratch"));
        ASSERT_GT(count(conn(), QStringLiteral("PRAGMA freelist_count")), 0);
    }

    screen.make_backup();
    if (embedded) {
        EXPECT_EQ(count(conn(), QStringLiteral("PRAGMA freelist_count")), 0);
    }
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(" عمل پشتيباني از اطلاعات انجام گرديد ")});
    for (const char* f : {"b_01.bak", "b_02.bak", "b_03.bak"})
        EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(QString::fromLatin1(f))));
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE amal = ? AND attach LIKE ?"),
                    {QStringLiteral("پشتيباني"), QStringLiteral("%با نام b")}),
              1);

    // The same name again: the user is asked before anything is replaced.
    prompts.messages.clear();
    prompts.answers = {true, true, false};
    screen.make_backup();
    EXPECT_EQ(prompts.questions.size(), 5);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Read and answered as a clerk does, who takes a moment over each question and the result: no
// progress window covers either (it used to stay over the result until the screen returned).
TEST_P(admin_screen_test, backup_screen_says_its_result_after_its_progress_window_is_gone) {
    s.rights.insert(QStringLiteral("MENU_AMKAN_BACKUP"));
    QTemporaryDir out;
    backup_system screen(s, nullptr, QTime(9, 5));
    child<QLineEdit>(screen, "Text1")->setText(out.path());
    child<QLineEdit>(screen, "Text2")->setText(QStringLiteral("b"));
    unhurried_prompts<scripted_prompts> slow;
    screen.make_backup();
    EXPECT_EQ(slow.questions.size(), 2);
    EXPECT_EQ(slow.messages, QStringList{QStringLiteral(" عمل پشتيباني از اطلاعات انجام گرديد ")});
    EXPECT_EQ(slow.covered, QStringList());
    EXPECT_FALSE(progress_window_shown());
}

TEST_P(admin_screen_test, backup_screen_checks_before_it_asks_and_reports_a_failure_without_success) {
    s.rights.insert(QStringLiteral("MENU_AMKAN_BACKUP"));
    backup_system screen(s);
    child<QLineEdit>(screen, "Text1")->setText(QStringLiteral("  "));
    screen.make_backup();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(" مسير مشخص نشده است ")});
    EXPECT_TRUE(prompts.questions.isEmpty());

    // Answering No to the first question changes nothing.
    QTemporaryDir out;
    child<QLineEdit>(screen, "Text1")->setText(out.path());
    prompts.answers = {false};
    screen.make_backup();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A folder that does not exist: the failure report, no success text, no audit row.
    prompts.messages.clear();
    child<QLineEdit>(screen, "Text1")->setText(out.path() + QStringLiteral("/missing"));
    screen.make_backup();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith(
        QStringLiteral(" اشكالي در اجراي عمل پشتيباني وجود دارد لطفا مسير مورد نظر را چک نماييد ")));
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control")), 0);
}

TEST_P(admin_screen_test, backup_hour_and_purge) {
    backup_system screen(s);
    // Neither a typed character, nor a key that steps through the entries, nor the wheel changes
    // the lists: a value is chosen from the open list.
    struct key {
        Qt::Key code;
        const char* text;
    };
    for (const char* name : {"mnumber", "mclock"}) {
        QComboBox* list = child<QComboBox>(screen, name);
        list->setCurrentIndex(2);
        for (const key& k : {key{Qt::Key_5, "5"}, key{Qt::Key_Down, ""}, key{Qt::Key_Up, ""}, key{Qt::Key_PageDown, ""},
                             key{Qt::Key_End, ""}, key{Qt::Key_Home, ""}}) {
            QKeyEvent press(QEvent::KeyPress, k.code, Qt::NoModifier, QString::fromLatin1(k.text));
            QCoreApplication::sendEvent(list, &press);
            EXPECT_EQ(list->currentIndex(), 2) << name << " key " << k.code;
        }
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &wheel);
        EXPECT_EQ(list->currentIndex(), 2) << name << " wheel";
    }
    // Whoever may make a backup sets the hour; without the backup right it is not written.
    EXPECT_TRUE(child<QComboBox>(screen, "mclock")->isEnabled());
    child<QComboBox>(screen, "mclock")->setCurrentText(QStringLiteral("14"));
    screen.save_backup_hour();
    EXPECT_EQ(read_backup_hour(conn()), QString());
    s.rights.insert(QStringLiteral("MENU_AMKAN_BACKUP"));
    child<QComboBox>(screen, "mclock")->setCurrentIndex(0);
    screen.save_backup_hour();
    EXPECT_EQ(read_backup_hour(conn()), QStringLiteral("0"));
    EXPECT_EQ(shell_session().auto_backup_clock, QStringLiteral("0"));
    child<QComboBox>(screen, "mclock")->setCurrentText(QStringLiteral("14"));
    screen.save_backup_hour();
    EXPECT_EQ(read_backup_hour(conn()), QStringLiteral("14"));
    s.rights.remove(QStringLiteral("MENU_AMKAN_BACKUP"));

    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_save (serial, company) VALUES (1, 1), (2, 2)"));
    prompts.notices.clear();
    screen.purge_action_logs();
    EXPECT_EQ(prompts.notices, QStringList{no_right_text()});
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM hasab_sanad_save")), 2);
    s.rights.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
    screen.purge_action_logs();
    // Every company's logs go, as the question says.
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM hasab_sanad_save")), 0);
    EXPECT_EQ(prompts.notices.last(), QStringLiteral(" حذف اطلاعات انجام گرديد "));
}

// Under the users' own server logins the server decides the purge: a clerk whose client holds
// the right anyway is told he has none and his logs stay; the administrator's login empties
// every company's logs and only then is told the purge was done.
TEST_P(admin_screen_test, purge_reports_the_servers_refusal_and_not_done) {
    if (kind() != db::backend::postgres) return;  // users' own server logins are PostgreSQL's
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_save (serial, company) VALUES (1, 1), (2, 2)"));
    admin_fixture::own_logins logins(conn());
    s.rights.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
    {
        auto clerk = logins.clerk();
        s.conn = clerk.get();
        s.user_serial = 2;
        backup_system screen(s);
        screen.purge_action_logs();
        EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(" امکان دسترسي نداريد ")});
        EXPECT_FALSE(prompts.notices.contains(QStringLiteral(" حذف اطلاعات انجام گرديد ")));
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM hasab_sanad_save")), 2);
    }
    {
        auto chief = logins.chief();
        s.conn = chief.get();
        s.user_serial = 1;
        backup_system screen(s);
        screen.purge_action_logs();
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM hasab_sanad_save")), 0);
        EXPECT_EQ(prompts.notices.last(), QStringLiteral(" حذف اطلاعات انجام گرديد "));
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'|').toStdString();
    }
    s.conn = &conn();
}

// Under the users' own server logins an administrator's role may not change the schema: the update
// of all databases asks for the server administrator's login first, and without it runs nothing.
TEST_P(admin_screen_test, update_of_all_databases_asks_for_the_server_administrator) {
    if (kind() != db::backend::postgres) return;  // users' own server logins are PostgreSQL's
    admin_fixture::own_logins logins(conn());
    auto chief = logins.chief();
    s.conn = chief.get();
    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    update_database screen(s);
    screen.grid()->clear_rows();
    screen.grid()->add_row({conn().params().database});
    screen.run();
    EXPECT_EQ(prompts.admin_asked, QStringList{QStringLiteral(" بروز آوري ساختار بانکهاي اطلاعاتي با ورود مدير سرور انجام ميشود ")});
    EXPECT_EQ(prompts.messages,
              QStringList{QStringLiteral(" بدون ورود مدير سرور بروز آوري بانکهاي اطلاعاتي امکان پذير نيست ")});
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_FALSE(conn().table_exists(QStringLiteral("company")));
    s.conn = &conn();
}

TEST_P(admin_screen_test, maintenance_tools_need_the_code_and_an_administration_right) {
    information screen(s);
    QPushButton* send = child<QPushButton>(screen, "SSCommand1");
    EXPECT_TRUE(send->isHidden());

    // The right code without an administration right unlocks nothing.
    screen.show_password_box();
    child<QLineEdit>(screen, "mpassword")->setText(QStringLiteral("5938617"));
    screen.check_password();
    EXPECT_TRUE(send->isHidden());
    EXPECT_EQ(prompts.notices, QStringList{no_right_text()});

    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    screen.show_password_box();
    child<QLineEdit>(screen, "mpassword")->setText(QStringLiteral("5938617"));
    screen.check_password();
    EXPECT_FALSE(send->isHidden());
    EXPECT_TRUE(child<QLineEdit>(screen, "mpassword")->text().isEmpty());

    conn().exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1), ('2', 1)"));
    // The typed statement runs after the question and says how many rows it changed.
    child<QLineEdit>(screen, "text_sql")->setText(QStringLiteral("SELECT * FROM file_person"));
    screen.run_typed_command();
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" دستور اجرا شد ، تعداد رديفهاي تغيير يافته : 0"));
    child<QLineEdit>(screen, "text_sql")->setText(QStringLiteral("DELETE FROM file_person WHERE code = '1'"));
    screen.run_typed_command();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(prompts.messages.last(), QStringLiteral(" دستور اجرا شد ، تعداد رديفهاي تغيير يافته : 1"));
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person")), 1);

    // A failing command is reported through the error handler, with no success text after it.
    prompts.messages.clear();
    child<QLineEdit>(screen, "text_sql")->setText(QStringLiteral("DELETE FROM no_such_table"));
    screen.run_typed_command();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_P(admin_screen_test, settings_of_the_information_screen_are_stored) {
    conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, menu_ability) VALUES (7, 1, 'a'), (7, 1, 'b')"));
    conn().exec(QStringLiteral("UPDATE main_setup SET first_day_year = 9"));
    {
        // Every user of the screen sets the first weekday; a stored number outside 1 to 7 shows
        // as the first entry and is stored as 1 when the box is left.
        information clerk(s);
        // The close button is the close picture alone, without a tip.
        QPushButton* close = child<QPushButton>(clerk, "ansaraf");
        EXPECT_TRUE(close->text().isEmpty());
        EXPECT_EQ(widgets::shown_list_picture(close).list, QStringLiteral("ok"));
        EXPECT_EQ(widgets::shown_list_picture(close).number, 2);
        EXPECT_TRUE(close->toolTip().isEmpty());
        EXPECT_TRUE(child<QComboBox>(clerk, "mweek")->isEnabled());
        EXPECT_EQ(child<QComboBox>(clerk, "mweek")->currentText(), QStringLiteral("شنبه"));
        clerk.save_first_day();
        EXPECT_EQ(read_first_day_year(conn()), 1);
        child<QComboBox>(clerk, "mweek")->setCurrentIndex(4);
        clerk.save_first_day();
        EXPECT_EQ(read_first_day_year(conn()), 5);
        conn().exec(QStringLiteral("UPDATE main_setup SET first_day_year = 9"));
    }
    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    {
        // A factor that is not one of the four is the box's text, not a fifth entry.
        const int kept = s.zoom;
        s.zoom = 80;
        information screen(s);
        auto* zoom = screen.findChild<widgets::lookup_combo*>(QStringLiteral("mzarib_resize"));
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->count(), 4);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("80"));
        s.zoom = kept;
    }
    {
        information screen(s);
        EXPECT_TRUE(child<QComboBox>(screen, "mweek")->isEnabled());
        EXPECT_EQ(child<QComboBox>(screen, "mweek")->currentText(), QStringLiteral("شنبه"));
        EXPECT_EQ(child<QLineEdit>(screen, "mdatabase")->text(), QStringLiteral(" ACCOUNT1403"));
        screen.save_first_day();
        EXPECT_EQ(read_first_day_year(conn()), 1);
        auto* zoom = screen.findChild<widgets::lookup_combo*>(QStringLiteral("mzarib_resize"));
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->list().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ضريب بزرگنمايي"));
        EXPECT_EQ(zoom->count(), 4);
        child<QComboBox>(screen, "mzarib_resize")->setCurrentText(QStringLiteral("50"));
        screen.reject();
    }
    EXPECT_EQ(s.zoom, 50);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar WHERE zarib_resize = 50")), 2);
}

// The zoom factor and the first weekday change only by a pick from their lists: no key that
// types, erases, pastes or moves, and no turn of the wheel, changes what leaving or closing stores.
TEST_P(admin_screen_test, zoom_and_weekday_change_only_by_a_pick) {
    conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, menu_ability) VALUES (7, 1, 'a')"));
    conn().exec(QStringLiteral("UPDATE main_setup SET first_day_year = 3"));
    {
        information screen(s);
        auto* zoom = screen.findChild<widgets::lookup_combo*>(QStringLiteral("mzarib_resize"));
        auto* week = child<QComboBox>(screen, "mweek");
        ASSERT_NE(zoom, nullptr);
        ASSERT_EQ(zoom->currentText(), QStringLiteral("25"));
        ASSERT_EQ(week->currentText(), QStringLiteral("دو شنبه"));
        struct key {
            Qt::Key code;
            Qt::KeyboardModifiers mods;
            const char* text;
        };
        const std::vector<key> keys = {{Qt::Key_End, Qt::NoModifier, ""},      {Qt::Key_Backspace, Qt::NoModifier, "\b"},
                                       {Qt::Key_Home, Qt::NoModifier, ""},     {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
                                       {Qt::Key_V, Qt::ControlModifier, "\x16"}, {Qt::Key_X, Qt::ControlModifier, "\x18"},
                                       {Qt::Key_7, Qt::NoModifier, "7"},       {Qt::Key_Down, Qt::NoModifier, ""},
                                       {Qt::Key_PageDown, Qt::NoModifier, ""}};
        for (QComboBox* box : {static_cast<QComboBox*>(zoom), week}) {
            for (const key& k : keys) {
                QKeyEvent press(QEvent::KeyPress, k.code, k.mods, QString::fromLatin1(k.text));
                QCoreApplication::sendEvent(box, &press);
            }
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(box, &wheel);
        }
        EXPECT_EQ(zoom->currentText(), QStringLiteral("25"));
        EXPECT_EQ(week->currentText(), QStringLiteral("دو شنبه"));
        screen.save_first_day();
        screen.reject();
    }
    EXPECT_EQ(read_first_day_year(conn()), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT zarib_resize FROM carbar WHERE serial = 7")), 25);
}

TEST_P(admin_screen_test, rebuild_needs_an_administration_right) {
    information screen(s);
    screen.rebuild();
    EXPECT_EQ(prompts.notices, QStringList{no_right_text()});
    EXPECT_FALSE(conn().table_exists(QStringLiteral("company")));
    s.rights.insert(QStringLiteral("MENU_AMKAN_CARBAR"));
    screen.rebuild();
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_TRUE(conn().table_exists(QStringLiteral("company")));
    EXPECT_EQ(prompts.notices.last(), QStringLiteral(" انجام گرديد "));
}

namespace {
// Takes the addresses the program hands to the desktop instead of opening them.
class url_catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};
}  // namespace

// The remote-support button opens only a secure web address taken from the settings.
TEST_P(admin_screen_test, the_remote_support_button_opens_only_an_https_address) {
    QTemporaryDir folder;
    s.program_folder = folder.path();
    url_catcher caught;
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::setUrlHandler(scheme, &caught, "open");
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"http://example.com/x", false}, {"file:///tmp/x", false}, {"https://example.com/x", true}};
    for (const auto& c : cases) {
        QSettings(QDir(folder.path()).filePath("maintenance.ini"), QSettings::IniFormat)
            .setValue("remote_support_url", QString::fromLatin1(c.address));
        caught.opened.clear();
        prompts.messages.clear();
        information screen(s);
        child<QPushButton>(screen, "SSDBCommand10")->click();
        EXPECT_EQ(caught.opened.size(), c.opened ? 1 : 0) << c.address;
        EXPECT_EQ(prompts.messages.size(), c.opened ? 0 : 1) << c.address;
    }
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(scheme);
}

// The help button installs the help database beside the year's file; pressed again it says so.
TEST_P(admin_screen_test, the_help_button_installs_the_help_database_for_an_administrator) {
    information screen(s);
    EXPECT_EQ(child<QPushButton>(screen, "SSDBCommand5")->text(), QStringLiteral("نصب راهنماي سيستم"));
    screen.install_help();
    EXPECT_EQ(prompts.notices, QStringList{no_right_text()});
    // The server's own help database is every test's on PostgreSQL: the store's test makes one.
    if (kind() == db::backend::postgres) return;
    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    EXPECT_EQ(open_help_database(conn()), nullptr);
    screen.install_help();
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_TRUE(prompts.messages.isEmpty());
    const auto help = open_help_database(conn());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help_installed(*help));
    screen.install_help();
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral(" راهنماي سيستم نصب شده ميباشد ")});
}

TEST_P(admin_screen_test, database_information_lists_every_table_with_its_rows) {
    conn().exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1), ('2', 1), ('3', 1)"));
    information_database screen(s);
    widgets::data_grid* grid = screen.grid();
    QStringList names;
    for (int r = 0; r < grid->row_count(); ++r) {
        names << grid->text(r, QStringLiteral("table_name"));
        if (names.last() == QStringLiteral("file_person")) {
            EXPECT_EQ(grid->text(r, QStringLiteral("rec_count")), QStringLiteral("3"));
        }
    }
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains(QStringLiteral("carbar_control")));
}

ZAVLIN_BOTH_BACKENDS(admin_screen_test);

TEST(update_database_screen, lists_fiscal_years_newest_first_and_updates_them_for_an_administrator) {
    QTemporaryDir store;
    db::connection_params server;
    server.kind = db::backend::sqlite;
    server.folder = store.path();
    server.create_if_missing = true;
    for (const char* n : {"Account1402.sqlite", "Account1403.sqlite"}) {
        server.database = QString::fromLatin1(n);
        db::connection::open(server)->exec(QStringLiteral("CREATE TABLE marker (a int)"));
    }
    QFile(QDir(store.path()).filePath(QStringLiteral("Accountold.sqlite"))).open(QIODevice::WriteOnly);
    server.database = QStringLiteral("Account1402.sqlite");
    auto session_conn = db::connection::open(server);
    session_state s;
    s.conn = session_conn.get();
    recording_prompts prompts;

    update_database screen(s);
    screen.show();  // the title is bold 8 points once shown
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("label"))->font().pointSize(), 8);
    EXPECT_TRUE(screen.findChild<QLabel*>(QStringLiteral("label"))->font().bold());
    screen.hide();
    ASSERT_EQ(screen.grid()->row_count(), 2);
    EXPECT_EQ(screen.grid()->text(0, QStringLiteral("col1")), QStringLiteral("Account1403"));
    EXPECT_EQ(screen.grid()->text(1, QStringLiteral("col1")), QStringLiteral("Account1402"));

    screen.run();
    EXPECT_EQ(prompts.notices, QStringList{no_right_text()});
    EXPECT_FALSE(session_conn->table_exists(QStringLiteral("company")));

    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    prompts.answers = {false};
    screen.run();
    EXPECT_FALSE(session_conn->table_exists(QStringLiteral("company")));

    screen.grid()->set_current(0, QStringLiteral("col1"));
    // While it runs, the confirm button takes no second run.
    auto* ok = screen.findChild<QPushButton*>(QStringLiteral("ok"));
    std::optional<bool> ok_during_run;
    QTimer::singleShot(0, &screen, [&] { ok_during_run = ok->isEnabled(); });
    screen.run();
    EXPECT_EQ(ok_during_run, std::optional<bool>(false));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(prompts.errors, QStringList());
    EXPECT_EQ(prompts.notices.last(), QStringLiteral(" انجام گرديد "));
    // The grid went down from its first row with the run and stands on the last database updated.
    EXPECT_EQ(screen.grid()->current_row(), 1);
    EXPECT_TRUE(screen.windowTitle().isEmpty());
    // The session stays on its own database, which was updated in its turn.
    EXPECT_EQ(session_conn->params().database, QStringLiteral("Account1402.sqlite"));
    EXPECT_TRUE(session_conn->table_exists(QStringLiteral("company")));
    server.database = QStringLiteral("Account1403.sqlite");
    EXPECT_TRUE(db::connection::open(server)->table_exists(QStringLiteral("company")));

    // A database that cannot be read ends the run through the error report, with no success
    // shown; the databases listed before it were updated.
    {
        QFile broken(QDir(store.path()).filePath(QStringLiteral("Account1401.sqlite")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(8192, 'x'));
    }
    update_database again(s);
    ASSERT_EQ(again.grid()->row_count(), 3);
    EXPECT_EQ(again.grid()->text(2, QStringLiteral("col1")), QStringLiteral("Account1401"));
    const qsizetype notices_before = prompts.notices.size(), messages_before = prompts.messages.size();
    prompts.answers = {true};
    again.run();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.notices.size(), notices_before);
    EXPECT_EQ(prompts.messages.size(), messages_before);
}

TEST(admin_screens, registered_by_their_names) {
    register_admin_screens();
    for (const char* name : {"update_database", "BACKUP_system", "information", "information_database"})
        EXPECT_TRUE(screen_registry::has(QString::fromLatin1(name))) << name;
}

#include "admin_screens_test.moc"

// A change of company or fiscal year in the running program: the main window's open screens are
// closed before the session moves (a screen holding unsaved edits asks, and keeping them stops
// the change), and afterwards the menus, the caption, the year box and the status bar show the
// new company, year and rights.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "../shell/scripted_prompts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/db/db_settings.h"
#include "session/company_change.h"
#include "session/company_store.h"
#include "session/login_service.h"
#include "session/schema_seam.h"
#include "session/user_store.h"
#include "session_fixture.h"
#include "shell/main_zavlin.h"
#include "shell/toolbar_screen.h"

using namespace session;

namespace {

// A screen of the work area holding an edit that is not saved; asked before it closes, it
// answers as the test tells it.
class edited_screen : public QWidget, public toolbar_screen {
public:
    // Both pointers lead to the fixture's own members, so a test can change the answer and read
    // the count while the screen is open. The screen owns neither, and the fixture must outlive
    // it.
    explicit edited_screen(bool* drop, int* asked) : drop_(drop), asked_(asked) { setObjectName("edited_screen"); }
    bool has_unsaved_edits() const override { return true; }
    bool may_close_at_exit() override {
        // Counted before the answer is given, so a refused close raises the count just as an
        // accepted one does.
        ++*asked_;
        return *drop_;
    }

private:
    bool* drop_;
    int* asked_;
};

// Each right becomes a pair whose second half is the menu identifier; the first half is filler.
// The serial stays unset here and is filled in by add_user.
user_input new_user(const QString& name, const QString& password, int company, const QStringList& rights) {
    user_input in;
    in.is_new = true;
    in.record.name = name;
    in.record.company = company;
    in.company_text = QStringLiteral("شركت");
    for (const QString& r : rights) in.record.rights.emplace_back(QStringLiteral("x"), r);
    in.typed_password = password;
    return in;
}

void add_company(db::connection& c, int serial, const QString& name) {
    company_record r;
    r.serial = serial;
    r.name = name;
    company_store::save(c, r, true, {}, session_test::administration_rights());
}

// Every user gets the same name, so the serial, the password and the company are what tell them
// apart.
void add_user(db::connection& c, int serial, const QString& password, int company, const QStringList& rights) {
    user_input in = new_user(QStringLiteral("علي"), password, company, rights);
    in.record.serial = serial;
    user_store::save(c, in, {}, session_test::administration_rights());
}

// The test runs no event loop, so objects handed to deleteLater would stay alive. A null receiver
// delivers the pending deletes of all objects at once, which lets a QPointer turn null before it
// is checked.
void flush_deletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class session_change_in_window : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override {
        // A skip here leaves the smart pointers empty and the test body unrun, but TearDown still
        // runs and must cope with them.
        if (GetParam() == db::backend::postgres && !test_db::postgres_available())
            GTEST_SKIP() << "no PostgreSQL cluster";
        session_test::install_fixture_schema();
        // The session is shared by the whole process, so what an earlier test left in it is wiped
        // before anything is built on it.
        current_session() = session_state{};
        year = std::make_unique<session_test::year_database>(GetParam());
        // Written before the login service is made, because the settings passed to that service
        // are loaded from the same program folder.
        year->write_config();
        service = std::make_unique<login_service>(state(), ctx, year->program_folder(),
                                                  db::load_db_settings(year->program_folder()));
        window = std::make_unique<main_zavlin>();
        auto p = std::make_unique<scripted_prompts>();
        // The window takes ownership on the next line; this plain pointer is kept for reading the
        // notices and is good only while the window lives.
        prompts = p.get();
        window->set_prompts(std::move(p));
        screen_registry::add(QStringLiteral("edited_screen"), [this](QWidget*) { return new edited_screen(&drop, &asked); });
    }
    void TearDown() override {
        // The window goes first, while the session and its connection still exist, and its pending
        // deletes are run. The session's connection pointer is then cleared before the connection
        // itself is released, so it never dangles.
        window.reset();
        flush_deletes();
        state().conn = nullptr;
        ctx.conn.reset();
        current_session() = session_state{};
    }
    static session_state& state() { return current_session(); }
    QMdiSubWindow* open_edited() {
        window->open_screen(QStringLiteral("edited_screen"), menu_kind::child);
        // value(0) gives null for an empty list, so a screen that failed to open shows up in the
        // caller's ASSERT_TRUE.
        return window->mdi_area()->subWindowList().value(0);
    }
    QString year_box() const { return qobject_cast<QLineEdit*>(window->toolbar_control("active_year"))->text(); }

    login_context ctx;
    std::unique_ptr<session_test::year_database> year;
    std::unique_ptr<login_service> service;
    std::unique_ptr<main_zavlin> window;
    scripted_prompts* prompts = nullptr;
    bool drop = false;
    int asked = 0;
};

TEST_P(session_change_in_window, a_change_closes_the_screens_first_and_the_window_shows_the_new_session) {
    // An empty string means success. The step must come first because the lines below store
    // companies and users through ctx.conn.
    ASSERT_EQ(service->server_step(year->server_name(), year->year_text(), QStringLiteral("30")), QString());
    add_company(*ctx.conn, 1, QStringLiteral("الف"));
    add_company(*ctx.conn, 2, QStringLiteral("ب"));
    add_user(*ctx.conn, 1, QStringLiteral("1111111111"), 1,
             {"MENU_SALE", "menu_sale_sanad", "MENU_AMKAN", "menu_amkan_company_change"});
    // The two users hold opposite rights: the first may change company but not year, the second
    // the reverse. A right carried over from the old session would therefore show.
    add_user(*ctx.conn, 2, QStringLiteral("2222222222"), 2, {"MENU_KHARID", "menu_kharid_sanad", "MENU_AMKAN", "menu_amkan_new_daftar"});
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), 1, QString()).what,
              login_service::user_result::outcome::logged_in);
    // The window was built before the sign-in, so the rights and the session are put into it by
    // hand here.
    window->apply_rights(state().rights);
    window->show_session();
    ASSERT_TRUE(window->menu_action("menu_sale_sanad")->isEnabled());

    // Company change: the edited screen is asked first; kept, nothing moves.
    QPointer<QMdiSubWindow> sub = open_edited();
    ASSERT_TRUE(sub);
    {
        company_change dialog(state(), ctx);
        auto* companies = dialog.findChild<QComboBox*>("list_company");
        // Looked up by the serial kept as item data, so the order of the list does not matter.
        companies->setCurrentIndex(companies->findData(2));
        dialog.findChild<QLineEdit*>("mpassword")->setText(QStringLiteral("2222222222"));
        dialog.press_ok();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(state().company, 1);
        // Run before the screen is checked, so that a close which was merely scheduled would be
        // noticed.
        flush_deletes();
        ASSERT_TRUE(sub);
        EXPECT_FALSE(sub->isHidden());
        EXPECT_TRUE(window->menu_action("menu_sale_sanad")->isEnabled());

        drop = true;
        // The same dialog is tried again with its company and password left as entered; only the
        // screen's answer differs, and the count goes from 1 to 2.
        dialog.press_ok();
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(state().company, 2);
        flush_deletes();
        EXPECT_FALSE(sub);
        EXPECT_TRUE(window->mdi_area()->subWindowList().isEmpty());
    }
    // Top menus are checked for being visible, the items inside them for being enabled.
    EXPECT_FALSE(window->menu_action("MENU_SALE")->isVisible());
    EXPECT_FALSE(window->menu_action("menu_sale_sanad")->isEnabled());
    EXPECT_TRUE(window->menu_action("MENU_KHARID")->isVisible());
    EXPECT_TRUE(window->menu_action("menu_kharid_sanad")->isEnabled());
    EXPECT_TRUE(window->menu_action("menu_amkan_new_daftar")->isEnabled());
    EXPECT_FALSE(window->menu_action("menu_amkan_company_change")->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ب"));
    EXPECT_EQ(window->status_box("status_company")->text(), QStringLiteral("ب"));

    // Fiscal-year change: another year's database with the company and the user's rights there.
    const int next_year = year->add_year();
    {
        // The schema has to exist before rows are stored. Serial 1 is used again without a clash
        // because this is another database, and its company name differs from the first year's, so
        // the caption shows which database was read.
        auto other = db::connection::open(ctx.server.for_year(next_year));
        run_schema_sequence(*other, schema_caller::year_change);
        add_company(*other, 1, QStringLiteral("الف نو"));
        add_user(*other, 1, QStringLiteral("3333333333"), 1, {"MENU_STOCK", "menu_stock_request"});
    }
    drop = true;
    sub = open_edited();
    ASSERT_TRUE(sub);
    {
        // The company renamed since the sign-in: the screen shows its name as stored.
        ctx.conn->exec(QStringLiteral(R"(UPDATE "company" SET "name" = ? WHERE "serial" = ?)"),
                       {QStringLiteral("نام تازه"), state().company});
        // The rename went straight to the database, past the session, so the new name can appear
        // only if the dialog reads the row of company 2.
        new_daftar dialog(state(), ctx);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("mactive_company_name")->text(), QStringLiteral("نام تازه"));
        auto* years = dialog.findChild<QComboBox*>("mnew_year");
        years->setCurrentIndex(years->findText(QString::number(next_year)));
        auto* companies = dialog.findChild<QComboBox*>("list_company");
        companies->setCurrentIndex(companies->findData(1));
        dialog.findChild<QLineEdit*>("mpassword")->setText(QStringLiteral("3333333333"));
        dialog.press_ok();
        // On failure the notices collected by the scripted prompts are printed, which tells why
        // the change was refused.
        ASSERT_EQ(state().fiscal_year, next_year) << prompts->notices.join('|').toStdString();
    }
    // Two questions came from the company change and one from this screen.
    EXPECT_EQ(asked, 3);
    flush_deletes();
    EXPECT_FALSE(sub);
    EXPECT_EQ(year_box(), QString::number(next_year));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("الف نو"));
    EXPECT_EQ(window->status_box("status_company")->text(), QStringLiteral("الف نو"));
    EXPECT_TRUE(window->menu_action("menu_stock")->isVisible());
    EXPECT_TRUE(window->menu_action("menu_stock_request")->isEnabled());
    EXPECT_FALSE(window->menu_action("MENU_KHARID")->isVisible());
    // Company 2's user held this right; the new year's user does not, so rights must be replaced,
    // not added to.
    EXPECT_FALSE(window->menu_action("menu_amkan_new_daftar")->isEnabled());
}

// The lambda supplies the last part of each test name, so a failure names its backend instead of
// an index.
INSTANTIATE_TEST_SUITE_P(db, session_change_in_window, testing::Values(db::backend::sqlite, db::backend::postgres),
                         [](const auto& info) { return info.param == db::backend::sqlite ? "sqlite" : "postgres"; });

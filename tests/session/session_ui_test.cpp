#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "../library/ui_test_support.h"
#include "library/jalali_calendar.h"
#include "library/scripted_prompts.h"
#include "platform/db/db_error.h"
#include "platform/db/db_settings.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "schema/session_runner.h"
#include "session/carbar.h"
#include "session/carbar_control.h"
#include "session/company.h"
#include "session/company_change.h"
#include "library/show_form.h"
#include "session/company_collection.h"
#include "platform/widgets/grid_layout_file.h"
#include "session/company_group_store.h"
#include "session/information_riz.h"
#include "session/pass_word.h"
#include "session/rights_catalogue.h"
#include "session/schema_seam.h"
#include "session/server_config.h"
#include "session/server_roles.h"
#include "session/session_prompts.h"
#include "session/user_store.h"
#include "session_fixture.h"

using namespace session;

namespace {

// Records what the screens say, in one list in the order said, and answers their questions.
class recording_prompts : public scripted_prompts, public session_prompts {
public:
    void message(QWidget* w, const QString& text) override {
        scripted_prompts::message(w, text);
        said << text;
    }
    void notice(QWidget* w, const QString& text) override {
        scripted_prompts::notice(w, text);
        said << text;
    }
    bool yes_no(QWidget*, const QString& text) override {
        questions << text;
        said << text;
        return answer;
    }
    void error(QWidget* w, const std::exception_ptr& e, const QString& source) override {
        scripted_prompts::error(w, e, source);
        try {
            std::rethrow_exception(e);
        } catch (const db::db_error& d) {
            said << d.message();
        } catch (const std::exception& x) {
            said << QString::fromStdString(x.what());
        }
    }
    void run_modal(QDialog* screen) override {
        if (drive) drive(screen);
    }
    QString pick_folder(QWidget*, const QString& title, const QString& start) override {
        said << title;
        folder_starts << start;
        return picked_folder;
    }
    std::optional<admin_credentials> ask_admin_login(QWidget*, const QString& why) override {
        said << why;
        return admin_answer;
    }
    QStringList said;
    std::optional<admin_credentials> admin_answer;
    QStringList folder_starts;
    QString picked_folder;
    bool answer = true;
    std::function<void(QDialog*)> drive;
};

template <class T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Marks one operation right of the users screen by its right name.
void mark_right(carbar& screen, const QString& grid, const QString& right) {
    QTableWidget* g = screen.grid(grid);
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 2)->text() == right) carbar::set_mark(g, r, true);
}

}  // namespace

class session_login_dialog : public testing::TestWithParam<db::backend> {
protected:
    void SetUp() override {
        if (GetParam() == db::backend::postgres && !test_db::postgres_available())
            GTEST_SKIP() << "no PostgreSQL cluster";
        set_schema_runner(schema::session_runner());  // the schema layer builds the empty database
        set_prompts(&prompts_);
        year = std::make_unique<session_test::year_database>(GetParam());
        year->write_config();
    }
    void TearDown() override {
        set_prompts(nullptr);
        state.conn = nullptr;
        ctx.conn.reset();
    }
    // Saves a company through the company screen.
    void add_company(const QString& name) {
        company c(state, true);
        c.m_append();
        child<QLineEdit>(&c, "Mname")->setText(name);
        c.m_update();
    }
    std::unique_ptr<pass_word> open_dialog() {
        auto d = std::make_unique<pass_word>(state, ctx, year->program_folder());
        d->short_date = [] { return QStringLiteral("12/17/26"); };
        EXPECT_TRUE(d->load());
        return d;
    }

    session_state state;
    login_context ctx;
    recording_prompts prompts_;
    std::unique_ptr<session_test::year_database> year;
};

TEST_P(session_login_dialog, first_run_goes_through_the_company_and_user_screens_then_logs_in) {
    auto dialog = open_dialog();
    QStringList screens;
    prompts_.drive = [&](QDialog* screen) {
        screens << screen->objectName();
        if (auto* c = qobject_cast<company*>(screen)) {
            c->m_append();
            child<QLineEdit>(c, "Mname")->setText(QStringLiteral("شركت نمونه"));
            c->m_update();
            EXPECT_EQ(c->shown_code(), 1);
        } else if (auto* u = qobject_cast<carbar*>(screen)) {
            EXPECT_EQ(child<QLineEdit>(u, "mserial")->text(), QStringLiteral("0"));
            EXPECT_EQ(child<QLineEdit>(u, "Mpass_word")->text(), QStringLiteral("0"));
            u->m_append();
            child<QComboBox>(u, "mname")->setEditText(QStringLiteral("مدير"));
            // Typed key by key: the box takes letters and signs as well as digits.
            auto* pass = child<QLineEdit>(u, "Mpass_word");
            for (const QChar ch : QStringLiteral("مدير pass-1!")) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(pass, &press);
            }
            EXPECT_EQ(pass->text(), QStringLiteral("مدير pass-1!"));
            auto* list = child<QComboBox>(u, "list_company");
            ASSERT_EQ(list->count(), 1);
            list->setCurrentIndex(0);
            emit list->activated(0);
            mark_right(*u, QStringLiteral("SSDBGrid_amkan"), QStringLiteral("menu_amkan_carbar"));
            mark_right(*u, QStringLiteral("SSDBGrid_sale"), QStringLiteral("menu_sale_sanad"));
            u->m_update();
            EXPECT_EQ(u->shown_serial(), 1) << prompts_.said.join(QLatin1Char('|')).toStdString();
        }
    };
    // The year box takes the number keys alone: a Persian digit or a letter is refused as typed.
    {
        QLineEdit* year = child<QComboBox>(dialog.get(), "daftar")->lineEdit();
        const QString before = year->text();
        for (const QString& typed : {QStringLiteral("۱"), QStringLiteral("a")}) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QApplication::sendEvent(year, &key);
        }
        EXPECT_EQ(year->text(), before);
    }
    // The user part takes no typing before the server step: the focus starts in the server box.
    EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog.get(), "ServerName"));
    for (const char* name : {"Picture2", "user_name", "password", "list_company"})
        EXPECT_FALSE(child<QWidget>(dialog.get(), name)->isEnabled()) << name;
    // Enter on the chosen server is no key of the login: the dialog stays in its server step.
    QKeyEvent server_enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(child<QComboBox>(dialog.get(), "ServerName"), &server_enter);
    ASSERT_FALSE(dialog->in_user_step());
    EXPECT_TRUE(screens.isEmpty());
    // Server step, by the ok press: the empty database gets its schema and the dialog moves to
    // its user step, no screen yet.
    child<QPushButton>(dialog.get(), "ok")->click();
    ASSERT_TRUE(dialog->in_user_step()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(screens.isEmpty());
    EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog.get(), "user_name"));
    for (const char* name : {"Picture2", "user_name", "password", "list_company"})
        EXPECT_TRUE(child<QWidget>(dialog.get(), name)->isEnabled()) << name;
    // The first press of the user step finds no user: the refusal, then the first-run screens.
    prompts_.said.clear();
    child<QPushButton>(dialog.get(), "ok")->click();
    EXPECT_EQ(screens, (QStringList{"company", "carbar"}));
    ASSERT_FALSE(prompts_.said.isEmpty());
    EXPECT_TRUE(prompts_.said.first().contains(QStringLiteral(" رمز عبور صحيح نميباشد ")))
        << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialog->in_user_step());
    EXPECT_FALSE(dialog->logged_in());
    child<QLineEdit>(dialog.get(), "user_name")->setText(QStringLiteral("مدير"));
    child<QLineEdit>(dialog.get(), "password")->setText(QStringLiteral("مدير pass-1!"));

    // The same dialog now offers the new company and lets the first user in.
    ASSERT_TRUE(dialog->in_user_step());
    auto* companies = child<QComboBox>(dialog.get(), "list_company");
    EXPECT_EQ(companies->currentText(), QStringLiteral("شركت نمونه"));
    // Its two buttons are their pictures alone.
    for (const char* name : {"ok", "anseraf"}) {
        auto* b = child<QPushButton>(dialog.get(), name);
        EXPECT_TRUE(b->text().isEmpty()) << name;
        EXPECT_TRUE(b->toolTip().isEmpty()) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    // Its rows hold the company's name and its code, in two columns without heads.
    ASSERT_EQ(companies->model()->columnCount(), 2);
    EXPECT_TRUE(qobject_cast<QTableView*>(companies->view())->horizontalHeader()->isHidden());
    EXPECT_EQ(companies->model()->index(0, 0).data().toString(), QStringLiteral("شركت نمونه"));
    EXPECT_EQ(companies->model()->index(0, 1).data().toString(), QStringLiteral("1"));
    // Another entry chosen, then the user's company typed over it: Enter logs into the company
    // typed, and leaving the box finds it in the list.
    companies->addItem(QStringLiteral("شركت ديگر"), 2);
    companies->setCurrentIndex(1);
    companies->setEditText(QStringLiteral("شركت نمونه"));
    prompts_.said.clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(companies, &out);
    EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(companies->currentIndex(), 0);
    // A name that is no row's is refused when the box is left, not when its list drops down.
    companies->setEditText(QStringLiteral("شركت ناشناخته"));
    QFocusEvent to_list(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(companies, &to_list);
    EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    QApplication::sendEvent(companies, &out);
    EXPECT_EQ(prompts_.said, QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
    // Of two companies of one name, the one chosen stays chosen.
    companies->addItem(QStringLiteral("شركت نمونه"), 3);
    companies->setCurrentIndex(2);
    prompts_.said.clear();
    QApplication::sendEvent(companies, &out);
    EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(companies->currentIndex(), 2);
    companies->setCurrentIndex(1);
    companies->setEditText(QStringLiteral("شركت نمونه"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(companies->lineEdit(), &enter);
    EXPECT_TRUE(dialog->logged_in()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state.company, 1);
    EXPECT_EQ(state.user_name, QStringLiteral("مدير"));
    EXPECT_TRUE(state.has_right(QStringLiteral("MENU_SALE_SANAD")));
    EXPECT_FALSE(state.has_right(QStringLiteral("MENU_AMKAN_COMPANYS")));
    // Screens check the right again when opened.
    EXPECT_TRUE(company(state, false).refused());
    EXPECT_FALSE(carbar(state, false).refused());
    EXPECT_TRUE(carbar_control(state).refused());
    // With the right, the activity viewer lists today's login row.
    state.rights.insert(QStringLiteral("MENU_AMKAN_CONTROL_CARBAR"));
    carbar_control viewer(state);
    ASSERT_FALSE(viewer.refused());
    // The users' list shows the serial beside the name.
    auto* users = viewer.findChild<widgets::lookup_combo*>(QStringLiteral("list_carbar"));
    ASSERT_NE(users, nullptr);
    QStringList shown;
    for (const widgets::grid_column& c : users->list().columns())
        if (c.visible) shown << c.caption;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("سريال"), QStringLiteral("نام كاربر")}));
    ASSERT_GT(users->rows().record_count(), 0);
    EXPECT_EQ(users->rows().value_at(0, QStringLiteral("name")).toString(), QStringLiteral("مدير"));
    viewer.m_calc();
    auto* grid = child<widgets::data_grid>(&viewer, "SSDBGrid1");
    bool login_row = false;
    for (int r = 0; r < grid->row_count(); ++r)
        login_row = login_row || grid->text(r, QStringLiteral("amal")) == QStringLiteral("ورود");
    EXPECT_TRUE(login_row);
    // A name not in the user list is refused when the box is left, before any calculation.
    EXPECT_EQ(users->rows().columns(), (QStringList{QStringLiteral("serial"), QStringLiteral("name")}));
    users->lineEdit()->setText(QStringLiteral("كاربر ناشناخته"));
    users->lineEdit()->setModified(true);
    const qsizetype said = prompts_.said.size();
    EXPECT_FALSE(users->leave());
    EXPECT_EQ(prompts_.said.mid(said), QStringList{messages::invalid_code()});

    // The grid takes its saved layout at opening, or writes its designed one, and takes it again
    // at each calculation, so that columns moved and not saved go back to their places.
    QTemporaryDir layouts;
    state.layout_report_folder = layouts.path();
    carbar_control laid_out(state);
    ASSERT_TRUE(QFile::exists(layouts.filePath(QStringLiteral("carbar_control.grd"))));
    auto* laid_grid = child<widgets::data_grid>(&laid_out, "SSDBGrid1");
    const QStringList designed = laid_grid->visual_order();
    laid_grid->move_column(QStringLiteral("computer_ip"), 0);
    ASSERT_NE(laid_grid->visual_order(), designed);
    laid_out.m_calc();
    EXPECT_EQ(laid_grid->visual_order(), designed);
    // A file gone since the opening is not written again by a calculation.
    ASSERT_TRUE(QFile::remove(layouts.filePath(QStringLiteral("carbar_control.grd"))));
    laid_out.m_calc();
    EXPECT_FALSE(QFile::exists(layouts.filePath(QStringLiteral("carbar_control.grd"))));
}

// At a restart the first press connects to the server and the next signs in: a name and password
// already in the boxes wait for the second press.
TEST_P(session_login_dialog, a_restart_connects_on_the_first_press_and_signs_in_on_the_next) {
    {
        auto first = open_dialog();
        prompts_.drive = [&](QDialog* screen) {
            if (auto* c = qobject_cast<company*>(screen)) {
                c->m_append();
                child<QLineEdit>(c, "Mname")->setText(QStringLiteral("شركت نمونه"));
                c->m_update();
            } else if (auto* u = qobject_cast<carbar*>(screen)) {
                u->m_append();
                child<QComboBox>(u, "mname")->setEditText(QStringLiteral("مدير"));
                child<QLineEdit>(u, "Mpass_word")->setText(QStringLiteral("1234512345"));
                auto* list = child<QComboBox>(u, "list_company");
                list->setCurrentIndex(0);
                emit list->activated(0);
                mark_right(*u, QStringLiteral("SSDBGrid_sale"), QStringLiteral("menu_sale_sanad"));
                u->m_update();
            }
        };
        first->press_ok();  // the server step
        first->press_ok();  // no user found: the first-run screens
        ASSERT_TRUE(first->in_user_step());
    }
    state.conn = nullptr;
    ctx.conn.reset();
    // The configuration offers a server that cannot be reached before the right one.
    {
        const QString unreachable = GetParam() == db::backend::sqlite
                                        ? QDir(year->program_folder()).filePath(QStringLiteral("SERVER.txt"))
                                        : QStringLiteral("127.0.0.1:1");
        QFile f(QDir(year->program_folder()).filePath(QStringLiteral("SERVER.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write((unreachable + u';' + year->server_name() + u'\n' + year->year_text() + QStringLiteral("\n30\n")).toUtf8());
    }
    auto dialog = open_dialog();
    EXPECT_FALSE(child<QWidget>(dialog.get(), "user_name")->isEnabled());
    EXPECT_FALSE(dialog->in_user_step());
    child<QLineEdit>(dialog.get(), "user_name")->setText(QStringLiteral("مدير"));
    child<QLineEdit>(dialog.get(), "password")->setText(QStringLiteral("1234512345"));
    // A press that does not connect leaves the user part closed and the focus on the server.
    prompts_.said.clear();
    dialog->press_ok();
    EXPECT_FALSE(dialog->in_user_step());
    EXPECT_EQ(prompts_.said.size(), 1) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(child<QWidget>(dialog.get(), "Picture2")->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog.get(), "ServerName"));
    child<QComboBox>(dialog.get(), "ServerName")->setCurrentIndex(1);
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(dialog->logged_in());
    EXPECT_EQ(dialog->focusWidget(), child<QWidget>(dialog.get(), "user_name"));
    dialog->press_ok();
    EXPECT_TRUE(dialog->logged_in()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog->press_count(), 4) << "three presses";
}

TEST_P(session_login_dialog, own_data_closes_only_after_wrong_passwords_and_cancel_shows_the_record_as_loaded) {
    auto dialog = open_dialog();
    prompts_.drive = [&](QDialog* screen) {
        if (auto* c = qobject_cast<company*>(screen)) {
            c->m_append();
            child<QLineEdit>(c, "Mname")->setText(QStringLiteral("شركت نمونه"));
            c->m_update();
        } else if (auto* u = qobject_cast<carbar*>(screen)) {
            u->m_append();
            child<QComboBox>(u, "mname")->setEditText(QStringLiteral("مدير"));
            child<QLineEdit>(u, "Mpass_word")->setText(QStringLiteral("1234512345"));
            auto* list = child<QComboBox>(u, "list_company");
            list->setCurrentIndex(0);
            emit list->activated(0);
            mark_right(*u, QStringLiteral("SSDBGrid_sale"), QStringLiteral("menu_sale_sanad"));
            u->m_update();
        }
    };
    dialog->press_ok();  // the server step
    dialog->press_ok();  // no user found: the first-run screens
    prompts_.drive = {};
    child<QLineEdit>(dialog.get(), "user_name")->setText(QStringLiteral("مدير"));
    child<QLineEdit>(dialog.get(), "password")->setText(QStringLiteral("1234512345"));
    dialog->press_ok();
    ASSERT_TRUE(dialog->logged_in()) << prompts_.said.join(QLatin1Char('|')).toStdString();

    // The own-data screen: its two buttons are pictures alone; slips in the new password leave it
    // open however often they come, the third wrong old password closes it.
    {
        information_riz own(state, ctx);
        int closed = 0;
        QObject::connect(&own, &QDialog::rejected, [&] { ++closed; });
        for (const char* name : {"ok", "anseraf"}) {
            auto* b = child<QPushButton>(&own, name);
            EXPECT_TRUE(b->text().isEmpty()) << name;
            EXPECT_TRUE(b->toolTip().isEmpty()) << name;
            EXPECT_FALSE(b->icon().isNull()) << name;
        }
        auto* ok = child<QPushButton>(&own, "ok");
        child<QLineEdit>(&own, "password")->setText(QStringLiteral("1234512345"));
        child<QLineEdit>(&own, "password1")->setText(QStringLiteral("5555555555"));
        child<QLineEdit>(&own, "password2")->setText(QStringLiteral("6666666666"));
        prompts_.said.clear();
        for (int i = 0; i < 4; ++i) ok->click();
        EXPECT_EQ(prompts_.said.size(), 4);
        EXPECT_EQ(closed, 0);
        child<QLineEdit>(&own, "password")->setText(QStringLiteral("9999999999"));
        ok->click();
        ok->click();
        EXPECT_EQ(closed, 0);
        ok->click();
        EXPECT_EQ(closed, 1);
    }
    // Opened again in the same session it gives no fresh guesses: even the right old password is
    // not checked, the screen closes, and the password stays as it was.
    {
        information_riz own(state, ctx);
        int closed = 0;
        QObject::connect(&own, &QDialog::rejected, [&] { ++closed; });
        child<QLineEdit>(&own, "password")->setText(QStringLiteral("1234512345"));
        child<QLineEdit>(&own, "password1")->setText(QStringLiteral("5555555555"));
        child<QLineEdit>(&own, "password2")->setText(QStringLiteral("5555555555"));
        child<QPushButton>(&own, "ok")->click();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(prompts_.said.back().trimmed(), QStringLiteral("كلمه عبور صحيح وارد نشده است"));
    }
    state.old_password_misses = 0;
    // Without the old password the new ones typed are not taken, and their boxes are emptied.
    {
        information_riz own(state, ctx);
        child<QLineEdit>(&own, "password1")->setText(QStringLiteral("7777777777"));
        child<QLineEdit>(&own, "password2")->setText(QStringLiteral("7777777777"));
        child<QPushButton>(&own, "ok")->click();
        EXPECT_TRUE(child<QLineEdit>(&own, "password1")->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(&own, "password2")->text().isEmpty());
    }

    // Cancel after New shows the record shown before as it was loaded, though another user has
    // changed it since.
    {
        company c(state, true);
        ASSERT_EQ(c.shown_code(), 1);
        // Its fields stand in their frames.
        for (const auto& [frame, field] : {std::pair{"Frame1", "Mname"}, std::pair{"Frame2", "mdescription1"},
                                           std::pair{"Frame3", "marm"}, std::pair{"Frame5", "MECONOMY"}})
            EXPECT_NE(child<QFrame>(&c, frame)->findChild<QWidget*>(QLatin1String(field)), nullptr) << frame;
        // Its help button is its picture alone with its words as the tip.
        EXPECT_TRUE(child<QPushButton>(&c, "help")->text().isEmpty());
        EXPECT_EQ(child<QPushButton>(&c, "help")->toolTip(), QStringLiteral("راهنماي نرم افزار"));
        state.conn->exec(QStringLiteral(R"(UPDATE "company" SET "name" = ? WHERE "serial" = 1)"),
                         {QStringLiteral("نام ديگر")});
        c.m_append();
        EXPECT_FALSE(child<QLineEdit>(&c, "mserial")->isEnabled());  // the save gives the code
        EXPECT_TRUE(child<QLineEdit>(&c, "Mname")->isEnabled());
        c.m_cancel();
        EXPECT_EQ(c.shown_code(), 1);
        EXPECT_EQ(child<QLineEdit>(&c, "Mname")->text(), QStringLiteral("شركت نمونه"));
        EXPECT_EQ(c.mode(), 0);
    }
    {
        carbar u(state, true);
        ASSERT_EQ(u.shown_serial(), 1);
        state.conn->exec(QStringLiteral(R"(UPDATE "carbar" SET "name" = ? WHERE "serial" = 1)"),
                         {QStringLiteral("ديگري")});
        u.m_append();
        u.m_cancel();
        EXPECT_EQ(u.shown_serial(), 1);
        EXPECT_EQ(child<QComboBox>(&u, "mname")->currentText(), QStringLiteral("مدير"));
        EXPECT_EQ(u.mode(), 0);
    }
    // A company deleted by another user is saved anew on yes: from that answer on the screen is
    // entering a new company, also when the write then fails; Cancel shows the company as loaded.
    {
        company c(state, true);
        ASSERT_EQ(c.shown_code(), 1);
        state.conn->exec(QStringLiteral(R"(DELETE FROM "company" WHERE "serial" = 1)"));
        state.conn->exec(QStringLiteral(R"(DROP TABLE "carbar_control")"));  // the write fails
        prompts_.answer = true;
        prompts_.said.clear();
        c.m_update();
        EXPECT_TRUE(prompts_.said.contains(QStringLiteral(
            "سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
            << prompts_.said.join(u'|').toStdString();
        EXPECT_EQ(c.mode(), 1);
        c.m_cancel();
        EXPECT_EQ(c.mode(), 0);
        EXPECT_EQ(child<QLineEdit>(&c, "Mname")->text(), QStringLiteral("نام ديگر"));
    }
}

TEST_P(session_login_dialog, four_presses_work_and_the_fifth_ends_the_program) {
    auto dialog = open_dialog();
    dialog->short_date = [] { return QStringLiteral("17.12.26"); };
    dialog->press_ok();  // refused by the date-format check, not counted
    EXPECT_EQ(prompts_.said.value(0), messages::date_format(QStringLiteral("17.12.26")));
    EXPECT_EQ(dialog->press_count(), 1);
    dialog->short_date = [] { return QStringLiteral("12/17/26"); };
    // A wrong password already in its box is not tried by the press that connects: three tries.
    child<QLineEdit>(dialog.get(), "user_name")->setText(QStringLiteral("مدير"));
    child<QLineEdit>(dialog.get(), "password")->setText(QStringLiteral("9999999999"));
    prompts_.said.clear();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 3; ++i) dialog->press_ok();
    EXPECT_EQ(prompts_.said.filter(QStringLiteral(" رمز عبور صحيح نميباشد ")).size(), 3)
        << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog->press_count(), 5);
    EXPECT_FALSE(dialog->ended());
    prompts_.said.clear();
    dialog->press_ok();  // the fifth counted press ends the program without trying the password
    EXPECT_TRUE(prompts_.said.isEmpty());
    EXPECT_TRUE(dialog->ended());
    EXPECT_FALSE(dialog->logged_in());
    EXPECT_TRUE(dialog->refused());  // a failed login, not a cancelled one
}

TEST(session_login_first_run, an_empty_program_folder_gets_a_server_file_for_the_embedded_store) {
    QTemporaryDir home;
    session_state state;
    login_context ctx;
    recording_prompts said;
    set_prompts(&said);
    {
        pass_word dialog(state, ctx, home.path());
        EXPECT_TRUE(dialog.load()) << said.said.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dialog.refused());
    }
    const auto config = read_server_file(home.path());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->servers, QStringList{QStringLiteral("local")});
    {
        // The server box shows the embedded store's Persian name and logs into `local`.
        pass_word dialog(state, ctx, home.path());
        ASSERT_TRUE(dialog.load());
        auto* server = child<QComboBox>(&dialog, "ServerName");
        EXPECT_EQ(server->currentText(), QStringLiteral("بانك اطلاعاتي محلي"));
        set_schema_runner(schema::session_runner());
        dialog.short_date = [] { return QStringLiteral("12/17/26"); };
        dialog.press_ok();
        EXPECT_TRUE(dialog.in_user_step()) << said.said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral("data/Account%1.sqlite").arg(config->years.first()))));
        said.said.clear();
    }
    ASSERT_EQ(config->years.size(), 1);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(config->years.first().toInt(), gregorian_to_jalali(today.year(), today.month(), today.day()).year);
    EXPECT_EQ(config->timeout_seconds(), 30);
    EXPECT_TRUE(said.said.isEmpty());
    // A file that is there is never replaced.
    EXPECT_FALSE(write_first_server_file(home.path(), 1399));
    EXPECT_EQ(read_server_file(home.path())->years, config->years);
    set_prompts(nullptr);
}

// A screen the session runs by itself (the first run's company and users screens) gets the
// frame's rules as every screen does: an editable list completes no entry into what is typed
// (the toolkit's own completion would, and a typed new user name could be saved as another's).
TEST(session_prompts_frame, a_screen_run_by_the_session_completes_no_entry_into_a_typed_name) {
    session::set_prompts(nullptr);
    QDialog screen;
    auto* names = new QComboBox(&screen);
    names->setEditable(true);
    names->addItems({QStringLiteral("مدير سيستم"), QStringLiteral("حسابدار")});
    ASSERT_EQ(names->completer()->completionMode(), QCompleter::InlineCompletion);  // the toolkit's
    QCompleter::CompletionMode shown = QCompleter::InlineCompletion;
    QTimer::singleShot(0, &screen, [&] {
        shown = names->completer()->completionMode();
        screen.reject();
    });
    session::prompts().run_modal(&screen);
    EXPECT_NE(shown, QCompleter::InlineCompletion);
}

TEST_P(session_login_dialog, users_screen_marks_tab_by_tab_or_everything_and_saves_every_right) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    add_company(QStringLiteral("الف"));
    carbar u(state, true);
    // The emptied screen holds its fields off, the serial with them, and offers New alone.
    u.empty_file();
    for (const char* name : {"mserial", "mname", "Mpass_word", "mcomputer_name", "mattach"})
        EXPECT_FALSE(u.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(child<QLineEdit>(&u, "mserial")->text(), QStringLiteral("0"));
    u.m_append();
    EXPECT_FALSE(child<QLineEdit>(&u, "mserial")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(&u, "Mpass_word")->isEnabled());
    // The password and the computer name are typed at the left and stand at the right once left;
    // the zoom factor does not follow a typed digit.
    for (const char* name : {"Mpass_word", "mcomputer_name"}) {
        auto* box = child<QLineEdit>(&u, name);
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(box, &in);
        EXPECT_TRUE(box->alignment() & Qt::AlignLeft) << name;
        QApplication::sendEvent(box, &out);
        EXPECT_TRUE(box->alignment() & Qt::AlignRight) << name;
    }
    auto* zoom = child<QComboBox>(&u, "mzarib_resize");
    const int zoom_before = zoom->currentIndex();
    QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(zoom, &seven);
    EXPECT_EQ(zoom->currentIndex(), zoom_before);
    auto* tabs = child<QTabWidget>(&u, "SSTab2");
    tabs->setCurrentIndex(3);
    u.mark_rights_tab(true);
    EXPECT_TRUE(carbar::marked(u.grid(QStringLiteral("SSDBGrid_sorat")), 0));
    EXPECT_FALSE(carbar::marked(u.grid(QStringLiteral("SSDBGrid_hasab")), 0));
    child<QTabWidget>(&u, "SSTab3")->setCurrentIndex(13);  // the dashboard tab has no grid
    u.mark_reports_tab(true);
    // "All rights" and a tab's "mark all" tick every row, the rows that restrict a user as well.
    QTableWidget* stock = u.grid(QStringLiteral("SSDBGrid_stock"));
    int adam_quantity = -1;
    for (int r = 0; r < stock->rowCount(); ++r)
        if (stock->item(r, 2)->text() == QStringLiteral("menu_stock_adam_quantity")) adam_quantity = r;
    ASSERT_GE(adam_quantity, 0);
    tabs->setCurrentWidget(stock);
    stock->setCurrentCell(adam_quantity, 0);
    u.mark_rights_tab(true);
    EXPECT_TRUE(carbar::marked(stock, adam_quantity));
    EXPECT_EQ(stock->currentRow(), 0) << "the list goes back to its first row";
    // A base-data row of the stock rights is blue in every cell.
    int base_row = -1;
    for (int r = 0; r < stock->rowCount() && base_row < 0; ++r)
        if (stock->item(r, 1)->text().trimmed().startsWith(QStringLiteral("اطلاعات پايه"))) base_row = r;
    ASSERT_GE(base_row, 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(stock->item(base_row, c)->foreground().color(), QColor(Qt::blue)) << c;
    // The tab captions are the letters alone, no keyboard shortcut among them.
    for (const char* tab_set : {"SSTab2", "SSTab3"}) {
        auto* set = child<QTabWidget>(&u, tab_set);
        for (int t = 0; t < set->count(); ++t) EXPECT_FALSE(set->tabText(t).contains(u'&')) << tab_set << " " << t;
    }
    // The help button is its picture alone with its words as the tip.
    EXPECT_TRUE(child<QPushButton>(&u, "help")->text().isEmpty());
    EXPECT_EQ(child<QPushButton>(&u, "help")->toolTip(), QStringLiteral("راهنماي نرم افزار"));
    u.mark_rights_tab(false);
    EXPECT_FALSE(carbar::marked(stock, adam_quantity));
    // The purchase tab holds its grid beside the idle button "کليه دسترسي ها"; "mark all" still
    // ticks the grid.
    QTableWidget* purchase = u.grid(QStringLiteral("SSDBGrid_kharid"));
    tabs->setCurrentWidget(purchase->parentWidget());
    EXPECT_EQ(child<QPushButton>(&u, "SSCommand2")->text(), QStringLiteral("کليه دسترسي ها"));
    u.mark_rights_tab(true);
    EXPECT_TRUE(carbar::marked(purchase, 0));
    u.mark_rights_tab(false);
    EXPECT_FALSE(carbar::marked(purchase, 0));
    purchase->setCurrentCell(2, 0);
    u.mark_everything();
    EXPECT_TRUE(carbar::marked(stock, adam_quantity));
    EXPECT_TRUE(carbar::marked(purchase, 0));
    EXPECT_EQ(purchase->currentRow(), 0);
    child<QComboBox>(&u, "mname")->setEditText(QStringLiteral("همه"));
    child<QLineEdit>(&u, "Mpass_word")->setText(QStringLiteral("5432154321"));
    auto* list = child<QComboBox>(&u, "list_company");
    // Leaving the company box: a text other than the company picked is refused and the focus
    // stays; an emptied box leaves no company.
    auto leave = [list] {
        // The focus leaves the box, as Tab moves it: the box hands the event to its line edit.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(list, &out);
    };
    struct leave_case {
        const char* typed;
        bool refused;
        const char* company, *serial;
    };
    list->setCurrentIndex(0);
    emit list->activated(0);
    const QString picked = list->currentText(), picked_serial = child<QLineEdit>(&u, "mserial_company")->text();
    for (const leave_case& c : {leave_case{"شركت ناشناس", true, nullptr, nullptr}, leave_case{"", false, "", "0"}}) {
        prompts_.said.clear();
        list->setEditText(QString::fromUtf8(c.typed));
        leave();
        EXPECT_EQ(prompts_.said.size(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(prompts_.said.value(0),
                      QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        }
        EXPECT_EQ(child<QLineEdit>(&u, "mcompany")->text(), c.company ? QString::fromUtf8(c.company) : picked);
        EXPECT_EQ(child<QLineEdit>(&u, "mserial_company")->text(),
                  c.serial ? QString::fromUtf8(c.serial) : picked_serial);
    }
    list->setCurrentIndex(0);
    emit list->activated(0);
    prompts_.said.clear();
    leave();
    EXPECT_TRUE(prompts_.said.isEmpty());
    u.m_update();
    ASSERT_EQ(u.shown_serial(), 1) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(list->currentText(), QStringLiteral("الف"));
    // Every one of the 442 rows, the seven restrictions among them.
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar" WHERE "serial" = 1)")).toInt(), 442);
    EXPECT_EQ(state.conn
                  ->scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar" WHERE "serial" = 1 AND )"
                                          R"("menu_ability" LIKE '%adam%')"))
                  .toInt(),
              7);
    // The first user of a company, with no user shown before, takes the default zoom factor.
    EXPECT_EQ(
        state.conn->scalar(QStringLiteral(R"(SELECT MIN("zarib_resize") FROM "carbar" WHERE "serial" = 1)")).toInt(),
        25);
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_report" WHERE "serial" = 1)")).toInt(),
              577);
    // Shown again, every mark comes back from the stored rows.
    u.swap(1);
    EXPECT_TRUE(carbar::marked(u.grid(QStringLiteral("SSDBGrid_tolid1")), 32));
    EXPECT_TRUE(carbar::marked(u.grid(QStringLiteral("SSDBGrid_auto")), 0));
    // A new user starts unmarked, both rights lists on their first page.
    tabs->setCurrentIndex(5);
    child<QTabWidget>(&u, "SSTab3")->setCurrentIndex(4);
    u.m_append();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(child<QTabWidget>(&u, "SSTab3")->currentIndex(), 0);
    EXPECT_FALSE(carbar::marked(u.grid(QStringLiteral("SSDBGrid_auto")), 0));
}

// The users screen's name box: only a pick from its list shows another user. Enter and leaving
// the box keep the user being edited with every tick and field typed, and the name's letters as
// typed; a new user is stored under them.
TEST_P(session_login_dialog, users_screen_shows_another_user_only_when_picked_from_its_list) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    add_company(QStringLiteral("الف"));
    add_company(QStringLiteral("ب"));
    carbar u(state, true);
    auto* name = child<QComboBox>(&u, "mname");
    widgets::exact_typing(name);  // as on every screen shown
    auto* list = child<QComboBox>(&u, "list_company");
    auto* typed = name->lineEdit();
    auto enter = [typed] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(typed, &press);
    };
    auto leave = [typed] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(typed, &out);
    };
    auto fill = [&](const QString& who, const QString& firm) {
        name->setEditText(who);
        child<QLineEdit>(&u, "Mpass_word")->setText(QStringLiteral("1357913579"));
        const int at = list->findText(firm);
        list->setCurrentIndex(at);
        emit list->activated(at);
        mark_right(u, QStringLiteral("SSDBGrid_sale"), QStringLiteral("menu_sale_sanad"));
    };
    for (const char* who : {"Sara", "Nima"}) {
        u.m_append();
        fill(QString::fromLatin1(who), QStringLiteral("الف"));
        u.m_update();
    }
    ASSERT_EQ(u.shown_serial(), 2) << prompts_.said.join(QLatin1Char('|')).toStdString();

    u.swap(1);
    ASSERT_EQ(u.shown_serial(), 1);
    QTableWidget* sale = u.grid(QStringLiteral("SSDBGrid_sale"));
    int row = 0;
    while (sale->item(row, 2)->text() == QLatin1String("menu_sale_sanad")) ++row;
    carbar::set_mark(sale, row, true);
    child<QLineEdit>(&u, "mcomputer_name")->setText(QStringLiteral("PC7"));
    struct ending {
        const char* text;
        bool by_enter;
    };
    for (const ending& e : {ending{"Sara", true}, ending{"Nima", true}, ending{"nima", false}, ending{"SARA", false}}) {
        name->setEditText(QString::fromLatin1(e.text));
        e.by_enter ? enter() : leave();
        EXPECT_EQ(u.shown_serial(), 1) << e.text;
        EXPECT_EQ(name->currentText(), QString::fromLatin1(e.text)) << e.text;
        EXPECT_TRUE(carbar::marked(sale, row)) << e.text;
        EXPECT_EQ(child<QLineEdit>(&u, "mcomputer_name")->text(), QStringLiteral("PC7")) << e.text;
    }
    // A pick from the list shows the user picked.
    const int nima = name->findData(2);
    name->setCurrentIndex(nima);
    emit name->activated(nima);
    EXPECT_EQ(u.shown_serial(), 2);

    // A new user keeps the letters typed, also where another user's name differs in case alone.
    u.m_append();
    fill(QStringLiteral("nima"), QStringLiteral("ب"));
    leave();
    EXPECT_EQ(name->currentText(), QStringLiteral("nima"));
    enter();
    EXPECT_EQ(name->currentText(), QStringLiteral("nima"));
    u.m_update();
    ASSERT_EQ(u.shown_serial(), 3) << prompts_.said.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT MIN("name") FROM "carbar" WHERE "serial" = 3)")).toString(),
              QStringLiteral("nima"));

    // The emptied screen shows no backup folder of the user shown before.
    ASSERT_FALSE(child<QLineEdit>(&u, "mbackup_place")->text().isEmpty());
    u.empty_file();
    EXPECT_TRUE(child<QLineEdit>(&u, "mbackup_place")->text().isEmpty());

    // A write that fails leaves the new user's serial tried on the screen.
    u.m_append();
    fill(QStringLiteral("Leila"), QStringLiteral("الف"));
    state.conn->exec(QStringLiteral(R"(DROP TABLE "carbar_control")"));
    prompts_.said.clear();
    u.m_update();
    EXPECT_EQ(u.mode(), 1);
    EXPECT_FALSE(prompts_.said.isEmpty());
    EXPECT_EQ(child<QLineEdit>(&u, "mserial")->text(), QStringLiteral("4"));
}

TEST_P(session_login_dialog, editing_a_company_in_use_keeps_its_name_and_a_deleted_one_is_saved_anew) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    company screen(state, true);
    // No company yet: every field is off but the description lines and the logo box.
    EXPECT_FALSE(child<QLineEdit>(&screen, "Mname")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&screen, "MTEL")->isEnabled());
    for (const char* n : {"mdescription1", "mdescription2", "mdescription3", "marm"})
        EXPECT_TRUE(child<QLineEdit>(&screen, n)->isEnabled()) << n;
    screen.m_append();
    child<QLineEdit>(&screen, "Mname")->setText(QStringLiteral("الف"));
    screen.m_update();
    ASSERT_EQ(screen.shown_code(), 1);
    state.conn->exec(QStringLiteral(
        R"(INSERT INTO "carbar" ("serial", "company", "name", "attach", "pass_word") VALUES (1, 1, 'x', '', 'p'))"));

    // In use: the usage message, then the question; no saves nothing.
    child<QLineEdit>(&screen, "Mname")->setText(QStringLiteral("ب"));
    child<QLineEdit>(&screen, "MTEL")->setText(QStringLiteral("021"));
    prompts_.said.clear();
    prompts_.answer = false;
    screen.m_update();
    ASSERT_EQ(prompts_.said.size(), 2);
    EXPECT_EQ(prompts_.said[0], QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد "));
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT "tel" FROM "company" WHERE "serial" = 1)")).toString(),
              QString());
    // Yes saves the other fields under the old name.
    prompts_.answer = true;
    screen.m_update();
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT "name" FROM "company" WHERE "serial" = 1)")).toString(),
              QStringLiteral("الف"));
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT "tel" FROM "company" WHERE "serial" = 1)")).toString(),
              QStringLiteral("021"));

    // Deleted by another user meanwhile: saved again as a new company with its settings rows.
    state.conn->exec(QStringLiteral(R"(DELETE FROM "carbar")"));
    state.conn->exec(QStringLiteral(R"(DELETE FROM "company")"));
    state.conn->exec(QStringLiteral(R"(DELETE FROM "sale_setup")"));
    prompts_.said.clear();
    screen.m_update();
    EXPECT_TRUE(prompts_.said.value(0).startsWith(QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است")));
    EXPECT_EQ(screen.shown_code(), 1);
    EXPECT_EQ(state.conn->scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_setup" WHERE "company" = 1)")).toInt(),
              1);
    EXPECT_EQ(screen.mode(), 0);
}

// The list tab keeps typed work: during a new company a click on it only brings the entry tab
// back; back from it onto another listed company, typed edits of the one shown are asked about.
TEST_P(session_login_dialog, the_company_list_tab_keeps_what_is_typed) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    company screen(state, true);
    for (const char* name : {"الف", "ب"}) {
        screen.m_append();
        child<QLineEdit>(&screen, "Mname")->setText(QString::fromUtf8(name));
        screen.m_update();
    }
    ASSERT_EQ(screen.shown_code(), 2);
    auto* tabs = child<QTabWidget>(&screen, "SSTab1");
    auto* list = child<QTableWidget>(&screen, "SSDBGrid1");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);

    screen.m_append();
    QLineEdit* name = child<QLineEdit>(&screen, "Mname");
    name->setFocus();
    name->insert(QStringLiteral("ج"));
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(name->text(), QStringLiteral("ج"));
    EXPECT_EQ(screen.mode(), 1);
    screen.m_cancel();

    // An edit of the company shown, then the list's other company: No keeps the edit.
    ASSERT_EQ(screen.shown_code(), 2);
    name->selectAll();
    name->insert(QStringLiteral("ويرايش"));
    tabs->setCurrentIndex(1);
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 1)->text().toInt() == 1) list->setCurrentCell(r, 0);
    prompts_.said.clear();
    prompts_.answer = false;
    tabs->setCurrentIndex(0);
    EXPECT_EQ(prompts_.said.size(), 1);
    EXPECT_EQ(screen.shown_code(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("ويرايش"));
    // The list standing on the company shown: coming back asks too, and No keeps the edit.
    tabs->setCurrentIndex(1);
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 1)->text().toInt() == 2) list->setCurrentCell(r, 0);
    prompts_.said.clear();
    tabs->setCurrentIndex(0);
    EXPECT_EQ(prompts_.said.size(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("ويرايش"));
}

TEST_P(session_login_dialog, help_folder_picker_and_lists_of_the_company_and_users_screens) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    company c(state, true);
    c.m_append();
    child<QLineEdit>(&c, "Mname")->setText(QStringLiteral("الف"));
    c.m_update();
    QStringList shown;
    prompts_.drive = [&](QDialog* screen) { shown << screen->objectName() + QLatin1Char('/') + state.help_name; };
    // This server has no help database: each help screen first says so.
    const auto close_notice = [] { on_next_modal([](QWidget* w) { w->close(); }); };
    close_notice();
    child<QPushButton>(&c, "help")->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("help_system/company")});
    EXPECT_EQ(state.help_caption, QStringLiteral("تعريف موسسه / شركت & امكانات"));

    carbar u(state, true);
    close_notice();
    child<QPushButton>(&u, "help")->click();
    EXPECT_EQ(shown.value(1), QStringLiteral("help_system/CARBAR"));
    EXPECT_EQ(state.help_caption, QStringLiteral("تعريف كاربر & امكانات"));

    // The company and fiscal-year changes: Enter walks from box to box up to the OK button and
    // presses nothing; help opens each screen's topic.
    state.rights << QStringLiteral("MENU_AMKAN_COMPANY_CHANGE") << QStringLiteral("MENU_AMKAN_NEW_DAFTAR");
    auto enter = [](QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    struct change_case {
        QDialog* screen;
        std::vector<const char*> chain;
        const char* topic;
        const char* caption;
    };
    company_change to_company(state, ctx);
    new_daftar to_year(state, ctx);
    for (const change_case& c :
         {change_case{&to_company, {"list_company", "mpassword", "ok"}, "company_change", "تغيير شركت فعال & امكانات"},
          change_case{&to_year,
                      {"mnew_year", "mpassword", "list_company", "ok"},
                      "new_daftar",
                      "فرم تغيير سال مالي & امكانات"}}) {
        const qsizetype said_before = prompts_.said.size();
        for (size_t k = 0; k + 1 < c.chain.size(); ++k) {
            child<QWidget>(c.screen, c.chain[k])->setFocus();
            enter(child<QWidget>(c.screen, c.chain[k]));
            EXPECT_EQ(c.screen->focusWidget(), child<QWidget>(c.screen, c.chain[k + 1])) << c.chain[k];
        }
        EXPECT_EQ(prompts_.said.size(), said_before) << prompts_.said.join(u'|').toStdString();
        close_notice();
        child<QPushButton>(c.screen, "help")->click();
        EXPECT_EQ(shown.last(), QStringLiteral("help_system/") + QString::fromLatin1(c.topic));
        EXPECT_EQ(state.help_caption, QString::fromUtf8(c.caption));
    }

    // The company change opens with no company chosen, the year change with the session's; on
    // both a typed name that is no company is refused when the box is left, and a typed company
    // becomes the one chosen.
    EXPECT_EQ(child<QComboBox>(&to_company, "list_company")->currentIndex(), -1);
    EXPECT_TRUE(child<QComboBox>(&to_company, "list_company")->currentText().isEmpty());
    for (QWidget* screen : std::initializer_list<QWidget*>{&to_company, &to_year}) {
        auto* companies = child<QComboBox>(screen, "list_company");
        ASSERT_GE(companies->count(), 1);
        // Two columns, the name and the code.
        EXPECT_EQ(companies->model()->columnCount(), 2);
        EXPECT_EQ(companies->model()->index(0, 1).data().toString(), QString::number(companies->itemData(0).toInt()));
        prompts_.said.clear();
        companies->setEditText(QStringLiteral("شركت ناشناس"));
        emit companies->lineEdit()->editingFinished();
        EXPECT_EQ(prompts_.said,
                  QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
        prompts_.said.clear();
        const QString last = companies->itemText(companies->count() - 1);
        companies->setEditText(last);
        emit companies->lineEdit()->editingFinished();
        EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(u'|').toStdString();
        EXPECT_EQ(companies->currentIndex(), companies->count() - 1);
    }

    // The target year is only picked: a typed digit neither writes nor picks a year. Its
    // companies, by name and code, are listed once the box is left, not while a year is picked.
    {
        auto* years = child<QComboBox>(&to_year, "mnew_year");
        EXPECT_FALSE(years->isEditable());
        auto* companies = child<QComboBox>(&to_year, "list_company");
        ASSERT_GE(companies->count(), 1);
        EXPECT_EQ(companies->model()->columnCount(), 2);
        EXPECT_EQ(companies->model()->index(0, 0).data().toString(), companies->itemText(0));
        EXPECT_EQ(companies->model()->index(0, 1).data().toString(), QString::number(companies->itemData(0).toInt()));
        const int listed = companies->count();
        {
            const QSignalBlocker quiet(years);
            years->addItem(QStringLiteral("1999"));  // a year without a database
            years->setCurrentIndex(-1);
        }
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QApplication::sendEvent(years, &digit);
        EXPECT_EQ(years->currentIndex(), -1);
        years->setCurrentIndex(years->findText(QStringLiteral("1999")));
        EXPECT_EQ(companies->count(), listed);
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(years, &left);
        EXPECT_EQ(companies->count(), 0);
        // A year that has companies lists them with none chosen: the user picks his company.
        ASSERT_GE(years->findText(QString::number(state.fiscal_year)), 0);
        years->setCurrentIndex(years->findText(QString::number(state.fiscal_year)));
        QApplication::sendEvent(years, &left);
        EXPECT_GE(companies->count(), 1);
        EXPECT_EQ(companies->currentIndex(), -1);
        EXPECT_TRUE(companies->currentText().isEmpty());
    }

    // The company lists of both changes and the users screen hold two columns, the name and the
    // code (the login's: above).
    for (QWidget* screen : std::initializer_list<QWidget*>{&to_company, &to_year, &u}) {
        auto* companies = child<QComboBox>(screen, "list_company");
        ASSERT_GE(companies->count(), 1) << screen->objectName().toStdString();
        ASSERT_EQ(companies->model()->columnCount(), 2) << screen->objectName().toStdString();
        for (int r = 0; r < companies->count(); ++r) {
            EXPECT_EQ(companies->model()->index(r, 0).data().toString(), companies->itemText(r));
            EXPECT_EQ(companies->model()->index(r, 1).data().toString(), QString::number(companies->itemData(r).toInt()));
        }
    }
    // Their confirm, close and help buttons are pictures alone.
    struct button_case {
        QWidget* screen;
        const char* control;
        const char* list;
        int number;
    };
    for (const button_case& b :
         {button_case{dialog.get(), "ok", "ok", 1}, button_case{dialog.get(), "anseraf", "ok", 2},
          button_case{&to_company, "ok", "ok", 1}, button_case{&to_company, "anseraf", "ok", 2},
          button_case{&to_company, "help", "main_icon", 15}, button_case{&to_year, "ok", "ok", 1},
          button_case{&to_year, "anseraf", "ok", 2}, button_case{&to_year, "help", "main_icon", 15}}) {
        auto* button = child<QPushButton>(b.screen, b.control);
        const std::string at = b.screen->objectName().toStdString() + " " + b.control;
        EXPECT_TRUE(button->text().isEmpty()) << at;
        EXPECT_TRUE(button->toolTip().isEmpty()) << at;
        EXPECT_EQ(button->property("image_list").toString(), QLatin1String(b.list)) << at;
        EXPECT_EQ(button->property("image_number").toInt(), b.number) << at;
    }

    // The pictures of the first page, as the image lists number them.
    struct picture_case {
        const char* control;
        const char* list;
        int number;
    };
    for (const picture_case& p : {picture_case{"image_nameh", "tasvir", 1}, picture_case{"Image5", "tasvir", 5},
                                  picture_case{"attach123", "ImageList1", 1}, picture_case{"mfind21", "scanner", 1}}) {
        auto* w = child<QWidget>(&u, p.control);
        EXPECT_EQ(w->property("image_list").toString(), QLatin1String(p.list)) << p.control;
        EXPECT_EQ(w->property("image_number").toInt(), p.number) << p.control;
    }
    // A page change paints both rights tab sets in the button face.
    child<QTabWidget>(&u, "sstab1")->setCurrentIndex(1);
    for (const char* tabs : {"SSTab2", "SSTab3"}) {
        auto* t = child<QTabWidget>(&u, tabs);
        EXPECT_EQ(t->palette().color(QPalette::Window), t->palette().color(QPalette::Button)) << tabs;
        EXPECT_TRUE(t->autoFillBackground()) << tabs;
    }
    child<QTabWidget>(&u, "sstab1")->setCurrentIndex(0);

    // The folder picker starts at the session's last folder and remembers the chosen one.
    state.last_browse_folder = QStringLiteral("/tmp/earlier");
    prompts_.picked_folder = QStringLiteral("/tmp/backups");
    child<QPushButton>(&u, "mfind21")->click();
    EXPECT_EQ(prompts_.folder_starts, QStringList{QStringLiteral("/tmp/earlier")});
    EXPECT_EQ(child<QLineEdit>(&u, "mbackup_place")->text(), QStringLiteral("/tmp/backups"));
    EXPECT_EQ(state.last_browse_folder, QStringLiteral("/tmp/backups"));
    prompts_.picked_folder.clear();  // cancelled: nothing changes
    child<QPushButton>(&u, "mfind21")->click();
    EXPECT_EQ(child<QLineEdit>(&u, "mbackup_place")->text(), QStringLiteral("/tmp/backups"));
    EXPECT_EQ(state.last_browse_folder, QStringLiteral("/tmp/backups"));

    // Users and companies saved elsewhere appear when the lists drop down.
    auto* names = child<QComboBox>(&u, "mname");
    auto* companies = child<QComboBox>(&u, "list_company");
    const int users_before = names->count();
    ASSERT_EQ(companies->count(), 1);
    {
        carbar other(state, true);
        other.m_append();
        child<QComboBox>(&other, "mname")->setEditText(QStringLiteral("ديگري"));
        child<QLineEdit>(&other, "Mpass_word")->setText(QStringLiteral("2468024680"));
        auto* list = child<QComboBox>(&other, "list_company");
        list->setCurrentIndex(0);
        emit list->activated(0);
        mark_right(other, QStringLiteral("SSDBGrid_sale"), QStringLiteral("menu_sale_sanad"));
        other.m_update();
        ASSERT_EQ(other.shown_serial(), 1) << prompts_.said.join(QLatin1Char('|')).toStdString();
        company more(state, true);
        more.m_append();
        child<QLineEdit>(&more, "Mname")->setText(QStringLiteral("ب"));
        more.m_update();
    }
    names->showPopup();
    names->hidePopup();
    EXPECT_EQ(names->count(), users_before + 1);
    EXPECT_GE(names->findText(QStringLiteral("ديگري")), 0);
    companies->showPopup();
    companies->hidePopup();
    EXPECT_EQ(companies->count(), 2);
    // The wheel and the arrow keys choose nothing in the name, company and zoom lists.
    const int user_shown = u.shown_serial();
    for (const char* name : {"mname", "list_company", "mzarib_resize"}) {
        auto* box = child<QComboBox>(&u, name);
        const int at = box->currentIndex();
        const QString serial = child<QLineEdit>(&u, "mserial_company")->text();
        QWheelEvent turn(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &turn);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
        EXPECT_EQ(box->currentIndex(), at) << name;
        EXPECT_EQ(child<QLineEdit>(&u, "mserial_company")->text(), serial) << name;
        EXPECT_EQ(u.shown_serial(), user_shown) << name;
    }
    // The drop-down makes the first company the one the box must name: a list closed without a
    // pick over another company's name is refused when the box is left.
    {
        companies->setEditText(companies->itemText(1));
        prompts_.said.clear();
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(companies, &left);
        EXPECT_EQ(prompts_.said,
                  QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")});
        companies->setEditText(companies->itemText(0));
        prompts_.said.clear();
        QApplication::sendEvent(companies, &left);
        EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(u'|').toStdString();
    }

    // Deleting the second company says so in the company screen's own words.
    company again(state, true);
    ASSERT_EQ(again.shown_code(), 2);
    {
        // Moving in the list tab's grid writes its position into the main window's record boxes.
        std::vector<std::pair<int, int>> written;
        set_record_position_writer([&](int count, int row) { written.emplace_back(count, row); });
        child<QTabWidget>(&again, "SSTab1")->setCurrentIndex(1);
        auto* list = child<QTableWidget>(&again, "SSDBGrid1");
        ASSERT_EQ(list->rowCount(), 2);
        written.clear();
        list->setCurrentCell(0, 0);
        set_record_position_writer({});
        EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{2, 0}}));
        child<QTabWidget>(&again, "SSTab1")->setCurrentIndex(0);
        ASSERT_EQ(again.shown_code(), 1);
        again.m_last();
        ASSERT_EQ(again.shown_code(), 2);
    }
    prompts_.said.clear();
    prompts_.answer = true;
    again.m_delete();
    EXPECT_TRUE(prompts_.said.contains(QStringLiteral(" حذف شد "))) << prompts_.said.join(QLatin1Char('|')).toStdString();
}

// Esc in a member cell being typed closes the groups screen at once, as from any other control;
// in the cell's open list it closes the list alone.
TEST_P(session_login_dialog, company_groups_close_on_the_first_escape_in_a_member_cell) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    add_company(QStringLiteral("الف"));
    state.rights = {QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION"), QStringLiteral("MENU_AMKAN_UPDATEABLE")};
    for (const bool list_open : {true, false}) {
        company_collection groups(state);
        ASSERT_FALSE(groups.refused());
        int closed = 0;
        QObject::connect(&groups, &QDialog::rejected, [&] { ++closed; });
        groups.show();
        groups.m_append();
        auto* grid = child<QTableWidget>(&groups, "SSDBGrid1");
        grid->setCurrentCell(0, 0);
        grid->edit(grid->model()->index(0, 0));
        auto* cell = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(0, 0)));
        ASSERT_NE(cell, nullptr);
        cell->setEditText(QStringLiteral("1"));
        if (list_open) cell->showPopup();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(list_open ? static_cast<QWidget*>(cell->view()) : cell, &esc);
        QApplication::processEvents();
        EXPECT_EQ(closed, list_open ? 0 : 1) << list_open;
    }
}

TEST_P(session_login_dialog, company_groups_page_by_number_and_a_deleted_group_gives_way_to_the_next) {
    auto dialog = open_dialog();
    dialog->press_ok();
    ASSERT_TRUE(dialog->in_user_step());
    add_company(QStringLiteral("الف"));
    state.rights = {QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION")};
    {
        company_collection viewer(state);
        ASSERT_FALSE(viewer.refused());
        EXPECT_FALSE(child<QPushButton>(&viewer, "m_append")->isEnabled());  // no edit right
    }
    state.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    {
        // The member grid's layout is written to the user's layout folder when missing and
        // taken from there when present.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        state.layout_report_folder = folder.path();
        const QString file = QDir(folder.path()).filePath(QStringLiteral("company_collection.grd"));
        { company_collection first(state); }
        widgets::grid_layout saved;
        ASSERT_TRUE(widgets::grid_layout_file::read(file, saved));
        ASSERT_EQ(saved.columns.size(), 2u);
        EXPECT_EQ(saved.columns[0].name, QStringLiteral("company"));
        EXPECT_EQ(saved.columns[0].caption, QStringLiteral("كد شركت"));
        std::swap(saved.columns[0], saved.columns[1]);
        saved.columns[1].width = 222;
        ASSERT_TRUE(widgets::grid_layout_file::write(file, saved));
        company_collection again(state);
        auto* grid = child<QTableWidget>(&again, "SSDBGrid1");
        EXPECT_EQ(grid->columnWidth(0), 222);
        EXPECT_EQ(grid->horizontalHeader()->visualIndex(1), 0);
        state.layout_report_folder.clear();
    }
    company_collection groups(state);
    {
        // With no group at all choosing the list tab shows it, empty, and nothing else happens.
        auto* tabs = child<QTabWidget>(&groups, "SSTab1");
        EXPECT_TRUE(tabs->isTabEnabled(1));
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(child<QTableWidget>(&groups, "SSDBGrid2")->rowCount(), 0);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(groups.shown_code(), 0);
    }
    {
        // A new group's member grid offers an empty line; a code typed into it takes the
        // company's name and opens the next line; an unknown code is refused and cleared.
        groups.m_append();
        auto* grid = child<QTableWidget>(&groups, "SSDBGrid1");
        ASSERT_EQ(grid->rowCount(), 1);
        grid->item(0, 0)->setText(QStringLiteral("1"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("الف"));
        ASSERT_EQ(grid->rowCount(), 2);
        prompts_.said.clear();
        grid->item(1, 0)->setText(QStringLiteral("99"));
        EXPECT_EQ(prompts_.said.size(), 1);
        EXPECT_TRUE(grid->item(1, 0)->text().isEmpty());
        EXPECT_EQ(grid->rowCount(), 2);
        // An unknown code typed over a member's line is refused and the line keeps its company.
        prompts_.said.clear();
        grid->item(0, 0)->setText(QStringLiteral("98"));
        EXPECT_EQ(prompts_.said.size(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("الف"));
        // The code column's list holds the companies' serials and names; the box shows the name.
        QAbstractItemDelegate* delegate = grid->itemDelegateForColumn(0);
        ASSERT_NE(delegate, nullptr);
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), grid->model()->index(0, 0)));
        auto* list = qobject_cast<QComboBox*>(editor.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), QStringLiteral("company_DropDown"));
        ASSERT_EQ(list->model()->columnCount(), 2);
        EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام شركت"));
        EXPECT_EQ(list->itemText(list->findData(1)), QStringLiteral("الف"));
        // Typed letters complete no name: the text goes to the cell as a code, which leaving checks;
        // a company picked from the list gives its code.
        EXPECT_EQ(list->completer(), nullptr);
        list->setEditText(QStringLiteral("الف"));
        delegate->setModelData(list, grid->model(), grid->model()->index(0, 0));
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        prompts_.said.clear();
        const QModelIndex at = grid->model()->index(0, 0);
        delegate->setEditorData(list, at);
        list->setEditText(QStringLiteral("ال"));
        delegate->setModelData(list, grid->model(), at);
        EXPECT_EQ(prompts_.said.size(), 1) << "a name typed is not a code";
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        list->setCurrentIndex(list->findData(1));
        emit list->activated(list->currentIndex());
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        editor.reset();

        // In the cell's editor: while a code is typed the list stands on its company; a code
        // that is no company's is refused on leaving and the cell stays in edit with it.
        std::unique_ptr<QWidget> cell(
            delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), grid->model()->index(1, 0)));
        auto* box = qobject_cast<QComboBox*>(cell.get());
        ASSERT_NE(box, nullptr);
        box->installEventFilter(delegate);
        delegate->setEditorData(box, grid->model()->index(1, 0));
        box->setEditText(QStringLiteral("1"));
        EXPECT_EQ(box->view()->currentIndex().row(), box->findData(1));
        int closed = 0;
        QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, [&] { ++closed; });
        for (const QString& typed : {QStringLiteral("97"), QStringLiteral("ب")}) {
            box->setEditText(typed);
            EXPECT_EQ(box->view()->currentIndex().row(), 0) << "no company of that code: the first row";
            prompts_.said.clear();
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(box, &tab);
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(box, &out);
            EXPECT_EQ(prompts_.said,
                      (QStringList{QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "),
                                   QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ")}));
            EXPECT_EQ(closed, 0);
            EXPECT_EQ(box->currentText(), typed);
            EXPECT_TRUE(grid->item(1, 0)->text().isEmpty());
        }
        box->setEditText(QStringLiteral("1"));
        prompts_.said.clear();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(box, &tab);
        EXPECT_TRUE(prompts_.said.isEmpty()) << prompts_.said.join(u'|').toStdString();
        EXPECT_EQ(closed, 1);
        cell.reset();
        groups.m_cancel();
    }
    for (const char* name : {"يك", "دو", "سه"}) {
        groups.m_append();
        child<QLineEdit>(&groups, "mname")->setText(QString::fromUtf8(name));
        ASSERT_TRUE(groups.add_member(1));
        groups.m_update();
    }
    EXPECT_EQ(groups.shown_code(), 3);
    EXPECT_EQ(groups.mode(), 0);
    groups.m_pre();
    EXPECT_EQ(groups.shown_code(), 2);
    groups.m_first();
    groups.m_pre();  // nothing before the first: stays on it
    EXPECT_EQ(groups.shown_code(), 1);
    groups.m_next();
    prompts_.said.clear();
    prompts_.answer = true;
    groups.m_delete();  // the third group moves down into number 2 and is shown, without a notice
    EXPECT_EQ(groups.shown_code(), 2);
    EXPECT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("سه"));
    EXPECT_EQ(prompts_.said, QStringList{QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه")});

    // Another user deletes group 1 while "سه" (2) is shown; "چهار" was saved after it. The
    // edit goes to "سه", now number 1, and "چهار", now number 2, keeps its own rows.
    groups.m_append();
    child<QLineEdit>(&groups, "mname")->setText(QStringLiteral("چهار"));
    ASSERT_TRUE(groups.add_member(1));
    groups.m_update();
    groups.m_pre();
    ASSERT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("سه"));
    session_test::delete_group(*state.conn, 1);
    child<QPlainTextEdit>(&groups, "mattach")->setPlainText(QStringLiteral("ويرايش"));
    groups.m_update();
    auto names = [this] {
        QStringList out;
        for (const group_entry& e : company_group_store::list(*state.conn))
            out << QString::number(e.serial) + u' ' + e.name;
        return out;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1 سه"), QStringLiteral("2 چهار")}));
    EXPECT_EQ(company_group_store::load(*state.conn, 1)->attach, QStringLiteral("ويرايش"));
    EXPECT_TRUE(company_group_store::load(*state.conn, 2)->attach.isEmpty());

    // A letter typed into the list of groups does not move its current row, so going back to
    // the entry tab shows the group that was chosen, not the next one beginning with the letter.
    auto* tabs = child<QTabWidget>(&groups, "SSTab1");
    tabs->setCurrentIndex(1);
    auto* list = child<QTableWidget>(&groups, "SSDBGrid2");
    ASSERT_EQ(list->rowCount(), 2);
    list->setCurrentCell(0, 0);
    for (const QString& typed : {QStringLiteral("چ"), QStringLiteral("2")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(list, &press);
        list->setCurrentCell(list->currentRow(), 1 - list->currentColumn());  // the other column next
    }
    EXPECT_EQ(list->currentRow(), 0);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("سه"));

    // A name typed over the group shown survives a look at the list: coming back to the entry tab
    // on the same group asks before the typed edit is dropped, and a no keeps it.
    auto* name = child<QLineEdit>(&groups, "mname");
    name->setCursorPosition(name->text().size());
    for (const QChar ch : QStringLiteral(" تازه")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(name, &key);
    }
    ASSERT_EQ(name->text(), QStringLiteral("سه تازه"));
    prompts_.questions.clear();
    prompts_.answer = false;
    tabs->setCurrentIndex(1);
    list->setCurrentCell(0, 0);  // the list stands on the group shown
    tabs->setCurrentIndex(0);
    EXPECT_EQ(prompts_.questions.size(), 1);
    EXPECT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("سه تازه"));
    prompts_.answer = true;
    tabs->setCurrentIndex(1);
    list->setCurrentCell(0, 0);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("سه"));

    // Every member line removed: the save is refused and the group keeps its rows and its code.
    groups.m_first();
    ASSERT_EQ(groups.shown_code(), 1);
    auto* grid = child<QTableWidget>(&groups, "SSDBGrid1");
    // With no line selected the question is still asked, and its yes removes nothing.
    grid->clearSelection();
    const int lines = grid->rowCount();
    prompts_.said.clear();
    groups.del_row();
    EXPECT_EQ(prompts_.said, QStringList{QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد")});
    EXPECT_EQ(grid->rowCount(), lines);
    grid->selectAll();
    prompts_.said.clear();
    groups.del_row();
    EXPECT_EQ(prompts_.said, QStringList{QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد")});
    prompts_.said.clear();
    groups.m_update();
    EXPECT_EQ(prompts_.said, QStringList{QStringLiteral("شركت وارد نشده است .... ثبت امكان پذير نيست")});
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1 سه"), QStringLiteral("2 چهار")}));
    EXPECT_EQ(company_group_store::load(*state.conn, 1)->members.size(), 1u);

    // The last group deleted: the emptied screen keeps none of its member lines.
    prompts_.answer = true;
    groups.m_cancel();
    groups.m_delete();
    ASSERT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("چهار"));
    ASSERT_GE(grid->rowCount(), 2);
    groups.m_delete();
    EXPECT_TRUE(company_group_store::list(*state.conn).empty());
    EXPECT_EQ(child<QLineEdit>(&groups, "mserial")->text(), QStringLiteral("0"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(grid->item(0, 0)->text().trimmed().isEmpty());

    // A group deleted by another user is saved anew on yes: from that answer on the screen is
    // entering a new group under the next number, also when the write then fails.
    groups.m_append();
    child<QLineEdit>(&groups, "mname")->setText(QStringLiteral("پنج"));
    ASSERT_TRUE(groups.add_member(1));
    groups.m_update();
    ASSERT_EQ(groups.shown_code(), 1);
    {
        // During a new group a click on the list tab only brings the entry tab back: the group
        // being typed stays, the list's group is not shown over it.
        auto* tabs = child<QTabWidget>(&groups, "SSTab1");
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        groups.m_append();
        child<QLineEdit>(&groups, "mname")->setText(QStringLiteral("تازه"));
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(groups.mode(), 1);
        EXPECT_EQ(child<QLineEdit>(&groups, "mname")->text(), QStringLiteral("تازه"));
        groups.m_cancel();
        ASSERT_EQ(groups.shown_code(), 1);
    }
    session_test::delete_group(*state.conn, 1);
    state.conn->exec(QStringLiteral(R"(DROP TABLE "carbar_control")"));  // the write fails
    prompts_.answer = true;
    prompts_.said.clear();
    groups.m_update();
    EXPECT_EQ(prompts_.said.value(0), QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات "
                                                     "روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه"));
    EXPECT_EQ(groups.mode(), 1);
    EXPECT_EQ(child<QLineEdit>(&groups, "mserial")->text(), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(db, session_login_dialog, testing::Values(db::backend::sqlite, db::backend::postgres),
                         test_db::backend_label);

// On a server whose users sign in with roles of their own, the users screen works through the
// administrator's login asked for when it opens: refused without it, and with it a saved user
// gets his server role.
TEST(users_screen_roles, the_users_screen_asks_for_the_administrators_login) {
    if (!test_db::postgres_available()) {
        if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
        GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    }
    set_schema_runner(schema::session_runner());
    session_test::year_database year(db::backend::postgres);
    auto admin = year.open();
    run_schema_sequence(*admin, schema_caller::login);
    company_record firm;
    firm.serial = 1;
    firm.name = QStringLiteral("الف");
    company_store::save(*admin, firm, true, {}, session_test::administration_rights());
    const QString list_login = QStringLiteral("zavlin_list_%1").arg(year.year());
    server_roles::prepare_server(*admin, list_login, QStringLiteral("list-%1").arg(year.year()));
    server_roles::prepare_database(*admin, list_login);
    user_input keeper;
    keeper.is_new = true;
    keeper.record.name = QStringLiteral("مدير %1").arg(year.year());
    keeper.record.company = 1;
    keeper.company_text = firm.name;
    keeper.record.rights = {{QStringLiteral("کاربران"), QStringLiteral("MENU_AMKAN_CARBAR")}};
    keeper.typed_password = QStringLiteral("8642086420");
    const int keeper_serial = user_store::save(*admin, keeper, {}, session_test::administration_rights());

    db::connection_params own = test_db::postgres_server().for_year(year.year());
    own.login = server_roles::user_role(1, keeper.record.name);
    own.password = keeper.typed_password;
    auto clerk = db::connection::open(own);
    session_state state;
    state.conn = clerk.get();
    state.company = 1;
    state.rights = {QStringLiteral("MENU_AMKAN_CARBAR")};
    recording_prompts said;
    set_prompts(&said);
    {
        carbar refused(state, false);
        EXPECT_TRUE(refused.refused());
    }
    const db::connection_params cluster = test_db::postgres_server();
    said.admin_answer = admin_credentials{cluster.login, cluster.password};
    const QString name = QStringLiteral("صندوقدار %1").arg(year.year());
    {
        carbar u(state, false);
        ASSERT_FALSE(u.refused()) << said.said.join(QLatin1Char('|')).toStdString();
        u.m_append();
        u.mark_everything();
        child<QComboBox>(&u, "mname")->setEditText(name);
        child<QLineEdit>(&u, "Mpass_word")->setText(QStringLiteral("7531975319"));
        auto* list = child<QComboBox>(&u, "list_company");
        list->setCurrentIndex(0);
        emit list->activated(0);
        u.m_update();
        EXPECT_GT(u.shown_serial(), keeper_serial) << said.said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(list->currentText(), firm.name);
    }
    set_prompts(nullptr);
    const QString role = server_roles::user_role(1, name);
    EXPECT_TRUE(server_roles::role_exists(*admin, role));
    own.login = role;
    own.password = QStringLiteral("7531975319");
    EXPECT_NO_THROW(db::connection::open(own));
    state.conn = nullptr;
    clerk.reset();
    for (const int serial : {keeper_serial, keeper_serial + 1})
        user_store::remove(*admin, serial, serial == keeper_serial ? keeper.record.name : name, {},
                           session_test::administration_rights());
}

// The users' own server logins on the private PostgreSQL cluster: a clerk signed in with his role
// does the clerk's work (saves an invoice) and nothing beyond it; the company-list login reads
// the company names and nothing else; the users screen's role follows its user through rename,
// disable, new password and removal.

#include "session/server_roles.h"

#include <QRandomGenerator>

#include "../documents/sale_invoice_fixture.h"
#include "library/help_store.h"
#include "library/rights_guard.h"
#include "library/session_state.h"
#include "platform/db/db_error.h"
#include "platform/db/db_settings.h"
#include "platform/db/transaction.h"
#include "schema/admin/maintenance_store.h"
#include "session/company_store.h"
#include "session/login_service.h"
#include "session/own_data_store.h"
#include "session/period_change.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/user_store.h"
#include "session_fixture.h"
#include "test_db.h"

namespace {

namespace roles = session::server_roles;

bool refused(db::connection& c, const QString& sql) {
    try {
        c.exec(sql);
    } catch (const db::db_error&) {
        return true;
    }
    return false;
}

// Whether `login` with `password` may sign in to the database.
bool signs_in(const test_db::scratch_database& d, const QString& login, const QString& password) {
    db::connection_params p = d.params();
    p.login = login;
    p.password = password;
    try {
        db::connection::open(p);
    } catch (const db::db_error&) {
        return false;
    }
    return true;
}

class server_roles_test : public testing::Test {
protected:
    void SetUp() override {
        if (!test_db::postgres_available()) {
            if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
            GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
        }
        database_ = std::make_unique<test_db::scratch_database>(db::backend::postgres);
        admin_ = database_->open();
        sale_test::prepare_company(*admin_);
        session_test::create_session_tables(*admin_);
        admin_->exec(QStringLiteral(R"(INSERT INTO company (serial, name) VALUES (1, 'شرکت نمونه'))"));
        admin_->exec(QStringLiteral("CREATE TABLE main_setup (first_day_year int NOT NULL DEFAULT 1, antaghal_server "
                                    "varchar(50) NOT NULL DEFAULT '', clock_backup varchar(10) NOT NULL DEFAULT '')"));
        admin_->exec(QStringLiteral("INSERT INTO main_setup (first_day_year) VALUES (1)"));
        admin_->exec(QStringLiteral(R"(INSERT INTO carbar (serial, company, name, pass_word, attach, menu_ability)
                                      VALUES (1, 1, ?, 'a-stored-hash', '', 'menu_sale_updateable'))"),
                     {clerk_name()});
        list_password_ = QString::number(QRandomGenerator::system()->generate64(), 36);
        roles::prepare_server(*admin_, list_login(), list_password_);
        roles::prepare_database(*admin_, list_login());
    }
    void TearDown() override {
        if (!admin_) return;
        for (const QString& name : {clerk_name(), renamed()}) roles::drop_user_role(*admin_, 1, name);
        admin_.reset();
        database_.reset();
    }
    // A name of this test's own: roles belong to the whole cluster, which tests share.
    QString clerk_name() const { return QStringLiteral("منشي ") + database_->params().database; }
    // The company-list login of this test alone: its password is the whole cluster's.
    QString list_login() const { return QStringLiteral("zavlin_list_") + database_->params().database; }
    QString renamed() const { return QStringLiteral("حسابدار ") + database_->params().database; }
    std::unique_ptr<db::connection> open_as(const QString& login, const QString& password) {
        db::connection_params p = database_->params();
        p.login = login;
        p.password = password;
        return db::connection::open(p);
    }

    std::unique_ptr<test_db::scratch_database> database_;
    std::unique_ptr<db::connection> admin_;
    QString list_password_;
};

TEST_F(server_roles_test, a_clerks_role_does_the_clerks_work_and_nothing_more) {
    roles::keep_user_role(*admin_, std::nullopt, {1, clerk_name(), false}, QStringLiteral("12345"));
    const QString role = roles::user_role(1, clerk_name());
    EXPECT_TRUE(role.startsWith(QStringLiteral("zavlin_u1_"))) << role.toStdString();
    // The login finds the role from the name as typed, with the other spelling of yeh.
    EXPECT_EQ(roles::user_role(1, QStringLiteral(" منشى ") + database_->params().database), role);
    auto clerk = open_as(role, QStringLiteral("12345"));
    EXPECT_FALSE(roles::manages_user_roles(*clerk));
    EXPECT_TRUE(roles::manages_user_roles(*admin_));
    // Which logins sign users in by their own roles: the clerk's and the company list's; not the
    // administrator, nor an installation's owner login of old that makes the tables.
    const QString owner = QStringLiteral("zavlin_owner_") + database_->params().database;
    const QString owner_password = QStringLiteral("owner-pass");
    for (const char* pattern : {"CREATE ROLE %I LOGIN PASSWORD %L", "GRANT CREATE ON SCHEMA public TO %I"})
        admin_->exec(admin_->scalar(QStringLiteral("SELECT format(?::text, ?::text, ?::text)"),
                                    {QString::fromLatin1(pattern), owner, owner_password})
                         .toString());
    struct login_case {
        const char* what;
        db::connection* conn;
        bool by_role;
    };
    auto list = open_as(list_login(), list_password_);
    auto old_owner = open_as(owner, owner_password);
    for (const login_case& l : {login_case{"clerk", clerk.get(), true}, login_case{"company list", list.get(), true},
                                login_case{"administrator", admin_.get(), false},
                                login_case{"owner of old", old_owner.get(), false}})
        EXPECT_EQ(roles::signs_in_by_user_role(*l.conn), l.by_role) << l.what;
    list.reset();
    old_owner.reset();

    const char* refusals[] = {
        "CREATE ROLE intruder LOGIN PASSWORD 'x'",
        "CREATE DATABASE intruder",
        "CREATE TABLE intruder (a INTEGER)",
        "ALTER TABLE sale_book ADD COLUMN intruder INTEGER",
        "DROP TABLE sale_book",
        "SELECT pass_word FROM carbar",
        "SELECT * FROM carbar",
        "SELECT pass_word FROM carbar_report",
        "UPDATE carbar SET name_ability = 'MENU_AMKAN_CARBAR'",
        "INSERT INTO carbar (serial, company, name, attach) VALUES (2, 1, 'x', '')",
        "DELETE FROM carbar",
        "ALTER ROLE CURRENT_USER CREATEROLE",
        "GRANT zavlin_clerks TO CURRENT_USER",
    };
    for (const char* sql : refusals) EXPECT_TRUE(refused(*clerk, QString::fromLatin1(sql))) << sql;

    // Tables of his own session named as the ones the server's checks read do not lend him a
    // right or another company: the checks never look in his temporary tables.
    const auto holds_carbar = [&] {
        return clerk->scalar(QStringLiteral("SELECT zavlin_holds(ARRAY['MENU_AMKAN_CARBAR'])")).toBool();
    };
    ASSERT_FALSE(holds_carbar());
    clerk->exec(QStringLiteral("CREATE TEMPORARY TABLE server_login (role_name name, serial integer, company integer)"));
    clerk->exec(QStringLiteral("INSERT INTO server_login VALUES (session_user, 1, 2)"));
    clerk->exec(QStringLiteral("CREATE TEMPORARY TABLE carbar (serial integer, company integer, name text, "
                               "menu_ability text, active integer)"));
    clerk->exec(QStringLiteral("INSERT INTO carbar VALUES (1, 2, 'x', 'MENU_AMKAN_CARBAR', 0)"));
    EXPECT_FALSE(holds_carbar());
    EXPECT_NE(clerk->scalar(QStringLiteral("SELECT zavlin_login_company()")).toInt(), 2);
    clerk->exec(QStringLiteral("DROP TABLE pg_temp.server_login"));
    clerk->exec(QStringLiteral("DROP TABLE pg_temp.carbar"));

    // What the clerk's own session needs: the users' names and his own settings.
    EXPECT_EQ(clerk->scalar(QStringLiteral("SELECT name FROM carbar WHERE serial = 1")).toString(), clerk_name());
    EXPECT_EQ(clerk->exec_count(QStringLiteral("UPDATE carbar SET message = 0, zarib_resize = 30 WHERE serial = 1")), 1);
    sale_test::writers w;
    EXPECT_EQ(sale_test::save_new(*clerk, w, sale_test::sample_invoice(1)), 1);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = 1")).toInt(), 1);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT pass_word FROM carbar WHERE serial = 1")).toString(),
              QStringLiteral("a-stored-hash"));

    // The first weekday is every user's to set; the rest of the installation's settings row is not.
    EXPECT_EQ(clerk->exec_count(QStringLiteral("UPDATE main_setup SET first_day_year = 5")), 1);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT first_day_year FROM main_setup")).toInt(), 5);
    EXPECT_TRUE(refused(*clerk, QStringLiteral("UPDATE main_setup SET clock_backup = '3'")));
    EXPECT_TRUE(refused(*clerk, QStringLiteral("UPDATE main_setup SET first_day_year = 2, antaghal_server = 'x'")));
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT first_day_year FROM main_setup")).toInt(), 5);
    // The backup hour is for whoever may make a backup; the rest of the row is still not his.
    admin_->exec(QStringLiteral("INSERT INTO carbar (serial, company, name, pass_word, attach, menu_ability) "
                                "VALUES (1, 1, ?, 'a-stored-hash', '', 'menu_amkan_backup')"),
                 {clerk_name()});
    EXPECT_EQ(clerk->exec_count(QStringLiteral("UPDATE main_setup SET clock_backup = '3'")), 1);
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT clock_backup FROM main_setup")).toString(), QStringLiteral("3"));
    EXPECT_TRUE(refused(*clerk, QStringLiteral("UPDATE main_setup SET clock_backup = '4', antaghal_server = 'x'")));
    admin_->exec(QStringLiteral("DELETE FROM carbar WHERE serial = 1 AND menu_ability = 'menu_amkan_backup'"));

    // The maintenance console under his role reads what the role reads, and nothing more.
    const session::audit_actor actor{1, clerk_name(), 1};
    const rights_guard administrator({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
    EXPECT_EQ(schema::admin::run_typed_command(*clerk, administrator, QStringLiteral("SELECT name, serial FROM carbar"), actor), 0);
    for (const char* sql : {"SELECT pass_word FROM carbar", "UPDATE sale_book SET company = 2",
                            "SELECT * FROM pg_authid"})
        EXPECT_THROW(schema::admin::run_typed_command(*clerk, administrator, QString::fromLatin1(sql), actor), db::db_error) << sql;
    EXPECT_EQ(admin_->scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE company = 1")).toInt(), 1);

    // He changes his own password, and signs in with it only.
    roles::change_own_password(*clerk, QStringLiteral("67890"));
    clerk.reset();
    EXPECT_FALSE(signs_in(*database_, role, QStringLiteral("12345")));
    EXPECT_TRUE(signs_in(*database_, role, QStringLiteral("67890")));
}

TEST_F(server_roles_test, the_company_list_login_reads_the_names_and_nothing_else) {
    auto list = open_as(list_login(), list_password_);
    EXPECT_TRUE(roles::signs_in_by_user_role(*list));
    EXPECT_EQ(list->scalar(QStringLiteral("SELECT name FROM company_names WHERE serial = 1")).toString(),
              QStringLiteral("شرکت نمونه"));
    // It counts failed sign-ins through the server's function, one at a time under the key, and
    // may neither write the counts itself nor clear them.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(list->scalar(QStringLiteral("SELECT zavlin_sign_in(1, 'x', 1)")).toInt(), i);
    EXPECT_EQ(list->scalar(QStringLiteral("SELECT zavlin_sign_in(1, 'x', 0)")).toInt(), 15);
    list->scalar(QStringLiteral("SELECT zavlin_sign_in(1, 'x', 2)"));
    EXPECT_EQ(list->scalar(QStringLiteral("SELECT zavlin_sign_in(1, 'x', 0)")).toInt(), 15);
    const char* refusals[] = {
        "INSERT INTO carbar_login_fail (company, name, fails, last_fail) VALUES (1, 'admin', 99, 0)",
        "UPDATE carbar_login_fail SET fails = 0",
        "DELETE FROM carbar_login_fail",
        "SELECT * FROM carbar_login_fail",
        "SELECT zavlin_holds('{*}')",
        "SELECT * FROM company",
        "SELECT name FROM carbar",
        "SELECT COUNT(*) FROM sale_book",
        "INSERT INTO company (serial, name) VALUES (2, 'x')",
        "UPDATE sale_setup SET company = 1",
        "CREATE TABLE intruder (a INTEGER)",
        "CREATE ROLE intruder",
    };
    for (const char* sql : refusals) EXPECT_TRUE(refused(*list, QString::fromLatin1(sql))) << sql;
}

TEST_F(server_roles_test, the_role_follows_its_user) {
    const QString first = roles::user_role(1, clerk_name());
    const QString second = roles::user_role(1, renamed());
    roles::keep_user_role(*admin_, std::nullopt, {1, clerk_name(), false}, QStringLiteral("12345"));
    EXPECT_TRUE(signs_in(*database_, first, QStringLiteral("12345")));

    struct step {
        const char* what;
        std::optional<roles::user_login> before;
        roles::user_login now;
        const char* password;  // empty: the stored one stays
        const char* signs_in_with;  // nullptr: nobody signs in
        QString role;
    };
    const step steps[] = {
        {"renamed, password kept", roles::user_login{1, clerk_name(), false}, {1, renamed(), false}, "", "12345", second},
        {"disabled", roles::user_login{1, renamed(), false}, {1, renamed(), true}, "", nullptr, second},
        {"enabled with a new password", roles::user_login{1, renamed(), true}, {1, renamed(), false}, "55555", "55555",
         second},
    };
    for (const step& s : steps) {
        db::transaction tx(*admin_);
        roles::keep_user_role(*admin_, s.before, s.now, QString::fromLatin1(s.password));
        tx.commit();
        EXPECT_FALSE(roles::role_exists(*admin_, first)) << s.what;
        EXPECT_EQ(signs_in(*database_, s.role, QStringLiteral("12345")), s.signs_in_with && QByteArray(s.signs_in_with) == "12345")
            << s.what;
        if (s.signs_in_with) EXPECT_TRUE(signs_in(*database_, s.role, QString::fromLatin1(s.signs_in_with))) << s.what;
        else EXPECT_FALSE(signs_in(*database_, s.role, QStringLiteral("55555"))) << s.what;
    }

    // A save that fails leaves the role as it was.
    {
        db::transaction tx(*admin_);
        roles::keep_user_role(*admin_, roles::user_login{1, renamed(), false}, {1, clerk_name(), false},
                              QStringLiteral("99999"));
        tx.rollback();
    }
    EXPECT_TRUE(signs_in(*database_, second, QStringLiteral("55555")));

    // A user given a login for the first time needs a password.
    EXPECT_THROW(roles::keep_user_role(*admin_, std::nullopt, {2, clerk_name(), false}, QString()), refusal);

    // A rename onto a name whose login another user holds (a user of another fiscal year) is
    // refused: neither login changes, and each still signs in with its own password only.
    roles::keep_user_role(*admin_, std::nullopt, {1, clerk_name(), false}, QStringLiteral("12345"));
    try {
        roles::keep_user_role(*admin_, roles::user_login{1, clerk_name(), false}, {1, renamed(), false},
                              QStringLiteral("77777"));
        ADD_FAILURE() << "renamed onto a login that exists";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), QStringLiteral(" كاربري با اين نام در سرور ( در سال مالي ديگري ) وجود دارد .... تغيير "
                                              "نام كاربر امكان پذير نيست "));
    }
    EXPECT_TRUE(signs_in(*database_, first, QStringLiteral("12345")));
    EXPECT_TRUE(signs_in(*database_, second, QStringLiteral("55555")));
    EXPECT_FALSE(signs_in(*database_, second, QStringLiteral("77777")));
    roles::drop_user_role(*admin_, 1, clerk_name());

    roles::drop_user_role(*admin_, 1, renamed());
    EXPECT_FALSE(roles::role_exists(*admin_, second));
    EXPECT_FALSE(signs_in(*database_, second, QStringLiteral("55555")));
}

}  // namespace

namespace {

using session::login_service;

// A program folder's settings that name the company-list login.
db::db_settings list_settings(const session_test::year_database& year, const QString& login, const QString& password) {
    db::db_settings s = db::load_db_settings(year.program_folder());
    s.login = login;
    s.password = password;
    return s;
}

// A new user of company 1 holding one right.
session::user_input new_user(const QString& name, const QString& right, const QString& password) {
    session::user_input in;
    in.is_new = true;
    in.record.name = name;
    in.record.company = 1;
    in.company_text = QStringLiteral("شرکت نمونه");
    in.record.rights = {{QStringLiteral("دسترسي"), right}};
    in.typed_password = password;
    return in;
}

// The login of a server set up for the users' roles: the program folder's settings hold the
// company-list login only, the user signs in with his name and password, and the session's
// connection is then his own role's. The users store keeps the role with the user's rows.
TEST(server_roles_login, a_user_signs_in_with_his_own_role) {
    if (!test_db::postgres_available()) {
        if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
        GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    }
    session_test::install_fixture_schema();
    // The program's own schema sequence: the administrator builds the database, and a user's
    // sign-in runs the sequence again under his role, which may change no table.
    session::set_schema_runner(schema::session_runner());
    session_test::year_database year(db::backend::postgres);
    year.write_config();
    auto admin = year.open();
    session::run_schema_sequence(*admin, session::schema_caller::login);
    session::company_record company;
    company.serial = 1;
    company.name = QStringLiteral("شرکت نمونه");
    session::company_store::save(*admin, company, true, {}, session_test::administration_rights());
    const QString list_password = QString::number(QRandomGenerator::system()->generate64(), 36);
    const QString list_login = QStringLiteral("zavlin_list_%1").arg(year.year());
    roles::prepare_server(*admin, list_login, list_password);
    roles::prepare_database(*admin, list_login);

    const QString name = QStringLiteral("منشي %1").arg(year.year());
    session::user_input in = new_user(name, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("2468024680"));
    const int serial = session::user_store::save(*admin, in, {}, session_test::administration_rights());
    const QString role = roles::user_role(1, name);
    ASSERT_TRUE(roles::role_exists(*admin, role));

    // The clients' settings: the company-list login, nothing that writes.
    const db::db_settings settings = list_settings(year, list_login, list_password);
    session_state state;
    session::login_context ctx;
    {
        login_service service(state, ctx, year.program_folder(), settings);
        ASSERT_EQ(service.server_step(year.server_name(), year.year_text(), QStringLiteral("30")), QString());
        EXPECT_TRUE(ctx.by_user_role);
        const auto companies = service.companies();
        ASSERT_EQ(companies.size(), 1u);
        EXPECT_EQ(companies[0].name, QStringLiteral("شرکت نمونه"));
        EXPECT_FALSE(service.first_run().any());

        const auto wrong = service.user_step(name, QStringLiteral("1357913579"), 1, QString());
        EXPECT_EQ(wrong.what, login_service::user_result::outcome::wrong_password);
        EXPECT_EQ(admin->scalar(QStringLiteral("SELECT fails FROM carbar_login_fail WHERE company = 1")).toInt(), 1);

        const auto ok = service.user_step(name, QStringLiteral("2468024680"), 1, QString());
        ASSERT_EQ(ok.what, login_service::user_result::outcome::logged_in) << ok.message.toStdString();
        EXPECT_EQ(state.user_serial, serial);
        EXPECT_EQ(ctx.conn->scalar(QStringLiteral("SELECT current_user")).toString(), role);
        EXPECT_EQ(admin->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_login_fail")).toInt(), 0);
        // The users' rows are kept by an administrator's login only.
        EXPECT_THROW(session::user_store::save(*ctx.conn, in, {}, session_test::administration_rights()), refusal);

        // He changes his own password: the server checks the old one, and the new one is his role's.
        int background = 0;
        session::own_data_input own;
        own.old_password = QStringLiteral("0000000000");
        own.new_password = own.new_password_again = QStringLiteral("3691236912");
        EXPECT_TRUE(session::own_data_store::save(*ctx.conn, 1, serial, own, background, {}).has_value());
        own.old_password = QStringLiteral("2468024680");
        EXPECT_FALSE(session::own_data_store::save(*ctx.conn, 1, serial, own, background, {}).has_value());
        EXPECT_NO_THROW(service.open_own_role(year.year(), 1, name, QStringLiteral("3691236912")));
        EXPECT_THROW(service.open_own_role(year.year(), 1, name, QStringLiteral("2468024680")), db::db_error);

        // The same name in a second company is a role of its own, with its own password.
        company.serial = 2;
        company.name = QStringLiteral("شرکت دوم");
        session::company_store::save(*admin, company, true, {}, session_test::administration_rights());
        session::user_input second = in;
        second.record.company = 2;
        second.typed_password = QStringLiteral("9753197531");
        const int second_serial = session::user_store::save(*admin, second, {}, session_test::administration_rights());
        session::period_change change(service, state, ctx);
        EXPECT_FALSE(change.change_company(2, company.name, QStringLiteral("2468024680")).done);
        EXPECT_EQ(state.company, 1);
        const auto moved = change.change_company(2, company.name, QStringLiteral("9753197531"));
        EXPECT_TRUE(moved.done) << moved.message.toStdString();
        EXPECT_EQ(state.company, 2);
        EXPECT_EQ(state.user_serial, second_serial);
        EXPECT_EQ(ctx.conn->scalar(QStringLiteral("SELECT current_user")).toString(), roles::user_role(2, name));
        // His rows gone meanwhile, he changes nothing: his role keeps its password, and nothing is
        // said to be saved, with a new password or without.
        admin->exec(QStringLiteral("UPDATE carbar SET company = 9 WHERE serial = ?"), {second_serial});
        const QString gone = QStringLiteral(" اطلاعات كاربر فعال حذف شده است ") + QStringLiteral("\r\r") +
                             QStringLiteral(" امكان تغيير رمز عبور وجود ندارد ");
        session::own_data_input gone_own;
        gone_own.old_password = QStringLiteral("9753197531");
        gone_own.new_password = gone_own.new_password_again = QStringLiteral("8642086420");
        for (const bool with_password : {true, false}) {
            if (!with_password) gone_own.old_password.clear();
            const auto r = session::own_data_store::save(*ctx.conn, 2, second_serial, gone_own, background, {});
            ASSERT_TRUE(r.has_value()) << with_password;
            EXPECT_EQ(r->message(), gone) << with_password;
        }
        db::connection_params as_before = ctx.conn->params();
        as_before.password = QStringLiteral("9753197531");
        as_before.password_alt.clear();
        EXPECT_NO_THROW(db::connection::open(as_before));
        admin->exec(QStringLiteral("UPDATE carbar SET company = 2 WHERE serial = ?"), {second_serial});
        state.conn = nullptr;
        ctx.conn.reset();
        session::user_store::remove(*admin, second_serial, name, {}, session_test::administration_rights());
        EXPECT_FALSE(roles::role_exists(*admin, roles::user_role(2, name)));
    }
    state.conn = nullptr;
    ctx.conn.reset();

    // Removing the user removes his role with his rows.
    session::user_store::remove(*admin, serial, name, {}, session_test::administration_rights());
    EXPECT_FALSE(roles::role_exists(*admin, role));
    admin.reset();
}

// The help topics live in a database of the server's own, shared by the years: every clerk's
// role connects and reads them there; only a user the users screen saved with an administration
// right writes them, whatever rights the program hands the store.
TEST(server_roles_login, help_topics_are_read_by_every_clerk_and_written_by_the_administrators) {
    if (!test_db::postgres_available()) {
        if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
        GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    }
    session_test::install_fixture_schema();
    session::set_schema_runner(schema::session_runner());
    session_test::year_database year(db::backend::postgres);
    auto admin = year.open();
    session::run_schema_sequence(*admin, session::schema_caller::login);
    session::company_record company;
    company.serial = 1;
    company.name = QStringLiteral("شرکت نمونه");
    session::company_store::save(*admin, company, true, {}, session_test::administration_rights());
    const QString list_login = QStringLiteral("zavlin_list_%1").arg(year.year());
    roles::prepare_server(*admin, list_login, QString::number(QRandomGenerator::system()->generate64(), 36));
    roles::prepare_database(*admin, list_login);

    // A database of the test's own stands in for the server's help database.
    test_db::scratch_database help(db::backend::postgres);
    {
        auto h = help.open();
        h->exec(QStringLiteral("CREATE TABLE help_system (name varchar(50) DEFAULT '', caption varchar(50) DEFAULT '', "
                               "attach varchar(8000) DEFAULT '', radif integer DEFAULT 0, no integer DEFAULT 0)"));
        h->exec(QStringLiteral("INSERT INTO help_system (name, caption, attach) VALUES ('main', 'راهنما', 'متن')"));
        roles::prepare_help_database(*h);
        roles::prepare_help_database(*h);  // safe to run again
    }
    const QString clerk = QStringLiteral("انباردار %1").arg(year.year());
    const QString chief = QStringLiteral("مدير %1").arg(year.year());
    const int clerk_serial = session::user_store::save(
        *admin, new_user(clerk, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("1357913579")), {},
        session_test::administration_rights());
    const int chief_serial = session::user_store::save(
        *admin, new_user(chief, QStringLiteral("menu_amkan_updateable"), QStringLiteral("2468024680")), {},
        session_test::administration_rights());
    const auto open_help = [&](const QString& name, const QString& password) {
        db::connection_params p = help.params();
        p.login = roles::user_role(1, name);
        p.password = password;
        return db::connection::open(p);
    };
    const rights_guard administrator({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
    help_topic topic{QStringLiteral("main"), QStringLiteral("راهنما"), QStringLiteral("متن تازه"), 0, 0};
    {
        auto c = open_help(clerk, QStringLiteral("1357913579"));
        ASSERT_EQ(list_help_topics(*c).size(), 1);
        EXPECT_THROW(save_help_topic(*c, administrator, topic), db::db_error);
        EXPECT_TRUE(refused(*c, QStringLiteral("DELETE FROM help_system")));
        EXPECT_TRUE(refused(*c, QStringLiteral("CREATE TABLE intruder (a integer)")));
    }
    {
        auto c = open_help(chief, QStringLiteral("2468024680"));
        EXPECT_NO_THROW(save_help_topic(*c, administrator, topic));
        EXPECT_EQ(load_help_topic(*c, QStringLiteral("main"))->attach, QStringLiteral("متن تازه"));
        EXPECT_TRUE(refused(*c, QStringLiteral("CREATE TABLE intruder (a integer)")));
    }
    // Saved again without the right (or disabled), he writes them no more.
    roles::keep_user_role(*admin, roles::user_login{1, chief, false, true}, {1, chief, false, false}, QString());
    {
        auto c = open_help(chief, QStringLiteral("2468024680"));
        EXPECT_THROW(save_help_topic(*c, administrator, topic), db::db_error);
        EXPECT_EQ(list_help_topics(*c).size(), 1);
    }
    session::user_store::remove(*admin, clerk_serial, clerk, {}, session_test::administration_rights());
    session::user_store::remove(*admin, chief_serial, chief, {}, session_test::administration_rights());
    admin.reset();
}

}  // namespace

namespace {

// What only the administrator may do, asked for when it is needed: a missing fiscal year is made,
// built and prepared; the first run of a server without a company works through his login; a
// schema that a user's role may not bring up to date is upgraded under it and the user then
// signs in. A cancelled question signs nobody in.
TEST(server_roles_login, the_administrators_login_is_asked_for_what_only_it_may_do) {
    if (!test_db::postgres_available()) {
        if (qEnvironmentVariableIsSet("ZAVLIN_TEST_PG_REQUIRED")) GTEST_FAIL() << "no PostgreSQL test cluster";
        GTEST_SKIP() << "no PostgreSQL test cluster (run through scripts/test)";
    }
    session_test::install_fixture_schema();
    // The program's sequence and one step more that makes a table: what a later version adds.
    session::set_schema_runner([program = schema::session_runner()](db::connection& c, session::schema_caller who,
                                                                           int company) {
        const session::schema_outcome out = program(c, who, company);
        if (!c.table_exists(QStringLiteral("later_table")))
            c.exec(QStringLiteral("CREATE TABLE later_table (a INTEGER)"));
        return out;
    });
    session_test::year_database year(db::backend::postgres);
    year.write_config();
    const db::connection_params cluster = test_db::postgres_server();
    const QString list_login = QStringLiteral("zavlin_list_%1").arg(year.year());
    const QString list_password = QString::number(QRandomGenerator::system()->generate64(), 36);
    {
        db::connection_params maintenance = cluster;
        maintenance.database = QStringLiteral("postgres");
        auto admin = db::connection::open(maintenance);
        roles::prepare_server(*admin, list_login, list_password);
        admin->exec(QStringLiteral("DROP DATABASE account%1 WITH (FORCE)").arg(year.year()));
    }

    // The administrator's answers, in turn (none left: cancelled), and the questions asked.
    std::vector<std::optional<session::admin_credentials>> answers;
    QStringList asked;
    const session::admin_asker ask = [&](const QString& why) -> std::optional<session::admin_credentials> {
        asked << why;
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    const db::db_settings settings = list_settings(year, list_login, list_password);
    session_state state;
    session::login_context ctx;
    login_service service(state, ctx, year.program_folder(), settings);
    service.ask_admin_with(ask);

    // The year is missing: cancelled, then given.
    EXPECT_NE(service.server_step(year.server_name(), year.year_text(), QStringLiteral("30")), QString());
    ASSERT_EQ(asked.size(), 1);
    answers.push_back(session::admin_credentials{cluster.login, cluster.password});
    ASSERT_EQ(service.server_step(year.server_name(), year.year_text(), QStringLiteral("30")), QString());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(ctx.by_user_role);

    // The new year has no company: its first run goes on under the same administrator's login,
    // asked no more, through which the first-run screens save the company and the first user
    // (who gets his role).
    const auto first = service.first_run();
    EXPECT_TRUE(first.company_screen && first.users_screen);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ctx.conn->scalar(QStringLiteral("SELECT current_user")).toString(), cluster.login);
    EXPECT_TRUE(roles::manages_user_roles(*ctx.conn));
    const QString name = QStringLiteral("انباردار %1").arg(year.year());
    session::company_record company;
    company.serial = 1;
    company.name = QStringLiteral("شرکت نمونه");
    session::company_store::save(*ctx.conn, company, true, {}, session_test::administration_rights());
    const int serial = session::user_store::save(
        *ctx.conn, new_user(name, QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("1122311223")), {}, session_test::administration_rights());
    EXPECT_FALSE(service.first_run().any());
    EXPECT_EQ(asked.size(), 2);
    // A later version's table is missing.
    year.open()->exec(QStringLiteral("DROP TABLE later_table"));

    const auto cancelled = service.user_step(name, QStringLiteral("1122311223"), 1, QString());
    EXPECT_NE(cancelled.what, login_service::user_result::outcome::logged_in);
    EXPECT_FALSE(cancelled.message.isEmpty());
    EXPECT_EQ(asked.size(), 3);

    answers.push_back(session::admin_credentials{cluster.login, cluster.password});
    const auto ok = service.user_step(name, QStringLiteral("1122311223"), 1, QString());
    ASSERT_EQ(ok.what, login_service::user_result::outcome::logged_in) << ok.message.toStdString();
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(state.user_serial, serial);
    // The table the administrator made is the users' to write.
    EXPECT_EQ(ctx.conn->exec_count(QStringLiteral("INSERT INTO later_table (a) VALUES (1)")), 1);
    state.conn = nullptr;
    ctx.conn.reset();
    {
        auto admin = year.open();
        session::user_store::remove(*admin, serial, name, {}, session_test::administration_rights());
    }

    // A year the administrator prepared that has no company yet: the first run asks for his login.
    const int empty_year = year.add_year();
    {
        auto admin = db::connection::open(cluster.for_year(empty_year));
        session::run_schema_sequence(*admin, session::schema_caller::login);
        roles::prepare_database(*admin, list_login);
    }
    session_state other_state;
    session::login_context other;
    login_service again(other_state, other, year.program_folder(), settings);
    again.ask_admin_with(ask);
    ASSERT_EQ(again.server_step(year.server_name(), QString::number(empty_year), QStringLiteral("30")), QString());
    EXPECT_EQ(asked.size(), 4);
    EXPECT_FALSE(again.first_run().any());  // cancelled
    EXPECT_EQ(asked.size(), 5);
    answers.push_back(session::admin_credentials{cluster.login, cluster.password});
    const auto empty_first = again.first_run();
    EXPECT_TRUE(empty_first.company_screen && empty_first.users_screen);
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(other.conn->scalar(QStringLiteral("SELECT current_user")).toString(), cluster.login);
    other_state.conn = nullptr;
    other.conn.reset();
}

}  // namespace

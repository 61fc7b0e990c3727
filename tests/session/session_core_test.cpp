/*
 * Tests the login side of the program, from reading the server file to sign-in, the company, user
 * and group stores, and moves between companies and fiscal years. The first tests call plain
 * functions and need no database. Most of the rest share a fixture that gives each test a year
 * database and runs the body once on SQLite and once on PostgreSQL. There a login service fills a
 * session state and a login context, which the tests read back beside direct SQL on the same
 * connection. connect() must come before anything that uses the context's connection, and a
 * company is made before the users and groups that carry its code.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <QRandomGenerator>
#include <QSet>
#include <chrono>
#include <thread>

#include "library/lookup_stamp_queries.h"
#include "platform/db/db_settings.h"
#include "platform/db/row_set.h"
#include "session/activity_queries.h"
#include "session/company_group_store.h"
#include "session/company_store.h"
#include "session/login_attempts.h"
#include "session/login_rules.h"
#include "session/login_service.h"
#include "session/own_data_store.h"
#include "session/password_protection.h"
#include "session/period_change.h"
#include "session/rights_catalogue.h"
#include "session/schema_seam.h"
#include "schema/session_runner.h"
#include "session/server_config.h"
#include "session/session_clock.h"
#include "session/user_store.h"
#include "session/year_opening.h"
#include "platform/db/transaction.h"
#include "runs_beside.h"
#include "session_fixture.h"

using namespace session;

// ---- Configuration, calendar, passwords and the catalogue (no database) ----

TEST(session_server_file, list_lines_split_into_at_most_five_parts_and_years_must_have_four_characters) {
    // The three entries are the server list, the year list and the timeout. The server line is
    // trimmed and cut at the first four semicolons, so the fifth part keeps the rest: a, b, c, d
    // and "e;f".
    const server_config c = parse_server_lines(
        {QStringLiteral("  a;b;c;d;e;f  "), QStringLiteral("1402;;140;1403;14035"), QStringLiteral("30")});
    EXPECT_EQ(c.servers, (QStringList{"a", "b", "c", "d", "e;f"}));
    // The year line has exactly five parts: 1402, an empty one, 140, 1403 and 14035. Those without
    // four characters are dropped, so two remain in their order.
    EXPECT_EQ(c.years, (QStringList{"1402", "1403"}));
    // The two flags speak of the first part of each line, which qualifies here ("a" and 1402).
    EXPECT_TRUE(c.first_server_shown);
    EXPECT_TRUE(c.first_year_shown);
    EXPECT_EQ(c.timeout_seconds(), 30);
    // A first part that does not qualify is no shown text; the later ones still enter the lists.
    const server_config later = parse_server_lines({QStringLiteral(";b"), QStringLiteral("140;1402")});
    // The empty part before the semicolon is dropped, so the list starts with what was the second
    // part.
    EXPECT_EQ(later.servers, QStringList{"b"});
    EXPECT_EQ(later.years, QStringList{"1402"});
    // A false flag does not mean an empty list: both lists hold an entry here. Code that
    // preselects the first entry has to look at the flag, not at the size of the list.
    EXPECT_FALSE(later.first_server_shown);
    EXPECT_FALSE(later.first_year_shown);
    // With no lines at all the parser returns empty lists and a timeout of 0; missing lines are no
    // error.
    const server_config empty = parse_server_lines({});
    EXPECT_TRUE(empty.servers.isEmpty());
    EXPECT_EQ(empty.timeout_seconds(), 0);
}

// A server name is read in three ways: the word local means the data folder below the program
// folder, a name that starts with a slash is the data folder itself, and a host with a port means
// PostgreSQL.
TEST(session_server_file, server_names_choose_the_embedded_store_or_a_postgres_host) {
    // Login and password come from the settings, never from the server name; the PostgreSQL case
    // below checks that the login arrives.
    db::db_settings s;
    s.login = QStringLiteral("owner");
    s.password = QStringLiteral("secret");
    // The second argument is the program folder: "/p" gives "/p/data".
    const auto local = server_params(QStringLiteral("local"), QStringLiteral("/p"), s, 30);
    EXPECT_EQ(local.kind, db::backend::sqlite);
    EXPECT_EQ(local.folder, QStringLiteral("/p/data"));
    // For an absolute path the program folder plays no part and no "data" is appended.
    EXPECT_EQ(server_params(QStringLiteral("/srv/data"), QStringLiteral("/p"), s, 0).folder,
              QStringLiteral("/srv/data"));
    // The text is split at the colon into host and port. 6543 differs from PostgreSQL's usual
    // 5432, so a parser that ignored the port would be noticed.
    const auto pg = server_params(QStringLiteral("db.example:6543"), QStringLiteral("/p"), s, 30);
    EXPECT_EQ(pg.kind, db::backend::postgres);
    EXPECT_EQ(pg.host, QStringLiteral("db.example"));
    EXPECT_EQ(pg.port, 6543);
    EXPECT_EQ(pg.login, QStringLiteral("owner"));
    // for_year turns server parameters into those of one year's database by naming it "account"
    // plus the year: 1403 gives account1403. The year-opening test expects the same name.
    EXPECT_EQ(pg.for_year(1403).database, QStringLiteral("account1403"));
}

// The cases sit on both sides of a year's start, where a leap-year mistake shows: 1402 ends on day
// 29 of its last month, 1403 is a leap year and ends on day 30. Two days inside a year check the
// month lengths in between.
TEST(session_calendar, gregorian_dates_give_their_solar_hijri_text) {
    const struct {
        QDate g;
        const char* j;
    } cases[] = {
        {QDate(2024, 3, 20), "1403/01/01"}, {QDate(2024, 3, 19), "1402/12/29"}, {QDate(2025, 3, 21), "1404/01/01"},
        {QDate(2025, 3, 20), "1403/12/30"}, {QDate(2023, 9, 23), "1402/07/01"}, {QDate(2026, 12, 17), "1405/09/26"},
    };
    // The cases share one expectation, so the Gregorian date is streamed to tell which of them
    // failed.
    for (const auto& c : cases) EXPECT_EQ(jalali_text(c.g), QLatin1String(c.j)) << c.g.toString().toStdString();
}

// Collects the small rules of the login form that need no connection: the press counter, the
// date-format check, the keyboard check and the text of the date-format refusal.
TEST(session_login_rules, the_fifth_counted_press_ends_and_the_date_check_needs_a_slash) {
    press_counter p;
    // press() answers whether the form may go on: true for presses one to four, false on the
    // fifth.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(p.press());
    EXPECT_FALSE(p.press());
    // The check looks for a slash and does not validate a date; the same digits with dots are
    // refused.
    EXPECT_TRUE(date_format_ok(QStringLiteral("12/17/26")));
    EXPECT_FALSE(date_format_ok(QStringLiteral("17.12.26")));
    // The two letters look alike but are different characters: the first is the Arabic kaf, the
    // second the Persian one. The first answers that the keyboard has the Farsi layout add-on's
    // letter, the second that it has not. An editor that normalises Persian text would make both
    // lines the same and break the test.
    EXPECT_EQ(keyboard_check_result(QStringLiteral("ك")), QStringLiteral("دارد"));
    EXPECT_EQ(keyboard_check_result(QStringLiteral("ک")), QStringLiteral("ندارد"));
    // A key that gives neither letter has an empty answer, which is distinct from both words.
    EXPECT_EQ(keyboard_check_result(QStringLiteral(";")), QString());
    // The refusal says where the date format is set on this desktop, in Persian, and names no
    // screen of another system.
    EXPECT_EQ(messages::date_format(QStringLiteral("17.12.26")),
              QStringLiteral(" فرمت تاريخ بصورت 17.12.26 ميباشد \n\n"
                             "لطفا در تنظيمات زبان و منطقه سيستم عامل، فرمت تاريخ را تغيير دهيد \n\n"
                             "و فرمت تاريخ كوتاه را با فرمت mm/dd/yyyy ست نماييد \n\n"
                             "حتما از فرمتي استفاده نماييد که حرف / را داشته باشد"));
}

// The embedded store is shown by a Persian name; SERVER.txt and the connection keep `local`.
TEST(session_server_file, the_embedded_store_is_shown_in_persian) {
    // The word local is matched without regard to case. A folder path or a host with a port is its
    // own caption and comes back unchanged, so a caption can't be used as a server name in the
    // embedded case.
    EXPECT_EQ(server_caption(QStringLiteral("local")), QStringLiteral("بانك اطلاعاتي محلي"));
    EXPECT_EQ(server_caption(QStringLiteral("LOCAL")), QStringLiteral("بانك اطلاعاتي محلي"));
    EXPECT_EQ(server_caption(QStringLiteral("/srv/zavlin/data")), QStringLiteral("/srv/zavlin/data"));
    EXPECT_EQ(server_caption(QStringLiteral("db.example:5433")), QStringLiteral("db.example:5433"));
}

// With the salt passed in, protecting a password is repeatable, so two results can be compared; a
// new salt gives another text for the same password.
TEST(session_passwords, the_protected_form_keeps_its_salt_and_trims_the_typed_text) {
    const password_salt s = new_salt();
    // The typed text has a blank on each side; the comparison with the unpadded text further down
    // shows that the blanks are taken off before hashing.
    const QString stored = protect_password(QStringLiteral(" 1234512345 "), s);
    EXPECT_TRUE(is_protected(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("1234512345")));
    // The protected form must fit the width declared for it, because a PostgreSQL column with a
    // length limit refuses a longer text while SQLite stores it.
    EXPECT_LE(stored.size(), protected_password_width);
    // The salt is read back out of the stored text itself, so a stored password can be checked
    // without a second column.
    EXPECT_EQ(salt_of(stored), s);
    EXPECT_EQ(protect_password(QStringLiteral("1234512345"), s), stored);
    EXPECT_NE(protect_password(QStringLiteral("1234512345"), new_salt()), stored);
    // Plain text has no salt and gives an empty optional, so a caller has to test the result
    // before using it on rows that may hold clear passwords.
    EXPECT_FALSE(salt_of(QStringLiteral("1234512345")).has_value());
}

// The totals are fixed numbers on purpose of comparison: a right or report added to or dropped
// from the catalogue changes a sum and has to be matched here.
TEST(session_rights_catalogue, holds_every_area_and_switches_only_what_a_user_holds) {
    // Each sum runs over the entries inside the areas, while the sizes checked below count the
    // areas themselves: 17 areas hold 442 operation rights, 13 areas hold 577 reports.
    int ops = 0, reports = 0;
    for (const auto& a : operation_areas()) ops += int(a.rights.size());
    for (const auto& a : report_areas()) reports += int(a.reports.size());
    EXPECT_EQ(operation_areas().size(), 17u);
    EXPECT_EQ(ops, 442);
    EXPECT_EQ(report_areas().size(), 13u);
    EXPECT_EQ(reports, 577);
    EXPECT_EQ(right_names().size(), 310u);

    // Finds the one effect with this target and returns whether it is on. A target that is not in
    // the catalogue records a failure before returning false; without that, a misspelt target
    // would pass wherever false is expected.
    const auto state = [](const QSet<QString>& held, const char* target) {
        for (const auto& s : effect_states(held))
            if (s.target == QLatin1String(target)) return s.on;
        ADD_FAILURE() << target;
        return false;
    };
    // Held rights are written in capitals and effect targets as the screen names them, so the two
    // can't be compared as text. This right switches on a target whose name speaks of kharid, not
    // of sale.
    const QSet<QString> sale_request = {QStringLiteral("MENU_SALE_REQUEST")};
    EXPECT_TRUE(state(sale_request, "menu_kharid_request"));
    EXPECT_FALSE(state(sale_request, "menu_kharid_pish"));
    // With nothing held the target is still listed, but off.
    EXPECT_FALSE(state({}, "MENU_SALE"));
    // A flag does not follow from the right's name by swapping the prefix. Both pairs here are
    // built alike, yet the first stays off and the second goes on; the catalogue decides.
    EXPECT_FALSE(flag_on({QStringLiteral("MENU_NAGAD_CONTROL_RED")}, QStringLiteral("right_nagad_control_red")));
    EXPECT_TRUE(flag_on({QStringLiteral("MENU_SALE_UPDATEABLE_FINAL")}, QStringLiteral("right_sale_updateable_final")));
    // The word holds both forms of kaf, the Arabic one first and the Persian one fifth. Both are
    // removed, which leaves four of the six letters.
    EXPECT_EQ(without_kaf(QStringLiteral("كاردکس")), QStringLiteral("اردس"));
}

// ---- Login, companies and users on both back-ends ----

namespace {

// Fills the input of the user screen for a new user and saves nothing. The serial is left unset: a
// caller that needs a known one sets it, the others take the number that save returns.
user_input new_user(const QString& name, const QString& password, int company,
                    std::vector<std::pair<QString, QString>> rights) {
    user_input in;
    in.is_new = true;
    in.record.name = name;
    in.record.company = company;
    // The company text is a fixed word, enough for the check that a company was entered. Tests of
    // a missing company clear it together with the code.
    in.company_text = QStringLiteral("شركت");
    in.record.rights = std::move(rights);
    // This is the clear text as typed; the store turns it into the protected form when it saves.
    in.typed_password = password;
    return in;
}

}  // namespace

// On a new PostgreSQL server the year's database is made when the login may create databases;
// a login that may not is told which database is missing where, not that the server is down.
TEST(session_year_opening, a_missing_postgres_year_is_created_or_named_exactly) {
    // Skips before the role is created, so a run without a cluster leaves nothing behind.
    if (!test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
    const db::connection_params server = test_db::postgres_server();
    // This connection of the test server's own login makes and drops the role; the two attempts to
    // open the year use connections of their own.
    auto admin = db::connection::open(server);
    // The year must have no database yet: one attempt has to fail for that reason and the other
    // has to create it.
    const int year = test_db::claim_absent_year();
    // Roles belong to the whole PostgreSQL cluster, not to one database, so a random suffix keeps
    // runs side by side, or a role left by an aborted run, from colliding.
    const QString role = QStringLiteral("clerk_%1").arg(QRandomGenerator::global()->generate());
    // NOCREATEDB is what turns the missing year into an error for this login. The name is put into
    // the text because CREATE ROLE takes no bound parameters.
    admin->exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clerk-pass' NOCREATEDB").arg(role));
    db::connection_params clerk = server;
    clerk.login = role;
    clerk.password = QStringLiteral("clerk-pass");
    try {
        // The login without the right goes first. Once the other login has made the database it
        // would no longer be missing, and this attempt would test something else.
        session::open_fiscal_year(clerk, year);
        ADD_FAILURE() << "opened a year that is not there";
    } catch (const db::db_error& e) {
        // The message must name the missing database and the login that may not create it, the two
        // facts needed to put it right.
        EXPECT_TRUE(e.message().contains(QStringLiteral("account%1").arg(year))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(role)) << e.message().toStdString();
        // This fragment comes from the general message for an unreachable server, checked in a
        // later test; here the server answered, so the fragment would mislead.
        EXPECT_FALSE(e.message().contains(QStringLiteral("تماس بگيريد"))) << e.message().toStdString();
    }
    {
        // The block ends the connection before the database is dropped, because PostgreSQL refuses
        // to drop a database that still has a session. current_database() shows that the
        // connection is to the year's database and not to the one used for creating it.
        auto made = session::open_fiscal_year(server, year);
        EXPECT_EQ(made->scalar(QStringLiteral("SELECT current_database()")).toString(), QStringLiteral("account%1").arg(year));
    }
    test_db::drop_years(year, 1);
    // The role's attempt failed, so it owns nothing; PostgreSQL would refuse to drop a role that
    // owns a database.
    admin->exec(QStringLiteral("DROP ROLE %1").arg(role));
}

// Gives each test a year database on the back-end named by the parameter and a login service bound
// to the state and context members. Members are destroyed in reverse order, so the service goes
// before the objects it works on.
class session_login_flow : public testing::TestWithParam<db::backend> {
protected:
    // A skip or fatal failure here keeps the test body from running, but googletest still calls
    // TearDown, which therefore has to cope with members that were never set.
    void SetUp() override {
        if (GetParam() == db::backend::postgres && !test_db::postgres_available())
            GTEST_SKIP() << "no PostgreSQL cluster";
        // Installed anew for each test, since some tests put a schema runner of their own in
        // place, one of them bound to its own local variables.
        session_test::install_fixture_schema();
        year = std::make_unique<session_test::year_database>(GetParam());
        // The configuration has to be written before the service is made, because load_db_settings
        // reads from the same program folder in that statement.
        year->write_config();
        service = std::make_unique<login_service>(state, ctx, year->program_folder(),
                                                  db::load_db_settings(year->program_folder()));
    }
    // state.conn refers to the connection that ctx owns, so it is cleared first. Closing the
    // connection here, before the members are destroyed, leaves no session open when the year
    // database object goes.
    void TearDown() override {
        state.conn = nullptr;
        ctx.conn.reset();
    }
    // server_step returns the text to show, and an empty text means connected. It may be called
    // again on the same service, as the replication test does. ASSERT_EQ can be used because the
    // helper returns nothing; it leaves the helper, not the calling test.
    void connect() {
        ASSERT_EQ(service->server_step(year->server_name(), year->year_text(), QStringLiteral("30")), QString());
    }
    // Saves a new company and returns its code; the first one in an empty database gets 1. With a
    // single client the number asked for beforehand is still free at the save. Clients working at
    // once leave the serial unset and use the code that save returns.
    int add_company(const QString& name) {
        company_record c;
        c.serial = company_store::next_serial(*ctx.conn);
        c.name = name;
        company_store::save(*ctx.conn, c, true, {}, session_test::administration_rights());
        return c.serial;
    }
    // Takes the path of the user screen: number, check, then save. It uses EXPECT rather than
    // ASSERT because googletest's fatal checks can't be used in a function that returns a value.
    int add_user(const QString& name, const QString& password, int company,
                 std::vector<std::pair<QString, QString>> rights) {
        user_input in = new_user(name, password, company, std::move(rights));
        in.record.serial = user_store::next_serial(*ctx.conn);
        // check_save returns the refusal, so no value means that the input may be saved.
        EXPECT_FALSE(user_store::check_save(*ctx.conn, in).has_value());
        user_store::save(*ctx.conn, in, {}, session_test::administration_rights());
        return in.record.serial;
    }
    // Runs on the session's current connection, so after a change of year it no longer has to be
    // the database that connect() opened.
    long long count(const QString& sql, const db::binds& b = {}) { return ctx.conn->scalar(sql, b).toLongLong(); }

    // Filled by a successful sign-in and by changes of company or year; the tests read the outcome
    // from here.
    session_state state;
    // Holds the connection, the server parameters, the replication flag and the shared lists.
    login_context ctx;
    std::unique_ptr<session_test::year_database> year;
    std::unique_ptr<login_service> service;
};

// A server that cannot be reached shows the login's own message and stays at the server step;
// what the driver said goes to the error file only.
TEST_P(session_login_flow, an_unreachable_server_shows_the_connection_message_and_files_the_detail) {
    // The text is compared whole, with its leading and trailing blank and the empty line in the
    // middle.
    const QString expected = QString::fromUtf8(
        " ارتباط با سرور امكان پذير نيست و يا فايل اطلاعاتي با اين نام وجود ندارد \n\n با شركت کوروند تماس بگيريد ");
    const QString error_file = QDir(year->program_folder()).filePath(QStringLiteral("Error.txt"));
    // The embedded store's folder is a plain file; the server's port has no one listening.
    const QString unreachable = GetParam() == db::backend::sqlite
                                    ? QDir(year->program_folder()).filePath(QStringLiteral("SERVER.txt"))
                                    : QStringLiteral("127.0.0.1:1");
    // The embedded case works because an absolute path is taken as the data folder itself, and a
    // plain file can't hold a database. The failure comes back as the text to show and is not
    // thrown.
    EXPECT_EQ(service->server_step(unreachable, year->year_text(), QStringLiteral("30")), expected);
    // After a failure neither the state nor the context may hold a connection, or later code would
    // take the session for connected.
    EXPECT_EQ(state.conn, nullptr);
    EXPECT_EQ(ctx.conn, nullptr);
    QFile f(error_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is UTF-16 and starts with a two-byte order mark, which is cut off here.
    const QByteArray bytes = f.readAll().mid(2);
    // Without the mark fromUtf16 decodes in the machine's own byte order. The length is counted in
    // 16-bit units, hence half the number of bytes.
    const QString detail = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(detail.contains(QStringLiteral("pass_word"))) << detail.toStdString();
    // The separation holds both ways: the file must not repeat the sentence shown to the user.
    EXPECT_FALSE(detail.contains(QStringLiteral("تماس بگيريد"))) << detail.toStdString();
    // Index 2 is the third line of the file, with lines ended by CR and LF. It must hold more than
    // blanks, or the entry would say nothing of the cause.
    EXPECT_GT(detail.split(QStringLiteral("\r\n"))[2].trimmed().size(), 0) << detail.toStdString();
    // The same service connects after the failed try, so the failure leaves nothing behind that
    // blocks a second one.
    connect();
    EXPECT_NE(state.conn, nullptr);
}

// Runs the login with a schema pass that reports first true and then false, so a flag with a fixed
// value can't pass both rounds.
TEST_P(session_login_flow, the_session_takes_the_replication_flag_the_schema_pass_reports) {
    for (const bool published : {true, false}) {
        QList<schema_caller> callers;
        // The runner captures this round's list by reference, so each round installs a new one
        // before it connects. The second round creates the session tables on the same database, so
        // that call has to accept tables that are already there.
        set_schema_runner([&](db::connection& c, schema_caller who, int) {
            session_test::create_session_tables(c);
            callers << who;
            return schema_outcome{published};
        });
        // Starts from the opposite value; otherwise the check would pass even if connecting never
        // touched the flag.
        ctx.replication_on = !published;
        connect();
        EXPECT_EQ(ctx.replication_on, published);
        // One call, marked as coming from the login: the schema pass runs once for each connect.
        EXPECT_EQ(callers, QList<schema_caller>{schema_caller::login});
    }
}

// Several clients draw new codes at the same moment. Two that got the same number would either
// collide on a key or share a code, and both show in the checks after the join.
TEST_P(session_login_flow, clients_saving_new_companies_and_users_at_once_get_every_code_once) {
    // Connecting first builds the tables, so the threads compete for codes and not for the schema.
    connect();
    // Four clients with six rounds each make 24 companies and 24 users.
    constexpr int clients = 4, each = 6;
    // Each thread writes its own element and the vector keeps its size, so no lock is needed.
    std::vector<QString> errors(clients);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference and lives until after the join.
        threads.emplace_back([&, t] {
            // The catch has to be inside the thread, since an exception that leaves a thread
            // function ends the whole program.
            try {
                auto c = year->open();  // a client of its own
                for (int i = 0; i < each; ++i) {
                    company_record r;
                    r.name = QStringLiteral("شركت %1-%2").arg(t).arg(i);
                    // The serial is left unset and the returned code is used: a number asked for
                    // before the save could be taken by another client in between.
                    const int code = company_store::save(*c, r, true, {}, session_test::administration_rights());
                    // QString::arg reads place markers of up to two digits, so the second marker
                    // is %20 and eight zeros follow it. With the client digit and the round digit
                    // that makes ten characters, the shortest password the check accepts.
                    user_input u =
                        new_user(QStringLiteral("كاربر %1-%2").arg(t).arg(i), QStringLiteral("%1%2000000000").arg(t).arg(i),
                                 code, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
                    user_store::save(*c, u, {}, session_test::administration_rights());
                }
            } catch (const db::db_error& e) {
                errors[size_t(t)] = e.message() + QStringLiteral(" | ") + e.native();
            }
        });
    }
    // Joined before the errors and the tables are read; until then the threads may still be
    // writing.
    for (auto& th : threads) th.join();
    for (const QString& e : errors) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    for (const char* table : {"company", "carbar"}) {
        const QString t = QString::fromLatin1(table);
        // 24 different codes mean that none was given twice. With the highest also being 24, codes
        // that start at 1 have no gap. DISTINCT is needed for users, whose rows repeat the serial
        // once for each right.
        EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(DISTINCT "serial") FROM "%1")").arg(t)), clients * each)
            << table;
        EXPECT_EQ(count(QStringLiteral(R"(SELECT MAX("serial") FROM "%1")").arg(t)), clients * each) << table;
    }
}

// The edit loads a record, changes it and saves it, while the row also has columns that the edit
// must leave alone. A save that deleted and inserted the row again would lose them.
TEST_P(session_login_flow, editing_a_company_keeps_the_columns_other_screens_own) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    // The three columns are set by SQL, as if another screen had written them.
    ctx.conn->exec(
        QStringLiteral(
            R"(UPDATE "company" SET "moein" = '1101', "taf" = '22', "file_person" = '7' WHERE "serial" = ?)"),
        {a});
    auto c = company_store::load(*ctx.conn, a);
    ASSERT_TRUE(c.has_value());
    // The number has a blank on each side and is expected without them below, so save trims it.
    c->tel = QStringLiteral(" 021-555 ");
    c->description2 = QStringLiteral("شرح دوم");
    // false marks an edit. It returns the code it was given, and the count of 1 on the next line
    // shows that no second row was added.
    EXPECT_EQ(company_store::save(*ctx.conn, *c, false, {}, session_test::administration_rights()), a);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "company")")), 1);
    // Reads the row itself and not through load, so columns that are not part of the edit are seen
    // too. The values follow the order of the SELECT.
    const db::row_set row = ctx.conn->query(
        QStringLiteral(
            R"(SELECT "moein", "taf", "file_person", "tel", "description2" FROM "company" WHERE "serial" = ?)"),
        {a});
    ASSERT_EQ(row.record_count(), 1);
    EXPECT_EQ(row.value_at(0, 0).toString(), QStringLiteral("1101"));
    EXPECT_EQ(row.value_at(0, 1).toString(), QStringLiteral("22"));
    EXPECT_EQ(row.value_at(0, 2).toString(), QStringLiteral("7"));
    EXPECT_EQ(row.value_at(0, 3).toString(), QStringLiteral("021-555"));
    EXPECT_EQ(row.value_at(0, 4).toString(), QStringLiteral("شرح دوم"));
    // Deleted meanwhile by another client: the edit stores the company again.
    ctx.conn->exec(QStringLiteral(R"(DELETE FROM "company")"));
    // The record still carries its old code, so the company comes back under the same number,
    // where load finds it.
    company_store::save(*ctx.conn, *c, false, {}, session_test::administration_rights());
    EXPECT_EQ(company_store::load(*ctx.conn, a)->description2, QStringLiteral("شرح دوم"));
}

// Walks through an empty database in order: no company, then a company without users, then the
// first user and his sign-in. Each step changes which screens the login asks for.
TEST_P(session_login_flow, first_run_leads_to_the_company_and_user_screens_and_then_logs_in) {
    // Must be set before connect(), because the login is what runs the schema. It takes the place
    // of the fixture's tables for this test.
    set_schema_runner(schema::session_runner());  // the schema layer's own build of an empty database
    connect();
    EXPECT_TRUE(ctx.conn->table_exists(QStringLiteral("carbar")));
    EXPECT_TRUE(service->companies().empty());

    // With no company yet, the company screen is asked for even before a name is typed.
    EXPECT_TRUE(service->first_run().company_screen);
    auto r = service->user_step(QString(), QStringLiteral("1234512345"), 0, QString());
    // No user is found on a first run: the wrong-password message, then the company and users
    // screens.
    EXPECT_EQ(r.what, login_service::user_result::outcome::first_run);
    EXPECT_EQ(r.message, QStringLiteral(" رمز عبور صحيح نميباشد \n\n ورود به سيستم امكان پذير نيست "));
    // The failed first-run step leaves no audit row, unlike the refusals of an existing
    // installation, which are recorded.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control")")), 0);
    EXPECT_TRUE(r.show_company_screen);
    EXPECT_TRUE(r.show_users_screen);
    // The zoom has its value although nobody has signed in.
    EXPECT_EQ(state.zoom, 12);

    const int company = add_company(QStringLiteral("شركت نمونه"));
    EXPECT_EQ(company, 1);
    // Saving a company also creates rows for it in other tables, here its sale settings and a
    // printer entry for the main report.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "sale_setup" WHERE "company" = 1)")), 1);
    EXPECT_EQ(count(QStringLiteral(
                  R"(SELECT COUNT(*) FROM "printer_driver" WHERE "company" = 1 AND "report_name" = 'main')")),
              1);

    // The outcome is still a first run, since there is no user, but with a company present the
    // users screen is the one asked for.
    r = service->user_step(QStringLiteral("مدير"), QStringLiteral("1234512345"), company, QString());
    EXPECT_EQ(r.what, login_service::user_result::outcome::first_run);
    EXPECT_FALSE(r.show_company_screen);
    EXPECT_TRUE(r.show_users_screen);

    // Each pair is a caption and the name of the right. The names are given in small letters here
    // and come back in capitals from the session.
    const int serial = add_user(QStringLiteral("مدير"), QStringLiteral("1234512345"), company,
                                {{QStringLiteral("فروش - فاكتور فروش"), QStringLiteral("menu_sale_sanad")},
                                 {QStringLiteral("امكانات - تعريف كاربر"), QStringLiteral("menu_amkan_carbar")}});
    // Blanks around the name and the password don't matter. The last argument is the answer of the
    // keyboard check and is stored with the audit row, where it is looked up below.
    r = service->user_step(QStringLiteral(" مدير "), QStringLiteral("  1234512345 "), company, QStringLiteral("ندارد"));
    ASSERT_EQ(r.what, login_service::user_result::outcome::logged_in);
    // The session takes the stored name, without the blanks that were typed.
    EXPECT_EQ(state.user_serial, serial);
    EXPECT_EQ(state.user_name, QStringLiteral("مدير"));
    EXPECT_EQ(state.company, company);
    EXPECT_EQ(state.company_name, QStringLiteral("شركت نمونه"));
    // The session keeps rights in capitals; a comparison with the stored spelling would find
    // nothing.
    EXPECT_EQ(state.rights, (QSet<QString>{QStringLiteral("MENU_SALE_SANAD"), QStringLiteral("MENU_AMKAN_CARBAR")}));
    // Ten characters, the length of a date written with a four-digit year and two slashes.
    EXPECT_EQ(state.today.size(), 10);
    // The login creates the folder for the user's layouts and ends its name with his serial, so
    // each user has his own.
    EXPECT_TRUE(QDir(state.layout_report_folder).exists());
    EXPECT_TRUE(state.layout_report_folder.endsWith(QStringLiteral("layout_report/Default-%1").arg(serial)));
    // A successful sign-in leaves one audit row with the user's serial and the keyboard answer.
    EXPECT_EQ(
        count(QStringLiteral(
                  R"(SELECT COUNT(*) FROM "carbar_control" WHERE "amal" = ? AND "serial" = ? AND "farsi_saz" = ?)"),
              {QStringLiteral("ورود"), serial, QStringLiteral("ندارد")}),
        1);
    // The stored password is the protected form, wide enough on a server that enforces widths.
    const QString stored =
        ctx.conn->scalar(QStringLiteral(R"(SELECT "pass_word" FROM "carbar" WHERE "serial" = ?)"), {serial}).toString();
    EXPECT_TRUE(is_protected(stored));
}

// Right names change to capitals on their way into the session, but a folder must not: where file
// names are case-sensitive, another case names another folder.
TEST_P(session_login_flow, a_users_backup_folder_keeps_the_case_it_was_chosen_in) {
    connect();
    const int company = add_company(QStringLiteral("شركت"));
    user_input in = new_user(QStringLiteral("مدير"), QStringLiteral("1234512345"), company,
                             {{QStringLiteral("فروش - فاكتور فروش"), QStringLiteral("menu_sale_sanad")}});
    // Saved without add_user because that helper offers no way to set the backup folder.
    in.record.serial = user_store::next_serial(*ctx.conn);
    in.record.backup_place = QStringLiteral("/home/Clerk/backup_place");
    user_store::save(*ctx.conn, in, {}, session_test::administration_rights());
    const auto loaded = user_store::load(*ctx.conn, in.record.serial);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->backup_place, QStringLiteral("/home/Clerk/backup_place"));
}

// Covers the refusals that end at the user step: a wrong password, a disabled user, a user of
// another company and a colleague's password.
TEST_P(session_login_flow, wrong_password_and_disabled_user_are_refused_with_an_audit_row) {
    connect();
    const int company = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), company,
             {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    user_input off = new_user(QStringLiteral("رضا"), QStringLiteral("2222222222"), company,
                              {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    off.record.serial = user_store::next_serial(*ctx.conn);
    // Mind the sense of this field: 1 marks the user as disabled. A user who may sign in has 0, as
    // in the rows of the old-database test.
    off.record.active = 1;
    user_store::save(*ctx.conn, off, {}, session_test::administration_rights());

    auto r = service->user_step(QStringLiteral("علي"), QStringLiteral("9999999999"), company, QString());
    EXPECT_EQ(r.what, login_service::user_result::outcome::wrong_password);
    // Once users exist, a wrong password must not open the first-run screens, or anybody could
    // reach them by mistyping.
    EXPECT_FALSE(r.show_company_screen || r.show_users_screen);
    // The password is right this time, so the refusal comes from the disabled mark and has its own
    // outcome and text.
    r = service->user_step(QStringLiteral("رضا"), QStringLiteral("2222222222"), company, QString());
    EXPECT_EQ(r.what, login_service::user_result::outcome::disabled);
    EXPECT_EQ(r.message, messages::disabled_user());
    // Neither refusal put a user into the session.
    EXPECT_EQ(state.user_serial, 0);
    // One warning row for each of the two refusals. It is counted here, before the further tries
    // below.
    EXPECT_EQ(
        count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control" WHERE "amal" = ?)"), {QStringLiteral("اخطار")}),
        2);
    // A user of another company does not open this one, nor does a colleague's password.
    const int other = add_company(QStringLiteral("ب"));
    add_user(QStringLiteral("حسن"), QStringLiteral("3333333333"), other,
             {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    // Name and password are right, but for the other company. The answer is the same as for a
    // wrong password and doesn't say where the user belongs.
    EXPECT_EQ(service->user_step(QStringLiteral("حسن"), QStringLiteral("3333333333"), company, QString()).what,
              login_service::user_result::outcome::wrong_password);
    // This is the password of the disabled colleague in the same company: a password counts for
    // the name typed, not for the company as a whole.
    EXPECT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("2222222222"), company, QString()).what,
              login_service::user_result::outcome::wrong_password);
}

// The login keeps the path the company's row names; each layout reads the logo from it.
TEST_P(session_login_flow, the_login_keeps_the_company_logo_path) {
    connect();
    const int company = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), company,
             {{QStringLiteral("x"), QStringLiteral("menu_sale_sanad")}});
    // The second round uses an empty path, so the state must be cleared and not keep the path of
    // the first sign-in.
    for (const QString& path : {QStringLiteral("/tmp/arm.png"), QString()}) {
        ctx.conn->exec(QStringLiteral(R"(UPDATE "company" SET "arm" = ? WHERE "serial" = ?)"), {path, company});
        // Signing in again in the same session reads the company's row anew, so the update made
        // just before is seen.
        ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), company, QString()).what,
                  login_service::user_result::outcome::logged_in);
        EXPECT_EQ(state.company_arm, path);
    }
}

// Follows a missing right from the session to the effects: has_right denies it and the effect of
// the same name is off, while the one right held is on.
TEST_P(session_login_flow, a_user_without_a_right_never_gets_its_effects) {
    connect();
    const int company = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), company,
             {{QStringLiteral("x"), QStringLiteral("menu_sale_sanad")}});
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), company, QString()).what,
              login_service::user_result::outcome::logged_in);
    // Asked in small letters although the session keeps capitals.
    EXPECT_FALSE(state.has_right(QStringLiteral("menu_amkan_carbar")));
    // effect_states covers the whole catalogue, so the two targets are picked out by name; the
    // others depend on rights this test says nothing about.
    for (const auto& e : effect_states(state.rights)) {
        if (e.target == QLatin1String("menu_amkan_carbar")) {
            EXPECT_FALSE(e.on);
        }
        if (e.target == QLatin1String("menu_sale_sanad")) {
            EXPECT_TRUE(e.on);
        }
    }
}

// Users are told apart by name and company, and a shared password is no obstacle. The rest of the
// test follows from that: how names are compared and in which order check_save refuses.
TEST_P(session_login_flow, colleagues_may_share_a_password_and_each_signs_in_by_his_own_name) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int first = add_user(QStringLiteral("علي"), QStringLiteral("1234512345"), a,
                               {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    const int second = add_user(QStringLiteral("رضا"), QStringLiteral("1234512345"), a,
                                {{QStringLiteral("x"), QStringLiteral("menu_kharid")}});
    // Each hash has a salt of its own: the same password is stored twice differently.
    const auto stored = [this](int serial) {
        // Reads the protected text straight from the table. A user has one row for each right, and
        // these users have one right each, so the result is unambiguous.
        return ctx.conn->scalar(QStringLiteral(R"(SELECT "pass_word" FROM "carbar" WHERE "serial" = ?)"), {serial})
            .toString();
    };
    EXPECT_NE(stored(first), stored(second));
    // Different texts alone could come from elsewhere; this shows that the salts themselves
    // differ.
    EXPECT_NE(salt_of(stored(first))->salt, salt_of(stored(second))->salt);
    // Either spelling of yeh and kaf finds the name.
    ASSERT_EQ(service->user_step(QStringLiteral("رضا"), QStringLiteral("1234512345"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    EXPECT_EQ(state.user_serial, second);
    // The last letter here is a yeh without dots, and the next try uses the Persian yeh. The
    // stored name ends in the Arabic yeh, so three different characters lead to the same user.
    ASSERT_EQ(service->user_step(QStringLiteral("على"), QStringLiteral("1234512345"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    EXPECT_EQ(state.user_serial, first);
    ASSERT_EQ(service->user_step(QStringLiteral("علی"), QStringLiteral("1234512345"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    EXPECT_EQ(state.user_serial, first);
    // The other refusals, in their order; a short password is refused on every change.
    user_input shorty =
        new_user(QStringLiteral("ن"), QStringLiteral("1234"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    // focus() names the box the screen should go to, here the password: four characters are fewer
    // than the required ten.
    EXPECT_EQ(user_store::check_save(*ctx.conn, shorty)->focus(), QStringLiteral("Mpass_word"));
    // Stands for an edit of the first user: not new, with his own serial and the password as
    // stored. Without the serial it would be compared with him as if he were somebody else.
    user_input edit = new_user(QStringLiteral("علي"), QStringLiteral("1234"), a,
                               {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    edit.is_new = false;
    edit.record.serial = first;
    edit.record.stored_password = stored(first);
    EXPECT_EQ(user_store::check_save(*ctx.conn, edit)->focus(), QStringLiteral("Mpass_word"));
    edit.typed_password.clear();  // keeping his password passes
    EXPECT_FALSE(user_store::check_save(*ctx.conn, edit).has_value());
    // The name and the password pass, so the missing rights are what is left to refuse.
    user_input norights = new_user(QStringLiteral("ن"), QStringLiteral("5555555555"), a, {});
    EXPECT_EQ(user_store::check_save(*ctx.conn, norights)->message(), QStringLiteral(" دسترسي انتخاب نشده است .... "));
    // The same name in the same company is refused even with another password, since the name
    // decides who signs in.
    user_input twin = new_user(QStringLiteral("علي"), QStringLiteral("6666666666"), a,
                               {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    EXPECT_EQ(user_store::check_save(*ctx.conn, twin)->focus(), QStringLiteral("mname"));
    // Where several are wrong, the first of password length, the name taken, name, password,
    // company and rights is said (a new user's empty password is a short one).
    const struct {
        const char* name;
        const char* password;
        bool company;
        bool rights;
        // The beginning of the expected message; it is compared with startsWith, so a message may
        // go on after it.
        const char* said;
    } firsts[] = {
        {" ", "6666666666", false, false, " نام كاربر وارد نشده است .... "},
        {" ", "12", false, false, "كلمه عبور بايد دست كم 10 کارکتر باشد"},
        {"علي", " ", false, false, "كلمه عبور بايد دست كم 10 کارکتر باشد"},
        {"علي", "12", true, true, "كلمه عبور بايد دست كم 10 کارکتر باشد"},
        {"علي", "6666666666", false, false, " نام شركت وارد نشده است .... "},
        {"ن", "6666666666", true, false, " دسترسي انتخاب نشده است .... "},
        {"علي", "6666666666", true, false, "كاربري با اين نام در اين شركت تعريف شده است"},
        {"علي", "6666666666", true, true, "كاربري با اين نام در اين شركت تعريف شده است"},
    };
    // In the third row the name is taken, the password is blank, and company and rights are
    // missing, yet the password length is said. In the fifth the password is long enough; the name
    // is not found taken without a company, so the missing company is said. In the seventh, with a
    // company, the taken name comes before the missing rights.
    for (const auto& f : firsts) {
        user_input in = new_user(QString::fromUtf8(f.name), QString::fromUtf8(f.password), f.company ? a : 0,
                                 {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
        // Code and text are both emptied, as on a screen where no company was chosen.
        if (!f.company) in.company_text.clear();
        if (!f.rights) in.record.rights.clear();
        const auto refused = user_store::check_save(*ctx.conn, in);
        // Fatal, because the next line reads the refusal through the optional.
        ASSERT_TRUE(refused.has_value()) << f.said;
        EXPECT_TRUE(refused->message().startsWith(QString::fromUtf8(f.said))) << refused->message().toStdString();
    }
    // The name check takes a name as the login does: another spelling of yeh or kaf, other
    // blanks or case name the same user; another company's user does not.
    const int b = add_company(QStringLiteral("ب"));
    // Stored with the Persian kaf, while the table below tries the Arabic one. The next user
    // brings Latin letters, for the comparison without case.
    add_user(QStringLiteral("کاظم"), QStringLiteral("1234512345"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    add_user(QStringLiteral("Sara"), QStringLiteral("1234512345"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    const struct {
        const char* name;
        int company;
        bool refused;
    } names[] = {{"علی", a, true},      {"على", a, true},   {" علي ", a, true}, {"كاظم", a, true},
                 {"كاظم  ", a, true},   {"sara", a, true}, {"علی", b, false}, {"علیرضا", a, false}};
    // The last two rows must not be refused: the same name in another company, and a longer name
    // that merely starts with a taken one. So the whole name is compared, within one company.
    for (const auto& c : names) {
        const user_input other = new_user(QString::fromUtf8(c.name), QStringLiteral("7777777777"), c.company,
                                          {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
        const auto refused = user_store::check_save(*ctx.conn, other);
        // A refusal counts as a name clash when it points to the name box; the other boxes belong
        // to other rules.
        EXPECT_EQ(refused.has_value() && refused->focus() == QStringLiteral("mname"), c.refused) << c.name;
    }
    // A user saved again under his own name in another spelling is no twin of himself.
    edit.record.name = QStringLiteral("علی");
    // The typed password is still empty from above, so the name is the one thing that could be
    // refused. The user's own rows are left out of the search by his serial.
    EXPECT_FALSE(user_store::check_save(*ctx.conn, edit).has_value());
}

// The counter lives in a table and belongs to a company and a name, so neither a restart nor
// another spelling of the name gets round it.
TEST_P(session_login_flow, failed_sign_ins_are_counted_in_the_database_and_lock_the_name_for_a_while) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    using outcome = login_service::user_result::outcome;
    // One failure short of the limit; the name must still be open for the right password.
    for (int i = 0; i < login_fail_limit - 1; ++i)
        EXPECT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("0000000000"), a, QString()).what,
                  outcome::wrong_password);
    // A successful sign-in clears the count.
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              outcome::logged_in);
    // This loop also proves that the count was cleared. Had the earlier failures stayed, the first
    // try here would reach the limit and the second would already be answered as locked. The try
    // that reaches the limit is still answered as a wrong password; the lock shows from the next
    // one.
    for (int i = 0; i < login_fail_limit; ++i)
        EXPECT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("0000000000"), a, QString()).what,
                  outcome::wrong_password);
    // The program started again keeps the count: the right password is refused too.
    login_context again_ctx;
    // A second state, context and service on the same database stand for the program started
    // again; nothing in memory is shared with the first.
    session_state again_state;
    login_service again(again_state, again_ctx, year->program_folder(), db::load_db_settings(year->program_folder()));
    ASSERT_EQ(again.server_step(year->server_name(), year->year_text(), QStringLiteral("30")), QString());
    // Uses the right password and the Persian spelling of the name. The lock is checked before the
    // password can help, and both spellings share one count.
    auto r = again.user_step(QStringLiteral("علی"), QStringLiteral("1111111111"), a, QString());
    EXPECT_EQ(r.what, outcome::locked);
    // The message names the length of the lock in minutes, taken from the same constant that the
    // wait below is built on.
    EXPECT_EQ(r.message, messages::login_locked(login_lock_minutes));
    EXPECT_EQ(again_state.user_serial, 0);
    // A name nobody has is counted and locked alike, so the lock tells nothing about names.
    for (int i = 0; i < login_fail_limit; ++i) again.user_step(QStringLiteral("کسی"), QStringLiteral("1"), a, QString());
    // One try beyond the limit, for a name without a user. If such names were never locked, the
    // answer would tell which names exist.
    EXPECT_EQ(again.user_step(QStringLiteral("کسی"), QStringLiteral("1"), a, QString()).what, outcome::locked);
    // Once the lock has run out the user signs in, and his count starts again.
    again_ctx.conn->exec(QStringLiteral(R"(UPDATE "carbar_login_fail" SET "last_fail" = "last_fail" - ?)"),
                         {login_lock_minutes * 60 + 1});
    // The test moved the time of the last failure back by the lock length in seconds plus one,
    // instead of waiting. The sign-in then works with the same count row in the table.
    EXPECT_EQ(again.user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what, outcome::logged_in);
    // Read over the first connection, so the cleared count has been committed. The name is looked
    // up by its key, the form in which the table keeps it. The row may be gone or stand at 0; both
    // pass.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_login_fail" WHERE "company" = ? AND "fails" > 0
                                      AND "name" = ?)"),
                    {a, user_store::login_name_key(QStringLiteral("علي"))}),
              0);
    // This state refers to the connection owned by the second context, so the reference is cleared
    // before both locals go.
    again_state.conn = nullptr;
}

// Rows are written as an old database holds them, with readable passwords. A sign-in with the
// right one replaces it by the protected form, and a second kind of old row, a weaker hash, is
// renewed in the same way.
TEST_P(session_login_flow, clear_passwords_of_an_old_database_are_converted_on_first_login) {
    connect();
    const int company = add_company(QStringLiteral("الف"));
    // A user is stored as one row for each right, numbered by radif, with serial, name and
    // password repeated. A password change therefore has to reach several rows.
    const QString insert =
        QStringLiteral(R"(INSERT INTO "carbar" ("serial", "name", "pass_word", "company", "attach", "radif",
                                             "menu_ability", "active") VALUES (?, ?, ?, ?, '', ?, ?, 0))");
    // This row and the next are one user with two rights, so the session must end up with two.
    ctx.conn->exec(insert,
                   {1, QStringLiteral("علي"), QStringLiteral("11111"), company, 0, QStringLiteral("menu_sale")});
    ctx.conn->exec(insert,
                   {1, QStringLiteral("علي"), QStringLiteral("11111"), company, 1, QStringLiteral("menu_kharid")});
    // The stored password has a trailing blank, as a fixed-width column would leave it, and is
    // typed without it below.
    ctx.conn->exec(insert,
                   {2, QStringLiteral("رضا"), QStringLiteral("22222 "), company, 0, QStringLiteral("menu_sale")});
    // The report rows hold their own copy of the password; converting the user rows alone would
    // leave it readable here.
    ctx.conn->exec(
        QStringLiteral(R"(INSERT INTO "carbar_report" ("serial", "company", "name_report", "pass_word", "name_latin")
                                     VALUES (1, ?, 'r', '11111', 'sale'))"),
        {company});

    // Five characters are enough to sign in: the minimum length applies when a password is set,
    // not when it is used.
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("11111"), company, QString()).what,
              login_service::user_result::outcome::logged_in);
    EXPECT_EQ(state.user_serial, 1);
    EXPECT_EQ(state.rights.size(), 2);
    // No row holds the clear text any more, in either table.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar" WHERE "pass_word" = '11111')")), 0);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_report" WHERE "pass_word" = '11111')")), 0);
    // Reads the user's second row, which a conversion of the first row alone would miss.
    const QString rehashed =
        ctx.conn->scalar(QStringLiteral(R"(SELECT "pass_word" FROM "carbar" WHERE "serial" = 1 AND "radif" = 1)"))
            .toString();
    // The converted password is hashed with the count used for new ones.
    EXPECT_EQ(salt_of(rehashed)->iterations, current_password_iterations());
    // The other user of the company is not locked out.
    ASSERT_EQ(service->user_step(QStringLiteral("رضا"), QStringLiteral("22222"), company, QString()).what,
              login_service::user_result::outcome::logged_in);
    EXPECT_EQ(state.user_serial, 2);
    // A hash of an older release (fewer iterations, a salt the company's users shared) still
    // signs in, and is written again under a salt of its own at the current count.
    password_salt shared = new_salt();
    // Half the current count makes the hash one of an older kind. The count is part of the stored
    // text, so it can still be verified.
    shared.iterations = current_password_iterations() / 2;
    ctx.conn->exec(QStringLiteral(R"(UPDATE "carbar" SET "pass_word" = ? WHERE "serial" = 2)"),
                   {protect_password(QStringLiteral("22222"), shared)});
    ASSERT_EQ(service->user_step(QStringLiteral("رضا"), QStringLiteral("22222"), company, QString()).what,
              login_service::user_result::outcome::logged_in);
    // Read after the sign-in, because a successful sign-in is the moment when the clear password
    // is at hand and can be hashed again.
    const QString renewed =
        ctx.conn->scalar(QStringLiteral(R"(SELECT "pass_word" FROM "carbar" WHERE "serial" = 2)")).toString();
    EXPECT_EQ(salt_of(renewed)->iterations, current_password_iterations());
    EXPECT_NE(salt_of(renewed)->salt, shared.salt);
    // The rewritten text must still accept the same password, or the next sign-in would fail.
    EXPECT_TRUE(verify_password(QStringLiteral("22222"), renewed));
}

// Checks the limits of a company code: a company with users is reported as in use, and the
// numbering stops at 255.
TEST_P(session_login_flow, companies_are_numbered_checked_for_use_and_never_coded_above_255) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    // An empty text means that nothing uses the company.
    EXPECT_EQ(company_store::usage_message(*ctx.conn, a), QString());
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    EXPECT_EQ(company_store::usage_message(*ctx.conn, a), QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد "));
    // The name is asked with blanks around it and still counts as taken.
    EXPECT_TRUE(company_store::name_taken(*ctx.conn, QStringLiteral(" الف ")));
    // Inserted by SQL to bring the numbering to its end without making 255 companies; the next
    // code would be 256.
    ctx.conn->exec(QStringLiteral(R"(INSERT INTO "company" ("serial", "name") VALUES (255, 'ب'))"));
    company_record big;
    big.name = QStringLiteral("ج");
    // The save must fail as a whole. The two counts below show that neither the company nor its
    // settings row stayed behind under 256.
    EXPECT_THROW(company_store::save(*ctx.conn, big, true, {}, session_test::administration_rights()), db::db_error);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "company" WHERE "serial" = 256)")), 0);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "hasab_setup" WHERE "company" = 256)")), 0);
}

// A freed code is used again, so whatever a deleted company leaves behind would attach itself to
// the next one with that code.
TEST_P(session_login_flow, a_company_made_under_the_code_of_a_deleted_one_has_one_row_of_each_setting) {
    connect();
    add_company(QStringLiteral("الف"));
    const int b = add_company(QStringLiteral("ب"));
    company_store::remove(*ctx.conn, b, {}, session_test::administration_rights());
    // The code comes free again: the next company takes it.
    ASSERT_EQ(add_company(QStringLiteral("ج")), b);
    // Exactly one row is asked for: none would mean that the new company got no settings, two that
    // a row of the deleted company stayed.
    for (const char* t : {"hasab_setup", "bojeh_setup", "nagad_setup", "stock_setup", "anbar_setup", "kharid_setup",
                          "sale_setup", "tolid_setup", "gharar_setup", "amval_setup", "dabir_setup", "person_setup",
                          "printer_driver"})
        EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "%1" WHERE "company" = ?)").arg(QLatin1String(t)), {b}), 1)
            << t;
}

// The same name exists in both companies with a different password and a different right, so
// password and rights show which of the two users was taken.
TEST_P(session_login_flow, company_change_limits_tries_and_moves_the_session) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int b = add_company(QStringLiteral("ب"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    add_user(QStringLiteral("علي"), QStringLiteral("2222222222"), b, {{QStringLiteral("x"), QStringLiteral("menu_kharid")}});
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    period_change change(*service, state, ctx);
    // The password of the company being left is refused for the one asked for, and the session
    // stays where it was.
    auto r = change.change_company(b, QStringLiteral("ب"), QStringLiteral("1111111111"));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.notices, QStringList{messages::password_not_valid()});
    EXPECT_EQ(state.company, a);
    r = change.change_company(b, QStringLiteral("ب"), QStringLiteral("2222222222"));
    EXPECT_TRUE(r.done);
    EXPECT_EQ(state.company, b);
    // The rights are replaced, not added to: the right held in the first company is gone.
    EXPECT_EQ(state.rights, QSet<QString>{QStringLiteral("MENU_KHARID")});
    // The change is recorded under the company moved to, once; the refused try adds no such row.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control" WHERE "amal" = ? AND "company" = ?)"),
                    {QStringLiteral("تغيير"), b}),
              1);
    // A new object starts with its own count of tries. The first two failures leave the dialog
    // open, the third closes it.
    period_change again(*service, state, ctx);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(again.change_company(a, QStringLiteral("الف"), QStringLiteral("0")).close_dialog);
    EXPECT_TRUE(again.change_company(a, QStringLiteral("الف"), QStringLiteral("0")).close_dialog);
}

// The login takes the stored alarm period; a change of company takes only an alarm that is set
// (all or urgent messages), and a change of year reads it in the company and year it leaves.
TEST_P(session_login_flow, the_inbox_alarm_is_taken_as_stored_at_login_and_only_when_set_at_a_change) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int b = add_company(QStringLiteral("ب"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    add_user(QStringLiteral("علي"), QStringLiteral("2222222222"), b, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    // Writes one alarm row for this user name. It takes the connection as an argument because the
    // last part of the test writes into another year's database.
    const auto alarm_row = [](db::connection& c, int company, int period, int all, int urgent) {
        c.exec(QStringLiteral(R"(INSERT INTO "dabir_adari" ("company", "name", "alarm_time", "alarm_all", "alarm_fori")
                                 VALUES (?, ?, ?, ?, ?))"),
               {company, QStringLiteral("علي"), period, all, urgent});
    };
    // Both rows have a period but neither kind of alarm is on, the case in which login and change
    // differ.
    alarm_row(*ctx.conn, a, 5, 0, 0);
    alarm_row(*ctx.conn, b, 7, 0, 0);
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    // The login takes the 5 as it stands, although no message would alarm.
    EXPECT_EQ(state.inbox_alarm_time, 5);
    struct step {
        int company;
        const char* password;
        // Null means that the row stays as it is. Otherwise the statement takes one bound value,
        // the code of company b.
        const char* before;  // run on company b's alarm row before the change
        int alarm;
    };
    // The third step switches the urgent alarm on and gets 7. The fourth goes back to a company
    // without an alarm and gets 0, so the 7 is not carried along. The last has an alarm switched
    // on but a period of 0, and stays 0.
    const step steps[] = {
        {b, "2222222222", nullptr, 0},  // a period, but neither kind of message alarms
        {a, "1111111111", nullptr, 0},
        {b, "2222222222", R"(UPDATE "dabir_adari" SET "alarm_fori" = 1 WHERE "company" = ?)", 7},
        {a, "1111111111", nullptr, 0},
        {b, "2222222222", R"(UPDATE "dabir_adari" SET "alarm_time" = 0, "alarm_all" = 1 WHERE "company" = ?)", 0},
    };
    for (const step& st : steps) {
        if (st.before) ctx.conn->exec(QString::fromUtf8(st.before), {b});
        // A new object for each step, so the count of tries starts again each time.
        period_change change(*service, state, ctx);
        ASSERT_TRUE(change.change_company(st.company, QStringLiteral("x"), QString::fromLatin1(st.password)).done);
        EXPECT_EQ(state.inbox_alarm_time, st.alarm) << "company " << st.company;
    }
    // Company b is the one the session is in after the last step. Its period of 9 differs from the
    // 4 written in the next year, so the result tells which row was read.
    ctx.conn->exec(QStringLiteral(R"(UPDATE "dabir_adari" SET "alarm_time" = 9, "alarm_all" = 1 WHERE "company" = ?)"),
                   {b});

    // The year change: the alarm set in the year left, and no office-automation folder made.
    const int next_year = year->add_year();
    {
        // The block closes this connection before the session itself moves to the year.
        auto other = db::connection::open(ctx.server.for_year(next_year));
        // The tables have to exist before the stores write; the caller is the one a change of year
        // uses.
        run_schema_sequence(*other, schema_caller::year_change);
        company_record c;
        c.serial = b;
        c.name = QStringLiteral("ب");
        company_store::save(*other, c, true, {}, session_test::administration_rights());
        user_input in = new_user(QStringLiteral("علي"), QStringLiteral("7777777777"), b,
                                 {{QStringLiteral("x"), QStringLiteral("menu_stock")}});
        in.record.serial = 1;
        user_store::save(*other, in, {}, session_test::administration_rights());
        alarm_row(*other, b, 4, 1, 1);
    }
    const QString automation = QDir(year->program_folder()).filePath(QStringLiteral("automation"));
    // Removes a folder that earlier steps may have made, so its absence at the end speaks of the
    // year change alone.
    QDir(automation).removeRecursively();
    period_change change(*service, state, ctx);
    const auto moved = change.change_year(QString::number(next_year), b, QStringLiteral("ب"),
                                          QStringLiteral("7777777777"), QStringLiteral("ب"), year->year_text());
    // The notices are streamed too, since a refused change explains itself there.
    ASSERT_TRUE(moved.done) << moved.message.toStdString() << moved.notices.join(u'|').toStdString();
    EXPECT_EQ(state.inbox_alarm_time, 9);
    EXPECT_FALSE(QFileInfo::exists(automation));
}

// The user has another password and another right in the new year, so an accepted change proves
// that he was looked up there and not in the year being left.
TEST_P(session_login_flow, fiscal_year_change_checks_the_user_in_the_new_year_before_moving) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    const int next_year = year->add_year();
    {
        db::connection_params p = ctx.server.for_year(next_year);
        auto other = db::connection::open(p);
        // The new year's database gets its tables first, then the same company and the user.
        run_schema_sequence(*other, schema_caller::year_change);
        company_record c;
        c.serial = 1;
        c.name = QStringLiteral("الف");
        company_store::save(*other, c, true, {}, session_test::administration_rights());
        user_input in = new_user(QStringLiteral("علي"), QStringLiteral("7777777777"), 1,
                                 {{QStringLiteral("x"), QStringLiteral("menu_stock")}});
        in.record.serial = 1;
        user_store::save(*other, in, {}, session_test::administration_rights());
    }
    period_change change(*service, state, ctx);
    // The year offered for choice is found on the server, without any entry made by the test.
    EXPECT_TRUE(change.years().contains(QString::number(next_year)));
    // The old year's password does not count in the new one. Two notices come in this order: the
    // year exists, but no user there has this password. The session must still be in the old year
    // afterwards.
    auto r = change.change_year(QString::number(next_year), 1, QStringLiteral("الف"), QStringLiteral("1111111111"),
                                QStringLiteral("الف"), year->year_text());
    EXPECT_EQ(r.notices, (QStringList{messages::year_exists(), messages::no_user_with_password()}));
    EXPECT_EQ(state.fiscal_year, year->year());
    // Four characters, so the form of the year is fine, but there is no such database and the
    // notice is a different one.
    r = change.change_year(QStringLiteral("0001"), 1, QStringLiteral("الف"), QStringLiteral("7777777777"), QString(),
                           QString());
    EXPECT_EQ(r.notices, QStringList{messages::year_missing()});
    r = change.change_year(QString::number(next_year), 1, QStringLiteral("الف"), QStringLiteral("7777777777"),
                           QStringLiteral("الف"), year->year_text());
    ASSERT_TRUE(r.done);
    EXPECT_EQ(state.fiscal_year, next_year);
    // The rights are those stored in the new year; the one from the old year is gone.
    EXPECT_EQ(state.rights, QSet<QString>{QStringLiteral("MENU_STOCK")});
    // Three changes were asked for, and one row is found through the session's connection after
    // the move.
    EXPECT_EQ(
        count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control" WHERE "amal" = ?)"), {QStringLiteral("تغيير")}),
        1);
}

// A user changes his own password and settings here, so the old password has to be right first,
// and each refusal must leave the current one in force.
TEST_P(session_login_flow, own_data_changes_the_password_only_after_the_old_one_verifies) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int me = add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a,
                            {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    add_user(QStringLiteral("رضا"), QStringLiteral("2222222222"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    const audit_actor who{me, QStringLiteral("علي"), a};
    // Handed to save, which sets it to 1 when the message option is on; it starts at 0 so that the
    // change can be seen.
    int flag = 0;
    // Each row breaks one rule. An empty focus means that the refusal leaves the cursor where it
    // is.
    const struct {
        const char* old_pw;
        const char* new1;
        const char* new2;
        const char* focus;
        bool guess;  // a wrong old password, the refusal a guesser meets
    } refused[] = {
        {"0000000000", "3333333333", "3333333333", "password", true},  // old password wrong
        {"1111111111", "3333333333", "4444444444", "", false},         // the two differ: no focus moved
        {"1111111111", "333333333", "333333333", "", false},           // too short: 9 characters
    };
    for (const auto& c : refused) {
        own_data_input in;
        in.old_password = QString::fromLatin1(c.old_pw);
        in.new_password = QString::fromLatin1(c.new1);
        in.new_password_again = QString::fromLatin1(c.new2);
        const auto r = own_data_store::save(*ctx.conn, a, me, in, flag, who);
        ASSERT_TRUE(r.has_value()) << c.new1;
        EXPECT_EQ(r->focus(), QLatin1String(c.focus)) << c.new1;
        // A wrong old password is told apart from typing mistakes in the new one, so a caller can
        // treat it as a failed guess.
        EXPECT_EQ(own_data_store::is_wrong_password(*r), c.guess) << c.new1;
    }
    own_data_input in;
    in.old_password = QStringLiteral("1111111111");
    // Any letters, digits and signs.
    in.new_password = in.new_password_again = QStringLiteral("یک رمز، with signs!");
    // The remaining fields travel in the same save as the password; background is read back below
    // to show that they were stored.
    in.message = true;
    in.background = 3;
    EXPECT_FALSE(own_data_store::save(*ctx.conn, a, me, in, flag, who).has_value());
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(own_data_store::load(*ctx.conn, a, me)->background, 3);
    // The old password must be refused from now on, otherwise the change would have added a
    // password and not replaced it.
    EXPECT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              login_service::user_result::outcome::wrong_password);
    EXPECT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("یک رمز، with signs!"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    // His rows deleted meanwhile, nothing is saved and nothing is said to be: with a new password
    // or with the other fields alone.
    ctx.conn->exec(QStringLiteral(R"(DELETE FROM "carbar" WHERE "serial" = ?)"), {me});
    // The expected text is built from two sentences with two carriage returns between them,
    // exactly as compared.
    const QString gone = QStringLiteral(" اطلاعات كاربر فعال حذف شده است ") + QStringLiteral("\r\r") +
                         QStringLiteral(" امكان تغيير رمز عبور وجود ندارد ");
    // The current password, so the missing rows and not a wrong password are the reason for the
    // refusal.
    in.old_password = QStringLiteral("یک رمز، with signs!");
    for (const bool with_password : {true, false}) {
        // An empty old password asks for no password change, even though the new one is still
        // filled in. The other fields alone must be refused just the same, since an update that
        // matches no row would otherwise look like a success.
        if (!with_password) in.old_password.clear();
        const auto r = own_data_store::save(*ctx.conn, a, me, in, flag, who);
        ASSERT_TRUE(r.has_value()) << with_password;
        EXPECT_EQ(r->message(), gone) << with_password;
    }
}

// The rows mix two users, two companies and three days; the filter takes the days and, if given,
// the user, and never the company.
TEST_P(session_login_flow, activity_rows_are_chosen_by_date_range_and_user_of_any_company) {
    connect();
    // The time text starts with the date, two blanks apart and with a trailing blank, so the range
    // has to be compared on the date part for the last day to count.
    const QString insert =
        QStringLiteral(R"(INSERT INTO "carbar_control" ("datetime", "serial", "name", "amal", "attach", "company")
                                             VALUES (?, ?, '', 'ورود', '', ?))");
    ctx.conn->exec(insert, {QStringLiteral("1403/01/10  08:00:00 "), 1, 1});
    ctx.conn->exec(insert, {QStringLiteral("1403/01/11  09:00:00 "), 2, 2});
    ctx.conn->exec(insert, {QStringLiteral("1403/01/11  07:00:00 "), 1, 2});
    ctx.conn->exec(insert, {QStringLiteral("1403/01/12  07:00:00 "), 1, 1});
    // Both ends of the range belong to it: one row of the first day and two of the second. No user
    // is given, so both users are included.
    db::row_set all =
        carbar_control_rows(*ctx.conn, QStringLiteral("1403/01/10"), QStringLiteral("1403/01/11"), std::nullopt);
    ASSERT_EQ(all.record_count(), 3);
    // The 7 o'clock row was inserted after the 9 o'clock one but comes before it, so the rows are
    // sorted by time and not by insertion.
    EXPECT_EQ(all.value_at(1, QStringLiteral("datetime")).toString(), QStringLiteral("1403/01/11  07:00:00 "));
    // User 1 has one row on each of these two days, one in each company.
    EXPECT_EQ(
        carbar_control_rows(*ctx.conn, QStringLiteral("1403/01/11"), QStringLiteral("1403/01/12"), 1).record_count(),
        2);
    // A range that ends before it starts is empty; the ends are not swapped.
    EXPECT_EQ(carbar_control_rows(*ctx.conn, QStringLiteral("1403/01/12"), QStringLiteral("1403/01/10"), std::nullopt)
                  .record_count(),
              0);
}

// Each area of the program has a table that can hold a company's code, and the user must be told
// which one blocks the delete.
TEST_P(session_login_flow, a_company_in_use_is_named_by_the_exact_text_of_the_area_that_uses_it) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    // The texts are compared character by character, with the outer blanks and the doubled blank
    // in the sale and kharid rows.
    const std::pair<const char*, const char*> areas[] = {
        {"person_carbar_control", " كد شركت در سيستم پرسنلي داراي گردش ميباشد "},
        {"tolid_carbar_control", " كد شركت در سيستم توليد داراي گردش ميباشد "},
        {"hasab_carbar_control", " كد شركت در حسابداري مالي داراي گردش ميباشد "},
        {"nagad_carbar_control", " كد شركت در نقدينگي داراي گردش ميباشد "},
        {"bojeh_carbar_control", " كد شركت در بودجه و اعتبارات داراي گردش ميباشد "},
        {"file_person", " كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد "},
        {"stock_carbar_control", " كد شركت در اسناد انبارداري داراي گردش ميباشد "},
        {"anbar_carbar_control", " كد شركت در اسناد حسابداري انبار داراي گردش ميباشد "},
        {"sale_carbar_control", " كد شركت در اسناد فروش  داراي گردش ميباشد "},
        {"kharid_carbar_control", " كد شركت در اسناد خريد  داراي گردش ميباشد "},
        {"amval_carbar_control", " كد شركت در اسناد اموال داراي گردش ميباشد "},
        {"dabir_carbar_control", " كد شركت در دبيرخانه و پيگيري مكاتبات داراي گردش ميباشد "},
    };
    // Works on one table at a time and empties it again, so the message of one area can't hide
    // behind that of another.
    for (const auto& [table, text] : areas) {
        const QString t = QString::fromUtf8(table);
        // Not each of these tables belongs to the session's own schema. A table with just the
        // company column is enough, since the check asks for nothing else.
        if (!ctx.conn->table_exists(t))
            ctx.conn->exec(QStringLiteral(R"(CREATE TABLE "%1" ("company" SMALLINT))").arg(t));
        ctx.conn->exec(QStringLiteral(R"(INSERT INTO "%1" ("company") VALUES (?))").arg(t), {a});
        EXPECT_EQ(company_store::usage_message(*ctx.conn, a), QString::fromUtf8(text)) << table;
        ctx.conn->exec(QStringLiteral(R"(DELETE FROM "%1")").arg(t));
    }
    // With the tables empty again the company is free, so none of the earlier messages lingers.
    EXPECT_EQ(company_store::usage_message(*ctx.conn, a), QString());
    EXPECT_EQ(company_store::name_missing_message(), QStringLiteral(" نام شركت وارد نشده است .... "));
}

// Groups are numbered from 1 without gaps. A delete moves the later ones down, so a group's code
// is a position and not a lasting identity.
TEST_P(session_login_flow, company_groups_keep_dense_codes_and_block_deleting_a_member) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int b = add_company(QStringLiteral("ب"));
    for (const char* name : {"يك", "دو", "سه"}) {
        company_group g;
        g.name = QString::fromUtf8(name);
        // The blank line between the two members stands for a row of the screen that was left
        // empty.
        g.members = {{QString::number(a), QStringLiteral("الف")},
                     {QString(), QString()},
                     {QString::number(b), QStringLiteral("ب")}};
        // The last argument is the name the group was loaded with, which is empty for a new group.
        ASSERT_FALSE(company_group_store::check_save(*ctx.conn, g, true, QString()).has_value());
        // The null pointer marks a new group. An edit passes the identity of the group it loaded.
        company_group_store::save(*ctx.conn, g, nullptr, {}, session_test::administration_rights());
    }
    // A name any group carries is refused, whichever companies either group holds.
    company_group twin;
    twin.name = QStringLiteral("دو");
    // Tried with each company alone, so a check limited to groups with the same members would be
    // noticed.
    for (const int member : {a, b}) {
        twin.members = {{QString::number(member), QStringLiteral("x")}};
        const auto r = company_group_store::check_save(*ctx.conn, twin, true, QString());
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->focus(), QStringLiteral("mname"));
    }
    // A group without a member line holding a company would be stored as nothing and vanish.
    const std::vector<std::vector<std::pair<QString, QString>>> memberless = {
        {}, {{QString(), QString()}}, {{QStringLiteral(" "), QStringLiteral("الف")}, {QString::number(a), QString()}}};
    // The third set has one line with a name but no code and one with a code but no name; neither
    // counts as a member.
    for (const auto& lines : memberless) {
        company_group g;
        g.serial = 2;
        g.name = QStringLiteral("دو");
        g.members = lines;
        // Checked as an edit under its own old name, so the name passes and the missing member is
        // what is refused.
        const auto r = company_group_store::check_save(*ctx.conn, g, false, QStringLiteral("دو"));
        ASSERT_TRUE(r.has_value()) << lines.size();
        EXPECT_EQ(r->message(), QStringLiteral("شركت وارد نشده است .... ثبت امكان پذير نيست"));
    }
    const auto second = company_group_store::load(*ctx.conn, 2);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->members.size(), 2u);  // the empty line is not stored
    // The two stored lines are numbered 1 and 2. Had the blank line kept its place, the highest
    // number would be 3.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT MAX("radif") FROM "company_collection" WHERE "serial" = 2)")), 2);
    // The company is in all three groups; the message ends with the number of the first.
    EXPECT_EQ(company_store::usage_message(*ctx.conn, a),
              QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه 1"));
    session_test::delete_group(*ctx.conn, 2);
    // Group 3 has moved down into the freed code, and code 3 is empty.
    EXPECT_EQ(company_group_store::load(*ctx.conn, 2)->name, QStringLiteral("سه"));
    EXPECT_FALSE(company_group_store::load(*ctx.conn, 3).has_value());
    // The audit rows name the group's code right after their text.
    const db::row_set audit = ctx.conn->query(
        QStringLiteral(R"(SELECT "amal", "attach" FROM "carbar_control" WHERE "attach" LIKE ? ORDER BY "attach")"),
        {QStringLiteral("%مجموع شركت%")});
    QStringList rows;
    // Joins action and text so that each row can be compared as one string. Sorting by the text
    // alone puts the delete first, whatever the order of events was.
    for (int r = 0; r < audit.record_count(); ++r) rows << audit.value_at(r, 0).toString() + u'|' + audit.value_at(r, 1).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("حذف|تعريف مجموع شركت به شماره2"),
                                 QStringLiteral("درج|تعريف مجموع شركت يا موسسه به شماره1"),
                                 QStringLiteral("درج|تعريف مجموع شركت يا موسسه به شماره2"),
                                 QStringLiteral("درج|تعريف مجموع شركت يا موسسه به شماره3")}));
    // The refusals of a save, with their texts and the box they send the focus to.
    company_group unnamed;
    unnamed.members = {{QString::number(a), QStringLiteral("الف")}};
    // There is no name yet but there is a member, so the refusal must be about the name.
    const auto r1 = company_group_store::check_save(*ctx.conn, unnamed, true, QString());
    ASSERT_TRUE(r1.has_value());
    EXPECT_EQ(r1->message(), QStringLiteral("نام وارد نشده است .... ثبت امكان پذير نيست"));
    EXPECT_EQ(r1->focus(), QStringLiteral("mname"));
    // This name belongs to the group that moved from 3 to 2; it stays taken under its new code.
    unnamed.name = QStringLiteral("سه");
    const auto r2 = company_group_store::check_save(*ctx.conn, unnamed, true, QString());
    ASSERT_TRUE(r2.has_value());
    EXPECT_EQ(r2->message(), QStringLiteral("نام مجموعه قبلا ثبت شده است\n\nامکان ثبت مجموعه با نامهاي تکراري وجود ندارد"));
}

// Two groups of one name, from before names were kept apart: an edit or delete of the group
// loaded finds that group after another user's delete has moved it, never the other of its name.
TEST_P(session_login_flow, a_loaded_group_is_found_again_and_never_mistaken_for_its_namesake) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    const int b = add_company(QStringLiteral("ب"));
    const struct {
        // Code of the group when it was loaded, before the other user's delete.
        int loaded;
        int deleted;  // by another user
        // Code expected after the delete, or no value when the loaded group itself was deleted.
        std::optional<int> now;
    } cases[] = {
        {3, 3, std::nullopt},  // the loaded one is gone: not its namesake 1
        {3, 2, 2},             // moved down past another name
        {3, 1, 2},             // its namesake below is gone: told apart by its members
        {1, 1, std::nullopt},  // gone, and its namesake moved down into its code
        {1, 2, 1},
    };
    for (const auto& c : cases) {
        ctx.conn->exec(QStringLiteral(R"(DELETE FROM "company_collection")"));
        // Groups 1 and 3 share a name and differ in their member, a or b. Group 2 lies between
        // them under another name.
        const std::pair<const char*, int> groups[] = {{"دو", a}, {"سه", a}, {"دو", b}};
        // Written by SQL, since the check on saving refuses a second group of the same name.
        for (int i = 0; i < 3; ++i)
            ctx.conn->exec(
                QStringLiteral(R"(INSERT INTO "company_collection" ("serial", "name", "radif", "attach", "company")
                                  VALUES (?, ?, 0, '', ?))"),
                {i + 1, QString::fromUtf8(groups[i].first), groups[i].second});
        // The identity is taken before the delete, as a screen does when it loads the group.
        const auto loaded = company_group_store::identify(*ctx.conn, *company_group_store::load(*ctx.conn, c.loaded));
        session_test::delete_group(*ctx.conn, c.deleted);
        // In the third case group 1 is deleted, so 2 becomes 1 and 3 becomes 2. The loaded group 3
        // is then found at 2 by its name and its member b. Its old code 3 would find nothing.
        EXPECT_EQ(company_group_store::where_now(*ctx.conn, loaded), c.now) << c.loaded << " " << c.deleted;
    }
}

// An edit or delete of the shown group finds it inside its own transaction, under the lock that
// another user's delete holds while it moves the later groups down: it waits for that delete and
// then acts on the group it loaded, never on the one that moved into its old number.
TEST_P(session_login_flow, an_edit_or_delete_waits_for_another_delete_and_acts_on_the_group_loaded) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    // Empties the table and saves three groups with one member each, so each case starts from
    // codes 1, 2 and 3.
    const auto seed = [&] {
        ctx.conn->exec(QStringLiteral(R"(DELETE FROM "company_collection")"));
        for (const char* name : {"يك", "دو", "سه"}) {
            company_group g;
            g.name = QString::fromUtf8(name);
            g.members = {{QString::number(a), QStringLiteral("الف")}};
            company_group_store::save(*ctx.conn, g, nullptr, {}, session_test::administration_rights());
        }
    };
    // Lists each group as code, name, remark and number of members. An empty remark leaves two
    // blanks in a row, which is why the expected texts have them.
    const auto names = [&] {
        QStringList out;
        for (const group_entry& e : company_group_store::list(*ctx.conn)) {
            const auto g = company_group_store::load(*ctx.conn, e.serial);
            out << QString::number(e.serial) + u' ' + e.name + u' ' + g->attach + u' ' +
                       QString::number(g->members.size());
        }
        return out;
    };
    const struct {
        bool edit;
        // Group 1 is deleted by the other user in both cases, so 2 and 3 move to 1 and 2. The edit
        // then marks the new 1, and the delete removes it, which moves the last group down to 1.
        QStringList after;
    } cases[] = {
        {true, {QStringLiteral("1 دو ويرايش 1"), QStringLiteral("2 سه  1")}},
        {false, {QStringLiteral("1 سه  1")}},
    };
    for (const auto& c : cases) {
        seed();
        company_group shown = *company_group_store::load(*ctx.conn, 2);
        // Taken while the copy still matches what is stored; the remark is changed after it. The
        // identity describes the group as loaded, the copy what it should become.
        const auto loaded = company_group_store::identify(*ctx.conn, shown);
        shown.attach = QStringLiteral("ويرايش");
        // The code that save or remove acted on, or no value when the group was not found.
        std::optional<int> acted;
        // PostgreSQL lets two writers overlap, so there the wait itself can be tested. The other
        // branch runs the same two steps one after the other.
        if (GetParam() == db::backend::postgres) {
            // The other user's delete of group 1 holds its lock until it commits.
            db::transaction other(*ctx.conn);
            session_test::delete_group(*ctx.conn, 1);
            // The edit runs in a thread with a connection of its own. On the shared connection it
            // would belong to the open transaction and would never have to wait.
            runs_beside run(1, [&] {
                auto mine = year->open();
                acted = c.edit ? company_group_store::save(*mine, shown, &loaded, {}, session_test::administration_rights())
                               : company_group_store::remove(*mine, loaded, {}, session_test::administration_rights());
            });
            // Gives the thread time to reach the lock. It must not have finished by then; if it
            // had, it would have acted on the numbering from before the delete.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            EXPECT_EQ(run.finished(), 0);
            // Frees the lock. The waiting edit or delete then looks for its group in the new
            // numbering.
            other.commit();
            for (const QString& e : run.join()) EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        } else {
            // One writer at a time: the delete has ended before the edit begins.
            session_test::delete_group(*ctx.conn, 1);
            // The same calls with the same identity as above, after the delete is complete, so
            // both back-ends must end with the same result.
            acted = c.edit ? company_group_store::save(*ctx.conn, shown, &loaded, {}, session_test::administration_rights())
                           : company_group_store::remove(*ctx.conn, loaded, {}, session_test::administration_rights());
        }
        // The group was loaded as number 2 and is now number 1; 2 would be the group that moved
        // into its old place.
        EXPECT_EQ(acted, 1) << c.edit;
        EXPECT_EQ(names(), c.after) << c.edit;
    }
    // A group deleted meanwhile is neither written nor deleted again: the caller is told.
    seed();
    // The identity belongs to group 2, deleted in the next line, after which the former group 3
    // has its number.
    const auto loaded = company_group_store::identify(*ctx.conn, *company_group_store::load(*ctx.conn, 2));
    session_test::delete_group(*ctx.conn, 2);
    // The contents come from group 1, which still exists, but the identity decides which group is
    // written. Neither group 1 nor the one now at number 2 may be touched, as the list at the end
    // shows.
    company_group gone = *company_group_store::load(*ctx.conn, 1);
    EXPECT_FALSE(company_group_store::save(*ctx.conn, gone, &loaded, {}, session_test::administration_rights()));
    EXPECT_FALSE(company_group_store::remove(*ctx.conn, loaded, {}, session_test::administration_rights()));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("1 يك  1"), QStringLiteral("2 سه  1")}));
}

// The guard is checked inside each write, not just on the menu. A table of writes runs first with
// a needed right missing and then with exactly the needed ones.
TEST_P(session_login_flow, administration_writes_need_their_right_once_a_user_exists) {
    connect();
    // A guard made without rights; it is enough as long as no user exists.
    const rights_guard none;
    // Before the first user nobody can have logged in: the first company and user are written.
    company_record first;
    first.name = QStringLiteral("نخست");
    const int code = company_store::save(*ctx.conn, first, true, {}, none);
    user_input boss = new_user(QStringLiteral("مدير"), QStringLiteral("1234512345"), code,
                               {{QStringLiteral("x"), QStringLiteral("menu_amkan_carbar")}});
    // The last write that passes without rights: from here on there is a user. The serial is kept
    // because the same input is used below as an edit.
    boss.record.serial = user_store::save(*ctx.conn, boss, {}, none);
    boss.is_new = false;
    company_group group;
    group.name = QStringLiteral("گروه");
    group.members = {{QString::number(code), QStringLiteral("نخست")}};
    // Written with full rights, since a user exists by now. The case that deletes a group needs
    // this one as number 1.
    company_group_store::save(*ctx.conn, group, nullptr, {}, session_test::administration_rights());
    company_record second;
    second.name = QStringLiteral("دوم");
    user_input clerk = new_user(QStringLiteral("منشي"), QStringLiteral("5432154321"), code,
                                {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    const struct {
        const char* what;
        QSet<QString> rights;
        // Takes the guard as an argument, so the same write can be tried with several sets of
        // rights.
        std::function<void(const rights_guard&)> write;
    } cases[] = {
        {"new company", {"MENU_AMKAN_COMPANYS"},
         [&](const rights_guard& g) { company_store::save(*ctx.conn, second, true, {}, g); }},
        {"edited company", {"MENU_AMKAN_COMPANYS"},
         [&](const rights_guard& g) {
             // Loaded again on each call, so it edits what is stored at that moment.
             company_record c = *company_store::load(*ctx.conn, code);
             c.tel = QStringLiteral("021");
             company_store::save(*ctx.conn, c, false, {}, g);
         }},
        {"new user", {"MENU_AMKAN_CARBAR"}, [&](const rights_guard& g) { user_store::save(*ctx.conn, clerk, {}, g); }},
        {"edited user", {"MENU_AMKAN_CARBAR"}, [&](const rights_guard& g) { user_store::save(*ctx.conn, boss, {}, g); }},
        {"new group", {"MENU_AMKAN_COMPANY_COLLECTION", "MENU_AMKAN_UPDATEABLE"},
         [&](const rights_guard& g) { company_group_store::save(*ctx.conn, group, nullptr, {}, g); }},
        {"deleted group", {"MENU_AMKAN_COMPANY_COLLECTION", "MENU_AMKAN_UPDATEABLE"},
         [&](const rights_guard& g) {
             // The identity is taken just before the call, so the refusal can't come from a group
             // that was not found.
             company_group_store::remove(*ctx.conn,
                                         company_group_store::identify(*ctx.conn, *company_group_store::load(*ctx.conn, 1)),
                                         {}, g);
         }},
        {"deleted user", {"MENU_AMKAN_CARBAR"},
         [&](const rights_guard& g) { user_store::remove(*ctx.conn, boss.record.serial, boss.record.name, {}, g); }},
        {"deleted company", {"MENU_AMKAN_COMPANYS"},
         [&](const rights_guard& g) { company_store::remove(*ctx.conn, code, {}, g); }},
    };
    // One sum over the four tables: a refused write that left a row anywhere, even in the audit
    // table, changes it.
    const QString rows = QStringLiteral(
        R"(SELECT (SELECT COUNT(*) FROM "company") + (SELECT COUNT(*) FROM "carbar") +
                  (SELECT COUNT(*) FROM "company_collection") + (SELECT COUNT(*) FROM "carbar_control"))");
    // The cases build on each other, so their order matters. The deletes come last, with the
    // company at the very end. The clerk saved by an earlier case remains when the other user is
    // deleted, so there is still a user and the last write is still guarded.
    for (const auto& c : cases) {
        const long long before = count(rows);
        // An edit changes no row count, so the telephone number is remembered to notice a refused
        // edit that was written after all.
        const QString tel = company_store::load(*ctx.conn, code) ? company_store::load(*ctx.conn, code)->tel : QString();
        for (const QString& right : c.rights) {
            // Leaves out one right at a time. A write with two rights is tried twice with one of
            // them, and a write with a single right once with none.
            QSet<QString> short_of = c.rights;
            short_of.remove(right);  // every right of the write is needed
            EXPECT_THROW(c.write(rights_guard(short_of)), refusal) << c.what;
        }
        EXPECT_EQ(count(rows), before) << c.what;
        if (const auto shown = company_store::load(*ctx.conn, code)) {
            EXPECT_EQ(shown->tel, tel) << c.what;
        }
        // Counted after the refused tries, so the difference belongs to the permitted write alone.
        const long long audits = count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control")"));
        EXPECT_NO_THROW(c.write(rights_guard(c.rights))) << c.what;
        // Each permitted write leaves exactly one audit row, including those that also renumber or
        // add rows elsewhere.
        EXPECT_EQ(count(QStringLiteral(R"(SELECT COUNT(*) FROM "carbar_control")")), audits + 1) << c.what;
    }
}

// The lists read at login are kept and shared, and a stamp in a table tells when they are out of
// date. Without a new stamp a change in the data stays unseen.
TEST_P(session_login_flow, a_shared_list_is_read_again_only_when_its_stamp_changes) {
    connect();
    const int a = add_company(QStringLiteral("الف"));
    add_user(QStringLiteral("علي"), QStringLiteral("1111111111"), a, {{QStringLiteral("x"), QStringLiteral("menu_sale")}});
    // This warehouse is there before the login and is the one its list holds.
    ctx.conn->exec(
        QStringLiteral(R"(INSERT INTO "stock_stock" ("serial", "company", "name") VALUES (1, ?, 'انبار 1'))"), {a});
    ASSERT_EQ(service->user_step(QStringLiteral("علي"), QStringLiteral("1111111111"), a, QString()).what,
              login_service::user_result::outcome::logged_in);
    // A warehouse added behind the session's back: the list is the one the login read.
    ctx.conn->exec(
        QStringLiteral(R"(INSERT INTO "stock_stock" ("serial", "company", "name") VALUES (2, ?, 'انبار 2'))"), {a});
    lookup_lists& lists = ctx.lookups.lists();
    const QString stock = QStringLiteral("list_stock");
    // The table has two warehouses by now; a single row shows that the kept list was used.
    EXPECT_EQ(lists.rows(*ctx.conn, a, stock).record_count(), 1);
    // Even a newly made object gets one row, so the list is shared by the users of the connection
    // and not held by the single object.
    EXPECT_EQ(lookup_lists().rows(*ctx.conn, a, stock).record_count(), 1) << "a screen's copy of the login's list";
    // refresh compares stamps, not contents. No stamp has changed, so it reads nothing and answers
    // false.
    EXPECT_FALSE(lists.refresh(*ctx.conn, a, stock));
    EXPECT_EQ(lists.rows(*ctx.conn, a, stock).record_count(), 1);
    // Does what a writer of warehouses has to do for others to notice: sets the time for the table
    // in this company. The stamp is named "stock", the list that depends on it "list_stock".
    ctx.conn->exec(
        QStringLiteral(R"(INSERT INTO "tables_status" ("table_name", "company", "date_time") VALUES ('stock', ?, ?))"),
        {a, QDateTime(QDate(2024, 3, 20), QTime(10, 0))});
    EXPECT_TRUE(lists.refresh(*ctx.conn, a, stock));
    EXPECT_EQ(lists.rows(*ctx.conn, a, stock).record_count(), 2);
    // The stamp kept with the list is the one now in the database. If the old one were kept, each
    // later refresh would read the list again.
    EXPECT_EQ(session_lists::of(*ctx.conn).stamp(QStringLiteral("stock")),
              get_table_status_time(*ctx.conn, QStringLiteral("stock"), a));
    // The new stamp has been taken over, so asking again reads nothing.
    EXPECT_FALSE(lists.refresh(*ctx.conn, a, stock));
}

// Creates each fixture test once for each back-end, with the back-end in the test's name. The
// PostgreSQL ones are listed without a cluster too and are skipped in SetUp.
INSTANTIATE_TEST_SUITE_P(db, session_login_flow, testing::Values(db::backend::sqlite, db::backend::postgres),
                         test_db::backend_label);

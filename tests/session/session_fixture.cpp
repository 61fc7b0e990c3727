/*
 * Builds the database a login test runs against. A year_database creates or claims a fiscal year
 * on SQLite or PostgreSQL, writes the configuration that leads the login to it, and hands out
 * connections to it. Its tables are not made at that point: they come from the schema runner,
 * which install_fixture_schema points at create_session_tables, so the runner has to be installed
 * before a sign-in that relies on these tables. delete_group stands in for a second user changing
 * data behind an open screen.
 */
#include "session_fixture.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <stdexcept>

#include "platform/db/db_settings.h"
#include "session/company_group_store.h"
#include "session/password_protection.h"
#include "session/schema_seam.h"

namespace session_test {

// Can run again on the same database, since IF NOT EXISTS skips a table that is present. It also
// leaves such a table's columns as they are, so a changed definition shows only in a fresh
// database.
void create_session_tables(db::connection& conn) {
    // No table declares a key or a unique column, so the database accepts repeated serials. carbar
    // depends on that: a user has one row per right, all under one serial, 442 of them when
    // everything is marked. Its "attach" is NOT NULL without a default, so an insert has to name
    // it.
    const QStringList ddl = {
        R"(CREATE TABLE IF NOT EXISTS "company" ("serial" INTEGER, "name" VARCHAR(50), "attach" VARCHAR(1000) DEFAULT '',
           "description1" VARCHAR(50) DEFAULT '', "description2" VARCHAR(50) DEFAULT '', "description3" VARCHAR(50) DEFAULT '',
           "arm" VARCHAR(50) DEFAULT '', "moein" VARCHAR(10) DEFAULT '', "taf" VARCHAR(10) DEFAULT '',
           "file_person" VARCHAR(10) DEFAULT '' NOT NULL, "economy" VARCHAR(50) DEFAULT '' NOT NULL,
           "activity" VARCHAR(50) DEFAULT '' NOT NULL, "address" VARCHAR(100) DEFAULT '' NOT NULL,
           "sabat" VARCHAR(50) DEFAULT '' NOT NULL, "tel" VARCHAR(50) DEFAULT '' NOT NULL, "fax" VARCHAR(50) DEFAULT '' NOT NULL,
           "ostan" VARCHAR(50) DEFAULT '' NOT NULL, "city" VARCHAR(50) DEFAULT '' NOT NULL,
           "cityastan" VARCHAR(50) DEFAULT '' NOT NULL, "post" VARCHAR(50) DEFAULT '' NOT NULL,
           "shenaseh" VARCHAR(50) DEFAULT '' NOT NULL, "nagash" VARCHAR(50) DEFAULT '' NOT NULL))",
        R"(CREATE TABLE IF NOT EXISTS "carbar" ("serial" INTEGER, "active" SMALLINT DEFAULT 0, "company" SMALLINT,
           "name" VARCHAR(50), "pass_word" VARCHAR(200), "radif" INTEGER, "attach" VARCHAR(1000) NOT NULL, "supervisor" SMALLINT,
           "name_ability" VARCHAR(100), "menu_ability" VARCHAR(50), "layout_report" VARCHAR(250), "layout_print" VARCHAR(250),
           "backup_place" VARCHAR(250), "export_place" VARCHAR(250), "message" SMALLINT DEFAULT 1, "background" INTEGER DEFAULT 0,
           "background_set" INTEGER DEFAULT 0, "zarib_resize" INTEGER DEFAULT 25, "computer_name" VARCHAR(50) DEFAULT '',
           "mail_display_name" VARCHAR(100) DEFAULT '' NOT NULL, "mail_user_name" VARCHAR(100) DEFAULT '' NOT NULL,
           "mail_pass_word" VARCHAR(100) DEFAULT '' NOT NULL, "mail_server" VARCHAR(100) DEFAULT '' NOT NULL,
           "mail_address" VARCHAR(100) DEFAULT '' NOT NULL, "mail_port" VARCHAR(100) DEFAULT '' NOT NULL,
           "mail_ssl" BIGINT DEFAULT 0 NOT NULL, "mail_file_attach1" VARCHAR(200) DEFAULT '' NOT NULL,
           "mail_file_attach2" VARCHAR(200) DEFAULT '' NOT NULL, "mail_file_attach3" VARCHAR(200) DEFAULT '' NOT NULL,
           "mail_subject" VARCHAR(200) DEFAULT '' NOT NULL, "mail_body" TEXT DEFAULT '' NOT NULL,
           "dashbord" INTEGER DEFAULT 0 NOT NULL))",
        R"(CREATE TABLE IF NOT EXISTS "carbar_report" ("serial" INTEGER, "company" SMALLINT, "name_report" VARCHAR(100),
           "pass_word" VARCHAR(200), "name_latin" VARCHAR(50), "radif" BIGINT))",
        R"(CREATE TABLE IF NOT EXISTS "carbar_login_fail" ("company" INTEGER DEFAULT 0 NOT NULL,
           "name" VARCHAR(50) DEFAULT '' NOT NULL, "fails" INTEGER DEFAULT 0 NOT NULL, "last_fail" BIGINT DEFAULT 0 NOT NULL))",
        R"(CREATE TABLE IF NOT EXISTS "carbar_control" ("datetime" VARCHAR(30), "name" VARCHAR(50), "company" SMALLINT,
           "attach" VARCHAR(500), "amal" VARCHAR(20), "serial" INTEGER, "farsi_saz" VARCHAR(20) DEFAULT '' NOT NULL,
           "computer_name" VARCHAR(50) DEFAULT '', "computer_ip" VARCHAR(50) DEFAULT ''))",
        R"(CREATE TABLE IF NOT EXISTS "tables_status" ("table_name" VARCHAR(50), "company" SMALLINT, "date_time" TIMESTAMP))",
        R"(CREATE TABLE IF NOT EXISTS "dabir_adari" ("company" SMALLINT, "name" VARCHAR(50), "alarm_time" INTEGER DEFAULT 0,
           "alarm_all" SMALLINT DEFAULT 0, "alarm_fori" SMALLINT DEFAULT 0))",
        R"(CREATE TABLE IF NOT EXISTS "printer_driver" ("printer_no_form" INTEGER, "printer_no_paper" INTEGER,
           "printer_topmargin" INTEGER, "printer_bottommargin" INTEGER, "printer_leftmargin" INTEGER, "printer_rightmargin" INTEGER,
           "printer_height" INTEGER, "printer_width" INTEGER, "report_name" VARCHAR(50) DEFAULT '' NOT NULL,
           "carbar_name" VARCHAR(50) DEFAULT '' NOT NULL, "print_date_time" INTEGER, "company" SMALLINT))",
        R"(CREATE TABLE IF NOT EXISTS "company_collection" ("serial" INTEGER, "name" VARCHAR(30), "radif" BIGINT DEFAULT 0,
           "attach" VARCHAR(1000) DEFAULT '', "company" SMALLINT))",
        R"(CREATE TABLE IF NOT EXISTS "sale_carbar_control" ("serial" INTEGER, "company" SMALLINT, "datetime" VARCHAR(30)))",
        R"(CREATE TABLE IF NOT EXISTS "stock_stock" ("serial" INTEGER, "company" SMALLINT, "name" VARCHAR(50)))",
    };
    for (const QString& s : ddl) conn.exec(s);
    // The setup tables share one shape, so a single template serves them all. The name is put in
    // by arg() because SQL takes no bound parameter for a table name. A row inserted with its
    // company alone gets active 0.
    for (const char* t : {"hasab_setup", "bojeh_setup", "nagad_setup", "stock_setup", "anbar_setup", "kharid_setup",
                          "sale_setup", "tolid_setup", "gharar_setup", "amval_setup", "dabir_setup", "person_setup"})
        conn.exec(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "%1" ("company" SMALLINT, "active" SMALLINT DEFAULT 0))")
                      .arg(QString::fromLatin1(t)));
}

void install_fixture_schema() {
    // Tests sign in many times: the derivation of the stored passwords runs with fewer rounds.
    session::lower_password_iterations_for_tests(1000);
    // The lambda captures nothing, so it can be kept and called after this function has returned.
    // The caller kind and the number passed in are ignored: each run creates the same tables and
    // reports a default outcome.
    session::set_schema_runner([](db::connection& c, session::schema_caller, int) {
        create_session_tables(c);
        return session::schema_outcome{};
    });
}

year_database::year_database(db::backend kind) : kind_(kind) {
    // Without a cluster the object stays empty: year() is 0 and there is nothing for the
    // destructor to drop. Tests check postgres_available() themselves and skip before they open a
    // connection.
    if (kind == db::backend::postgres && !test_db::postgres_available()) return;
    year_ = add_year();
}

// Only the constructor stores the result in year_. A later call adds a year to the same server,
// while open(), year_text() and SERVER.txt stay with the first one.
int year_database::add_year() {
    if (kind_ == db::backend::sqlite) {
        // Counts up from the years already made: the first is 1403, the second 1404.
        const int y = 1403 + int(years_.size());
        db::connection_params p;
        p.folder = data_.path();
        p.create_if_missing = true;
        // Opened only to bring the file into being; the returned connection is dropped at once.
        // The year is recorded after this, so an open that throws leaves no entry in years_.
        db::connection::open(p.for_year(y));
        years_.push_back(y);
        return y;
    }
    // On the shared cluster a year held for this test alone, past those of today's calendar,
    // which the walk's database takes.
    const int y = test_db::claim_years(1);
    years_.push_back(y);
    return y;
}

year_database::~year_database() {
    // SQLite files need no step here, as they lie in data_, which QTemporaryDir removes with its
    // contents.
    if (kind_ != db::backend::postgres) return;
    for (int y : years_) {
        // An exception leaving a destructor would end the whole test run. The try stands inside
        // the loop so that one year failing to drop does not keep the others from being dropped.
        try {
            test_db::drop_years(y, 1);
        } catch (...) {
        }
    }
}

QString year_database::server_name() const {
    if (kind_ == db::backend::sqlite) return data_.path();
    const db::connection_params p = test_db::postgres_server();
    return p.host + QLatin1Char(':') + QString::number(p.port);
}

void year_database::write_config() const {
    // Only PostgreSQL needs credentials; they go to a file of their own, apart from the server
    // name and year.
    if (kind_ == db::backend::postgres) {
        const db::connection_params p = test_db::postgres_server();
        db::db_settings s;
        s.login = p.login;
        s.password = p.password;
        s.port = p.port;
        db::save_db_settings(program_folder(), s);
    }
    // WriteOnly truncates, so a second call replaces the file, including one a test has rewritten.
    // The stream is destroyed before the file object, which flushes the three lines before the
    // file closes.
    QFile f(QDir(program_folder()).filePath(QStringLiteral("SERVER.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&f);
        out << server_name() << '\n' << year_text() << '\n' << "30" << '\n';
    }
}

// Each call gives a new connection owned by the caller, so a test can hold several to the same
// year, as separate users would.
std::unique_ptr<db::connection> year_database::open() const {
    db::connection_params p;
    if (kind_ == db::backend::sqlite) {
        p.folder = data_.path();
    } else {
        p = test_db::postgres_server();
    }
    return db::connection::open(p.for_year(year_));
}

void delete_group(db::connection& conn, int serial) {
    const auto g = session::company_group_store::load(conn, serial);
    // Throwing makes a wrong serial fail the test here, rather than letting it go on with nothing
    // deleted.
    if (!g) throw std::runtime_error("no such group");
    // Passes administrator rights of its own, so the delete does not depend on the rights of the
    // session under test.
    session::company_group_store::remove(conn, session::company_group_store::identify(conn, *g), {},
                                         administration_rights());
}

}  // namespace session_test

#include "schema/admin/maintenance_store.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <tuple>

#include "admin_fixture.h"
#include "library/session_state.h"
#include "library/help_store.h"
#include "library/refusal.h"
#include "schema/admin/help_installation.h"
#include "schema/admin/service_code.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "session/audit_log.h"
#include "session/server_roles.h"
#include "test_db.h"

using namespace schema::admin;

namespace {

const session::audit_actor admin{7, QStringLiteral("مدير"), 1};
const rights_guard administrator({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
const rights_guard backup_right({QStringLiteral("MENU_AMKAN_BACKUP")});

using admin_fixture::make_tables;

int count(db::connection& c, const QString& sql, const db::binds& b = {}) {
    return c.scalar(sql, b).toInt();
}

class maintenance_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        make_tables(conn());
    }
};

}  // namespace

// The reporting login's password written in clear into maintenance.ini is read once and left
// there sealed under the installation's key; the sealed form reads back the same password.
TEST(maintenance_rules, the_reporting_password_is_kept_sealed) {
    QTemporaryDir program;
    const QString path = program.filePath(QStringLiteral("maintenance.ini"));
    EXPECT_EQ(reporting_password(program.path()), QString()) << "no file, no password";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nreporting_password=view-Pass 42\n");
    }
    EXPECT_EQ(reporting_password(program.path()), QStringLiteral("view-Pass 42"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray kept = f.readAll();
    EXPECT_FALSE(kept.contains("view-Pass 42")) << kept.constData();
    EXPECT_TRUE(kept.contains("zsec")) << kept.constData();
    EXPECT_EQ(reporting_password(program.path()), QStringLiteral("view-Pass 42"));
}

TEST(maintenance_rules, weekday_names_and_numbers) {
    EXPECT_EQ(weekday_names().size(), 7);
    EXPECT_EQ(weekday_number(QStringLiteral("جمعه")), 7);
    EXPECT_EQ(weekday_number(QStringLiteral("دو شنبه")), 3);
    EXPECT_EQ(weekday_number(QStringLiteral("چیزی")), 1);
    for (int bad : {0, 8, -1}) EXPECT_EQ(weekday_name(bad), QStringLiteral("شنبه"));
    EXPECT_EQ(weekday_name(2), QStringLiteral("يکشنبه"));
}

TEST_P(maintenance_store_test, settings_of_main_setup_and_the_users_zoom) {
    write_first_day_year(conn(), 5);
    EXPECT_EQ(read_first_day_year(conn()), 5);
    write_backup_hour(conn(), backup_right, QStringLiteral("14"));
    EXPECT_EQ(read_backup_hour(conn()), QStringLiteral("14"));
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM main_setup")), 1);

    for (int right = 0; right < 3; ++right)
        conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, menu_ability) VALUES (7, 1, ?)"), {right});
    conn().exec(QStringLiteral("INSERT INTO carbar (serial, company, menu_ability) VALUES (8, 1, 'x')"));
    write_zoom(conn(), 7, 50);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar WHERE zarib_resize = 50")), 3);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT zarib_resize FROM carbar WHERE serial = 8")), 25);
}

// The backup hour refuses a user without the backup right and the purge one without an
// administration right, and they change nothing; the first weekday is set by anyone.
TEST_P(maintenance_store_test, settings_and_purge_need_an_administration_right) {
    write_first_day_year(conn(), 3);
    write_backup_hour(conn(), backup_right, QStringLiteral("9"));
    conn().exec(QStringLiteral("INSERT INTO zavlin_sanad_save (serial, company) VALUES (1, 1)"));
    const rights_guard clerk({QStringLiteral("MENU_AMKAN_BACKUP"), QStringLiteral("MENU_SALE_UPDATEABLE")});
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"backup hour without the backup right",
         [&] { write_backup_hour(conn(), administrator, QStringLiteral("14")); }},
        {"purge", [&] { purge_action_logs(conn(), clerk, admin); }},
        {"purge with no rights at all", [&] { purge_action_logs(conn(), rights_guard(), admin); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral(" امکان دسترسي نداريد "));
        }
        EXPECT_EQ(read_first_day_year(conn()), 3);
        EXPECT_EQ(read_backup_hour(conn()), QStringLiteral("9"));
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM zavlin_sanad_save")), 1);
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control")), 0);
    }
    // The backup right alone will do for the hour.
    write_backup_hour(conn(), clerk, QStringLiteral("6"));
    EXPECT_EQ(read_backup_hour(conn()), QStringLiteral("6"));
}

// The purge's question speaks of every company of the fiscal year: the logs of all of them go.
TEST_P(maintenance_store_test, purge_empties_the_action_logs_of_every_company_and_is_audited) {
    for (const QString& t : action_log_tables())
        for (int company : {1, 2, 3})
            conn().exec(QStringLiteral("INSERT INTO %1 (serial, company) VALUES (1, ?)").arg(t), {company});
    conn().exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1)"));
    purge_action_logs(conn(), administrator, admin);
    for (const QString& t : action_log_tables())
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM %1").arg(t)), 0) << t.toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE serial = 7 AND amal = ?"),
                    {QStringLiteral("حذف")}),
              1);
}

// On a server whose users sign in by roles of their own, a login may remove no other company's
// log rows (most log tables take only new rows from a clerk, those that follow their documents
// lose rows only with a renumbering of his own company): the purge is the server's. An
// administrator's login empties every company's rows of the log tables there are; a clerk whose
// client claims the right anyway is refused by the server with nothing removed and no audit row.
TEST_P(maintenance_store_test, purge_under_the_users_own_server_logins_is_the_servers_for_an_administrator) {
    if (kind() != db::backend::postgres) return;  // users' own server logins are PostgreSQL's
    namespace roles = session::server_roles;
    db::connection& a = conn();
    // A log that follows its documents (a clerk may delete his company's rows there when renumbering).
    a.exec(QStringLiteral("ALTER TABLE zavlin_sanad_save ADD COLUMN sanad int"));
    a.exec(QStringLiteral("DROP TABLE file_sanad_save"));
    QStringList logs = action_log_tables();
    logs.removeAll(QStringLiteral("file_sanad_save"));
    for (const QString& t : logs)
        for (int company : {1, 2, 3})
            a.exec(QStringLiteral("INSERT INTO %1 (serial, company) VALUES (1, ?)").arg(t), {company});
    a.exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1), ('2', 2)"));
    admin_fixture::own_logins logins(a);
    const auto rows = [&](const QString& t) { return count(a, QStringLiteral("SELECT count(*) FROM %1").arg(t)); };
    const auto audits = [&] {
        return count(a, QStringLiteral("SELECT count(*) FROM carbar_control WHERE amal = ?"), {QStringLiteral("حذف")});
    };

    {
        auto c = logins.clerk();
        ASSERT_TRUE(roles::signs_in_by_user_role(*c));
        try {
            purge_action_logs(*c, administrator, {2, logins.clerk_name(), 1});
            ADD_FAILURE() << "purged by a clerk";
        } catch (const refusal& r) {
            EXPECT_EQ(r.message(), QStringLiteral(" امکان دسترسي نداريد "));
        }
        EXPECT_THROW(c->exec(QStringLiteral("SELECT zavlin_purge_action_logs()")), db::db_error);
    }
    for (const QString& t : logs) EXPECT_EQ(rows(t), 3) << t.toStdString();
    EXPECT_EQ(audits(), 0);

    {
        auto c = logins.chief();
        ASSERT_TRUE(roles::signs_in_by_user_role(*c));
        purge_action_logs(*c, administrator, {1, logins.chief_name(), 1});
    }
    for (const QString& t : logs) EXPECT_EQ(rows(t), 0) << t.toStdString();
    EXPECT_EQ(rows(QStringLiteral("file_person")), 2);
    EXPECT_EQ(rows(QStringLiteral("carbar")), 5);
    EXPECT_EQ(count(a, QStringLiteral("SELECT count(*) FROM carbar_control WHERE serial = 1 AND company = 1 AND amal = ?"),
                    {QStringLiteral("حذف")}),
              1);
    EXPECT_EQ(audits(), 1);
}

TEST_P(maintenance_store_test, letter_forms_change_only_text_and_clear_the_keyboard_checks_of_the_company) {
    const QString arabic = QStringLiteral("علي كاظمي");   // Arabic yeh and kaf
    const QString persian = QStringLiteral("علی کاظمی");  // Persian yeh and keheh
    const QString mixed = QStringLiteral("علی كاظمي");
    conn().exec(
        QStringLiteral("INSERT INTO file_person (code, name, remark, amount, company) VALUES ('1', ?, ?, 12.5, 1)"),
        {arabic, mixed});
    conn().exec(QStringLiteral(
        "INSERT INTO file_person (code, name, remark, amount, company) VALUES ('2', 'plain', NULL, 3, 1)"));
    conn().exec(QStringLiteral("INSERT INTO carbar_control (company, farsi_saz) VALUES (1, 'ک'), (2, 'ك')"));

    convert_letters(conn(), false, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM file_person WHERE code = '1'")).toString(), persian);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT remark FROM file_person WHERE code = '1'")).toString(), persian);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT remark FROM file_person WHERE code = '2'")).isNull());
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 1 AND amal IS NULL"))
                  .toString(),
              QString());
    // Another company's check result is converted like any text, but kept.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 2")).toString(),
              QStringLiteral("ک"));

    // Removing and then applying the effect leaves every yeh and kaf in the Arabic form.
    convert_letters(conn(), true, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM file_person WHERE code = '1'")).toString(), arabic);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT remark FROM file_person WHERE code = '1'")).toString(), arabic);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT amount FROM file_person WHERE code = '1'")).toDouble(), 12.5);
    // The conversions write no audit row of their own.
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control")), 2);
}

TEST_P(maintenance_store_test, tabs_are_removed_from_every_text_column) {
    conn().exec(QStringLiteral("INSERT INTO file_person (code, name, remark, company) VALUES (?, ?, ?, 1)"),
                {QStringLiteral("1\t"), QStringLiteral("\tنام\tکامل"), QStringLiteral("بدون")});
    EXPECT_EQ(remove_tabs(conn()), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control")), 0);  // no audit row
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM file_person")).toString(), QStringLiteral("نامکامل"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT code FROM file_person")).toString(), QStringLiteral("1"));
}

TEST_P(maintenance_store_test, typed_command_changes_rows_in_one_unit_with_its_audit_row) {
    conn().exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1), ('2', 1), ('3', 2)"));
    const QString select = QStringLiteral("SELECT * FROM file_person WHERE company = 1");
    EXPECT_EQ(run_typed_command(conn(), administrator, QStringLiteral("  ") + select + QStringLiteral(" "), admin), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach = ?"), {select}), 1);

    // A statement that changes rows runs and answers their count, with its audit row.
    const QString update = QStringLiteral("UPDATE file_person SET name = 'x' WHERE company = 1");
    EXPECT_EQ(run_typed_command(conn(), administrator, update, admin), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person WHERE name = 'x'")), 2);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach = ?"), {update}), 1);
    EXPECT_EQ(run_typed_command(conn(), administrator, QStringLiteral("DELETE FROM file_person WHERE code = '3'"), admin),
              1);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person")), 2);
    // A statement cannot take away its own audit row: the row is written after it.
    const QString erase = QStringLiteral("DELETE FROM carbar_control WHERE attach LIKE 'DELETE FROM carbar%'");
    run_typed_command(conn(), administrator, erase, admin);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach = ?"), {erase}), 1);

    // What ends or steps out of the statement's transaction, changes the session, attaches a file
    // or copies between the server's files and the database is refused before it runs.
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("copy.sqlite"));
    std::vector<QString> refused = {
        QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVEPOINT typed"),
        // A temporary table of the audit table's name would take the audit rows, a trigger on it
        // would act on them.
        QStringLiteral("CREATE TEMP TABLE carbar_control AS SELECT * FROM carbar_control WHERE 1 = 0"),
    };
    if (kind() == db::backend::postgres) {
        refused.push_back(QStringLiteral("COPY (SELECT 1) TO PROGRAM 'true'"));
        refused.push_back(QStringLiteral(" -- a remark\n  copy file_person FROM '/etc/hostname'"));
        refused.push_back(QStringLiteral("SET search_path = pg_catalog"));
        refused.push_back(QStringLiteral("/* x */ RESET ALL"));
        refused.push_back(QStringLiteral("; COMMIT"));
        refused.push_back(QStringLiteral("/* a /* nested */ remark */ SET search_path = pg_temp, public"));
        refused.push_back(QStringLiteral("SELECT set_config('search_path', 'pg_temp, public', false)"));
        refused.push_back(QStringLiteral("DEALLOCATE ALL"));
        refused.push_back(QStringLiteral("CREATE RULE swallow AS ON INSERT TO carbar_control DO INSTEAD NOTHING"));
        // A schema of the login's name ahead of the program's tables in the search path.
        refused.push_back(QStringLiteral("CREATE SCHEMA AUTHORIZATION CURRENT_USER"));
        // Settings changed from inside a call, and a lock held past the statement.
        refused.push_back(QStringLiteral("SELECT set_config('default_transaction_read_only', 'on', false)"));
        refused.push_back(QStringLiteral("SELECT set_config('TimeZone', 'Pacific/Apia', false)"));
        refused.push_back(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    } else {
        refused.push_back(QStringLiteral("CREATE TRIGGER swallow BEFORE INSERT ON carbar_control BEGIN SELECT RAISE(IGNORE); END"));
        refused.push_back(QStringLiteral("ATTACH DATABASE '%1' AS other").arg(copy));
        refused.push_back(QStringLiteral("VACUUM INTO '%1'").arg(copy));
        refused.push_back(QStringLiteral("PRAGMA writable_schema = 1"));
        refused.push_back(QStringLiteral("SELECT load_extension('x')"));
    }
    for (const QString& sql : refused) {
        SCOPED_TRACE(sql.toStdString());
        const int failed = count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach LIKE ?"),
                                 {QStringLiteral("ناموفق: %")});
        EXPECT_THROW(run_typed_command(conn(), administrator, sql, admin), db::db_error);
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach LIKE ?"),
                        {QStringLiteral("ناموفق: %")}),
                  failed + 1);
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    if (kind() == db::backend::postgres) {
        // The refused lock is not kept either.
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")), 0);
        // A trigger swapped for another, or its function rewritten, is a change though the count
        // of triggers stays the same.
        conn().exec(QStringLiteral("CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$"));
        conn().exec(QStringLiteral(
            "CREATE TRIGGER kept BEFORE INSERT ON carbar_control FOR EACH ROW EXECUTE FUNCTION keep_row()"));
        for (const QString& sql :
             {QStringLiteral("DO $$BEGIN DROP TRIGGER kept ON carbar_control; CREATE TRIGGER other BEFORE INSERT ON "
                             "carbar_control FOR EACH ROW EXECUTE FUNCTION keep_row(); END$$"),
              QStringLiteral("CREATE OR REPLACE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$BEGIN RETURN NULL; END$$")}) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_THROW(run_typed_command(conn(), administrator, sql, admin), db::db_error);
        }
        EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgname = 'kept'")), 1);
        conn().exec(QStringLiteral("DROP TRIGGER kept ON carbar_control"));
        conn().exec(QStringLiteral("DROP FUNCTION keep_row()"));
    }

    // One statement at a time: a second one after ";" never runs.
    EXPECT_THROW(run_typed_command(conn(), administrator, QStringLiteral("SELECT 1; DELETE FROM file_person"), admin),
                 db::db_error);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person")), 2);

    EXPECT_THROW(run_typed_command(conn(), administrator, QStringLiteral("SELECT a FROM no_such_table"), admin),
                 db::db_error);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach LIKE ?"),
                    {QStringLiteral("ناموفق%no_such_table%")}),
              1);
    // A password in a typed statement never reaches the audit table.
    EXPECT_THROW(
        run_typed_command(conn(), administrator, QStringLiteral("ALTER ROLE nobody_here PASSWORD 'secret1'"), admin),
        db::db_error);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE attach LIKE '%secret1%'")), 0);
    // Without an administration right nothing runs and nothing is written.
    const int audited = count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control"));
    EXPECT_THROW(run_typed_command(conn(), rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}), select, admin),
                 refusal);
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control")), audited);
    // The connection is usable afterwards, and writes as before outside the typed command.
    conn().exec(QStringLiteral("UPDATE file_person SET name = 'y' WHERE company = 1"));
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM file_person WHERE name = 'y'")), 2);
}

// The audit rows keep what ran: no remark can push it out of the row or pass for a password, and
// a statement longer than the log's text takes as many rows as it needs.
TEST_P(maintenance_store_test, typed_command_audit_rows_keep_what_ran) {
    const auto attaches = [this] {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT attach FROM carbar_control"));
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    conn().exec(QStringLiteral("DELETE FROM carbar_control"));
    run_typed_command(conn(), administrator,
                      QStringLiteral("DELETE /* PASSWORD ' */ FROM file_person /* ' */ WHERE code = 'a -- b'"), admin);
    run_typed_command(conn(), administrator,
                      QStringLiteral("-- ") + QString(600, QLatin1Char('x')) +
                          QStringLiteral("\n  UPDATE file_person\n\tSET name = '  two  blanks '  WHERE code = 'z'"),
                      admin);
    const QString literal(1100, QLatin1Char('q'));
    const QString long_select = QStringLiteral("SELECT '%1' AS w").arg(literal);
    run_typed_command(conn(), administrator, long_select, admin);
    QStringList expected = {QStringLiteral("DELETE FROM file_person WHERE code = 'a -- b'"),
                            QStringLiteral("UPDATE file_person SET name = '  two  blanks ' WHERE code = 'z'"),
                            long_select.left(500), long_select.mid(500, 500), long_select.mid(1000)};
    if (kind() == db::backend::postgres) {
        // A backslash-escaped quote in the server's E'...' literal ends nothing: what follows it is
        // still the literal, and the remark after it is one.
        run_typed_command(conn(), administrator,
                          QStringLiteral("UPDATE file_person SET name = E'x\\' /*', code = '' WHERE 1 = 1 -- */ WHERE code = 'z'"),
                          admin);
        expected << QStringLiteral("UPDATE file_person SET name = E'x\\' /*', code = '' WHERE 1 = 1");
    }
    QStringList rows = attaches();
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
}

TEST_P(maintenance_store_test, row_counts_of_every_table_in_name_order) {
    conn().exec(QStringLiteral("INSERT INTO file_person (code, company) VALUES ('1', 1), ('2', 1)"));
    const auto counts = table_row_counts(conn());
    QStringList names;
    for (const auto& t : counts) names << t.table;
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.count(QStringLiteral("file_person")), 1);
    for (const auto& t : counts) {
        EXPECT_TRUE(t.error.isEmpty());
        if (t.table == QStringLiteral("file_person")) {
            EXPECT_EQ(t.rows, 2);
        } else if (t.table == QStringLiteral("main_setup")) {
            EXPECT_EQ(t.rows, 1);
        }
    }
}

TEST_P(maintenance_store_test, service_code_needs_an_administrator_and_locks_after_wrong_tries) {
    QTemporaryDir folder;
    service_code code(folder.path());
    service_code::reset_attempts();
    session_state s;
    s.user_serial = 7;
    s.company = 1;

    EXPECT_EQ(code.check(QStringLiteral("5938617"), s, &conn()), service_code_result::no_right);
    s.rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    EXPECT_EQ(code.check(QStringLiteral("5938617"), s, &conn()), service_code_result::accepted);

    ASSERT_TRUE(code.set_code(QStringLiteral("1234567")));
    QFile ini(code.settings_path());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("1234567"));
    EXPECT_EQ(code.check(QStringLiteral("5938617"), s, &conn()), service_code_result::wrong);
    EXPECT_EQ(code.check(QStringLiteral("1234567"), s, &conn()), service_code_result::accepted);

    for (int i = 0; i < service_code::max_attempts; ++i) code.check(QStringLiteral("0000000"), s, &conn());
    EXPECT_EQ(code.check(QStringLiteral("1234567"), s, &conn()), service_code_result::locked);
    // Every try is audited, never with the typed text.
    EXPECT_EQ(count(conn(), QStringLiteral("SELECT count(*) FROM carbar_control WHERE amal = ?"),
                    {QStringLiteral("کد خدمات")}),
              4 + service_code::max_attempts + 1);
    EXPECT_EQ(
        count(conn(),
              QStringLiteral(
                  "SELECT count(*) FROM carbar_control WHERE attach LIKE '%1234567%' OR attach LIKE '%5938617%'")),
        0);
    service_code::reset_attempts();
}

ZAVLIN_BOTH_BACKENDS(maintenance_store_test);

TEST_P(maintenance_store_test, returned_lines_move_into_new_returns_numbered_after_the_last) {
    db::connection& c = conn();
    c.exec_script(QStringLiteral(
        "CREATE TABLE sale_book (serial bigint, person varchar(10), in_out char(20) DEFAULT '', no_sanad numeric(1), "
        "hasab bigint DEFAULT 0, final numeric(1) DEFAULT 0, hasab_return bigint NOT NULL DEFAULT 0, batel int DEFAULT "
        "0, "
        "by_pass int DEFAULT 0, company int, sum_amount numeric(15,2) NOT NULL DEFAULT 0, by_pass_amount numeric(15,2) "
        "NOT "
        "NULL DEFAULT 0, by_pass_amount_f numeric(15,2) NOT NULL DEFAULT 0, sum_amount_f numeric(15,2) NOT NULL "
        "DEFAULT 0, "
        "by_pass_date char(10) DEFAULT '    /  /  ', sum_takhfif bigint NOT NULL DEFAULT 0, by_pass_takhfif bigint NOT "
        "NULL DEFAULT 0);\n"
        "CREATE TABLE sale_book_radif (serial bigint, part char(20), quantity numeric(15,2), radif bigint, no_sanad "
        "numeric(1), company int);\n"
        "CREATE TABLE sale_sanad_add_menus (factor bigint, serial varchar(5), no_sanad int, amount numeric(15,2), "
        "company "
        "int);\n"));
    const QString insert_header = QStringLiteral(
        "INSERT INTO sale_book (serial, person, no_sanad, hasab, hasab_return, batel, by_pass, company, sum_amount, "
        "by_pass_amount, by_pass_amount_f, sum_amount_f, by_pass_date, final) VALUES (?, 'P1', ?, 100, 200, ?, 1, ?, "
        "900, ?, ?, "
        "900, '1403/02/01', 1)");
    c.exec(insert_header, {4, 7, 0, 1, 0, 0});  // earlier returns of both kinds
    c.exec(insert_header, {5, 5, 0, 1, 0, 0});
    c.exec(insert_header, {10, 1, 0, 1, 100, 100});  // to move
    c.exec(insert_header, {11, 1, 1, 1, 100, 100});  // cancelled
    c.exec(insert_header, {12, 1, 0, 1, 0, 0});      // nothing returned
    c.exec(insert_header, {13, 1, 0, 1, 50, 50});    // every line positive
    c.exec(insert_header, {10, 1, 0, 2, 100, 100});  // another company
    for (const auto& [serial, radif, quantity, company] : std::vector<std::tuple<int, int, int, int>>{
             {10, 1, 2, 1}, {10, 2, -1, 1}, {10, 3, -3, 1}, {13, 1, 4, 1}, {10, 1, -5, 2}})
        c.exec(QStringLiteral("INSERT INTO sale_book_radif (serial, part, quantity, radif, no_sanad, company) VALUES "
                              "(?, 'A', ?, ?, 1, ?)"),
               {serial, quantity, radif, company});
    c.exec(QStringLiteral(
        "INSERT INTO sale_sanad_add_menus (factor, serial, no_sanad, amount, company) VALUES (10, '01', 1, 7, 1)"));

    // On a published server database every row has its replication key: the copies get their own.
    if (kind() == db::backend::postgres) {
        ASSERT_GT(build_row_identifiers(c), 0);
    }
    QList<qint64> seen;
    const auto moved = move_returned_lines(c, 1, [&](qint64 invoice) { seen << invoice; });
    EXPECT_EQ(seen, (QList<qint64>{10, 13}));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], std::make_pair(qint64(10), qint64(6)));
    EXPECT_EQ(moved[1], std::make_pair(qint64(13), qint64(7)));

    QSqlQuery r =
        c.exec(QStringLiteral("SELECT hasab, sum_amount, sum_amount_f, final, in_out, person, by_pass_amount FROM "
                              "sale_book WHERE company = 1 AND "
                              "no_sanad = 7 AND serial = 6"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 200);
    EXPECT_EQ(r.value(1).toDouble(), 0.0);
    EXPECT_EQ(r.value(2).toDouble(), 0.0);
    EXPECT_EQ(r.value(3).toInt(), 0);
    EXPECT_EQ(r.value(4).toString().trimmed(), QStringLiteral("برگشت از فروش"));
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("P1"));
    EXPECT_EQ(r.value(6).toDouble(), 0.0);
    r.finish();
    EXPECT_EQ(count(c, QStringLiteral(
                           "SELECT count(*) FROM sale_book_radif WHERE no_sanad = 7 AND serial = 6 AND company = 1")),
              2);
    EXPECT_EQ(count(c, QStringLiteral(
                           "SELECT count(*) FROM sale_book_radif WHERE no_sanad = 1 AND serial = 10 AND company = 1")),
              1);
    EXPECT_EQ(
        count(c, QStringLiteral("SELECT count(*) FROM sale_book WHERE no_sanad = 7 AND serial = 7 AND company = 1")),
        1);
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sale_book_radif WHERE no_sanad = 7 AND serial = 7")), 0);
    EXPECT_EQ(
        count(c, QStringLiteral(
                     "SELECT count(*) FROM sale_sanad_add_menus WHERE no_sanad = 7 AND factor = 6 AND amount = 7")),
        1);
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sale_sanad_add_menus WHERE no_sanad = 1 AND factor = 10")),
              1);
    EXPECT_EQ(c.scalar(QStringLiteral(
                           "SELECT by_pass_date FROM sale_book WHERE company = 1 AND no_sanad = 1 AND serial = 10"))
                  .toString(),
              QStringLiteral("    /  /  "));
    EXPECT_EQ(
        count(c, QStringLiteral(
                     "SELECT count(*) FROM sale_book WHERE company = 1 AND no_sanad = 1 AND by_pass_amount <> 0")),
        1);
    // The other company is untouched.
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sale_book_radif WHERE company = 2 AND no_sanad = 1")), 1);
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM sale_book WHERE company = 2 AND no_sanad = 7")), 0);

    // A second run finds nothing left to move.
    EXPECT_TRUE(move_returned_lines(c, 1).empty());
}

TEST_P(maintenance_store_test, row_identifiers_become_primary_keys_only_where_a_table_has_none) {
    db::connection& c = conn();
    c.exec_script(QStringLiteral("CREATE TABLE keyed (id int PRIMARY KEY, a int);\nCREATE TABLE plain (a int);\n"));
    c.exec(QStringLiteral("INSERT INTO plain (a) VALUES (1), (2), (3)"));
    if (kind() == db::backend::sqlite) {
        // The embedded store takes part in no replication: nothing changes.
        EXPECT_EQ(build_row_identifiers(c), -1);
        EXPECT_FALSE(c.column_exists(QStringLiteral("plain"), QStringLiteral("rowguid")));
        return;
    }
    const int built = build_row_identifiers(c);
    EXPECT_GT(built, 1);
    EXPECT_TRUE(c.column_exists(QStringLiteral("plain"), QStringLiteral("rowguid")));
    EXPECT_FALSE(c.column_exists(QStringLiteral("keyed"), QStringLiteral("rowguid")));
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(DISTINCT rowguid) FROM plain")), 3);
    c.exec(QStringLiteral("INSERT INTO plain (a) VALUES (4)"));
    EXPECT_EQ(build_row_identifiers(c), 0);

    EXPECT_EQ(remove_row_identifiers(c), built);
    EXPECT_FALSE(c.column_exists(QStringLiteral("plain"), QStringLiteral("rowguid")));
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM pg_constraint k JOIN pg_class t ON t.oid = k.conrelid "
                                      "WHERE t.relname = 'plain' AND k.contype = 'p'")),
              0);
    EXPECT_EQ(count(c, QStringLiteral("SELECT count(*) FROM plain")), 4);
}

namespace {

// The help database's indexes on this back-end, as their definitions.
QStringList help_indexes(db::connection& c) {
    QStringList out;
    QSqlQuery q = c.exec(c.kind() == db::backend::sqlite
                             ? QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'help_system'")
                             : QStringLiteral("SELECT indexdef FROM pg_indexes WHERE tablename = 'help_system'"));
    while (q.next()) out << q.value(0).toString().toLower().remove(QLatin1Char('"'));
    return out;
}

}  // namespace

// The help button makes the server's help database with its topics table (an 8000-character
// text, the indexes on name and caption), once; a database that has it already is reported.
TEST_P(maintenance_store_test, the_help_database_is_installed_once_by_an_administrator) {
    std::optional<db::connection_params> where;
    if (kind() == db::backend::postgres) {
        // A database of the test's own stands in for the server's `help_account`, which the
        // tests of a server without help expect to be missing.
        where = database().params();
        where->database = QStringLiteral("help_account_%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    }
    const db::connection_params at = where ? *where : help_database_params(conn().params());
    // On PostgreSQL the server's users sign in by roles of their own: a clerk and an administrator.
    namespace roles = session::server_roles;
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const roles::user_login clerk{1, QStringLiteral("منشي ") + stamp, false, false};
    const roles::user_login chief{1, QStringLiteral("مدير ") + stamp, false, true};
    if (where) {
        roles::prepare_server(conn(), QStringLiteral("zavlin_list_h") + stamp, QStringLiteral("x") + stamp);
        db::transaction tx(conn());
        roles::keep_user_role(conn(), std::nullopt, clerk, QStringLiteral("1357913579"));
        roles::keep_user_role(conn(), std::nullopt, chief, QStringLiteral("2468024680"));
        tx.commit();
    }
    EXPECT_THROW(install_help_database(conn(), rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")}), where), refusal);
    EXPECT_EQ(open_help_database(conn()), nullptr);
    EXPECT_EQ(install_help_database(conn(), administrator, where), help_install::installed);
    {
        auto help = db::connection::open(at);
        ASSERT_TRUE(help_installed(*help));
        const QStringList indexes = help_indexes(*help);
        EXPECT_EQ(indexes.size(), 2) << indexes.join(u'|').toStdString();
        for (const char* column : {"(name)", "(caption)"})
            EXPECT_EQ(indexes.filter(QString::fromLatin1(column)).size(), 1) << column;
        const QString text(8000, QChar(0x0645));
        save_help_topic(*help, administrator, {QStringLiteral("main"), QStringLiteral("راهنما"), text, 1, 0});
        EXPECT_EQ(load_help_topic(*help, QStringLiteral("main"))->attach, text);
        help->exec(QStringLiteral("INSERT INTO help_system (name) VALUES ('x')"));
        EXPECT_EQ(help->scalar(QStringLiteral("SELECT caption || attach || '|' || radif || '|' || no FROM help_system "
                                              "WHERE name = 'x'"))
                      .toString(),
                  QStringLiteral("|0|0"));
    }
    if (where) {
        // Every clerk reads the topics; only an administrator's login writes them.
        const auto open_as = [&](const roles::user_login& who, const QString& password) {
            db::connection_params p = at;
            p.login = roles::user_role(who.company, who.name);
            p.password = password;
            return db::connection::open(p);
        };
        const help_topic topic{QStringLiteral("main"), QStringLiteral("راهنما"), QStringLiteral("متن تازه"), 1, 0};
        {
            auto c = open_as(clerk, QStringLiteral("1357913579"));
            EXPECT_EQ(list_help_topics(*c).size(), 2);
            EXPECT_THROW(save_help_topic(*c, administrator, topic), db::db_error);
            EXPECT_THROW(c->exec(QStringLiteral("DELETE FROM help_system")), db::db_error);
        }
        {
            auto c = open_as(chief, QStringLiteral("2468024680"));
            EXPECT_NO_THROW(save_help_topic(*c, administrator, topic));
            EXPECT_EQ(load_help_topic(*c, QStringLiteral("main"))->attach, QStringLiteral("متن تازه"));
        }
        for (const roles::user_login& who : {clerk, chief}) roles::drop_user_role(conn(), who.company, who.name);
    }
    EXPECT_EQ(install_help_database(conn(), administrator, where), help_install::already);
    if (kind() == db::backend::sqlite) {
        EXPECT_NE(open_help_database(conn()), nullptr);
    }
    if (where) conn().exec(QStringLiteral("DROP DATABASE %1").arg(where->database));
}

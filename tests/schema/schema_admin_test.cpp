/*
 * Runs the schema maintenance operations against real databases: backup and restore, log purge,
 * reporting views, updates of several databases, replication, text conversion, typed SQL and
 * settings. The TEST_P cases work on the fixture's conn() and branch on kind() where SQLite and
 * PostgreSQL differ; the plain TEST cases need only a temporary folder. Nearly all database tests
 * first build the tables through create_steps or the full sequence, and several rely on the rows
 * those steps leave behind.
 */
#include "platform/db/connection.h"
#include "schema/database_backup.h"
#include "schema/database_updater.h"
#include "schema/replication_publisher.h"
#include "schema/reporting_views.h"
#include "schema/schema_sequence.h"
#include "test_db.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Builds the tables without the rest of the sequence. The parts run in this order; the reporting
// views test uses run_sequence instead.
const std::vector<schema::step> create_steps{schema::step::create_tables_part1, schema::step::create_tables_part2,
                                             schema::step::create_tables_part3, schema::step::create_tables_part4};

// Adds nothing to the base: gtest binds parameters to a suite by its name, so each group of tests
// needs a class of its own.
class schema_admin : public test_db::backend_test {};

// Row counts of every table and a digest of a few filled ones.
QStringList contents(db::connection& c) {
    // The result is a plain list of text, so two databases can be compared with ==. Sorting the
    // names keeps the order in which a store lists its relations out of that comparison.
    QStringList out;
    QStringList tables = c.sql().relations(c).values();
    tables.sort();
    for (const QString& t : tables) {
        // Views are told apart by their name ending, so a table named like one would go uncounted.
        if (t.endsWith(QLatin1String("_view"))) continue;
        out << t + QLatin1Char('=') + c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.sql().quote(t))).toString();
    }
    // The amount is cast to text so that it is compared digit by digit and never passes through a
    // double.
    QSqlQuery q = c.exec(QStringLiteral("SELECT serial, radif, CAST(dollar AS VARCHAR(40)), description FROM sale_book_radif ORDER BY serial, radif"));
    while (q.next()) out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString() + QLatin1Char('|') + q.value(3).toString();
    return out;
}

TEST_P(schema_admin, backup_in_one_three_and_ten_files_restores_whole) {
    schema::run_steps(conn(), create_steps);
    // Row 57 gets serial 5 and radif 7, so each pair is distinct and the ordering in contents is
    // fixed. The amount has 18 significant digits, more than a double can hold, and the
    // description is not ASCII, so a lossy number or text path in the backup would show.
    for (int i = 0; i < 200; ++i)
        conn().exec(QStringLiteral("INSERT INTO sale_book_radif (company, serial, radif, dollar, description) VALUES (1, ?, ?, ?, ?)"),
                    {i / 10, i % 10, QStringLiteral("12345678901234.5678"), QStringLiteral("شرح %1").arg(i)});
    const QStringList original = contents(conn());
    QTemporaryDir dir;
    for (int pieces : {1, 3, 10}) {
        SCOPED_TRACE(pieces);
        schema::backup_request r;
        r.folder = dir.path();
        r.file_name = QStringLiteral("b%1").arg(pieces);
        r.pieces = pieces;
        // Starts below zero, so the check for a value above 0 also fails when the progress
        // callback is never called.
        qint64 last = -1;
        const QStringList files = schema::make_backup(conn(), r, [&](qint64 done, qint64) { last = done; });
        ASSERT_EQ(files.size(), pieces);
        EXPECT_GT(last, 0);
        for (const QString& f : files) EXPECT_TRUE(QFile::exists(f));
        // A single file has no number: b1.bak. Several files end in a two-digit number, so the
        // last of three ends in _03.bak and the last of ten in _10.bak.
        EXPECT_TRUE(files.last().endsWith(pieces == 1 ? QStringLiteral("b1.bak") : QStringLiteral("_%1.bak").arg(pieces, 2, 10, QLatin1Char('0'))));

        // Each round restores into its own new scratch database, so rows left by an earlier round
        // can't make a bad restore look complete. For SQLite the target is a separate file inside
        // the scratch folder.
        test_db::scratch_database target(kind());
        db::connection_params p = target.params();
        if (kind() == db::backend::sqlite) p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
        schema::restore_backup(files, p);
        auto restored = db::connection::open(p);
        EXPECT_EQ(contents(*restored), original);

        // A second backup under the same name is refused; nothing is overwritten.
        EXPECT_THROW(schema::make_backup(conn(), r), db::db_error);
    }
    // No temporary file is left in the folder.
    for (const QString& f : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_TRUE(f.endsWith(QLatin1String(".bak"))) << f.toStdString();
}

TEST_P(schema_admin, a_backup_missing_a_piece_does_not_restore) {
    schema::run_steps(conn(), create_steps);
    QTemporaryDir dir;
    schema::backup_request r{dir.path(), QStringLiteral("x"), 3, true};
    // Three pieces are written and the last is dropped, so the set that remains starts correctly
    // and lacks only its end.
    QStringList files = schema::make_backup(conn(), r);
    files.removeLast();
    test_db::scratch_database target(kind());
    db::connection_params p = target.params();
    if (kind() == db::backend::sqlite) p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
    EXPECT_THROW(schema::restore_backup(files, p), db::db_error);
    // Only for SQLite is p.database a file path. A refused restore must not leave a partial file
    // that could later be opened as a database.
    if (kind() == db::backend::sqlite) {
        EXPECT_FALSE(QFile::exists(p.database));
    }
}

TEST(schema_backup, request_checks_and_names) {
    QTemporaryDir dir;
    struct row {
        QString folder, name;
        int pieces;
        bool ok;
    };
    // Each bad row breaks one rule: no folder, blank name, path in the name, too many pieces,
    // folder that does not exist. The rows with 11 and 10 pieces fix the upper limit at 10. An
    // empty result means the request is accepted.
    for (const row& r : {row{QString(), QStringLiteral("a"), 1, false}, row{dir.path(), QStringLiteral("  "), 1, false},
                         row{dir.path(), QStringLiteral("../a"), 1, false}, row{dir.path(), QStringLiteral("a"), 11, false},
                         row{dir.path() + QStringLiteral("/none"), QStringLiteral("a"), 1, false},
                         row{dir.path(), QStringLiteral("a"), 10, true}})
        EXPECT_EQ(schema::check_backup_request({r.folder, r.name, r.pieces, true}).isEmpty(), r.ok)
            << r.folder.toStdString() << " " << r.name.toStdString() << " " << r.pieces;
    // The date loses its slashes, 1403/05/12 to 14030512, while the time is not padded: 9:05 gives
    // 9_5.
    EXPECT_EQ(schema::default_backup_name(QString(), 1403, QStringLiteral("1403/05/12"), QTime(9, 5)),
              QStringLiteral("Default_Backup_Velmor1403_14030512_9_5"));
    EXPECT_EQ(schema::backup_file_paths(QStringLiteral("/b"), QStringLiteral("n"), 10).last(), QStringLiteral("/b/n_10.bak"));
}

TEST_P(schema_admin, action_log_purge_empties_the_logs) {
    schema::run_steps(conn(), create_steps);
    conn().exec(QStringLiteral("INSERT INTO hasab_sanad_save (sanad, company) VALUES (1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_sanad_save (sanad, company) VALUES (1, 2)"));
    // The total covers both log tables and companies 1 and 2, so the purge is not limited to one
    // company. It also relies on the creation steps leaving the logs empty.
    EXPECT_EQ(schema::purge_action_logs(conn()), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM hasab_sanad_save")).toInt(), 0);
}

TEST_P(schema_admin, reporting_views_have_the_columns_of_their_sources) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    // The second run meets the views made by the first, so publishing has to work over existing
    // ones. The single quote in the argument would break SQL that took it in unescaped.
    for (int run = 0; run < 2; ++run) {
        const schema::views_outcome o = schema::publish_reporting_views(conn(), QStringLiteral("s3cret'pw"));
        EXPECT_TRUE(o.done);
        EXPECT_EQ(o.message, QStringLiteral(" فايلهاي View ساخته شدند "));
    }
    // Views are compared with their sources by column, so a column added to a source table must
    // reach its view as well.
    for (const auto& [view, source] : schema::reporting_views())
        EXPECT_EQ(conn().sql().columns(conn(), view), conn().sql().columns(conn(), source)) << view.toStdString();
}

TEST_P(schema_admin, update_of_all_databases_goes_on_past_a_failing_one) {
    // Three fiscal-year databases on one server, one of them unusable, and a name that does not
    // qualify.
    QTemporaryDir dir;
    db::connection_params server;
    std::vector<std::unique_ptr<test_db::scratch_database>> pg_dbs;
    QStringList names;
    if (kind() == db::backend::sqlite) {
        server.kind = db::backend::sqlite;
        server.folder = dir.path();
        server.create_if_missing = true;
        // Opening with create_if_missing makes the files, and the connections are dropped at once.
        // Both databases stay without tables, which the created_tables check below depends on.
        for (int y : {1401, 1402}) db::connection::open(server.for_year(y));
        // The file name qualifies but the content is not SQLite, so the database is listed and
        // fails only when it is updated.
        QFile bad(QDir(dir.path()).filePath(QStringLiteral("Account1403.sqlite")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a database at all, just text");
        bad.close();
        // Has the right prefix and ending but no year in its name, so it must not be listed.
        QFile other(QDir(dir.path()).filePath(QStringLiteral("AccountXYZ1.sqlite")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
    } else {
        server = test_db::postgres_server();
        // PostgreSQL can't drop the database a session is connected to, so this work goes through
        // the "postgres" database.
        auto admin = [&] { db::connection_params p = server; p.database = QStringLiteral("postgres"); return db::connection::open(p); }();
        // A failed ASSERT leaves the test before the drops at its end, so databases from such a
        // run may still exist. FORCE ends sessions still connected to them.
        for (const char* n : {"account1401", "account1402", "account1403"}) admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(n)));
        admin->exec(QStringLiteral("CREATE DATABASE account1401"));
        admin->exec(QStringLiteral("CREATE DATABASE account1402"));
        // A database the login may not connect to fails while the others go on.
        admin->exec(QStringLiteral("CREATE DATABASE account1403 ALLOW_CONNECTIONS false"));
    }
    names = schema::list_year_databases(server);
    const QString suffix = kind() == db::backend::sqlite ? QStringLiteral(".sqlite") : QString();
    const QString base = kind() == db::backend::sqlite ? QStringLiteral("Account") : QStringLiteral("account");
    // The newest year comes first. The outcome checks below go by position, so a wrong list has to
    // stop the test here.
    ASSERT_EQ(names, (QStringList{base + QStringLiteral("1403") + suffix, base + QStringLiteral("1402") + suffix,
                                  base + QStringLiteral("1401") + suffix}));
    QStringList seen;
    const auto outcomes = schema::update_databases(server, names, [&](const QString& n, int, int) { seen << n; });
    EXPECT_EQ(seen, names);
    ASSERT_EQ(outcomes.size(), 3u);
    // Position 0 is 1403, the unusable one. Because it is tried first, the success of 1402 and
    // 1401 shows that the run went on after the failure.
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_FALSE(outcomes[0].message.isEmpty());
    EXPECT_TRUE(outcomes[1].ok) << outcomes[1].message.toStdString();
    EXPECT_TRUE(outcomes[2].ok);
    EXPECT_TRUE(outcomes[2].done.created_tables.contains(QStringLiteral("company")));
    if (kind() == db::backend::postgres) {
        auto admin = [&] { db::connection_params p = server; p.database = QStringLiteral("postgres"); return db::connection::open(p); }();
        for (const char* n : {"account1401", "account1402", "account1403"}) admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(n)));
    }
}

TEST_P(schema_admin, new_tables_join_the_publication_at_login) {
    if (kind() != db::backend::postgres) {
        // The embedded store has no replication: the step does nothing.
        EXPECT_FALSE(schema::replication_published(conn()));
        EXPECT_TRUE(schema::publish_tables_for_replication(conn()).isEmpty());
        return;
    }
    schema::run_steps(conn(), create_steps);
    // The publication starts with one table, so all the others count as new at login.
    conn().exec(QStringLiteral("CREATE PUBLICATION zv_pub FOR TABLE company"));
    const schema::report r = schema::run_login_steps(conn());
    EXPECT_TRUE(r.replication_on);
    EXPECT_TRUE(r.published_tables.contains(QStringLiteral("person_ahkam_new")));
    // Already in the publication, so it is not reported as added.
    EXPECT_FALSE(r.published_tables.contains(QStringLiteral("company")));
    // "f" means replica identity FULL: the whole old row is logged, which lets updates and deletes
    // be replicated without relying on a key.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT relreplident FROM pg_class WHERE relname = 'person_ahkam_new'")).toString(),
              QStringLiteral("f"));
    // A second login finds nothing left to add, so the step can be repeated at each login.
    EXPECT_TRUE(schema::run_login_steps(conn()).published_tables.isEmpty());
    conn().exec(QStringLiteral("DROP PUBLICATION zv_pub"));
}

ZAVLIN_BOTH_BACKENDS(schema_admin);

}  // namespace

#include "schema/maintenance_store.h"

namespace {

class schema_maintenance : public test_db::backend_test {};

TEST_P(schema_maintenance, letter_forms_round_trip_and_only_changed_rows_are_written) {
    schema::run_steps(conn(), create_steps);
    // Holds the Arabic forms of yeh and kaf, which have Persian counterparts with other code
    // points, and a tab that both conversions must leave alone.
    const QString arabic = QStringLiteral("علي كريمي\tتست");
    conn().exec(QStringLiteral("INSERT INTO carbar_control (name, attach, company, farsi_saz) VALUES (?, 'plain', 1, 'x')"), {arabic});
    conn().exec(QStringLiteral("INSERT INTO carbar_control (name, attach, company, farsi_saz) VALUES ('abc', 'plain', 2, 'y')"));
    // Only the company 1 row has letters to convert; "abc" has none, so the count is 1.
    EXPECT_EQ(schema::convert_letter_forms(conn(), schema::letter_form::to_persian, 1), 1);
    const QString persian = conn().scalar(QStringLiteral("SELECT name FROM carbar_control WHERE company = 1")).toString();
    EXPECT_EQ(persian, QStringLiteral("علی کریمی\tتست"));
    // A rewritten row has its farsi_saz cleared. The "y" still present in the company 2 row
    // therefore shows that the row was not written at all, not just that its name stayed the same.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 1")).toString(), QString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT farsi_saz FROM carbar_control WHERE company = 2")).toString(), QStringLiteral("y"));
    // The way back is exact because the sample held only Arabic forms at the start; text that
    // mixed both forms would not return to its original.
    schema::convert_letter_forms(conn(), schema::letter_form::to_arabic, 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM carbar_control WHERE company = 1")).toString(), arabic);
    // The tab is deleted, not replaced by a blank, so the words on either side join.
    EXPECT_EQ(schema::remove_tabs(conn()), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT name FROM carbar_control WHERE company = 1")).toString(), QStringLiteral("علي كريميتست"));
}

TEST_P(schema_maintenance, typed_sql_runs_whole_or_not_at_all_with_its_audit_row) {
    schema::run_steps(conn(), create_steps);
    const schema::audit_info who{QStringLiteral("1403/01/01 10:00"), QStringLiteral("admin"), 1, 1};
    // The result is the number of rows changed: main_setup has one row after the creation steps.
    // The statement contains quotes, and its text must still reach the audit row's attach column
    // intact.
    EXPECT_EQ(schema::run_admin_sql(conn(), QStringLiteral("UPDATE main_setup SET clock_backup = '9'"), who), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE attach LIKE 'UPDATE main_setup%'")).toInt(), 1);
    EXPECT_THROW(schema::run_admin_sql(conn(), QStringLiteral("UPDATE no_such_table SET x = 1"), who), db::db_error);
    // Still the one audit row of the first statement: the failed one leaves none behind.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 1);
}

TEST_P(schema_maintenance, settings_and_table_counts) {
    schema::run_steps(conn(), create_steps);
    EXPECT_EQ(schema::read_first_day_year(conn()), 1);
    // 9 is stored directly, past save_first_day_year, and reads back as 1, so the reader itself
    // must handle a value out of range.
    conn().exec(QStringLiteral("UPDATE main_setup SET first_day_year = 9"));
    EXPECT_EQ(schema::read_first_day_year(conn()), 1);
    schema::save_first_day_year(conn(), 4);
    EXPECT_EQ(schema::read_first_day_year(conn()), 4);
    const auto counts = schema::count_table_rows(conn());
    // An exact count, so a change in the number of tables in the schema needs a new figure here.
    EXPECT_EQ(counts.size(), 331u);
    // The order ignores case; a comparison that heeded case would put all capitals before small
    // letters.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end(),
                               [](const auto& a, const auto& b) { return a.table.compare(b.table, Qt::CaseInsensitive) < 0; }));
    for (const auto& t : counts) {
        if (t.table == QLatin1String("main_setup")) {
            EXPECT_EQ(t.rows, 1);
        }
    }
}

TEST(schema_service_code, default_and_stored_codes) {
    QTemporaryDir dir;
    // With nothing saved in the folder the built-in code is accepted. Saving another replaces it,
    // so the built-in one stops matching below.
    EXPECT_TRUE(schema::service_code_matches(dir.path(), QStringLiteral("5938617")));
    EXPECT_FALSE(schema::service_code_matches(dir.path(), QStringLiteral("1234567")));
    ASSERT_TRUE(schema::save_service_code(dir.path(), QStringLiteral("7654321")));
    EXPECT_TRUE(schema::service_code_matches(dir.path(), QStringLiteral("7654321")));
    EXPECT_FALSE(schema::service_code_matches(dir.path(), QStringLiteral("5938617")));
    QFile f(QDir(dir.path()).filePath(QStringLiteral("maintenance.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The code must not stand in the file as plain text.
    EXPECT_FALSE(f.readAll().contains("7654321"));
}

ZAVLIN_BOTH_BACKENDS(schema_maintenance);

}  // namespace

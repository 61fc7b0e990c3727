#include "schema/admin/database_backup.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>
#include <memory>

#include "platform/db/transaction.h"
#include "schema/admin/backup_naming_rules.h"
#include "schema/admin/backup_stripes.h"
#include "schema/schema_sequence.h"
#include "test_db.h"

using namespace schema::admin;

namespace {

// A small database with the kinds of values a backup must carry over exactly.
void fill(db::connection& c) {
    const QString blob = c.sql().blob_type();
    c.exec_script(
        QStringLiteral(
            "CREATE TABLE sale_book (serial int NOT NULL, company int NOT NULL, name varchar(100), amount "
            "numeric(18,4), primary key (company, serial));\n"
            "CREATE TABLE sale_book_radif (serial int, radif int, part varchar(40), quantity numeric(18,3), note "
            "varchar(200));\n"
            "CREATE INDEX sale_book_radif_serial ON sale_book_radif (serial, radif);\n"
            "CREATE TABLE picture (id int, data %1);\n")
            .arg(blob));
    db::transaction tx(c);
    for (int i = 1; i <= 120; ++i) {
        c.exec(QStringLiteral("INSERT INTO sale_book VALUES (?, ?, ?, ?)"),
               {i, i % 3, QStringLiteral("فروش کالاي ي و ک %1").arg(i),
                i % 7 ? QVariant(QStringLiteral("%1.2500").arg(i * 1000)) : QVariant()});
        for (int r = 1; r <= 5; ++r)
            c.exec(QStringLiteral("INSERT INTO sale_book_radif VALUES (?, ?, ?, ?, ?)"),
                   {i, r, QStringLiteral("P%1").arg(r), QStringLiteral("%1.125").arg(r),
                    r == 3 ? QVariant() : QVariant(QStringLiteral("\tيادداشت"))});
    }
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i) bytes.append(char(i * 31 % 256));
    c.exec(QStringLiteral("INSERT INTO picture VALUES (?, ?)"), {1, bytes});
    tx.commit();
}

class database_backup_test : public test_db::backend_test {
protected:
    QString folder() { return database().folder(); }
    QStringList files(int pieces) {
        return backup_file_paths(folder(), QStringLiteral("Default_Backup_Velmor1403"), pieces);
    }
    QStringList take_backup(int pieces, bool compress) {
        backup_request r;
        r.files = files(pieces);
        r.compress = compress;
        backup_database(conn(), r);
        return r.files;
    }
};

// Where a run is stopped: at the first report of each stage it reports, and at its last report.
struct stop_here {};
struct stop_point {
    QString stage;     // empty: the report numbered `last`
    int last = 0;
    QString uncounted;  // a stage whose reports the numbering of `last` leaves out
    std::string name() const { return stage.isEmpty() ? std::string("last report") : stage.toStdString(); }
};
std::vector<stop_point> stop_points(const QStringList& stages, int reports, const QString& uncounted = {}) {
    std::vector<stop_point> out;
    for (const QString& stage : stages) out.push_back({stage, 0, {}});
    out.push_back({QString(), reports, uncounted});
    return out;
}
// A progress that throws stop_here at `at`.
stage_progress stopping_at(const stop_point& at) {
    auto seen = std::make_shared<int>(0);
    return [at, seen](const QString& now, int) {
        if (at.uncounted.isEmpty() || now != at.uncounted) ++*seen;
        if (at.stage.isEmpty() ? *seen == at.last : now == at.stage) throw stop_here{};
    };
}

struct round_trip_case {
    int pieces;
    bool compress;
};

}  // namespace

TEST_P(database_backup_test, restores_equal_tables_and_rows_from_one_three_and_ten_files) {
    fill(conn());
    const QStringList before = test_db::snapshot(conn());
    for (const round_trip_case k : {round_trip_case{1, true}, round_trip_case{3, false}, round_trip_case{10, true}}) {
        SCOPED_TRACE(k.pieces);
        const QStringList written = take_backup(k.pieces, k.compress);
        for (const QString& f : written) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        // No temporary file is left beside them.
        EXPECT_EQ(QDir(folder()).entryList(QStringList{QStringLiteral(".*.bak.*")}, QDir::Files | QDir::Hidden).size(),
                  0);

        test_db::scratch_database target(kind());
        db::connection_params p = target.params();
        if (kind() == db::backend::sqlite) {
            p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
        }
        restore_backup(written, p);
        auto restored = db::connection::open(p);
        EXPECT_EQ(test_db::snapshot(*restored), before);
        for (const QString& f : written) QFile::remove(f);
    }
}

TEST_P(database_backup_test, a_whole_fiscal_year_database_comes_back_equal) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    conn().exec(
        QStringLiteral(
            R"(INSERT INTO "sale_book_radif" ("company", "no_sanad", "serial", "radif", "part", "quantity", "fee",
                                  "amount", "dollar", "description") VALUES (1, 1, 1, 1, 'P1', 2.5, 1000.25, 2500.63, 12.3456, ?))"),
        {QStringLiteral("شرح رديف")});
    const QStringList before = test_db::snapshot(conn());
    const QStringList written = take_backup(3, true);
    test_db::scratch_database target(kind());
    db::connection_params p = target.params();
    if (kind() == db::backend::sqlite) {
        p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
    }
    restore_backup(written, p);
    auto restored = db::connection::open(p);
    EXPECT_EQ(test_db::snapshot(*restored), before);
    EXPECT_EQ(restored->sql().indexes(*restored), conn().sql().indexes(conn()));
}

TEST_P(database_backup_test, damaged_missing_or_reordered_files_are_found_before_restoring) {
    fill(conn());
    const QStringList written = take_backup(3, false);
    EXPECT_NO_THROW(verify_backup(written));

    QStringList reordered = written;
    reordered.swapItemsAt(0, 1);
    EXPECT_THROW(verify_backup(reordered), db::db_error);
    EXPECT_THROW(verify_backup(written.mid(0, 2)), db::db_error);

    QFile f(written[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    const char b = f.peek(1).at(0);
    f.write(QByteArray(1, char(b ^ 0x5a)));
    f.close();
    try {
        verify_backup(written);
        ADD_FAILURE() << "a damaged file passed the check";
    } catch (const db::db_error& e) {
        EXPECT_TRUE(e.message().contains(QFileInfo(written[1]).fileName()));
    }
    test_db::scratch_database target(kind());
    db::connection_params p = target.params();
    if (kind() == db::backend::sqlite) {
        p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
    }
    EXPECT_THROW(restore_backup(written, p), db::db_error);
    if (kind() == db::backend::sqlite) {
        EXPECT_FALSE(QFileInfo::exists(p.database));
    }
}

TEST_P(database_backup_test, an_existing_file_is_never_replaced_without_consent) {
    fill(conn());
    const QStringList names = files(3);
    QFile old(names[2]);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier backup");
    old.close();

    backup_request r;
    r.files = names;
    EXPECT_THROW(backup_database(conn(), r), db::db_error);
    EXPECT_FALSE(QFileInfo::exists(names[0]));
    QFile check(names[2]);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("earlier backup"));
    check.close();

    r.overwrite = true;
    backup_database(conn(), r);
    EXPECT_NO_THROW(verify_backup(names));
}

TEST_P(database_backup_test, an_overwrite_that_fails_leaves_the_older_backup_whole) {
    fill(conn());
    const QStringList names = files(3);
    backup_request r;
    r.files = names;
    backup_database(conn(), r);
    auto bytes_of = [&] {
        QList<QByteArray> all;
        for (const QString& n : names) {
            QFile f(n);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            all << f.readAll();
        }
        return all;
    };
    const QList<QByteArray> before = bytes_of();
    // The new set fails while it is read back: the older files are untouched and no temporary
    // file is left beside them.
    QTemporaryDir work;
    const QString stream = work.filePath(QStringLiteral("stream"));
    {
        QFile s(stream);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QByteArray(100000, 'z'));
    }
    stripe_set_info info;
    info.backend = QStringLiteral("sqlite");
    EXPECT_THROW(write_stripes(stream, names, info, true, {},
                               [](qint64, qint64) { throw db::db_error(QStringLiteral("interrupted")); }),
                 db::db_error);
    EXPECT_EQ(bytes_of(), before);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".*.XXXXXX"), QStringLiteral(".Default_Backup*")},
                                       QDir::Files | QDir::Hidden),
              QStringList());
    EXPECT_NO_THROW(verify_backup(names));
    // A sound overwrite replaces them.
    write_stripes(stream, names, info, true);
    EXPECT_NE(bytes_of(), before);
    EXPECT_EQ(read_stripe_header(names[0]).total_size, 100000);
}

// A backup stopped from its progress report, at the first report of each of its stages or at its
// last report, leaves no file under the backup's names, no temporary file beside them, and the
// database as it was (the next backup runs and verifies).
TEST_P(database_backup_test, a_stopped_backup_leaves_no_file_and_the_database_usable) {
    fill(conn());
    backup_request r;
    r.files = files(3);
    // Every stage the run reports, and how many reports it makes after its first stage, the copy.
    // PostgreSQL's copy reports on a clock while pg_dump runs, so another run can give more or fewer
    // of them: the last report is numbered among the later stages' reports only.
    QStringList stages;
    int reports = 0;
    backup_database(conn(), r, [&](const QString& stage, int) {
        if (!stages.contains(stage)) stages << stage;
        if (stage != stages.first()) ++reports;
    });
    ASSERT_GE(stages.size(), 2);
    ASSERT_GE(reports, 1);
    for (const QString& f : r.files) ASSERT_TRUE(QFile::remove(f));
    for (const stop_point& at : stop_points(stages, reports, stages.first())) {
        SCOPED_TRACE(at.name());
        EXPECT_THROW(backup_database(conn(), r, stopping_at(at)), stop_here);
        for (const QString& f : r.files) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".Default_Backup*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif")).toInt(), 600);
    conn().exec(QStringLiteral("INSERT INTO sale_book VALUES (999, 1, 'پس از توقف', 1)"));
    backup_database(conn(), r);
    EXPECT_NO_THROW(verify_backup(r.files));
}

TEST_P(database_backup_test, a_stopped_restore_leaves_the_target_as_it_was) {
    fill(conn());
    const QStringList written = take_backup(3, true);
    test_db::scratch_database target(kind());
    db::connection_params p = target.params();
    const bool lite = kind() == db::backend::sqlite;
    // SQLite: an older file in the target's place, to be replaced; PostgreSQL: the empty database.
    if (lite) {
        p.database = QDir(target.folder()).filePath(QStringLiteral("restored.sqlite"));
        auto older = db::connection::open(p);
        older->exec(QStringLiteral("CREATE TABLE older (id int)"));
    }
    auto target_tables = [&] {
        auto c = db::connection::open(p);
        return test_db::snapshot(*c);
    };
    const QStringList before = target_tables();
    QStringList stages;
    int reports = 0;
    int to_first_restore = 0;  // the reports up to the restore stage's first, that one counted
    {
        test_db::scratch_database dry(kind());
        db::connection_params d = dry.params();
        if (lite) d.database = QDir(dry.folder()).filePath(QStringLiteral("dry.sqlite"));
        restore_backup(written, d, false, [&](const QString& stage, int) {
            ++reports;
            if (!stages.contains(stage)) stages << stage;
            if (to_first_restore == 0 && stage == QStringLiteral("بازيابي")) to_first_restore = reports;
        });
    }
    ASSERT_GE(reports, 2);
    ASSERT_GT(to_first_restore, 0);
    // PostgreSQL's restore reports on a clock while pg_restore runs, so another run can give more
    // or fewer reports than the one counted; the first of them comes as pg_restore starts. The
    // last point there is that report, which stops the restore while pg_restore runs.
    const int last = lite ? reports : to_first_restore;
    for (const stop_point& at : stop_points(stages, last)) {
        SCOPED_TRACE(at.name());
        EXPECT_THROW(restore_backup(written, p, true, stopping_at(at)), stop_here);
        EXPECT_EQ(target_tables(), before);
        if (lite) {
            EXPECT_EQ(QDir(target.folder()).entryList({QStringLiteral(".restored*")}, QDir::Files | QDir::Hidden),
                      QStringList());
        }
    }
    // Not stopped, the restore comes whole.
    restore_backup(written, p, true);
    EXPECT_EQ(target_tables(), test_db::snapshot(conn()));
}

// A backup that runs past the server's time-out fails and leaves no file under its names; the
// time-out is the third line of SERVER.txt, 100 seconds without the file, none when the line is
// empty.
TEST_P(database_backup_test, a_backup_past_its_time_out_fails_and_leaves_nothing) {
    fill(conn());
    backup_request r;
    r.files = files(2);
    r.deadline = QDeadlineTimer(0);
    EXPECT_THROW(backup_database(conn(), r), db::db_error);
    for (const QString& f : r.files) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    r.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    backup_database(conn(), r);
    EXPECT_NO_THROW(verify_backup(r.files));

    const QString program = folder() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(program));
    EXPECT_EQ(backup_timeout_seconds(program), 100);
    for (const auto& [third, seconds] : std::vector<std::pair<QByteArray, int>>{{"45", 45}, {" 600 ", 600}, {"", 0}, {"x", 0}}) {
        QFile f(program + QStringLiteral("/SERVER.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("local\r\n1403\r\n" + third + "\r\n");
        f.close();
        EXPECT_EQ(backup_timeout_seconds(program), seconds) << third.constData();
    }
}

TEST_P(database_backup_test, a_missing_folder_fails_and_leaves_nothing) {
    backup_request r;
    r.files = backup_file_paths(folder() + QStringLiteral("/no_such_folder"), QStringLiteral("x"), 2);
    EXPECT_THROW(backup_database(conn(), r), db::db_error);
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/no_such_folder")));
}

ZAVLIN_BOTH_BACKENDS(database_backup_test);

TEST(backup_naming_rules, file_names_follow_the_pieces_box) {
    struct c {
        QString box;
        QStringList names;
    };
    const std::vector<c> cases = {
        {QString(), {QStringLiteral("b.bak")}},
        {QStringLiteral("1"), {QStringLiteral("b.bak")}},
        {QStringLiteral("2"), {QStringLiteral("b_01.bak"), QStringLiteral("b_02.bak")}},
    };
    for (const c& k : cases) EXPECT_EQ(backup_file_names(QStringLiteral("b"), piece_count(k.box)), k.names);
    const QStringList ten = backup_file_names(QStringLiteral("b"), piece_count(QStringLiteral("10")));
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.first(), QStringLiteral("b_01.bak"));
    EXPECT_EQ(ten.last(), QStringLiteral("b_10.bak"));
}

TEST(backup_naming_rules, default_name_folder_hour_and_reminder) {
    EXPECT_EQ(default_backup_name(1403, QStringLiteral("1403/05/12"), QTime(9, 5)),
              QStringLiteral("Default_Backup_Velmor1403_14030512_9_5"));
    EXPECT_EQ(default_backup_folder(QString(), QStringLiteral("/opt/z")), QStringLiteral("/opt/z/back_place"));
    EXPECT_EQ(default_backup_folder(QStringLiteral(" /b "), QStringLiteral("/opt/z")), QStringLiteral("/b"));
    EXPECT_EQ(backup_hour_text(QString()), QStringLiteral("0"));
    EXPECT_EQ(backup_hour_text(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(backup_hour_text(QStringLiteral(" 14 ")), QStringLiteral("14"));
    EXPECT_TRUE(backup_reminder_due(QStringLiteral("14"), QTime(14, 0, 30)));
    EXPECT_FALSE(backup_reminder_due(QStringLiteral("14"), QTime(14, 1)));
    EXPECT_FALSE(backup_reminder_due(QString(), QTime(0, 0)));
    EXPECT_TRUE(file_name_problem(QStringLiteral("../x")).size() > 0);
    EXPECT_TRUE(file_name_problem(QStringLiteral("a/b")).size() > 0);
    EXPECT_TRUE(file_name_problem(QStringLiteral("  ")).size() > 0);
    EXPECT_TRUE(file_name_problem(QStringLiteral("Default_Backup")).isEmpty());
}

// A client tool that ends while the progress window runs the event loop: the wait ends with it
// instead of looking for an end it has already missed.
TEST(database_backup_tool, a_tool_that_ends_during_the_progress_tick_ends_the_wait) {
    QProcess p;
    p.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(p.waitForStarted(5000));
    int ticks = 0;
    EXPECT_NO_THROW(wait_for_tool(
        p,
        [&] {
            QThread::msleep(400);
            QCoreApplication::processEvents();
            if (++ticks > 10) throw std::runtime_error("the wait did not see the tool end");
        },
        100));
    EXPECT_EQ(p.state(), QProcess::NotRunning);
    EXPECT_EQ(p.exitCode(), 0);
}

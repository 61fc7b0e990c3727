#include "tools/tool_commands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/db/db_error.h"
#include "platform/db/db_settings.h"
#include "platform/db/transaction.h"
#include "platform/io/xlsx_writer.h"
#include "schema/admin/backup_naming_rules.h"
#include "schema/admin/database_backup.h"
#include "schema/schema_sequence.h"
#include "shell/program_folder.h"
#include "test_cluster.h"
#include "test_db.h"

namespace {

struct tool_run {
    int code = 0;
    QString out, err;
};

tool_run run(const QStringList& args) {
    tool_run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = tools::run_tool(args, out, err);
    return r;
}

// A program folder whose SERVER.txt points at the back-end's server: the embedded store's
// folder, or the test cluster with its login in database.ini. On PostgreSQL the fiscal year is
// one held for this test alone, its database not there (the tools make it); it is dropped at the end.
class tool_commands_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        year_ = kind() == db::backend::sqlite ? 1404 : test_db::claim_absent_year();
        QString server = home_.filePath(QStringLiteral("data"));
        if (kind() == db::backend::postgres) {
            const db::connection_params p = test_cluster::server();
            server = p.host + QLatin1Char(':') + QString::number(p.port);
            db::db_settings s;
            s.login = p.login;
            s.password = p.password;
            s.port = p.port;
            ASSERT_TRUE(db::save_db_settings(home_.path(), s));
        }
        QFile f(QDir(home_.path()).filePath(QStringLiteral("SERVER.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((server + QStringLiteral("\n%1\n30\n").arg(year_)).toUtf8());
    }
    void TearDown() override {
        if (kind() == db::backend::postgres && year_ != 0) test_db::drop_years(year_, 1);
        backend_test::TearDown();
    }
    db::connection_params year_params() const {
        db::connection_params p;
        if (kind() == db::backend::sqlite) {
            p.folder = home_.filePath(QStringLiteral("data"));
        } else {
            p = test_cluster::server();
        }
        return p.for_year(year_);
    }
    QStringList take_backup(int pieces) {
        schema::admin::backup_request r;
        r.files = schema::admin::backup_file_paths(database().folder(), QStringLiteral("Backup"), pieces);
        schema::admin::backup_database(conn(), r);
        return r.files;
    }
    QStringList restore_args(const QStringList& files) const {
        return QStringList{QStringLiteral("--home"), home_.path(), QStringLiteral("restore-backup"), QString::number(year_)} + files;
    }

    QTemporaryDir home_;
    int year_ = 0;
};

}  // namespace

TEST_P(tool_commands_test, restore_backup_brings_the_backed_up_database_back_equal) {
    schema::run_sequence(conn(), schema::caller::rebuild);
    conn().exec(QStringLiteral("INSERT INTO list_desc (code, \"explain\", company, radif) VALUES (2, ?, 1, 0)"),
                {QStringLiteral("موضوع نامه")});
    const QStringList before = test_db::snapshot(conn());
    const QStringList files = take_backup(3);
    // The backup holds every company's data: its files are their owner's alone, as the restored
    // fiscal-year file is.
    const auto private_file = [](const QString& path) {
        return (QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) == 0;
    };
    for (const QString& f : files) EXPECT_TRUE(private_file(f)) << f.toStdString();

    const tool_run r = run(restore_args(files));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    if (kind() == db::backend::sqlite) {
        EXPECT_TRUE(private_file(year_params().sqlite_path()));
    }
    auto restored = db::connection::open(year_params());
    EXPECT_EQ(test_db::snapshot(*restored), before);
    restored.reset();

    // Never over a database that is there already, unless told so (and only the embedded store).
    const tool_run again = run(restore_args(files));
    EXPECT_EQ(again.code, 1);
    EXPECT_FALSE(again.err.isEmpty());
    if (kind() == db::backend::sqlite) {
        EXPECT_EQ(run(restore_args(files) << QStringLiteral("--replace")).code, 0);
    }
}

TEST_P(tool_commands_test, a_damaged_or_incomplete_set_is_refused_before_anything_is_made) {
    conn().exec_script(QStringLiteral("CREATE TABLE t (a int, b varchar(20));\nINSERT INTO t VALUES (1, 'x');\n"));
    const QStringList files = take_backup(3);
    const tool_run missing = run(restore_args(files.mid(0, 2)));
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.trimmed().isEmpty());

    QFile f(files[1]);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    const char b = f.peek(1).at(0);
    f.write(QByteArray(1, char(b ^ 0x5a)));
    f.close();
    const tool_run damaged = run(restore_args(files));
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.err.contains(QFileInfo(files[1]).fileName())) << damaged.err.toStdString();

    const tool_run absent = run(restore_args({home_.filePath(QStringLiteral("none.bak"))}));
    EXPECT_EQ(absent.code, 1);
    if (kind() == db::backend::sqlite) {
        EXPECT_FALSE(QFileInfo::exists(year_params().sqlite_path()));
    } else {
        const auto admin = db::connection::open(test_cluster::server());
        EXPECT_FALSE(admin->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"),
                                   {QStringLiteral("account%1").arg(year_)})
                         .isValid());
    }
}

TEST_P(tool_commands_test, load_base_data_fills_the_year_of_the_program_folder) {
    // The year's database as the program's first run leaves it: tables and one company.
    {
        db::connection_params p = year_params();
        if (kind() == db::backend::postgres) {
            test_cluster::create_database(p.database);
        } else {
            p.create_if_missing = true;
        }
        auto c = db::connection::open(p);
        schema::run_sequence(*c, schema::caller::rebuild);
        c->exec(QStringLiteral(R"(INSERT INTO "company" ("serial", "name") VALUES (1, ?))"), {QStringLiteral("شرکت نمونه")});
    }
    const QString book_path = home_.filePath(QStringLiteral("base.xlsx"));
    {
        io::xlsx_writer book(book_path);
        book.add_sheet(QStringLiteral("list_desc"));
        book.write_text(0, 0, QStringLiteral("code"));
        book.write_text(0, 1, QStringLiteral("explain"));
        book.write_number(1, 0, 2);
        book.write_text(1, 1, QStringLiteral("درخواست خريد"));
        ASSERT_TRUE(book.save());
    }
    const QStringList args{QStringLiteral("--home"), home_.path(), QStringLiteral("load-base-data"), book_path};
    const tool_run r = run(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    auto c = db::connection::open(year_params());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT \"explain\" FROM list_desc WHERE code = 2 AND company = 1")).toString(),
              QStringLiteral("درخواست خريد"));
    const tool_run twice = run(args);
    EXPECT_EQ(twice.code, 1);
    EXPECT_TRUE(twice.err.contains(QStringLiteral("رديف 2"))) << twice.err.toStdString();

}

// A wrong command line ends with 2 and the usage; asking for the usage ends with 0.
TEST(tool_command_line_test, wrong_lines_end_with_2_and_help_with_0) {
    QTemporaryDir home;
    const QString h = home.path();
    const QStringList wrong[] = {
        {QStringLiteral("--home"), h, QStringLiteral("load-base-data")},
        {QStringLiteral("--home"), h, QStringLiteral("load-base-data"), QStringLiteral("a.xlsx"), QStringLiteral("b.xlsx")},
        {QStringLiteral("--home"), h, QStringLiteral("restore-backup"), QStringLiteral("1404")},
        {QStringLiteral("--home"), h, QStringLiteral("restore-backup"), QStringLiteral("14041"), QStringLiteral("a.bak")},
        {QStringLiteral("--home"), h, QStringLiteral("load-base-data"), QStringLiteral("a.xlsx"), QStringLiteral("--year")},
        {QStringLiteral("--no-such-option")},
        {QStringLiteral("no-such-command")},
        {},
    };
    for (const QStringList& args : wrong) {
        const tool_run r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("zavlin-tools [--home FOLDER] load-base-data"))) << r.err.toStdString();
    }
    for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const tool_run r = run({help});
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("zavlin-tools [--home FOLDER] restore-backup"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty());
    }
}

// Without --home the tools and the program use one folder, "zavlin" in the user's data folder,
// where the README and scripts/run put it; a folder an earlier version set up one level deeper
// goes on being used until the folder above has a SERVER.txt of its own.
TEST(tool_command_line_test, the_default_program_folder_is_the_one_the_program_uses) {
    QTemporaryDir data;
    const QByteArray old_data = qgetenv("XDG_DATA_HOME"), old_home = qgetenv("ZAVLIN_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qunsetenv("ZAVLIN_HOME");
    const QString folder = QDir(data.path()).filePath(QStringLiteral("zavlin"));
    const QString earlier = QDir(folder).filePath(QStringLiteral("zavlin"));
    const auto server_file = [](const QString& f) {
        QDir().mkpath(f);
        QFile s(QDir(f).filePath(QStringLiteral("SERVER.txt")));
        return s.open(QIODevice::WriteOnly) && s.write("local\n1404\n30\n") > 0;
    };
    EXPECT_EQ(resolve_program_folder({QStringLiteral("zavlin")}), folder);
    // The folder made at the first start is its owner's alone.
    EXPECT_TRUE(prepare_program_folder(folder).isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const tool_run none = run({QStringLiteral("load-base-data"), QStringLiteral("a.xlsx")});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(folder + QStringLiteral(" "))) << none.err.toStdString();

    ASSERT_TRUE(server_file(earlier));
    EXPECT_EQ(resolve_program_folder({QStringLiteral("zavlin")}), earlier);
    // Now the tools find that SERVER.txt and go on to read the workbook.
    const tool_run deeper = run({QStringLiteral("load-base-data"), QStringLiteral("a.xlsx")});
    EXPECT_EQ(deeper.code, 1);
    EXPECT_FALSE(deeper.err.contains(QStringLiteral("SERVER.txt"))) << deeper.err.toStdString();
    ASSERT_TRUE(server_file(folder));
    EXPECT_EQ(resolve_program_folder({QStringLiteral("zavlin")}), folder);
    EXPECT_EQ(resolve_program_folder({QStringLiteral("zavlin"), QStringLiteral("--home"), earlier}), earlier);

    qputenv("XDG_DATA_HOME", old_data);
    if (old_data.isEmpty()) qunsetenv("XDG_DATA_HOME");
    if (!old_home.isEmpty()) qputenv("ZAVLIN_HOME", old_home);
}

// The server set-up asks for the administrator's password, keeps it nowhere, and leaves the
// program folder's settings with the company-list login only. The embedded store has no roles.
TEST_P(tool_commands_test, setup_server_leaves_only_the_company_list_login_in_the_settings) {
    const QStringList args = {QStringLiteral("--home"), home_.path(), QStringLiteral("setup-server"),
                              QStringLiteral("--year"), QString::number(year_), QStringLiteral("--login")};
    const db::connection_params cluster = test_cluster::server();
    QStringList asked;
    const auto answer = [&asked](const QString& password) {
        return [&asked, password](const QString& prompt) {
            asked << prompt;
            return password;
        };
    };
    const auto run_setup = [&](const QString& password) {
        tool_run r;
        QTextStream out(&r.out), err(&r.err);
        r.code = tools::run_tool(args + QStringList{cluster.login}, out, err, answer(password));
        return r;
    };
    if (kind() == db::backend::sqlite) {
        EXPECT_EQ(run_setup(QStringLiteral("x")).code, 1);
        EXPECT_TRUE(asked.isEmpty());
        return;
    }
    test_cluster::create_database(QStringLiteral("account%1").arg(year_));
    // The settings name no port: the server is reached on the port of SERVER.txt, and that is the
    // port the written settings keep.
    db::db_settings given = db::load_db_settings(home_.path());
    given.port = 5432;
    ASSERT_TRUE(db::save_db_settings(home_.path(), given));
    // A library the server's settings already load at start (written, not yet loaded) stays
    // beside the sign-in delay the tool adds.
    auto cluster_admin = db::connection::open(cluster);
    cluster_admin->exec(QStringLiteral("ALTER SYSTEM SET shared_preload_libraries = 'pg_prewarm'"));
    // A wrong administrator's password changes nothing.
    EXPECT_EQ(run_setup(QStringLiteral("not-the-password")).code, 1);
    EXPECT_EQ(db::load_db_settings(home_.path()).login, cluster.login);

    const tool_run done = run_setup(cluster.password);
    ASSERT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_EQ(asked.size(), 2);
    const db::db_settings settings = db::load_db_settings(home_.path());
    EXPECT_EQ(settings.login, QStringLiteral("zavlin_list"));
    EXPECT_GE(settings.password.size(), 20);
    EXPECT_EQ(settings.port, cluster.port);
    QFile ini(db::db_settings_path(home_.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(ini.readAll()).contains(cluster.password));
    // The test cluster has no certificate: the tool says how to give it one, and the settings
    // name no TLS mode the server could not meet.
    EXPECT_TRUE(settings.ssl_mode.isEmpty());
    EXPECT_TRUE(done.out.contains(QStringLiteral("ssl_cert_file"))) << done.out.toStdString();
    // Nor does it wait after a wrong password: the tool, under a superuser login on a server that
    // has the module, writes the settings that load it at the next start, and says to restart.
    EXPECT_TRUE(done.out.contains(QStringLiteral("auth_delay"))) << done.out.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("يک ثانيه صبر ميکند"))) << done.out.toStdString();
    const auto file_setting = [&](const char* name) {
        return cluster_admin
            ->scalar(QStringLiteral("SELECT setting FROM pg_file_settings WHERE name = ? ORDER BY seqno DESC LIMIT 1"),
                     {QString::fromLatin1(name)})
            .toString();
    };
    EXPECT_EQ(file_setting("shared_preload_libraries"), QStringLiteral("pg_prewarm, auth_delay"));
    EXPECT_EQ(file_setting("auth_delay.milliseconds"), QStringLiteral("1000"));

    db::connection_params list = year_params();
    list.login = settings.login;
    list.password = settings.password;
    auto c = db::connection::open(list);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM company_names")).toInt(), 0);
    EXPECT_THROW(c->exec(QStringLiteral("SELECT COUNT(*) FROM company")), db::db_error);
    EXPECT_THROW(c->exec(QStringLiteral("CREATE TABLE intruder (a INTEGER)")), db::db_error);

    // Run again, it names the module once.
    ASSERT_EQ(run_setup(cluster.password).code, 0);
    EXPECT_EQ(file_setting("shared_preload_libraries"), QStringLiteral("pg_prewarm, auth_delay"));
    // The cluster is the other tests' too: its settings files go back as they were.
    cluster_admin->exec(QStringLiteral("LOAD 'auth_delay'"));
    cluster_admin->exec(QStringLiteral("ALTER SYSTEM RESET auth_delay.milliseconds"));
    cluster_admin->exec(QStringLiteral("ALTER SYSTEM RESET shared_preload_libraries"));
}

ZAVLIN_BOTH_BACKENDS(tool_commands_test);

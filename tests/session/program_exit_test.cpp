// The real program, started on a fiscal-year database and ended the ordinary way, ends with exit
// code 0: nothing that holds a Qt resource (the session connection above all) outlives Qt.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "session_fixture.h"

namespace {

class program_exit : public testing::TestWithParam<db::backend> {};

// Runs the program on the folder with --exit-after-start; answers its exit code.
int run_program(const QString& home, QString* output) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The login refuses a short-date format without "/".
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ZAVLIN_PROGRAM), {QStringLiteral("--home"), home, QStringLiteral("--exit-after-start")});
    EXPECT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(program.waitForFinished(120000)) << "the program did not end";
    *output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output->toStdString();
    return program.exitCode();
}

TEST(program_first_run, an_empty_program_folder_leads_into_the_first_run_and_a_failed_login_is_not_zero) {
    QTemporaryDir home;
    QString output;
    EXPECT_EQ(run_program(home.path(), &output), 0) << output.toStdString();
    // SERVER.txt was made for the embedded store, and the login built this year's database.
    const QStringList years = QDir(home.filePath(QStringLiteral("data")))
                                  .entryList({QStringLiteral("Account*.sqlite")}, QDir::Files);
    EXPECT_EQ(years.size(), 1) << output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("SERVER.txt"))));

    // A year that is no year: the server step refuses, and the program then ends with 1.
    QTemporaryDir other;
    QFile f(QDir(other.path()).filePath(QStringLiteral("SERVER.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("local\nabcd\n30\n");
    f.close();
    EXPECT_EQ(run_program(other.path(), &output), 1) << output.toStdString();
}

TEST_P(program_exit, a_normal_exit_after_connecting_ends_with_code_zero) {
    if (GetParam() == db::backend::postgres && !test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
    session_test::year_database year(GetParam());
    year.write_config();

    QString output;
    EXPECT_EQ(run_program(year.program_folder(), &output), 0) << output.toStdString();

    // The login connected: the schema of the empty database was built.
    auto conn = year.open();
    EXPECT_TRUE(conn->table_exists(QStringLiteral("carbar")));
    EXPECT_TRUE(conn->table_exists(QStringLiteral("company")));
}

ZAVLIN_BOTH_BACKENDS(program_exit);

}  // namespace

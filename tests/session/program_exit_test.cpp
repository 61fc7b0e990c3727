// The real program, started on a fiscal-year database and ended the ordinary way, ends with exit
// code 0: nothing that holds a Qt resource (the session connection above all) outlives Qt.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "session_fixture.h"

namespace {

class program_exit : public testing::TestWithParam<db::backend> {};

TEST_P(program_exit, a_normal_exit_after_connecting_ends_with_code_zero) {
    if (GetParam() == db::backend::postgres && !test_db::postgres_available()) GTEST_SKIP() << "no PostgreSQL cluster";
    session_test::year_database year(GetParam());
    year.write_config();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The login refuses a short-date format without "/".
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ZAVLIN_PROGRAM),
                  {QStringLiteral("--home"), year.program_folder(), QStringLiteral("--exit-after-start")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(120000)) << "the program did not end";
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();

    // The login connected: the schema of the empty database was built.
    auto conn = year.open();
    EXPECT_TRUE(conn->table_exists(QStringLiteral("carbar")));
    EXPECT_TRUE(conn->table_exists(QStringLiteral("company")));
}

ZAVLIN_BOTH_BACKENDS(program_exit);

}  // namespace

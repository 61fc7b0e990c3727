/*
 * Checks that a fatal signal leaves a UTF-16 report in Error.txt and still kills the process. Each
 * crash happens in a forked child, and the parent then reads the file from the folder both share.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include "library/crash_report.h"

namespace {

QString read_error_file(const QString& folder) {
    QFile f(folder + QStringLiteral("/Error.txt"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
    const QByteArray b = f.readAll();
    if (!b.startsWith("\xFF\xFE")) return QStringLiteral("<no byte-order mark>");
    // Skips the two mark bytes and counts 16-bit units, so 10 bytes give (10 - 2) / 2 = 4
    // characters, read in host byte order.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

}  // namespace

// Each fatal signal ends the program as the signal does and leaves its report in Error.txt,
// replacing what an earlier error left there.
TEST(crash_report, fatal_signal_writes_error_file_before_the_end) {
    // The fast style forks right here, so the child keeps dir. The threadsafe style would rerun
    // the test in a new process, with another temporary folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        {
            QFile old(dir.path() + QStringLiteral("/Error.txt"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // Filler that would show up in the comparison below if a shorter report were written
            // over it without truncating.
            old.write(QByteArray(400, 'x'));
        }
        EXPECT_EXIT(
            {
                install_crash_report(dir.path());
                raise(s);
            },
            testing::KilledBySignal(s), "");
        const QString text = read_error_file(dir.path());
        EXPECT_EQ(text, crash_report_text(s)) << s;
        EXPECT_TRUE(text.startsWith(QStringLiteral("-1\r\nSIG"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("برنامه به علت خطاي داخلي بسته شد"))) << s;
    }
}

// Installing it does not empty the error file of an earlier run.
TEST(crash_report, installing_keeps_the_earlier_error_file) {
    QTemporaryDir dir;
    QFile old(dir.path() + QStringLiteral("/Error.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    install_crash_report(dir.path());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier"));
    // This install ran in the test process itself, so default handling is put back for the tests
    // that follow.
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    std::signal(SIGBUS, SIG_DFL);
}

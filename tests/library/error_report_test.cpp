/*
 * Writes errors to Error.txt in a temporary folder and compares its decoded content, then checks
 * the message text built for an error and the conversion of exceptions into error_info. The file
 * and message tests fill error_info by hand; the last test gets it from exceptions and also calls
 * scrub_secrets directly.
 */
#include "library/error_report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/db_error.h"

namespace {

// Skips the two-byte mark and takes the rest in host byte order, so the text matches on a
// little-endian machine. A file that cannot be opened gives an empty string and leaves raw
// untouched.
QString read_utf16_file(const QString& path, QByteArray* raw = nullptr) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    if (raw) *raw = b;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

TEST(error_report, the_file_keeps_only_the_last_error) {
    QTemporaryDir dir;
    ASSERT_TRUE(write_error_file(dir.path(), {5, QStringLiteral("sale_sanad"), QStringLiteral("first")}));
    ASSERT_TRUE(write_error_file(dir.path(), {0, QStringLiteral("کالا"), QStringLiteral("دوم")}));
    QByteArray raw;
    const QString text = read_utf16_file(dir.path() + QStringLiteral("/Error.txt"), &raw);
    EXPECT_EQ(raw.left(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(text, QStringLiteral(" 0\r\nکالا\r\nدوم\r\n"));

    // An empty source still takes its own line, and a line feed in the description becomes a
    // blank, so the description is always the third and last line.
    ASSERT_TRUE(write_error_file(dir.path(), {-2147217900, QString(), QStringLiteral("a\nb")}));
    EXPECT_EQ(read_utf16_file(dir.path() + QStringLiteral("/Error.txt")), QStringLiteral("-2147217900\r\n\r\na b\r\n"));
}

TEST(error_report, a_folder_that_cannot_be_written_is_reported) {
    EXPECT_FALSE(write_error_file(QStringLiteral("/proc/no-such-folder"), {1, QString(), QString()}));
}

TEST(error_report, message_text) {
    const QString m = error_message_text({0, QStringLiteral("src"), QStringLiteral("desc")});
    EXPECT_TRUE(m.startsWith(QStringLiteral(" اشكالي بوجود آمده است لطفا دوباره سعي نماييد")));
    // Two blanks stand before 0: the label's separator and the place of the sign. With -7 below,
    // the minus takes that place.
    EXPECT_TRUE(m.endsWith(QStringLiteral("شماره خطا  0\rsrc\rdesc")));
    EXPECT_FALSE(m.contains(QLatin1Char('\n')));
    EXPECT_TRUE(error_message_text({-7, {}, {}}).contains(QStringLiteral("شماره خطا -7\r")));
}

TEST(error_report, exceptions_and_secrets) {
    const error_info d =
        error_from_exception(std::make_exception_ptr(db::db_error(
                                 QStringLiteral("خطا"), QStringLiteral("19: constraint failed password=s3cret; x"))),
                             QStringLiteral("save"));
    // The number is taken from the "19:" that leads the second text of the db_error.
    EXPECT_EQ(d.number, 19);
    EXPECT_EQ(d.source, QStringLiteral("save"));
    EXPECT_FALSE(d.description.contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(d.description.contains(QStringLiteral("constraint failed")));

    const error_info s = error_from_exception(std::make_exception_ptr(std::runtime_error("boom")), QStringLiteral("x"));
    EXPECT_EQ(s.description, QStringLiteral("boom"));
    // A quoted value is masked whole, its inner blank and quotes included, while the key keeps its
    // case.
    EXPECT_EQ(scrub_secrets(QStringLiteral("host=a PWD='p w' user=b"), {}), QStringLiteral("host=a PWD=*** user=b"));
    EXPECT_EQ(scrub_secrets(QStringLiteral("login with hunter2 failed"), {QStringLiteral("hunter2")}),
              QStringLiteral("login with *** failed"));
}

}  // namespace

#include "library/path_rules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(path_rules, splitting_paths) {
    split_path_result r = split_path(QStringLiteral("C:\\data\\file.txt"));
    EXPECT_EQ(r.drive, QStringLiteral("C:"));
    EXPECT_EQ(r.folder, QStringLiteral("\\data\\"));
    EXPECT_EQ(r.name, QStringLiteral("file"));
    EXPECT_EQ(r.extension, QStringLiteral(".txt"));

    r = split_path(QStringLiteral("C:\\data\\backup"));
    EXPECT_EQ(r.folder, QStringLiteral("\\data\\backup"));
    EXPECT_TRUE(r.name.isEmpty());
    EXPECT_EQ(folder_of_path(QStringLiteral("C:\\data\\backup")), QStringLiteral("C:\\data\\backup\\"));
    EXPECT_TRUE(file_name_of_path(QStringLiteral("C:\\data\\backup")).isEmpty());
    EXPECT_TRUE(folder_of_path(QStringLiteral("file.txt")).isEmpty());
    EXPECT_EQ(file_name_of_path(QStringLiteral("file.txt")), QStringLiteral("file.txt"));

    EXPECT_EQ(folder_of_path(QStringLiteral("/home/user/list.xml")), QStringLiteral("/home/user/"));
    EXPECT_EQ(file_name_of_path(QStringLiteral("/home/user/list.xml")), QStringLiteral("list.xml"));
    EXPECT_EQ(add_trailing_backslash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    EXPECT_EQ(add_trailing_backslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    EXPECT_TRUE(add_trailing_backslash(QString()).isEmpty());
}

TEST(path_rules, filter_entries) {
    const QString f = make_filter_entry(QString(), QStringLiteral("All files (*.*)"), QStringLiteral("*.*"));
    EXPECT_EQ(f, QStringLiteral("All files (*.*)") + QChar(0) + QStringLiteral("*.*") + QChar(0));
    EXPECT_EQ(cut_at_nul(f), QStringLiteral("All files (*.*)"));
    EXPECT_EQ(cut_at_nul(QStringLiteral("abc")), QStringLiteral("abc"));
    const QString two = make_filter_entry(f, QStringLiteral("Spreadsheet (*.xlsx)"), QStringLiteral("*.xlsx"));
    EXPECT_EQ(filter_entries_to_name_filters(two),
              (QStringList{QStringLiteral("All files (*.*)"), QStringLiteral("Spreadsheet (*.xlsx)")}));
}

TEST(path_rules, yeh_spellings_are_looked_up_without_renaming) {
    QTemporaryDir dir;
    const QString persian = QStringLiteral("گزارش") + QChar(0x06CC);  // folder on disk, Persian yeh
    const QString arabic = QStringLiteral("گزارش") + QChar(0x064A);
    ASSERT_TRUE(QDir(dir.path()).mkpath(persian + QStringLiteral("/d")));
    QFile f(dir.path() + QLatin1Char('/') + persian + QStringLiteral("/d/") + QStringLiteral("کتاب") + QChar(0x06CC) +
            QStringLiteral(".txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const QString typed = dir.path() + QLatin1Char('/') + arabic + QStringLiteral("/d/") + QStringLiteral("کتاب") +
                          QChar(0x064A) + QStringLiteral(".txt");
    EXPECT_EQ(fix_yeh_in_path(typed), f.fileName());
    // nothing was renamed
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QLatin1Char('/') + persian));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QLatin1Char('/') + arabic));

    // a path with no twin on disk stays as written
    const QString missing = dir.path() + QStringLiteral("/none") + QChar(0x064A) + QStringLiteral("/x");
    EXPECT_EQ(fix_yeh_in_path(missing), missing);
    // only the last component
    const QString last = dir.path() + QLatin1Char('/') + persian + QStringLiteral("/d/") + QStringLiteral("کتاب") +
                         QChar(0x064A) + QStringLiteral(".txt");
    EXPECT_EQ(fix_yeh_in_file_name(last), f.fileName());
}

}  // namespace

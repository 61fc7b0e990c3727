/*
 * Checks the text file that carries help rows: one test writes a row, inspects the raw bytes and
 * reads it back, the other reads hand-written lines with missing fields. Fields are quoted and
 * separated by tabs, lines end in CR LF, and rows come back with five fields at fixed widths.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "library/help_store.h"

namespace {

// A row as the import gives it: each field padded with blanks to its fixed width.
QStringList padded(const QStringList& fields) {
    // One width per field, so a row may have at most five. leftJustified pads but does not cut a
    // longer text.
    static const int widths[] = {100, 100, 8000, 5, 1};
    QStringList out;
    for (int i = 0; i < fields.size(); ++i) out << fields[i].leftJustified(widths[i]);
    return out;
}

TEST(help_exchange, written_rows_read_back_in_the_arabic_code_page) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/help_system.txt");
    const QString persian_yeh_text = QStringLiteral("راهنما") + QChar(0x06CC) + QChar(0x06A9);
    ASSERT_TRUE(write_help_exchange_file(path, {{QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"),
                                                 persian_yeh_text, QStringLiteral("3"), QStringLiteral("7")}}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size adds up to 47: 14 for the opening up to the second field's quote, 11 and 8 letters
    // for the two Persian texts, and the rest for digits, quotes, tabs and the line end.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_TRUE(bytes.startsWith("\"sale_sanad\"\t\""));
    // one byte per letter
    EXPECT_EQ(bytes.size(), QByteArray("\"sale_sanad\"\t\"").size() + 11 + 3 + 8 + 3 + 1 + 3 + 1 + 1 + 2);
    EXPECT_TRUE(bytes.contains('\x98'));  // the Persian kaf, which the code page holds

    const auto rows = read_help_exchange_file(path);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    // The Persian yeh U+06CC went out and the Arabic yeh U+064A comes back, as the code page lacks
    // the former; the kaf survives.
    EXPECT_EQ(rows->at(0),
              padded({QStringLiteral("sale_sanad"), QStringLiteral("فاكتور فروش"),
                      QStringLiteral("راهنما") + QChar(0x064A) + QChar(0x06A9), QStringLiteral("3"), QStringLiteral("7")}));
}

TEST(help_exchange, short_lines_repeat_their_last_value) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/help_system.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"a\"\t\"b\"\r\n  plain  \r\n");
    f.close();
    const auto rows = read_help_exchange_file(path);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0), padded({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("b"),
                                   QStringLiteral("b")}));
    // The fifth field is one character wide, so the repeated "plain" is cut to "p" there. The
    // blanks around the unquoted word are dropped before padding.
    EXPECT_EQ(rows->at(1), padded(QStringList(5, QStringLiteral("plain")).mid(0, 4) << QStringLiteral("p")));
    EXPECT_FALSE(read_help_exchange_file(dir.path() + QStringLiteral("/missing.txt")).has_value());
}

}  // namespace

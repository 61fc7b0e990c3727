/*
 * Saves workbooks with the writer and checks the XML inside them through the unzip helpers, so the
 * program's own reader plays no part in the result. Each writer lives in an inner block and is
 * destroyed before its file is examined.
 */
#include "platform/io/xlsx_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "xlsx_reader.h"

TEST(xlsx_writer, writes_persian_text_numbers_and_never_formulas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    {
        io::xlsx_writer w(path);
        w.write_text(0, 0, QStringLiteral("نام شخص"));
        // Text that looks like a formula must be stored as a string: read back it is the same
        // characters, and its cell holds no <f> element for a spreadsheet to calculate.
        w.write_text(1, 0, QStringLiteral("=SUM(A1:A9)"));
        w.write_text(2, 0, QStringLiteral("00012"), true);
        // Row 3 and column 1 count from zero, which makes this cell B4.
        w.write_number(3, 1, 1250.5);
        ASSERT_TRUE(w.save()) << w.error().toStdString();
    }
    const auto cells = test_xlsx::cells(path);
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("A1")), QStringLiteral("نام شخص"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("A2")), QStringLiteral("=SUM(A1:A9)"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("A3")), QStringLiteral("00012"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("B4")), QStringLiteral("1250.5"));
    for (const auto& c : cells) EXPECT_FALSE(c.formula) << c.ref.toStdString();
    // The text-format cell carries a style, the plain one none.
    for (const auto& c : cells) {
        // Style 0 is the default format, so a different number shows that the text format asked
        // for with true reached the cell.
        if (c.ref == QLatin1String("A3")) {
            EXPECT_NE(c.style, 0);
        }
        if (c.ref == QLatin1String("A1")) {
            EXPECT_EQ(c.style, 0);
        }
    }
}

TEST(xlsx_writer, chart_sheet_and_unsaved_book_writes_nothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.xlsx"));
    {
        io::xlsx_writer w(path);
        // No sheet was added before this, so the writer must supply a first one itself.
        w.write_text(1, 0, QStringLiteral("مبلغ"));
        w.write_text(0, 1, QStringLiteral("'الف'"));
        w.write_number(1, 1, 12);
        w.add_column_chart(QStringLiteral("نمودار"), 0, 1, 1, 1, 0);
        ASSERT_TRUE(w.save());
    }
    EXPECT_TRUE(test_xlsx::part(path, QStringLiteral("xl/charts/chart1.xml")).contains(QStringLiteral("نمودار")));
    const QString other = dir.filePath(QStringLiteral("never.xlsx"));
    {
        io::xlsx_writer w(other);
        // The block ends without a call to save, and destroying the writer must not create the
        // file in its place.
        w.write_text(0, 0, QStringLiteral("x"));
    }
    EXPECT_FALSE(QFile::exists(other));
}

/*
 * Builds small workbooks with io::xlsx_writer, adds a chart through excel_add_chart, saves them
 * and reads the XML parts back with the unzip command. The chart points at cells by address, so
 * the tests compare the references in chart1.xml with the zero-based rows and columns given to the
 * call. Saving has to come first, since unzip reads the file on disk.
 */
#include "library/excel_chart.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "library/jalali_calendar.h"
#include "platform/io/xlsx_writer.h"

namespace {

TEST(excel_chart, a_month_comparison_workbook_gets_its_chart) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/months.xlsx");
    io::xlsx_writer w(path);
    for (int m = 1; m <= 12; ++m) {
        w.write_text(0, m, month_name_variant(m));
        w.write_number(1, m, m * 1000.0);
    }
    w.write_text(1, 0, QStringLiteral("فروش"));
    // Row 0 holds the month headings and row 1, columns 1 to 12, the values, which the chart part
    // must name as B2:M2.
    excel_add_chart(w, QStringLiteral("مقايسه ماهانه"), 0, 1, 1, 12);
    ASSERT_TRUE(w.save()) << w.error().toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
    // waitForFinished is also false when the program could not be started, so a machine without
    // unzip skips the test here.
    if (!unzip.waitForFinished(10000)) GTEST_SKIP() << "unzip not available";
    EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("charts/chart1.xml")));
    // The series takes its name from A2, the cell before the values, as the legend shows it.
    QProcess chart;
    chart.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/charts/chart1.xml")});
    ASSERT_TRUE(chart.waitForFinished(10000));
    const QString xml = QString::fromUtf8(chart.readAllStandardOutput());
    EXPECT_TRUE(xml.contains(QStringLiteral("<c:tx><c:strRef><c:f>Sheet1!$A$2</c:f>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<c:f>Sheet1!$B$2:$M$2</c:f>"))) << xml.toStdString();
}

// A title typed with a leading "=" is shown as typed: a text cell the chart names, never a formula.
TEST(excel_chart, a_title_that_reads_as_a_formula_stays_text) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/chart.xlsx");
    io::xlsx_writer w(path);
    w.write_text(0, 1, QStringLiteral("فروردين"));
    w.write_number(1, 1, 5.0);
    excel_add_chart(w, QStringLiteral("=SUM(B2:B9)"), 0, 1, 1, 1);
    ASSERT_TRUE(w.save()) << w.error().toStdString();
    // The check inside is EXPECT, not ASSERT: a fatal assertion returns without a value, which
    // does not compile in a lambda that returns a QString.
    const auto part = [&](const char* name) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString chart = part("xl/charts/chart1.xml");
    EXPECT_FALSE(chart.contains(QStringLiteral("<c:f>SUM("))) << chart.toStdString();
    // The data ends at zero-based row 1 and the title lands in zero-based row 3, which is A4.
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>Sheet1!$A$4</c:f>"))) << chart.toStdString();
    EXPECT_TRUE(part("xl/sharedStrings.xml").contains(QStringLiteral("=SUM(B2:B9)")));
    // The test writes no formula itself, so an <f> element here could only come from the title.
    EXPECT_FALSE(part("xl/worksheets/sheet1.xml").contains(QStringLiteral("<f>")));
}

}  // namespace

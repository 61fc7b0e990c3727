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
    excel_add_chart(w, QStringLiteral("مقايسه ماهانه"), 0, 1, 1, 12);
    ASSERT_TRUE(w.save()) << w.error().toStdString();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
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

}  // namespace

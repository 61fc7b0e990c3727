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
}

}  // namespace

/*
 * Builds a bar chart once, in the constructor, from labels and values already collected, with an
 * optional button that calls back to whoever opened the window. The numbers are copied into the
 * bar set, so later changes to the grid do not reach an open chart.
 */
#include "shell/chart_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

chart_window::chart_window(const chart_data& data, const QString& title, std::function<void()> to_workbook,
                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"namodar_chart"_s);
    setWindowTitle(title);
    auto* set = new QBarSet(data.value_caption);
    for (double v : data.values) *set << v;
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    auto* x = new QBarCategoryAxis;
    QStringList labels;
    for (const QString& l : data.labels) labels << l;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    // Qt Charts attaches an axis only when the chart already holds both the axis and the series,
    // hence addSeries and addAxis come first.
    series->attachAxis(x);
    auto* y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    // The view takes ownership of the chart, and with it the series and axes, so nothing here is
    // deleted by hand.
    auto* view = new QChartView(chart, this);
    view->setObjectName(u"chart"_s);
    view->setRenderHint(QPainter::Antialiasing);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(view);
    if (to_workbook) {
        auto* excel = new QPushButton(u"Excel"_s, this);
        excel->setObjectName(u"excel"_s);
        // The lambda keeps its own copy of the callback, since the parameter is gone by the time
        // of a click.
        connect(excel, &QPushButton::clicked, this, [to_workbook] { to_workbook(); });
        lay->addWidget(excel);
    }
    resize(640, 420);
}

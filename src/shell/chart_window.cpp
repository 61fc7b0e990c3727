#include "shell/chart_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

chart_window::chart_window(const chart_data& data, const QString& title, QWidget* parent) : QWidget(parent) {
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
    series->attachAxis(x);
    auto* y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    auto* view = new QChartView(chart, this);
    view->setObjectName(u"chart"_s);
    view->setRenderHint(QPainter::Antialiasing);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(view);
    resize(640, 420);
}

// Fills a data grid with 10,000 rows of 10 columns from a row set, shows it, and reads the rows
// back; the fill is the headline.
#include <QApplication>
#include <QElapsedTimer>

#include "bench_support.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/widgets_style.h"

// Builds all the rows and shows the empty grid before any clock starts, then times the fill, the
// read-back and one column's sum separately. The figures are printed only after the results pass a
// check; otherwise the exit code is 1.
int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    widgets::widgets_style::apply(app);

    const int rows = bench::size(10000, 300), cols = 10;
    QStringList names;
    for (int c = 0; c < cols; ++c) names << QStringLiteral("col%1").arg(c);
    std::vector<QVector<QVariant>> data;
    data.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> v;
        v.reserve(cols);
        v << QStringLiteral("%1").arg(r, 6, 10, QChar(u'0')) << QStringLiteral("کالای شماره %1").arg(r);
        for (int c = 2; c < cols; ++c) v << qint64(r) * 1000 + c;
        // Row 42 holds 42005 in col5; the cast makes each cell a 64-bit variant.
        data.push_back(std::move(v));
    }
    const db::row_set rs(names, std::move(data));

    widgets::data_grid grid;
    std::vector<widgets::grid_column> columns;
    for (int c = 0; c < cols; ++c) {
        widgets::grid_column gc;
        gc.name = names[c];
        gc.caption = names[c];
        gc.format = c >= 2 ? QStringLiteral("###,###") : QString();
        columns.push_back(gc);
    }
    grid.set_columns(columns);
    grid.resize(1200, 700);
    grid.show();
    // Handles the pending show events now, so their cost stays out of the fill time.
    QCoreApplication::processEvents();

    QElapsedTimer t;
    t.start();
    grid.fill(rs);
    // repaint() paints before it returns, where update() would only queue the work past the clock
    // reading.
    grid.repaint();  // the first screen of rows drawn
    const double fill_ms = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const db::row_set back = grid.rows();
    const double rows_back_ms = double(t.nsecsElapsed()) / 1e6;

    t.restart();
    const core::exact_total sum = grid.column_sum(QStringLiteral("col5"));
    const double sum_ms = double(t.nsecsElapsed()) / 1e6;

    // With 10,000 rows col5 adds up to 49,995,050,000, so a zero or negative sum means failure.
    if (back.record_count() != rows || sum.is_zero() || sum.decimal_text().startsWith(u'-')) {
        std::fprintf(stderr, "grid lost rows\n");
        return 1;
    }
    bench::print("rows_back_ms", rows_back_ms, "ms");
    bench::print("column_sum_ms", sum_ms, "ms");
    bench::print("fill_ms", fill_ms, "ms");
    return 0;
}

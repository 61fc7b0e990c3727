// Renders a 100-page list-style report (30 lines a page, Persian text, page and grand totals)
// to PDF and to the recording target, and draws the same texts at the same places straight
// onto a QPdfWriter with QPainter as the floor.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>

#include "bench_support.h"
#include "platform/report/page_painter.h"
#include "platform/report/recording_target.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_run.h"

using namespace report;

namespace {

// Follows from the heights in bench_layout. A4 is about 16,838 units high at 1440 to the inch;
// less two margins of 720, a header of 1000 and a footer of 400, about 13,998 remain, room for 30
// details of 460 (13,800) but not 31. Changing a height there changes this number.
constexpr int lines_per_page = 30;
const int pages = bench::size(100, 3);

// The data column is given apart from the control's name, so that the two totals can read "amount"
// under names of their own.
control field(const QString& name, const QString& data, int left, int width, const QString& format = {}) {
    control c = make_control(control_kind::field, name, left, 0, width, 300);
    c.data_field = data;
    c.format = format;
    return c;
}

layout bench_layout() {
    layout l;
    l.name = QStringLiteral("bench_list_REP");
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 720;
    section ph = make_section(section_kind::page_header, QStringLiteral("PageHeader"), 1000);
    control title;
    title.name = QStringLiteral("title");
    title.text = QStringLiteral("فهرست فروش كالا و خدمات");
    title.left = 2000;
    title.width = 6000;
    title.height = 400;
    title.font.bold = true;
    title.font.size = 14;
    title.align = h_align::center;
    ph.controls.push_back(title);
    l.sections.push_back(ph);
    section d = make_section(section_kind::detail, QStringLiteral("Detail"), 460);
    // The columns run from right to left with gaps of 100. This one ends at 9900 + 566 = 10,466,
    // the width of A4 (about 11,906) less both side margins.
    d.controls.push_back(field(QStringLiteral("radif"), QStringLiteral("radif"), 9900, 566));
    d.controls.push_back(field(QStringLiteral("part"), QStringLiteral("part"), 8600, 1200));
    d.controls.push_back(field(QStringLiteral("part_name"), QStringLiteral("part_name"), 4400, 4100));
    d.controls.push_back(
        field(QStringLiteral("quantity"), QStringLiteral("quantity"), 3000, 1300, QStringLiteral("###,###.##")));
    d.controls.push_back(field(QStringLiteral("amount"), QStringLiteral("amount"), 0, 2900, QStringLiteral("###,###")));
    l.sections.push_back(d);
    section gf = make_section(section_kind::group_footer, QStringLiteral("GroupFooter1"), 400);
    // Same column, left edge and width as the detail's amount, so the sum stands under the figures
    // it adds up; the page total below does the same.
    control grand = field(QStringLiteral("grand"), QStringLiteral("amount"), 0, 2900, QStringLiteral("###,###"));
    grand.summary = summary_kind::grand;
    gf.controls.push_back(grand);
    l.sections.push_back(gf);
    section pf = make_section(section_kind::page_footer, QStringLiteral("PageFooter"), 400);
    control page_total =
        field(QStringLiteral("page_total"), QStringLiteral("amount"), 0, 2900, QStringLiteral("###,###"));
    page_total.summary = summary_kind::page;
    pf.controls.push_back(page_total);
    l.sections.push_back(pf);
    return l;
}

db::row_set bench_rows() {
    std::vector<QVector<QVariant>> rows;
    // For 100 pages this gives 2,999 rows. The last page then has 29 details (13,340) and the
    // grand total's 400, 13,740 in all, which fits; after a 30th detail it would need 14,200 and
    // spill onto another page.
    const int n = lines_per_page * pages - 1;  // the grand total takes the last line's place
    rows.reserve(n);
    for (int i = 1; i <= n; ++i)
        rows.push_back({i, QStringLiteral("P-%1").arg(i, 6, 10, QLatin1Char('0')),
                        QStringLiteral("كالاي شماره %1 از گروه لوازم خانگي").arg(i), (i % 7) + 0.25,
                        qint64(i) * 12500});
    // The names must stay in the order in which the values are pushed above, since the two are
    // matched by position.
    return db::row_set({QStringLiteral("radif"), QStringLiteral("part"), QStringLiteral("part_name"),
                        QStringLiteral("quantity"), QStringLiteral("amount")},
                       std::move(rows));
}

// A new run for each call, so no totals or page state carry over from one measured round to the
// next.
report_document render_once(const layout& l, const db::row_set& rows) {
    report_run run(l);
    run.set_data(rows);
    return run.render();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const layout l = bench_layout();
    const db::row_set rows = bench_rows();
    const QString pdf = dir.filePath(QStringLiteral("engine.pdf"));
    const QString floor_pdf = dir.filePath(QStringLiteral("floor.pdf"));

    // Warm the font caches once so that every measured run starts alike.
    export_pdf(render_once(l, rows), pdf);

    // Larger than any real time, so the first round always replaces it.
    double best_pdf = 1e9, best_record = 1e9, best_floor = 1e9;
    size_t page_count = 0;
    for (int round = 0; round < 5; ++round) {  // best of five: the machine is shared
        QElapsedTimer t;
        t.start();
        report_document doc = render_once(l, rows);
        if (!export_pdf(doc, pdf)) return 1;
        best_pdf = std::min(best_pdf, t.nsecsElapsed() / 1e9);
        page_count = doc.pages.size();

        t.restart();
        // Rendered anew, so the recording time includes the layout work just as the PDF time does.
        report_document again = render_once(l, rows);
        auto items = record(again);
        best_record = std::min(best_record, t.nsecsElapsed() / 1e9);
        if (items.empty()) return 1;

        // The floor: the same texts and boxes drawn straight onto a QPdfWriter.
        t.restart();
        {
            // The painter is declared after the writer and so destroyed first, which finishes the
            // PDF. Both go before the time is read, so that work is counted too.
            QPdfWriter w(floor_pdf);
            // At 1440 dots to the inch and with no margins, the items' boxes can be used as they
            // are, without scaling or shifting.
            w.setResolution(1440);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&w);
            for (size_t i = 0; i < doc.pages.size(); ++i) {
                // The writer already starts on a first page; calling this for page 0 would leave a
                // blank one in front.
                if (i > 0) w.newPage();
                for (const page_item& it : doc.pages[i].items) {
                    p.setFont(item_font(it));
                    p.drawText(it.box, it.text, item_text_option(it));
                }
            }
        }
        best_floor = std::min(best_floor, t.nsecsElapsed() / 1e9);
    }
    bench::print("pages", double(page_count));
    bench::print("pdf_seconds", best_pdf, "s");
    bench::print("floor_seconds", best_floor, "s");
    bench::print("record_pages_per_s", page_count / best_record, "pages/s");
    // The floor draws items already laid out, so the ratio shows what layout and export cost over
    // bare drawing: 0.6 s against 0.4 s gives 1.5.
    bench::print("pdf_ratio", best_pdf / best_floor);
    bench::print("pdf_pages_per_s", page_count / best_pdf, "pages/s");
    return 0;
}

#include "masterdata/base_data/sale_visitor_report.h"

#include <QImage>

#include "platform/report/layout_store.h"
#include "library/print_fill.h"
#include "platform/report/report_run.h"

namespace masterdata::base_data {

namespace {

const QString layout_name = QStringLiteral("sale_visitor_rep");

report::control text_control(const char* name, const QString& text, int left, int top, int width, bool bold = false) {
    report::control c =
        report::make_control(report::control_kind::label, QString::fromLatin1(name), left, top, width, 300, text);
    c.font.bold = bold;
    return c;
}

report::control field_control(const char* name, const QString& field, int left, int width) {
    report::control c =
        report::make_control(report::control_kind::field, QString::fromLatin1(name), left, 0, width, 300);
    c.data_field = field;
    c.border = true;
    return c;
}

}  // namespace

report::layout sale_visitor_rep_layout() {
    report::layout l;
    l.name = QStringLiteral("SALE_VISITOR_REP");
    l.title = QStringLiteral("ليست نماينده فروش / ويزيتورها");
    l.page.margin_left = l.page.margin_right = 720;
    l.page.margin_top = l.page.margin_bottom = 720;

    report::section header =
        report::make_section(report::section_kind::page_header, QStringLiteral("PageHeader1"), 2000);
    header.controls = {text_control("company_name1", {}, 2500, 0, 5466, true),
                       text_control("company_name2", {}, 2500, 300, 5466),
                       text_control("company_name3", {}, 2500, 600, 5466),
                       text_control("Label11", QStringLiteral("ليست نماينده فروش / ويزيتورها"), 2500, 950, 5466, true),
                       text_control("date_time", {}, 0, 0, 2400, 400),
                       text_control("daftar", {}, 0, 400, 2400, 400),
                       text_control("Label1", QStringLiteral("رديف"), 9666, 1600, 800, true),
                       text_control("Label2", QStringLiteral("كد شخص"), 7266, 1600, 2400, true),
                       text_control("Label3", QStringLiteral("نام شخص"), 1800, 1600, 5466, true)};
    header.controls.push_back(
        report::make_control(report::control_kind::picture, QStringLiteral("Image1"), 8466, 0, 2000, 1200));
    for (report::control& c : header.controls) {
        if (c.name.startsWith(QLatin1String("Label")) && c.name != QLatin1String("Label11")) c.border = true;
        if (c.name.startsWith(QLatin1String("company_name")) || c.name == QLatin1String("Label11"))
            c.align = report::h_align::center;
    }

    report::section detail = report::make_section(report::section_kind::detail, QStringLiteral("Detail"), 300);
    report::control radif = text_control("radif", {}, 9666, 0, 800);
    radif.border = true;
    detail.controls = {radif, field_control("person", QStringLiteral("person"), 7266, 2400),
                       field_control("NAME", QStringLiteral("NAME"), 1800, 5466)};

    report::section footer =
        report::make_section(report::section_kind::page_footer, QStringLiteral("PageFooter1"), 350);
    footer.controls = {
        text_control("Page", QStringLiteral("صفحه"), 5433, 0, 800), text_control("PageNum1", {}, 4833, 0, 600),
        text_control("from", QStringLiteral("از"), 4433, 0, 400), text_control("pagenum2", {}, 3833, 0, 600)};
    l.sections = {header, detail, footer};
    return l;
}

void register_base_data_layouts() {
    report::register_builtin_layout(layout_name, [] { return sale_visitor_rep_layout(); });
}

printed_visitors print_sale_visitor_list(const db::row_set& rows, const session_state& s) {
    if (!report::has_builtin_layout(layout_name)) register_base_data_layouts();
    report::loaded_layout loaded =
        report::load_layout(layout_name, s.layout_print_folder, !s.layout_print_folder.isEmpty());
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
    run.hooks.start = [&s](report::report_run& r) { fill_company_header(r, s); };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace masterdata::base_data

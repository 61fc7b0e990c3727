#include "masterdata/stock_part_list_report.h"

#include "platform/report/layout_store.h"
#include "library/print_fill.h"
#include "platform/report/report_run.h"

namespace masterdata {

namespace {

const QString layout_name = QStringLiteral("stock_part1_rep");

report::control text_control(const char* name, const QString& text, int left, int top, int width, int height = 300,
                             bool bold = false) {
    report::control c;
    c.kind = report::control_kind::label;
    c.name = QString::fromLatin1(name);
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font.bold = bold;
    return c;
}

report::control field_control(const char* name, const QString& field, int left, int top, int width) {
    report::control c = text_control(name, {}, left, top, width);
    c.kind = report::control_kind::field;
    c.data_field = field;
    return c;
}

}  // namespace

report::layout stock_part1_rep_layout() {
    report::layout l;
    l.name = QStringLiteral("STOCK_PART1_REP");
    l.title = QStringLiteral("ليست كالاها");
    l.page.margin_left = l.page.margin_right = 720;
    l.page.margin_top = l.page.margin_bottom = 720;
    const int width = 10466;  // A4 less the margins

    report::section header;
    header.kind = report::section_kind::page_header;
    header.name = QStringLiteral("PageHeader1");
    header.height = 2400;
    header.controls = {text_control("company_name1", {}, 2500, 0, 5466, 300, true),
                       text_control("company_name2", {}, 2500, 300, 5466),
                       text_control("company_name3", {}, 2500, 600, 5466),
                       text_control("Label11", QStringLiteral("ليست كالاها"), 2500, 950, 5466, 360, true),
                       text_control("date_time", {}, 0, 0, 2400, 400),
                       text_control("daftar", {}, 0, 400, 2400, 400)};
    report::control logo;
    logo.kind = report::control_kind::picture;
    logo.name = QStringLiteral("Image1");
    logo.left = 8466;
    logo.top = 0;
    logo.width = 2000;
    logo.height = 1200;
    header.controls.push_back(logo);
    report::control remark = text_control("Text1", {}, 0, 1400, width);
    remark.multi_line = true;
    header.controls.push_back(remark);
    header.controls.push_back(text_control("Field336", QStringLiteral("رديف"), 9666, 2000, 800, 300, true));
    header.controls.push_back(text_control("Field328", QStringLiteral("كد كالا"), 7266, 2000, 2400, 300, true));
    header.controls.push_back(text_control("Field327", QStringLiteral("نام كالا"), 1800, 2000, 5466, 300, true));
    header.controls.push_back(text_control("Field81", QStringLiteral("واحد کالا"), 0, 2000, 1800, 300, true));
    for (report::control& c : header.controls) {
        c.border = c.name.startsWith(QLatin1String("Field"));
        if (c.name.startsWith(QLatin1String("company_name")) || c.name == QLatin1String("Label11"))
            c.align = report::h_align::center;
    }

    report::section detail;
    detail.kind = report::section_kind::detail;
    detail.name = QStringLiteral("Detail");
    detail.height = 300;
    detail.controls = {
        text_control("radif", {}, 9666, 0, 800), field_control("Field330", QStringLiteral("number"), 7266, 0, 2400),
        text_control("field329", {}, 1800, 0, 5466), field_control("TMP_TMP_TMP", QStringLiteral("name"), 1800, 0, 10),
        field_control("Field261", QStringLiteral("unit"), 0, 0, 1800)};
    detail.controls[3].visible = false;
    for (report::control& c : detail.controls) c.border = true;

    report::section footer;
    footer.kind = report::section_kind::page_footer;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 350;
    footer.controls = {
        text_control("Page", QStringLiteral("صفحه"), 5433, 0, 800), text_control("PageNum1", {}, 4833, 0, 600),
        text_control("from", QStringLiteral("از"), 4433, 0, 400), text_control("pagenum2", {}, 3833, 0, 600)};
    // The common report set-up hides the page count.
    footer.controls[2].visible = false;
    footer.controls[3].visible = false;
    l.sections = {header, detail, footer};
    return l;
}

void register_item_layouts() {
    report::register_builtin_layout(layout_name, [] { return stock_part1_rep_layout(); });
}

printed_list print_stock_part_list(const db::row_set& rows, const session_state& s, const QString& remark) {
    if (!report::has_builtin_layout(layout_name)) register_item_layouts();
    report::loaded_layout loaded =
        report::load_layout(layout_name, s.layout_print_folder, !s.layout_print_folder.isEmpty());
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    // Printing takes the rows, order and filter shown; the grid's own row set is left alone.
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
    run.hooks.start = [&s, &remark](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("Text1")).text = remark;
    };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
        if (const db::row_set* rec = r.record())
            r.ctl(QStringLiteral("field329")).text = rec->text(QStringLiteral("name"));
    };
    run.hooks.format = fill_page_number;
    return {run.render(), loaded.message};
}

}  // namespace masterdata

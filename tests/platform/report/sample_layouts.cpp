/*
 * Builds in memory the report designs and the records that the report tests print. One function
 * assembles the list design section by section, another the small design that its header embeds,
 * and a third makes numbered rows whose column names match the data fields of the list. The render
 * function ties them together: it registers the embedded design by name, hands both data sets to a
 * run, sets the hooks that write row and page numbers, and then renders. Sizes are in twips, so a
 * change to a position or a band height can move page breaks that tests count on.
 */
#include "sample_layouts.h"

#include "platform/report/layout_store.h"
#include "platform/report/report_run.h"

using namespace report;

// Sections are pushed from the report header down to the report footer, each one after its
// controls are complete, because push_back takes the section as it stands at that moment.
// Horizontal positions fit a printable width of 10466: A4 is 11906 twips wide, less two margins of
// 720.
layout list_layout() {
    layout l;
    l.name = QStringLiteral("sample_list_REP");
    l.title = QStringLiteral("فهرست نمونه");
    l.page.orientation = 1;
    l.page.paper = 9;
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = margin;

    section rh = make_section(section_kind::report_header, QStringLiteral("ReportHeader"), report_header_height);
    control title =
        make_control(control_kind::label, QStringLiteral("title"), 3000, 0, 4000, 400, QStringLiteral("فاكتور فروش"));
    title.font.face = 2;
    title.font.bold = true;
    title.font.size = 14;
    title.align = h_align::center;
    rh.controls.push_back(title);
    control logo = make_control(control_kind::picture, QStringLiteral("Image1"), 9000, 0, 1200, 800);
    logo.picture = QImage(30, 20, QImage::Format_RGB32);
    logo.picture.fill(Qt::darkBlue);
    rh.controls.push_back(logo);
    // A barcode carries its value as text, like a label. The value is Latin, so it is set left to
    // right.
    control code =
        make_control(control_kind::barcode, QStringLiteral("code"), 0, 0, 2500, 800, QStringLiteral("INV-1403-25"));
    code.symbology = QStringLiteral("code128");
    code.rtl = false;
    rh.controls.push_back(code);
    rh.controls.push_back(
        make_control(control_kind::check_box, QStringLiteral("cash"), 7000, 900, 1500, 300, QStringLiteral("نقدي")));
    // Reaches the check box just pushed through back(), so this line has to stay directly after
    // that push; a control added in between would be ticked instead.
    rh.controls.back().checked = true;
    rh.controls.push_back(make_control(control_kind::line, QStringLiteral("rule"), 0, 1300, 10466, 0));
    // The frame runs from 1400 to 1950 and encloses the sub-report and the English label, which
    // both start at 1450. All of it must stay inside the band's height of 2000.
    rh.controls.push_back(make_control(control_kind::rectangle, QStringLiteral("frame"), 0, 1400, 10466, 550));
    control notes = make_control(control_kind::subreport, QStringLiteral("notes"), 100, 1450, 5000, 500);
    // This name is how the run finds the embedded design, so it must equal the name under which
    // notes_layout is registered in render_list. The control's own name, "notes", is a separate
    // key that ties it to its data.
    notes.subreport = QStringLiteral("sample_notes_REP");
    rh.controls.push_back(notes);
    // The one label set left to right and aligned left, so that both directions occur on the same
    // page.
    control english = make_control(control_kind::label, QStringLiteral("english"), 5200, 1450, 3000, 300,
                                   QStringLiteral("Left text"));
    english.rtl = false;
    english.align = h_align::left;
    rh.controls.push_back(english);
    l.sections.push_back(rh);

    section ph = make_section(section_kind::page_header, QStringLiteral("PageHeader"), page_header_height);
    // Captions, lefts and widths are parallel arrays read by one index, ordered from the right
    // edge to the left as the text is read. The columns touch without gaps: 0 + 3000 = 3000, 3000
    // + 2000 = 5000, 5000 + 4800 = 9800 and 9800 + 666 = 10466. The detail fields repeat these
    // lefts and widths, so a column must be changed in both places.
    const char* captions[] = {"رديف", "نام كالا", "تعداد", "مبلغ"};
    const int lefts[] = {9800, 5000, 3000, 0};
    const int widths[] = {666, 4800, 2000, 3000};
    for (int i = 0; i < 4; ++i) {
        control c = make_control(control_kind::label, QStringLiteral("caption%1").arg(i + 1), lefts[i], 100, widths[i],
                                 400, QString::fromUtf8(captions[i]));
        c.border = true;
        c.font.bold = true;
        c.align = h_align::center;
        ph.controls.push_back(c);
    }
    l.sections.push_back(ph);

    section gh = make_section(section_kind::group_header, QStringLiteral("GroupHeader1"), 0);
    // The group header has no height and is hidden; it stands here as the partner of the group
    // footer that prints the totals.
    gh.visible = false;
    l.sections.push_back(gh);

    section detail = make_section(section_kind::detail, QStringLiteral("Detail"), detail_height);
    // Has no data field: the fetch hook in render_list finds it by this name and writes the row
    // number. A run without that hook gets no number from here.
    detail.controls.push_back(make_control(control_kind::field, QStringLiteral("radif"), 9800, 0, 666, 300));
    control name = make_control(control_kind::field, QStringLiteral("field251"), 5000, 0, 4800, 300);
    name.data_field = QStringLiteral("part_name");
    name.multi_line = true;
    detail.controls.push_back(name);
    control qty = make_control(control_kind::field, QStringLiteral("quantity"), 3000, 0, 2000, 300);
    qty.data_field = QStringLiteral("quantity");
    qty.format = QStringLiteral("###,###.##");
    detail.controls.push_back(qty);
    // The control's name differs from its column: it is called "description" but shows "amount".
    // Code that looks it up must use the control name.
    control amount = make_control(control_kind::field, QStringLiteral("description"), 0, 0, 3000, 300);
    amount.data_field = QStringLiteral("amount");
    amount.format = QStringLiteral("###,###");
    detail.controls.push_back(amount);
    l.sections.push_back(detail);

    // Carries the totals over the whole report, placed under the quantity and amount columns they
    // add up. For 3 records the amounts are 1000, 2000 and 3000, which makes 6000.
    section gf = make_section(section_kind::group_footer, QStringLiteral("GroupFooter1"), 800);
    control qty_total = make_control(control_kind::field, QStringLiteral("Field361"), 3000, 0, 2000, 300);
    qty_total.data_field = QStringLiteral("quantity");
    qty_total.summary = summary_kind::grand;
    qty_total.format = QStringLiteral("###,###.##");
    gf.controls.push_back(qty_total);
    control amount_total = make_control(control_kind::field, QStringLiteral("amount"), 0, 0, 3000, 300);
    amount_total.data_field = QStringLiteral("amount");
    amount_total.summary = summary_kind::grand;
    amount_total.format = QStringLiteral("###,###");
    amount_total.font.bold = true;
    gf.controls.push_back(amount_total);
    gf.controls.push_back(make_control(control_kind::label, QStringLiteral("total_caption"), 5000, 0, 2000, 300,
                                       QStringLiteral("جمع مبلغ")));
    l.sections.push_back(gf);

    section pf = make_section(section_kind::page_footer, QStringLiteral("PageFooter"), page_footer_height);
    control page_total = make_control(control_kind::field, QStringLiteral("page_total"), 0, 50, 3000, 300);
    page_total.data_field = QStringLiteral("amount");
    // Adds up the amounts of one page, unlike the grand total in the group footer, though both
    // read the same column.
    page_total.summary = summary_kind::page;
    page_total.format = QStringLiteral("###,###");
    pf.controls.push_back(page_total);
    // Filled by the format hook, as the page number is not a column of the data.
    pf.controls.push_back(make_control(control_kind::field, QStringLiteral("page_no"), 8000, 50, 2000, 300));
    l.sections.push_back(pf);

    section rf = make_section(section_kind::report_footer, QStringLiteral("ReportFooter"), 400);
    rf.controls.push_back(
        make_control(control_kind::label, QStringLiteral("end"), 5000, 0, 3000, 300, QStringLiteral("پايان")));
    l.sections.push_back(rf);
    return l;
}

layout notes_layout() {
    layout l;
    l.name = QStringLiteral("sample_notes_REP");
    // Each record takes 250 twips, so the two notes of render_list fill exactly the 500 twips of
    // the sub-report control in the list's header.
    section d = make_section(section_kind::detail, QStringLiteral("Detail"), 250);
    control c = make_control(control_kind::field, QStringLiteral("note"), 0, 0, 5000, 250);
    c.data_field = QStringLiteral("note");
    c.font.size = 8;
    d.controls.push_back(c);
    l.sections.push_back(d);
    return l;
}

// Values in a row must follow the order of the column names given at the end. Row 12, for example,
// is "P12", its name, 12.5, 12000 and group 1, since 12 / 10 is an integer division; rows 1 to 9
// are in group 0. The amount is multiplied as a 64-bit number so that a large count can't overflow
// an int. A count of 0 gives columns without rows.
db::row_set list_rows(int count) {
    std::vector<QVector<QVariant>> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("P%1").arg(i), QStringLiteral("كالاي شماره %1 با نام فارسي").arg(i), i + 0.5,
                        qint64(i) * 1000, i / 10});
    return db::row_set({QStringLiteral("part"), QStringLiteral("part_name"), QStringLiteral("quantity"),
                        QStringLiteral("amount"), QStringLiteral("grp")},
                       std::move(rows));
}

// The list layout filled as a fill procedure would: row numbers and page numbers.
report::report_document render_list(int records) {
    // Registered before the run is rendered, because the list refers to this design by name and
    // not by object.
    report::register_builtin_layout(QStringLiteral("sample_notes_REP"), notes_layout);
    report::report_run run(list_layout());
    run.set_data(list_rows(records));
    std::vector<QVector<QVariant>> notes{{QStringLiteral("يادداشت يكم")}, {QStringLiteral("يادداشت دوم")}};
    // Keyed by the name of the sub-report control, not by the name of its design.
    run.set_subreport_data(QStringLiteral("notes"), db::row_set({QStringLiteral("note")}, notes));
    // Both hooks have to be in place before render() is called, as they are called from within it.
    // This one sets the row number from the record the run is on.
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    // The hook is handed sections of various kinds, so it checks for the page footer before it
    // writes the page number there.
    run.hooks.format = [](report::report_run& r, report::section& s) {
        if (s.kind == report::section_kind::page_footer)
            r.ctl(QStringLiteral("page_no")).text = QStringLiteral("صفحه %1").arg(r.page_number());
    };
    return run.render();
}

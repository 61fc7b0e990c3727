/*
 * Turns the header and lines of a purchase request into a printed document and opens it in a
 * preview. show_kharid_request_print looks up the item units, then render_kharid_request loads the
 * layout, makes one record of each line with an item and installs three hooks on the report run.
 * The start hook fills the header, the fetch hook the cells taken from the current record, and the
 * format hook the remarks and the page number in the group footer. Two of the hooks refer to
 * locals and parameters by reference, so run.render() has to be called before
 * render_kharid_request returns.
 */
#include "purchase/kharid_request_print.h"

#include <algorithm>

#include "library/print_fill.h"
#include "library/report_layout_setup.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "sales/sale_request_queries.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

// A quantity as the layout's field reads it; an empty cell for 0, which adds nothing to the sum.
QVariant figure(core::quantity q) {
    return q.is_zero() ? QVariant() : QVariant(q.format(-1, false));
}

}  // namespace

rendered_kharid_request render_kharid_request(const QString& layout, const kharid_request_print_data& data,
                                              const session_state& s) {
    // A layout name other than the approval one prints as a plain request: person_ok, tayid_date
    // and attach_ok are then ignored.
    const bool approval = layout == kharid_request_ok_layout;
    report::loaded_layout loaded = load_print_layout(layout, s);
    report::layout& l = loaded.design;
    // The run takes the design over, so neither l nor loaded.design may be read from here on;
    // loaded.message is still returned at the end.
    report::report_run run(std::move(l));

    // One record per line with an item, in line order, numbered 1, 2, 3 ... as printed.
    std::vector<kharid_request_line> lines;
    for (const kharid_request_line& x : data.lines)
        if (!x.part.trimmed().isEmpty()) lines.push_back(x);
    // Lines that share a radif keep the order in which the screen gave them. The printed number is
    // the record number, not the radif: lines with radif 9, 2 and 5 print in the order 2, 5, 9 and
    // are numbered 1, 2, 3.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const kharid_request_line& a, const kharid_request_line& b) { return a.radif < b.radif; });
    std::vector<QVector<QVariant>> rows;
    // The values must stay in the order of the column names given to the row set below. An item
    // code without an entry in units prints a blank unit.
    for (const kharid_request_line& x : lines)
        rows.push_back({x.part.trimmed(), x.part_name.trimmed(), data.units.value(x.part.trimmed()).trimmed(),
                        x.center.trimmed(), x.projeh.trimmed(), x.gharar.trimmed(), x.description.trimmed(),
                        figure(x.quantity), figure(x.quantity_ok)});
    db::row_set records({n("part"), n("part_name"), n("unit"), n("center"), n("projeh"), n("gharar"), n("description"),
                         n("quantity"), n("quantity_ok")},
                        rows);
    records.move_first();
    run.set_data(records);

    run.hooks.start = [&](report::report_run& r) {
        auto set = [&r](const QString& name, const QString& text) {
            if (r.has_control(name)) r.ctl(name).text = text;
        };
        // Hides a control whose text is empty, together with its caption, so that no label stands
        // alone. On the approval sheet an empty serial hides both mserial and Label_serial; on the
        // request only mserial is hidden, as no caption is passed.
        auto shown_if = [&r, &set](const QString& name, const QString& text, const char* caption) {
            set(name, text);
            if (r.has_control(name)) r.ctl(name).visible = !text.isEmpty();
            if (caption && r.has_control(n(caption))) r.ctl(n(caption)).visible = !text.isEmpty();
        };
        fill_company_header(r, s);
        shown_if(n("mserial"), data.serial.trimmed(), approval ? "Label_serial" : nullptr);
        set(n("MDATE"), data.date.trimmed());
        set(n("Mperson"), data.person.trimmed());
        if (approval) {
            shown_if(n("mvahead"), data.vahead.trimmed(), "Label_vahead");
            set(n("mtayid_date"), data.tayid_date.trimmed());
            set(n("Mperson_ok"), data.person_ok.trimmed());
        } else {
            set(n("mvahead"), data.vahead.trimmed());
        }
    };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(n("radif")).text = QString::number(r.record_number());
        if (const db::row_set* row = r.record(); row && r.has_control(n("name_text")))
            r.ctl(n("name_text")).text = row->text(n("part_name"));
    };
    run.hooks.format = [&](report::report_run& r, report::section& sec) {
        // Sections of other kinds pass through here untouched.
        if (sec.kind != report::section_kind::group_footer) return;
        // Remarks that are blank are not printed; the page number closes the request.
        auto remark = [&r](const char* name, const QString& text) {
            if (!r.has_control(n(name))) return;
            r.ctl(n(name)).text = text.trimmed();
            r.ctl(n(name)).visible = !text.trimmed().isEmpty();
        };
        remark("Mattach", data.attach);
        if (approval) remark("Mattach_ok", data.attach_ok);
        if (r.has_control(n("PageNum1"))) r.ctl(n("PageNum1")).text = QString::number(r.page_number());
    };
    return {run.render(), loaded.message};
}

// Takes data by value because the units are filled in here, on the copy.
void show_kharid_request_print(QWidget* screen, const QString& layout, kharid_request_print_data data) {
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        QStringList parts;
        for (const kharid_request_line& l : data.lines) parts << l.part;
        // Without a connection the units stay as the caller gave them and the request is still
        // printed.
        if (s.conn) data.units = sales::request_item_units(*s.conn, s.company, parts);
        rendered_kharid_request out = render_kharid_request(layout, data, s);
        if (!out.message.isEmpty()) active_prompts().notice(screen, out.message);
        auto* preview = new report::report_preview(std::move(out.document));
        preview->setObjectName(layout);
        // The preview is created without a parent, so closing it is what frees it.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

}  // namespace purchase

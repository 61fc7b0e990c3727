/*
 * Describes the customer request book as data, from which the described_report base makes the
 * screen, and adds its two printed layouts. On a calculation the query callback turns the filter
 * values into request_book_filters, runs run_request_book and hands back two grids and five
 * totals. The layouts later take their rows from the grids of the open screen and the period from
 * its date boxes. The parts are tied together by text names and grid numbers alone, so a renamed
 * filter, column or total has to be changed wherever it is looked up.
 */
#include "reports/described/request_book/sale_book_request_screen.h"

#include <QLabel>

#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/book_printing.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "reports/described/request_book/sale_book_request_query.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString amount_format = u"###,###"_s;
const QString quantity_format = u"###,##0.0#"_s;

}  // namespace

// Runs without a screen, once for the registration and again for each screen constructed, so
// nothing here may depend on an open one; the opening callback receives its report as an argument.
report_description sale_book_request_screen::description() {
    report_description d;
    d.name = u"sale_book_request"_s;
    d.title = u"دفتر درخواستهاي خريد مشتري & فروش"_s;
    d.leaf = {.side = report_side::sale,
              .group = u"اطلاعات بازاريابي"_s,
              .caption = u"دفتر درخواست خريد مشتري"_s,
              .before = u"دفتر پيش فاكتور فروش"_s};
    // The filters are changed in place; the screen has no clear button.
    d.clear_button = false;
    // These names are the keys by which the opening, the query and the print layouts find the
    // boxes. The two checks exclude each other because the query joins their conditions with AND,
    // and both together would list nothing.
    d.filters = {
        {.kind = filter_kind::date_range, .name = u"mdate1"_s, .caption = u"از تاريخ"_s, .row = 0, .to_name = u"mdate2"_s,
         .copy_name = u"SSCommand1"_s},
        {.kind = filter_kind::text, .name = u"mpart"_s, .caption = u"كد كالا"_s, .row = 1},
        {.kind = filter_kind::lookup, .name = u"person_list"_s, .caption = u"درخواست كننده"_s, .row = 2,
         .lookup = u"list_file_person"_s},
        {.kind = filter_kind::lookup,
         .name = u"person_sale_list"_s,
         .caption = u"نماينده فروش"_s,
         .row = 3,
         .list_columns = {report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"name"_s, u"نام شخص"_s, 200)},
         .list_rows = [](db::connection& c, int company) { return agents(c, company, report_side::sale); },
         .min_width = 220},
        {.kind = filter_kind::check, .name = u"amal_done"_s, .caption = u"پيش فاکتور شده"_s, .row = 4, .column = 0,
         .exclusive_with = u"amal_undone"_s},
        {.kind = filter_kind::check, .name = u"amal_undone"_s, .caption = u"پيش فاکتور نشده"_s, .row = 4, .column = 1},
    };
    const QString a = amount_format, q = quantity_format;
    // A column is filled from the result field of its own name unless with_field names another,
    // and each totals pair links a column to a name in the query's totals. empty_zero_leading
    // counts columns from the left, so a column inserted among the first four changes which
    // figures lose their zeros. The second grid has no unit column, yet its rows carry the unit
    // because the printed item list shows it.
    d.grids = {
        {.number = 1,
         .tab = u"ليست اطلاعات"_s,
         .columns = {report_column(u"sum_mandeh"_s, u"مبلغ نهايي"_s, 100, a),
                     report_column(u"sum_takhfif_row"_s, u"جمع تخفيف"_s, 90, a),
                     report_column(u"amount"_s, u"مبلغ"_s, 100, a), report_column(u"fee"_s, u"في"_s, 90, q),
                     report_column(u"quantity"_s, u"تعداد"_s, 80, u"###,##0"_s),
                     report_column(u"part_name"_s, u"نام كالا"_s, 160),
                     report_column(u"part"_s, u"كد كالا"_s, 80),
                     report_column(u"person_name"_s, u"نام درخواست كننده"_s, 160),
                     report_column(u"person_name_sale"_s, u"نام نماينده فروش"_s, 140),
                     report_column(u"date"_s, u"تاريخ"_s, 80), report_column(u"serial"_s, u"سريال"_s, 60),
                     // The serial again, unseen, where the saved layouts hold it.
                     report_column(u"serial_hidden"_s, QString(), 60, {}, false).with_field(u"serial"_s),
                     report_column(u"radif"_s, u"رديف"_s, 40)},
         .totals = {{u"sum_mandeh"_s, u"sum_mandeh"_s},
                    {u"sum_takhfif_row"_s, u"sum_takhfif"_s},
                    {u"amount"_s, u"sum_amount"_s},
                    {u"fee"_s, u"sum_fee"_s},
                    {u"quantity"_s, u"sum_quantity"_s}},
         // A zero in the first four columns shows empty (the built-in layout's amount, discount
         // and fee; a zero quantity shows "0").
         .look = [](widgets::data_grid* g) { empty_zero_leading(g, 4); }},
        {.number = 2,
         .tab = u"بريز کالا "_s,
         .columns = {report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 90, a), report_column(u"amount"_s, u"مبلغ"_s, 110, a),
                     report_column(u"fee"_s, u"في"_s, 90, q), report_column(u"quantity"_s, u"تعداد"_s, 90, q),
                     report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)},
         // A zero in the first four columns shows empty (in the built-in layout every figure).
         .look = [](widgets::data_grid* g) { empty_zero_leading(g, 4); }},
    };
    // The period of the company's requests, at opening and after each clear.
    d.opening = [](described_report& r) {
        session_state& s = r.session();
        // The period spans requests that are not final too, while the query lists final ones. With
        // a first request of 1403/01/05 not yet final and a first final one of 1403/02/01, the box
        // opens at 1403/01/05 and the list starts at 1403/02/01.
        const auto [from, to] = request_dates(*s.conn, s.company);
        static_cast<widgets::jalali_date_edit*>(r.field(u"mdate1"_s))->set_date_text(from);
        static_cast<widgets::jalali_date_edit*>(r.field(u"mdate2"_s))->set_date_text(to);
    };
    d.query = [](db::connection& c, int company, const report_values& v) {
        request_book_filters f;
        f.date_from = v.text(u"mdate1"_s);
        f.date_to = v.text(u"mdate2"_s);
        f.part = v.text(u"mpart"_s);
        f.person = v.text(u"person_list"_s);
        f.person_sale = v.text(u"person_sale_list"_s);
        f.with_proforma = v.checked(u"amal_done"_s);
        f.without_proforma = v.checked(u"amal_undone"_s);
        const request_book_result b = run_request_book(c, company, f);
        report_result out;
        // The keys 1 and 2 are the grid numbers declared above. Both grids come from one
        // run_request_book call, so they share the same filters.
        out.grids = {{1, b.lines}, {2, b.items}};
        out.totals = {{u"sum_mandeh"_s, b.mandeh, amount_format},
                      {u"sum_takhfif"_s, b.takhfif, amount_format},
                      {u"sum_amount"_s, b.amount, amount_format},
                      {u"sum_fee"_s, b.fee, amount_format},
                      {u"sum_quantity"_s, b.quantity, amount_format}};
        return out;
    };
    return d;
}

sale_book_request_screen::sale_book_request_screen(session_state& s, QWidget* parent)
    : described_report(s, description(), parent) {}

namespace {

// The two printed layouts of the book, declared with the print command.
void declare_request_book_layouts() {
    // Each layout is paired with the grid it prints. The callback captures both by value, as it is
    // called long after this loop has ended.
    for (const auto& [layout, grid] : {std::pair{u"sale_book_request_rep"_s, 1}, std::pair{u"sale_book_request2_REP"_s, 2}})
        print_layouts::add(layout, [layout, grid](QWidget* w) {
            auto* screen = qobject_cast<sale_book_request_screen*>(w);
            // A widget of another class prints nothing. The first grid is tested for both layouts,
            // because the item totals are formed from the same lines: without lines there are no
            // items.
            if (!screen || !screen->grid(1) || screen->grid(1)->row_count() == 0) return;
            guarded(screen, layout, [&] {
                book_print_texts t;
                t.from = screen->findChild<widgets::jalali_date_edit*>(u"mdate1"_s)->date_text();
                t.to = screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)->date_text();
                if (grid == 1) {
                    // The lines print under the company's title of the book and name the requester
                    // and the agent chosen; the item totals keep their own title and name neither.
                    session_state& s = screen->session();
                    // A company title of "درخواستهاي مشتريان" prints as " گزارش درخواستهاي
                    // مشتريان"; without a connection the prefix stands alone.
                    t.title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, u"sale_book_request"_s) : QString());
                    // Takes the name shown in the box, where the query filters by the code of the
                    // chosen row. An empty box leaves the name empty.
                    t.person = screen->findChild<widgets::lookup_combo*>(u"person_list"_s)->currentText().trimmed();
                    t.agent = screen->findChild<widgets::lookup_combo*>(u"person_sale_list"_s)->currentText().trimmed();
                }
                printed_book p = print_book(layout, screen->grid(grid)->source(), t, screen->session());
                // A message does not stop the printing: the preview opens after the notice.
                if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
                auto* preview = new report::report_preview(std::move(p.document));
                // The preview is created without a parent, so closing it is what frees it. The
                // layout name set below lets an open preview be found by its object name.
                preview->setAttribute(Qt::WA_DeleteOnClose);
                preview->setObjectName(layout);
                show_form(preview);
            });
        });
}

}  // namespace

}  // namespace reports

// The session is fetched when a screen is created, not at registration, so each screen gets the
// one current at that moment.
ZAVLIN_DESCRIBED(request_book) {
    reports::declare_request_book_layouts();
    reports::register_report(reports::sale_book_request_screen::description(), [](QWidget* p) {
        return new reports::sale_book_request_screen(current_session(), p);
    });
}

/*
 * Shows commission next to sales for a date range, one row per centre, agent or manager, and
 * prints the same rows. A single class serves the three groupings: the kind given at construction
 * picks the texts, the columns and the query. A calculation is split in two, a query that works on
 * copied values and a later step that fills the grid and its totals. Printing clones the rows the
 * grid already holds instead of querying again.
 */
#include "salesmgmt/commission_scale_screen.h"

#include <QPushButton>
#include <memory>

#include "library/report_layout_setup.h"
#include "library/jalali_calendar.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/lookup_binding.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_period.h"
#include "salesmgmt/price_report_queries.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

const QString amount_format = u"###,###"_s;

struct scale_text {
    QString name, caption, layout, title_code;
};

// For agents and managers, name and title_code differ in letter case, so the strings are kept
// apart rather than derived from one another. The manager case leaves the switch for the final
// return, which gives every path a result.
scale_text text_of(commission_scale_screen::kind k) {
    using kind = commission_scale_screen::kind;
    switch (k) {
    case kind::center:
        return {u"sale_porsant_scale_center"_s, u"گزارش مقايسه اي پورسانت مراكز فروش & فروش "_s,
                u"SALE_porsant_SCALE_center_REP"_s, u"sale_porsant_scale_center"_s};
    case kind::agent:
        return {u"sale_porsant_person_scale"_s, u"گزارش مقايسه اي پورسانت نمايندگان فروش & فروش "_s,
                u"SALE_porsant_person_SCALE_REP"_s, u"SALE_porsant_person_SCALE"_s};
    case kind::manager:
        break;
    }
    return {u"sale_porsant_person_collection"_s, u"گزارش مقايسه اي پورسانت مديران فروش & فروش "_s,
            u"SALE_porsant_person_collection_REP"_s, u"SALE_porsant_person_collection"_s};
}

}  // namespace

// The base is built before kind_ is set, so its texts must come from the parameter k.
commission_scale_screen::commission_scale_screen(session_state& s, kind k, QWidget* parent)
    : report_frame(s, text_of(k).name, text_of(k).caption, parent), kind_(k) {
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Widths are integer divisions that drop the fraction: 2646 / 15 gives 176 and 5874 / 15 gives
    // 391.
    std::vector<widgets::grid_column> columns = {
        reports::report_column(u"porsant"_s, u"پورسانت"_s, 2646 / 15, amount_format),
        reports::report_column(u"amount"_s, u"جمع فروش"_s, 2646 / 15, amount_format)};
    if (k == kind::center) {
        columns.push_back(reports::report_column(u"center_name"_s, u"مراكز فروش"_s, 5874 / 15));
        columns.push_back(reports::report_column(u"center"_s, u"کد مرکز"_s, 2143 / 15));
    } else {
        columns.push_back(
            reports::report_column(u"person_name"_s, k == kind::agent ? u"نماينده فروش"_s : u"مدير فروش"_s, 5874 / 15));
    }
    widgets::data_grid* g = add_grid(1, QString(), std::move(columns));
    // prepare_calc() fills these totals by the same names, so a rename here must be made there
    // too.
    add_total(g, u"porsant"_s, u"sum_porsant_col"_s);
    add_total(g, u"amount"_s, u"sum_amount_col"_s);
    clear_button()->hide();
    // The fields, the grid and its totals stand alone, with no tabs.
    filters_above_tabs(1);
    // The managers' rows are added one by one to the grid as it stands.
    if (k == kind::manager) keep_layouts_at_run();
    // The date setting has to be read before clear_filters(), which passes it to default_period().
    guarded(this, u"load"_s, [this] {
        session_state& st = session();
        load_layouts();
        date_report_ = reports::read_date_report(*st.conn, st.company, reports::report_side::sale);
        clear_filters();
    });
    // Comes last because prepare_calc() reads the date boxes that clear_filters() has just filled.
    calculate();
}

// Goes back to the default period. The first and last dates are queried anew at each call, while
// date_report_ keeps the value read at construction.
void commission_scale_screen::clear_filters() {
    session_state& s = session();
    const reports::report_period p = reports::default_period(
        reports::first_and_last_dates(*s.conn, s.company, reports::report_side::sale), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
}

commission_period commission_scale_screen::period() const {
    commission_period p;
    p.from = date1_->date_text();
    p.to = date2_->date_text();
    return p;
}

// The first function gets copies of the period, company and kind, so it touches no widget; only
// the second uses the screen. Both outlive this call, hence the row set they share is held by a
// shared pointer.
reports::report_frame::calc_job commission_scale_screen::prepare_calc() {
    const commission_period p = period();
    const int company = session().company;
    const kind k = kind_;
    auto out = std::make_shared<db::row_set>();
    return {[p, company, k, out](db::connection& c) {
                if (k == kind::center) *out = porsant_scale_centers(c, company, p);
                if (k == kind::agent) *out = porsant_scale_agents(c, company, p);
                if (k == kind::manager) *out = porsant_scale_managers(c, company, p);
            },
            [this, out] {
                grid(1)->bind(*out);
                // Summed from the very rows bound to the grid, so totals and rows cannot come from
                // different queries.
                set_total(u"sum_porsant_col"_s, exact_sum(*out, u"porsant"_s), amount_format);
                set_total(u"sum_amount_col"_s, exact_sum(*out, u"amount"_s), amount_format);
            }};
}

// A null message is allowed; the layout's message is then dropped.
report::report_document commission_scale_document(commission_scale_screen& screen, QString* message) {
    session_state& s = screen.session();
    const scale_text t = text_of(screen.scale_kind());
    report::loaded_layout loaded = load_print_layout(t.layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    // The position is moved on a clone, not on the source the grid is bound to.
    db::row_set copy = screen.grid(1)->source().clone();
    copy.move_first();
    run.set_data(copy);
    const QString title = u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, t.title_code) : QString());
    const commission_period p = screen.period();
    // The hook refers to title, p and s by reference. That holds only because render() runs before
    // this function returns.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        r.ctl(u"MDATE1"_s).text = p.from;
        r.ctl(u"MDATE2"_s).text = p.to;
    };
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return run.render();
}

void register_commission_scale_screens() {
    using kind = commission_scale_screen::kind;
    for (kind k : {kind::center, kind::agent, kind::manager}) {
        const scale_text t = text_of(k);
        register_screen(t.name, [k](QWidget* p) { return new commission_scale_screen(current_session(), k, p); });
        // A copy of its own for the handler below, since t ends with each pass of the loop.
        const QString layout = t.layout;
        print_layouts::add({layout,
                            [layout](QWidget* w) {
                                // The cast gives null for a widget of another class; that case and
                                // an empty grid both end without a preview.
                                auto* screen = qobject_cast<commission_scale_screen*>(w);
                                if (!screen || screen->grid(1)->row_count() == 0) return;
                                guarded(screen, layout, [&] {
                                    QString message;
                                    auto* preview = new report::report_preview(commission_scale_document(*screen, &message));
                                    if (!message.isEmpty()) active_prompts().notice(screen, message);
                                    // The preview is created without a parent, so closing it is
                                    // what frees it.
                                    preview->setAttribute(Qt::WA_DeleteOnClose);
                                    preview->setObjectName(layout);
                                    show_form(preview);
                                });
                            },
                            t.name.toUpper(), u"SSDBGrid1"_s});
    }
}

}  // namespace salesmgmt

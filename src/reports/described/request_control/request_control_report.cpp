/*
 * Describes one report as data and registers it, leaving the building of the screen to the
 * described-report frame. The opening step fills the two dates, the query later copies the filter
 * texts into a `request_control_filters` and returns the rows of grid 1, and the row colour and
 * the button read those bound rows back. The parts are tied together by names alone: filter names
 * are the keys used by the query and the opening step, and column names are the fields of the
 * rows.
 */
#include <QColor>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/described_report.h"
#include "reports/described_reports.h"
#include "reports/purchase_forecast.h"
#include "reports/report_launcher.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// `kharid_moghayer`: the approved purchase requests whose items were bought in another quantity
// than approved, the approved and bought quantities side by side; a row bought beyond its
// approval is red. `m_request` opens the request's approval screen. No calculation at opening.
report_description request_control_report() {
    const QString q = u"###,###.##"_s;
    report_description d;
    d.name = u"kharid_moghayer"_s;
    d.title = u"گزارش مغايرت درخواست خريد با تعداد خريد شده & خريد"_s;
    d.leaf = {.side = report_side::kharid,
              .group = u"دفاتر"_s,
              .caption = u"مغايرت درخواست خريد با تعداد خريد كالا"_s,
              .before = u"كاردكس خريد كالا"_s};
    d.clear_button = false;
    d.filters_above = true;
    d.stretch_column = 4;
    // The two date names and the two list names below are read again as text keys in the query,
    // and the dates in the opening step too. A filter renamed here has to be renamed there as
    // well.
    d.filters = {
        {.kind = filter_kind::date_range,
         .name = u"mdate1"_s,
         .caption = u"از تاريخ"_s,
         .row = 0,
         .to_name = u"mdate2"_s,
         .copy_name = u"SSCommand2"_s},
        {.kind = filter_kind::coded_list,
         .name = u"person_list_vahead"_s,
         .caption = u"درخواست كننده"_s,
         .row = 1,
         .list_items = request_persons,
         .min_width = 200,
         .span = 3,
         .printed = u"Mperson"_s,
         .printed_empty = u"كليه اشخاص"_s},
        {.kind = filter_kind::coded_list,
         .name = u"Mvahead"_s,
         .caption = u"واحد درخواست كننده"_s,
         .row = 2,
         .list_number = 22,
         .refilled = true,
         .min_width = 200,
         .span = 3,
         .printed = u"Mvahead"_s,
         .printed_empty = u"كليه واحدها"_s},
    };
    d.grids = {
        {.number = 1,
         .columns = {report_column(u"mandeh"_s, u"تعداد مانده"_s, 110, q),
                     report_column(u"kharid"_s, u"تعداد خريد شده"_s, 110, q),
                     report_column(u"quantity_ok"_s, u"تعداد درخواست"_s, 110, q),
                     report_column(u"name"_s, u"نام كالا"_s, 300), report_column(u"number"_s, u"كد كالا"_s, 120),
                     report_column(u"serial"_s, u"درخواست"_s, 90, u"###,###"_s)},
         // Bought beyond the approval: the whole row in red.
         .look = [](widgets::data_grid* g) {
             // The look is stored in the same grid it captures, so the plain pointer is used only
             // while that grid exists.
             g->set_row_look([g](int r, const QString&, widgets::cell_look& look) {
                 // The look can be asked for before a result is bound or for a row outside it, so
                 // both are ruled out before a value is read.
                 if (!g->bound() || r < 0 || r >= g->source().record_count()) return;
                 // The sign of the remainder decides: 10 approved and 12 bought leaves -2 and
                 // reddens the row, while 3 or exactly 0 keeps the normal colour.
                 if (g->source().value_at(r, u"mandeh"_s).toDouble() < 0) look.fore = QColor(255, 0, 0);
             });
         }},
    };
    // The approval of the current row's request, for a user who may open purchase documents.
    d.buttons = {{.name = u"m_request"_s, .caption = u"درخواست خريد"_s, .action = [](described_report& r) {
                      widgets::data_grid* g = r.grid(1);
                      // An empty grid and a missing right both end the click silently; past this
                      // line row 0 is known to exist.
                      if (g->row_count() == 0 || !r.session().has_right(u"MENU_KHARID_SANAD"_s)) return;
                      // With no current row the index is below zero, and the first row's request
                      // is opened instead.
                      const int row = std::max(g->current_row(), 0);
                      const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
                      open_report_screen(&r, u"kharid_request_ok"_s, u"تاييد درخواست خريد"_s, serial);
                  },
                  .picture = {"ImageList1", 17}}};
    // The query captures nothing and touches no widget: all it needs arrives as the connection,
    // the company and the filter values.
    d.query = [](db::connection& c, int company, const report_values& v) {
        request_control_filters f;
        f.date1 = v.text(u"mdate1"_s);
        f.date2 = v.text(u"mdate2"_s);
        f.person = v.text(u"person_list_vahead"_s);
        f.vahead = v.text(u"Mvahead"_s);
        report_result r;
        // The 1 is the number of the grid declared above; rows under another number would not
        // belong to it.
        r.grids.emplace_back(1, requests_against_purchases(c, company, f));
        return r;
    };
    // The period of the approved requests.
    d.opening = [](described_report& r) {
        session_state& st = r.session();
        // Without a connection the date boxes keep what they have.
        if (!st.conn) return;
        const auto [from, to] = approved_request_period(*st.conn, st.company);
        // The casts are unchecked and hold only while both names belong to the `date_range`
        // filter.
        static_cast<widgets::jalali_date_edit*>(r.field(u"mdate1"_s))->set_date_text(from);
        static_cast<widgets::jalali_date_edit*>(r.field(u"mdate2"_s))->set_date_text(to);
    };
    d.layout = u"kharid_moghayer_REP"_s;
    d.print_tag = u" & خريد "_s;
    return d;
}

}  // namespace

}  // namespace reports

ZAVLIN_DESCRIBED(request_control) {
    reports::register_report(reports::request_control_report());
}

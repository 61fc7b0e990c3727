/*
 * Defines two purchase planning reports mostly as data: approved purchases against actual ones,
 * and forecast fees by month. Each description() lists the filters, grid columns, query and print
 * layout, and the described_report base class is handed the whole of it. The query finds its
 * inputs by filter name and returns rows under a grid number, so names and numbers must agree
 * within a description. The fee screen adds two actions of its own on the current row, a double
 * click and a button.
 */
#include "reports/described/forecast_control/forecast_control_screen.h"

#include <algorithm>

#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"
#include "reports/report_launcher.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

// Needs no screen object: it is called once at registration and again for each screen opened, so
// it must not depend on a session or on widgets.
report_description forecast_control_screen::description() {
    const QString q = u"###,###.##"_s, a = u"###,###"_s;
    report_description d;
    d.name = u"kharid_bojeh_part"_s;
    d.title = u"كنترل ميزان خريد & خريد "_s;
    // The text in `.before` is the caption of the fee report's leaf, letter for letter; change the
    // two together.
    d.leaf = {.side = report_side::kharid, .group = u"برنامه ريزي"_s, .caption = u"كنترل خريد"_s, .before = u"كنترل في خريد"_s};
    d.clear_button = false;
    d.filters_above = true;
    // The names given here are the keys the query below reads with v.text(), so renaming a filter
    // means changing both. The item code starts as "%", which as an SQL pattern matches any code.
    d.filters = {
        // The last purchase document's date; no calculation at opening.
        {.kind = filter_kind::date,
         .name = u"mdate2"_s,
         .caption = u"تا تاريخ"_s,
         .row = 0,
         .dates = date_opening::last_document},
        {.kind = filter_kind::text, .name = u"mnum_part"_s, .caption = u"كد كالا"_s, .row = 1, .initial = u"%"_s},
        {.kind = filter_kind::coded_list, .name = u"mtabag"_s, .caption = u"طبقه كالا"_s, .row = 2, .list_number = 15},
        {.kind = filter_kind::coded_list, .name = u"mgroup"_s, .caption = u"گروه كالا"_s, .row = 3, .list_number = 16},
        // The centres and projects by code and name, chosen by name.
        {.kind = filter_kind::lookup,
         .name = u"center_list"_s,
         .caption = u"مركز"_s,
         .row = 4,
         .lookup = u"list_center"_s,
         .list_columns = {report_column(u"center_code"_s, u"مركز"_s, 70), report_column(u"center_name"_s, u"نام"_s, 200)}},
        {.kind = filter_kind::lookup,
         .name = u"projeh_list"_s,
         .caption = u"پروژه"_s,
         .row = 5,
         .lookup = u"list_projeh"_s,
         .list_columns = {report_column(u"projeh_code"_s, u"پروژه"_s, 70), report_column(u"projeh_name"_s, u"نام"_s, 200)}},
    };
    d.grids = {{.number = 1,
                .tab = u"ليست اطلاعات"_s,
                .columns = {report_column(u"mandeh_quantity"_s, u"تعداد مانده"_s, 110, q),
                            report_column(u"quantity"_s, u"تعداد خريد شده"_s, 110, q),
                            report_column(u"f_quantity"_s, u"مصوب تعداد خريد"_s, 110, q),
                            report_column(u"name"_s, u"نام كالا"_s, 260),
                            report_column(u"mandeh_amount"_s, u"مبلغ مانده"_s, 130, a),
                            report_column(u"amount"_s, u"مبلغ خريد شده"_s, 130, a),
                            report_column(u"f_amount"_s, u"مصوب مبلغ خريد"_s, 130, a),
                            report_column(u"part"_s, u"کد کالا"_s, 110)},
                // A remainder or a bought amount not above 0 in red; zero figures empty, and an item
                // code that reads as the number 0 too.
                .look = [](widgets::data_grid* g) {
                    // The look is set on the very grid the inner lambda captures, so the pointer
                    // is valid whenever the grid calls it.
                    g->set_row_look([g](int r, const QString& column, widgets::cell_look& look) {
                        // Rejects calls for a grid without data or a row outside it, before any
                        // value is read.
                        if (!g->bound() || r < 0 || r >= g->source().record_count()) return;
                        const QVariant v = g->source().value_at(r, column);
                        // Red is given first and zeros are emptied afterwards, so of these two
                        // columns only negative figures are seen in red: -3 shows red, 0 shows
                        // nothing. A value that is not a number counts as 0 in this test.
                        if ((column == u"mandeh_quantity"_s || column == u"amount"_s) && v.toString().toDouble() <= 0)
                            look.fore = QColor(255, 0, 0);
                        // Static because the function runs cell by cell: the list is built once,
                        // at the first call, and used again after that.
                        static const QStringList figures = {u"mandeh_quantity"_s, u"quantity"_s, u"f_quantity"_s,
                                                            u"amount"_s, u"f_amount"_s, u"part"_s};
                        if (figures.contains(column) && is_zero(v)) look.text.clear();
                    });
                }}};
    // Captures nothing and works from its arguments alone, so it does not depend on the screen
    // being there.
    d.query = [](db::connection& c, int company, const report_values& v) {
        forecast_control_filters f;
        f.date_to = v.text(u"mdate2"_s);
        f.part_pattern = v.text(u"mnum_part"_s);
        f.tabag = v.text(u"mtabag"_s);
        f.group = v.text(u"mgroup"_s);
        f.center = v.text(u"center_list"_s);
        f.projeh = v.text(u"projeh_list"_s);
        report_result r;
        // The 1 is the `.number` of the grid described above; it ties these rows to that grid.
        r.grids.emplace_back(1, forecast_against_purchases(c, company, f));
        return r;
    };
    d.layout = u"kharid_bojeh_part_rep"_s;
    d.print_tag = u" & خريد "_s;
    return d;
}

// The base class gets a fresh description and sets up the screen; nothing is added here.
forecast_control_screen::forecast_control_screen(session_state& s, QWidget* parent)
    : described_report(s, description(), parent) {}

// Unlike the other report, this one calculates as soon as it opens, so its filters must make sense
// at their starting values: "%" for the item code and no choice in the lists.
report_description forecast_fee_screen::description() {
    const QString a = u"###,###"_s;
    report_description d;
    d.name = u"kharid_bojeh_scale"_s;
    d.title = u"كنترل في خريد & خريد "_s;
    d.leaf = {.side = report_side::kharid, .group = u"برنامه ريزي"_s, .caption = u"كنترل في خريد"_s};
    d.clear_button = false;
    d.filters_above = true;
    d.calculate_at_opening = true;
    // Some `.printed` names differ from the filter's own name in case alone, as MTABAG and mtabag
    // do. The query reads by `.name`, so the two must not be mixed up.
    d.filters = {
        {.kind = filter_kind::text,
         .name = u"mnum_part"_s,
         .caption = u"كد كالا"_s,
         .row = 0,
         .initial = u"%"_s,
         .printed = u"mnum_part"_s},
        {.kind = filter_kind::coded_list,
         .name = u"mtabag"_s,
         .caption = u"طبقه كالا"_s,
         .row = 1,
         .list_number = 15,
         .printed = u"MTABAG"_s,
         .printed_empty = u"بدون طبقه بندي"_s},
        {.kind = filter_kind::coded_list,
         .name = u"mgroup"_s,
         .caption = u"گروه كالا"_s,
         .row = 2,
         .list_number = 16,
         .printed = u"MGROUP"_s,
         .printed_empty = u"بدون گروه بندي"_s},
        // The item mixes, by serial and name, chosen by name.
        {.kind = filter_kind::lookup,
         .name = u"part_mix_list"_s,
         .caption = u"تركيب كالا"_s,
         .row = 3,
         .list_columns = {report_column(u"serial"_s, u"شماره"_s, 70), report_column(u"name"_s, u"نام"_s, 200)},
         .list_rows = part_mixes,
         .printed = u"mpart_mix"_s,
         .printed_empty = u"بدون مجموع كالا"_s},
    };
    std::vector<widgets::grid_column> columns;
    // Month names in calendar order, counted from 0, so month m has its name at m - 1.
    static const char16_t* months[] = {u"فروردين", u"ارديبهشت", u"خرداد", u"تير", u"مرداد", u"شهريور",
                                       u"مهر", u"آبان", u"آذر", u"دي", u"بهمن", u"اسفند"};
    // Both month loops run downwards. The finished order is month6 to month1, fee, name, month12
    // to month7, part. For m = 6 the column is month6 and its heading is months[5], "شهريور".
    for (int m = 6; m >= 1; --m)
        columns.push_back(report_column(u"month%1"_s.arg(m), QString::fromUtf16(months[m - 1]), 90, a));
    columns.push_back(report_column(u"fee"_s, u"في پيش بيني خريد"_s, 110, a));
    columns.push_back(report_column(u"name"_s, u"نام کالا"_s, 220));
    for (int m = 12; m >= 7; --m)
        columns.push_back(report_column(u"month%1"_s.arg(m), QString::fromUtf16(months[m - 1]), 90, a));
    columns.push_back(report_column(u"part"_s, u"كد كالا"_s, 100));
    // The list is moved into the grid's description, so columns must be complete by now and not be
    // used afterwards.
    d.grids = {{.number = 1, .tab = u"ليست اطلاعات"_s, .columns = std::move(columns)}};
    // The action is handed the base class, while open_item() belongs to this screen, hence the
    // cast; for another kind of report it gives null and the click does nothing.
    d.buttons = {{.name = u"SSCommand3"_s, .caption = u"تعريف كالا"_s, .action = [](described_report& r) {
                      if (auto* screen = qobject_cast<forecast_fee_screen*>(&r)) screen->open_item();
                  },
                  .picture = {"ImageList1", 16}}};
    d.query = [](db::connection& c, int company, const report_values& v) {
        forecast_fee_filters f;
        f.part_pattern = v.text(u"mnum_part"_s);
        f.tabag = v.text(u"mtabag"_s);
        f.group = v.text(u"mgroup"_s);
        // The mix is set only when one is chosen. Converting an empty text would give 0, a number
        // like any other, instead of leaving the field at its default.
        if (!v.text(u"part_mix_list"_s).isEmpty()) f.mix = v.text(u"part_mix_list"_s).toLongLong();
        report_result r;
        r.grids.emplace_back(1, forecast_fees_by_month(c, company, f));
        return r;
    };
    d.layout = u"kharid_bojeh_scale_rep"_s;
    d.print_tag = u" & خريد "_s;
    return d;
}

// Grid 1 comes from the description given to the base class, so the double click can be connected
// only after the base has been constructed.
forecast_fee_screen::forecast_fee_screen(session_state& s, QWidget* parent)
    : described_report(s, description(), parent) {
    connect(grid(1), &QAbstractItemView::doubleClicked, this, [this] { guarded(this, u"SSDBGrid1"_s, [this] { name_item(); }); });
}

// Does nothing on an empty grid, and takes the first row when none is current. The first message
// gives the name as the grid's text, the second as the text held in its data.
void forecast_fee_screen::name_item() {
    widgets::data_grid* g = grid(1);
    if (!g || g->row_count() == 0) return;
    const int row = std::max(g->current_row(), 0);
    active_prompts().message(this, g->text(row, u"name"_s));
    active_prompts().message(this, g->source().text_at(row, u"name"_s));
}

// Returns the name of the opened screen, or an empty string when the user lacks the right, the
// grid has no rows or the screen did not open. The right is checked before any row is read.
QString forecast_fee_screen::open_item() {
    widgets::data_grid* g = grid(1);
    if (!session().has_right(u"MENU_STOCK_PART"_s)) return {};
    if (!g || g->row_count() == 0) return {};
    // After a calculation the first row is the current one until another is chosen.
    const QString part = g->source().text_at(std::max(g->current_row(), 0), u"part"_s).trimmed();
    // The trimmed item code goes along as the argument, telling the opened screen which item is
    // meant.
    return open_report_screen(this, u"stock_part"_s, u"تعريف كالا"_s, part) ? u"stock_part"_s : QString();
}

}  // namespace reports

// Registers the fee report first; the control report's leaf then refers to its caption. Each
// factory asks for the current session when a screen is opened, so registration itself needs none.
ZAVLIN_DESCRIBED(forecast_control) {
    using reports::forecast_control_screen;
    using reports::forecast_fee_screen;
    reports::register_report(forecast_fee_screen::description(),
                             [](QWidget* p) { return new forecast_fee_screen(current_session(), p); });
    reports::register_report(forecast_control_screen::description(),
                             [](QWidget* p) { return new forecast_control_screen(current_session(), p); });
}

/*
 * Describes two sales comparisons, by buyer attribute and by sales centre, and adds the code that
 * keeps a second grid of sold items in step with the attribute rows. The description carries the
 * filters, grids, printouts and query as data, and the query returns its rows under the number of
 * the grid they fill. In the attribute mode the chosen attribute travels back with the result, is
 * stored by the `shown` step, and is then used by show_items to read the items of the current row.
 * Both variants are registered at the end under their own names.
 */
#include "reports/described/scale_group/scale_group_screen.h"

#include <QCheckBox>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/wait_cursor.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/comparison_query.h"
#include "reports/described_reports.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Changes the drawn text alone; the bound rows keep their "0". The match is on the exact text, so
// "0.00" would still be shown. The column list is captured by value because the look outlives this
// call.
void zero_empty(widgets::data_grid* grid, QStringList columns) {
    grid->set_row_look([grid, columns](int r, const QString& column, widgets::cell_look& look) {
        if (!grid->bound() || r < 0 || r >= grid->source().record_count() || !columns.contains(column)) return;
        if (grid->source().text_at(r, column).trimmed() == u"0"_s) look.text.clear();
    });
}

}  // namespace

// Static because it is needed before a screen exists: the constructor hands it to the base class
// and the registration uses it with no screen at all. Its callbacks therefore get the report they
// act on as an argument.
report_description scale_group_screen::description(bool by_centre) {
    const QString a = u"###,###"_s;
    report_description d;
    d.name = by_centre ? u"sale_scale_center"_s : u"sale_scale_city"_s;
    d.title = by_centre ? u"مقايسه فروش مراكز & فروش"_s : u"مقايسه فروش بر اساس طبقه بندي & فروش"_s;
    d.leaf = {.side = report_side::sale,
              .group = u"مقايسه"_s,
              .caption = by_centre ? u"مقايسه فروش مراكز"_s : u"مقايسه فروش بر اساس طبقه بندي"_s,
              .before = by_centre ? u"مقايسه فروش ماهيانه مراكز"_s : u"مقايسه فروش مراكز"_s};
    d.clear_button = false;
    d.calculate_at_opening = true;
    d.layouts_at_each_run = false;
    d.filters_above = true;
    d.filters.push_back(period_field());
    // The next free filter row. With the attribute list the list takes row 1 and the returns tick
    // row 2; by centre the tick itself takes row 1.
    int row = 1;
    if (!by_centre) {
        QStringList attributes;
        // The caption is a key as well as a label: the query passes the chosen text on to
        // scale_by_attribute.
        for (const buyer_attribute& b : buyer_attributes()) attributes << b.caption;
        d.filters.push_back({.kind = filter_kind::choice,
                             .name = u"list_group"_s,
                             .caption = u"طبقه بندي"_s,
                             .row = row++,
                             .choices = attributes,
                             .choice_heading = u"نام"_s});
    }
    d.filters.push_back(
        {.kind = filter_kind::check, .name = u"mby_pass"_s, .caption = u"با اسناد و كالاهاي مرجوعي"_s, .row = row, .column = 1});
    d.grids.push_back(
        {.number = 1,
         .columns = {report_column(u"sum_amount_f"_s, u"جمع نهايي فروش"_s, 130, a),
                     report_column(u"sum_amount"_s, u"جمع فروش كالا"_s, 130, a),
                     report_column(by_centre ? u"center_name"_s : u"city"_s, by_centre ? u"مركز فروش"_s : u"طبقه بندي"_s, 220)},
         .look = [](widgets::data_grid* g) { zero_empty(g, {u"sum_amount_f"_s, u"sum_amount"_s}); }});
    // Grid 2 and its callbacks exist in the attribute mode alone, which is why show_items leaves
    // early when comparing centres.
    if (!by_centre) {
        d.grids.push_back(
            {.number = 2,
             .columns = {report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 110, a), report_column(u"amount"_s, u"مبلغ"_s, 120, a),
                         report_column(u"fee"_s, u"في متوسط"_s, 110, a),
                         report_column(u"quantity"_s, u"تعداد"_s, 90, u"###,##0.0#"_s), report_column(u"unit"_s, u"واحد"_s, 70),
                         report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)},
             .look = [](widgets::data_grid* g) { zero_empty(g, {u"takhfif"_s}); }});
        // The items follow the current value; with a single row a click asks again. (Built while
        // the screen is still being made: it is found as the comparison screen when a row moves.)
        d.built = [](described_report& r) {
            widgets::data_grid* groups = r.grid(1);
            // The lambda refers to the report itself, and both connections below use that report
            // as context, so they end with it.
            auto items = [&r] {
                if (auto* screen = qobject_cast<scale_group_screen*>(&r))
                    guarded(screen, u"SSDBGrid1"_s, [screen] { screen->show_items(); });
            };
            connect(groups, &widgets::data_grid::row_column_changed, &r, items);
            connect(groups, &widgets::data_grid::clicked, &r, [groups, items] {
                if (groups->row_count() == 1) items();
            });
        };
        // The attribute is stored before show_items, which reads it. It is taken from the result
        // and not from the list, so it names what the rows were grouped by even if another
        // attribute has been picked since.
        d.shown = [](described_report& r, const report_result& result) {
            auto* screen = qobject_cast<scale_group_screen*>(&r);
            if (!screen) return;
            screen->run_caption_ = result.captions.empty() ? QString() : result.captions.front().text;
            screen->show_items();
        };
    }
    // The centres print alone; the print rules pick the grouped rows or the items of the current
    // group by the grid in focus.
    if (by_centre)
        d.grid_layouts = {{.layout = u"SALE_SCALE_CENTER_REP"_s,
                           .screen = u"SALE_SCALE_CENTER"_s,
                           .grid = 1,
                           .title_key = d.name,
                           .name_column = u"center_name"_s}};
    else
        d.grid_layouts = {{.layout = u"SALE_SCALE_CITY_REP"_s, .grid = 1, .title_key = d.name, .name_column = u"city"_s},
                          {.layout = u"sale_scale_city1_REP"_s,
                           .grid = 2,
                           .title_key = d.name,
                           .whole_or_fraction = {u"QUANTITY"_s, u"FEE"_s},
                           .name_column = u"part_name"_s}};
    // Works from the connection and the values it is given and touches no widget; by_centre is the
    // one thing it captures.
    d.query = [by_centre](db::connection& c, int company, const report_values& v) {
        const QString from = v.text(u"mdate1"_s), to = v.text(u"mdate2"_s);
        const bool with_returns = v.checked(u"mby_pass"_s);
        report_result r;
        if (by_centre) {
            r.grids.emplace_back(1, scale_by_center(c, company, from, to, with_returns));
        } else {
            // The column stays named "city" whatever attribute is chosen, and the caption sent
            // along tells which one it holds. With "استان" chosen, a row's "city" is a province
            // such as "تهران".
            const QString caption = v.text(u"list_group"_s);
            r.captions.push_back({.grid = 1, .column = u"city"_s, .text = caption});
            r.grids.emplace_back(1, scale_by_attribute(c, company, from, to, caption, with_returns));
        }
        return r;
    };
    return d;
}

// The mode reaches the base class through the description, since by_centre_ is set after the base
// is built. The date boxes come from the description too, so they can be searched for here.
scale_group_screen::scale_group_screen(session_state& s, bool by_centre, QWidget* parent)
    : described_report(s, description(by_centre), parent), by_centre_(by_centre) {
    // These comparisons compare their date texts as typed: the boxes keep only their mask.
    for (widgets::jalali_date_edit* d : findChildren<widgets::jalali_date_edit*>())
        d->set_check(widgets::jalali_date_edit::check::none);
}

void scale_group_screen::show_items() {
    widgets::data_grid* groups = grid(1);
    if (by_centre_ || !groups->bound() || groups->row_count() == 0) return;
    // No current row is reported as a negative number and counts as the first: -1 becomes 0. The
    // items then belong to the first value, as directly after a run.
    const int r = groups->current_row() < 0 ? 0 : groups->current_row();
    if (r >= groups->source().record_count()) return;
    // The items are read under the busy pointer, into the items grid's saved layout.
    const wait_cursor busy;
    session_state& s = session();
    const report_values v = values();
    reload_layout(2);
    // The value of the current row is matched under the attribute of the last run, the one that
    // produced that row.
    grid(2)->bind(scale_attribute_items(*s.conn, s.company, v.text(u"mdate1"_s), v.text(u"mdate2"_s), run_caption_,
                                        groups->source().text_at(r, u"city"_s), v.checked(u"mby_pass"_s)));
}

}  // namespace reports

ZAVLIN_DESCRIBED(scale_group) {
    // by_centre is copied into the factory because the loop variable is gone when a screen is
    // opened. The session is likewise asked for at opening, not at registration.
    for (bool by_centre : {false, true})
        reports::register_report(reports::scale_group_screen::description(by_centre), [by_centre](QWidget* p) {
            return new reports::scale_group_screen(current_session(), by_centre, p);
        });
}

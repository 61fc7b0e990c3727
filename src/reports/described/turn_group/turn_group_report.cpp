/*
 * Builds and registers four turnover reports, one for each pairing of sale or purchase with
 * `tabag` or `band`. A single builder fills the whole description, and its query callback later
 * turns the screen's values into filters, runs the turnover and hands back the rows and totals.
 * The parts are tied together only by strings: filter names are read back in the query, column
 * names feed the look and the layout, and total labels appear both beside the grid and in the
 * result. A name changed in one place must be changed in the others.
 */
#include "platform/widgets/data_grid.h"
#include "reports/described_reports.h"
#include "reports/report_screen_parts.h"
#include "reports/turnover_query.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The sales (purchases) of a period by item class (`tabag`) or item group (`band`): before the
// period, during it, returned during it and in all, each quantity over its amount.
report_description turn_group_report(report_side side, turn_key key) {
    const bool sale = side == report_side::sale, by_tabag = key == turn_key::tabag;
    report_description d;
    // `d.name` also becomes the layout's title key further down, so it has to be set before the
    // layouts are filled in.
    if (by_tabag) {
        d.name = sale ? u"sale_turn_tabag"_s : u"kharid_turn_tabag"_s;
        d.title = sale ? u"فروش دوره اي طبقات & فروش "_s : u"خريد دوره اي طبقات & خريد "_s;
    } else {
        d.name = sale ? u"sale_turn_group"_s : u"kharid_turn_group"_s;
        d.title = sale ? u"فروش دوره اي گروه كالاها & فروش "_s : u"خريد دوره اي گروه كالاها & خريد"_s;
    }
    const QString word = sale ? u"فروش"_s : u"خريد"_s;
    // For `tabag`, `before` repeats the caption that the `band` report of the same side gives
    // itself, so the two texts have to change together.
    d.leaf = {.side = side,
              .group = u"دوره اي"_s,
              .caption = word + (by_tabag ? u" دوره اي طبقه بندي كالاها"_s : u" دوره اي گروه بندي كالاها"_s),
              .before = word + (by_tabag ? u" دوره اي گروه بندي كالاها"_s : u" دوره اي انبارها"_s)};
    d.clear_button = false;
    d.filters_above = true;
    d.filters.push_back(period_field());
    // The optional filters push the later ones down. By `band` the class list takes row 1, the
    // warehouse row 2 and the discount box row 3; by `tabag` the warehouse moves up to row 1 and
    // the box to row 2.
    int row = 1;
    if (!by_tabag)
        d.filters.push_back(
            {.kind = filter_kind::coded_list, .name = u"mtabag"_s, .caption = u"طبقه كالا"_s, .row = row++, .list_number = 15});
    d.filters.push_back(
        {.kind = filter_kind::lookup,
         .name = u"stock_list"_s,
         .caption = u"انبار"_s,
         .row = row++,
         .lookup = u"list_stock"_s,
         .list_columns = warehouse_list_columns()});
    // Purchase screens have no such box, yet the query asks for `with_takhfif` on both sides.
    if (sale)
        d.filters.push_back(
            {.kind = filter_kind::check, .name = u"with_takhfif"_s, .caption = u"با مبلغ تخفيف"_s, .row = row, .column = 1});

    const QString q = sale ? u"###,##0.0#"_s : u"###,###.##"_s, a = u"###,###"_s;
    const bool s = sale;
    // The eight figures first, so that their totals stay in view on the reading side.
    d.grids = {
        {.number = 1,
         .tab = u"ليست اطلاعات"_s,
         .columns = {report_column(u"quantity"_s, s ? u"تعداد فروش نهايي"_s : u"تعداد خريد نهايي"_s, 85, q),
                     report_column(u"I_quantity"_s, s ? u"تعداد برگشت از فروش طي دوره"_s : u"تعداد برگشت از خريد"_s, 85, q),
                     report_column(u"o_quantity"_s, s ? u"تعداد فروش طي دوره"_s : u"تعداد خريد طي دوره"_s, 85, q),
                     report_column(u"f_quantity"_s, s ? u"تعداد فروش قبل از دوره"_s : u"تعداد خريد قبل از دوره"_s, 85, q),
                     report_column(u"amount"_s, s ? u"مبلغ فروش نهايي"_s : u"مبلغ خريد نهايي"_s, 95, a),
                     report_column(u"I_amount"_s, s ? u"مبلغ برگشت از فروش طي دوره"_s : u"مبلغ برگشت از خريد"_s, 95, a),
                     report_column(u"o_amount"_s, s ? u"مبلغ فروش طي دوره"_s : u"مبلغ خريد طي دوره"_s, 95, a),
                     report_column(u"f_amount"_s, s ? u"مبلغ فروش قبل از دوره"_s : u"مبلغ خريد قبل از دوره"_s, 95, a),
                     report_column(by_tabag ? u"tabag"_s : u"band"_s, by_tabag ? u"طبقه"_s : u"گروه"_s, 160)},
         .totals = {{u"quantity"_s, u"sum_quantity"_s},
                    {u"I_quantity"_s, u"sum_i_quantity"_s},
                    {u"o_quantity"_s, u"sum_O_quantity"_s},
                    {u"f_quantity"_s, u"sum_f_quantity"_s},
                    {u"amount"_s, u"sum_amount"_s},
                    {u"I_amount"_s, u"sum_i_amount"_s},
                    {u"o_amount"_s, u"sum_o_amount"_s},
                    {u"f_amount"_s, u"sum_f_amount"_s}},
         // Two-line rows: each amount under its quantity, its total under the quantity's; a zero
         // figure shows an empty cell.
         .look = [](widgets::data_grid* g) {
             // Gathers both names of each pair, so that `sign_look` receives all eight figure
             // columns and the class or group column keeps its plain look.
             QStringList figures;
             for (const auto& [below, over] : {std::pair{u"amount"_s, u"quantity"_s},
                                               {u"I_amount"_s, u"I_quantity"_s},
                                               {u"o_amount"_s, u"o_quantity"_s},
                                               {u"f_amount"_s, u"f_quantity"_s}}) {
                 g->stack_under(below, over);
                 // Replaces the 85 given in the column list, on the upper column alone, since the
                 // amount is drawn beneath it.
                 g->set_column_width(over, stacked_width);
                 figures << below << over;
             }
             sign_look(g, QString(), figures);
         },
         // The sales groups' rows stand 600 twips high once a run finds any.
         .row_height_twips = sale && !by_tabag ? 600 : 0},
    };
    // The two prefixes differ in letter case for purchases: by `tabag` the layout is
    // `kharid_TURN_TABAG_REP` but the screen `KHARID_TURN_TABAG`.
    const QString layout_side = sale ? u"SALE"_s : u"kharid"_s, screen_side = sale ? u"SALE"_s : u"KHARID"_s;
    d.grid_layouts = {{.layout = layout_side + (by_tabag ? u"_TURN_TABAG_REP"_s : u"_TURN_GROUP_REP"_s),
                       .screen = screen_side + (by_tabag ? u"_TURN_TABAG"_s : u"_TURN_GROUP"_s),
                       .grid = 1,
                       .title_key = d.name,
                       .whole_or_fraction = {u"quantity"_s, u"i_quantity"_s, u"o_quantity"_s, u"f_quantity"_s},
                       .name_column = by_tabag ? u"tabag"_s : u"band"_s}};
    // `side` and `key` are captured by value because the callback runs after this builder has
    // returned.
    d.query = [side, key](db::connection& c, int company, const report_values& v) {
        turn_filters f;
        f.side = side;
        f.date_from = v.text(u"mdate1"_s);
        f.date_to = v.text(u"mdate2"_s);
        f.with_takhfif = v.checked(u"with_takhfif"_s);
        f.stock = v.text(u"stock_list"_s);
        // Only the `band` reports have this filter; the `tabag` ones ask for a field their screen
        // does not show.
        f.tabag = v.text(u"mtabag"_s);
        const turn_result t = run_turnover(c, company, f, key);
        report_result r;
        // The 1 is the `number` of the grid described above, which is how the rows find their
        // place.
        r.grids.emplace_back(1, t.rows);
        // The totals in the grid's patterns; "0" when nothing was found.
        const QString quantity = u"###,##0.0#"_s, amount = u"###,###"_s;
        // These labels must be spelled as in the grid's `totals`, letter case included, as in
        // `sum_O_quantity` beside `sum_o_amount`.
        const std::pair<QString, QString> totals[] = {
            {u"sum_f_quantity"_s, t.totals.f_quantity}, {u"sum_O_quantity"_s, t.totals.o_quantity},
            {u"sum_i_quantity"_s, t.totals.i_quantity}, {u"sum_quantity"_s, t.totals.quantity},
            {u"sum_f_amount"_s, t.totals.f_amount},     {u"sum_o_amount"_s, t.totals.o_amount},
            {u"sum_i_amount"_s, t.totals.i_amount},     {u"sum_amount"_s, t.totals.amount}};
        // The pattern follows from the label's own text: `sum_f_quantity` contains "quantity" and
        // gets decimals, `sum_f_amount` gets whole thousands. A new quantity total therefore needs
        // that word in its label.
        for (const auto& [label, value] : totals) {
            if (t.rows.empty())
                r.totals.push_back({label, u"0"_s, QString()});
            else
                r.totals.push_back({label, value, label.contains(u"quantity"_s) ? quantity : amount});
        }
        return r;
    };
    return d;
}

}  // namespace

}  // namespace reports

ZAVLIN_DESCRIBED(turn_group) {
    // The `tabag` report goes in first on each side, so the `band` leaf its `before` names is not
    // yet registered by this loop at that moment.
    for (reports::report_side side : {reports::report_side::sale, reports::report_side::kharid}) {
        reports::register_report(reports::turn_group_report(side, reports::turn_key::tabag));
        reports::register_report(reports::turn_group_report(side, reports::turn_key::band));
    }
}

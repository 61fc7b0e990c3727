/*
 * Builds one report description per side of the book, sales and purchases, and registers both. A
 * description holds the filters, the single grid with its cell look, the print layout and the
 * query as plain data plus two lambdas, so nothing is read while it is built. When the query runs,
 * it copies the filter values into `turn_filters`, and `run_part_units` returns the rows the grid
 * shows. The parts are tied together by text names and by grid number 1, which must stay equal
 * wherever they appear.
 */
#include <QColor>

#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "reports/book_input.h"
#include "reports/described/part_unit/part_unit_query.h"
#include "reports/described_reports.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The quantity of every item with a secondary unit sold (bought) up to a date, in its main unit
// and in its two secondary units.
report_description part_unit_report(report_side side) {
    const bool sale = side == report_side::sale;
    // The pattern rounds for display only: the row set keeps up to 6 places, so 5.5 over a factor
    // of 12 is held as 0.458333 and shown as 0.46.
    const QString q = u"###,###.##"_s;
    report_description d;
    d.name = sale ? u"sale_part_unit"_s : u"kharid_part_unit"_s;
    d.title = sale ? u"گزارش فروش كالا با واحدهاي فرعي & فروش"_s : u"گزارش خريد كالا با واحدهاي فرعي & خريد"_s;
    d.leaf = {.side = side,
              .group = u"دفاتر"_s,
              .caption = sale ? u"فروش كالا با واحدهاي فرعي"_s : u"خريد كالا با واحدهاي فرعي"_s,
              .before = u"ليست اسناد"_s};
    d.clear_button = false;
    d.filters_above = true;
    // The query below reads each value back by its `name`, so a filter renamed here must be
    // renamed there too. The item code opens as "%", which the read takes as no condition on the
    // code, the same as an empty text.
    d.filters = {
        {.kind = filter_kind::date,
         .name = u"mdate1"_s,
         .caption = u"تا تاريخ"_s,
         .row = 0,
         .dates = date_opening::last_document},
        {.kind = filter_kind::lookup,
         .name = u"stock_list"_s,
         .caption = u"انبار"_s,
         .row = 1,
         .lookup = u"list_stock"_s,
         .list_columns = {report_column(u"serial"_s, u"كد انبار"_s, 60), report_column(u"name"_s, u"نام انبار"_s, 180)},
         .list_trimmed = {u"name"_s}},
        {.kind = filter_kind::coded_list, .name = u"mtabag"_s, .caption = u"طبقه كالا"_s, .row = 2, .list_number = 15},
        {.kind = filter_kind::coded_list, .name = u"mgroup"_s, .caption = u"گروه كالا"_s, .row = 3, .list_number = 16},
        {.kind = filter_kind::text, .name = u"mnum_part"_s, .caption = u"كد كالا"_s, .row = 4, .initial = u"%"_s},
        {.kind = filter_kind::lookup,
         .name = u"part_mix_list"_s,
         .caption = u"مجموع كالا"_s,
         .row = 5,
         .list_columns = {report_column(u"serial"_s, QString(), 60), report_column(u"name"_s, u"نام مجموع كالا"_s, 200)},
         .list_rows = part_mixes,
         .min_width = 220},
        {.kind = filter_kind::check, .name = u"mby_pass"_s, .caption = u"با مرجوعي"_s, .row = 6, .column = 1},
    };
    d.grids = {
        {.number = 1,
         .tab = u"ليست اطلاعات"_s,
         .columns = {report_column(u"unit"_s, u"واحد اصلي"_s, 90), report_column(u"inv_unit"_s, u"تعداد"_s, 90, q),
                     report_column(u"unit1"_s, u"واحد 1"_s, 90), report_column(u"inv_unit1"_s, u"تعداد"_s, 90, q),
                     report_column(u"unit2"_s, u"واحد 2"_s, 90), report_column(u"inv_unit2"_s, u"تعداد"_s, 90, q),
                     report_column(u"part_name"_s, u"نام كالا"_s, 220), report_column(u"part"_s, u"كد كالا"_s, 90)},
         // A row with a negative quantity is drawn red with its quantities without sign; a zero
         // quantity shows empty.
         .look = [q](widgets::data_grid* g) {
             // `q` is captured by value because the look is called for cells long after this
             // function has returned.
             g->set_row_look([g, q](int r, const QString& column, widgets::cell_look& look) {
                 const db::row_set& rows = g->source();
                 if (!g->bound() || r < 0 || r >= rows.record_count()) return;
                 static const QStringList figures = {u"inv_unit"_s, u"inv_unit1"_s, u"inv_unit2"_s};
                 bool negative = false;
                 // All three figures of the row are tested, not just the cell being drawn, so
                 // every cell of the row comes to the same answer.
                 for (const QString& f : figures) negative = negative || rows.text_at(r, f).startsWith(u'-');
                 if (negative) look.fore = QColor(255, 0, 0);
                 // This return stands after the colour is set: the name, code and unit cells turn
                 // red with the row but keep their own text.
                 if (!figures.contains(column)) return;
                 const QString v = absolute_text(rows.text_at(r, column));
                 // A figure without a factor arrives as null and also ends up empty here, since
                 // its text converts to 0. A quantity of -1.5 shows as 1.5, with only the colour
                 // telling it from a sale.
                 look.text = v.toDouble() == 0 ? QString() : report::format_value(QVariant(v), q);
             });
         }},
    };
    d.grid_layouts = {{.layout = sale ? u"SALE_PART_unit_REP"_s : u"KHARID_PART_unit_REP"_s,
                       .screen = sale ? u"SALE_PART_UNIT"_s : u"KHARID_PART_UNIT"_s,
                       .grid = 1,
                       .title_key = sale ? u"SALE_PART_unit"_s : u"kharid_PART_unit"_s,
                       .whole_or_fraction = {u"inv_unit"_s, u"inv_unit1"_s, u"inv_unit2"_s},
                       .name_column = u"part_name"_s}};
    // `side` is captured by value for the same reason; it is the one input that does not come from
    // the screen.
    d.query = [side](db::connection& c, int company, const report_values& v) {
        turn_filters f;
        f.side = side;
        // Only an end date is passed on, so the quantities accumulate up to it instead of covering
        // a period.
        f.date_to = v.text(u"mdate1"_s);
        f.stock = v.text(u"stock_list"_s);
        f.tabag = v.text(u"mtabag"_s);
        f.group = v.text(u"mgroup"_s);
        f.part_pattern = v.text(u"mnum_part"_s);
        f.mix = v.text(u"part_mix_list"_s);
        report_result r;
        // The 1 is the grid's `number`. With the box unticked only lines above zero are summed, so
        // a main quantity can fall below zero only when it is ticked: sales of 6.5 with a return
        // of 1 give 6.5 unticked and 5.5 ticked.
        r.grids.emplace_back(1, run_part_units(c, company, f, v.checked(u"mby_pass"_s)));
        return r;
    };
    return d;
}

}  // namespace

}  // namespace reports

ZAVLIN_DESCRIBED(part_unit) {
    for (reports::report_side side : {reports::report_side::sale, reports::report_side::kharid})
        reports::register_report(reports::part_unit_report(side));
}

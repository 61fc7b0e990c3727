#include "reports/described/scale_final/scale_final_screen.h"

#include <QCheckBox>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "reports/comparison_query.h"
#include "reports/described_reports.h"
#include "session/fiscal_year_list.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The years' list is read and filled through the frame: the opening runs while the screen is
// still being made.
QStringList listed_years(const described_report& r) {
    QStringList out;
    const db::row_set& rows = r.grid(2)->source();
    for (int i = 0; i < rows.record_count(); ++i) out << rows.text_at(i, 0);
    return out;
}

void list_years(described_report& r, const QStringList& years) {
    std::vector<QVector<QVariant>> rows;
    // In name order, as the server lists them.
    QStringList sorted = years;
    sorted.sort();
    for (const QString& y : sorted) rows.push_back({y});
    r.grid(2)->bind(db::row_set({u"year"_s}, std::move(rows)));
}

}  // namespace

report_description scale_final_screen::description(report_side side) {
    const bool sale = side == report_side::sale;
    report_description d;
    d.name = sale ? u"sale_scale_final"_s : u"kharid_scale_final"_s;
    d.title = sale ? u"مقايسه فروش در ماههاي سال  & فروش"_s : u"مقايسه خريد در ماههاي سال  & خريد"_s;
    d.leaf = {.side = side,
              .group = u"مقايسه"_s,
              .caption = sale ? u"مقايسه فروش ماهيانه"_s : u"مقايسه خريد ماهيانه"_s,
              .before = sale ? u"مقايسه فروش ماهيانه كالاها"_s : u"مقايسه خريد ماهيانه كالاها"_s};
    d.clear_button = false;
    d.calculate_at_opening = true;
    d.layouts_at_each_run = false;
    d.filters_above = true;
    d.filters = {
        {.kind = filter_kind::check, .name = u"only_year"_s, .caption = u"فقط سال جاري"_s, .row = 0},
        {.kind = filter_kind::check, .name = u"last_year"_s, .caption = u"با سالهاي گذشته"_s, .row = 1},
        {.kind = filter_kind::check, .name = u"mby_pass"_s, .caption = u"با اسناد و كالاهاي مرجوعي"_s, .row = 2},
    };
    // Exactly one of the two modes is ticked.
    d.built = [](described_report& r) {
        auto* only = static_cast<QCheckBox*>(r.field(u"only_year"_s));
        auto* last = static_cast<QCheckBox*>(r.field(u"last_year"_s));
        connect(only, &QCheckBox::toggled, last, [last](bool on) { last->setChecked(!on); });
        connect(last, &QCheckBox::toggled, only, [only](bool on) { only->setChecked(!on); });
    };
    std::vector<widgets::grid_column> columns;
    if (sale) columns.push_back(report_column(u"col1"_s, u"جمع نهايي فروش"_s, 140, u"###,###"_s));
    columns.push_back(report_column(u"col2"_s, sale ? u"جمع فروش كالا"_s : u"جمع كل خريد"_s, 140, u"###,###"_s));
    columns.push_back(report_column(u"year"_s, u"سال"_s, 70));
    columns.push_back(report_column(u"col4"_s, u"ماه"_s, 110));
    // The years' list stands beside the ticks.
    d.grids = {{.number = 2,
                .columns = {report_column(u"year"_s, QString(), 80)},
                .look = [](widgets::data_grid* g) {
                    g->setMaximumWidth(140);
                    g->setMinimumHeight(150);
                }},
               {.number = 1, .tab = u"ليست اطلاعات"_s, .columns = std::move(columns)}};
    // The fiscal-year databases of the session's server, read once at opening; the current year
    // alone is compared.
    d.opening = [](described_report& r) {
        QStringList years;
        try {
            for (const QString& name : session::list_fiscal_year_databases(r.session().conn->params()))
                years << name.right(4);
        } catch (const db::db_error&) {
            // A server whose list cannot be read: the session's own year is still there.
            years << QString::number(r.session().fiscal_year);
        }
        list_years(r, years);
        static_cast<QCheckBox*>(r.field(u"only_year"_s))->setChecked(true);
    };
    d.more_values = [](const described_report& r, report_values& v) {
        v.set(u"fiscal_year"_s, r.session().fiscal_year);
        v.set(u"years"_s, listed_years(r));
    };
    // A print rule of the shell picks it, so it names no screen of its own.
    d.grid_layouts = {{.layout = sale ? u"sale_scale_final_rep"_s : u"kharid_scale_final_rep"_s,
                       .grid = 1,
                       .title_key = d.name,
                       .name_column = u"month_name"_s}};
    d.query = [side](db::connection& c, int company, const report_values& v) {
        const bool current_only = v.checked(u"only_year"_s);
        const int own_year = v.value(u"fiscal_year"_s).toInt();
        const QStringList years = current_only ? QStringList{QString::number(own_year)} : v.value(u"years"_s).toStringList();
        const year_comparison y = compare_years(c, own_year, c.params(), years, company, side, v.checked(u"mby_pass"_s));
        std::vector<QVector<QVariant>> rows;
        const db::row_set& in = y.rows;
        for (int i = 0; i < in.record_count(); ++i) {
            const int month = in.value_at(i, u"month"_s).toInt();
            // The current-year grid shows the grid names of the months, the all-years grid the
            // stored ones; the printout prints the stored names in either mode.
            const QString stored = in.text_at(i, u"month_name"_s);
            const QString name = current_only ? grid_month_name(month) : stored;
            rows.push_back(
                {in.value_at(i, u"f_amount"_s), in.value_at(i, u"amount"_s), in.value_at(i, u"year"_s), name, stored});
        }
        report_result r;
        r.grids.emplace_back(
            1, db::row_set({u"col1"_s, u"col2"_s, u"year"_s, u"col4"_s, u"month_name"_s}, std::move(rows)));
        r.notice = y.message;
        return r;
    };
    return d;
}

scale_final_screen::scale_final_screen(session_state& s, report_side side, QWidget* parent)
    : described_report(s, description(side), parent) {}

QStringList scale_final_screen::years() const { return listed_years(*this); }

void scale_final_screen::set_years(const QStringList& years) { list_years(*this, years); }

}  // namespace reports

ZAVLIN_DESCRIBED(scale_final) {
    for (reports::report_side side : {reports::report_side::sale, reports::report_side::kharid})
        reports::register_report(reports::scale_final_screen::description(side), [side](QWidget* p) {
            return new reports::scale_final_screen(current_session(), side, p);
        });
}

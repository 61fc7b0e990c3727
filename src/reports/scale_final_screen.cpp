/*
 * Compares sale or purchase totals month by month, for the session's fiscal year alone or for a
 * list of years. The constructor builds the widgets, fills the year grid and starts the first
 * calculation. prepare_calc packs the filter state into a job around compare_years, and
 * show_result turns its rows into the month grid. The year grid is also the store of the year
 * list, so it must be filled before an all-years run.
 */
#include "reports/scale_final_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "schema/admin/fiscal_year_databases.h"

using namespace Qt::StringLiterals;

namespace reports {

scale_final_screen::scale_final_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, side == report_side::sale ? u"sale_scale_final"_s : u"kharid_scale_final"_s,
                   side == report_side::sale ? u"مقايسه فروش در ماههاي سال  & فروش"_s
                                             : u"مقايسه خريد در ماههاي سال  & خريد"_s,
                   parent),
      side_(side) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    only_year_ = new QCheckBox(u"فقط سال جاري"_s, page);
    only_year_->setObjectName(u"only_year"_s);
    last_year_ = new QCheckBox(u"با سالهاي گذشته"_s, page);
    last_year_->setObjectName(u"last_year"_s);
    returns_ = new QCheckBox(u"با اسناد و كالاهاي مرجوعي"_s, page);
    returns_->setObjectName(u"mby_pass"_s);
    g->addWidget(only_year_, 0, 0);
    g->addWidget(last_year_, 1, 0);
    g->addWidget(returns_, 2, 0);
    // Exactly one of the two modes is ticked.
    connect(only_year_, &QCheckBox::toggled, this, [this](bool on) { last_year_->setChecked(!on); });
    // The two handlers call each other, but setChecked emits toggled only on a real change, so the
    // exchange ends. Unticking only_year_ ticks last_year_, whose handler then asks for only_year_
    // off, which it already is.
    connect(last_year_, &QCheckBox::toggled, this, [this](bool on) { only_year_->setChecked(!on); });
    widgets::data_grid* list = add_grid(2, {}, {report_column(u"year"_s, QString(), 80)});
    list->setMaximumWidth(140);
    list->setMinimumHeight(150);
    std::vector<widgets::grid_column> columns;
    // show_result binds col1 for both sides; on the purchase side no grid column is defined for
    // it.
    if (sale()) columns.push_back(report_column(u"col1"_s, u"جمع نهايي فروش"_s, 140, u"###,###"_s));
    columns.push_back(report_column(u"col2"_s, sale() ? u"جمع فروش كالا"_s : u"جمع كل خريد"_s, 140, u"###,###"_s));
    columns.push_back(report_column(u"year"_s, u"سال"_s, 70));
    columns.push_back(report_column(u"col4"_s, u"ماه"_s, 110));
    add_grid(1, u"ليست اطلاعات"_s, std::move(columns));
    clear_button()->hide();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        // The fiscal-year databases of the session's server, read once at opening.
        QStringList years;
        // The last four characters of a database name serve as its year: a name ending in 1402
        // gives 1402. The list is fetched before the first append, so a failed call leaves years
        // empty for the fallback.
        try {
            for (const QString& name : schema::admin::list_fiscal_year_databases(session().conn->params()))
                years << name.right(4);
        } catch (const db::db_error&) {
            // A server whose list cannot be read: the session's own year is still there.
            years << QString::number(session().fiscal_year);
        }
        set_years(years);
        // Both boxes start unticked, which prepare_calc would read as an all-years run, so the
        // mode is set before calculating.
        only_year_->setChecked(true);
        calculate();
    });
}

QStringList scale_final_screen::years() const {
    QStringList out;
    const db::row_set& rows = grid(2)->source();
    for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, 0).toString();
    return out;
}

void scale_final_screen::set_years(const QStringList& years) {
    std::vector<QVector<QVariant>> rows;
    // In name order, as the server lists them.
    QStringList sorted = years;
    // This is a text sort, which matches year order as long as the entries have equal length.
    // Duplicates stay.
    sorted.sort();
    for (const QString& y : sorted) rows.push_back({y});
    grid(2)->bind(db::row_set({u"year"_s}, std::move(rows)));
}

// The first function of the job uses only copies taken here and the connection it is handed, no
// widget or member. Both functions share out: the first fills it, the second displays it.
report_frame::calc_job scale_final_screen::prepare_calc() {
    const bool current_only = only_year_->isChecked();
    const bool with_returns = returns_->isChecked();
    const int company = session().company;
    const int own_year = session().fiscal_year;
    const db::connection_params server = session().conn->params();
    const QStringList years = current_only ? QStringList{QString::number(own_year)} : this->years();
    const report_side side = side_;
    auto out = std::make_shared<year_comparison>();
    return {[=](db::connection& c) { *out = compare_years(c, own_year, server, years, company, side, with_returns); },
            [this, out, current_only] { show_result(out, current_only); }};
}

// current_only is the mode the run was started with, so ticking a box meanwhile cannot change how
// its months are named.
void scale_final_screen::show_result(std::shared_ptr<year_comparison> r, bool current_only) {
    result_ = std::move(r);
    std::vector<QVector<QVariant>> rows;
    const db::row_set& in = result_->rows;
    for (int i = 0; i < in.record_count(); ++i) {
        const int month = in.value_at(i, u"month"_s).toInt();
        // The current-year grid shows the grid names of the months, the all-years grid the
        // stored ones.
        const QString name = current_only ? grid_month_name(month) : in.value_at(i, u"month_name"_s).toString();
        // The values must stay in the order of the column names given to bind below.
        rows.push_back({in.value_at(i, u"f_amount"_s), in.value_at(i, u"amount"_s), in.value_at(i, u"year"_s), name});
    }
    grid(1)->bind(db::row_set({u"col1"_s, u"col2"_s, u"year"_s, u"col4"_s}, std::move(rows)));
    if (!result_->message.isEmpty()) active_prompts().message(this, result_->message);
}

}  // namespace reports

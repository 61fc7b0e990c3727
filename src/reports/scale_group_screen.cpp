/*
 * Compares sales over a date range, grouped either by sales centre or by a buyer attribute picked
 * from a list. The constructor sets a default period and starts the first calculation;
 * prepare_calc then supplies a query job and a display step that fills the group grid. In
 * attribute mode a second grid lists the items of the current group, refreshed by show_items after
 * each run and when the current row changes.
 */
#include "reports/scale_group_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/comparison_query.h"
#include "reports/report_period.h"

using namespace Qt::StringLiterals;

namespace reports {

scale_group_screen::scale_group_screen(session_state& s, bool by_centre, QWidget* parent)
    : report_frame(s, by_centre ? u"sale_scale_center"_s : u"sale_scale_city"_s,
                   by_centre ? u"مقايسه فروش مراكز & فروش"_s : u"مقايسه فروش بر اساس طبقه بندي & فروش"_s, parent),
      by_centre_(by_centre) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    int row = 1;
    // In centre mode attribute_ stays null and grid 2 is never added, so later code has to test
    // attribute_ or by_centre_ before using either.
    if (!by_centre_) {
        attribute_ = new QComboBox(page);
        attribute_->setObjectName(u"list_group"_s);
        for (const buyer_attribute& a : buyer_attributes()) attribute_->addItem(a.caption);
        auto* l = new QLabel(u"طبقه بندي"_s, page);
        l->setObjectName(u"list_group_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(attribute_, row++, 1);
    }
    returns_ = new QCheckBox(u"با اسناد و كالاهاي مرجوعي"_s, page);
    returns_->setObjectName(u"mby_pass"_s);
    g->addWidget(returns_, row++, 1);
    const QString a = u"###,###"_s;
    widgets::data_grid* groups = add_grid(
        1, u"ليست اطلاعات"_s,
        {report_column(u"sum_amount_f"_s, u"جمع نهايي فروش"_s, 130, a),
         report_column(u"sum_amount"_s, u"جمع فروش كالا"_s, 130, a),
         report_column(by_centre_ ? u"center_name"_s : u"city"_s, by_centre_ ? u"مركز فروش"_s : u"طبقه بندي"_s, 220)});
    // Blanks zeros in the named columns for display only; the bound rows keep their values. The
    // test is on the text, so 0 is cleared while 0.00 would stay. The column list is captured by
    // copy because the look function outlives this constructor.
    auto zero_empty = [](widgets::data_grid* grid, QStringList columns) {
        grid->set_row_look([grid, columns](int r, const QString& column, widgets::cell_look& look) {
            // A cell can be asked for before anything is bound or beyond the last record, so both
            // cases leave before value_at.
            if (!grid->bound() || r < 0 || r >= grid->source().record_count() || !columns.contains(column)) return;
            if (grid->source().value_at(r, column).toString().trimmed() == u"0"_s) look.text.clear();
        });
    };
    zero_empty(groups, {u"sum_amount_f"_s, u"sum_amount"_s});
    if (!by_centre_) {
        widgets::data_grid* items = add_grid(
            2, u"كالاها"_s,
            {report_column(u"takhfif"_s, u"مبلغ تخفيف"_s, 110, a), report_column(u"amount"_s, u"مبلغ"_s, 120, a),
             report_column(u"fee"_s, u"في متوسط"_s, 110, a),
             report_column(u"quantity"_s, u"تعداد"_s, 90, u"###,##0.0#"_s), report_column(u"unit"_s, u"واحد"_s, 70),
             report_column(u"part_name"_s, u"نام كالا"_s, 200), report_column(u"part"_s, u"كد كالا"_s, 90)});
        zero_empty(items, {u"takhfif"_s});
        // The items follow the current value; with a single row a click asks again.
        connect(groups, &widgets::data_grid::row_column_changed, this, [this] {
            guarded(this, u"SSDBGrid1"_s, [this] { show_items(); });
        });
        connect(groups, &widgets::data_grid::clicked, this, [this, groups] {
            if (groups->row_count() == 1) guarded(this, u"SSDBGrid1"_s, [this] { show_items(); });
        });
    }
    clear_button()->hide();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // The dates must be in the editors before calculate, since prepare_calc reads the period
        // from them.
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, report_side::sale),
                                               read_date_report(*st.conn, st.company, report_side::sale));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        if (attribute_) attribute_->setCurrentIndex(0);
        calculate();
    });
}

// Widget and session values are copied here, so the query function touches no member and works on
// the connection it receives. The result travels to the display function through the shared out.
report_frame::calc_job scale_group_screen::prepare_calc() {
    const QString from = date1_->date_text(), to = date2_->date_text();
    const bool with_returns = returns_->isChecked();
    const int company = session().company;
    const QString caption = attribute_ ? attribute_->currentText() : QString();
    const bool centre = by_centre_;
    auto out = std::make_shared<db::row_set>();
    return {[=](db::connection& c) {
                *out = centre ? scale_by_center(c, company, from, to, with_returns)
                              : scale_by_attribute(c, company, from, to, caption, with_returns);
            },
            [this, caption, out] {
                // Remembers the attribute these groups were built with. It is set before the bind
                // and show_items, which looks up items by this caption rather than by the list's
                // present choice.
                run_caption_ = caption;
                // The group column is named city whatever the attribute, so its heading is changed
                // to the one chosen.
                if (!by_centre_) grid(1)->set_caption(u"city"_s, caption);
                grid(1)->bind(*out);
                if (!by_centre_) show_items();
            }};
}

// Queries directly on the session's connection, not through a calculation job, so the caller waits
// for the items.
void scale_group_screen::show_items() {
    widgets::data_grid* groups = grid(1);
    if (by_centre_ || !groups->bound() || groups->row_count() == 0) return;
    // With no current row, reported as a negative index, the first group is used: -1 becomes 0.
    // The next check drops an index past the bound records.
    const int r = groups->current_row() < 0 ? 0 : groups->current_row();
    if (r >= groups->source().record_count()) return;
    session_state& s = session();
    grid(2)->bind(scale_attribute_items(*s.conn, s.company, date1_->date_text(), date2_->date_text(), run_caption_,
                                        groups->source().value_at(r, u"city"_s).toString(), returns_->isChecked()));
}

}  // namespace reports

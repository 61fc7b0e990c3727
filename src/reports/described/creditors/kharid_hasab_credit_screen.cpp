/*
 * Builds a screen that lists suppliers with their sums and balances up to a date, and registers it
 * together with its print layout. The constructor lays out the filters, the grid, the totals and
 * the letter bar, then starts the first calculation itself. prepare_calc reads the filters and
 * returns two steps, the query and the display of its result. The result stays in summary_, from
 * which filter_letter refills the grid without another query.
 */
#include "reports/described/creditors/kharid_hasab_credit_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/described_reports.h"
#include "reports/next_year_database.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

kharid_hasab_credit_screen::kharid_hasab_credit_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"kharid_hasab_credit"_s, u"گزارش ليست بستانکاران & خريد"_s, parent) {
    // Goes with the empty clear_filters of this class: there is nothing here for the button to
    // clear.
    clear_button()->hide();
    QWidget* page = filter_page();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    checked_dates(this, {date_});
    // The order of the pair matters: prepare_calc reads the first box as with_notes and the second
    // as the wish for next year's documents.
    std::tie(with_sanad_, new_year_) = add_document_boxes();
    sms_ = new QCheckBox(u"ارسال SMS ويژه"_s, page);
    sms_->setObjectName(u"sms_vijeh"_s);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"تا تاريخ"_s, page));
    top->addWidget(date_);
    top->addSpacing(20);
    for (QCheckBox* b : {with_sanad_, new_year_, sms_}) top->addWidget(b);
    top->addStretch();
    filter_grid()->addLayout(top, 0, 0, 1, 2);
    const QString a = u"###,###"_s;
    widgets::data_grid* g = add_grid(
        1, QString(),
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, a), report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, a),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, a),
         report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, a),
         report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 100, a),
         report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, a),
         report_column(u"person_name"_s, u"نام فروشنده"_s, 220), report_column(u"person"_s, u"کد فروشنده"_s, 90)});
    // Each pair is a grid column and the name of its total. They agree except for sum_amount_f,
    // whose total is sum_factor, and prepare_calc must use the second name when it sets the
    // values.
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_menus"_s, u"sum_menus"_s},
                                        {u"sum_return"_s, u"sum_return"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(g, column, label);
    // The colour is set before the column is looked at, so a balance such as -1200 turns the whole
    // row red. Zeros are blanked in the five listed columns only; a zero in sum_amount_f keeps its
    // text. The bounds check covers calls for a grid without data or a row outside it.
    g->set_row_look([g](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (g->source().text_at(row, u"sum_mandeh"_s).startsWith(u'-')) look.fore = QColor(255, 0, 0);
        static const QStringList empty_zero = {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s,
                                               u"sum_return"_s};
        if (empty_zero.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
    // The bar stands on its first row, "همه", from the start.
    add_letter_list(g, [this](const QString& letter) { filter_letter(letter); })->set_current(0, u"letter"_s);
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    // Drops every handler already on the button's click, so that a click runs open_person alone.
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    // The fields stand above the suppliers.
    filters_above_tabs(1);
    // The date must be set before calculate() below, because prepare_calc takes the period's end
    // from this box. The caption names the following year: in fiscal year 1403 it ends in 1404.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(session().fiscal_year + 1));
        date_->set_date_text(session().today);
    });
    calculate();
}

report_frame::calc_job kharid_hasab_credit_screen::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    // An empty job is returned when this call reports false, so no query is handed over.
    if (!next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    supplier_options o;
    o.date_to = date_->date_text();
    o.with_notes = with_sanad_->isChecked();
    const int company = s.company;
    auto out = std::make_shared<supplier_summary>();
    // The query step works on copies of the filter values and touches no widget. Both steps hold
    // the same `out`, which is how the second sees what the first wrote. The next year's
    // connection is opened inside the step and closes when it ends; without one the query gets a
    // null pointer.
    return {[o, company, next, out](db::connection& c) {
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = run_supplier_summary(c, company, o, other.get());
            },
            [this, out] {
                // Until this step runs, filter_letter still works on the previous result. The full
                // list is bound here, zero balances included, whatever letter the bar stands on.
                summary_ = out;
                grid(1)->bind(out->rows);
                const supplier_totals& t = out->totals;
                for (const auto& [label, value] :
                     {std::pair{u"sum_mandeh"_s, t.mandeh}, {u"sum_res"_s, t.res}, {u"sum_pay"_s, t.pay},
                      {u"sum_menus"_s, t.menus}, {u"sum_return"_s, t.returned}, {u"sum_factor"_s, t.factor}})
                    set_total(label, value, u"###,###"_s);
                if (grid(1)->row_count() > 0) grid(1)->set_current(0, u"person_name"_s);
            }};
}

void kharid_hasab_credit_screen::filter_letter(const QString& letter) {
    // Nothing to narrow before the first result or when it has no rows; the grid is left as it is.
    if (!summary_ || summary_->rows.record_count() == 0) return;
    // Filtering starts from the full result and not from the grid's present rows, so one letter
    // after another does not narrow the list further. The totals are not touched and still cover
    // all suppliers.
    const db::row_set& all = summary_->rows;
    // Every choice of the bar, "همه" included, hides the suppliers whose balance is zero.
    QStringList keep{letter};
    // The Arabic and the Persian kaf are different characters, so names indexed under either must
    // match this one choice.
    if (letter == u"ك"_s) keep << u"ک"_s;
    const bool any = letter.isEmpty() || letter == u"همه"_s;
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < all.record_count(); ++i) {
        if (is_zero(all.value_at(i, u"sum_mandeh"_s))) continue;
        if (any || keep.contains(all.text_at(i, u"char_name"_s))) rows.push_back(all.row_at(i));
    }
    grid(1)->bind(all.with_rows(std::move(rows)));
}

QString kharid_hasab_credit_screen::open_person() {
    // With no current row the index is negative and becomes 0, the first row.
    return open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

}  // namespace reports

ZAVLIN_DESCRIBED(creditors) {
    using namespace reports;
    // The session is fetched when the screen is opened, not when it is registered.
    register_screen(u"kharid_hasab_credit"_s, [](QWidget* p) { return new kharid_hasab_credit_screen(current_session(), p); });
    print_layouts::add({u"kharid_HASAB_CREDIT_REP"_s,
                        [](QWidget* w) { show_report_layout(w, u"kharid_HASAB_CREDIT_REP"_s, u"kharid_hasab_credit"_s, {}, u" & خريد "_s); },
                        u"kharid_hasab_credit"_s, u"SSDBGrid1"_s});
}

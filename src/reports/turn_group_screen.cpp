/*
 * Builds one periodic turnover screen that serves four reports, the side (sale or purchase) and
 * the key (class or group) deciding its name, captions, filters and key column. The constructor
 * lays out filters, grid and totals, then loads the default period and the class list. A
 * calculation starts in prepare_calc, which takes the filters from the widgets and hands
 * run_turnover's result to show_result through a shared object. Filter widgets that a variant
 * lacks stay null, and the reading code tests for that.
 */
#include "reports/turn_group_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Used both by the two list checks and by the refusal that filters() throws, so the user reads the
// same words either way.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

QString name_of(report_side side, turn_key key) {
    const bool sale = side == report_side::sale;
    if (key == turn_key::tabag) return sale ? u"sale_turn_tabag"_s : u"kharid_turn_tabag"_s;
    return sale ? u"sale_turn_group"_s : u"kharid_turn_group"_s;
}

QString caption_of(report_side side, turn_key key) {
    const bool sale = side == report_side::sale;
    if (key == turn_key::tabag) return sale ? u"فروش دوره اي طبقات & فروش "_s : u"خريد دوره اي طبقات & خريد "_s;
    return sale ? u"فروش دوره اي گروه كالاها & فروش "_s : u"خريد دوره اي گروه كالاها & خريد"_s;
}

}  // namespace

// The base class is constructed before side_ and key_ are set, so the name and caption are worked
// out from the parameters, not the members.
turn_group_screen::turn_group_screen(session_state& s, report_side side, turn_key key, QWidget* parent)
    : report_frame(s, name_of(side, key), caption_of(side, key), parent), side_(side), key_(key) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    // Row 0 holds the dates. A sale report by group then puts class on 1, stock on 2 and the
    // discount box on 3, while a purchase report by class has stock alone on 1.
    int row = 1;
    // The caption's object name is built from the widget's, so a widget must be given its name
    // before it is passed here. Each call moves on to the next row.
    auto field = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(w->objectName() + u"_caption"_s);
        g->addWidget(l, row, 0);
        g->addWidget(w, row++, 1);
    };
    // The class filter exists only when the rows are groups; otherwise tabag_ remains null.
    if (key_ == turn_key::band) {
        tabag_ = new QComboBox(page);
        tabag_->setObjectName(u"mtabag"_s);
        tabag_->setEditable(true);
        require_in_list(tabag_, this, invalid_text);
        field(u"طبقه كالا"_s, tabag_);
    }
    stock_ = new widgets::lookup_combo(page);
    stock_->setObjectName(u"stock_list"_s);
    guarded(this, u"load"_s, [&] { bind_lookup(stock_, lists_, session(), u"list_stock"_s); });
    // No stock is chosen at the start; filters() reads the blank text as no stock filter.
    stock_->setCurrentIndex(-1);
    require_in_list(stock_, this, {}, invalid_text);
    field(u"انبار"_s, stock_);
    // Purchase reports have no discount option, so takhfif_ is null there and filters() yields
    // false.
    if (sale()) {
        takhfif_ = new QCheckBox(u"با مبلغ تخفيف"_s, page);
        takhfif_->setObjectName(u"with_takhfif"_s);
        g->addWidget(takhfif_, row++, 1);
    }
    const bool s_ = sale();
    const QString q = s_ ? u"###,##0.0#"_s : u"###,###.##"_s, a = u"###,###"_s;
    const QString key_column = key_ == turn_key::tabag ? u"tabag"_s : u"band"_s;
    // The eight figures first, so that their totals stay in view on the reading side.
    widgets::data_grid* grid = add_grid(
        1, u"ليست اطلاعات"_s,
        {report_column(u"quantity"_s, s_ ? u"تعداد فروش نهايي"_s : u"تعداد خريد نهايي"_s, 85, q),
         report_column(u"I_quantity"_s, s_ ? u"تعداد برگشت از فروش طي دوره"_s : u"تعداد برگشت از خريد"_s, 85, q),
         report_column(u"o_quantity"_s, s_ ? u"تعداد فروش طي دوره"_s : u"تعداد خريد طي دوره"_s, 85, q),
         report_column(u"f_quantity"_s, s_ ? u"تعداد فروش قبل از دوره"_s : u"تعداد خريد قبل از دوره"_s, 85, q),
         report_column(u"amount"_s, s_ ? u"مبلغ فروش نهايي"_s : u"مبلغ خريد نهايي"_s, 95, a),
         report_column(u"I_amount"_s, s_ ? u"مبلغ برگشت از فروش طي دوره"_s : u"مبلغ برگشت از خريد"_s, 95, a),
         report_column(u"o_amount"_s, s_ ? u"مبلغ فروش طي دوره"_s : u"مبلغ خريد طي دوره"_s, 95, a),
         report_column(u"f_amount"_s, s_ ? u"مبلغ فروش قبل از دوره"_s : u"مبلغ خريد قبل از دوره"_s, 95, a),
         report_column(key_column, key_ == turn_key::tabag ? u"طبقه"_s : u"گروه"_s, 160)});
    // The label names mix upper and lower case (sum_O_quantity, but sum_i_quantity for column
    // I_quantity). show_result looks them up by these same spellings, so change both places
    // together.
    for (const auto& [column, label] :
         {std::pair{u"quantity"_s, u"sum_quantity"_s}, {u"I_quantity"_s, u"sum_i_quantity"_s},
          {u"o_quantity"_s, u"sum_O_quantity"_s}, {u"f_quantity"_s, u"sum_f_quantity"_s},
          {u"amount"_s, u"sum_amount"_s}, {u"I_amount"_s, u"sum_i_amount"_s}, {u"o_amount"_s, u"sum_o_amount"_s},
          {u"f_amount"_s, u"sum_f_amount"_s}})
        add_total(grid, column, label)->setText(u"0"_s);
    // Two-line rows: each amount under its quantity, its total under the quantity's.
    for (const auto& [below, over] : {std::pair{u"amount"_s, u"quantity"_s},
                                      {u"I_amount"_s, u"I_quantity"_s},
                                      {u"o_amount"_s, u"o_quantity"_s},
                                      {u"f_amount"_s, u"f_quantity"_s}}) {
        grid->stack_under(below, over);
        // The shared column takes stacked_width in place of the 85 its quantity column was
        // declared with.
        grid->set_column_width(over, stacked_width);
    }
    // clear_filters does nothing on this screen, so the button for it is not offered.
    clear_button()->hide();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, side_),
                                               read_date_report(*st.conn, st.company, side_));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        if (tabag_) {
            tabag_->clear();
            tabag_->addItems(coded_list(*st.conn, st.company, 15));
            // QComboBox selects the first item when an empty list is filled. Without this reset
            // the first class would silently become a filter, since filters() takes whatever text
            // the box shows.
            tabag_->setCurrentIndex(-1);
            tabag_->setEditText(QString());
        }
    });
}

// Throws a refusal when the stock text matches no entry, so a caller gets either a complete set of
// filters or none.
turn_filters turn_group_screen::filters() const {
    turn_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    f.with_takhfif = takhfif_ && takhfif_->isChecked();
    if (!stock_->currentText().trimmed().isEmpty()) {
        // Text is present but no list row stands behind it, so there is no code to filter by.
        // Running on would report all stocks under a name the user typed.
        if (stock_->position() < 0) throw refusal(invalid_text, u"stock_list"_s);
        f.stock = stock_->value().toString().trimmed();
    }
    if (tabag_) f.tabag = tabag_->currentText();
    return f;
}

// Widgets and session are read here, before the job exists; the calculating step holds only copies
// and does not touch the screen. Both steps share `out`, which keeps the result alive between
// them. If filters() throws, no job is returned and the result shown earlier stays.
report_frame::calc_job turn_group_screen::prepare_calc() {
    const turn_filters f = filters();
    const int company = session().company;
    const turn_key key = key_;
    auto out = std::make_shared<turn_result>();
    return {[f, company, key, out](db::connection& c) { *out = run_turnover(c, company, f, key); },
            [this, out] { show_result(out); }};
}

void turn_group_screen::show_result(std::shared_ptr<turn_result> r) {
    // The pointer is moved into the member first, so everything below must go through result_; `r`
    // is null from here on. The reference `t` stays valid because result_ owns the totals.
    result_ = std::move(r);
    grid(1)->bind(result_->rows);
    const turn_totals& t = result_->totals;
    const QString q = u"###,##0.0#"_s, a = u"###,###"_s;
    const std::pair<QString, QString> labels[] = {
        {u"sum_f_quantity"_s, t.f_quantity}, {u"sum_O_quantity"_s, t.o_quantity}, {u"sum_i_quantity"_s, t.i_quantity},
        {u"sum_quantity"_s, t.quantity},     {u"sum_f_amount"_s, t.f_amount},     {u"sum_o_amount"_s, t.o_amount},
        {u"sum_i_amount"_s, t.i_amount},     {u"sum_amount"_s, t.amount}};
    // The format follows from the label's name: sum_f_quantity contains "quantity" and gets
    // decimals, sum_f_amount does not and gets the whole-number format. A new label needs a name
    // that fits this test.
    for (const auto& [label, value] : labels) {
        // With no rows the totals are written as a plain 0, the same text the constructor gave
        // them, whatever the totals structure holds.
        if (result_->rows.empty())
            total_label(label)->setText(u"0"_s);
        else
            set_total(label, value, label.contains(u"quantity"_s) ? q : a);
    }
}

}  // namespace reports

/*
 * Ranks items or buyers by sales and values the stock of each warehouse, with one class for each
 * job and a constructor argument that picks its variant. Both constructors build the filter boxes
 * and grid 1, fill in the default filters, and call calculate last, since prepare_calc reads those
 * widgets. prepare_calc copies the filter values and returns two steps: a query that fills a
 * shared result, and a step that binds that result to the grid. Registration uses the same screen
 * names that the constructors hand to report_frame and ties a print layout to each name.
 */
#include "reports/sale_best_screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <cmath>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/best_sellers_query.h"
#include "reports/profit_printing.h"
#include "reports/report_lists.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

// Blanks zeros only in what is drawn; the bound rows keep their values. The callback can be asked
// about a grid without rows or a row outside the source, so both are ruled out before value_at.
// The column names are captured by value because the callback outlives this call.
void empty_zero_cells(widgets::data_grid* g, const QStringList& columns) {
    g->set_row_look([g, columns](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (columns.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

}  // namespace

sale_best_screen::sale_best_screen(session_state& s, kind k, QWidget* parent)
    : report_frame(s, k == kind::parts ? u"sale_best_Part"_s : u"sale_best_person"_s,
                   k == kind::parts ? u"گزارش بهترين كالاها از نظر تعداد فروش & فروش"_s
                                    : u"گزارش بهترين مشتريها از نظر مبلغ فروش & فروش"_s,
                   parent),
      kind_(k) {
    // clear_filters is empty in this class, so its button is hidden.
    clear_button()->hide();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    number_ = new QLineEdit(filter_page());
    number_->setObjectName(u"number"_s);
    number_->setMaxLength(3);
    number_->setMaximumWidth(80);
    // The pattern limits the characters, not the form of the number: "1.." can be typed, and
    // count() then fails to parse it and gives 0.
    number_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), number_));
    filter_grid()->addWidget(new QLabel(u"تعداد"_s, filter_page()), 1, 0);
    filter_grid()->addWidget(number_, 1, 1, Qt::AlignLeading);
    // Leaving the box shows the count as a whole number ("###"): 2.6 becomes 3, 0 the empty text.
    connect(number_, &QLineEdit::editingFinished, this, [this] {
        const int n = count();
        number_->setText(n == 0 ? QString() : QString::number(n));
    });
    widgets::data_grid* g =
        kind_ == kind::parts
            ? add_grid(1, u"ليست اطلاعات"_s,
                       {report_column(u"quantity"_s, u"جمع تعداد فروش"_s, 120, u"###,###"_s),
                        report_column(u"part_name"_s, u"نام كالا"_s, 280), report_column(u"part"_s, u"كد كالا"_s, 110)})
            : add_grid(1, u"ليست اطلاعات"_s,
                       {report_column(u"sum_amount_f"_s, u"مبلغ نهايي فروش"_s, 130, u"###,###"_s),
                        report_column(u"sum_amount"_s, u"جمع فروش كالا"_s, 130, u"###,###"_s),
                        report_column(u"person_name"_s, u"نام خريدار"_s, 300)});
    // One list serves both kinds: a name missing from this kind's grid is never asked for and has
    // no effect.
    empty_zero_cells(g, {u"quantity"_s, u"sum_amount_f"_s, u"sum_amount"_s});
    guarded(this, u"load"_s, [this] {
        load_layouts();
        // The dates and the 10 are set before calculate() below, so the first ranking already uses
        // the default period and ten rows.
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, report_side::sale),
                                               read_date_report(*st.conn, st.company, report_side::sale));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        number_->setText(u"10"_s);
    });
    // Must stay in this constructor's body: during the base constructor a virtual call would not
    // yet reach this class's prepare_calc.
    calculate();
}

// Commas are removed before parsing, so "1,5" counts as 15, not one and a half. lround rounds
// halves away from zero: 2.5 gives 3 and 0.4 gives 0. Empty or unparsable text gives 0 too, so
// callers can't tell it from a typed zero.
int sale_best_screen::count() const {
    QString t = number_->text();
    t.remove(u',');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? int(std::lround(v)) : 0;
}

// Everything the query needs is read from the widgets here and copied into the first step, which
// therefore touches no widget. Both steps hold the shared row set, so it lives until the second
// has bound it.
report_frame::calc_job sale_best_screen::prepare_calc() {
    const int company = session().company, n = count();
    const QString from = date1_->date_text(), to = date2_->date_text();
    // Copied to a local so that the [=] capture below takes the value; naming kind_ inside the
    // lambda would capture this instead.
    const bool parts = kind_ == kind::parts;
    auto out = std::make_shared<db::row_set>();
    return {[=](db::connection& c) {
                *out = parts ? best_parts(c, company, from, to, n) : best_persons(c, company, from, to, n);
            },
            [this, out] { grid(1)->bind(*out); }};
}

// last_price changes the screen name and the title here; later prepare_calc passes it on to
// stock_value as part of the filters. The boxes and the grid are the same for both variants.
sale_inv_stock_screen::sale_inv_stock_screen(session_state& s, bool last_price, QWidget* parent)
    : report_frame(s, last_price ? u"sale_inv_stock_last_price"_s : u"sale_inv_stock_price"_s,
                   last_price ? u"ارزش انبار بر اساس آخرين قيمت فروش ثبت شده & فروش"_s
                              : u"ارزش انبار بر اساس قيمت فروش ثبت شده & فروش"_s,
                   parent),
      last_price_(last_price) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    check_date_on_leave(date_, this);
    g->addWidget(new QLabel(u"تا تاريخ "_s, page), 0, 0);
    g->addWidget(date_, 0, 1, Qt::AlignLeading);
    pattern_ = new QLineEdit(page);
    pattern_->setObjectName(u"mnum_part"_s);
    g->addWidget(new QLabel(u"كد كالا"_s, page), 1, 0);
    g->addWidget(pattern_, 1, 1);
    tabag_ = new QComboBox(page);
    tabag_->setObjectName(u"mtabag"_s);
    group_ = new QComboBox(page);
    group_->setObjectName(u"mgroup"_s);
    int row = 2;
    // Rows 0 and 1 hold the date and the item code, so these boxes land on rows 2 and 3. Both
    // accept typing, and require_in_list gets the refusal text for an entry outside the list.
    for (auto [box, caption] : {std::pair{tabag_, u"طبقه كالا"_s}, {group_, u"گروه كالا"_s}}) {
        box->setEditable(true);
        require_in_list(box, this, invalid_text);
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(box, row++, 1);
    }
    widgets::data_grid* grid1 =
        add_grid(1, u"ليست اطلاعات"_s,
                 {report_column(u"amount"_s, u"ارزش موجودي"_s, 150, u"###,###"_s),
                  report_column(u"stock_name"_s, u"نام انبار"_s, 250), report_column(u"stock"_s, u"كد انبار"_s, 90)});
    add_total(grid1, u"amount"_s, u"sum_amount"_s);
    empty_zero_cells(grid1, {u"amount"_s});
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        pattern_->setText(u"%"_s);
        const document_dates d = first_and_last_dates(*st.conn, st.company, report_side::sale);
        // The period has only an end here: the latest sale document date, or the empty date when
        // there are no documents, which an empty min_date signals.
        date_->set_date_text(d.min_date.isEmpty() ? empty_jalali_date : d.max_date);
        for (auto [box, kind] : {std::pair{tabag_, 15}, {group_, 16}}) {
            box->addItems(coded_list(*st.conn, st.company, kind));
            // Qt selects the first item when an empty combo box is filled. Without this reset
            // calculate() would start out filtered by the first entry of each list.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    });
    calculate();
}

report_frame::calc_job sale_inv_stock_screen::prepare_calc() {
    stock_value_filters f;
    f.date_to = date_->date_text();
    f.tabag = tabag_->currentText();
    f.group = group_->currentText();
    f.part_pattern = pattern_->text();
    f.last_price = last_price_;
    const int company = session().company;
    auto out = std::make_shared<stock_value_result>();
    return {[f, company, out](db::connection& c) { *out = stock_value(c, company, f); },
            [this, out] {
                grid(1)->bind(out->rows);
                // The total comes from stock_value's result and is not summed from the grid. The
                // name must match the one given to add_total in the constructor.
                set_total(u"sum_amount"_s, out->total, u"###,###"_s);
            }};
}

void register_best_screens() {
    register_screen(u"sale_best_Part"_s, [](QWidget* p) {
        return new sale_best_screen(current_session(), sale_best_screen::kind::parts, p);
    });
    register_screen(u"sale_best_person"_s, [](QWidget* p) {
        return new sale_best_screen(current_session(), sale_best_screen::kind::persons, p);
    });
    register_screen(u"sale_inv_stock_price"_s,
                    [](QWidget* p) { return new sale_inv_stock_screen(current_session(), false, p); });
    register_screen(u"sale_inv_stock_last_price"_s,
                    [](QWidget* p) { return new sale_inv_stock_screen(current_session(), true, p); });
    struct printed {
        const char16_t* layout;
        const char16_t* screen;
        const char16_t* title;
    };
    for (const printed& p : {printed{u"SALE_best_part_REP", u"sale_best_Part", u"SALE_best_part"},
                             {u"SALE_best_person_REP", u"sale_best_person", u"SALE_best_person"},
                             {u"sale_inv_stock_price_REP", u"sale_inv_stock_price", u"sale_inv_stock_price"},
                             {u"sale_inv_stock_LAST_price_REP", u"sale_inv_stock_last_price", u"sale_inv_stock_LAST_price"}}) {
        // The texts become QStrings before the lambda captures them, so each layout callback owns
        // its copies and does not depend on the loop's p.
        const QString layout = QString::fromUtf16(p.layout), title = QString::fromUtf16(p.title);
        print_layouts::add({layout, [layout, title](QWidget* w) { show_report_layout(w, layout, title); },
                            QString::fromUtf16(p.screen), u"SSDBGrid1"_s});
    }
}

}  // namespace reports

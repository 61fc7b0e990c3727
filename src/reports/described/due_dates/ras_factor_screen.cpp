/*
 * Shows invoices of one side, sales or purchases, with their averages, and the receipts and
 * payments of the current invoice on a second tab. A calculation goes from filters() through the
 * job of prepare_calc() to show_result(), which keeps the result in result_ and binds its first
 * rows. The remaining rows come from the result's listing when the grid asks, through offer_rest()
 * and read_more(). A letter replaces the grid's rows with matching ones from the whole listing, so
 * shown_rows_ and lettered_ must agree with what the grid holds. The details are read separately,
 * at a click on the tab bar.
 */
#include "reports/described/due_dates/ras_factor_screen.h"

#include <QCheckBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described_reports.h"
#include "reports/next_year_database.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Shared by the checks of the person picker and the agent picker.
const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

}  // namespace

// The side picks the frame's name, and both names are the ones registered at the end of the file.
// It also decides which widgets build() makes, so it is fixed for the life of the screen.
ras_factor_screen::ras_factor_screen(session_state& s, report_side side, QWidget* parent)
    : report_frame(s, side == report_side::sale ? u"sale_ras_factor"_s : u"kharid_ras_factor"_s,
                   side == report_side::sale ? u"راس فاكتورهاي فروش & فروش "_s : u"راس فاکتورهاي خريد & خريد"_s,
                   parent),
      side_(side) {
    // Comes before the load step, which fills the date fields, pickers, box and grids made here.
    build();
    clear_button()->hide();
    // m_sanad opens the current invoice (its kind is in the row).
    add_open_button(sale() ? u"فاكتور فروش"_s : u"فاكتور خريد"_s, {"ImageList1", 12});
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    // Drops the click handling the button came with, so a click runs open_person() and nothing
    // else.
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        const report_period p = default_period(first_and_last_dates(*st.conn, st.company, side_),
                                               read_date_report(*st.conn, st.company, side_));
        date1_->set_date_text(p.from);
        date2_->set_date_text(p.to);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        // The buyers' list: the code and the name, the person's kind kept out of sight.
        person_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"no_person"_s, {}, 0, {}, false),
                              report_column(u"name"_s, u"نام"_s, 220)});
        names_on_f9(person_, u"list_file_person"_s);
        // Opens with no person chosen, so filters() leaves the person at its default; the agent
        // below is treated the same way.
        person_->setCurrentIndex(-1);
        agent_->set_rows(agents(*st.conn, st.company, side_));
        agent_->setCurrentIndex(-1);
        // Follows the session's year when the screen opens: 1402 gives a caption ending in 1403.
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(st.fiscal_year + 1));
    });
}

// Builds from top to bottom: filters, invoice grid with its totals, the line of boxes under it,
// then the details grid. The boxes are made before the grid but find their place only once the
// grid's holder exists.
void ras_factor_screen::build() {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    auto [d1, d2] = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    date1_ = d1;
    date2_ = d2;
    for (widgets::jalali_date_edit* d : {d1, d2})
        check_date_on_leave(d, this);
    person_ = new widgets::lookup_combo(page);
    person_->setObjectName(u"person_list"_s);
    person_->setMinimumWidth(260);
    person_code_ = new QLineEdit(page);
    person_code_->setObjectName(u"mperson_code"_s);
    person_code_->setReadOnly(true);
    person_code_->setMaximumWidth(110);
    person_name_ = new QLineEdit(page);
    person_name_->setObjectName(u"mperson_name"_s);
    person_name_->setReadOnly(true);
    // Hidden and in no layout: the field holds the chosen name for require_chosen_person() and is
    // not meant to be seen.
    person_name_->setVisible(false);
    connect(person_, &widgets::lookup_combo::chosen, this, [this](int) {
        // filters() takes the person from this code field and not from the picker, so each choice
        // has to be copied here.
        person_code_->setText(person_->value(u"serial"_s).toString().trimmed());
        person_name_->setText(person_->currentText().trimmed());
    });
    require_chosen_person(person_, person_code_, person_name_, invalid_text);
    auto* person_row = new QHBoxLayout;
    person_row->addWidget(person_, 1);
    person_row->addWidget(person_code_);
    g->addWidget(new QLabel(sale() ? u"خريدار"_s : u"فروشنده"_s, page), 1, 0);
    g->addLayout(person_row, 1, 1);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام شخص"_s, 220)});
    agent_->set_display_column(u"name"_s);
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(260);
    require_in_list(agent_, this, {}, invalid_text);
    g->addWidget(new QLabel(u"نماينده"_s, page), 2, 0);
    g->addWidget(agent_, 2, 1);
    // The settled-only and next-year boxes stand on the invoices' tab, under the invoices.
    if (sale()) {
        // Exists on the sales screen only. On the purchase screen only_ok_ stays null, which
        // filters() has to allow for.
        only_ok_ = new QCheckBox(u"فقط فاکتورهاي تسويه شده"_s);
        only_ok_->setObjectName(u"only_ok"_s);
    }
    // Has no parent yet; adding it to the line under the invoices gives it one. Its handler
    // listens to clicked, which setChecked() does not emit, so code can set the box without
    // starting a run.
    new_year_ = new QCheckBox;
    new_year_->setObjectName(u"mnew_year"_s);
    // Ticking or unticking the next year's box calculates at once.
    connect(new_year_, &QCheckBox::clicked, this, [this] { calculate(); });

    const QString a = u"###,###"_s;
    std::vector<widgets::grid_column> columns = {
        report_column(u"ras"_s, u"راس فاکتور"_s, 90, u"###,###.0#"_s),
        report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, a),
        report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 110, a),
        report_column(u"person_sale_name"_s, sale() ? u"نام نماينده فروش"_s : u"نام نماينده خريد"_s, 160),
        report_column(u"person_name"_s, sale() ? u"نام خريدار"_s : u"نام فروشنده"_s, 180),
        report_column(u"date"_s, u"تاريخ"_s, 85),
        report_column(u"factor"_s, u"فاكتور"_s, 70),
        report_column(u"serial"_s, u"سريال"_s, 70),
        report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)};
    // The delay and deviation columns belong to sales alone, and have to be added before the list
    // is moved into the grid.
    if (sale()) {
        columns.push_back(report_column(u"diff_day"_s, u"تاخير تسويه"_s, 80, a));
        columns.push_back(report_column(u"zarib"_s, u"ضريب انحراف از تسويه"_s, 110, a));
    }
    widgets::data_grid* g1 = add_grid(1, u"راس فاکتورها"_s, std::move(columns));
    add_total(g1, u"ras"_s, u"sum_ras"_s);
    add_total(g1, u"sum_menus"_s, u"sum_menus"_s);
    add_total(g1, u"sum_amount_f"_s, u"sum_factor"_s);
    // Colours an average above 0 blue and any other red, then empties zero averages and
    // deductions. So 30.5 shows in blue, -4 in red, and 0 shows nothing although it was given red.
    // The first test keeps out calls for a grid without data or a row outside it.
    g1->set_row_look([g1](int row, const QString& column, widgets::cell_look& look) {
        if (!g1->bound() || row < 0 || row >= g1->source().record_count()) return;
        const QVariant ras = g1->source().value_at(row, u"ras"_s);
        if (column == u"ras"_s) look.fore = ras.toString().toDouble() > 0 ? QColor(0, 0, 255) : QColor(255, 0, 0);
        if ((column == u"ras"_s || column == u"sum_menus"_s) && is_zero(g1->source().value_at(row, column)))
            look.text.clear();
    });
    // The letter list beside the invoices, and the average deviation under them (sales).
    add_letter_list(g1, [this](const QString& letter) { filter_letter(letter); });
    QWidget* holder = g1->parentWidget();
    if (auto* v = qobject_cast<QVBoxLayout*>(holder->layout())) {
        auto* line = new QHBoxLayout;
        if (sale()) {
            // show_result() finds this label by its object name, so the name must stay the same in
            // both places.
            auto* zarib = new QLabel(u"0"_s, holder);
            zarib->setObjectName(u"sum_zarib"_s);
            zarib->setFrameShape(QFrame::Panel);
            zarib->setFrameShadow(QFrame::Sunken);
            zarib->setMinimumWidth(90);
            line->addWidget(new QLabel(u"معدل ضريب"_s, holder));
            line->addWidget(zarib);
            line->addSpacing(20);
            line->addWidget(only_ok_);
        }
        line->addWidget(new_year_);
        line->addStretch();
        v->addLayout(line);
    }
    widgets::data_grid* g2 = add_grid(
        2, sale() ? u"ريز دريافتها و پرداختها"_s : u"ريز دريافتها"_s,
        {report_column(u"year_sanad"_s, u"سال سند"_s, 60), report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 110, a),
         report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 110, a), report_column(u"babat"_s, u"بابت"_s, 180),
         report_column(u"situation_name"_s, u"وضعيت"_s, 110), report_column(u"bank_name"_s, u"حساب"_s, 180),
         report_column(u"resead_date"_s, u"سر رسيد"_s, 85), report_column(u"vosol_date"_s, u"تاريخ وصول"_s, 85),
         report_column(u"date"_s, u"تاريخ سند"_s, 85), report_column(u"no"_s, u"نوع"_s, 80),
         report_column(u"serial"_s, u"سريال"_s, 70)});
    add_total(g2, u"sum_pay"_s, u"sum_pay"_s);
    add_total(g2, u"sum_res"_s, u"sum_res"_s);
    g2->set_row_look([g2](int row, const QString& column, widgets::cell_look& look) {
        if (!g2->bound() || row < 0 || row >= g2->source().record_count()) return;
        if ((column == u"sum_pay"_s || column == u"sum_res"_s) && is_zero(g2->source().value_at(row, column)))
            look.text.clear();
    });
    // The dates and pickers stand above the two tabs. A calculation shows the invoices in their
    // saved layout again; the details take theirs each time they are read.
    filters_above_tabs();
    keep_layouts_at_run({2});
    // tabBarClicked also comes for the tab already open, and the index is ignored, so a click on
    // either tab reads the details again. Changing the tab from code does not emit it.
    connect(tabs(), &QTabWidget::tabBarClicked, this, [this](int) { guarded(this, u"SSTab1"_s, [this] { show_details(); }); });
}

// Takes a snapshot of the fields. The code field is filled when a person is chosen, so the
// picker's own text decides whether that code counts. The agent needs both a text and a position
// in the list.
ras_filters ras_factor_screen::filters() const {
    ras_filters f;
    f.side = side_;
    f.date_from = date1_->date_text();
    f.date_to = date2_->date_text();
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    if (!agent_->currentText().trimmed().isEmpty() && agent_->position() >= 0)
        f.agent = agent_->value().toString().trimmed();
    // The pointer is tested first because purchases have no such box; there the result is false.
    f.only_ok = only_ok_ && only_ok_->isChecked();
    return f;
}

// Reads all that the run needs from the widgets and session beforehand, and returns two steps: one
// that queries and one that shows the result.
report_frame::calc_job ras_factor_screen::prepare_calc() {
    const ras_filters f = filters();
    session_state& s = session();
    const int company = s.company, year = s.fiscal_year;
    std::optional<db::connection_params> next;
    // An empty job means there is nothing to run: with the box ticked in 1397 and no database for
    // 1398, calculate() returns false.
    if (!next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    // Shared by both steps: the first fills it, the second hands it to show_result(), and the
    // shared pointer keeps it alive in between.
    auto out = std::make_shared<ras_result>();
    // Remembered from the start of the run and stored in with_next_year_ when the result is shown,
    // so the details match the invoices on screen even if the box has been changed since.
    const bool with_next = next.has_value();
    // Captures copies and not the screen, so the query touches no widget. The next year's
    // connection is opened inside the step and closes when it ends; without one, the query gets
    // null.
    return {[f, company, year, next, out](db::connection& c) {
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = run_ras_factor(c, company, f, year, other.get(), ras_page_rows);
            },
            [this, out, with_next] {
                with_next_year_ = with_next;
                show_result(out);
            }};
}

// Both shown_rows_ and lettered_ are set before offer_rest(), which reads them. With a first page
// of 500 out of 604 invoices, shown_rows_ becomes 500 and the grid is offered the rest. The totals
// come from the result, not from the rows in the grid, so they cover all 604.
void ras_factor_screen::show_result(std::shared_ptr<ras_result> r) {
    result_ = r;
    shown_rows_ = r->rows.record_count();
    lettered_ = false;
    grid(1)->bind(r->rows);
    offer_rest();
    set_total(u"sum_ras"_s, r->sum_ras, u"###,###.0#"_s);
    set_total(u"sum_menus"_s, r->sum_menus, u"###,###"_s);
    set_total(u"sum_factor"_s, r->sum_factor, u"###,###"_s);
    // The label is missing on the purchase screen. Its value is already text, such as 15.25, and
    // needs no number format.
    if (auto* z = findChild<QLabel*>(u"sum_zarib"_s)) z->setText(r->sum_zarib);
}

// Does nothing before the first calculation or when it found no invoices. An empty letter or the
// "همه" entry brings back the unfiltered list from its first page.
void ras_factor_screen::filter_letter(const QString& letter) {
    if (!result_ || !result_->listing || result_->listing->count() == 0) return;
    const ras_listing& all = *result_->listing;
    lettered_ = !letter.isEmpty() && letter != u"همه"_s;
    if (!lettered_) {
        // Every invoice: the first rows again, the others as the grid asks.
        db::row_set first = all.rows(0, ras_page_rows);
        // Counted before the set is moved into the grid on the next line.
        shown_rows_ = first.record_count();
        grid(1)->bind(std::move(first));
        offer_rest();
        return;
    }
    // The letter picks among every invoice of the calculation, whose rows are made a stretch at
    // a time for it.
    constexpr int stretch = 50000;
    db::row_set kept;
    // With 120,000 invoices the starts are 0, 50,000 and 100,000, and the last stretch holds the
    // remaining 20,000.
    for (int from = 0; from < all.count(); from += stretch) {
        const db::row_set some = rows_with_letter(all.rows(from, stretch), letter, true);
        // The first stretch is taken whole, so the result has its columns even when no row
        // matches; later stretches add only rows.
        if (from == 0)
            kept = some;
        else
            for (int i = 0; i < some.record_count(); ++i) kept.add_row(some.row_at(i));
    }
    // The matching rows are all here already, so offer_rest(), seeing lettered_, withdraws the
    // offer of more.
    grid(1)->bind(std::move(kept));
    offer_rest();
}

// shown_rows_ is also the position of the next row to make: after 500 of 604, reading goes on at
// row 500 with 104 left. A letter's rows are not a run from the start of the listing, so nothing
// may be appended to them.
void ras_factor_screen::read_more(int rows) {
    if (!result_ || !result_->listing || lettered_) return;
    const ras_listing& all = *result_->listing;
    const int wanted = widgets::rest_rows(rows, ras_page_rows, all.count() - shown_rows_);
    const db::row_set more = all.rows(shown_rows_, wanted);
    // Grows by the rows received, not by the number wanted, so the next read starts right after
    // the last row shown.
    shown_rows_ += more.record_count();
    grid(1)->append_bound(more);
    offer_rest();
}

// The one place that decides whether the grid may ask for more. It must be called after each
// change of rows, since it also passes the full invoice count and takes the callback away once
// nothing is left.
void ras_factor_screen::offer_rest() {
    if (result_ && result_->listing && !lettered_ && shown_rows_ < result_->listing->count())
        grid(1)->set_fetch_rest([this](int rows) { guarded(this, u"SSDBGrid1"_s, [this, rows] { read_more(rows); }); },
                                result_->listing->count());
    else
        grid(1)->set_fetch_rest(nullptr);
}

bool ras_factor_screen::show_details() {
    widgets::data_grid* g = grid(1);
    if (!g || g->row_count() == 0) return false;
    // Without a chosen row the first invoice is the current one.
    const int row = std::max(g->current_row(), 0);
    // Sales details are looked up by invoice number, purchase details by serial.
    const QString invoice = sale() ? g->source().text_at(row, u"factor"_s)
                                   : g->source().text_at(row, u"serial"_s);
    session_state& s = session();
    std::unique_ptr<db::connection> other;
    // Follows the last run and not the present state of the box. When no next year's database is
    // found, the query gets null and works without it.
    if (with_next_year_)
        if (const auto params = next_year_database(s)) other = db::connection::open(*params);
    const db::row_set details = run_ras_details(*s.conn, s.company, side_, invoice, s.fiscal_year, other.get());
    reload_layout(2);
    grid(2)->bind(details);
    // The query returns rows without sums, so both columns are added up here, with exact totals
    // instead of floating point.
    core::exact_total pay, res;
    for (int i = 0; i < details.record_count(); ++i) {
        pay.add(details.value_at(i, u"sum_pay"_s));
        res.add(details.value_at(i, u"sum_res"_s));
    }
    set_total(u"sum_pay"_s, pay.decimal_text(), u"###,###"_s);
    set_total(u"sum_res"_s, res.decimal_text(), u"###,###"_s);
    return true;
}

// Passes the grid's current row as it is, without show_details()'s fallback to the first row.
QString ras_factor_screen::open_person() {
    widgets::data_grid* g = grid(1);
    return open_row_person(this, session(), *g, g->current_row());
}

}  // namespace reports

ZAVLIN_DESCRIBED(due_dates) {
    using namespace reports;
    for (const QString& side : {u"sale"_s, u"kharid"_s}) {
        // The screen name must equal the one the constructor gives its frame: "sale" yields
        // sale_ras_factor and the layout sale_ras_factor_rep. The lambda below copies both strings
        // because they end with each turn of the loop.
        const QString layout = side + u"_ras_factor_rep"_s, screen = side + u"_ras_factor"_s;
        print_layouts::add({layout, [layout, screen](QWidget* w) { show_report_layout(w, layout, screen); }, screen,
                            u"SSDBGrid1"_s});
    }
    // The session is looked up when a screen is opened, not at registration.
    register_screen(u"sale_ras_factor"_s, [](QWidget* p) { return new ras_factor_screen(current_session(), report_side::sale, p); });
    register_screen(u"kharid_ras_factor"_s,
                    [](QWidget* p) { return new ras_factor_screen(current_session(), report_side::kharid, p); });
}

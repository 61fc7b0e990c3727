/*
 * Defines one report screen in two forms, purchase invoices or purchase returns, chosen by the
 * `returns` flag. The static description holds the filters, columns, buttons, printing and query,
 * while the screen object adds what is known only when a run starts: the next year's connection
 * parameters. Those travel through a shared optional that `prepare_calc` fills and the query
 * callback reads, so it must be filled before the base class prepares the run. Invoices come back
 * as a first page with the rest read later; returns come back whole.
 */
#include "reports/described/unsettled_purchase/kharid_hasab_factor_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/described_reports.h"
#include "reports/next_year_database.h"
#include "reports/supplier_account_query.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// The return of the current row, opened under the purchase invoice's menu right as the invoices
// of the sister list are (not the return menu's).
void open_return(described_report& r) {
    // The row count is tested before a row is chosen: with no current row the index falls back to
    // 0, which exists only in a list that is not empty. Without the menu right nothing opens.
    widgets::data_grid* g = r.grid(1);
    if (!g || g->row_count() == 0 || !r.session().has_right(u"MENU_KHARID_SANAD"_s)) return;
    const qint64 serial = g->source().value_at(std::max(g->current_row(), 0), u"serial"_s).toLongLong();
    open_report_screen(&r, u"kharid_return_old"_s, u"مرجوع فاكتور خريد"_s, serial);
}

}  // namespace

// Called once for the registry and again by each screen's constructor. The registry passes no
// `next`, so the query has to accept a null pointer as well as an empty optional. The callbacks
// capture what they need by value, because `d` and the arguments are gone by the time they run.
report_description kharid_hasab_factor_screen::description(bool returns, next_year next) {
    const QString a = u"###,###"_s;
    report_description d;
    d.name = returns ? u"kharid_hasab_return"_s : u"kharid_hasab_factor"_s;
    d.title = returns ? u"گزارش فاكتورهاي مرجوعي تسويه نشده & خريد "_s : u"گزارش فاكتورهاي تسويه نشده & خريد "_s;
    d.leaf = {.side = report_side::kharid,
              .group = u"حسابداري خريد"_s,
              .caption = returns ? u"فاكتورهاي مرجوعي"_s : u"فاكتورهاي تسويه نشده"_s,
              .before = u"ليست بستانكاران"_s};
    d.clear_button = false;
    d.calculate_at_opening = true;
    d.filters_above = true;
    // The three boxes of row 3 share one cell through `in_line`. Their names are read again in the
    // built, opening and query callbacks and in `prepare_calc`, so a renamed box must be renamed
    // there too.
    d.filters = {
        {.kind = filter_kind::date, .name = u"mdate1"_s, .caption = u"تا تاريخ"_s, .dates = date_opening::today, .leading = true},
        {.kind = filter_kind::person, .name = u"person_list"_s, .caption = u"فروشنده"_s, .row = 1},
        {.kind = filter_kind::lookup,
         .name = u"person_sale_list"_s,
         .caption = u"نماينده خريد"_s,
         .row = 2,
         .list_columns = {report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام شخص"_s, 220)},
         .list_rows = [](db::connection& c, int company) { return agents(c, company, report_side::kharid); },
         .min_width = 260},
        {.kind = filter_kind::check, .name = u"only_ok"_s, .caption = u"فقط تسويه شده"_s, .row = 3, .column = 1, .in_line = true},
        {.kind = filter_kind::check,
         .name = u"with_sanad"_s,
         .caption = u"با اسناد دريافتني و پرداختني"_s,
         .row = 3,
         .column = 1,
         .in_line = true},
        // The returns have an earlier years' box; the invoices the next year's one.
        returns ? filter_field{.kind = filter_kind::check,
                               .name = u"only_old_year"_s,
                               .caption = u"فقط سال گذشته"_s,
                               .row = 3,
                               .column = 1,
                               .in_line = true}
                : filter_field{.kind = filter_kind::check,
                               .name = u"mnew_year"_s,
                               .caption = u"با اسناد سال آينده"_s,
                               .row = 3,
                               .column = 1,
                               .in_line = true}};
    // The returns drop `sum_menus` and `sum_return` and gain `old_year`. The look below tells the
    // two lists apart by the presence of `old_year`, so that column must not be added to the
    // invoices.
    std::vector<widgets::grid_column> columns;
    if (returns)
        columns = {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, a),
                   report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, a),
                   report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, a),
                   report_column(u"sum_amount_f"_s, u"جمع فاکتور مرجوعي"_s, 120, a),
                   report_column(u"person_name"_s, u"نام فروشنده"_s, 200),
                   report_column(u"old_year"_s, u"سال گذشته"_s, 70),
                   report_column(u"date"_s, u"تاريخ"_s, 85),
                   report_column(u"factor"_s, u"فاكتور"_s, 75),
                   report_column(u"money_ok"_s, u"money_ok"_s, 40, {}, false),
                   report_column(u"serial"_s, u"سريال"_s, 70),
                   report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)};
    else
        columns = {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, a),
                   report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, a),
                   report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, a),
                   report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, a),
                   report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 100, a),
                   report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, a),
                   report_column(u"person_name"_s, u"نام فروشنده"_s, 200),
                   report_column(u"date"_s, u"تاريخ"_s, 85),
                   report_column(u"factor"_s, u"فاكتور"_s, 75),
                   report_column(u"money_ok"_s, u"money_ok"_s, 40, {}, false),
                   report_column(u"serial"_s, u"سريال"_s, 70),
                   report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)};
    // Each pair is a column and the label that shows its sum. The names agree except for the last
    // one, where column `sum_amount_f` feeds label `sum_factor`.
    std::vector<report_total> totals = {{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}};
    // Inserted before the factor total is added, so the invoices' order is remaining, received,
    // paid, deductions, returned, factor, the same as in the query's result.
    if (!returns) totals.insert(totals.end(), {{u"sum_menus"_s, u"sum_menus"_s}, {u"sum_return"_s, u"sum_return"_s}});
    totals.push_back({u"sum_amount_f"_s, u"sum_factor"_s});
    d.grids.push_back({.number = 1,
                       .tab = u"ليست فاكتورها"_s,
                       .columns = std::move(columns),
                       .totals = std::move(totals),
                       .look = [](widgets::data_grid* grid1) {
                           grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
                               // The grid can ask for a cell while nothing is bound or for a row
                               // beyond the records held; both leave before the source is read.
                               if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
                               // Looks at the row's remaining amount whatever cell is being drawn,
                               // so a remainder of -1500 turns the whole row red and not just its
                               // own cell.
                               if (grid1->source().text_at(row, u"sum_mandeh"_s).startsWith(u'-'))
                                   look.fore = QColor(255, 0, 0);
                               // Static because this runs for each cell drawn. A zero is blanked
                               // in these five columns only; a zero `sum_amount_f` stays visible
                               // on an invoice and becomes a word on a return.
                               static const QStringList first_five = {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s,
                                                                      u"sum_menus"_s, u"sum_return"_s};
                               if (first_five.contains(column) && is_zero(grid1->source().value_at(row, column)))
                                   look.text.clear();
                               // A return of no amount says what it is.
                               if (column == u"sum_amount_f"_s && grid1->column_index(u"old_year"_s) >= 0 &&
                                   is_zero(grid1->source().value_at(row, column)))
                                   look.text = u"مرجوعي"_s;
                           });
                       },
                       .letters = true});
    // The callbacks receive the base type, so the person button casts back to this class to reach
    // `open_person`. The second button keeps the name `m_sanad` in both forms, but the invoices
    // rely on the `document` flag where the returns supply their own action.
    d.buttons = {{.name = u"m_person"_s,
                  .caption = u"اشخاص"_s,
                  .action =
                      [](described_report& r) {
                          if (auto* screen = qobject_cast<kharid_hasab_factor_screen*>(&r)) screen->open_person();
                      },
                  .picture = {"ImageList1", 14}},
                 returns ? report_button{.name = u"m_sanad"_s, .caption = u"مرجوعي خريد"_s, .action = open_return, .picture = {"ImageList1", 13}}
                         : report_button{.name = u"m_sanad"_s, .caption = u"فاكتور خريد"_s, .document = true, .picture = {"ImageList1", 13}}};
    // A tick runs the report again.
    d.built = [returns](described_report& r) {
        // `clicked` comes from a click and not from `setChecked`, so ticking a box from code
        // starts no run. The screen is the connection's context object, which ends the connection
        // with it and keeps the captured reference valid.
        for (const QString& name : {u"only_ok"_s, u"with_sanad"_s, returns ? u"only_old_year"_s : u"mnew_year"_s})
            if (auto* b = qobject_cast<QCheckBox*>(r.field(name)))
                connect(b, &QCheckBox::clicked, &r, [&r] { r.calculate(); });
    };
    // The description has no session, so the year can be named only on opening: in fiscal year
    // 1403 the box's caption ends in 1404.
    if (!returns)
        d.opening = [](described_report& r) {
            if (auto* b = qobject_cast<QCheckBox*>(r.field(u"mnew_year"_s)))
                b->setText(u"با اسناد سال مالي "_s + QString::number(r.session().fiscal_year + 1));
        };
    // Must be set before the print callback below, which copies `d.layout` when it is created.
    d.layout = returns ? u"kharid_hasab_return_REP"_s : u"kharid_HASAB_FACTOR_REP"_s;
    // The list as printed: an invoice's status (settled, or a return of total 0) and a return's
    // earlier year stand in their own columns.
    d.print = [returns, layout = d.layout, name = d.name](QWidget* w) {
        // The callback gets a bare widget and finds the grid by its object name. A null widget, a
        // missing grid or an empty list prints nothing.
        auto* g = w ? w->findChild<widgets::data_grid*>(u"SSDBGrid1"_s) : nullptr;
        if (!g || g->row_count() == 0) return;
        show_report_rows(w, layout, name, returns ? printed_return_rows(g->source()) : printed_invoice_rows(g->source()),
                         u" & خريد "_s);
    };
    // Works from the values in `v` and the connection it is given, without touching the screen's
    // widgets.
    d.query = [returns, next](db::connection& c, int company, const report_values& v) {
        settlement_filters f;
        f.options.date_to = v.text(u"mdate1"_s);
        f.options.with_notes = v.checked(u"with_sanad"_s);
        f.person = v.text(u"person_list"_s);
        f.agent = v.text(u"person_sale_list"_s);
        report_result r;
        supplier_totals t;
        if (returns) {
            // Reads the whole list at once, so no entry in `rests` is needed; the rows are moved
            // out and the totals taken from the same result.
            unsettled_result out =
                run_unsettled_returns(c, company, f, v.checked(u"only_ok"_s), v.checked(u"only_old_year"_s));
            r.grids.emplace_back(1, std::move(out.rows));
            t = out.totals;
        } else {
            // The invoices show their first page with the totals of every listed invoice; the
            // others are read as the list is scrolled or idles.
            std::unique_ptr<db::connection> other;
            // Opened only if the pointer is set and the optional filled; otherwise
            // `unsettled_list` gets a null connection and this year's database alone. It closes at
            // the end of this branch, so later pages cannot use it.
            if (next && *next) other = db::connection::open(**next);
            const unsettled_pages pages = unsettled_list(c, company, f, v.checked(u"only_ok"_s), other.get());
            r.grids.emplace_back(1, pages.rows(c, 0, unsettled_page_rows));
            // The callback keeps its own copy of `pages` and reads through whatever connection it
            // is handed, since neither `c` nor `other` may be relied on after this query returns.
            // `pages.count()` gives the length of the full list, not of the first page.
            r.rests.push_back({1, pages.count(), unsettled_page_rows, [pages](db::connection& on, int from, int count) {
                                   return pages.rows(on, from, count);
                               }});
            t = pages.totals;
        }
        const QString pattern = u"###,###"_s;
        // The labels must match those paired with the columns in the description, with the two
        // invoice totals again slipped in before the factor.
        r.totals = {{u"sum_mandeh"_s, t.mandeh, pattern}, {u"sum_res"_s, t.res, pattern}, {u"sum_pay"_s, t.pay, pattern}};
        if (!returns) r.totals.insert(r.totals.end(), {{u"sum_menus"_s, t.menus, pattern}, {u"sum_return"_s, t.returned, pattern}});
        r.totals.push_back({u"sum_factor"_s, t.factor, pattern});
        return r;
    };
    return d;
}

// Creates the still empty optional and delegates, because one and the same object has to reach
// both the base's description and `next_`. No member could supply it, as the base is constructed
// before the members.
kharid_hasab_factor_screen::kharid_hasab_factor_screen(session_state& s, bool returns, QWidget* parent)
    : kharid_hasab_factor_screen(s, returns, std::make_shared<std::optional<db::connection_params>>(), parent) {}

// The order matters: the base is initialised first and copies the pointer into the query callback,
// and only then is `next` moved into the member. Both then point at the same optional.
kharid_hasab_factor_screen::kharid_hasab_factor_screen(session_state& s, bool returns, next_year next, QWidget* parent)
    : described_report(s, description(returns, next), parent), returns_(returns), next_(std::move(next)) {}

// Fills the shared optional before the base prepares the run, so the query sees this run's choice
// and not the previous one's. If `next_year_if_asked` returns false, an empty job goes back and
// the base is not called. The returns have no `mnew_year` box, hence the test for null; `next_`
// itself is never null, since the public constructor creates it.
report_frame::calc_job kharid_hasab_factor_screen::prepare_calc() {
    auto* new_year = qobject_cast<QCheckBox*>(field(u"mnew_year"_s));
    if (!next_year_if_asked(this, session(), !returns_ && new_year && new_year->isChecked(), *next_)) return {};
    return described_report::prepare_calc();
}

// With no current row the first row's person is taken, as for the return button. The row count is
// not tested here, so an empty grid reaches `open_row_person` with row 0.
QString kharid_hasab_factor_screen::open_person() {
    return open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

}  // namespace reports

ZAVLIN_DESCRIBED(unsettled_purchase) {
    // The description passed here serves the registry alone; each screen the factory makes builds
    // its own, with its own optional, so two open screens do not share a next year.
    // `current_session()` is called when a screen is made, not at registration.
    for (bool returns : {false, true})
        reports::register_report(reports::kharid_hasab_factor_screen::description(returns), [returns](QWidget* p) {
            return new reports::kharid_hasab_factor_screen(current_session(), returns, p);
        });
}

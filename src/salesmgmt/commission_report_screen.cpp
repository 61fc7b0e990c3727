/*
 * Shows and prints four commission reports over sales invoices with one screen class, whose kind
 * decides the grids, queries and captions. A calculation goes through prepare_calc: its first
 * function fetches the rows, its second hands them to show_rows, which fills the grid, keeps the
 * rows in rows_ for the letter filter and sets the totals. For centres and agents, grid 1 is a
 * list and show_detail fetches the invoices of its current row into grid 2. Printing takes the
 * rows the report grid holds at that moment. The registration at the end ties each kind to its
 * screen name and print layout.
 */
#include "salesmgmt/commission_report_screen.h"

#include "platform/core/money.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "library/report_layout_setup.h"
#include "library/jalali_calendar.h"
#include "library/print_fill.h"
#include "library/report_setup_rules.h"
#include "library/show_form.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/lookup_binding.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_launcher.h"
#include "reports/report_period.h"
#include "reports/report_screen_parts.h"
#include "sales/sale_sanad.h"
#include "salesmgmt/screen_parts.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// Shared by the amount columns and the totals. The pattern gives a zero no text, so places that
// must show "0" set it themselves.
const QString amount_format = u"###,###"_s;

// Widths in twips as the reports were designed, in pixels at the usual 15 twips a pixel.
int px(int twips) { return twips / 15; }

// The date, invoice and serial columns stand centred.
widgets::grid_column centred(const QString& name, const QString& caption, int twips) {
    // px divides whole numbers and drops the rest: 1402 twips become 93 pixels, 1773 become 118.
    return reports::report_column(name, caption, px(twips)).with_alignment(widgets::cell_alignment::centre);
}

// The name does more than label the screen: registration uses it as the key and derives the print
// layout's name from it, so changing one changes the other.
struct kind_text {
    QString name, caption;
};

kind_text text_of(commission_report_screen::kind k) {
    using kind = commission_report_screen::kind;
    switch (k) {
    case kind::factor:
        return {u"sale_porsant_factor"_s, u"گزارش پورسانت فاكتور هاي فروش & فروش "_s};
    case kind::returns:
        return {u"sale_porsant_return"_s, u"گزارش برگشت پورسانت فاكتورهاي فروش & فروش "_s};
    case kind::center:
        return {u"sale_porsant_center"_s, u"گزارش پورسانت مراكز فروش & فروش "_s};
    // The agent kind leaves the switch and takes the return below it, which also gives the
    // function a result on every path.
    case kind::person:
        break;
    }
    return {u"sale_porsant_person"_s, u"گزارش پورسانت نمايندگان فروش & فروش "_s};
}

// A commission of 0 in the grid's first column shows blank.
void blank_zero_commission(widgets::data_grid* g) {
    // Only the drawn text is cleared. The source keeps its 0, so totals and printing still read a
    // number. Both column names are tested, so in the returns list the commission column goes
    // blank on 0 as well as the taken-back one.
    g->set_row_look([g](int row, const QString& column, widgets::cell_look& look) {
        if (column != u"porsant"_s && column != u"by_Pass_porsant"_s) return;
        // The source is asked for at each call because show_rows and filter_letter bind other row
        // sets; a row number is valid only against the set bound now.
        const db::row_set& rows = g->source();
        if (row < 0 || row >= rows.record_count()) return;
        if (rows.value_at(row, column).toLongLong() == 0) look.text.clear();
    });
}

}  // namespace

// The order matters here: the grids and filter fields must exist before the load step sets the
// dates, and the dates must be set before the first calculation reads them.
commission_report_screen::commission_report_screen(session_state& s, kind k, QWidget* parent)
    : report_frame(s, text_of(k).name, text_of(k).caption, parent), kind_(k) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    for (widgets::jalali_date_edit* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // The returns report has no such check box, so code that uses without_ tests the pointer
    // first.
    if (k != kind::returns) {
        without_ = new QCheckBox(u"با فاکتورهاي بدون پورسانت"_s, page);
        without_->setObjectName(u"without"_s);
        g->addWidget(without_, 1, 0, 1, 2);
    }
    const QString invoices_tab = u"ليست فاكتورها"_s;
    widgets::data_grid* report = nullptr;
    // Each case must set report, since the code after the switch uses it without a test. It ends
    // up as the grid that report_grid() returns: number 1 for the per-invoice kinds, number 2 for
    // centres and agents.
    switch (k) {
    case kind::factor:
        report = add_grid(
            1, invoices_tab,
            {reports::report_column(u"porsant"_s, u"جمع مبلغ پورسانت"_s, px(2117), amount_format),
             reports::report_column(u"sum_amount"_s, u"مبلغ فاكتور"_s, px(2117), amount_format),
             reports::report_column(u"person_sale_name"_s, u"نام ويزيتور"_s, px(3175)),
             reports::report_column(u"person_name"_s, u"نام خريدار"_s, px(3175)), centred(u"date"_s, u"تاريخ"_s, 1402),
             centred(u"factor"_s, u"فاكتور"_s, 1402), centred(u"serial"_s, u"سريال"_s, 1402)});
        break;
    case kind::returns:
        report = add_grid(
            1, invoices_tab,
            {reports::report_column(u"by_Pass_porsant"_s, u"پورسانت مرجوعي"_s, px(2540), amount_format),
             reports::report_column(u"by_pass_amount"_s, u"مبلغ مرجوعي"_s, px(2117), amount_format),
             reports::report_column(u"porsant"_s, u"مبلغ پورسانت"_s, px(2117), amount_format),
             reports::report_column(u"sum_amount"_s, u"مبلغ فاكتور"_s, px(2117), amount_format),
             reports::report_column(u"person_name"_s, u"نام خريدار"_s, px(3519)), centred(u"date"_s, u"تاريخ"_s, 1773),
             centred(u"factor"_s, u"فاکتور"_s, 1773), centred(u"serial"_s, u"سريال"_s, 1773)});
        break;
    case kind::center:
    case kind::person: {
        const bool center = k == kind::center;
        widgets::data_grid* list =
            center ? add_grid(1, QString(), {reports::report_column(u"center_name"_s, u"مراكز فروش"_s, px(7276))})
                   : add_grid(1, QString(), {reports::report_column(u"person_sale_name"_s, u"نماينده فروش"_s, px(7276))});
        // Both detail lists start with the same four columns; the date, invoice and serial columns
        // are added below because they differ in alignment and, for the serial, in being shown.
        std::vector<widgets::grid_column> detail = {
            reports::report_column(u"porsant"_s, center ? u"مبلغ کل پورسانت"_s : u"مبلغ پورسانت"_s, px(2646), amount_format),
            reports::report_column(u"sum_amount"_s, u"مبلغ فاكتور"_s, px(2646), amount_format),
            reports::report_column(u"stock_name"_s, u"انبار"_s, px(3519)),
            reports::report_column(u"person_name"_s, u"نام خريدار"_s, px(3519))};
        if (center) {
            detail.push_back(centred(u"date"_s, u"تاريخ"_s, 2011));
            detail.push_back(centred(u"factor"_s, u"فاكتور"_s, 2064));
            detail.push_back(centred(u"serial"_s, u"سريال"_s, 1773));
        } else {
            detail.push_back(reports::report_column(u"date"_s, u"تاريخ"_s, px(2011)));
            detail.push_back(reports::report_column(u"factor"_s, u"فاكتور"_s, px(2064)));
            // The agent's invoices show no serial; it stays for the open-invoice button.
            detail.push_back(reports::report_column(u"serial"_s, u"سريال"_s, 60, {}, false));
        }
        report = add_grid(2, invoices_tab, std::move(detail));
        // The agent screen keeps the layout file of its list only; the centre's invoices leave the
        // record boxes to the centre list.
        if (!center) report->setProperty("layout saved only", true);
        if (center) report->setProperty("position unshown", true);
        // The detail follows the list's current row; a click on the only row fetches it again, so
        // that a new period or a changed check box reaches it.
        reports::follow_rows(this, list, [this] { show_detail(); });
        break;
    }
    }
    blank_zero_commission(report);
    // The label names given here are the ones show_totals writes to. The returns report gets no
    // totals, which is why show_totals leaves early for it.
    if (k != kind::returns) {
        add_total(report, u"porsant"_s, u"sum_porsant"_s);
        add_total(report, u"sum_amount"_s, u"sum_amount"_s);
    }
    if (k == kind::factor || k == kind::returns) {
        widgets::data_grid* list = add_grid(3, QString(), {reports::report_column(u"letter"_s, QString(), 60)});
        // The letters keep their built-in layout: no file is written for them.
        list->setProperty("layout saved only", true);
        fill_letter_grid(list, 120, [this](const QString& l) { filter_letter(l); });
        // The list opens on "همه", which filters nothing.
        const QSignalBlocker quiet(list);
        // The blocker lives to the end of this block, so the list sends no signal for this choice.
        list->set_current(0, u"letter"_s);
    }
    auto* open = add_open_button(u"فاكتور فروش"_s, {"ImageList1", 12});
    // Drops every connection the button already has, so that a click runs open_invoice alone. It
    // must stand before the connect below, or it would remove that one too.
    disconnect(open, nullptr, nullptr, nullptr);
    connect(open, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
    clear_button()->hide();
    // The fields with the letters or the list stand above the invoices, in sight together; the
    // invoices show without a tab.
    filters_above_tabs(1);
    // The centre and agent lists and their invoices keep their columns as they stand at a
    // calculation; the per-invoice lists take their saved layout again.
    if (k == kind::center || k == kind::person) keep_layouts_at_run();

    // date_report_ has to be read before clear_filters, which passes it on to work out the default
    // period.
    guarded(this, u"load"_s, [this] {
        session_state& s = session();
        date_report_ = reports::read_date_report(*s.conn, s.company, reports::report_side::sale);
        clear_filters();
        if (kind_ == kind::person) grid(1)->bind(porsant_agents(*s.conn, s.company));
    });
    // The agent report waits for an agent to be chosen; its list was already filled in the load
    // step and does not depend on the period.
    if (kind_ != kind::person) calculate();
}

commission_period commission_report_screen::period() const {
    commission_period p;
    p.from = date1_->date_text();
    p.to = date2_->date_text();
    // False where there is no check box.
    p.without = without_ && without_->isChecked();
    return p;
}

widgets::data_grid* commission_report_screen::report_grid() const {
    return grid(kind_ == kind::factor || kind_ == kind::returns ? 1 : 2);
}

// The period, company and kind are copied here, so the fetching function touches neither the
// fields nor the screen. The two functions share the row set through out: the first fills it, the
// second reads it, so they must run in that order.
reports::report_frame::calc_job commission_report_screen::prepare_calc() {
    const commission_period p = period();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    const kind k = kind_;
    // Nothing is fetched in the first function. show_detail runs its own query on the session's
    // connection and reads the period from the fields at that time.
    if (k == kind::person) {
        // The agent list stays; the detail of the chosen agent follows the period.
        return {[](db::connection&) {}, [this] { show_detail(); }};
    }
    return {[p, company, out, k](db::connection& c) {
                if (k == kind::factor) *out = porsant_factor_rows(c, company, p);
                if (k == kind::returns) *out = porsant_return_rows(c, company, p);
                if (k == kind::center) *out = porsant_centers(c, company, p);
            },
            [this, out, k] {
                if (k == kind::center) {
                    widgets::data_grid* list = grid(1);
                    // The new list must be bound and its first row made current before
                    // show_detail, which reads the centre from the current row. It is called for
                    // an empty list too, so that the earlier centre's invoices go away.
                    list->bind(*out);
                    if (list->row_count() > 0) list->set_current(0, list->column_name(0));
                    show_detail();
                    return;
                }
                show_rows(*out);
            }};
}

void commission_report_screen::show_rows(db::row_set rows) {
    // Keeps the complete result. filter_letter starts from it each time, so choosing a second
    // letter does not narrow the first letter's rows further.
    rows_ = rows;
    widgets::data_grid* g = report_grid();
    // Redrawing is held back while the rows change; it must be switched on again before leaving.
    g->set_redraw(false);
    g->bind(rows);
    g->set_redraw(true);
    if (g->row_count() > 0) g->set_current(0, g->column_name(0));
    show_totals(rows);
}

void commission_report_screen::show_totals(const db::row_set& rows) {
    if (kind_ == kind::returns) return;
    // An empty result reads "0", not the empty text the pattern gives a zero.
    if (rows.record_count() == 0) {
        for (const QString& l : {u"sum_porsant"_s, u"sum_amount"_s}) set_total(l, u"0"_s, QString());
        return;
    }
    const commission_totals t = commission_report_totals(rows);
    set_total(u"sum_porsant"_s, QString::number(t.porsant), amount_format);
    set_total(u"sum_amount"_s, QString::number(t.amount), amount_format);
}

// Does nothing for the per-invoice kinds, whose grid 1 holds the invoices themselves.
void commission_report_screen::show_detail() {
    if (kind_ != kind::center && kind_ != kind::person) return;
    widgets::data_grid* list = grid(1);
    const int row = list->current_row();
    // The row is checked before any value is read from the list, as an empty list or one without a
    // current row gives no code to query with.
    if (list->row_count() == 0 || row < 0) {
        // Without a centre or agent nothing of an earlier one stays on show.
        show_rows(db::row_set());
        set_total(u"sum_porsant"_s, u"0"_s, QString());
        set_total(u"sum_amount"_s, u"0"_s, QString());
        return;
    }
    session_state& s = session();
    if (kind_ == kind::center)
        show_rows(porsant_center_rows(*s.conn, s.company, period(),
                                      list->source().value_at(row, u"center_code"_s).toString()));
    else
        show_rows(porsant_agent_rows(*s.conn, s.company, period(), list->source().value_at(row, u"person"_s).toString()));
}

void commission_report_screen::filter_letter(const QString& letter) {
    // The Arabic kaf also keeps the Persian one. The rows left stand on their first.
    widgets::data_grid* g = report_grid();
    // Binds the filtered rows directly instead of calling show_rows, which would replace rows_
    // with the filtered part. The totals therefore stay those of the complete result.
    g->bind(rows_with_letter(rows_, letter, true));
    if (g->row_count() > 0) g->set_current(0, g->column_name(0));
}

// Returns the name of the opened screen, or an empty string when no row is current, the user lacks
// the right to the invoice screen, or the screen did not open.
QString commission_report_screen::open_invoice() {
    widgets::data_grid* g = report_grid();
    if (!g || g->row_count() == 0 || g->current_row() < 0) return {};
    if (!session().has_right(u"MENU_SALE_SANAD"_s)) return {};
    // Read from the bound source and not from a visible cell, so it works where the serial column
    // is hidden and follows the letter filter.
    const qint64 serial = g->source().value_at(g->current_row(), u"serial"_s).toLongLong();
    return reports::open_report_screen(this, u"sale_sanad"_s, u"فاكتور فروش"_s, serial) ? u"sale_sanad"_s : QString();
}

// Sets the fields only. The rows on show change when the next calculation or detail fetch reads
// them.
void commission_report_screen::clear_filters() {
    session_state& s = session();
    const reports::report_period p = reports::default_period(
        reports::first_and_last_dates(*s.conn, s.company, reports::report_side::sale), date_report_);
    date1_->set_date_text(p.from);
    date2_->set_date_text(p.to);
    if (without_) without_->setChecked(false);
}

// Prints the rows bound to the report grid: after a letter filter just those left, and for centres
// and agents just the invoices of the one chosen. The title, period and chosen name come from the
// screen. A message from loading the layout goes to the caller when it passes a pointer.
report::report_document commission_report_document(commission_report_screen& screen, const QString& layout,
                                                   QString* message) {
    session_state& s = screen.session();
    const commission_period period = screen.period();
    const QString title =
        u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, screen.objectName()) : QString());
    QString chosen;
    widgets::data_grid* list = screen.grid(1);
    const commission_report_screen::kind k = screen.report_kind();
    const QString shown = k == commission_report_screen::kind::center ? u"center_name"_s : u"person_sale_name"_s;
    // The column is checked as well as the row, so the name stays empty if the source lacks it. It
    // is used in the start hook for centres and agents only.
    if (list->current_row() >= 0 && list->source().has_column(shown))
        chosen = list->source().value_at(list->current_row(), shown).toString().trimmed();
    report::loaded_layout loaded = load_print_layout(layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    start_print_run(run, screen.report_grid()->source(), s);
    // The hook holds references to local variables of this function, so render() must finish
    // before the function returns. Do not keep the run for later without copying them.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"MDATE1"_s).text = period.from;
        r.ctl(u"MDATE2"_s).text = period.to;
        r.ctl(u"Label11"_s).text = title;
        if (k == commission_report_screen::kind::center) r.ctl(u"center_name"_s).text = chosen;
        if (k == commission_report_screen::kind::person) r.ctl(u"agent_name"_s).text = chosen;
    };
    // Fills the row number from the run's own count, so numbering follows the printed rows and not
    // the invoice serials.
    run.hooks.fetch = [k](report::report_run& r) {
        r.ctl(u"radif"_s).text = QString::number(r.record_number());
        // An invoice of no amount takes nothing back: its row prints "0", where the pattern
        // leaves a zero blank.
        if (k != commission_report_screen::kind::returns || !r.record()) return;
        qint64 amount = 0;
        core::detail::fixed_from_db(r.record()->value(u"sum_amount"_s), 2, core::rounding::half_even, amount);
        if (amount == 0) r.ctl(u"by_pass_return"_s).text = u"0"_s;
    };
    run.hooks.format = fill_page_number;
    return run.render();
}

namespace {

void print_report(QWidget* w, const QString& layout) {
    auto* screen = qobject_cast<commission_report_screen*>(w);
    // Grid 1 decides whether there is anything to print. For centres and agents that is the list,
    // so a chosen entry without invoices still gives a printout.
    if (!screen || screen->grid(1)->row_count() == 0) return;
    guarded(screen, layout, [&] {
        QString message;
        // The document is built first, which fills message, so the notice comes before the preview
        // opens.
        auto* preview = new report::report_preview(commission_report_document(*screen, layout, &message));
        if (!message.isEmpty()) active_prompts().notice(screen, message);
        // Qt deletes the preview when it is closed; no pointer to it is kept here.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setObjectName(layout);
        show_form(preview);
    });
}

}  // namespace

void register_commission_report_screens() {
    using kind = commission_report_screen::kind;
    for (kind k : {kind::factor, kind::returns, kind::center, kind::person}) {
        const QString name = text_of(k).name;
        // k is captured by value because the function outlives the loop. The session is asked for
        // when a screen is opened, not at registration.
        register_screen(name, [k](QWidget* p) { return new commission_report_screen(current_session(), k, p); });
        // Cuts the common prefix off and puts the rest into the layout's name:
        // "sale_porsant_factor" gives "factor" and so "SALE_porsant_factor_REP". A kind whose name
        // had another prefix would get a wrong layout name.
        const QString layout = QStringLiteral("SALE_porsant_%1_REP").arg(name.mid(QStringLiteral("sale_porsant_").size()));
        print_layouts::add({layout, [layout](QWidget* w) { print_report(w, layout); }, name.toUpper(),
                            u"SSDBGrid1"_s});
    }
}

}  // namespace salesmgmt

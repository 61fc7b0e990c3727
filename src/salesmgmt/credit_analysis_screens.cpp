/*
 * Builds the two credit analysis screens, one over buyers and one over sales agents, and prints
 * the buyer one. Each opens with an end date, runs its list query through a calculation job, binds
 * the result to a list grid and then queries the details of the row the list stands on. The buyer
 * screen keeps the full result in `rows_`, so that letter filtering needs no new query, and fills
 * five document tabs for the current buyer. The agent screen shows the current agent's buyers and
 * derives his used and remaining credit from them. Grid numbers tie everything together: columns,
 * totals, tabs and print layouts all refer to them.
 */
#include "salesmgmt/credit_analysis_screens.h"

#include "reports/report_screen_parts.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "library/report_layout_setup.h"
#include "library/jalali_calendar.h"
#include "library/treasury_document_link.h"
#include "library/lookup_binding.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/number_format.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_launcher.h"
#include "reports/report_period.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_pish.h"
#include "salesmgmt/announcement_screen.h"
#include "salesmgmt/credit_report_queries.h"
#include "salesmgmt/price_report_queries.h"
#include "salesmgmt/screen_parts.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

const QString amount_format = u"###,###"_s;
const QString empty_date = u"    /  /  "_s;

// A control that passes the focus on as soon as it gets it: to the next control, or to the one
// before on Shift+Tab.
class focus_passer : public QObject {
public:
    // The widget is made the parent of the filter, so a bare `new focus_passer(w)` needs no owner:
    // the filter is destroyed together with the widget it watches.
    explicit focus_passer(QWidget* w) : QObject(w), w_(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != w_ || e->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Focus that comes back from a closed popup or with the reactivated window is left alone;
        // otherwise merely switching windows would move the user to another control.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        const bool back = reason == Qt::BacktabFocusReason;
        // The move is queued so that it runs after Qt has finished delivering the current focus
        // event. Changing the focus inside the event would nest a second focus change into the
        // first.
        QMetaObject::invokeMethod(
            w_,
            [w = w_, back] {
                // By the time the queued call runs, the focus may already have gone elsewhere;
                // moving it then would pull the user away from the control just chosen.
                if (!w->hasFocus()) return;
                if (QWidget* next = back ? w->previousInFocusChain() : w->nextInFocusChain()) {
                    // Walks the circular focus chain past hidden, disabled and non-Tab widgets.
                    // Coming back to `w` means no other control qualifies, which ends the loop and
                    // leaves the focus where it is.
                    while (next != w && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
                        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
                    if (next != w) next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                }
            },
            Qt::QueuedConnection);
        // The event is not consumed: the widget still handles gaining the focus normally, and the
        // move follows afterwards.
        return false;
    }

private:
    // Also the parent of this object, so the pointer stays valid for as long as the filter lives.
    QWidget* w_;
};

// Widths in twips as the screens were designed, in pixels at the usual 15 twips a pixel.
int px(int twips) { return twips / 15; }

// The same fields serve the buyer screen and the buyer grid of the agent screen; `agent` changes
// three captions only. Field names must match the columns of `credit_analysis_rows`, whose result
// both grids are bound to.
std::vector<widgets::grid_column> credit_list_columns(bool agent) {
    return {
        reports::report_column(u"sum_mandeh"_s, u"مانده مبلغ اعتبار"_s, px(2117), amount_format),
        reports::report_column(u"sum_pay"_s, agent ? u"مبلغ پرداختي"_s : u"پرداختي نقدي و چک"_s, px(2117),
                               amount_format),
        reports::report_column(u"sum_res_check"_s, u"چکهاي مدت دار دريافت شده"_s, px(2117), amount_format),
        reports::report_column(u"sum_res"_s, agent ? u"دريافتي با چکهاي نقد شده"_s : u"دريافتي نقد با چکهاي نقد شده"_s,
                               px(2117), amount_format),
        reports::report_column(u"sum_factor"_s, agent ? u"جمع كل فاكتور"_s : u"جمع فاکتورهاي تاييد اعتبار شده"_s,
                               px(2117), amount_format),
        reports::report_column(u"atabar2"_s, u"اعتبار با چکهاي پرداختي"_s, px(2117)),
        reports::report_column(u"atabar"_s, u"مبلغ اعتبار"_s, px(2117), amount_format),
        reports::report_column(u"person_name"_s, u"نام خريدار"_s, px(3995)),
        reports::report_column(u"person"_s, u"کد خريدار"_s, px(2117))};
}

// Zero amounts in the first columns show empty; a row whose first column is below 0 shows red.
void mark_credit_rows(widgets::data_grid* g, const QStringList& blank_zero) {
    // The callback asks the grid for its source on each call, so it keeps working after every
    // later `bind`. The row is checked first because the source may hold fewer rows than the index
    // asked for.
    g->set_row_look([g, blank_zero](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = g->source();
        if (r < 0 || r >= rows.record_count()) return;
        // Reads column 0 of the bound rows, not the first column shown, so reordering the grid's
        // columns does not change which rows turn red. The sign is tested on the text: "-500" is
        // red, "500" and an empty value are not.
        if (rows.value_at(r, 0).toString().trimmed().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        // Text that is empty or not a number also converts to 0 and is blanked. Only the displayed
        // text is cleared; the value in the source stays.
        if (blank_zero.contains(column) && rows.value_at(r, column).toString().trimmed().toDouble() == 0)
            look.text.clear();
    });
}

// `invoices` selects between the sales invoice grid and the proforma grid. The first five fields
// are common but narrower for invoices, which need room for five more columns: the amounts take
// 164 pixels instead of 188.
std::vector<widgets::grid_column> document_columns(bool invoices) {
    std::vector<widgets::grid_column> c = {
        reports::report_column(u"sum_amount_f"_s, u"جمع نهايي فاکتور"_s, px(invoices ? 2461 : 2831), amount_format),
        reports::report_column(u"sum_amount"_s, u"جمع فاكتور"_s, px(invoices ? 2461 : 2831), amount_format),
        reports::report_column(u"center_name"_s, u"مركز فروش"_s, px(invoices ? 2646 : 3519)),
        reports::report_column(u"person_sale_name"_s, u"نماينده فروش"_s, px(invoices ? 2646 : 3519)),
        reports::report_column(u"person_name"_s, u"خريدار"_s, px(invoices ? 2646 : 3519))};
    if (invoices) {
        c.push_back(reports::report_column(u"stock_name"_s, u"انبار"_s, px(2302)));
        c.push_back(reports::report_column(u"date"_s, u"تاريخ"_s, px(1402)));
        c.push_back(reports::report_column(u"factor"_s, u"فاكتور"_s, px(1058)));
        c.push_back(reports::report_column(u"serial"_s, u"سريال"_s, px(1402)));
        // Bound to no field: it stays empty.
        c.push_back(reports::report_column(u"date_pool"_s, u"تاريخ تسويه"_s, px(1773)));
    } else {
        c.push_back(reports::report_column(u"date"_s, u"تاريخ"_s, px(1402)));
        // In the proforma list the document number comes from `serial` under the caption that the
        // invoice list gives to `factor`. Both lists carry `serial`, which is what
        // `open_sales_document` opens by.
        c.push_back(reports::report_column(u"serial"_s, u"فاكتور"_s, px(1164)));
    }
    return c;
}

// `paid` switches the amount field between `money_pay` and `money_res`; the field chosen here has
// to be the one passed to `add_total` for the same grid and summed in `show_documents`.
std::vector<widgets::grid_column> treasury_columns(bool paid, int babat_twips) {
    return {paid ? reports::report_column(u"money_pay"_s, u"مبلغ پرداخت"_s, px(2117), amount_format)
                 : reports::report_column(u"money_res"_s, u"مبلغ دريافت"_s, px(2117), amount_format),
            reports::report_column(u"situation_name"_s, u"وضعيت چك"_s, px(2117)),
            reports::report_column(u"babat"_s, u"بابت"_s, px(babat_twips)),
            reports::report_column(u"vosol_date"_s, u"وصول"_s, px(1402)),
            reports::report_column(u"resead_date"_s, u"سررسيد"_s, px(1402)),
            reports::report_column(u"date"_s, u"تاريخ"_s, px(1402)),
            reports::report_column(u"no"_s, u"نوع"_s, px(714)),
            reports::report_column(u"serial"_s, u"سند"_s, px(1402)),
            reports::report_column(u"person"_s, QString(), 40, {}, false),
            reports::report_column(u"situation"_s, QString(), 40, {}, false),
            reports::report_column(u"no_sanad"_s, QString(), 40, {}, false)};
}

// Creates the date editor and hands it back through `date`, the caller's member. It fills columns
// 0 and 1 of the first row; both screens put their tick box into column 2.
void add_date_box(reports::report_frame* screen, QGridLayout* g, widgets::jalali_date_edit*& date) {
    date = new widgets::jalali_date_edit(g->parentWidget());
    date->setObjectName(u"mdate2"_s);
    check_date_on_leave(date, screen);
    auto* l = new QLabel(u"تا تاريخ"_s, g->parentWidget());
    l->setObjectName(u"Label13"_s);
    g->addWidget(l, 0, 0);
    g->addWidget(date, 0, 1);
}

QString open_person_card(reports::report_frame* screen, widgets::data_grid* g) {
    return reports::open_row_person(screen, screen->session(), *g, g->current_row());
}

// The row of `rows` whose `person` is `code`; -1 when none.
int row_of_person(const db::row_set& rows, const QString& code) {
    for (int i = 0; i < rows.record_count(); ++i)
        if (rows.value_at(i, u"person"_s).toString().trimmed() == code) return i;
    return -1;
}

}  // namespace

// ---- buyers ----

buyer_credit_analysis_screen::buyer_credit_analysis_screen(session_state& s, QWidget* parent, const QString& handed)
    : report_frame(s, u"sale_atabar_person"_s, u"تحليلي اعتبار اشخاص & فروش"_s, parent), handed_person_(handed.trimmed()) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    add_date_box(this, g, date_);
    final_ = new QCheckBox(u"با اسناد غير قطعي"_s, page);
    final_->setObjectName(u"mfinal"_s);
    final_->setChecked(true);
    // The box passes the focus on when it gets it; it is ticked with the mouse.
    new focus_passer(final_);
    g->addWidget(final_, 0, 2);
    auto* l = new QLabel(u"خريدار"_s, page);
    l->setObjectName(u"Label4"_s);
    person_ = new widgets::lookup_combo(page);
    person_->setObjectName(u"person_list"_s);
    person_->setMinimumWidth(300);
    // Binding the list queries the database, so it runs under `guarded`. The index is then reset
    // to -1 so that no buyer is chosen at first and the calculation covers all of them.
    guarded(this, u"load"_s, [&] { bind_lookup(person_, lists_, session(), u"list_file_person"_s); });
    show_buyer_columns(person_, px(2117), px(6165));
    person_->setCurrentIndex(-1);
    require_in_list(person_, this);
    filter_by_words_on_f9_until_next(person_, u"name"_s);
    g->addWidget(l, 1, 0);
    g->addWidget(person_, 1, 1, 1, 2);

    widgets::data_grid* letters = add_grid(3, QString(), {reports::report_column(u"letter"_s, QString(), 40)});
    fill_letter_grid(letters, 80, [this](const QString& l) { filter_letter(l); });
    // The letters keep their built-in layout: no file is written for them, and a calculation
    // leaves them as they stand.
    letters->setProperty("layout saved only", true);
    keep_layouts_at_run({3});
    widgets::data_grid* list = add_grid(1, QString(), credit_list_columns(false));
    mark_credit_rows(list, {u"sum_mandeh"_s, u"sum_pay"_s, u"sum_res_check"_s, u"sum_res"_s, u"sum_factor"_s});
    // The letters stand beside the list.
    g->removeWidget(letters->parentWidget());
    g->removeWidget(list->parentWidget());
    const int row = g->rowCount();
    // Earlier rows lose their stretch so that the row with the list and the letters takes all the
    // spare height.
    for (int r = 0; r < row; ++r) g->setRowStretch(r, 0);
    g->addWidget(list->parentWidget(), row, 0, 1, 3);
    g->addWidget(letters->parentWidget(), row, 3);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    // Moving to another buyer refills the document tabs. The connection is made before any
    // calculation, so it is in place when the first list is bound.
    connect(list, &widgets::data_grid::row_column_changed, this,
            [this] { guarded(this, u"SSDBGrid1"_s, [this] { show_documents(); }); });

    widgets::data_grid* invoices = add_grid(2, u"فاکتورهاي فروش"_s, document_columns(true));
    // The label names `sum_amount1` to `sum_amount7` are the keys under which `show_documents`
    // sets the totals. Grids 2 and 4 have two totals each, grids 5 to 7 one each.
    add_total(invoices, u"sum_amount_f"_s, u"sum_amount1"_s);
    add_total(invoices, u"sum_amount"_s, u"sum_amount2"_s);
    widgets::data_grid* proformas = add_grid(4, u"پيش فاکتورهاي فروش"_s, document_columns(false));
    add_total(proformas, u"sum_amount_f"_s, u"sum_amount3"_s);
    add_total(proformas, u"sum_amount"_s, u"sum_amount4"_s);
    add_total(add_grid(5, u"دريافتي نقد با چکهاي نقد شده"_s, treasury_columns(false, 8308)), u"money_res"_s, u"sum_amount5"_s);
    add_total(add_grid(6, u"چکهاي مدت دار دريافت شده"_s, treasury_columns(false, 8229)), u"money_res"_s, u"sum_amount6"_s);
    add_total(add_grid(7, u"مبلغ پرداختي نقد و چک"_s, treasury_columns(true, 8255)), u"money_pay"_s, u"sum_amount7"_s);

    auto button = [this](const QString& name, const QString& caption, int picture, std::function<void()> act) {
        QPushButton* b = add_open_button(caption, {"ImageList1", picture});
        b->setObjectName(name);
        // Drops whatever `add_open_button` connected to the button, so that a click runs only the
        // action given here. The same is done for the agent screen's button.
        disconnect(b, nullptr, nullptr, nullptr);
        // `name` and `act` are captured by value because the click comes long after this helper
        // has returned.
        connect(b, &QPushButton::clicked, this, [this, name, act] { guarded(this, name, act); });
    };
    button(u"m_sanad"_s, u"فاكتور فروش"_s, 12, [this] { open_sales_document(); });
    button(u"m_sanad_nagad"_s, u"اسناد نقدينگي"_s, 19, [this] { open_treasury_document(); });
    button(u"m_person"_s, u"اشخاص"_s, 14, [this] { open_person(); });
    clear_button()->hide();
    // The document buttons act on the tab in front: they stand in sight on every tab. The
    // fields, the buyer list and its letters stand above the five document tabs.
    buttons_under_tabs();
    filters_above_tabs(1);

    // Must precede the calculation below, which reads the date that `clear_filters` sets.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        clear_filters();
    });
    // Opened for one buyer: the list is computed at once and stands on that buyer.
    if (!handed_person_.isEmpty()) calculate();
}

// Resets the date alone, to the company's latest sales date, or to the empty date when there is
// none. The chosen buyer and the tick box keep their state.
void buyer_credit_analysis_screen::clear_filters() {
    session_state& s = session();
    const QString latest = latest_sales_date(*s.conn, s.company);
    date_->set_date_text(latest.trimmed().isEmpty() ? empty_date : latest);
}

QString buyer_credit_analysis_screen::date_to() const { return date_->date_text(); }
bool buyer_credit_analysis_screen::with_non_final() const { return final_->isChecked(); }

// The filters of the list query. Typed text that matches no entry of the list is refused, with the
// buyer box named as the control, rather than being taken as no filter; blank text leaves `person`
// unset and covers all buyers.
buyer_credit_scope buyer_credit_analysis_screen::scope() const {
    buyer_credit_scope sc;
    sc.date_to = date_to();
    sc.final_only = !with_non_final();
    if (!person_->currentText().trimmed().isEmpty()) {
        if (person_->position() < 0) throw refusal(not_in_list_text(), u"person_list"_s);
        sc.person = person_->value().toString().trimmed();
    }
    return sc;
}

// The filters are read up front, so a refusal from `scope` comes before any query. The first
// function works only on its captured values and the connection it is given; the second touches
// the widgets. They share the rows through `out`, which lives as long as either function does.
reports::report_frame::calc_job buyer_credit_analysis_screen::prepare_calc() {
    const buyer_credit_scope sc = scope();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[sc, company, out](db::connection& c) { *out = credit_analysis_rows(buyer_credits(c, company, sc)); },
            [this, out] { show_list(*out); }};
}

// Keeps the unfiltered result for the letter filter and puts the letters back on their first row,
// to match the complete list now shown.
void buyer_credit_analysis_screen::show_list(const db::row_set& rows) {
    rows_ = rows;
    widgets::data_grid* list = grid(1);
    list->bind(rows_);
    grid(3)->set_current(0, u"letter"_s);
    if (list->row_count() > 0) {
        // A code that is blank or not in the list gives -1, which `std::max` turns into row 0.
        // `handed_person_` is kept, so a later calculation goes back to the same buyer if he is
        // listed.
        const int at = row_of_person(rows_, handed_person_);
        list->set_current(std::max(at, 0), list->column_name(0));
    }
    show_documents();
}

void buyer_credit_analysis_screen::filter_letter(const QString& letter) {
    widgets::data_grid* list = grid(1);
    // Filters from the full `rows_`, not from the rows on show, so choosing one letter after
    // another replaces the filter instead of narrowing it further.
    list->bind(rows_with_letter(rows_, letter, true));
    // The list stands on its first buyer, whose documents the tabs then show.
    if (list->row_count() > 0)
        list->set_current(0, list->column_name(0));
    else
        show_documents();
}

// Fills the five tabs and seven totals for the buyer the list stands on. It builds its own scope
// from that row instead of calling `scope`, whose buyer comes from the filter box, and reads the
// date and tick box as they stand now.
void buyer_credit_analysis_screen::show_documents() {
    widgets::data_grid* list = grid(1);
    const int row = list->current_row();
    db::row_set invoices, proformas, received, in_hand, paid;
    begin_busy();
    // The destructor ends the busy state on every way out, including an exception thrown by one of
    // the queries.
    struct busy_end {
        ~busy_end() { end_busy(); }
    } busy;
    if (list->row_count() > 0 && row >= 0) {
        session_state& s = session();
        buyer_credit_scope sc;
        sc.date_to = date_to();
        sc.final_only = !with_non_final();
        sc.person = list->source().value_at(row, u"person"_s).toString().trimmed();
        // The buyer's own `atabar_date` is handed to all five queries as the start of the period,
        // so the span of documents differs from buyer to buyer.
        const QString from = list->source().value_at(row, u"atabar_date"_s).toString();
        // The last argument tells the two document kinds apart: 1 fills the invoice tab, 3 the
        // proforma tab.
        invoices = credit_documents(*s.conn, s.company, sc, from, 1);
        proformas = credit_documents(*s.conn, s.company, sc, from, 3);
        received = credit_treasury_rows(*s.conn, s.company, sc, from, credit_link::received);
        in_hand = credit_treasury_rows(*s.conn, s.company, sc, from, credit_link::in_hand);
        paid = credit_treasury_rows(*s.conn, s.company, sc, from, credit_link::paid);
    }
    // Each document grid shows its rows in its saved layout.
    for (int n : {2, 4, 5, 6, 7}) reload_layout(n);
    // Without a current buyer the five row sets are still empty, and binding them clears what the
    // previous buyer left in the tabs.
    grid(2)->bind(invoices);
    grid(4)->bind(proformas);
    grid(5)->bind(received);
    grid(6)->bind(in_hand);
    grid(7)->bind(paid);
    // With no buyer the totals show empty.
    auto total = [&](const QString& label, const db::row_set& rows, const QString& column) {
        // The exact sum of the amounts, rounded once as it is shown.
        set_total(label, list->row_count() == 0 ? u"0"_s : exact_sum(rows, column), amount_format);
    };
    total(u"sum_amount1"_s, invoices, u"sum_amount_f"_s);
    total(u"sum_amount2"_s, invoices, u"sum_amount"_s);
    total(u"sum_amount3"_s, proformas, u"sum_amount_f"_s);
    total(u"sum_amount4"_s, proformas, u"sum_amount"_s);
    total(u"sum_amount5"_s, received, u"money_res"_s);
    total(u"sum_amount6"_s, in_hand, u"money_res"_s);
    total(u"sum_amount7"_s, paid, u"money_pay"_s);
}

// Opens the current row of the invoice tab (0) or the proforma tab (1), each under its own menu
// right. Returns the name of the screen opened, or an empty string when the tab has no document,
// no row is current, the right is lacking or the screen did not open.
QString buyer_credit_analysis_screen::open_sales_document() {
    const int tab = tabs()->currentIndex();
    widgets::data_grid* g = tab == 0 ? grid(2) : tab == 1 ? grid(4) : nullptr;
    if (!g || g->row_count() == 0 || g->current_row() < 0) return {};
    const qint64 serial = g->source().value_at(g->current_row(), u"serial"_s).toLongLong();
    if (tab == 0) {
        if (!session().has_right(u"MENU_SALE_SANAD"_s)) return {};
        return reports::open_report_screen(this, u"sale_sanad"_s, u"فاكتور فروش"_s, serial) ? u"sale_sanad"_s : QString();
    }
    if (!session().has_right(u"MENU_SALE_PISH"_s)) return {};
    return reports::open_report_screen(this, u"sale_sanad_pish"_s, u"پيش فاكتور فروش"_s, serial) ? u"sale_sanad_pish"_s
                                                                                                  : QString();
}

QString buyer_credit_analysis_screen::open_treasury_document() {
    const int tab = tabs()->currentIndex();
    if (tab < 2 || tab > 4) return {};
    // Tabs 2 to 4 hold grids 5 to 7, so tab 3 gives grid 6. Changing the order in which the
    // constructor adds the grids would break this offset and the tab numbers below.
    widgets::data_grid* g = grid(tab + 3);
    if (g->row_count() == 0 || g->current_row() < 0) return {};
    const int kind = g->source().value_at(g->current_row(), u"no_sanad"_s).toInt();
    const qint64 serial = g->source().value_at(g->current_row(), u"serial"_s).toLongLong();
    // Receipts open from the receipt tabs, payments from the payment tab; a received cheque
    // listed among the payments opens nothing.
    const bool allowed = ((tab == 2 || tab == 3) && (kind == 1 || kind == 3)) || (tab == 4 && (kind == 2 || kind == 4));
    if (!allowed) return {};
    // The leading `::` is required: inside the class the plain name finds this member function,
    // which takes no arguments, and hides the global one.
    return ::open_treasury_document(this, session(), kind, serial);
}

QString buyer_credit_analysis_screen::open_person() { return open_person_card(this, grid(1)); }

// Renders one grid of the buyer screen with its own print layout, using the rows bound at the
// moment. `message` may be null; otherwise it receives the text that came with loading the layout,
// which the caller shows.
report::report_document buyer_credit_analysis_document(buyer_credit_analysis_screen& screen, int grid_number,
                                                       QString* message) {
    static const QHash<int, QString> layouts = {{1, u"sale_atabar_PERSON_rep"_s}, {2, u"sale_atabar_person2_rep"_s},
                                                {4, u"sale_atabar_person4_rep"_s}, {5, u"sale_atabar_person5_rep"_s},
                                                {6, u"sale_atabar_person6_rep"_s}, {7, u"sale_atabar_person7_rep"_s}};
    session_state& s = screen.session();
    const QString layout = layouts.value(grid_number);
    report::loaded_layout loaded = load_print_layout(layout, s);
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    start_print_run(run, screen.grid(grid_number)->source(), s);
    // The stored report title needs the database; without a connection the heading is just the
    // fixed word.
    const QString title =
        u" گزارش "_s + (s.conn ? get_report_title(*s.conn, s.company, u"sale_atabar_person"_s) : QString());
    widgets::data_grid* list = screen.grid(1);
    // The buyer's name comes from the list in grid 1, whichever grid is printed, because the
    // document tabs belong to that row.
    const QString buyer = list->current_row() >= 0 && list->row_count() > 0
                              ? list->source().value_at(list->current_row(), u"person_name"_s).toString().trimmed()
                              : QString();
    const QString to = screen.date_to();
    const bool marker = screen.with_non_final();
    // The hook captures this function's locals by reference. That holds because `render` runs
    // below, before the function returns; the run must not be kept for later use with these hooks.
    // Optional controls are tested with `has_control` since the layouts do not all carry them.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(u"Label11"_s).text = title;
        for (const QString& date : {u"MDATE1"_s, u"MDATE2"_s})
            if (r.has_control(date)) r.ctl(date).text = to;
        for (const QString& name : {u"mperson"_s, u"PERSON_NAME"_s})
            if (r.has_control(name)) r.ctl(name).text = buyer;
        if (r.has_control(u"WITH_SANAD"_s)) r.ctl(u"WITH_SANAD"_s).text = marker ? u"با اسناد غير قطعي"_s : QString();
    };
    // Numbers the printed lines by the record's position in the run.
    run.hooks.fetch = [](report::report_run& r) { r.ctl(u"radif"_s).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return run.render();
}

// ---- agents ----

agent_credit_analysis_screen::agent_credit_analysis_screen(session_state& s, QWidget* parent, const QString& handed)
    : report_frame(s, u"sale_atabar_person_sale"_s, u"تحليلي اعتبار نماينده فروش & فروش"_s, parent),
      handed_person_(handed.trimmed()) {
    QGridLayout* g = filter_grid();
    add_date_box(this, g, date_);
    // Non-final documents always count on this screen; the box is only shown.
    auto* final = new QCheckBox(u"با اسناد غير قطعي"_s, filter_page());
    final->setObjectName(u"mfinal"_s);
    final->setChecked(true);
    new focus_passer(final);
    g->addWidget(final, 0, 2);
    widgets::data_grid* agents =
        add_grid(6, QString(),
                 {reports::report_column(u"sum_mandeh"_s, u"مانده اعتبار"_s, px(2646), amount_format),
                  reports::report_column(u"sum_factor"_s, u"مبلغ اعتبار استفاده شده"_s, px(2646), amount_format),
                  reports::report_column(u"atabar"_s, u"مبلغ اعتبار"_s, px(2646), amount_format),
                  reports::report_column(u"person_name"_s, u"نام نماينده فروش"_s, px(5292)),
                  reports::report_column(u"person"_s, u"کد نماينده"_s, px(2408)),
                  reports::report_column(u"no_person"_s, QString(), 40, {}, false)});
    mark_credit_rows(agents, {u"sum_mandeh"_s, u"sum_factor"_s, u"atabar"_s});
    widgets::data_grid* buyers = add_grid(1, u"ليست خريداران"_s, credit_list_columns(true));
    mark_credit_rows(buyers, {u"sum_mandeh"_s, u"sum_pay"_s, u"sum_res_check"_s, u"sum_res"_s, u"sum_factor"_s});
    // The agent's statement follows the current row; a click on the only row runs it again.
    reports::follow_rows(this, agents, [this] { show_agent(); });
    QPushButton* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    // Removes the built-in click action, leaving the guarded one connected next.
    disconnect(person, nullptr, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    clear_button()->hide();
    guarded(this, u"load"_s, [this] {
        load_layouts();
        clear_filters();
    });
    // Runs last because the date and the layouts have to be in place before the agent's statement
    // is queried.
    if (!handed_person_.isEmpty()) calculate();
}

// A blank first date is taken to mean that the company has no sales documents, and the empty date
// is shown; otherwise the date of the last one is used.
void agent_credit_analysis_screen::clear_filters() {
    session_state& s = session();
    const reports::document_dates d = reports::first_and_last_dates(*s.conn, s.company, reports::report_side::sale);
    date_->set_date_text(d.min_date.trimmed().isEmpty() ? empty_date : d.max_date);
}

// Only the company goes into the agents query. The end date takes effect afterwards, in
// `show_agent`, when the buyers of the current agent are read.
reports::report_frame::calc_job agent_credit_analysis_screen::prepare_calc() {
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[company, out](db::connection& c) { *out = credit_agents(c, company); },
            [this, out] {
                // With no agent the lists stay as they were.
                if (out->record_count() == 0) return;
                agents_ = *out;
                widgets::data_grid* agents = grid(6);
                agents->bind(agents_);
                // Opened for one agent: the list stands on that agent, or on the last one.
                const QString code = handed_person_;
                // With five agents, no handed code gives row 0, while a handed code that is not
                // listed gives -1 and then row 4.
                int at = code.isEmpty() ? 0 : row_of_person(agents_, code);
                if (at < 0) at = agents->row_count() - 1;
                agents->set_current(at, agents->column_name(0));
                show_agent();
            }};
}

// Reads the current agent's buyers up to the date, shows them in grid 1 and writes two computed
// amounts back into the agent's row. Only the current row is computed, so the amounts of an agent
// are worked out when the list reaches him.
void agent_credit_analysis_screen::show_agent() {
    widgets::data_grid* agents = grid(6);
    const int row = agents->current_row();
    if (agents->row_count() == 0 || row < 0) return;
    session_state& s = session();
    const QString agent = agents->source().value_at(row, u"person"_s).toString().trimmed();
    const std::vector<agent_customer_credit> credits = agent_customer_credits(*s.conn, s.company, agent, date_->date_text());
    widgets::data_grid* buyers = grid(1);
    reload_layout(1);
    buyers->bind(credit_analysis_rows(credits));
    // The agent's used credit is what the ceilings of his buyers have lost.
    core::money ceilings, left;
    // With buyers' ceilings of 1,000 and 500 and remainders of 300 and -100, the sums are 1,500
    // and 200, so 1,300 is used; an agent whose own credit is 2,000 has 700 left. An overdrawn
    // buyer therefore raises the used amount beyond his ceiling.
    for (const agent_customer_credit& c : credits) {
        ceilings += c.atabar;
        left += c.remaining();
    }
    // A credit that cannot be read as money counts as zero, so the remainder then becomes the
    // negative of the used amount.
    const core::money own = core::money::from_db(agents->source().value_at(row, u"atabar"_s)).value_or(core::money());
    const core::money used = ceilings - left;
    agents->set_text(row, u"sum_factor"_s, QString::number(used.rials()));
    agents->set_text(row, u"sum_mandeh"_s, QString::number((own - used).rials()));
}

QString agent_credit_analysis_screen::open_person() { return open_person_card(this, grid(6)); }

// Makes both screens available by name and registers the buyer screen's six print layouts. The key
// is the person's code; an invalid or empty variant becomes an empty string, and the screen opens
// without calculating.
void register_credit_analysis_screens() {
    screen_registry::add_keyed(u"sale_atabar_person"_s, [](QWidget* p, const QVariant& person) {
        return new buyer_credit_analysis_screen(current_session(), p, person.toString());
    });
    screen_registry::add_keyed(u"sale_atabar_person_sale"_s, [](QWidget* p, const QVariant& person) {
        return new agent_credit_analysis_screen(current_session(), p, person.toString());
    });
    // These pairs repeat the table in `buyer_credit_analysis_document`, which looks the layout up
    // again by grid number, so both have to be changed together. Grid 3, the letters, has no
    // layout.
    for (const auto& [number, layout] :
         std::vector<std::pair<int, QString>>{{1, u"sale_atabar_PERSON_rep"_s}, {2, u"sale_atabar_person2_rep"_s},
                                              {4, u"sale_atabar_person4_rep"_s}, {5, u"sale_atabar_person5_rep"_s},
                                              {6, u"sale_atabar_person6_rep"_s}, {7, u"sale_atabar_person7_rep"_s}}) {
        // Plain copies of the loop's values, which the print function stores for itself: it is
        // called long after the temporary vector has gone.
        const int n = number;
        const QString name = layout;
        print_layouts::add(name, [n, name](QWidget* w) {
            auto* screen = qobject_cast<buyer_credit_analysis_screen*>(w);
            // Does nothing when the window is not the buyer screen, the agent screen included, or
            // when the grid to print has no rows.
            if (!screen || screen->grid(n)->row_count() == 0) return;
            guarded(screen, name, [&] {
                QString message;
                auto* preview = new report::report_preview(buyer_credit_analysis_document(*screen, n, &message));
                // The loading message is shown before the preview opens. The preview has no parent
                // and deletes itself when it is closed.
                if (!message.isEmpty()) active_prompts().notice(screen, message);
                preview->setAttribute(Qt::WA_DeleteOnClose);
                preview->setObjectName(name);
                show_form(preview);
            });
        });
    }
}

}  // namespace salesmgmt

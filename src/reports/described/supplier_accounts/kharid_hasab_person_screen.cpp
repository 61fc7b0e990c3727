/*
 * Shows what is owed to and by suppliers up to a date as a chain of lists: the supplier row
 * decides the invoices, and the invoice row decides the returns and the treasury items. A
 * calculation reads the supplier summary in a job and then shows it, which refills the chain;
 * moving a row refills the lists below it directly on the session's connection. The supplier to
 * come back to is held across calculations, whether it was selected in the list or named by
 * another screen. The buttons open the document or person behind the current row.
 */
#include "reports/described/supplier_accounts/kharid_hasab_person_screen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/print_layouts.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/treasury_document_link.h"
#include "library/show_form.h"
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
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// A loss (negative balance) row in red and the named zero cells empty.
void account_look(widgets::data_grid* g, const QString& balance, const QStringList& empty_zero) {
    // The sign is read from the stored text of the balance column, so "-1500" turns the cells of
    // its row red. An empty balance name switches the red rule off, as the treasury list does.
    g->set_row_look([g, balance, empty_zero](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (!balance.isEmpty() && g->source().text_at(row, balance).startsWith(u'-'))
            look.fore = QColor(255, 0, 0);
        // The test is on the stored value, not on the formatted text, and the bound row keeps its
        // zero.
        if (empty_zero.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

}  // namespace

// The widgets and grids come first, then the saved layouts and starting values, and the
// calculation last, because it reads them. A supplier handed in here survives the first
// calculation although handed_since_ is still false: the supplier list is empty then, so no
// selected row replaces it.
kharid_hasab_person_screen::kharid_hasab_person_screen(session_state& s, QWidget* parent, const QString& handed)
    : report_frame(s, u"kharid_hasab_person"_s, u"حسابداري اشخاص & خريد"_s, parent), handed_person_(handed) {
    // clear_filters does nothing on this screen, so its button is not offered.
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    checked_dates(this, {date_});
    std::tie(with_sanad_, new_year_) = add_document_boxes();
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"تا تاريخ"_s, page));
    top->addWidget(date_);
    top->addSpacing(20);
    top->addWidget(with_sanad_);
    top->addWidget(new_year_);
    top->addStretch();
    g->addLayout(top, 0, 0, 1, 2);

    const QString a = u"###,###"_s;
    // Builds a new vector at each call: the supplier and the invoice lists start with the same six
    // amounts and then append their own columns.
    auto amounts = [&] {
        return std::vector<widgets::grid_column>{report_column(u"sum_mandeh"_s, u"مانده"_s, 110, a),
                                                 report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, a),
                                                 report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, a),
                                                 report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, a),
                                                 report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 100, a),
                                                 report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, a)};
    };
    std::vector<widgets::grid_column> suppliers = amounts();
    suppliers.push_back(report_column(u"person_name"_s, u"نام فروشنده"_s, 220));
    suppliers.push_back(report_column(u"person"_s, u"کد فروشنده"_s, 90));
    // The supplier list stands under the date, the lower lists on the tabs.
    widgets::data_grid* g1 = add_grid(1, QString(), std::move(suppliers));
    // Pairs a summed column with the name of its total. The last pair differs, sum_amount_f being
    // shown under sum_factor, and show_summary must set the totals by these same names.
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_menus"_s, u"sum_menus"_s},
                                        {u"sum_return"_s, u"sum_return"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(g1, column, label);
    account_look(g1, u"sum_mandeh"_s, {u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s, u"sum_return"_s});
    add_letter_list(g1, [this](const QString& letter) { filter_letter(letter); });
    std::vector<widgets::grid_column> invoices = amounts();
    for (auto c : {report_column(u"person_name"_s, u"نام فروشنده"_s, 220), report_column(u"date"_s, u"تاريخ"_s, 85),
                   report_column(u"factor"_s, u"فاكتور"_s, 75), report_column(u"serial"_s, u"سريال"_s, 70),
                   report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)})
        invoices.push_back(c);
    // The grid numbers 2, 4 and 5 are keys used again for layouts and for filling the lists, so a
    // new list must not shift them.
    widgets::data_grid* g2 = add_grid(2, u"فاکتورهاي خريد "_s, std::move(invoices));
    // A zero balance is blanked here, while the supplier list above leaves it in sight.
    account_look(g2, u"sum_mandeh"_s, {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s, u"sum_return"_s});
    add_grid(
        4, u"فاکتورهاي مرجوعي"_s,
        {report_column(u"year_sanad"_s, u"سال سند"_s, 60), report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, a),
         report_column(u"person_name"_s, u"نام فروشنده"_s, 200), report_column(u"old_year"_s, u"سال گذشته"_s, 70),
         report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"factor"_s, u"فاكتور"_s, 75),
         report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)});
    widgets::data_grid* g5 = add_grid(
        5, u"دريافت و پرداخت"_s,
        {report_column(u"year_sanad"_s, u"سال سند"_s, 60), report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, a),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, a), report_column(u"babat"_s, u"بابت"_s, 160),
         report_column(u"situation_name"_s, u"وضعيت"_s, 110), report_column(u"bank_name"_s, u"حساب"_s, 160),
         report_column(u"resead_date"_s, u"سر رسيد"_s, 85), report_column(u"date"_s, u"تاريخ"_s, 85),
         report_column(u"no"_s, u"نوع"_s, 60), report_column(u"serial"_s, u"سريال"_s, 70),
         report_column(u"no_kharid_zavlin"_s, u"مرجوعي"_s, 60), report_column(u"year"_s, u"سال قبل"_s, 60),
         report_column(u"kharid_sanad"_s, u"سريال خريد"_s, 80)});
    account_look(g5, {}, {u"sum_res"_s, u"sum_pay"_s});
    // A move in the supplier list refills all three lower lists, since show_invoices goes on to
    // the details; a move in the invoice list refills the returns and the treasury items alone.
    follow_rows(this, g1, [this] {
        handed_since_ = false;  // the supplier chosen in the list comes before one named earlier
        show_invoices();
    });
    follow_rows(this, g2, [this] { show_invoice_details(); });

    auto* invoice = add_open_button(u"فاكتور خريد"_s, {"ImageList1", 13});
    // Drops the click connections the button already has, so that a click runs just the handler
    // connected next. The two buttons below are treated the same way.
    disconnect(invoice, &QPushButton::clicked, nullptr, nullptr);
    connect(invoice, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_invoice(); }); });
    auto* treasury = add_open_button(u"اسناد دريافت و پرداخت"_s, {"ImageList1", 19});
    treasury->setObjectName(u"m_sanad_nagad"_s);
    disconnect(treasury, &QPushButton::clicked, nullptr, nullptr);
    connect(treasury, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad_nagad"_s, [this] { open_treasury(); }); });
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    // The date and the supplier list stand above the tabs of the lower lists; the invoice and
    // treasury buttons act on the tab in front: they stand in sight on every tab.
    filters_above_tabs(1);
    buttons_under_tabs();
    // A calculation gives the suppliers their saved layout again; the lower lists take theirs as
    // each is read.
    keep_layouts_at_run({2, 4, 5});

    guarded(this, u"load"_s, [this] {
        load_layouts();
        // The tick names the year it would add: in fiscal year 1403 its text ends in 1404.
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(session().fiscal_year + 1));
        date_->set_date_text(session().today);
    });
    // Has to stay last: the preparation reads the date box, the ticks and the supplier grid made
    // above.
    calculate();
}

// Reads the boxes at the moment of the call. The calculation takes its copy before the job starts,
// so the job itself needs no widget.
supplier_options kharid_hasab_person_screen::options() const {
    supplier_options o;
    o.date_to = date_->date_text();
    o.with_notes = with_sanad_->isChecked();
    return o;
}

// Follows with_next_year_, the choice of the last finished calculation, and not the tick as it
// stands, so the lower lists cover the same years as the suppliers above them. Null means no next
// year, either not asked for or without a database. The caller owns the connection, which closes
// when the caller's scope ends.
std::unique_ptr<db::connection> kharid_hasab_person_screen::next_year() const {
    if (!with_next_year_) return nullptr;
    const auto params = next_year_database(session());
    return params ? db::connection::open(*params) : nullptr;
}

// Returns two steps: the first reads the summary on the connection it is given, the second puts it
// on the screen. An empty job is returned when next_year_if_asked answers false, and the
// remembered supplier is then left untouched.
report_frame::calc_job kharid_hasab_person_screen::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    if (!next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    // A new calculation comes back to the supplier selected in the list, or comes up on the one
    // another screen named since.
    if (widgets::data_grid* g = grid(1); !handed_since_ && g->row_count() > 0 && g->current_row() >= 0)
        handed_person_ = g->source().text_at(g->current_row(), u"person"_s).trimmed();
    // The name from another screen counts for one calculation. After it the selected row decides
    // again, until show_key sets the flag anew.
    handed_since_ = false;
    const supplier_options o = options();
    const int company = s.company;
    const bool with_next = next.has_value();
    // Shared by both steps, so the result outlives the reading step and can be kept by the screen
    // without copying it.
    auto out = std::make_shared<supplier_summary>();
    return {[o, company, next, out](db::connection& c) {
                // Opened within the job that uses it and closed when the job ends. The pointer
                // stays null without a next year.
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = run_supplier_summary(c, company, o, other.get());
            },
            [this, out, with_next] {
                // Must be set before show_summary, which goes on to the invoices and there asks
                // next_year() whether to open the other database.
                with_next_year_ = with_next;
                show_summary(out);
            }};
}

// Keeps the full summary for the letter filter, fills the list and its totals, then picks the
// supplier whose lower lists are read.
void kharid_hasab_person_screen::show_summary(std::shared_ptr<supplier_summary> r) {
    summary_ = r;
    widgets::data_grid* g = grid(1);
    g->bind(r->rows);
    const supplier_totals& t = r->totals;
    for (const auto& [label, value] : {std::pair{u"sum_mandeh"_s, t.mandeh}, {u"sum_res"_s, t.res}, {u"sum_pay"_s, t.pay},
                                       {u"sum_menus"_s, t.menus}, {u"sum_return"_s, t.returned}, {u"sum_factor"_s, t.factor}})
        set_total(label, value, u"###,###"_s);
    // The supplier handed over by another screen (or chosen before) comes first.
    const QString wanted = handed_person_.trimmed();
    // The first row stands when nothing matches. A wanted text that is empty or not a number
    // converts to 0 and skips the search. With suppliers "7" and "12" and "12" wanted, row becomes
    // 1.
    int row = 0;
    if (wanted.toLongLong() != 0)
        for (int i = 0; i < r->rows.record_count(); ++i)
            if (r->rows.text_at(i, u"person"_s) == wanted) {
                row = i;
                break;
            }
    if (r->rows.record_count() > 0) {
        g->set_current(row, u"person_name"_s);
        show_invoices();
    } else {
        // No supplier as of this date: the lower lists held the figures of the calculation before.
        for (int k : {2, 4, 5}) grid(k)->bind(db::row_set());
    }
}

// Notes the name without starting a calculation. The flag keeps prepare_calc from replacing the
// name with the selected row; choosing a supplier in the list clears it again.
void kharid_hasab_person_screen::show_key(const QVariant& person) {
    handed_person_ = person.toString().trimmed();
    handed_since_ = true;
}

namespace {

// The busy pointer while a lower list is read on the screen's thread; a calculation under way
// keeps its own.
struct lower_list_busy {
    // Decided once at construction and reused by the destructor, so begin_busy and end_busy stay
    // paired even if the running state changes in between.
    bool mine;
    explicit lower_list_busy(bool running) : mine(!running) {
        if (mine) begin_busy();
    }
    ~lower_list_busy() {
        if (mine) end_busy();
    }
    // A copy would call end_busy a second time for one begin_busy.
    lower_list_busy(const lower_list_busy&) = delete;
    lower_list_busy& operator=(const lower_list_busy&) = delete;
};

}  // namespace

// Filters the kept summary and not the rows now in the grid, so going from one letter to another
// does not narrow an already narrowed list. The totals are left at those of the whole summary.
// Nothing happens before the first result or when it has no suppliers.
void kharid_hasab_person_screen::filter_letter(const QString& letter) {
    if (!summary_ || summary_->rows.record_count() == 0) return;
    grid(1)->bind(rows_with_letter(summary_->rows, letter, true));
}

void kharid_hasab_person_screen::show_invoices() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0) return;  // a letter naming no supplier leaves the lists below as they are
    // With no current row the first supplier is used: -1 becomes 0.
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    const lower_list_busy busy(running());
    auto next = next_year();
    // Each list comes in its saved layout.
    reload_layout(2);
    grid(2)->bind(run_supplier_invoices(*s.conn, s.company, g->source().text_at(row, u"person"_s), options(),
                                        next.get()));
    if (grid(2)->row_count() > 0) grid(2)->set_current(0, u"factor"_s);
    // Called for an empty invoice list too, since it is what then empties the returns and treasury
    // lists left from the supplier before.
    show_invoice_details();
}

void kharid_hasab_person_screen::show_invoice_details() {
    widgets::data_grid* g = grid(2);
    // Without an invoice there is nothing to look up, and the old rows would seem to belong to the
    // new supplier.
    if (g->row_count() == 0) {
        grid(4)->bind(db::row_set());
        grid(5)->bind(db::row_set());
        return;
    }
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    const lower_list_busy busy(running());
    auto next = next_year();
    reload_layout(4);
    reload_layout(5);
    // The two lists find the invoice by different keys: the returns by supplier and invoice
    // number, the treasury items by the invoice's serial. Both come from the invoice row, not from
    // the supplier list.
    grid(4)->bind(run_supplier_returns(*s.conn, s.company, g->source().text_at(row, u"person"_s),
                                       g->source().text_at(row, u"factor"_s), options(), s.fiscal_year,
                                       next.get()));
    grid(5)->bind(run_supplier_treasury(*s.conn, s.company, g->source().value_at(row, u"serial"_s).toLongLong(), options(),
                                        s.fiscal_year, next.get()));
}

// Returns the name of the screen it opened, or an empty string when nothing opened.
QString kharid_hasab_person_screen::open_invoice() {
    const int tab = tabs()->currentIndex();
    // The invoice tab opens the invoice, the returns tab a return of this year.
    if (tabs()->widget(tab) == grid(2)->parentWidget()) {
        // The tab is recognised by the page its grid stands on and not by its position, so the
        // order of the tabs can change. The grid must remain a direct child of its page for this.
        widgets::data_grid* g = grid(2);
        if (g->row_count() == 0) return {};
        if (!session().has_right(u"MENU_KHARID_SANAD"_s)) return {};
        const qint64 serial = g->source().value_at(std::max(g->current_row(), 0), u"serial"_s).toLongLong();
        return open_report_screen(this, u"kharid_sanad_view"_s, u"فاكتور خريد"_s, serial) ? u"kharid_sanad_view"_s
                                                                                       : QString();
    }
    if (tabs()->widget(tab) == grid(4)->parentWidget()) {
        widgets::data_grid* g = grid(4);
        if (g->row_count() == 0) return {};
        const int row = std::max(g->current_row(), 0);
        // A return may come from another year's documents, and its serial is looked up in the
        // session's year. With the session in 1403, a row of 1404 opens nothing.
        if (g->source().value_at(row, u"year_sanad"_s).toInt() != session().fiscal_year) return {};
        if (!session().has_right(u"MENU_KHARID_RETURN"_s)) return {};
        const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
        return open_report_screen(this, u"kharid_return_view"_s, u"مرجوع فاكتور خريد"_s, serial)
                   ? u"kharid_return_view"_s
                   : QString();
    }
    // With the treasury tab in front there is no invoice to open.
    return {};
}

// Acts on the treasury list whichever tab is in front, and refuses rows of another fiscal year as
// open_invoice does for returns.
QString kharid_hasab_person_screen::open_treasury() {
    widgets::data_grid* g = grid(5);
    if (g->row_count() == 0) return {};
    const int row = std::max(g->current_row(), 0);
    if (g->source().value_at(row, u"year_sanad"_s).toInt() != session().fiscal_year) return {};
    const int kind = g->source().value_at(row, u"no_sanad"_s).toInt();
    const QString no = g->source().text_at(row, u"no"_s).trimmed();
    // The word for cheque is accepted with the Arabic and with the Persian letter kaf, which look
    // alike but compare as different.
    const bool cash = no == u"نقد"_s, cheque = no == u"چك"_s || no == u"چک"_s;
    if (!cash && !cheque) return {};
    // The stored kind gives the direction alone; the word in "no" decides between cash and cheque.
    // A cash row of kind 3 is a receipt and opens as 1, a cheque row of kind 2 is a payment and
    // opens as 4.
    const bool receipt = kind == 1 || kind == 3;
    if (kind < 1 || kind > 4) return {};
    // The document kind of the screen: 1 cash receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment.
    const int screen_kind = cash ? (receipt ? 1 : 2) : (receipt ? 3 : 4);
    return ::open_treasury_document(this, session(), screen_kind, g->source().value_at(row, u"serial"_s).toLongLong());
}

// Works from the supplier list whichever tab is in front, taking the first row when none is
// current.
QString kharid_hasab_person_screen::open_person() {
    return open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

}  // namespace reports

ZAVLIN_DESCRIBED(supplier_accounts) {
    using namespace reports;
    // Ties the printout to this screen's name and to the grid name it is offered for.
    print_layouts::add({u"KHARID_hasab_PERSON_rep"_s,
                        [](QWidget* w) { show_report_layout(w, u"KHARID_hasab_PERSON_rep"_s, u"kharid_hasab_PERSON"_s, {}, u" & خريد "_s); },
                        u"kharid_hasab_person"_s, u"SSDBGrid1"_s});
    // The key is passed on as text and becomes the supplier the first calculation comes up on. The
    // session is asked for when the screen is opened, not at registration.
    screen_registry::add_keyed(u"kharid_hasab_person"_s, [](QWidget* p, const QVariant& person) {
        return new kharid_hasab_person_screen(current_session(), p, person.toString());
    });
}

/*
 * Shows a chain of lists in which each grid's current row decides what the next one loads: buyers,
 * then one buyer's invoices, then one invoice's returns and treasury documents. The constructor
 * builds filters, grids and buttons and ends by starting the first calculation. A calculation is
 * split into a query part and a display part, which pass their data through a shared `result`; the
 * unfiltered buyers and the next-year flag are then kept for the letter filter and the lower
 * lists. The lower lists are queried on demand, each time with the options read from the filters
 * at that moment.
 */
#include "accounting/person_accounts_screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "accounting/person_accounts_query.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/treasury_document_link.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/next_year_database.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "sales/sale_sanad.h"

using namespace Qt::StringLiterals;

namespace accounting {

// Carries the calculation's output from the query part to the display part of the job built in
// `prepare_calc`.
struct person_accounts_screen::result {
    db::row_set buyers;
    // Whether the next year's database took part in this calculation; `show_result` copies it to
    // `with_next_year_`, so the lower lists follow the buyers on show and not a box ticked since.
    bool with_next = false;
};

namespace {

// One pattern for the grid cells and the totals, so an amount reads the same in both places.
const QString amount = u"###,###"_s;

using reports::report_column;

// The six amounts that open both the buyers and the invoices grid. The keys must match the column
// names of `person_accounts` and `person_invoices`; each caller appends its own descriptive
// columns after them.
std::vector<widgets::grid_column> amount_columns() {
    return {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
            report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, amount),
            report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, amount),
            report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, amount),
            report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 100, amount),
            report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, amount)};
}

// Goes through text, so an integer, a decimal or a string amount is judged alike. Null and text
// that is not a number also count as zero, which is why it is applied to amount columns only.
bool zero(const QVariant& v) { return v.isNull() || v.toString().toDouble() == 0; }

// A row whose balance is negative is red in every column; the named columns show a zero empty.
void account_look(widgets::data_grid* g, bool balance, const QStringList& empty_zero) {
    // The look is worked out from the row set behind the grid, not from the displayed text. The
    // bound and range checks come before any value is read, because a cell may be asked for while
    // the list is empty or being replaced. A balance of −5 turns the row red; a balance of 0
    // leaves the colour alone and only empties the cell.
    g->set_row_look([g, balance, empty_zero](int row, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = g->source();
        if (!g->bound() || row < 0 || row >= rows.record_count()) return;
        if (balance && rows.value_at(row, u"sum_mandeh"_s).toLongLong() < 0) look.fore = QColor(255, 0, 0);
        if (empty_zero.contains(column) && zero(rows.value_at(row, column))) look.text.clear();
    });
}

// Adds in 64-bit integers, so large sums keep every digit where a double would round. A null cell
// adds 0 and an empty list gives 0.
qint64 sum_of(const db::row_set& rows, const QString& column) {
    qint64 s = 0;
    for (int i = 0; i < rows.record_count(); ++i) s += rows.value_at(i, column).toLongLong();
    return s;
}

}  // namespace

person_accounts_screen::person_accounts_screen(session_state& s, QWidget* parent, const QString& handed)
    : report_frame(s, u"sale_hasab_person"_s, u"حسابداري اشخاص & فروش"_s, parent), handed_person_(handed) {
    // `clear_filters` does nothing on this screen, so its button is not offered.
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    reports::checked_dates(this, {date_});
    auto* label13 = new QLabel(u"تا تاريخ"_s, page);
    label13->setObjectName(u"Label13"_s);
    // The pair comes back in a fixed order: the cheques box first, then the next-year box that
    // carries the caption. In fiscal year 1402 the caption names 1403.
    std::tie(with_sanad_, new_year_) =
        add_document_boxes(u"با اسناد سال مالي "_s + QString::number(s.fiscal_year + 1));
    // The contract and project filters, offered when the program folder holds the marker file.
    auto* contract_panel = new QWidget(page);
    contract_panel->setObjectName(u"SSPanel4"_s);
    auto* cp = new QHBoxLayout(contract_panel);
    cp->setContentsMargins(0, 0, 0, 0);
    // The final contracts with their subject, party and date; the number is the filter.
    contract_ = widgets::lookup_box(contract_panel, u"gharar_list1"_s, 140);
    contract_->set_columns({report_column(u"mozoh"_s, u"موضوع"_s, 160),
                            report_column(u"person_name"_s, u"نام طرف قرارداد"_s, 160),
                            report_column(u"date"_s, u"تاريخ"_s, 80), report_column(u"number"_s, u"شماره قرارداد"_s, 90)});
    // The number is what the box displays, and `options` reads the filter from the displayed text;
    // another display column would send a subject or a name as the contract number.
    contract_->set_display_column(u"number"_s);
    cp->addWidget(contract_);
    auto* project_panel = new QWidget(page);
    project_panel->setObjectName(u"SSPanel5"_s);
    auto* pp = new QHBoxLayout(project_panel);
    pp->setContentsMargins(0, 0, 0, 0);
    auto* project = new widgets::lookup_combo(project_panel);
    project->setObjectName(u"projeh_list"_s);
    project->setMinimumWidth(180);
    // Kept as a plain `QComboBox`; `options` casts it back to `lookup_combo` to reach its position
    // and value.
    project_ = project;
    pp->addWidget(project);
    // Looked up once, when the screen is built. Both boxes exist even when hidden, so `options`
    // can read them without a check and finds them empty.
    const bool offered = QFile::exists(QDir(s.program_folder).filePath(u"quvan.txt"_s));
    contract_panel->setVisible(offered);
    project_panel->setVisible(offered);
    auto* top = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{label13, date_, with_sanad_, new_year_, contract_panel, project_panel})
        top->addWidget(w);
    top->addStretch(1);
    g->addLayout(top, 0, 0, 1, -1);

    std::vector<widgets::grid_column> buyers = amount_columns();
    buyers.push_back(report_column(u"person_name"_s, u"نام خريدار"_s, 240));
    buyers.push_back(report_column(u"person"_s, u"كد خريدار"_s, 90));
    widgets::data_grid* g1 = add_grid(1, {}, std::move(buyers));
    // Each pair is a column and the name of its total. They differ once: `sum_amount_f` is
    // totalled under `sum_factor`, and `show_result` must use that name when it sets the total.
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_menus"_s, u"sum_menus"_s},
                                        {u"sum_return"_s, u"sum_return"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(g1, column, label);
    // `sum_amount_f` is left out of the emptied columns, so an invoice total of zero is still
    // printed as a number.
    account_look(g1, true, {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s, u"sum_return"_s});
    // The argument is not needed: `apply_letter` reads the letter from the list's current row
    // itself, so it gives the same result when `show_result` calls it.
    letters_ = add_letter_list(g1, [this](const QString&) { apply_letter(); });
    letters_->set_current(0, u"letter"_s);

    std::vector<widgets::grid_column> invoices = amount_columns();
    for (auto c :
         {report_column(u"person_name"_s, u"نام خريدار"_s, 200), report_column(u"date"_s, u"تاريخ"_s, 85),
          report_column(u"factor"_s, u"فاكتور"_s, 75), report_column(u"money_ok"_s, QString(), 60),
          report_column(u"serial"_s, u"سريال"_s, 70), report_column(u"date_pool"_s, u"تاريخ تسويه"_s, 85)})
        invoices.push_back(c);
    widgets::data_grid* g2 = add_grid(2, u"فاکتورهاي فروش"_s, std::move(invoices));
    account_look(g2, true, {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s, u"sum_return"_s});
    // The grid numbers matter beyond this constructor: 1 buyers, 2 invoices, 4 returns and 5
    // treasury documents are addressed by number in every method below.
    add_grid(4, u" فاکتورهاي مرجوعي"_s,
             {report_column(u"year_sanad"_s, u"سال سند"_s, 60),
              report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 115, amount),
              report_column(u"person_name"_s, u"نام خريدار"_s, 220), report_column(u"old_year"_s, u"سال گذشته"_s, 70),
              report_column(u"factor"_s, u"فاكتور"_s, 75), report_column(u"money_ok"_s, QString(), 60),
              // Carried for the invoice button, not shown.
              report_column(u"serial"_s, u"سريال"_s, 70, {}, false)});
    // `open_treasury` also needs `no_sanad`, which has no column here; it is read from the row set
    // behind the grid, so it must stay in the result of `invoice_treasury`.
    widgets::data_grid* g5 = add_grid(
        5, u"دريافت و پرداخت"_s,
        {report_column(u"year_sanad"_s, u"سال سند"_s, 60), report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, amount),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, amount), report_column(u"babat"_s, u"بابت"_s, 160),
         report_column(u"situation_name"_s, u"وضعيت"_s, 110), report_column(u"bank_name"_s, u"حساب"_s, 170),
         report_column(u"resead_date"_s, u"سر رسيد"_s, 85), report_column(u"date"_s, u"تاريخ"_s, 85),
         report_column(u"no"_s, u"نوع"_s, 60), report_column(u"serial"_s, u"سريال"_s, 70),
         report_column(u"no_kharid_zavlin"_s, u"مرجوعي"_s, 60), report_column(u"year"_s, u"سال قبل"_s, 60),
         report_column(u"zavlin_sanad"_s, u"فاکتور فروش"_s, 80)});
    // These rows carry no `sum_mandeh`, so the red balance rule is switched off. A link is usually
    // a receipt or a payment, and the side that is zero stays empty.
    account_look(g5, false, {u"sum_res"_s, u"sum_pay"_s});

    // The signal also comes when only the column changes. Comparing the old row with the current
    // one keeps a sideways move within a buyer from running the queries again.
    connect(g1, &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        if (grid(1)->current_row() != old_row) guarded(this, u"SSDBGrid1"_s, [this] { show_invoices(); });
    });
    connect(g2, &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        if (grid(2)->current_row() != old_row) guarded(this, u"SSDBGrid2"_s, [this] { show_invoice_details(); });
    });
    // A grid of one row raises no row change: a click fills what depends on it.
    connect(g1, &QAbstractItemView::clicked, this, [this] {
        if (grid(1)->row_count() == 1) guarded(this, u"SSDBGrid1"_s, [this] { show_invoices(); });
    });
    connect(g2, &QAbstractItemView::clicked, this, [this] {
        if (grid(2)->row_count() == 1) guarded(this, u"SSDBGrid2"_s, [this] { show_invoice_details(); });
    });

    // Adds an open button and replaces its click handler: whatever `add_open_button` connected is
    // dropped first, otherwise one click could act twice. The name serves both as the object name
    // and as the label given to `guarded`.
    auto button = [this](const QString& name, const QString& caption, QString (person_accounts_screen::*f)(), int picture) {
        auto* b = add_open_button(caption, {"ImageList1", picture});
        b->setObjectName(name);
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
        connect(b, &QPushButton::clicked, this, [this, name, f] { guarded(this, name, [this, f] { (this->*f)(); }); });
    };
    button(u"m_sanad"_s, u"فاكتور فروش"_s, &person_accounts_screen::open_invoice, 12);
    button(u"m_sanad_nagad"_s, u"اسناد دريافت و پرداخت"_s, &person_accounts_screen::open_treasury, 19);
    button(u"m_person"_s, u"اشخاص"_s, &person_accounts_screen::open_person, 14);
    // In sight on every tab: the invoice button opens the current row of the invoices or the
    // returns tab. The buyers stand above the tabs, beside the invoices of the one chosen.
    buttons_under_tabs();
    filters_above_tabs(1);

    // Without a connection the date is still set and the lookups stay empty.
    guarded(this, u"load"_s, [this, &s, project] {
        load_layouts();
        date_->set_date_text(s.today.isEmpty() ? u"    /  /  "_s : s.today);
        if (s.conn) {
            bind_lookup(project, lists_, s, u"list_projeh"_s);
            project->set_columns({report_column(u"projeh_code"_s, u"پروژه"_s, 70),
                                  report_column(u"projeh_name"_s, u"نام"_s, 200)});
            // A combo box that receives rows may stand on the first one. Index −1 leaves no
            // project chosen; otherwise the first calculation would be limited to a project nobody
            // picked. The contract box below is cleared for the same reason.
            project->setCurrentIndex(-1);
            contract_->set_rows(reports::final_contracts(*s.conn, s.company));
            contract_->setCurrentIndex(-1);
        }
    });
    // An unknown project keeps the focus without a word; an unknown contract is named.
    require_in_list(project, this, {}, {}, true);
    require_in_list(contract_, this);
    // Comes last because `prepare_calc` reads the date, the boxes and the lookups, which are
    // filled just above.
    calculate();
}

void person_accounts_screen::showEvent(QShowEvent* e) {
    report_frame::showEvent(e);
    activated_ = true;
}

// Opens a new connection at each call, owned by the caller and closed when its pointer goes out of
// scope. Null means that only this year is read, either because the calculation did not include
// the next year or because its database is not found.
std::unique_ptr<db::connection> person_accounts_screen::next_year() const {
    if (!with_next_year_) return nullptr;
    const auto params = reports::next_year_database(session());
    return params ? db::connection::open(*params) : nullptr;
}

person_account_options person_accounts_screen::options() const {
    person_account_options o;
    o.date = date_->date_text();
    o.with_sanad = with_sanad_->isChecked();
    // The project counts only when the box has text and stands on a row of its list; text that
    // matches no row, or a row left behind an emptied box, gives no filter.
    if (auto* p = qobject_cast<widgets::lookup_combo*>(project_); p && !p->currentText().trimmed().isEmpty() && p->position() >= 0)
        o.project = p->value().toString().trimmed();
    // The contract is taken as displayed, without asking for a list position. Empty text means no
    // contract filter.
    o.contract = contract_->currentText().trimmed();
    return o;
}

reports::report_frame::calc_job person_accounts_screen::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    // False ends the attempt with an empty job, so nothing is queried and the lists on show stay
    // as they are.
    if (!reports::next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    const person_account_options o = options();
    const int company = s.company;
    // Shared by both lambdas of the job, so it lives until the display part has run, however long
    // after this method returns.
    auto out = std::make_shared<result>();
    out->with_next = next.has_value();
    // The query part captures copies and touches no widget; everything it needs from the screen
    // was read above. It uses the connection handed to it and opens the next year's database
    // itself, closing it when the part ends.
    return {[o, company, next, out](db::connection& c) {
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                out->buyers = person_accounts(c, company, o, other.get());
            },
            [this, out] { show_result(*out); }};
}

void person_accounts_screen::show_result(const result& r) {
    // Set before the lists are filled, because `show_invoices` and `next_year` depend on it.
    with_next_year_ = r.with_next;
    // The full list is kept so that changing the letter needs no new query.
    buyers_ = r.buyers;
    const qint64 factor = sum_of(r.buyers, u"sum_amount_f"_s), res = sum_of(r.buyers, u"sum_res"_s),
                 pay = sum_of(r.buyers, u"sum_pay"_s), menus = sum_of(r.buyers, u"sum_menus"_s),
                 ret = sum_of(r.buyers, u"sum_return"_s);
    // The balance is derived from the column totals by the same rule as each row. With invoices
    // 1000, received 600, paid 50, returned 100 and deductions 20 it is 1000 − 600 + 50 − 100 − 20
    // = 330. The totals cover every buyer and do not change with the letter.
    set_total(u"sum_mandeh"_s, QString::number(factor - res + pay - ret - menus), amount);
    set_total(u"sum_factor"_s, QString::number(factor), amount);
    set_total(u"sum_res"_s, QString::number(res), amount);
    set_total(u"sum_pay"_s, QString::number(pay), amount);
    set_total(u"sum_menus"_s, QString::number(menus), amount);
    set_total(u"sum_return"_s, QString::number(ret), amount);
    apply_letter();
    // The buyer handed over by another screen (or left current before) comes first.
    widgets::data_grid* g = grid(1);
    // An empty, zero or non-numeric code means no particular buyer. The search runs over the rows
    // left by the letter filter; if the buyer is not among them, the first row is taken.
    const QString wanted = handed_person_.trimmed();
    int row = 0;
    if (wanted.toLongLong() != 0)
        for (int i = 0; i < g->source().record_count(); ++i)
            if (g->source().value_at(i, u"person"_s).toString().trimmed() == wanted) {
                row = i;
                break;
            }
    if (g->row_count() > 0) g->set_current(row, u"person_name"_s);
    // Called directly because making a row current raises no change when it already was current,
    // and because an empty list must clear the lower grids.
    show_invoices();
}

void person_accounts_screen::apply_letter() {
    // With no current letter the filter text is empty. Filtering starts from `buyers_` each time,
    // never from the rows already filtered, so going from one letter to another loses nobody.
    const int row = letters_->current_row();
    const QString letter = row >= 0 ? letters_->text(row, u"letter"_s) : QString();
    grid(1)->bind(reports::rows_with_letter(buyers_, letter, true));
}

void person_accounts_screen::show_invoices() {
    session_state& s = session();
    // The buyers on show include next year's amounts, but its database can no longer be found.
    // Going on would list the details without them and they would not add up to the buyer's row,
    // so the user is told and the lower lists stay as they were.
    if (with_next_year_ && !reports::next_year_database(s)) {
        active_prompts().message(this, reports::missing_year_text(s));
        return;
    }
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0) {
        // With no buyer, all three lower lists are emptied, so none keeps the documents of a buyer
        // no longer shown.
        for (int k : {2, 4, 5}) grid(k)->bind(db::row_set());
        return;
    }
    // The current row is negative when none is current; the first row is then meant. The same rule
    // is used for the other grids.
    const int row = std::max(g->current_row(), 0);
    const QString person = g->source().value_at(row, u"person"_s).toString().trimmed();
    // Remembered so that the next calculation returns to this buyer.
    handed_person_ = person;
    begin_busy();
    // Ends the busy state on every way out, including an exception thrown by a query.
    struct end_busy_at_exit {
        ~end_busy_at_exit() { end_busy(); }
    } busy;
    const person_account_options o = options();
    auto next = next_year();
    // Each list bound again shows in its saved layout.
    reload_layout(2);
    grid(2)->bind(person_invoices(*s.conn, s.company, person, o, next.get()));
    if (grid(2)->row_count() > 0) grid(2)->set_current(0, u"factor"_s);
    // Selecting the first invoice does not always raise a row change, so the details are loaded
    // here in any case; with no invoice this call empties them.
    show_invoice_details();
}

void person_accounts_screen::show_invoice_details() {
    widgets::data_grid* g = grid(2);
    // The returns and treasury documents belong to one invoice, so without an invoice both are
    // cleared.
    if (g->row_count() == 0) {
        grid(4)->bind(db::row_set());
        grid(5)->bind(db::row_set());
        return;
    }
    const int row = std::max(g->current_row(), 0);
    session_state& s = session();
    begin_busy();
    struct end_busy_at_exit {
        ~end_busy_at_exit() { end_busy(); }
    } busy;
    const person_account_options o = options();
    auto next = next_year();
    // The buyer is read from the invoice row itself, not from the buyers grid. `person` has no
    // column in grid 2 but is present in its row set.
    const QString person = g->source().value_at(row, u"person"_s).toString().trimmed();
    const QString factor = g->source().value_at(row, u"factor"_s).toString().trimmed();
    reload_layout(4);
    grid(4)->bind(invoice_returns(*s.conn, s.company, person, factor, o, s.fiscal_year, next.get()));
    reload_layout(5);
    grid(5)->bind(invoice_treasury(*s.conn, s.company, factor, o, s.fiscal_year, next.get()));
}

QString person_accounts_screen::open_invoice() {
    QWidget* tab = tabs()->currentWidget();
    // Each tab page is the direct parent of its grid, which is how the tab in front is recognised.
    // On the treasury tab the button does nothing.
    const bool returns = tab == grid(4)->parentWidget();
    if (tab != grid(2)->parentWidget() && !returns) return {};
    widgets::data_grid* g = grid(returns ? 4 : 2);
    if (g->row_count() == 0) return {};
    const int row = std::max(g->current_row(), 0);
    // A return read from the next fiscal year is not opened.
    if (returns && g->source().value_at(row, u"year_sanad"_s).toInt() != session().fiscal_year) return {};
    // Returns and invoices are covered by separate rights, so the one matching the chosen row is
    // tested before its screen is opened.
    if (!session().has_right(returns ? u"MENU_SALE_RETURN"_s : u"MENU_SALE_SANAD"_s)) return {};
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    const QString screen = returns ? u"sale_return_view"_s : u"sale_sanad_view"_s;
    return reports::open_report_screen(this, screen, returns ? u"مرجوع فاكتور فروش"_s : u"فاكتور فروش"_s, serial)
               ? screen
               : QString();
}

QString person_accounts_screen::open_treasury() {
    widgets::data_grid* g = grid(5);
    if (g->row_count() == 0) return {};
    const int row = std::max(g->current_row(), 0);
    // A row of another fiscal year is not opened: its serial belongs to that year's documents and
    // could name a different one here.
    if (g->source().value_at(row, u"year_sanad"_s).toInt() != session().fiscal_year) return {};
    const int kind = g->source().value_at(row, u"no_sanad"_s).toInt();
    const QString no = g->source().value_at(row, u"no"_s).toString().trimmed();
    // The word for cheque is accepted with both the Arabic and the Persian letter kaf, which look
    // alike but compare as different.
    const bool cash = no == u"نقد"_s, cheque = no == u"چك"_s || no == u"چک"_s;
    if ((!cash && !cheque) || kind < 1 || kind > 4) return {};
    // The row's kind gives only the direction, odd for a receipt and even for a payment; cash or
    // cheque comes from `no`. A cash row of kind 3 becomes screen kind 1, and a cheque row of kind
    // 2 becomes screen kind 4.
    const bool receipt = kind == 1 || kind == 3;
    // The screen's kind: 1 cash receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment.
    const int screen_kind = cash ? (receipt ? 1 : 2) : (receipt ? 3 : 4);
    return ::open_treasury_document(this, session(), screen_kind, g->source().value_at(row, u"serial"_s).toLongLong());
}

QString person_accounts_screen::open_person() {
    return reports::open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

void register_person_accounts_screen() {
    // The key passed by the opener is a buyer's code; it reaches the constructor as text and
    // becomes the row selected after the first calculation.
    screen_registry::add_keyed(u"sale_hasab_person"_s, [](QWidget* p, const QVariant& person) {
        return new person_accounts_screen(current_session(), p, person.toString());
    });
}

}  // namespace accounting

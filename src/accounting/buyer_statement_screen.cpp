/*
 * Shows one person's running account in three grids that are all cut from a single query result:
 * the whole statement in grid 4, its treasury rows in grid 2 and its trade rows in grid 5. The
 * calculation job fetches the persons into `persons_`, the letter list narrows them into grid 1,
 * and the row that grid stands on decides whose statement `build_statement` makes. Row changes,
 * option clicks and the two statement buttons all lead to that method. `shown_person_` and
 * `build_runs_` link the letter filter to the builds, so that filtering can keep the shown person
 * and notice a build already made.
 */
#include "accounting/buyer_statement_screen.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "accounting/buyer_statement_query.h"
#include "library/jalali_calendar.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/treasury_document_link.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/next_year_database.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

// Pattern of the grid columns and of the balance cell; the totals under the tabs are given
// patterns of their own.
const QString amount = u"###,###"_s;

using reports::report_column;

// Serves both the whole statement and the trade tab, so a change here shows in both. `serial` and
// `date1` carry the order of the statement and have no caption.
std::vector<widgets::grid_column> statement_grid_columns() {
    return {report_column(u"mandeh"_s, u"مانده"_s, 110, amount),
            report_column(u"credit"_s, u"بستانکار"_s, 110, amount),
            report_column(u"debit"_s, u"بدهکار"_s, 110, amount),
            report_column(u"takhfif"_s, u"تخفيف"_s, 80, amount),
            report_column(u"fee"_s, u"في"_s, 90, amount),
            report_column(u"quantity"_s, u"تعداد"_s, 70, amount),
            report_column(u"vahead"_s, u"واحد"_s, 60),
            report_column(u"attach"_s, u"شرح"_s, 420),
            report_column(u"date"_s, u"تاريخ"_s, 85),
            report_column(u"serial"_s, QString(), 60, {}, false),
            report_column(u"radif"_s, u"رديف"_s, 50),
            report_column(u"date1"_s, QString(), 80, {}, false)};
}

bool zero(const QVariant& v) { return v.isNull() || v.toString().toDouble() == 0; }

// Zero amounts and numbers show empty; the balance shows without sign, blue when the person owes
// and red when the company owes him.
void statement_look(widgets::data_grid* g) {
    // The grid is captured, not its rows, so the look follows each later bind without being set
    // again. The index check skips cells that have no record behind them.
    g->set_row_look([g](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = g->source();
        if (!g->bound() || r < 0 || r >= rows.record_count()) return;
        const QVariant v = rows.value_at(r, column);
        if (column == u"mandeh"_s) {
            // The sign is dropped in exact units, not through a double, so a long balance keeps
            // all its digits. A balance of -1500 has units below 0: `whole` becomes 1500 and the
            // cell is red. A zero balance also takes the red branch, but its text is empty.
            core::exact_total m, whole;
            m.add(v);
            whole.add_units(m.units() < 0 ? -m.units() : m.units());
            look.fore = m.units() > 0 ? QColor(0, 0, 255) : QColor(255, 0, 0);
            look.text = m.is_zero() ? QString() : report::format_value(QVariant(whole.decimal_text()), amount);
        } else if (zero(v) && (column == u"credit"_s || column == u"debit"_s || column == u"takhfif"_s ||
                               column == u"fee"_s || column == u"quantity"_s || column == u"radif"_s ||
                               column == u"sum_pay"_s || column == u"sum_res"_s)) {
            look.text.clear();
        }
    });
}

QString sum_text(const core::exact_total& v) { return v.decimal_text(); }

}  // namespace

buyer_statement_screen::buyer_statement_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_sorat"_s, u"گزارش دريافت و پرداخت خريداران & فروش"_s, parent) {
    clear_button()->hide();
    calc_button()->setText(u"محاسبه"_s);
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    auto* label13 = new QLabel(u"تا تاريخ"_s, page);
    label13->setObjectName(u"Label13"_s);
    // The year with a blank of its own before it.
    new_year_ = new QCheckBox(u"با اسناد سال مالي "_s + u" "_s + QString::number(s.fiscal_year + 1), page);
    new_year_->setObjectName(u"mnew_year"_s);
    by_person_ = new QCheckBox(u"بدون ارتباط مستقيم اسناد نقدينگي و فاکتورها "_s, page);
    by_person_->setObjectName(u"martabat"_s);
    with_sanad_ = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, page);
    with_sanad_->setObjectName(u"with_sanad"_s);
    only_cashed_ = new QCheckBox(u"فقط چکهاي وصول شده"_s, page);
    only_cashed_->setObjectName(u"Check_vosol"_s);
    only_cashed_->setChecked(true);
    auto* top = new QHBoxLayout;
    // The element type is spelled out because the list mixes label, date edit and check box
    // pointers, from which no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{label13, date_, new_year_, by_person_, with_sanad_, only_cashed_})
        top->addWidget(w);
    top->addStretch(1);
    g->addLayout(top, 0, 0, 1, -1);
    // The buttons stay in sight under the tabs: the document button opens the current row of the
    // treasury tab.
    add_button(u"SSDBCommand1"_s, u"صورتحساب مالي كالايي"_s, [this] { build_statement(); });
    // Runs the same build as the button before it, as one build fills all three tabs.
    add_button(u"SSDBCommand2"_s, u"صورتحساب كالايي"_s, [this] { build_statement(); });
    add_button(u"m_person"_s, u"اشخاص"_s, [this] { open_person(); }, {"ImageList1", 14});
    add_button(u"m_sanad"_s, u"سند"_s, [this] { open_treasury(); }, {"ImageList1", 12});
    buttons_under_tabs();

    // The persons beside their letters, the whole statement under them.
    widgets::data_grid* g1 = add_grid(
        1, {},
        {report_column(u"person_name"_s, u"نام خريداران"_s, 320), report_column(u"person"_s, u"كد خريداران"_s, 100)});
    letters_ = add_letter_list(g1, [this](const QString&) { apply_letter(); });
    // Should this selection reach `apply_letter`, `grids_made_` is still false and the call stops
    // after binding grid 1; grids 2, 4 and 5 are not made yet.
    letters_->set_current(0, u"letter"_s);
    g1->setMaximumWidth(560);
    g1->parentWidget()->setMaximumHeight(230);
    widgets::data_grid* g4 = add_grid(4, u"مالي و کالايي"_s, statement_grid_columns());
    add_total(g4, u"mandeh"_s, u"sum_mandeh"_s);
    add_total(g4, u"credit"_s, u"sum_credit"_s);
    add_total(g4, u"debit"_s, u"sum_debit"_s);
    statement_look(g4);

    // The rows bound here also carry `no_sanad`, which has no column but is read from the source
    // by `open_treasury`.
    widgets::data_grid* g2 =
        add_grid(2, u"فقط مالي"_s,
                 {report_column(u"sum_pay"_s, u"مبلغ پرداخت"_s, 110, amount),
                  report_column(u"sum_res"_s, u"مبلغ دريافت"_s, 110, amount),
                  report_column(u"bank_name"_s, u"حساب"_s, 200), report_column(u"situation_name"_s, u"وضعيت چك"_s, 110),
                  report_column(u"babat"_s, u"بابت"_s, 200), report_column(u"resead_date"_s, u"سررسيد"_s, 85),
                  report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"no"_s, u"نوع"_s, 60),
                  report_column(u"sanad"_s, u"سند"_s, 70), report_column(u"zavlin"_s, u"فاكتور فروش"_s, 80, {}, false),
                  report_column(u"kharid"_s, u"فاکتور خريد"_s, 80, {}, false)});
    add_total(g2, u"sum_pay"_s, u"sum_sum_pay"_s);
    add_total(g2, u"sum_res"_s, u"sum_sum_res"_s);
    statement_look(g2);
    widgets::data_grid* g5 = add_grid(5, u"فقط کالايي"_s, statement_grid_columns());
    // Labels are found by name across the whole screen, so the totals of this tab end in 1 to stay
    // apart from those of grid 4, which has the same columns.
    add_total(g5, u"mandeh"_s, u"sum_mandeh1"_s);
    add_total(g5, u"credit"_s, u"sum_credit1"_s);
    add_total(g5, u"debit"_s, u"sum_debit1"_s);
    statement_look(g5);

    // The persons, their letters, the date and the options stand above the three tabs.
    filters_above_tabs();
    // From here on `apply_letter` may use the three statement grids.
    grids_made_ = true;
    reports::checked_dates(this, {date_});
    // The result of the build is dropped: when it is false, the user has already had the message.
    auto rebuild = [this](const QString& name) { guarded(this, name, [this] { build_statement(); }); };
    // A move between columns of the same row leaves the person as he was and builds nothing.
    connect(g1, &widgets::data_grid::row_column_changed, this, [this, rebuild](int old_row, const QString&) {
        if (grid(1)->current_row() != old_row) rebuild(u"SSDBGrid1"_s);
    });
    // A list of one row raises no row change: a click builds.
    connect(g1, &QAbstractItemView::clicked, this, [this, rebuild] {
        if (grid(1)->row_count() == 1) rebuild(u"SSDBGrid1"_s);
    });
    // `clicked` comes from the user's own clicks and not from setChecked, so ticking a box in code
    // builds nothing.
    for (QCheckBox* b : {new_year_, by_person_, with_sanad_})
        connect(b, &QCheckBox::clicked, this, [rebuild, b] { rebuild(b->objectName()); });
    connect(only_cashed_, &QCheckBox::clicked, this, [this, rebuild] {
        if (activated_) rebuild(u"Check_vosol"_s);
    });

    // The date must be in its field before `calculate`, because the persons it delivers lead to a
    // first build, which reads that field. Without a `today` the field gets the blank date mask.
    guarded(this, u"load"_s, [this, &s] {
        load_layouts();
        date_->set_date_text(s.today.isEmpty() ? u"    /  /  "_s : s.today);
        calculate();
    });
}

void buyer_statement_screen::showEvent(QShowEvent* e) {
    report_frame::showEvent(e);
    activated_ = true;
}

// The first function works only with the copied `company`, the connection it is handed and `out`,
// and leaves the widgets to the second. The shared pointer keeps the rows alive between the two,
// after this method has returned.
reports::report_frame::calc_job buyer_statement_screen::prepare_calc() {
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[company, out](db::connection& c) { *out = statement_persons(c, company); },
            [this, out] { show_persons(*out); }};
}

// With `shown_person_` cleared, `apply_letter` finds no match, so a newly calculated list starts
// on its first person and his statement is built, even if the former person is still listed.
void buyer_statement_screen::show_persons(const db::row_set& rows) {
    persons_ = rows;
    shown_person_.clear();
    apply_letter();
}

void buyer_statement_screen::apply_letter() {
    const int row = letters_->current_row();
    const QString letter = row >= 0 ? letters_->text(row, u"letter"_s) : QString();
    widgets::data_grid* g1 = grid(1);
    g1->bind(reports::rows_with_letter(persons_, letter, true));
    if (!grids_made_) return;
    // With nobody left under the letter the tabs are emptied and the shown person is forgotten, so
    // the next letter that lists someone starts on its first row.
    if (g1->row_count() == 0) {
        shown_person_.clear();
        for (int k : {2, 4, 5}) grid(k)->bind(db::row_set());
        return;
    }
    int at = -1;
    // Compares trimmed codes, the form in which `build_statement` stores the person. The loop
    // stops at the first match and does not run at all when no person is shown.
    for (int r = 0; r < g1->row_count() && at < 0 && !shown_person_.isEmpty(); ++r)
        if (g1->source().value_at(r, u"person"_s).toString().trimmed() == shown_person_) at = r;
    if (at >= 0) {
        g1->set_current(at, u"person_name"_s);
        return;
    }
    // The row change builds the statement; a list that already stood on its first row raises none.
    const int runs = build_runs_;
    g1->set_current(0, u"person_name"_s);
    // If `build_runs_` was 7 before the row was set and is now 8, the row change has built and
    // nothing is left to do; if it is still 7, the statement is built here.
    if (build_runs_ == runs) build_statement();
}

bool buyer_statement_screen::build_statement() {
    session_state& s = session();
    // Counted before any return, so `apply_letter` takes a refused build as done too and the
    // missing year message does not come twice for one change.
    ++build_runs_;
    // Filled only when the next year box is ticked; otherwise it stays empty and no second
    // connection is opened.
    std::optional<db::connection_params> next_params;
    if (new_year_->isChecked() && !(next_params = reports::next_year_database(s))) {
        // The statement needs the next fiscal year; the tabs keep what they showed.
        active_prompts().message(this, reports::missing_year_text(s));
        return false;
    }
    widgets::data_grid* g1 = grid(1);
    const int row = g1->current_row();
    // Having no person to build for is not a failure: false is kept for the missing year.
    if (g1->row_count() == 0 || row < 0) return true;
    begin_busy();
    // The destructor ends the busy state on every way out from here, including an exception thrown
    // while connecting or querying.
    struct end_busy_at_exit {
        ~end_busy_at_exit() { end_busy(); }
    } busy;
    statement_options o;
    o.person = g1->source().value_at(row, u"person"_s).toString().trimmed();
    o.date = date_->date_text();
    o.by_person = by_person_->isChecked();
    o.with_sanad = with_sanad_->isChecked();
    // The next fiscal year's treasury documents linked to this year's come from its own database.
    std::unique_ptr<db::connection> next;
    // Without the option `next` stays null and the statement is made from this year's database
    // alone.
    if (next_params) next = db::connection::open(*next_params);
    const db::row_set all = buyer_statement(*s.conn, s.company, o, next.get());
    // Set only after the query has returned, so if it throws, the name still belongs to the
    // statement in the tabs.
    shown_person_ = o.person;
    // Each statement shows in the lists' saved layouts: columns moved and not saved go back.
    reload_layout(4);
    grid(4)->bind(all);
    show_totals(all, u"sum_debit"_s, u"sum_credit"_s, u"sum_mandeh"_s);
    const db::row_set treasury = statement_treasury(all);
    reload_layout(2);
    grid(2)->bind(treasury);
    // A receipt counts as the person's credit and a payment as his debit, so `sum_sum_res` takes
    // the credit sum and `sum_sum_pay` the debit sum.
    const statement_totals t = statement_sums(treasury);
    // An empty treasury list shows 0.
    set_total(u"sum_sum_res"_s, sum_text(t.credit), u"###,##0"_s);
    set_total(u"sum_sum_pay"_s, sum_text(t.debit), u"###,##0"_s);
    const db::row_set trade = statement_trade(all);
    reload_layout(5);
    grid(5)->bind(trade);
    show_totals(trade, u"sum_debit1"_s, u"sum_credit1"_s, u"sum_mandeh1"_s);
    return true;
}

// The three names choose the labels, which lets the whole statement and the trade tab share this
// code.
void buyer_statement_screen::show_totals(const db::row_set& rows, const QString& debit, const QString& credit,
                                         const QString& balance) {
    const statement_totals t = statement_sums(rows);
    const QString pattern = u"###,###,###"_s;
    set_total(debit, sum_text(t.debit), pattern);
    set_total(credit, sum_text(t.credit), pattern);
    // The balance comes from the two sums and not from the rows' running balance. Debits of 500
    // and credits of 800 give `b` = -300, so the label reads 300 and turns red; the colour alone
    // tells which side owes.
    core::exact_total b = t.debit, whole;
    b.add_units(-t.credit.units());
    whole.add_units(b.units() < 0 ? -b.units() : b.units());
    set_total(balance, sum_text(whole), pattern);
    // A zero balance keeps the colour it had.
    if (QLabel* l = total_label(balance); l && !b.is_zero())
        l->setStyleSheet(b.units() > 0 ? u"color: rgb(0, 0, 255);"_s : u"color: rgb(255, 0, 0);"_s);
}

QString buyer_statement_screen::open_person() {
    // With no current row the index is -1, which is raised to the first row.
    return reports::open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

QString buyer_statement_screen::open_treasury() {
    widgets::data_grid* g = grid(2);
    // The button stays visible under every tab, so it acts only while the treasury tab is in front
    // and has rows.
    if (tabs()->currentWidget() != g->parentWidget() || g->row_count() == 0) return {};
    const int row = std::max(g->current_row(), 0);
    const int kind = g->source().value_at(row, u"no_sanad"_s).toInt();
    // A cell that is empty or not a number converts to 0 and so opens nothing, like any kind
    // outside 1 to 4.
    if (kind < 1 || kind > 4) return {};
    return ::open_treasury_document(this, session(), kind, g->source().value_at(row, u"sanad"_s).toLongLong());
}

void register_buyer_statement_screen() {
    // The session is taken when the screen is made, not when it is registered.
    screen_registry::add(u"sale_hasab_sorat"_s, [](QWidget* p) { return new buyer_statement_screen(current_session(), p); });
}

}  // namespace accounting

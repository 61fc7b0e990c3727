/*
 * Lists persons with their invoiced, received and paid amounts and balances in foreign currency,
 * for buyers or for suppliers. One class serves both: `purchase_` picks the name, captions, column
 * order, currency box and pattern of the totals. The constructor fills in the period and the
 * currencies and then calls `calculate`; the job from `prepare_calc` queries with a copy of the
 * fields and hands the rows to `show_rows`. They stay in `rows_`, from which `apply_letter`
 * narrows the grid without another query.
 */
#include "accounting/currency_debtors_screen.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "accounting/legal_deductions.h"
#include "accounting/receivables_query.h"
#include "library/jalali_calendar.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "library/lookup_binding.h"
#include "masterdata/coded_list_queries.h"
#include "platform/core/exact_total.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QString amount = u"###,###.##"_s;

using reports::report_column;

bool zero(const QVariant& v) { return v.isNull() || v.toString().toDouble() == 0; }

}  // namespace

// The base class is built before `purchase_` is set, so the initialisers must read the parameter
// and not the member.
currency_debtors_screen::currency_debtors_screen(session_state& s, bool purchase, QWidget* parent)
    : report_frame(s, purchase ? u"kharid_hasab_credit_dollar"_s : u"sale_hasab_debit_dollar"_s,
                   purchase ? u"گزارش ليست بستانکاران ارزي& خريد"_s : u"گزارش ليست بدهكاران ارزي& فروش"_s, parent),
      purchase_(purchase) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    std::tie(date1_, date2_) = add_date_range(0, 0, u"از تاريخ"_s, u"mdate1"_s, u"mdate2"_s);
    if (QPushButton* copy = page->findChild<QPushButton*>(u"mdate1_to"_s)) copy->setObjectName(u"SSCommand1"_s);
    for (auto* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Both kinds of box are held through the same QComboBox pointer; the load step tells them
    // apart again with qobject_cast.
    if (purchase_) {
        currency_ = new QComboBox(page);
        g->addWidget(new QLabel(u"نوع ارز"_s, page), 0, 2);
    } else {
        // The buyers' list: a list of one column captioned with what it holds, no label beside.
        auto* list = new widgets::lookup_combo(page);
        list->set_columns({report_column(u"explain"_s, u"نوع ارز"_s, 140)});
        list->set_display_column(u"explain"_s);
        currency_ = list;
    }
    currency_->setObjectName(u"mNO_DOLLAR"_s);
    // The user may type a currency that is not in the list, as `prepare_calc` reads the text and
    // not the chosen index.
    currency_->setEditable(true);
    currency_->setMinimumWidth(140);
    g->addWidget(currency_, 0, 3);
    g->setColumnStretch(4, 1);

    // The buyers' list shows the received amount first, the suppliers' list the paid one.
    const auto received = report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 120, amount);
    const auto paid = report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 120, amount);
    widgets::data_grid* g1 = add_grid(
        1, {},
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 120, amount), purchase_ ? paid : received,
         purchase_ ? received : paid, report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 120, amount),
         report_column(u"no_dollar"_s, u"ارز خارجي"_s, 100), report_column(u"person_name"_s, u"نام خريدار"_s, 260),
         report_column(u"person"_s, u"كد خريدار"_s, 90)});
    add_total(g1, u"sum_mandeh"_s, u"sum_mandeh"_s);
    add_total(g1, u"sum_res"_s, u"sum_res"_s);
    add_total(g1, u"sum_pay"_s, u"sum_pay"_s);
    // This label is not named after its column; `show_rows` has to write to `sum_factor`.
    add_total(g1, u"sum_amount_f"_s, u"sum_factor"_s);
    // A person whose balance is below zero is red in every column; zero amounts show empty.
    g1->set_row_look([g1](int r, const QString& column, widgets::cell_look& look) {
        // The rows are read at the moment of drawing, so binding a filtered list needs no new
        // callback.
        const db::row_set& rows = g1->source();
        if (!g1->bound() || r < 0 || r >= rows.record_count()) return;
        if (rows.value_at(r, u"sum_mandeh"_s).toDouble() < 0) look.fore = QColor(255, 0, 0);
        if ((column == u"sum_mandeh"_s || column == u"sum_res"_s || column == u"sum_pay"_s || column == u"sum_amount_f"_s) &&
            zero(rows.value_at(r, column)))
            look.text.clear();
    });
    letters_ = add_letter_list(g1, [this](const QString&) { apply_letter(); });
    // No result has arrived yet, so a call of `apply_letter` from here would only bind an empty
    // list.
    letters_->set_current(0, u"letter"_s);
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    // Removes every handler already on the click signal, so that a click runs `open_person` alone.
    // It must come before the connect below, which it would otherwise undo.
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });

    // The fields stand above the persons.
    filters_above_tabs(1);
    guarded(this, u"load"_s, [this, &s] {
        load_layouts();
        // Leaves only this load step: without a connection the default period and the currency
        // list are skipped, while the constructor still goes on to `calculate`.
        if (!s.conn) return;
        const auto [from, to] = deduction_default_period(*s.conn, s.company, purchase_ ? 2 : 1);
        date1_->set_date_text(from);
        date2_->set_date_text(to);
        const QStringList kinds = reports::coded_list(*s.conn, s.company, masterdata::coded_list_kind::currencies);
        if (auto* list = qobject_cast<widgets::lookup_combo*>(currency_)) {
            std::vector<QVector<QVariant>> rows;
            // Each currency becomes a row of one value, matching the single `explain` column.
            for (const QString& k : kinds) rows.push_back({k});
            list->set_rows(db::row_set({u"explain"_s}, std::move(rows)));
        } else {
            currency_->addItems(kinds);
        }
        // A combo box can select its first entry as it is filled; -1 takes that back, so the first
        // calculation starts with no currency chosen.
        currency_->setCurrentIndex(-1);
    });
    // Has to follow the load step, since the dates and the currency are read from their fields
    // when the job is prepared.
    calculate();
}

// The fields are copied into `f` here, so the query part needs no widget and later edits do not
// alter a job already prepared.
reports::report_frame::calc_job currency_debtors_screen::prepare_calc() {
    currency_debtors_filter f;
    f.date1 = date1_->date_text();
    f.date2 = date2_->date_text();
    f.currency = currency_->currentText().trimmed();
    f.purchase = purchase_;
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = currency_debtors(c, company, f); },
            [this, out] { show_rows(*out); }};
}

void currency_debtors_screen::show_rows(const db::row_set& rows) {
    rows_ = rows;
    // A new list is shown whole: the letter chosen before applies again only when chosen again.
    grid(1)->bind(rows_);
    // The totals add every currency together.
    core::exact_total factor, res, pay, balance;
    // Summed when a result arrives and not when a letter is chosen, so the totals go on covering
    // the whole list while the grid shows part of it.
    for (int i = 0; i < rows.record_count(); ++i) {
        factor.add(rows.value_at(i, u"sum_amount_f"_s));
        res.add(rows.value_at(i, u"sum_res"_s));
        pay.add(rows.value_at(i, u"sum_pay"_s));
        balance.add(rows.value_at(i, u"sum_mandeh"_s));  // the rows' own balances
    }
    // The suppliers' totals always show a decimal, so a zero total reads 0.0.
    const QString pattern = purchase_ ? u"###,##0.0#"_s : amount;
    set_total(u"sum_factor"_s, factor.decimal_text(), pattern);
    set_total(u"sum_res"_s, res.decimal_text(), pattern);
    set_total(u"sum_pay"_s, pay.decimal_text(), pattern);
    set_total(u"sum_mandeh"_s, balance.decimal_text(), pattern);
}

// Filters from `rows_` and not from what the grid shows, so going from one letter to another
// brings back the persons the first one hid. With no current letter row the letter is empty.
void currency_debtors_screen::apply_letter() {
    const int row = letters_->current_row();
    grid(1)->bind(reports::rows_with_letter(rows_, row >= 0 ? letters_->text(row, u"letter"_s) : QString(), true));
}

QString currency_debtors_screen::open_person() {
    // An index of -1, when no row is current, is raised to the first row.
    return reports::open_row_person(this, session(), *grid(1), std::max(grid(1)->current_row(), 0));
}

// Two names share one class. The flag fixed in each factory must agree with the name the
// constructor derives from it: false for the buyers' list, true for the suppliers'.
void register_currency_debtors_screen() {
    screen_registry::add(u"sale_hasab_debit_dollar"_s,
                         [](QWidget* p) { return new currency_debtors_screen(current_session(), false, p); });
    screen_registry::add(u"kharid_hasab_credit_dollar"_s,
                         [](QWidget* p) { return new currency_debtors_screen(current_session(), true, p); });
}

}  // namespace accounting

/*
 * Builds and drives the three-tab screen of what buyers owe: debtors by sales documents, debtors
 * by ledger balance, and the ledger lines of one buyer. The sales tab is calculated through the
 * job of prepare_calc, first at the opening, while the accounting tab waits for its own button.
 * The unfiltered results stay in debtors_ and ledger_debtors_, from which apply_letter refills the
 * grids. The ledger is read anew on entering the third tab, for the accounting grid's current row,
 * so that grid must be calculated first. The flag activated_ holds back the letter filters and the
 * running total until the screen is shown.
 */
#include "accounting/sale_hasab_debit.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "accounting/person_accounts_query.h"
#include "accounting/receivables_query.h"
#include "accounting/sale_sanad_hasab.h"
#include "library/jalali_calendar.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/lookup_binding.h"
#include "platform/db/connection.h"
#include "platform/report/number_format.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/next_year_database.h"
#include "reports/report_launcher.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QString amount = u"###,###"_s;

using reports::report_column;

// The letter grid: "همه" and the initial letters.
widgets::data_grid* letter_grid(QWidget* parent, const QString& name) {
    // The first row is made current before the constructor connects row_column_changed, so this
    // selection reaches no filter.
    auto* g = new widgets::data_grid(parent);
    g->setObjectName(name);
    g->set_read_only(true);
    g->set_columns({report_column(u"letter"_s, QString(), 40)});
    g->setFixedWidth(70);
    g->add_row({u"همه"_s});
    // The text is cut at single spaces; a doubled space would add a row with an empty letter. Kaf
    // stands here in its Arabic form alone, and letter_accepts lets it match both forms.
    for (const QString& l : u"آ ا ب پ ت ث ج چ ح خ د ذ ر ز ژ س ش ص ض ط ظ ع غ ف ق ك گ ل م ن و ه ي"_s.split(u' '))
        g->add_row({l});
    g->set_current(0, u"letter"_s);
    return g;
}

// Made without a parent, so the caller must put the button into a layout or band that takes it
// over.
QPushButton* button(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    return b;
}

// Adds whole numbers; a null value counts as 0 and an empty set gives 0. It reads the rows passed
// in and not a grid, so a letter filter has no effect on the sum.
qint64 sum_of(const db::row_set& rows, const QString& column) {
    qint64 s = 0;
    for (int i = 0; i < rows.record_count(); ++i) s += rows.value_at(i, column).toLongLong();
    return s;
}

// Puts the grid beside its letter grid, in the place the grid held in `layout`.
void beside_letters(QVBoxLayout* layout, widgets::data_grid* grid, widgets::data_grid* letters) {
    // The position must be read before the grid is taken out: afterwards indexOf gives -1, and
    // insertLayout would append the row at the end of the layout.
    const int at = layout->indexOf(grid);
    layout->removeWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    row->addWidget(letters);
    layout->insertLayout(at, row, 1);
}

}  // namespace

// Grids go by number and tabs by position, and the two differ: grids 1, 2 and 5 stand on tabs 0, 1
// and 2. The widgets are built first, then the signals are connected, and the load step runs last
// because it fills what the earlier steps made.
sale_hasab_debit::sale_hasab_debit(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_debit"_s, u"گزارش ليست بدهكاران & فروش"_s, parent) {
    tabs()->setTabText(0, u"حسابداري فروش"_s);
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date1_ = new widgets::jalali_date_edit(page);
    date1_->setObjectName(u"mdate1"_s);
    auto* label13 = new QLabel(u"تا تاريخ"_s, page);
    label13->setObjectName(u"Label13"_s);
    // Both check boxes come back together and are spread over the two members that prepare_calc
    // reads. In fiscal year 1402 the caption passed ends in 1403.
    std::tie(with_sanad_, new_year_) =
        add_document_boxes(u"با اسناد سال مالي "_s + QString::number(s.fiscal_year + 1));
    auto* sms = new QCheckBox(u"ارسال SMS ويژه"_s, page);
    sms->setObjectName(u"sms_vijeh"_s);
    auto* person = button(u"m_person"_s, u"اشخاص"_s);
    g->addWidget(label13, 0, 0);
    g->addWidget(date1_, 0, 1);
    g->addWidget(with_sanad_, 0, 2);
    g->addWidget(new_year_, 0, 3);
    g->addWidget(sms, 0, 4);
    g->addWidget(person, 0, 5);
    g->setColumnStretch(6, 1);

    widgets::data_grid* g1 = add_grid(
        1, {},
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
         report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 110, amount),
         report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 110, amount),
         report_column(u"sum_menus"_s, u"کسورات قانوني"_s, 100, amount),
         report_column(u"sum_return"_s, u"مبلغ مرجوعي"_s, 100, amount),
         report_column(u"sum_amount_f"_s, u"جمع فاكتور"_s, 110, amount),
         report_column(u"person_name"_s, u"نام خريدار"_s, 260), report_column(u"person"_s, u"كد خريدار"_s, 80)});
    add_total(g1, u"sum_mandeh"_s, u"sum_mandeh"_s);
    add_total(g1, u"sum_res"_s, u"sum_res"_s);
    add_total(g1, u"sum_pay"_s, u"sum_pay"_s);
    add_total(g1, u"sum_menus"_s, u"sum_menus"_s);
    add_total(g1, u"sum_return"_s, u"sum_return"_s);
    // This label is not named after its column: show_debtors must write to sum_factor.
    add_total(g1, u"sum_amount_f"_s, u"sum_factor"_s);
    letters1_ = letter_grid(page, u"SSDBGrid3"_s);
    // Relies on the grid's parent having a QVBoxLayout; with another layout the cast gives null
    // and beside_letters would dereference it.
    beside_letters(qobject_cast<QVBoxLayout*>(g1->parentWidget()->layout()), g1, letters1_);
    // A buyer in credit is drawn red.
    g1->set_row_look([g1](int r, const QString&, widgets::cell_look& look) {
        // The look is found by row number in the bound rows, so the grid must be bound and the row
        // within the record count before a value is read.
        const db::row_set& rows = g1->source();
        if (g1->bound() && r >= 0 && r < rows.record_count() && rows.value_at(r, u"sum_mandeh"_s).toLongLong() < 0)
            look.fore = QColor(255, 0, 0);
    });

    // The accounting tab.
    widgets::data_grid* g2 = add_grid(
        2, u"حسابداري مالي"_s,
        {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
         report_column(u"sum_credit"_s, u"مبلغ بستانکار"_s, 110, amount),
         report_column(u"sum_debit"_s, u"مبلغ بدهکار"_s, 110, amount),
         report_column(u"sum_amount_f"_s, u"مبلغ آخرين فاکتور"_s, 110, amount),
         report_column(u"date"_s, u"تاريخ آخرين فاکتور"_s, 90), report_column(u"factor"_s, u"آخرين فاکتور"_s, 80),
         report_column(u"person_name"_s, u"نام خريدار"_s, 240), report_column(u"person"_s, u"كد خريدار"_s, 80),
         report_column(u"hasab"_s, u"تفصيلي"_s, 80), report_column(u"serial"_s, u"سريال فاکتور"_s, 80)});
    // The balance total is called sum_sum here because sum_mandeh already names the sales tab's
    // total; show_ledger_debtors writes to it.
    add_total(g2, u"sum_mandeh"_s, u"sum_sum"_s);
    add_total(g2, u"sum_credit"_s, u"sum_credit"_s);
    add_total(g2, u"sum_debit"_s, u"sum_debit"_s);
    // The balance without sign: blue when the buyer owes, red when he is in credit.
    g2->set_row_look([g2](int r, const QString& column, widgets::cell_look& look) {
        const db::row_set& rows = g2->source();
        if (column != u"sum_mandeh"_s || !g2->bound() || r < 0 || r >= rows.record_count()) return;
        // The source keeps the signed balance and only the drawn text loses the sign: -1500 is
        // drawn as 1,500 in red, 1500 as 1,500 in blue.
        const qint64 v = rows.value_at(r, u"sum_mandeh"_s).toLongLong();
        look.fore = v > 0 ? QColor(0, 0, 255) : QColor(255, 0, 0);
        look.text = report::format_value(QVariant(std::llabs(v)), amount);
    });
    auto* holder2 = g2->parentWidget();
    auto* v2 = qobject_cast<QVBoxLayout*>(holder2->layout());
    letters2_ = letter_grid(holder2, u"SSDBGrid4"_s);
    beside_letters(v2, g2, letters2_);
    auto* top2 = new QHBoxLayout;
    auto* label1 = new QLabel(u"تا تاريخ"_s, holder2);
    label1->setObjectName(u"Label1"_s);
    date2_ = new widgets::jalali_date_edit(holder2);
    date2_->setObjectName(u"mdate2"_s);
    auto* calc1 = button(u"m_calc1"_s, u"محاسبه"_s);
    auto* invoice = button(u"m_sanad"_s, u"فاكتور فروش"_s);
    auto* person1 = button(u"m_person1"_s, u"اشخاص"_s);
    // The buttons' pictures from the main window's image list.
    for (const auto& [b, picture] : {std::pair{calc1, 6}, {invoice, 12}, {person1, 14}, {person, 14}})
        widgets::show_list_picture(b, {"ImageList1", picture});
    for (QWidget* w : std::initializer_list<QWidget*>{label1, date2_, calc1, invoice, person1}) top2->addWidget(w);
    top2->addStretch(1);
    v2->insertLayout(0, top2);

    // The ledger tab.
    widgets::data_grid* g5 = add_grid(
        5, u"ريز اسناد مالي"_s,
        {report_column(u"status"_s, QString(), 30), report_column(u"mandeh"_s, u"مانده"_s, 100, amount),
         report_column(u"credit"_s, u"بستانكار"_s, 100, amount), report_column(u"debit"_s, u"بدهكار"_s, 100, amount),
         report_column(u"check_number"_s, u"تفصيلي 2"_s, 70), report_column(u"explain"_s, u"شرح"_s, 280),
         report_column(u"projeh_name"_s, u"نام پروژه"_s, 100, {}, false),
         report_column(u"projeh"_s, u"پروژه"_s, 50, {}, false),
         report_column(u"center_name"_s, u"نام مركز"_s, 100, {}, false),
         report_column(u"center"_s, u"مركز"_s, 50, {}, false),
         report_column(u"taf_name"_s, u"نام تفصيلي"_s, 100, {}, false),
         report_column(u"number5"_s, u"کد تفصيلي"_s, 70, {}, false), report_column(u"hasab_name"_s, u"نام حساب"_s, 160),
         report_column(u"hasab"_s, u"كد حساب"_s, 80), report_column(u"date"_s, u"تاريخ"_s, 80),
         report_column(u"serial"_s, u"سند"_s, 60), report_column(u"radif"_s, u"رديف"_s, 50),
         report_column(u"radif1"_s, u"رديف"_s, 50, {}, false)});
    // The four labels of this tab are filled by total_to_current alone, and build_ledger empties
    // them when it reads another ledger.
    add_total(g5, u"status"_s, u"sum_sum_status_"_s);
    add_total(g5, u"mandeh"_s, u"sum_sum_mandeh_"_s);
    add_total(g5, u"credit"_s, u"sum_sum_credit_"_s);
    add_total(g5, u"debit"_s, u"sum_sum_debit_"_s);
    auto* v5 = qobject_cast<QVBoxLayout*>(g5->parentWidget()->layout());
    // Above the ledger, at the left edges of the status and debit columns (as the totals under
    // them); the running total as wide as the debit column and 10 twips more.
    auto* band5 = new widgets::column_band(g5, g5->parentWidget());
    band5->setObjectName(u"ledger_buttons"_s);
    auto* recompute = button(u"calc_mandeh"_s, u"محاسبه مجدد ستون مانده"_s);
    auto* to_here = button(u"Label7"_s, u"جمع تا محل جاري"_s);
    band5->add_widget(recompute, u"status"_s, false);
    // The floating-point constants keep the fraction until the rounding. With zoom 0 the extra
    // width is 10 * 1.0 / 15 = 0.67, so 1 pixel; with zoom 200 it is 10 * 3.0 / 15 = 2 pixels.
    band5->add_widget(to_here, u"debit"_s, true, qRound(10 * (100.0 + s.zoom) / 100.0 / 15.0));
    v5->insertWidget(0, band5);

    for (auto* d : {date1_, date2_})
        check_date_on_leave(d, this);
    // Goes with clear_filters, which is overridden to do nothing on this screen.
    clear_button()->hide();
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(1); }); });
    connect(person1, &QPushButton::clicked, this, [this] { guarded(this, u"m_person1"_s, [this] { open_person(2); }); });
    connect(invoice, &QPushButton::clicked, this, [this] {
        guarded(this, u"m_sanad"_s, [this] {
            // An empty list or a user without the right makes the click do nothing, with no
            // message.
            if (grid(2)->row_count() > 0 && session().has_right(u"MENU_SALE_SANAD"_s)) open_document(2);
        });
    });
    connect(calc1, &QPushButton::clicked, this, [this] { guarded(this, u"m_calc1"_s, [this] { calculate_ledger_debtors(); }); });
    connect(recompute, &QPushButton::clicked, this, [this] { guarded(this, u"calc_mandeh"_s, [this] { recompute_balance(); }); });
    connect(to_here, &QPushButton::clicked, this, [this] { guarded(this, u"Label7"_s, [this] { total_to_current(); }); });
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int index) {
        // Each entry to the tab reads the ledger again, which also drops an order or a balance
        // recomputed there earlier.
        if (index == 2) guarded(this, u"SSTab1"_s, [this] { build_ledger(); });
    });
    // The numbers 3 and 4 tell apply_letter which pair of letter grid and debtors grid to use;
    // they are not grids of this frame's numbering.
    connect(letters1_, &widgets::data_grid::row_column_changed, this, [this] { apply_letter(3); });
    connect(letters2_, &widgets::data_grid::row_column_changed, this, [this] { apply_letter(4); });

    guarded(this, u"load"_s, [this, &s] {
        // The dates must be set before calculate, since prepare_calc reads date1_. The accounting
        // tab gets its date only and stays empty until its button is pressed.
        load_layouts();
        // Without a session date the editors get the blank mask, spaces between the slashes,
        // instead of an empty string.
        const QString today = s.today.isEmpty() ? u"    /  /  "_s : s.today;
        date1_->set_date_text(today);
        date2_->set_date_text(today);
        calculate();
    });
}

// The flag is set after the base class has handled the event, so signals raised during that
// handling still find the screen inactive. It is never reset, so hiding and showing the screen
// again changes nothing.
void sale_hasab_debit::showEvent(QShowEvent* e) {
    report_frame::showEvent(e);
    activated_ = true;
}

// Splits the calculation in two: the first function only queries, on the connection given to it,
// and the second only updates the screen. The filter values are copied here, so a later change in
// the editors does not reach a job already prepared.
reports::report_frame::calc_job sale_hasab_debit::prepare_calc() {
    session_state& s = session();
    // The next fiscal year's returns and settlements come from its own database, read only.
    std::optional<db::connection_params> next;
    // When this helper says no, an empty job is returned and the list on the screen stays as it
    // was.
    if (!reports::next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    debtors_filter f;
    f.date = date1_->date_text();
    f.with_sanad = with_sanad_->isChecked();
    const int company = s.company;
    // Carries the result from the first function to the second; both hold a share, so it lives as
    // long as either does.
    auto out = std::make_shared<db::row_set>();
    return {[f, company, next, out](db::connection& c) {
                *out = debtors_list(c, company, f);
                // The second database is opened inside the job, and only if next was filled. The
                // merged list replaces the first one, so show_debtors handles both cases alike.
                if (next) *out = debtors_with_next_year(*out, c, *db::connection::open(*next), company, f.date, f.with_sanad);
            },
            [this, out] { show_debtors(*out); }};
}

// Keeps the full list before binding it, so that any letter can later be applied to all buyers.
// The totals come from the full list too, and apply_letter leaves them alone.
void sale_hasab_debit::show_debtors(const db::row_set& rows) {
    debtors_ = rows;
    grid(1)->bind(rows);
    const qint64 factor = sum_of(rows, u"sum_amount_f"_s), res = sum_of(rows, u"sum_res"_s),
                 pay = sum_of(rows, u"sum_pay"_s), menus = sum_of(rows, u"sum_menus"_s),
                 ret = sum_of(rows, u"sum_return"_s);
    set_total(u"sum_factor"_s, QString::number(factor), amount);
    set_total(u"sum_res"_s, QString::number(res), amount);
    set_total(u"sum_pay"_s, QString::number(pay), amount);
    set_total(u"sum_menus"_s, QString::number(menus), amount);
    set_total(u"sum_return"_s, QString::number(ret), amount);
    // The balance is worked out from the other totals and not summed from its column. Invoices
    // 1000, received 300, paid 50, returned 100 and deductions 20 give 1000 - 300 + 50 - 100 - 20
    // = 630.
    set_total(u"sum_mandeh"_s, QString::number(factor - res + pay - ret - menus), amount);
}

void sale_hasab_debit::calculate_ledger_debtors() {
    session_state& s = session();
    begin_busy();
    // The destructor ends the busy state on every way out, including an exception from the query;
    // without it a failed calculation would leave the screen busy.
    struct end_busy_at_exit {
        ~end_busy_at_exit() { end_busy(); }
    } busy;
    // The query runs before the layout is touched, so if it throws, the list and its columns stay
    // as they were.
    db::row_set rows = ledger_debtors(*s.conn, s.company, date2_->date_text());
    // Each calculation shows in the list's saved layout: columns moved and not saved go back.
    reload_layout(2);
    show_ledger_debtors(rows);
}

void sale_hasab_debit::show_ledger_debtors(const db::row_set& rows) {
    ledger_debtors_ = rows;
    grid(2)->bind(rows);
    const qint64 balance = sum_of(rows, u"sum_mandeh"_s);
    set_total(u"sum_credit"_s, QString::number(sum_of(rows, u"sum_credit"_s)), amount);
    set_total(u"sum_debit"_s, QString::number(sum_of(rows, u"sum_debit"_s)), amount);
    // The sign is shown by colour only. Balances of 500 and -800 sum to -300, which is written as
    // 300 in red; a sum of 0 is blue.
    set_total(u"sum_sum"_s, QString::number(std::llabs(balance)), amount);
    if (QLabel* l = total_label(u"sum_sum"_s))
        l->setStyleSheet(balance < 0 ? u"color: rgb(255, 0, 0);"_s : u"color: rgb(0, 0, 255);"_s);
}

void sale_hasab_debit::build_ledger() {
    widgets::data_grid* g2 = grid(2);
    // A freshly calculated list stands on its first row.
    const int row = std::max(0, g2->current_row());
    // With no buyers listed the method leaves the ledger grid and its totals untouched.
    if (g2->row_count() == 0) return;
    for (const QString& l : {u"sum_sum_debit_"_s, u"sum_sum_credit_"_s, u"sum_sum_mandeh_"_s, u"sum_sum_status_"_s})
        if (QLabel* label = total_label(l)) label->clear();
    session_state& s = session();
    // The row number refers to the rows now bound, which a letter may have narrowed, so it must be
    // looked up in source() and not in ledger_debtors_.
    const QString detail = g2->source().value_at(row, u"hasab"_s).toString().trimmed();
    // The closing date is the editor's present one, not the one the list was calculated with.
    // Balances run by date but the lines are then shown by voucher: if voucher 7 (debit 100) is
    // dated before voucher 5 (debit 50), the grid shows 150 and then 100, until recompute_balance
    // makes it 50 and 150.
    db::row_set ledger = detail_ledger(*s.conn, s.company, detail, date2_->date_text());
    // Built in the order of the lines' balance, shown by voucher and line.
    ledger.sort({u"serial"_s, u"radif"_s}, {true, true});
    reload_layout(5);
    grid(5)->bind(ledger);
}

void sale_hasab_debit::recompute_balance() {
    widgets::data_grid* g5 = grid(5);
    // The rows as shown (sorted and filtered through the toolbar), in that order.
    const db::row_set& shown = g5->source();
    // The reference points at the grid's own rows, so they are copied, and the new balances
    // computed, before the layout is reloaded and the grid bound again.
    std::vector<QVector<QVariant>> rows;
    for (int i = 0; i < shown.record_count(); ++i) rows.push_back(shown.row_at(i));
    db::row_set rebalanced = rebalance_ledger(shown.with_rows(std::move(rows)));
    reload_layout(5);
    grid(5)->bind(rebalanced);
}

void sale_hasab_debit::total_to_current() {
    widgets::data_grid* g5 = grid(5);
    const int current = g5->current_row();
    // A ledger of fewer than two lines has no running total; nor is there one before the screen is
    // shown or without a current line.
    if (g5->row_count() < 2 || !activated_ || current < 0) return;
    const db::row_set& rows = g5->source();
    qint64 debit = 0, credit = 0;
    for (int i = 0; i <= current && i < rows.record_count(); ++i) {
        debit += rows.value_at(i, u"debit"_s).toLongLong();
        credit += rows.value_at(i, u"credit"_s).toLongLong();
    }
    const QString pattern = u"###,###,###,###,###"_s;
    QLabel* balance = total_label(u"sum_sum_mandeh_"_s);
    QString side;
    if (debit > credit) {
        side = u"بد"_s;
        if (balance) balance->setStyleSheet(u"color: rgb(0, 0, 255);"_s);
    } else if (debit < credit) {
        side = u"بس"_s;
        if (balance) balance->setStyleSheet(u"color: rgb(255, 0, 0);"_s);
    }
    // When both sums are equal the side is an empty string, so a side left from an earlier line is
    // cleared.
    if (QLabel* l = total_label(u"sum_sum_status_"_s)) l->setText(side);
    set_total(u"sum_sum_mandeh_"_s, QString::number(std::llabs(debit - credit)), pattern);
    set_total(u"sum_sum_debit_"_s, QString::number(debit), pattern);
    set_total(u"sum_sum_credit_"_s, QString::number(credit), pattern);
}

QString sale_hasab_debit::open_person(int grid_number) {
    widgets::data_grid* g = grid(grid_number);
    // After a calculation the list's first row is its current one until another is chosen.
    return reports::open_row_person(this, session(), *g, std::max(g->current_row(), 0));
}

void sale_hasab_debit::apply_letter(int letter_grid) {
    widgets::data_grid* letters = letter_grid == 3 ? letters1_ : letters2_;
    widgets::data_grid* target = grid(letter_grid == 3 ? 1 : 2);
    // Filtering starts from the full calculated list, not from the rows shown, so going from one
    // letter to the next does not narrow the result twice.
    const db::row_set& all = letter_grid == 3 ? debtors_ : ledger_debtors_;
    // Filling the letter grids at the opening filters nothing; an empty result neither.
    if (!activated_ || all.record_count() == 0 || letters->current_row() < 0) return;
    const QString letter = letters->text(letters->current_row(), u"letter"_s);
    std::vector<QVector<QVariant>> kept;
    for (int r = 0; r < all.record_count(); ++r)
        if (letter_accepts(letter, all.value_at(r, u"char_name"_s).toString().trimmed(),
                           all.value_at(r, u"sum_mandeh"_s).toLongLong() == 0))
            kept.push_back(all.row_at(r));
    // The kept rows take the columns of the full list and may be none, which leaves an empty grid;
    // the next letter still finds all buyers.
    target->bind(all.with_rows(std::move(kept)));
}

// The session is looked up when a screen is opened, not when it is registered.
void register_receivables_screens() {
    screen_registry::add(u"sale_hasab_debit"_s, [](QWidget* p) { return new sale_hasab_debit(current_session(), p); });
    screen_registry::add(u"sale_sanad_hasab"_s, [](QWidget* p) { return new sale_sanad_hasab(current_session(), p); });
    // The same class serves two screen names; the last argument sets this one apart.
    screen_registry::add(u"kharid_sanad_hasab"_s,
                         [](QWidget* p) { return new sale_sanad_hasab(current_session(), p, true); });
}

}  // namespace accounting

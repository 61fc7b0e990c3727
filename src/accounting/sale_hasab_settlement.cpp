/*
 * Builds two sales screens: one lists return balances and can be narrowed by letter, the other
 * lists invoices with an editable settlement mark. Both split a calculation in two. The first
 * function gets a database connection and fills a shared result; the second gets no connection and
 * puts that result on the grid. Filters are read from the controls before the job is made and
 * travel into it by value. The return screen keeps its whole result for the letter filter, while
 * the settlement screen keeps the filters it calculated with and hands them back when the marks
 * are saved.
 */
#include "accounting/sale_hasab_settlement.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "accounting/sale_hasab_factor.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_lists.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString amount = u"###,###"_s;

using reports::report_column;
using reports::report_edit_column;

// Runs parallel to the eight captions the sale_hasab_money_ok constructor passes to its frame:
// sort_index() is a position, so index 2, the date caption, gives `date`. A caption and its column
// name have to move together.
const QStringList sort_columns = {u"serial"_s, u"factor"_s, u"date"_s,       u"stock"_s,
                                  u"center"_s, u"person"_s, u"sum_mandeh"_s, u"sum_amount_f"_s};

}  // namespace

// The first calculation runs from here, after the load step, because prepare_calc() reads the
// date, person, agent and check boxes and so needs them all created.
sale_hasab_return::sale_hasab_return(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_return"_s, u"گزارش فاكتورهاي مرجوعي تسويه نشده & فروش "_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = add_closing_date(u"Label13"_s);
    person_ = add_person_picker(1, u"خريدار"_s, person_code_, person_name_);
    require_chosen_person(person_, person_code_, person_name_, invalid_text);
    // F9 narrows the list to the names holding the words typed.
    filter_by_words_on_f9(person_, u"name"_s);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام شخص"_s, 220)});
    agent_->set_display_column(u"name"_s);
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(260);
    require_in_list(agent_, this, {}, invalid_text);
    g->addWidget(new QLabel(u"نماينده"_s, page), 2, 0);
    g->addWidget(agent_, 2, 1);
    old_year_ = new QCheckBox(u"فقط سال گذشته"_s, page);
    old_year_->setObjectName(u"only_old_year"_s);
    with_sanad_ = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, page);
    with_sanad_->setObjectName(u"with_sanad"_s);
    // Qt emits clicked for the user's own click and not for setChecked(), so only a click
    // recalculates. The old-year box has no such connection here and takes effect with the next
    // calculation.
    connect(with_sanad_, &QCheckBox::clicked, this, [this] { calculate(); });
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(old_year_);
    boxes->addWidget(with_sanad_);
    boxes->addStretch();
    g->addLayout(boxes, 3, 1);
    auto* person = new QPushButton(u"اشخاص"_s, page);
    person->setObjectName(u"m_person"_s);
    widgets::show_list_picture(person, {"ImageList1", 14});
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    g->addWidget(person, 4, 1, Qt::AlignLeading);
    g->setColumnStretch(3, 1);

    widgets::data_grid* grid1 =
        add_grid(1, u"ليست فاكتورها"_s,
                 {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
                  report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 110, amount),
                  report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 110, amount),
                  report_column(u"sum_amount_f"_s, u"جمع فاکتور"_s, 110, amount),
                  report_column(u"person_name"_s, u"نام خريدار"_s, 240),
                  report_column(u"old_year"_s, u"سال گذشته"_s, 70), report_column(u"factor"_s, u"فاكتور"_s, 80)});
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(grid1, column, label);
    // The bounds test comes first because a row can be asked for while nothing is bound. The red
    // test ignores the column, so a negative balance colours the whole row. For example,
    // sum_mandeh -500 with sum_res 0 gives a red row whose sum_res cell is empty.
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
        const db::row_set& r = grid1->source();
        if (r.value_at(row, u"sum_mandeh"_s).toLongLong() < 0) look.fore = QColor(255, 0, 0);
        if ((column == u"sum_mandeh"_s || column == u"sum_res"_s || column == u"sum_pay"_s) &&
            r.value_at(row, column).toLongLong() == 0)
            look.text.clear();
    });
    add_letter_list(grid1, [this](const QString& letter) { filter_letter(letter); });
    // m_sanad: a row stands for every return of one number, buyer and kind, and names no single
    // return to open.
    auto* open = add_open_button(u"فاكتور فروش مرجوعي"_s, {"ImageList1", 12});
    // A null receiver and slot act as wildcards, so this drops every connection of the button's
    // clicked signal, including one made inside add_open_button().
    disconnect(open, &QPushButton::clicked, nullptr, nullptr);
    open->setEnabled(false);

    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        date_->set_date_text(st.today.isEmpty() ? u"    /  /  "_s : st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        person_->setCurrentIndex(-1);
        agent_->set_rows(reports::agents(*st.conn, st.company, reports::report_side::sale));
        agent_->setCurrentIndex(-1);
    });
    calculate();
}

// Both lambdas hold the same `out`, which stays alive until the last of them is gone. The reading
// lambda touches neither the controls nor `this`.
reports::report_frame::calc_job sale_hasab_return::prepare_calc() {
    returns_filter f;
    f.date = date_->date_text();
    f.with_sanad = with_sanad_->isChecked();
    f.only_old_year = old_year_->isChecked();
    // The visible text decides, not the hidden code box: clearing the name drops the filter even
    // if a code from an earlier choice is still there. The agent must also stand on a listed row.
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    if (!agent_->currentText().trimmed().isEmpty() && agent_->position() >= 0) f.agent = agent_->value().toString().trimmed();
    const int company = session().company;
    auto out = std::make_shared<db::row_set>();
    return {[f, company, out](db::connection& c) { *out = return_balances(c, company, f); },
            [this, out] {
                rows_ = *out;
                grid(1)->bind(rows_);
                const invoice_totals t = totals_of(rows_);
                set_total(u"sum_factor"_s, QString::number(t.amount), amount);
                set_total(u"sum_res"_s, QString::number(t.res), amount);
                set_total(u"sum_pay"_s, QString::number(t.pay), amount);
                // What was received raises the remainder and what was paid lowers it: an amount of
                // 1000, 200 received and 900 paid leave 300.
                set_total(u"sum_mandeh"_s, QString::number(t.amount + t.res - t.pay), amount);
            }};
}

// Starts from the full result in rows_, so a second letter replaces the first instead of narrowing
// it further. The totals are not set again here, and an empty result leaves the grid alone.
void sale_hasab_return::filter_letter(const QString& letter) {
    if (rows_.record_count() == 0) return;
    grid(1)->bind(reports::rows_with_letter(rows_, letter.trimmed(), true));
}

QString sale_hasab_return::open_person() { return open_row_person(this, session(), grid(1)); }

sale_hasab_money_ok::sale_hasab_money_ok(session_state& s, QWidget* parent)
    : settlement_frame(
          s,
          {u"sale_hasab_money_ok"_s,
           u"تسويه فاكتورهاي فروش & فروش"_s,
           u"خريدار"_s,
           u"Label13"_s,
           false,
           {u"سريال"_s, u"فاكتور"_s, u"تاريخ"_s, u"انبار"_s, u"مركز فروش"_s, u"خريدار"_s, u"مبلغ مانده"_s,
            u"جمع فاكتور"_s},
           {report_edit_column(u"money"_s, u"تسويه فاكتور"_s, 80),
            report_column(u"money_check"_s, u"مبلغ مانده فاکتور"_s, 120, amount),
            report_column(u"sum_amount"_s, u"جمع فاكتور"_s, 120, amount),
            report_column(u"center_name"_s, u"مركز فروش"_s, 80), report_column(u"sock_name"_s, u"انبار"_s, 70),
            report_column(u"person_name"_s, u"خريدار"_s, 230), report_column(u"date"_s, u"تاريخ فاكتور"_s, 90),
            report_column(u"factor"_s, u"فاكتور"_s, 80), report_column(u"serial"_s, u"سريال"_s, 80)},
           QString(),
           true,
           true},
          parent) {
    // F9 narrows the list to the names holding the words typed.
    filter_by_words_on_f9(person_picker(), u"name"_s);
}

unsettled_filter sale_hasab_money_ok::filters() const {
    unsettled_filter f;
    f.date = date_to();
    f.with_sanad = with_sanad();
    f.person = person();
    f.money_ok = money_ok();
    f.serial_from = serial_from();
    f.serial_to = serial_to();
    return f;
}

namespace {

// The list's rows as the settlement grid shows them and as its printed list takes them.
std::pair<std::vector<QStringList>, db::row_set> settlement_rows(const db::row_set& r) {
    auto v = [&](int i, const char* column) { return r.value_at(i, QString::fromLatin1(column)).toString(); };
    std::vector<QStringList> shown;
    std::vector<QVector<QVariant>> work;
    shown.reserve(size_t(r.record_count()));
    work.reserve(size_t(r.record_count()));
    for (int i = 0; i < r.record_count(); ++i) {
        // These cells are placed by position, in the order of the nine grid columns in the
        // constructor below or above that begins with `money` and ends with `serial`; a column
        // moved there must move here too.
        shown.push_back({v(i, "money_ok"), v(i, "sum_mandeh"), v(i, "sum_amount_f"), v(i, "center"), v(i, "stock"),
                         v(i, "person_name"), v(i, "date"), v(i, "factor"), v(i, "serial")});
        const int ok = r.value_at(i, u"money_ok"_s).toInt();
        // Serial, amount and balance stay as the stored values and `ok` as an integer, because
        // write_marks() reads serial, ok and mandeh back as numbers.
        work.push_back({r.value_at(i, u"serial"_s), v(i, "factor"), v(i, "date"), v(i, "stock"), v(i, "person_name"), u""_s,
                        v(i, "center"), r.value_at(i, u"sum_amount_f"_s), r.value_at(i, u"sum_mandeh"_s), ok,
                        ok == 1 ? u"بله"_s : QString()});
    }
    return {std::move(shown),
            db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s, u"person_sale"_s, u"center"_s,
                         u"amount"_s, u"mandeh"_s, u"ok"_s, u"mok"_s},
                        std::move(work))};
}

}  // namespace

reports::report_frame::calc_job sale_hasab_money_ok::calculation(std::optional<db::connection_params> next) {
    const unsettled_filter f = filters();
    // An index outside the list, such as -1 for no choice, falls back to sorting by serial.
    const QString sort = sort_columns.value(sort_index(), u"serial"_s);
    const int company = session().company;
    auto out = std::make_shared<settlement_listing>();
    return {[f, sort, company, next, out](db::connection& c) {
                std::unique_ptr<db::connection> other;
                // The second connection is opened inside the job and closed when it ends. Without
                // next-year parameters settlement_list_pages() gets a null pointer.
                if (next) other = db::connection::open(*next);
                *out = settlement_list_pages(c, company, f, sort, other.get());
            },
            [this, f, out] {
                // Kept only once the listing has been made, so that marks are saved under the
                // filters of the rows on show and not under controls changed since.
                calculated_ = f;
                // The first page; the others are made as the grid asks (from the calculation, no
                // read of the database).
                auto [shown, work] = settlement_rows(out->listing.rows(out->order, 0, invoice_page_rows));
                list_rest rest;
                rest.whole = int(out->order.size());
                // Holding `out` by value keeps the listing and its order alive after this function
                // returns, for as long as the reader itself is kept.
                rest.read = [out](int from, int count) {
                    return settlement_rows(out->listing.rows(out->order, from, count));
                };
                show_rows(shown, std::move(work), std::move(rest));
            }};
}

std::vector<qint64> sale_hasab_money_ok::write_marks(db::connection& c, int company, db::connection* next) {
    // The grid's rows are the calculation's rows in the same order, every one read before a save.
    const db::row_set& work = work_rows();
    std::vector<settlement_mark> marks;
    // Stops at the shorter of the two lists, so a grid row without a work row is never read. Each
    // mark pairs the state now in the grid with the state and balance as listed: a row listed with
    // ok 0 and marked since carries both its new mark and the old 0.
    for (int i = 0; i < grid(1)->row_count() && i < work.record_count(); ++i)
        marks.push_back({work.value_at(i, u"serial"_s).toLongLong(), mark(i), work.value_at(i, u"ok"_s).toInt(),
                         work.value_at(i, u"mandeh"_s).toLongLong()});
    return save_settlement_marks(c, company, rights_guard::of(session()), calculated_, marks, next);
}

}  // namespace accounting

/*
 * Shows the unsettled purchase invoices or, with the returns flag set, the unsettled purchase
 * returns, and lets the user open the document or the person behind a row. The flag is fixed at
 * construction and decides the screen name, the columns, the year box on offer and the query. A
 * calculation has two steps: prepare_calc() copies the filters out of the widgets into a job,
 * whose first function queries the database and whose second shows the outcome. The last outcome
 * stays in result_, from which the letter filter works without a new query.
 */
#include "reports/kharid_hasab_factor_screen.h"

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
#include "reports/next_year_database.h"
#include "reports/profit_printing.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

}  // namespace

// The base is initialised before returns_, so its arguments use the parameter and not the member.
// The lists and the closing date are loaded before calculate() at the end, so the screen opens
// with rows already asked for.
kharid_hasab_factor_screen::kharid_hasab_factor_screen(session_state& s, bool returns, QWidget* parent)
    : report_frame(s, returns ? u"kharid_hasab_return"_s : u"kharid_hasab_factor"_s,
                   returns ? u"گزارش فاكتورهاي مرجوعي تسويه نشده & خريد "_s : u"گزارش فاكتورهاي تسويه نشده & خريد "_s,
                   parent),
      returns_(returns) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = add_closing_date();
    // person_code_ and person_name_ are passed in to be set by the call; prepare_calc() later
    // reads the code from person_code_, not from the picker.
    person_ = add_person_picker(1, u"فروشنده"_s, person_code_, person_name_);
    require_in_list(person_, this, {}, invalid_text);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), report_column(u"name"_s, u"نام شخص"_s, 220)});
    agent_->set_display_column(u"name"_s);
    // Makes value() yield the agent's serial while the user sees the name; prepare_calc() filters
    // by that value.
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(260);
    require_in_list(agent_, this, {}, invalid_text);
    g->addWidget(new QLabel(u"نماينده خريد"_s, page), 2, 0);
    g->addWidget(agent_, 2, 1);
    only_ok_ = new QCheckBox(u"فقط تسويه شده"_s, page);
    only_ok_->setObjectName(u"only_ok"_s);
    with_sanad_ = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, page);
    with_sanad_->setObjectName(u"with_sanad"_s);
    // Both year boxes are created in either mode, so later code can use both pointers without a
    // null test. The one that does not apply is hidden and stays unticked, because nothing here
    // sets it.
    new_year_ = new QCheckBox(u"با اسناد سال آينده"_s, page);
    new_year_->setObjectName(u"mnew_year"_s);
    old_year_ = new QCheckBox(u"فقط سال گذشته"_s, page);
    old_year_->setObjectName(u"only_old_year"_s);
    // The returns have no next year's box; the invoices no earlier years' one.
    (returns_ ? new_year_ : old_year_)->setVisible(false);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* b : {only_ok_, with_sanad_, returns_ ? old_year_ : new_year_}) {
        boxes->addWidget(b);
        // clicked fires when the user presses the box, not on setChecked(), so a change made by
        // code would not start a calculation.
        connect(b, &QCheckBox::clicked, this, [this] { calculate(); });
    }
    boxes->addStretch();
    g->addLayout(boxes, 3, 1);

    const QString a = u"###,###"_s;
    // The two sets differ in more than captions: returns have old_year but neither sum_menus nor
    // sum_return. The row look below takes the presence of old_year as the sign of a returns grid.
    std::vector<widgets::grid_column> columns;
    if (returns_)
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
    widgets::data_grid* grid1 = add_grid(1, u"ليست فاكتورها"_s, std::move(columns));
    // Pairs a grid column with its total label. The names are equal except for sum_amount_f, whose
    // label is sum_factor. The deduction and return totals are added for invoices alone, which is
    // why the result step tests whether a label exists.
    std::vector<std::pair<QString, QString>> totals = {{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                                       {u"sum_pay"_s, u"sum_pay"_s}};
    if (!returns_) totals.insert(totals.end(), {{u"sum_menus"_s, u"sum_menus"_s}, {u"sum_return"_s, u"sum_return"_s}});
    totals.push_back({u"sum_amount_f"_s, u"sum_factor"_s});
    for (const auto& [column, label] : totals) add_total(grid1, column, label);
    // Changes how a cell looks and leaves the source value alone. The first test covers calls made
    // before data is bound or for a row outside the source.
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
        // The sign is read from the balance column whichever cell is being drawn, so a balance of
        // -2500 turns the whole row red.
        if (grid1->source().value_at(row, u"sum_mandeh"_s).toString().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        static const QStringList first_five = {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s, u"sum_menus"_s,
                                               u"sum_return"_s};
        // Zero amounts in these columns are shown blank, so a row with nothing paid has an empty
        // sum_pay cell instead of 0.
        if (first_five.contains(column) && is_zero(grid1->source().value_at(row, column))) look.text.clear();
        // A return of no amount says what it is.
        if (column == u"sum_amount_f"_s && grid1->column_index(u"old_year"_s) >= 0 &&
            is_zero(grid1->source().value_at(row, column)))
            look.text = u"مرجوعي"_s;
    });
    add_letter_list(grid1, [this](const QString& letter) { filter_letter(letter); });
    add_open_button(returns_ ? u"مرجوعي خريد"_s : u"فاكتور خريد"_s);  // m_sanad: the document of the current row
    auto* person = add_open_button(u"اشخاص"_s);
    person->setObjectName(u"m_person"_s);
    // add_open_button() gives a button that may already have a click handler. Dropping the
    // connections of clicked keeps it from running beside open_person(). This must come before the
    // connect below, which it would otherwise undo.
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // The caption names the year itself: in fiscal year 1402 it ends in 1403.
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(st.fiscal_year + 1));
        date_->set_date_text(st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        names_on_f9(person_, u"list_file_person"_s);
        // Index -1 leaves the picker without a choice, which prepare_calc() reads as no filter on
        // the person. The agent picker starts the same way.
        person_->setCurrentIndex(-1);
        agent_->set_rows(agents(*st.conn, st.company, report_side::kharid));
        agent_->setCurrentIndex(-1);
    });
    calculate();
}

// Reads the widgets now and returns the work as two functions. The first holds copies and uses
// neither this nor a widget, so later changes on the screen cannot alter a calculation under way.
// The second updates the screen.
report_frame::calc_job kharid_hasab_factor_screen::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    // An empty job is returned when the helper answers false. For returns the request is false
    // whatever the hidden box holds, and next stays without a value unless the helper fills it.
    if (!next_year_if_asked(this, s, !returns_ && new_year_->isChecked(), next)) return {};
    settlement_filters f;
    f.options.date_to = date_->date_text();
    f.options.with_notes = with_sanad_->isChecked();
    // The code counts only while the picker shows text, so a blank picker leaves f.person at its
    // default even if a code is still in the box.
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    // Text alone is not enough for the agent: a row of the list must be chosen too, as the value
    // comes from that row.
    if (!agent_->currentText().trimmed().isEmpty() && agent_->position() >= 0) f.agent = agent_->value().toString().trimmed();
    // Members are copied to locals because naming them inside the lambda would capture this.
    const bool only_ok = only_ok_->isChecked(), returns = returns_, old_year = old_year_->isChecked();
    const int company = s.company;
    // Shared by both functions: the first writes it, the second reads it and keeps it in result_.
    // A new object for each calculation leaves the rows on the screen untouched until the new ones
    // are ready.
    auto out = std::make_shared<unsettled_result>();
    return {[f, only_ok, returns, old_year, company, next, out](db::connection& c) {
                if (returns) {
                    *out = run_unsettled_returns(c, company, f, only_ok, old_year);
                    return;
                }
                // The next year's database is opened only if its parameters were supplied.
                // run_unsettled() gets a plain pointer, null when there is no such connection, and
                // the connection closes when this function ends.
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = run_unsettled(c, company, f, only_ok, other.get());
            },
            [this, out] {
                result_ = out;
                grid(1)->bind(out->rows);
                const supplier_totals& t = out->totals;
                for (const auto& [label, value] :
                     {std::pair{u"sum_mandeh"_s, t.mandeh}, {u"sum_res"_s, t.res}, {u"sum_pay"_s, t.pay},
                      {u"sum_menus"_s, t.menus}, {u"sum_return"_s, t.returned}, {u"sum_factor"_s, t.factor}})
                    if (total_label(label)) set_total(label, value, u"###,###"_s);
            }};
}

// Filters the full result and not the rows on show, so choosing a second letter does not narrow
// the first choice. The total labels keep the sums of the whole calculation.
void kharid_hasab_factor_screen::filter_letter(const QString& letter) {
    if (!result_ || result_->rows.record_count() == 0) return;
    grid(1)->bind(rows_with_letter(result_->rows, letter, true));
}

// Returns the name of the screen it opened, or an empty string if there are no rows, the person
// kind is unknown, the right is missing or the screen did not open.
QString kharid_hasab_factor_screen::open_person() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0) return {};
    // With no current row, a negative index becomes 0 and the first row is used; the grid is known
    // to have one by then.
    const int row = std::max(g->current_row(), 0);
    // Read from the grid's source and not from result_, because row numbers differ once a letter
    // filter is on. Kind 1 leads to FILE_real and 2 to FILE_unreal; a value that is not a number
    // becomes 0 and opens nothing.
    const int kind = g->source().value_at(row, u"no_person"_s).toInt();
    if (kind != 1 && kind != 2) return {};
    const bool natural = kind == 1;
    if (!session().has_right(natural ? u"MENU_FILE_REAL"_s : u"MENU_FILE_UNREAL"_s)) return {};
    const QString handed_code = g->source().value_at(row, u"person"_s).toString().trimmed();
    const QString screen = natural ? u"FILE_real"_s : u"FILE_unreal"_s;
    return open_report_screen(this, screen, natural ? u"اشخاص حقيقي"_s : u"اشخاص حقوقي"_s, handed_code) ? screen : QString();
}

// Registers one class under two names, which must match those the constructor gives to
// report_frame. current_session() is called when a screen is created, not at registration.
void register_unsettled_screens() {
    register_screen(u"kharid_hasab_factor"_s,
                    [](QWidget* p) { return new kharid_hasab_factor_screen(current_session(), false, p); });
    register_screen(u"kharid_hasab_return"_s,
                    [](QWidget* p) { return new kharid_hasab_factor_screen(current_session(), true, p); });
    // The layout name is given twice, as the key and again inside the function, and the two must
    // stay equal. The screen name that follows must be one registered above.
    print_layouts::add({u"kharid_hasab_return_REP"_s,
                        [](QWidget* w) { show_report_layout(w, u"kharid_hasab_return_REP"_s, u"kharid_hasab_return"_s); },
                        u"kharid_hasab_return"_s, u"SSDBGrid1"_s});
    print_layouts::add({u"kharid_HASAB_FACTOR_REP"_s,
                        [](QWidget* w) { show_report_layout(w, u"kharid_HASAB_FACTOR_REP"_s, u"kharid_hasab_factor"_s); },
                        u"kharid_hasab_factor"_s, u"SSDBGrid1"_s});
}

}  // namespace reports

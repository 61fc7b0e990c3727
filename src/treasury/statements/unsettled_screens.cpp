/*
 * Shows one report screen in two forms, chosen by a flag at construction: contractors' statements
 * or petty-cash documents. The constructor builds the filters and grids, fills the lists and
 * starts the first calculation. `prepare_calc` copies the choices, runs the matching query and
 * then binds the main grid, and its result stays in `result_` for the letter filter. The detail
 * grids are read separately from the session's connection, on a row change for statements and on a
 * tab change for petty cash.
 */
#include "treasury/statements/unsettled_screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "library/jalali_calendar.h"
#include "library/treasury_document_link.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/next_year_database.h"
#include "reports/report_launcher.h"
#include "reports/report_lists.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"
#include "treasury/statements/statement_screen.h"

using namespace Qt::StringLiterals;

namespace treasury {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
// The number pattern shared by the amount columns and the total labels.
const QString amount = u"###,###"_s;

using reports::report_column;

// Gives plain digits; `set_total` receives the `amount` pattern beside them, so no separators are
// added here.
QString total_text(qint64 v) {
    return QString::number(v);
}

}  // namespace

// Both keys create the same class, and the bool picks its form. The session is fetched when a
// screen is created, not at registration. A key value that is not a number becomes 0, which the
// screen takes as no document to go to.
void register_unsettled_screens() {
    screen_registry::add_keyed(u"nagad_sorat_hasab"_s, [](QWidget* p, const QVariant& serial) {
        return new unsettled_report(current_session(), true, serial.toLongLong(), p);
    });
    screen_registry::add_keyed(u"nagad_tankhah_hasab"_s, [](QWidget* p, const QVariant& serial) {
        return new unsettled_report(current_session(), false, serial.toLongLong(), p);
    });
}

// The order of the steps matters: the widgets must exist before the lists are loaded, and the date
// and lists must be set before `calculate` at the end, since `options` reads them. `gharar_`
// belongs to the statement form, and `kind_` and `not_only_ok_` to the petty-cash form, so shared
// code must test the pointer or the form before using them.
unsettled_report::unsettled_report(session_state& s, bool statements, qint64 open_serial, QWidget* parent)
    : report_frame(s, statements ? u"nagad_sorat_hasab"_s : u"nagad_tankhah_hasab"_s,
                   statements ? u"گزارش صورت وضعيتهاي تسويه نشده & نقدينگي "_s
                              : u"گزارش تنخواه هاي تسويه نشده & نقدينگي "_s,
                   parent),
      statements_(statements),
      open_serial_(open_serial) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = add_closing_date();
    person_ = add_person_picker(1, statements_ ? u"نام پيمانکار"_s : u"نام تنخواه دار"_s, person_code_, person_name_);
    // The chosen person's code is held, not shown.
    person_code_->hide();
    if (!statements_) {
        // The holder's box is named by its hint, not by a label beside it.
        if (QLayoutItem* label = g->itemAtPosition(1, 0)) delete label->widget();
        person_->setToolTip(u"نام تنخواه دار"_s);
    }
    // A typed name must be the name of the person chosen from the list.
    person_->set_leave_check([this] {
        const QString typed = person_->currentText().trimmed();
        if (typed.isEmpty() || typed == person_name_->text().trimmed()) return true;
        active_prompts().message(this, invalid_text);
        return false;
    });
    if (statements_) {
        gharar_ = new widgets::lookup_combo(page);
        gharar_->setObjectName(u"mgharar"_s);
        gharar_->setMinimumWidth(260);
        gharar_->set_columns({report_column(u"mozoh"_s, u"موضوع قرارداد"_s, 200),
                              report_column(u"person_name"_s, u"طرف قرارداد"_s, 180),
                              report_column(u"date"_s, u"تاريخ"_s, 90), report_column(u"number"_s, u"شماره"_s, 90)});
        gharar_->set_display_column(u"number"_s);
        // The number must belong to the row chosen in the list, not merely be typed. The position
        // is tested first, so no value is read when no row is chosen.
        gharar_->set_leave_check([this] {
            const QString typed = gharar_->currentText().trimmed();
            if (typed.isEmpty() ||
                (gharar_->position() >= 0 && typed == gharar_->value(u"number"_s).toString().trimmed()))
                return true;
            active_prompts().message(this, invalid_text);
            return false;
        });
        g->addWidget(gharar_, 2, 1);
    } else {
        kind_ = new QComboBox(page);
        kind_->setObjectName(u"mno_tankhah"_s);
        kind_->setEditable(true);
        kind_->setMinimumWidth(260);
        kind_->setToolTip(u"نوع تنخواه"_s);
        reports::report_frame* self = this;
        // `findText` wants an exact match, and the items are added trimmed, so the typed text is
        // trimmed as well. After the message the focus goes back to the box, and the text stays
        // there to be corrected.
        connect(kind_->lineEdit(), &QLineEdit::editingFinished, this, [this, self] {
            const QString typed = kind_->currentText().trimmed();
            if (typed.isEmpty() || kind_->findText(typed) >= 0) return;
            active_prompts().message(self, invalid_text);
            kind_->setFocus();
        });
        g->addWidget(kind_, 2, 1);
    }
    only_ok_ = new QCheckBox(u"فقط تسويه شده"_s, page);
    only_ok_->setObjectName(u"only_ok"_s);
    // Made here for both forms because `options` reads `with_sanad_` and the loading step sets the
    // caption of `new_year_`. Where they stand depends on the form: in this row for statements,
    // under the main list for petty cash.
    std::tie(with_sanad_, new_year_) = add_document_boxes();
    auto* boxes = new QHBoxLayout;
    // The boxes in this list start a new calculation when clicked, through the loop below.
    std::vector<QCheckBox*> recalculating = {only_ok_};
    if (!statements_) {
        not_only_ok_ = new QCheckBox(u"فقط تسويه نشده"_s, page);
        not_only_ok_->setObjectName(u"not_only_ok"_s);
        recalculating.push_back(not_only_ok_);
        // The two settled boxes exclude each other.
        connect(only_ok_, &QCheckBox::clicked, this, [this](bool on) {
            if (on) not_only_ok_->setChecked(false);
        });
        connect(not_only_ok_, &QCheckBox::clicked, this, [this](bool on) {
            if (on) only_ok_->setChecked(false);
        });
    }
    for (QCheckBox* b : recalculating) {
        boxes->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { calculate(); });
    }
    if (statements_) {
        boxes->addWidget(with_sanad_);
        boxes->addWidget(new_year_);
    }
    boxes->addStretch();
    g->addLayout(boxes, 3, 1);

    widgets::data_grid* grid1 = nullptr;
    if (statements_) {
        // The number given to `add_grid` is the one `grid` is later asked for, and the column
        // names must be those of the row set bound to it: here the names from
        // `run_unsettled_statements`.
        grid1 = add_grid(1, u"ليست صورت وضعيت"_s,
                         {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
                          report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, amount),
                          report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, amount),
                          report_column(u"credit"_s, u"کسور قانوني"_s, 100, amount),
                          report_column(u"money"_s, u"مبلغ پيشنهادي"_s, 110, amount),
                          report_column(u"person_name"_s, u"نام پيمانکار"_s, 200),
                          report_column(u"number"_s, u"شماره"_s, 80), report_column(u"date"_s, u"تاريخ"_s, 85),
                          report_column(u"serial"_s, u"سريال"_s, 60), report_column(u"gharar"_s, u"قرارداد"_s, 80),
                          report_column(u"center"_s, u"مرکز"_s, 60), report_column(u"projeh"_s, u"پروژه"_s, 60)});
        // The second name of a pair is the label that `prepare_calc` fills. `money` goes to
        // `sum_factor`, which the petty-cash form also uses for its `sum_money`, so one loop there
        // can serve both forms.
        for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                            {u"sum_pay"_s, u"sum_pay"_s}, {u"credit"_s, u"sum_credit"_s},
                                            {u"money"_s, u"sum_factor"_s}})
            add_total(grid1, column, label);
        // Grids 4 and 5 show the treasury lines and the statement's own lines of the current row,
        // and `show_current` fills them.
        add_grid(4, u"دريافت و پرداخت"_s,
                 {report_column(u"year_sanad"_s, u"سال سند"_s, 60),
                  report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, amount),
                  report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, amount),
                  report_column(u"babat"_s, u"بابت"_s, 180), report_column(u"situation_name"_s, u"وضعيت"_s, 100),
                  report_column(u"bank_name"_s, u"حساب"_s, 160), report_column(u"resead_date"_s, u"سر رسيد"_s, 85),
                  report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"no"_s, u"نوع"_s, 50),
                  report_column(u"serial"_s, u"سريال"_s, 60), report_column(u"year"_s, u"سال قبل"_s, 60)});
        add_grid(5, u"متغيرهاي صورت وضعيت"_s,
                 {report_column(u"attach"_s, u"توضيحات"_s, 220), report_column(u"mandeh"_s, u"مانده"_s, 110, amount),
                  report_column(u"credit"_s, u"کسور قانوني"_s, 110, amount),
                  report_column(u"debit"_s, u"هزينه"_s, 110, amount), report_column(u"name"_s, u"نام"_s, 180)});
    } else {
        grid1 = add_grid(
            1, u"گزارش"_s,
            {report_column(u"sum_mandeh"_s, u"مانده"_s, 110, amount),
             report_column(u"sum_res"_s, u"مبلغ دريافتي"_s, 105, amount),
             report_column(u"sum_pay"_s, u"مبلغ پرداختي"_s, 105, amount),
             report_column(u"sum_money"_s, u"مبلغ تنخواه"_s, 110, amount),
             report_column(u"person_name"_s, u"نام تنخواه دار"_s, 200), report_column(u"barg"_s, u"برگه"_s, 70),
             report_column(u"date"_s, u"تاريخ"_s, 85), report_column(u"serial"_s, u"سريال"_s, 60)});
        for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                            {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_money"_s, u"sum_factor"_s}})
            add_total(grid1, column, label);
        widgets::data_grid* grid2 =
            add_grid(2, u"دريافت و پرداخت "_s,
                     {report_column(u"money_pay"_s, u"مبلغ پرداخت"_s, 110, amount),
                      report_column(u"money_res"_s, u"مبلغ دريافت"_s, 110, amount),
                      report_column(u"number_check"_s, u"شماره چک"_s, 100),
                      report_column(u"babat"_s, u"نوع سند"_s, 100), report_column(u"serial"_s, u"سند"_s, 70)});
        // These two labels belong to the settlement tab and are filled by `show_current`, not by
        // the calculation.
        add_total(grid2, u"money_res"_s, u"sum_sum_res"_s);
        add_total(grid2, u"money_pay"_s, u"sum_sum_pay"_s);
        // The filters and the buttons stand above the two tabs, so that opening the current
        // settlement row's document leaves that row current; the document boxes stand on the
        // report's tab under its list.
        filters_above_tabs();
        auto* document_boxes = new QHBoxLayout;
        document_boxes->addWidget(with_sanad_);
        document_boxes->addWidget(new_year_);
        document_boxes->addStretch();
        // Relies on the widget that holds grid 1 having a QVBoxLayout; a change of that layout's
        // type must be followed here.
        static_cast<QVBoxLayout*>(grid1->parentWidget()->layout())->addLayout(document_boxes);
        // A calculation leaves the settlement tab as it was.
        keep_layouts_at_run({2});
        // The settlement tab follows the main list's current row whenever the tabs are switched.
        connect(tabs(), &QTabWidget::currentChanged, this, [this] { guarded(this, u"SSTab1"_s, [this] { show_current(); }); });
    }
    // An overpaid row is red; the first three amounts show nothing for 0.
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (!grid1->bound() || row < 0 || row >= grid1->source().record_count()) return;
        if (grid1->source().value_at(row, u"sum_mandeh"_s).toLongLong() < 0) look.fore = QColor(255, 0, 0);
        static const QStringList first_three = {u"sum_mandeh"_s, u"sum_res"_s, u"sum_pay"_s};
        if (first_three.contains(column) && grid1->source().value_at(row, column).toLongLong() == 0) look.text.clear();
    });
    // The letter list works on the result already held and starts no new calculation. The
    // petty-cash form passes one extra entry for showing everything.
    add_letter_list(
        grid1, [this](const QString& letter) { filter_letter(letter); },
        statements_ ? QStringList{} : QStringList{u"همه"_s});
    // Statements refresh their detail grids as the current row moves. Petty cash does so on a tab
    // change instead, as connected above.
    if (statements_)
        connect(grid1, &widgets::data_grid::row_column_changed, this,
                [this] { guarded(this, u"SSDBGrid1"_s, [this] { show_current(); }); });
    QPushButton* open = statements_ ? add_open_button(u"سند صورت وضعيت"_s)
                                    : add_open_button(u"سند نقدينگي"_s, {"ImageList1", 19});
    // Drops whatever is connected to the button's `clicked`, so that one click runs only the
    // handler connected next. It must come first, or it would remove that handler as well. The
    // person button below is treated the same way.
    disconnect(open, &QPushButton::clicked, nullptr, nullptr);
    connect(open, &QPushButton::clicked, this, [this] { guarded(this, u"m_sanad"_s, [this] { open_document_of_row(); }); });
    auto* person = add_open_button(u"اشخاص"_s, {"ImageList1", 14});
    person->setObjectName(u"m_person"_s);
    disconnect(person, &QPushButton::clicked, nullptr, nullptr);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    // Filling the lists runs under the guard, while the first calculation starts after it.
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // With fiscal year 1402 the box names 1403, the same year that `run_statement_treasury`
        // writes on lines from the next database.
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(st.fiscal_year + 1));
        date_->set_date_text(st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        // The persons by serial and name, their kind held.
        person_->set_columns({report_column(u"serial"_s, u"سريال"_s, 80), widgets::make_column(u"no_person"_s, {}, 0, false),
                              report_column(u"name"_s, u"نام"_s, 220)});
        names_on_f9(person_, u"list_file_person"_s);
        // Leaves no person chosen, so the first calculation covers everyone; the contract and kind
        // boxes are cleared for the same reason.
        person_->setCurrentIndex(-1);
        if (gharar_) {
            gharar_->set_rows(st.conn->query(
                u"SELECT g.mozoh, TRIM(TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' || "
                "TRIM(COALESCE(p.laghab, ''))) AS person_name, g.\"date\", g.\"number\" FROM gharar_sanad g LEFT JOIN "
                "file_person p ON p.company = g.company AND p.serial = g.person WHERE g.company = ? AND g.\"final\" = '1' "
                "ORDER BY g.\"number\""_s,
                {st.company}));
            gharar_->setCurrentIndex(-1);
        }
        if (kind_) {
            // A combo box selects its first item when one is added to an empty list, so the index
            // is set to -1 after the loop; otherwise that kind would act as a filter. The trimming
            // lets the exact search in the leave check find a typed kind.
            for (const auto& e : masterdata::file_list_group(*st.conn, masterdata::coded_list_kind::petty_cash_kinds, st.company)) kind_->addItem(e.explain.trimmed());
            kind_->setCurrentIndex(-1);
        }
    });
    calculate();
}

// Reads the widgets afresh at each call, so the detail grids follow the boxes as they stand now,
// even if they changed after the last calculation.
unsettled_options unsettled_report::options() const {
    unsettled_options o;
    o.date_to = date_->date_text();
    o.with_notes = with_sanad_->isChecked();
    // The code counts only while a name stands in the box, so a code still held after the name was
    // cleared does not filter. The contract and the kind are passed as their text.
    if (!person_->currentText().trimmed().isEmpty()) o.person = person_code_->text().trimmed();
    if (gharar_) o.gharar = gharar_->currentText().trimmed();
    if (kind_) o.no_tankhah = kind_->currentText().trimmed();
    return o;
}

// Opens a new connection at each call and hands it to the caller, who must keep it while the query
// runs. Null means that the box is clear or that no next-year database was found, and the queries
// then use this year alone.
std::unique_ptr<db::connection> unsettled_report::next_year_connection() {
    if (!new_year_->isChecked()) return nullptr;
    const auto next = reports::next_year_database(session());
    return next ? db::connection::open(*next) : nullptr;
}

// Returns two steps that share `out`: the first runs the queries on the connection it is given,
// the second shows the result. The choices are copied before either runs, and the first step
// touches no widget; keep it so when adding a filter. An empty job is returned when
// `next_year_if_asked` says not to go on.
reports::report_frame::calc_job unsettled_report::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    if (!reports::next_year_if_asked(this, s, new_year_->isChecked(), next)) return {};
    const unsettled_options o = options();
    const bool statements = statements_;
    // Petty cash gives 1, 0 or -1 for settled, not settled or no box ticked. Statements give 1 or
    // 0, so a clear box there means the rows with a remainder, not all rows.
    const int settled = statements_ ? (only_ok_->isChecked() ? 1 : 0)
                                    : (only_ok_->isChecked() ? 1 : not_only_ok_->isChecked() ? 0 : -1);
    const int company = s.company;
    auto out = std::make_shared<unsettled_list>();
    return {[o, statements, settled, company, next, out](db::connection& c) {
                // Declared outside the `if` so that the connection stays open until the query has
                // finished. It remains null when the next year is not asked for.
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = statements ? run_unsettled_statements(c, company, o, settled == 1, other.get())
                                  : run_unsettled_petty_cash(c, company, o, settled, other.get());
            },
            [this, out] {
                // Holding the shared result keeps `every_row` available to the letter filter after
                // this job is gone.
                result_ = out;
                grid(1)->bind(out->rows);
                const unsettled_totals& t = out->totals;
                for (const auto& [label, value] :
                     {std::pair{u"sum_mandeh"_s, t.mandeh}, {u"sum_res"_s, t.res}, {u"sum_pay"_s, t.pay},
                      {u"sum_credit"_s, t.credit}, {u"sum_factor"_s, t.money}})
                    if (total_label(label)) set_total(label, total_text(value), amount);
                widgets::data_grid* g = grid(1);
                // Applies to the first calculation alone, so later ones do not pull the user back
                // to the opener's document. If serial 57 stands in row 3, row 3 becomes current;
                // if the settled choice has left it out, row 0 does.
                if (first_calc_ && open_serial_ != 0 && g->row_count() > 0) {
                    // The opener's document becomes current; the first row when it is not listed.
                    int at = 0;
                    for (int r = 0; r < g->row_count(); ++r)
                        if (g->source().value_at(r, u"serial"_s).toLongLong() == open_serial_) {
                            at = r;
                            break;
                        }
                    g->set_current(at, u"serial"_s);
                }
                // Cleared even when the first list was empty or no document was asked for, so the
                // jump is never tried later.
                first_calc_ = false;
                // Binding new rows calls for new details in the statement form. The settlement tab
                // of petty cash waits for the next tab change.
                if (statements_) show_current();
            }};
}

void unsettled_report::filter_letter(const QString& letter) {
    // There is nothing to filter until a calculation has finished. Filtering starts from the full
    // set at each call, so a second letter does not search within the rows of the first.
    if (!result_) return;
    // The letter takes the place of the settled choice: it filters the whole calculation.
    grid(1)->bind(reports::rows_with_letter(result_->every_row, letter, true));
}

// Fills the detail grids for the main list's current row through queries on the session's own
// connection.
void unsettled_report::show_current() {
    widgets::data_grid* g = grid(1);
    const bool any = g->bound() && g->row_count() > 0;
    // With no current row the grid may report -1, which is taken as the first row. `any` guards
    // the read, so an empty list gives serial 0 and no cell is touched.
    const qint64 serial = any ? g->source().value_at(std::max(g->current_row(), 0), u"serial"_s).toLongLong() : 0;
    session_state& s = session();
    if (statements_) {
        // An empty list must clear both detail grids, or they would go on showing the lines of a
        // statement no longer listed. Grid 5 keeps its column names.
        if (!any) {
            grid(5)->bind(db::row_set({u"attach"_s, u"mandeh"_s, u"credit"_s, u"debit"_s, u"name"_s}, {}));
            grid(4)->bind(db::row_set());
            return;
        }
        grid(5)->bind(run_statement_lines(*s.conn, s.company, serial));
        // Held in a local so that the connection lasts through the call below. With the box
        // ticked, this opens the next year's database at each refresh.
        const auto next = next_year_connection();
        grid(4)->bind(run_statement_treasury(*s.conn, s.company, serial, options(), s.fiscal_year, next.get()));
        return;
    }
    // With no document in the list the settlement tab stays as it was.
    if (!any) return;
    const db::row_set rows = run_petty_cash_settlements(*s.conn, s.company, serial);
    // The two totals are summed from the rows being shown. A row of kind 6 with 300 and one of
    // kind 7 with 100 give res 300 and pay 100.
    qint64 res = 0, pay = 0;
    for (int r = 0; r < rows.record_count(); ++r) {
        res += rows.value_at(r, u"money_res"_s).toLongLong();
        pay += rows.value_at(r, u"money_pay"_s).toLongLong();
    }
    // Columns moved or resized on the settlement list and not saved go back to its saved layout.
    reload_layout(2);
    grid(2)->bind(rows);
    set_total(u"sum_sum_res"_s, total_text(res), amount);
    set_total(u"sum_sum_pay"_s, total_text(pay), amount);
}

// Returns the name of the screen it opened, or an empty text when there was no row, no right or
// the screen did not open. The statement form opens from the main list, the petty-cash form from
// the current settlement row.
QString unsettled_report::open_document_of_row() {
    if (statements_) {
        widgets::data_grid* g = grid(1);
        if (g->row_count() == 0 || !session().has_right(u"MENU_NAGAD_SORAT"_s)) return {};
        const qint64 serial = g->source().value_at(std::max(g->current_row(), 0), u"serial"_s).toLongLong();
        return reports::open_report_screen(this, u"nagad_sorat"_s, u"صورت وضعيت"_s, serial) ? u"nagad_sorat"_s
                                                                                           : QString();
    }
    widgets::data_grid* g = grid(2);
    if (!g->bound() || g->row_count() == 0) return {};
    const int row = std::max(g->current_row(), 0);
    // Takes off the 4 that settlement rows add to the treasury line's kind: `no_sanad` 7 opens a
    // document of kind 3. The serial is that of the treasury line, not of the petty-cash document.
    const int kind = g->source().value_at(row, u"no_sanad"_s).toInt() - 4;
    const qint64 serial = g->source().value_at(row, u"serial"_s).toLongLong();
    return ::open_treasury_document(this, session(), kind, serial);
}

// Goes by the main list in both forms, so on the settlement tab too it opens the person of the
// document chosen in grid 1.
QString unsettled_report::open_person() {
    widgets::data_grid* g = grid(1);
    if (!g->bound()) return {};
    return reports::open_row_person(this, session(), *g, std::max(g->current_row(), 0));
}

}  // namespace treasury

/*
 * Lists purchase invoices with their remaining amounts and lets the user turn over and save the
 * settlement mark of each one. A calculation copies the filters in prepare_calc, runs the query in
 * the first function of the job and passes the rows to show_rows in the second, which fills the
 * grid, the baseline of marks and the printed rows. Edits live in the grid alone, while rows_
 * keeps the values as they were read. save therefore needs a finished calculation: it pairs each
 * grid row with the read row at the same position and sends both with the filters of that
 * calculation.
 */
#include "reports/kharid_hasab_money_ok_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/next_year_database.h"
#include "reports/profit_printing.h"
#include "reports/settlement_marks.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString changed_text =
    u" فاكتورهاي زير پس از محاسبه تغيير كرده اند ..... ذخيره انجام نشد، لطفا مجدد محاسبه نماييد "_s;

// Columns are locked unless the caller says otherwise; in this list only the mark column `money`
// passes false.
widgets::grid_column col(const QString& name, const QString& caption, int width, const QString& format = {},
                         bool locked = true) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.locked = locked;
    return c;
}

// The captions and sort_columns below are matched by position, since filters() takes the combo's
// index into the other list: index 5, the remaining amount, becomes `sum_mandeh`. An entry added,
// removed or moved in one list needs the same change in the other.
const QStringList sort_entries = {u"سريال"_s, u"فاكتور"_s, u"تاريخ"_s, u"انبار"_s, u"خريدار"_s, u"مبلغ مانده"_s,
                                  u"جمع فاكتور"_s};
const QStringList sort_columns = {u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s, u"sum_mandeh"_s,
                                  u"sum_amount_f"_s};

}  // namespace

kharid_hasab_money_ok_screen::kharid_hasab_money_ok_screen(session_state& s, QWidget* parent)
    : report_frame(s, u"kharid_hasab_money_ok"_s, u"تسويه فاكتورهاي خريد & خريد"_s, parent) {
    // The class overrides clear_filters with an empty body, so there is nothing for this button to
    // do here.
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = new widgets::jalali_date_edit(page);
    date_->setObjectName(u"mdate1"_s);
    // An empty text from jalali_date_error means the date is accepted. Otherwise the text is shown
    // and false tells the editor that the check failed.
    date_->set_leave_check([this] {
        const QString message = jalali_date_error(date_->date_text());
        if (message.isEmpty()) return true;
        active_prompts().message(this, message);
        return false;
    });
    g->addWidget(new QLabel(u"تا تاريخ"_s, page), 0, 0);
    g->addWidget(date_, 0, 1, Qt::AlignLeading);
    person_ = new widgets::lookup_combo(page);
    person_->setObjectName(u"person_list"_s);
    person_->setMinimumWidth(260);
    person_code_ = new QLineEdit(page);
    person_code_->setObjectName(u"mperson_code"_s);
    person_code_->setReadOnly(true);
    person_code_->setMaximumWidth(110);
    person_name_ = new QLineEdit(page);
    person_name_->setObjectName(u"mperson_name"_s);
    // Carries the chosen name beside the code without ever being shown.
    person_name_->setVisible(false);
    // The code comes from the `serial` column of the chosen entry and is kept in the read-only
    // field, which is where filters() takes it from.
    connect(person_, &widgets::lookup_combo::chosen, this, [this](int) {
        person_code_->setText(person_->value(u"serial"_s).toString().trimmed());
        person_name_->setText(person_->currentText().trimmed());
    });
    require_in_list(person_, this, {}, invalid_text);
    auto* person_row = new QHBoxLayout;
    person_row->addWidget(person_, 1);
    person_row->addWidget(person_code_);
    g->addWidget(new QLabel(u"فروشنده"_s, page), 1, 0);
    g->addLayout(person_row, 1, 1);
    auto [from, to] = add_text_range(2, 0, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    serial1_ = from;
    serial2_ = to;
    // Commas are let through because filters() removes them before it reads the number.
    for (QLineEdit* e : {from, to}) e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), e));
    money_ok_ = new QComboBox(page);
    money_ok_->setObjectName(u"mmoney_ok"_s);
    money_ok_->addItems({u"فقط فاكتورهاي تسويه شده"_s, u"فقط فاكتورهاي تسويه نشده"_s, QString()});
    // The third entry is blank and stands for both kinds of invoice; filters() turns it into -1.
    money_ok_->setCurrentIndex(2);
    sort_ = new QComboBox(page);
    sort_->setObjectName(u"msort"_s);
    sort_->addItems(sort_entries);
    auto* order = new QHBoxLayout;
    order->addWidget(money_ok_);
    order->addWidget(sort_);
    order->addStretch();
    g->addWidget(new QLabel(u"سورت اطلاعات"_s, page), 3, 0);
    g->addLayout(order, 3, 1);
    with_sanad_ = new QCheckBox(u"با اسناد دريافتني و پرداختني"_s, page);
    with_sanad_->setObjectName(u"with_sanad"_s);
    new_year_ = new QCheckBox(u"با اسناد سال آينده"_s, page);
    new_year_->setObjectName(u"mnew_year"_s);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(with_sanad_);
    boxes->addWidget(new_year_);
    boxes->addStretch();
    g->addLayout(boxes, 4, 1);
    // `clicked` reports the user's own clicks and not a setChecked from code, so ticking a box in
    // code starts no calculation.
    for (QCheckBox* b : {with_sanad_, new_year_}) connect(b, &QCheckBox::clicked, this, [this] { calculate(); });

    const QString a = u"###,###"_s;
    widgets::data_grid* grid1 =
        add_grid(1, u"ليست فاكتورها"_s,
                 {col(u"money"_s, u"تسويه فاكتور"_s, 80, {}, false), col(u"money_check"_s, u"مبلغ مانده فاکتور"_s, 120, a),
                  col(u"sum_amount"_s, u"جمع فاكتور"_s, 120, a), col(u"person_name"_s, u"فروشنده"_s, 220),
                  col(u"date"_s, u"تاريخ فاكتور"_s, 90), col(u"factor"_s, u"فاكتور"_s, 80), col(u"serial"_s, u"سريال"_s, 80)});
    // The mark is 1 (settled) or 0; a double click turns it over.
    grid1->set_key_filter(u"money"_s, [](QChar ch) { return ch == u'0' || ch == u'1'; });
    // Double clicks on the other columns do nothing, so a row can be looked at without changing
    // its mark.
    connect(grid1, &QAbstractItemView::doubleClicked, this, [this, grid1](const QModelIndex& i) {
        if (grid1->column_name(i.column()) == u"money"_s) set_mark(i.row(), !mark(i.row()));
    });
    // The red colour has no test on the column, so a remaining amount such as -1,250 colours each
    // cell of its row. The tick goes into the look only; the cell itself keeps its 1 or 0, which
    // is what the marks are read from.
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (row < 0 || row >= grid1->row_count()) return;
        if (grid1->text(row, u"money_check"_s).trimmed().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        if (column == u"money"_s) look.text = grid1->text(row, u"money"_s).trimmed() == u"1"_s ? u"✔"_s : QString();
    });
    auto* update = add_open_button(u"ذخيره "_s);
    update->setObjectName(u"m_update"_s);
    // With no receiver and no slot given, this drops every connection of the button's `clicked`,
    // so that a click runs the save alone. It has to come before the connect below, or it would
    // remove that one too. The copy and search buttons follow the same order.
    disconnect(update, &QPushButton::clicked, nullptr, nullptr);
    connect(update, &QPushButton::clicked, this, [this] { guarded(this, u"m_update"_s, [this] { save(); }); });
    auto* copy = add_open_button(u"کپي"_s);
    copy->setObjectName(u"SSCommand2"_s);
    copy->setToolTip(u"کپي اطلاعات جاري بر روي کليه اطلاعات ستون جاري"_s);
    disconnect(copy, &QPushButton::clicked, nullptr, nullptr);
    connect(copy, &QPushButton::clicked, this, [this] { guarded(this, u"SSCommand2"_s, [this] { copy_mark(); }); });
    auto* search = add_open_button(u"جستجو"_s);
    search->setObjectName(u"m_select"_s);
    disconnect(search, &QPushButton::clicked, nullptr, nullptr);
    connect(search, &QPushButton::clicked, this,
            [this] { guarded(this, u"m_select"_s, [this] { reports::search_settlement_column(this, grid(1)); }); });
    guarded(this, u"load"_s, [this] {
        load_layouts();
        session_state& st = session();
        // Names the year the box adds: with fiscal year 1402 the caption ends in 1403.
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(st.fiscal_year + 1));
        date_->set_date_text(st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        names_on_f9(person_, u"list_file_person"_s);
        // Must follow the binding that fills the list. With nothing selected the combo is empty
        // and filters() leaves the supplier out, so the first calculation covers all suppliers.
        person_->setCurrentIndex(-1);
    });
    // The screen opens empty: the list comes with the first calculation.
}

// Reads the controls as they stand now. The filters that belong to the rows on show are kept apart
// in calculated_.
settlement_filters kharid_hasab_money_ok_screen::filters() const {
    settlement_filters f;
    f.options.date_to = date_->date_text();
    f.options.with_notes = with_sanad_->isChecked();
    // The code field is written only when an entry is chosen and may still hold the previous
    // supplier after the combo's text is cleared, so the text decides whether the code counts.
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    // Index 0 (settled only) gives 1, index 1 (unsettled only) gives 0, and the blank entry gives
    // -1, no restriction.
    f.money_ok = money_ok_->currentIndex() == 0 ? 1 : money_ok_->currentIndex() == 1 ? 0 : -1;
    auto number = [](const QLineEdit* e) {
        QString t = e->text();
        t.remove(u',');
        return qint64(t.toDouble());
    };
    f.serial_from = number(serial1_);
    f.serial_to = number(serial2_);
    // Falls back to `serial` when no sort entry is selected and the index is -1.
    f.sort = sort_columns.value(sort_->currentIndex(), u"serial"_s);
    return f;
}

// Goes by with_next_year_, which the last finished calculation set, and not by the checkbox, whose
// state may have changed since without new rows arriving. save() thus works with the same choice
// of years as the amounts on show. The caller owns the connection, which is null when the next
// year took no part.
std::unique_ptr<db::connection> kharid_hasab_money_ok_screen::next_year() const {
    if (!with_next_year_) return nullptr;
    const auto params = next_year_database(session());
    return params ? db::connection::open(*params) : nullptr;
}

// Everything that depends on the controls is read here, before the job starts. The first function
// holds copies only and touches no widget; the second one works on the screen. Both share the row
// set through `out`, which keeps it alive between them.
report_frame::calc_job kharid_hasab_money_ok_screen::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    if (new_year_->isChecked()) {
        next = next_year_database(s);
        if (!next) {
            active_prompts().message(this, missing_year_text(s));
            // An empty job stops here, so the rows, marks and calculated_ of the previous
            // calculation stay as they were.
            return {};
        }
    }
    const settlement_filters f = filters();
    const int company = s.company;
    const bool with_next = next.has_value();
    auto out = std::make_shared<db::row_set>();
    return {[f, company, next, out](db::connection& c) {
                // The next year's connection is opened inside the job and is closed when this
                // function ends, after run_settlement has read what it needs.
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = run_settlement(c, company, f, other.get());
            },
            [this, f, out, with_next] {
                // Set together with the rows, not when the job is prepared: a calculation that
                // doesn't get this far must not change the filters that save() uses for the rows
                // still on show.
                calculated_ = f;
                with_next_year_ = with_next;
                show_rows(out);
            }};
}

// Replaces everything that depends on the calculated rows in one go: the grid, the baseline and
// the printed rows. Marks turned over but not saved are lost.
void kharid_hasab_money_ok_screen::show_rows(std::shared_ptr<db::row_set> rows) {
    rows_ = rows;
    widgets::data_grid* g = grid(1);
    g->set_redraw(false);
    g->clear_rows();
    // The values follow the column order given to add_grid in the constructor, where the names
    // differ: `money_ok` goes to `money`, `sum_mandeh` to `money_check` and `sum_amount_f` to
    // `sum_amount`.
    for (int i = 0; i < rows->record_count(); ++i)
        g->add_row({rows->value_at(i, u"money_ok"_s).toString(), rows->value_at(i, u"sum_mandeh"_s).toString(),
                    rows->value_at(i, u"sum_amount_f"_s).toString(), rows->value_at(i, u"person_name"_s).toString(),
                    rows->value_at(i, u"date"_s).toString(), rows->value_at(i, u"factor"_s).toString(),
                    rows->value_at(i, u"serial"_s).toString()});
    g->set_redraw(true);
    if (g->row_count() > 0) g->set_current(0, u"money"_s);
    // Taken back from the filled grid through mark(), the same way has_unsaved_edits reads it
    // later, so a fresh list never counts as edited.
    baseline_.clear();
    for (int i = 0; i < g->row_count(); ++i) baseline_.push_back(mark(i));
    // These rows are for printing. The eleven values must keep the order of the column names given
    // below; `stock`, `person_sale` and `center` have no value in this list and stay blank.
    std::vector<QVector<QVariant>> work;
    for (int i = 0; i < rows->record_count(); ++i) {
        const int ok = rows->value_at(i, u"money_ok"_s).toInt();
        work.push_back({rows->value_at(i, u"serial"_s), rows->value_at(i, u"factor"_s), rows->value_at(i, u"date"_s),
                        u""_s, rows->value_at(i, u"person_name"_s), QVariant(), u""_s, rows->value_at(i, u"sum_amount_f"_s),
                        rows->value_at(i, u"sum_mandeh"_s), ok, ok == 1 ? u"بله"_s : QString()});
    }
    work_ = db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s, u"person_sale"_s, u"center"_s,
                         u"amount"_s, u"check_number"_s, u"ok"_s, u"mok"_s},
                        std::move(work));
}

bool kharid_hasab_money_ok_screen::mark(int row) const {
    return reports::settlement_marked(grid(1), row);
}

void kharid_hasab_money_ok_screen::set_mark(int row, bool settled) {
    reports::set_settlement_mark(grid(1), row, settled);
}

void kharid_hasab_money_ok_screen::copy_mark() {
    reports::copy_settlement_mark(this, grid(1));
}

// The baseline moves only after a successful write. When invoices have changed, their serials are
// shown and the marks stay in the grid as unsaved edits.
bool kharid_hasab_money_ok_screen::save() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || !rows_) return false;
    // The grid's rows are the calculation's rows in the same order.
    std::vector<settlement_mark> marks;
    // Each entry carries the new mark beside the mark and the remaining amount as read, which
    // gives save_settlement the old values to compare with.
    for (int i = 0; i < g->row_count() && i < rows_->record_count(); ++i)
        marks.push_back({rows_->value_at(i, u"serial"_s).toLongLong(), mark(i), rows_->value_at(i, u"money_ok"_s).toInt(),
                         rows_->value_at(i, u"sum_mandeh"_s).toString()});
    session_state& s = session();
    auto next = next_year();
    const std::vector<qint64> changed = save_settlement(*s.conn, s.company, calculated_, marks, next.get());
    if (!changed.empty()) {
        QStringList serials;
        for (qint64 v : changed) serials << QString::number(v);
        active_prompts().message(this, changed_text + u"\r\r"_s + serials.join(u"، "_s));
        return false;
    }
    // Row 0 exists, since an empty grid has returned at the top.
    g->set_current(0, u"money"_s);
    baseline_.clear();
    for (int i = 0; i < g->row_count(); ++i) baseline_.push_back(mark(i));
    active_prompts().notice(this, u" ذخيره شد "_s);
    return true;
}

// Compares with the baseline position by position, so a mark turned over twice is no edit. Before
// the first calculation both sides are empty and the answer is false.
bool kharid_hasab_money_ok_screen::has_unsaved_edits() const {
    const widgets::data_grid* g = grid(1);
    for (int i = 0; i < g->row_count() && i < int(baseline_.size()); ++i)
        if (mark(i) != baseline_[size_t(i)]) return true;
    return false;
}

// The question is asked only when there are edits; answering yes gives them up and lets the screen
// close.
bool kharid_hasab_money_ok_screen::may_close_at_exit() {
    return !has_unsaved_edits() ||
           active_prompts().yes_no(this, u" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود "_s);
}

// Makes the screen known by its name and ties its printed layout to that screen and its grid.
void register_settlement_screens() {
    print_layouts::add({u"kharid_hasab_money_ok_REP"_s,
                        [](QWidget* w) {
                            auto* screen = qobject_cast<kharid_hasab_money_ok_screen*>(w);
                            // The cast gives null for any other widget, and without calculated
                            // rows nothing is printed.
                            if (!screen || screen->work_rows().record_count() == 0) return;
                            guarded(screen, u"kharid_hasab_money_ok_REP"_s, [&] {
                                session_state& s = current_session();
                                profit_print_texts t;
                                // The list has an end date but no start, so both ends of the
                                // printed period take the same date.
                                t.from = t.to = screen->filters().options.date_to;
                                t.with_sanad = screen->filters().options.with_notes;
                                t.title = u" گزارش "_s +
                                          (s.conn ? get_report_title(*s.conn, s.company, u"kharid_hasab_money_ok"_s) : QString());
                                printed_profit p = print_profit(u"kharid_hasab_money_ok_REP"_s, screen->work_rows(), t, s);
                                if (!p.message.isEmpty()) active_prompts().notice(screen, p.message);
                                auto* v = new report::report_preview(std::move(p.document));
                                // The preview is created without a parent, so closing it is what
                                // frees it.
                                v->setAttribute(Qt::WA_DeleteOnClose);
                                v->setObjectName(u"kharid_hasab_money_ok_REP"_s);
                                show_form(v);
                            });
                        },
                        u"kharid_hasab_money_ok"_s, u"SSDBGrid1"_s});
    register_screen(u"kharid_hasab_money_ok"_s,
                    [](QWidget* p) { return new kharid_hasab_money_ok_screen(current_session(), p); });
}

}  // namespace reports

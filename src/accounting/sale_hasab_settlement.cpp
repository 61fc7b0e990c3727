#include "accounting/sale_hasab_settlement.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "accounting/sale_hasab_factor.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/next_year_database.h"
#include "reports/report_lists.h"
#include "reports/settlement_marks.h"

using namespace Qt::StringLiterals;

namespace accounting {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;
const QString changed_text =
    u" فاكتورهاي زير پس از محاسبه تغيير كرده اند ..... ذخيره انجام نشد، لطفا مجدد محاسبه نماييد "_s;
const QString amount = u"###,###"_s;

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

widgets::jalali_date_edit* closing_date(QWidget* screen, QWidget* page, QGridLayout* g) {
    auto* d = new widgets::jalali_date_edit(page);
    d->setObjectName(u"mdate1"_s);
    d->set_leave_check([screen, d] {
        const QString message = jalali_date_error(d->date_text());
        if (message.isEmpty()) return true;
        active_prompts().message(screen, message);
        return false;
    });
    auto* label = new QLabel(u"تا تاريخ"_s, page);
    label->setObjectName(u"Label13"_s);
    g->addWidget(label, 0, 0);
    g->addWidget(d, 0, 1, Qt::AlignLeading);
    return d;
}

widgets::lookup_combo* buyer(QWidget* page, QGridLayout* g, int row, QLineEdit*& code, QLineEdit*& name) {
    auto* person = new widgets::lookup_combo(page);
    person->setObjectName(u"person_list"_s);
    person->setMinimumWidth(260);
    code = new QLineEdit(page);
    code->setObjectName(u"mperson_code"_s);
    code->setReadOnly(true);
    code->setMaximumWidth(110);
    name = new QLineEdit(page);
    name->setObjectName(u"mperson_name"_s);
    name->setVisible(false);
    QObject::connect(person, &widgets::lookup_combo::chosen, page, [person, code, name](int) {
        code->setText(person->value(u"serial"_s).toString().trimmed());
        name->setText(person->currentText().trimmed());
    });
    require_in_list(person, page, {}, invalid_text);
    // F9 narrows the list to the names holding the words typed.
    filter_by_words_on_f9(person, u"name"_s);
    auto* h = new QHBoxLayout;
    h->addWidget(person, 1);
    h->addWidget(code);
    g->addWidget(new QLabel(u"خريدار"_s, page), row, 0);
    g->addLayout(h, row, 1);
    return person;
}

const QStringList sort_entries = {u"سريال"_s, u"فاكتور"_s, u"تاريخ"_s, u"انبار"_s,
                                  u"مركز فروش"_s, u"خريدار"_s, u"مبلغ مانده"_s, u"جمع فاكتور"_s};
const QStringList sort_columns = {u"serial"_s, u"factor"_s, u"date"_s,       u"stock"_s,
                                  u"center"_s, u"person"_s, u"sum_mandeh"_s, u"sum_amount_f"_s};

}  // namespace

sale_hasab_return::sale_hasab_return(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_return"_s, u"گزارش فاكتورهاي مرجوعي تسويه نشده & فروش "_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = closing_date(this, page, g);
    person_ = buyer(page, g, 1, person_code_, person_name_);
    agent_ = new widgets::lookup_combo(page);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({col(u"serial"_s, u"سريال"_s, 80), col(u"name"_s, u"نام شخص"_s, 220)});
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
    connect(with_sanad_, &QCheckBox::clicked, this, [this] { calculate(); });
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(old_year_);
    boxes->addWidget(with_sanad_);
    boxes->addStretch();
    g->addLayout(boxes, 3, 1);
    auto* person = new QPushButton(u"اشخاص"_s, page);
    person->setObjectName(u"m_person"_s);
    connect(person, &QPushButton::clicked, this, [this] { guarded(this, u"m_person"_s, [this] { open_person(); }); });
    g->addWidget(person, 4, 1, Qt::AlignLeading);
    g->setColumnStretch(3, 1);

    widgets::data_grid* grid1 = add_grid(
        1, u"ليست فاكتورها"_s,
        {col(u"sum_mandeh"_s, u"مانده"_s, 110, amount), col(u"sum_res"_s, u"مبلغ دريافتي"_s, 110, amount),
         col(u"sum_pay"_s, u"مبلغ پرداختي"_s, 110, amount), col(u"sum_amount_f"_s, u"جمع فاکتور"_s, 110, amount),
         col(u"person_name"_s, u"نام خريدار"_s, 240), col(u"old_year"_s, u"سال گذشته"_s, 70),
         col(u"factor"_s, u"فاكتور"_s, 80)});
    for (const auto& [column, label] : {std::pair{u"sum_mandeh"_s, u"sum_mandeh"_s}, {u"sum_res"_s, u"sum_res"_s},
                                        {u"sum_pay"_s, u"sum_pay"_s}, {u"sum_amount_f"_s, u"sum_factor"_s}})
        add_total(grid1, column, label);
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
    auto* open = add_open_button(u"فاكتور فروش مرجوعي"_s);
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

reports::report_frame::calc_job sale_hasab_return::prepare_calc() {
    returns_filter f;
    f.date = date_->date_text();
    f.with_sanad = with_sanad_->isChecked();
    f.only_old_year = old_year_->isChecked();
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
                set_total(u"sum_mandeh"_s, QString::number(t.amount + t.res - t.pay), amount);
            }};
}

void sale_hasab_return::filter_letter(const QString& letter) {
    if (rows_.record_count() == 0) return;
    grid(1)->bind(reports::rows_with_letter(rows_, letter.trimmed(), true));
}

QString sale_hasab_return::open_person() { return open_row_person(this, session(), grid(1)); }

sale_hasab_money_ok::sale_hasab_money_ok(session_state& s, QWidget* parent)
    : report_frame(s, u"sale_hasab_money_ok"_s, u"تسويه فاكتورهاي فروش & فروش"_s, parent) {
    clear_button()->hide();
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    date_ = closing_date(this, page, g);
    person_ = buyer(page, g, 1, person_code_, person_name_);
    auto [from, to] = add_text_range(2, 0, u"از سريال"_s, u"mserial1"_s, u"mserial2"_s);
    serial1_ = from;
    serial2_ = to;
    for (QLineEdit* e : {from, to}) e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), e));
    money_ok_ = new QComboBox(page);
    money_ok_->setObjectName(u"mmoney_ok"_s);
    money_ok_->addItems({u"فقط فاكتورهاي تسويه شده"_s, u"فقط فاكتورهاي تسويه نشده"_s, QString()});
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
    g->setColumnStretch(3, 1);
    for (QCheckBox* b : {with_sanad_, new_year_}) connect(b, &QCheckBox::clicked, this, [this] { calculate(); });

    widgets::data_grid* grid1 =
        add_grid(1, u"ليست فاكتورها"_s,
                 {col(u"money"_s, u"تسويه فاكتور"_s, 80, {}, false), col(u"money_check"_s, u"مبلغ مانده فاکتور"_s, 120, amount),
                  col(u"sum_amount"_s, u"جمع فاكتور"_s, 120, amount), col(u"center_name"_s, u"مركز فروش"_s, 80),
                  col(u"sock_name"_s, u"انبار"_s, 70), col(u"person_name"_s, u"خريدار"_s, 230),
                  col(u"date"_s, u"تاريخ فاكتور"_s, 90), col(u"factor"_s, u"فاكتور"_s, 80), col(u"serial"_s, u"سريال"_s, 80)});
    // The mark is 1 (settled) or 0; a double click turns it over.
    grid1->set_key_filter(u"money"_s, [](QChar ch) { return ch == u'0' || ch == u'1'; });
    connect(grid1, &QAbstractItemView::doubleClicked, this, [this, grid1](const QModelIndex& i) {
        if (grid1->column_name(i.column()) == u"money"_s) set_mark(i.row(), !mark(i.row()));
    });
    grid1->set_row_look([grid1](int row, const QString& column, widgets::cell_look& look) {
        if (row < 0 || row >= grid1->row_count()) return;
        if (grid1->text(row, u"money_check"_s).trimmed().startsWith(u'-')) look.fore = QColor(255, 0, 0);
        if (column == u"money"_s) look.text = grid1->text(row, u"money"_s).trimmed() == u"1"_s ? u"✔"_s : QString();
    });
    auto* update = add_open_button(u"ذخيره "_s);
    update->setObjectName(u"m_update"_s);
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
        new_year_->setText(u"با اسناد سال مالي "_s + QString::number(st.fiscal_year + 1));
        date_->set_date_text(st.today.isEmpty() ? u"    /  /  "_s : st.today);
        bind_lookup(person_, lists_, st, u"list_file_person"_s);
        person_->setCurrentIndex(-1);
    });
    // The screen opens empty: the list comes with the first calculation.
}

unsettled_filter sale_hasab_money_ok::filters() const {
    unsettled_filter f;
    f.date = date_->date_text();
    f.with_sanad = with_sanad_->isChecked();
    if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text().trimmed();
    f.money_ok = money_ok_->currentIndex() == 0 ? 1 : money_ok_->currentIndex() == 1 ? 0 : -1;
    auto number = [](const QLineEdit* e) {
        QString t = e->text();
        t.remove(u',');
        return qint64(t.toDouble());
    };
    f.serial_from = number(serial1_);
    f.serial_to = number(serial2_);
    return f;
}

reports::report_frame::calc_job sale_hasab_money_ok::prepare_calc() {
    session_state& s = session();
    std::optional<db::connection_params> next;
    if (new_year_->isChecked()) {
        next = reports::next_year_database(s);
        if (!next) {
            active_prompts().message(this, reports::missing_year_text(s));
            return {};
        }
    }
    const unsettled_filter f = filters();
    const QString sort = sort_columns.value(sort_->currentIndex(), u"serial"_s);
    const int company = s.company;
    auto out = std::make_shared<db::row_set>();
    return {[f, sort, company, next, out](db::connection& c) {
                std::unique_ptr<db::connection> other;
                if (next) other = db::connection::open(*next);
                *out = settlement_list(c, company, f, sort, other.get());
            },
            [this, f, out, with_next = next.has_value()] {
                calculated_ = f;
                with_next_year_ = with_next;
                show_rows(out);
            }};
}

void sale_hasab_money_ok::show_rows(std::shared_ptr<db::row_set> rows) {
    rows_ = rows;
    widgets::data_grid* g = grid(1);
    g->set_redraw(false);
    g->clear_rows();
    auto v = [&](int i, const char* column) { return rows->value_at(i, QString::fromLatin1(column)).toString(); };
    for (int i = 0; i < rows->record_count(); ++i)
        g->add_row({v(i, "money_ok"), v(i, "sum_mandeh"), v(i, "sum_amount_f"), v(i, "center"), v(i, "stock"),
                    v(i, "person_name"), v(i, "date"), v(i, "factor"), v(i, "serial")});
    g->set_redraw(true);
    if (g->row_count() > 0) g->set_current(0, u"money"_s);
    baseline_.clear();
    for (int i = 0; i < g->row_count(); ++i) baseline_.push_back(mark(i));
    std::vector<QVector<QVariant>> work;
    for (int i = 0; i < rows->record_count(); ++i) {
        const int ok = rows->value_at(i, u"money_ok"_s).toInt();
        work.push_back({rows->value_at(i, u"serial"_s), v(i, "factor"), v(i, "date"), v(i, "stock"), v(i, "person_name"),
                        u""_s, v(i, "center"), rows->value_at(i, u"sum_amount_f"_s), rows->value_at(i, u"sum_mandeh"_s),
                        ok, ok == 1 ? u"بله"_s : QString()});
    }
    work_ = db::row_set({u"serial"_s, u"factor"_s, u"date"_s, u"stock"_s, u"person"_s, u"person_sale"_s, u"center"_s,
                         u"amount"_s, u"mandeh"_s, u"ok"_s, u"mok"_s},
                        std::move(work));
}

bool sale_hasab_money_ok::mark(int row) const {
    return reports::settlement_marked(grid(1), row);
}

void sale_hasab_money_ok::set_mark(int row, bool settled) {
    reports::set_settlement_mark(grid(1), row, settled);
}

void sale_hasab_money_ok::copy_mark() {
    reports::copy_settlement_mark(this, grid(1));
}

bool sale_hasab_money_ok::save() {
    widgets::data_grid* g = grid(1);
    if (g->row_count() == 0 || !rows_) return false;
    // The grid's rows are the calculation's rows in the same order.
    std::vector<settlement_mark> marks;
    for (int i = 0; i < g->row_count() && i < rows_->record_count(); ++i)
        marks.push_back({rows_->value_at(i, u"serial"_s).toLongLong(), mark(i), rows_->value_at(i, u"money_ok"_s).toInt(),
                         rows_->value_at(i, u"sum_mandeh"_s).toLongLong()});
    session_state& s = session();
    std::unique_ptr<db::connection> next;
    if (with_next_year_) {
        const auto params = reports::next_year_database(s);
        if (params) next = db::connection::open(*params);
    }
    const std::vector<qint64> changed = save_settlement_marks(*s.conn, s.company, calculated_, marks, next.get());
    if (!changed.empty()) {
        QStringList serials;
        for (qint64 v : changed) serials << QString::number(v);
        active_prompts().message(this, changed_text + u"\r\r"_s + serials.join(u"، "_s));
        return false;
    }
    g->set_current(0, u"money"_s);
    baseline_.clear();
    for (int i = 0; i < g->row_count(); ++i) baseline_.push_back(mark(i));
    active_prompts().notice(this, u" ذخيره شد "_s);
    return true;
}

bool sale_hasab_money_ok::has_unsaved_edits() const {
    const widgets::data_grid* g = grid(1);
    for (int i = 0; i < g->row_count() && i < int(baseline_.size()); ++i)
        if (mark(i) != baseline_[size_t(i)]) return true;
    return false;
}

bool sale_hasab_money_ok::may_close_at_exit() {
    return !has_unsaved_edits() ||
           active_prompts().yes_no(this, u" تغييرات ذخيره نشده است ..... آيا مايليد از آنها صرف نظر شود "_s);
}

}  // namespace accounting

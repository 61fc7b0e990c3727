#include "salesmgmt/marketing_screen.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/marketing_dialogs.h"
#include "salesmgmt/screen_parts.h"
#include "salesmgmt/target_store.h"

namespace salesmgmt {

namespace {

const QStringList weekdays{QStringLiteral("شنبه"),     QStringLiteral("يكشنبه"),   QStringLiteral("دوشنبه"),
                           QStringLiteral("سه شنبه"),  QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
                           QStringLiteral("جمعه")};

QString week_column(int column) {
    return QStringLiteral("w%1").arg(6 - column);  // the columns hold weeks 6 down to 1
}

}  // namespace

marketing_screen::marketing_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_bazar"));
    // Esc does not close this screen.
    set_closes_on_escape(this, false);
    setWindowTitle(QStringLiteral("فرم اطلاعات بازاريابي & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    using documents::document_column;
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    auto* marketer_name = widgets::read_only_box(entry, "mperson_name");
    auto* user_name = widgets::read_only_box(entry, "mactive_user_name");
    head->addWidget(new QLabel(QStringLiteral("نماينده فروش"), entry), 0, 0);
    head->addWidget(marketer_name, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("کاربر فعال"), entry), 0, 2);
    head->addWidget(user_name, 0, 3);
    v->addLayout(head);
    auto* month_row = new QHBoxLayout;
    auto* previous = widgets::push_button(entry, "Command1", QStringLiteral("<"));
    auto* next = widgets::push_button(entry, "Command2", QStringLiteral(">"));
    label_ = new QLabel(entry);
    label_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    month_row->addWidget(previous);
    month_row->addWidget(label_, 1, Qt::AlignCenter);
    month_row->addWidget(next);
    v->addLayout(month_row);
    calendar_ = new widgets::data_grid(entry);
    calendar_->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> days;
    for (int c = 0; c < 6; ++c) days.push_back(document_column(week_column(c), QString(), {}, 50));
    days.push_back(document_column(QStringLiteral("weekday"), QString(), {}, 90));
    calendar_->set_columns(days);
    calendar_->set_read_only(true);
    calendar_->setMaximumHeight(260);
    calendar_->set_row_look([](int, const QString&, widgets::cell_look& look) {
        if (look.text.trimmed() == QStringLiteral("0")) look.text.clear();
    });
    v->addWidget(calendar_);
    contacts_ = new widgets::data_grid(entry);
    contacts_->setObjectName(QStringLiteral("SSDBGrid2"));
    contacts_->set_columns({document_column(QStringLiteral("person_name"), QStringLiteral("نام مشتري"), {}, 200),
                            document_column(QStringLiteral("time"), QStringLiteral("زمان"), {}, 60),
                            document_column(QStringLiteral("result"), QStringLiteral("نتيجه"), {}, 120),
                            document_column(QStringLiteral("date_next"), QStringLiteral("تماس بعدي"), {}, 90),
                            document_column(QStringLiteral("projeh"), QStringLiteral("پروژه"), {}, 70),
                            document_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), {}, 260),
                            document_column(QStringLiteral("person"), QString(), {}, 60, false),
                            document_column(QStringLiteral("no_person"), QString(), {}, 60, false)});
    contacts_->set_allow_add_new(true);
    contacts_->set_allow_delete(true);
    contacts_->set_enter_as_tab(true);
    v->addWidget(contacts_, 1);
    auto* buttons = new QHBoxLayout;
    auto* update = widgets::push_button(entry, "m_update", QStringLiteral("ذخيره"));
    auto* today = widgets::push_button(entry, "SSCommand1", QStringLiteral("پيگيريهاي امروز"));
    auto* history = widgets::push_button(entry, "SSCommand4", QStringLiteral("اطلاعات سوابق مشتري"));
    buttons->addWidget(update);
    buttons->addWidget(today);
    buttons->addWidget(history);
    buttons->addStretch();
    v->addLayout(buttons);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));

    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    customers_ = new widgets::data_grid(list_page);
    customers_->setObjectName(QStringLiteral("SSDBGrid3"));
    customers_->set_columns({document_column(QStringLiteral("tel"), QStringLiteral("تلفن"), {}, 220),
                             document_column(QStringLiteral("mobile"), QStringLiteral("موبايل"), {}, 100),
                             document_column(QStringLiteral("address"), QStringLiteral("آدرس"), {}, 220),
                             document_column(QStringLiteral("city"), QStringLiteral("شهر"), {}, 80),
                             document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 200),
                             document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70)});
    customers_->set_read_only(true);
    lv->addWidget(customers_);
    tabs->addTab(list_page, QStringLiteral("ليست شرکتها"));
    outer->addWidget(tabs);

    connect(previous, &QPushButton::clicked, this, [this] { step_month(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step_month(+1); });
    connect(update, &QPushButton::clicked, this, [this] { save(); });
    connect(today, &QPushButton::clicked, this, [this] {
        follow_up_dialog list(s_, selected_day(), marketer_.code, this);
        if (list.exec() == QDialog::Accepted) add_customers(list.chosen());
    });
    connect(history, &QPushButton::clicked, this, [this] {
        const int r = contacts_->current_row();
        const QString customer =
            r >= 0 && r < contacts_->row_count() ? contacts_->text(r, QStringLiteral("person_name")).trimmed() : QString();
        customer_history_dialog list(s_, customer, this);
        list.exec();
    });
    connect(calendar_, &widgets::data_grid::row_column_changed, this, [this] {
        if (!activated_) return;
        const int row = calendar_->current_row();
        const int column = calendar_->column_index(calendar_->current_column());
        if (row >= 0 && column >= 0) choose_cell(row, column);
    });
    guarded(this, QStringLiteral("load"), [&] {
        const QDate today = QDate::currentDate();
        const jalali_date j = gregorian_to_jalali(today.year(), today.month(), today.day());
        today_ = j.day;
        first_day_ = first_day_of_year(*s_.conn);
        day_ = std::make_unique<diary_day>(s_.fiscal_year, j.month);
        set_month();
        marketer_ = marketer_of(*s_.conn, s_.company, s_.user_name);
        marketer_name->setText(marketer_.name);
        user_name->setText(s_.user_name);
        customers_->bind(marketer_customers(*s_.conn, s_.company, marketer_.code));
    });
    if (!day_) day_ = std::make_unique<diary_day>(s_.fiscal_year, 1);
}

QString marketing_screen::month_label() const {
    return label_->text();
}

void marketing_screen::set_month() {
    const std::array<int, 42> cells = month_cells(first_day_, day_->month());
    calendar_->clear_rows();
    for (int d = 0; d < 7; ++d) {
        QStringList row;
        for (int w = 6; w >= 1; --w) row << QString::number(cells[std::size_t((w - 1) * 7 + d)]);
        row << weekdays[d];
        calendar_->add_row(row);
    }
    label_->setText(target_months()[day_->month() - 1]);
}

void marketing_screen::changeEvent(QEvent* e) {
    // Each activation: saving the day needs the right to change sales data.
    if (screen_activated(this, e))
        if (auto* update = findChild<QPushButton*>(QStringLiteral("m_update")))
            update->setEnabled(s_.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
    if (screen_activated(this, e) && !activated_) {
        // The first activation puts the calendar on today without reading the day.
        for (int r = 0; r < calendar_->row_count(); ++r)
            for (int c = 0; c < 6; ++c)
                if (calendar_->text(r, week_column(c)).toInt() == today_) {
                    calendar_->set_current(r, week_column(c));
                    r = calendar_->row_count();
                    break;
                }
        activated_ = true;
    }
    QWidget::changeEvent(e);
}

void marketing_screen::choose_cell(int row, int column) {
    guarded(this, QStringLiteral("SSDBGrid1"), [&] {
        const int day = column < 6 ? calendar_->text(row, week_column(column)).trimmed().toInt() : 0;
        day_->choose(day);
        const QString month = target_months()[day_->month() - 1];
        label_->setText(day > 0 ? QString::number(day) + QLatin1Char(' ') + month : month);
        show_day();
    });
}

void marketing_screen::show_day() {
    contacts_->clear_rows();
    const auto date = day_->date();
    if (!date) return;
    for (const marketing_contact& c : diary_contacts(*s_.conn, s_.company, marketer_.code, *date))
        contacts_->add_row({c.person_name, c.time, c.result, c.date_next, c.projeh, c.attach, marketer_.code, QString()});
}

void marketing_screen::step_month(int step) {
    // The grid belongs to the day of the month left: it is emptied and the day forgotten with it.
    contacts_->clear_rows();
    if (day_->step_month(step)) set_month();
}

QString marketing_screen::selected_day() const {
    if (const auto date = day_->date()) return *date;
    const QDate today = QDate::currentDate();
    const jalali_date j = gregorian_to_jalali(today.year(), today.month(), today.day());
    return jalali_date_text({s_.fiscal_year, j.month, j.day});
}

void marketing_screen::add_customers(const QStringList& customers) {
    for (const QString& c : customers)
        contacts_->add_row({c, QString(), QString(), QString(), QString(), QString(), marketer_.code, QString()});
}

bool marketing_screen::save() {
    bool saved = false;
    guarded(this, QStringLiteral("m_update"), [&] {
        if (const auto refusal_text = day_->save_refusal()) throw refusal(*refusal_text, QStringLiteral("SSDBGrid1"));
        std::vector<marketing_contact> lines;
        for (int r = 0; r < contacts_->row_count(); ++r) {
            auto t = [&](const char* c) { return contacts_->text(r, QString::fromLatin1(c)); };
            const QString next = t("date_next");
            lines.push_back({t("person_name"), t("time"), t("result"), next.trimmed().isEmpty() ? empty_jalali_date : next,
                             t("projeh"), t("attach")});
        }
        save_diary_day(*s_.conn, s_.company, rights_guard::of(s_), marketer_.code, *day_->date(), lines,
                       {s_.user_serial, s_.user_name});
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        saved = true;
    });
    return saved;
}

void register_marketing_screens() {
    register_screen(QStringLiteral("sale_bazar"), [](QWidget* p) { return new marketing_screen(current_session(), p); });
}

}  // namespace salesmgmt

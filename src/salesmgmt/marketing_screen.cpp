/*
 * Builds a marketer's diary screen in three tabs: entry of a day's contacts under a month
 * calendar, a search over the marketer's own contacts, and a list of the marketer's customers. The
 * selected month and day live in day_, and the cell whose day was last read is kept in read_cell_.
 * Moving to or clicking a calendar cell goes through choose_cell to show_day, which fills the
 * contacts grid; save turns that grid back into lines for the same day. Stepping the month empties
 * the grid first, so lines of one day are not left standing under another. The load at the end of
 * the constructor fetches the marketer, and the later reads and writes depend on that marketer's
 * code.
 */
#include "salesmgmt/marketing_screen.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/widgets_style.h"
#include "reports/report_lists.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/marketing_dialogs.h"
#include "salesmgmt/screen_parts.h"
#include "salesmgmt/target_store.h"

namespace salesmgmt {

namespace {

using documents::document_column;

// Saturday comes first; the position in this list is the calendar row, so set_month labels row d
// with weekdays[d].
const QStringList weekdays{QStringLiteral("شنبه"),     QStringLiteral("يكشنبه"),   QStringLiteral("دوشنبه"),
                           QStringLiteral("سه شنبه"),  QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
                           QStringLiteral("جمعه")};

// Takes grid columns 0 to 5 only: column 0 gives "w6" and column 5 gives "w1". Column 6 holds the
// weekday's name and has its own column name, so callers test for it first.
QString week_column(int column) {
    return QStringLiteral("w%1").arg(6 - column);  // the columns hold weeks 6 down to 1
}

const QString date_mask = QStringLiteral("####/##/##");

// Today's month and day (characters 6 to 10 of the session's Solar Hijri date): the diary
// opens on them in the fiscal year, whatever year the server's clock is in.
int today_part(const QString& today, int at) {
    // For a date such as "1403/05/17", position 5 gives 5 and position 8 gives 17. A text shorter
    // than ten characters gives 0, which the constructor replaces with 1 when it builds day_.
    return today.size() >= 10 ? today.mid(at, 2).toInt() : 0;
}

}  // namespace

// The widgets and their connections are made first and the data is loaded last, because the load
// fills widgets of all three tabs. The calendar's handlers stay idle until activated_ is set, so
// filling the calendar here reads no day.
marketing_screen::marketing_screen(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sale_bazar"));
    // Esc does not close this screen.
    set_closes_on_escape(this, false);
    setWindowTitle(QStringLiteral("فرم اطلاعات بازاريابي & فروش"));
    setLayoutDirection(Qt::RightToLeft);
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
    auto* previous = widgets::picture_button(entry, "Command1", widgets::picture::previous, QString(), QStringLiteral("ماه قبل"));
    auto* next = widgets::picture_button(entry, "Command2", widgets::picture::next, QString(), QStringLiteral("ماه بعد"));
    label_ = new QLabel(entry);
    label_->setObjectName(QStringLiteral("Label1"));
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
    // set_month writes 0 into the cells that hold no day of the month; here they are only drawn
    // blank. choose_cell still reads such a cell as day 0.
    calendar_->set_row_look([](int, const QString&, widgets::cell_look& look) {
        if (look.text.trimmed() == QStringLiteral("0")) look.text.clear();
    });
    v->addWidget(calendar_);
    // show_day and add_customers fill the lines by position, so the order of these columns must
    // match theirs: customer, time, result, next contact, project, notes, marketer's code, and a
    // last one left empty. save reads the first six by name.
    contacts_ = new widgets::data_grid(entry);
    contacts_->setObjectName(QStringLiteral("SSDBGrid2"));
    // The cells take no more than the table's columns hold, so that a save never fails on a
    // line typed too long.
    contacts_->set_columns(
        {document_column(QStringLiteral("person_name"), QStringLiteral("نام مشتري"), {}, 200).with_max_length(150),
         document_column(QStringLiteral("time"), QStringLiteral("زمان"), {}, 60).with_max_length(5),
         document_column(QStringLiteral("result"), QStringLiteral("نتيجه"), {}, 120).with_max_length(20),
         document_column(QStringLiteral("date_next"), QStringLiteral("تماس بعدي"), date_mask, 90),
         document_column(QStringLiteral("projeh"), QStringLiteral("پروژه"), {}, 70).with_max_length(5),
         document_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), {}, 260).with_max_length(200),
         document_column(QStringLiteral("person"), QString(), {}, 60, false),
         document_column(QStringLiteral("no_person"), QString(), {}, 60, false)});
    // The next follow-up is stored as typed into its mask.
    contacts_->set_date_check(QStringLiteral("date_next"), false);
    contacts_->set_allow_add_new(true);
    contacts_->set_allow_delete(true);
    contacts_->set_enter_as_tab(true);
    contacts_->set_shows_position(true);
    v->addWidget(contacts_, 1);

    // The customer cell takes a name of the marketer's customers; F9 narrows the list to the
    // names holding the line's text, and the list shows every customer again once it closes.
    persons_ = new widgets::grid_drop_down(this);
    persons_->setObjectName(QStringLiteral("LIST_PERSON"));
    persons_->set_columns({document_column(QStringLiteral("name"), QStringLiteral("نام شخص"), {}, 220),
                           document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                           document_column(QStringLiteral("no_person"), QString(), {}, 30, false)});
    persons_->set_value_column(QStringLiteral("name"));
    contacts_->attach_drop_down(QStringLiteral("person_name"), persons_);
    require_in_list(persons_, QStringLiteral("name"), this);
    // Once the cell's entry has closed (the customer chosen and taken into the cell), a narrowed
    // list shows every customer again.
    connect(contacts_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // The signal comes for the editor of any column, so the flag keeps the customers from
        // being listed again when F9 has not narrowed them.
        if (!customers_narrowed_) return;
        // The zero timer lets the closing of the editor finish before the list under it is
        // refilled. With this screen as its context, the call is dropped if the screen is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            customers_narrowed_ = false;
            narrow_by_text(persons_, QStringLiteral("name"), QString());
        });
    });
    connect(contacts_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F9) narrow_customers();
    });
    results_ = new widgets::grid_drop_down(this);
    results_->setObjectName(QStringLiteral("result_DropDown"));
    results_->set_columns({document_column(QStringLiteral("explain"), QStringLiteral("نتيجه"), {}, 200)});
    results_->set_value_column(QStringLiteral("explain"));
    contacts_->attach_drop_down(QStringLiteral("result"), results_);
    // The project cell: empty or "0" passes; any other code must be one of the company's projects.
    projects_ = new widgets::grid_drop_down(this);
    projects_->setObjectName(QStringLiteral("projeh_DropDown"));
    projects_->set_columns({document_column(QStringLiteral("projeh_code"), QStringLiteral("كد"), {}, 70),
                            document_column(QStringLiteral("projeh_name"), QStringLiteral("نام پروژه"), {}, 200)});
    projects_->set_value_column(QStringLiteral("projeh_code"));
    projects_->set_search_mode(widgets::lookup_combo::search_mode::contains);
    contacts_->attach_drop_down(QStringLiteral("projeh"), projects_);
    // A refused code shows the message and returns false, with the list put on its first row, or
    // on none when the company has no projects. The code is compared without surrounding blanks,
    // so " 12 " is looked up as "12".
    projects_->set_validate([this](const QString& typed) {
        const QString code = typed.trimmed();
        if (code.isEmpty() || code == QStringLiteral("0")) return true;
        if (projects_->find_equal(QStringLiteral("projeh_code"), code)) return true;
        projects_->set_position(projects_->rows().empty() ? -1 : 0);
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    // Read again for the cell only: the search's project filter keeps its choice.
    refill_on_drop_down(projects_, s_, QStringLiteral("projeh"), [this] { load_projects(false); });

    auto* buttons = new QHBoxLayout;
    // changeEvent finds this button by the name "m_update" to enable or disable it by the user's
    // right, so the name must stay the same in both places.
    auto* update = widgets::push_button(entry, "m_update", QStringLiteral("ذخيره"));
    auto* today = widgets::push_button(entry, "SSCommand1", QStringLiteral("پيگيريهاي امروز"));
    auto* history = widgets::push_button(entry, "SSCommand4", QStringLiteral("اطلاعات سوابق مشتري"));
    // The current line's customer's earlier contacts with this marketer, read as the list opens.
    person_info_ = new widgets::lookup_combo(entry);
    person_info_->setObjectName(QStringLiteral("person_info"));
    person_info_->set_columns({document_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), {}, 220),
                               document_column(QStringLiteral("result"), QStringLiteral("نتيجه"), {}, 120),
                               document_column(QStringLiteral("date_next"), QStringLiteral("تماس بعدي"), {}, 85),
                               document_column(QStringLiteral("time"), QStringLiteral("زمان"), {}, 60),
                               document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 85)});
    person_info_->set_display_column(QStringLiteral("date"));
    person_info_->setMinimumWidth(160);
    connect(person_info_, &widgets::lookup_combo::opened, this, [this] { show_earlier_contacts(); });
    buttons->addWidget(update);
    buttons->addWidget(today);
    buttons->addWidget(history);
    buttons->addWidget(new QLabel(QStringLiteral("اطلاعات سوابق مشتري"), entry));
    buttons->addWidget(person_info_);
    buttons->addStretch();
    v->addLayout(buttons);
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    // build_search_tab creates the date boxes, the filters and the found_ grid, so it has to run
    // before the load below, which fills them.
    tabs->addTab(build_search_tab(), QStringLiteral("جستجو "));

    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    customers_ = new widgets::data_grid(list_page);
    customers_->setObjectName(QStringLiteral("SSDBGrid3"));
    auto column = [](const char* name, const QString& caption, int width) {
        return document_column(QString::fromLatin1(name), caption, {}, width);
    };
    customers_->set_columns({column("tel", QStringLiteral("تلفن"), 220), column("mobile", QStringLiteral("موبايل"), 100),
                             column("internet", QStringLiteral("سايت"), 120), column("e_mail", QStringLiteral("e_mail"), 120),
                             column("address", QStringLiteral("آدرس"), 220),
                             column("post_code", QStringLiteral("كد پستي"), 90),
                             column("nahiyeh", QStringLiteral("ناحيه"), 80), column("mantageh", QStringLiteral("منطقه"), 80),
                             column("city", QStringLiteral("شهر"), 80), column("ostan", QStringLiteral("استان"), 80),
                             column("artabat", QStringLiteral("ارتباط"), 80), column("bakhsh", QStringLiteral("بخش"), 80),
                             column("faliat", QStringLiteral("فعاليت"), 80), column("tabag", QStringLiteral("طبقه"), 80),
                             column("family", QStringLiteral("نام"), 160), column("laghab", QStringLiteral("عنوان"), 80),
                             column("serial", QStringLiteral("سريال"), 70)});
    customers_->set_read_only(true);
    customers_->set_shows_position(true);
    lv->addWidget(customers_);
    tabs->addTab(list_page, QStringLiteral("ليست شرکتها"));
    outer->addWidget(tabs);

    connect(previous, &QPushButton::clicked, this, [this] { step_month(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step_month(+1); });
    connect(update, &QPushButton::clicked, this, [this] { save(); });
    // The customers chosen in the dialog only become new lines of the contacts grid; nothing is
    // written until the day is saved. The dialog opens on the selected day, which outlasts a
    // change of month.
    connect(today, &QPushButton::clicked, this, [this] {
        follow_up_dialog list(s_, selected_day(), marketer_.code, this);
        show_form(&list, 0);
        if (list.result() == QDialog::Accepted) add_customers(list.chosen());
    });
    connect(history, &QPushButton::clicked, this, [this] {
        const int r = contacts_->current_row();
        // Without a current line the customer is an empty text, and the dialog is opened all the
        // same.
        const QString customer =
            r >= 0 && r < contacts_->row_count() ? contacts_->text(r, QStringLiteral("person_name")).trimmed() : QString();
        customer_history_dialog list(s_, customer, this);
        show_form(&list, 0);
    });
    connect(calendar_, &widgets::data_grid::row_column_changed, this, [this] {
        // The first activation moves the current cell to today before it sets activated_, so that
        // move ends here and reads nothing.
        if (!activated_) return;
        const int row = calendar_->current_row();
        const int column = calendar_->column_index(calendar_->current_column());
        if (row >= 0 && column >= 0) choose_cell(row, column);
    });
    // A click on the current cell reads its day too when it was not read yet (today's cell,
    // put there when the screen opened); a day read already keeps the lines typed since.
    connect(calendar_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        // When a press moves the current cell, the handler above has already read the day and set
        // read_cell_. The click that follows then finds the same cell and does not read it again,
        // which would throw away typed lines.
        if (activated_ && at.isValid() && at != read_cell_) choose_cell(at.row(), at.column());
    });
    const int month = today_part(s_.today, 5);
    today_ = today_part(s_.today, 8);
    // A month outside 1 to 12 or a day below 1 falls back to 1. The month must stay in that range
    // because it indexes the list of month names in set_month.
    day_ = std::make_unique<diary_day>(s_.fiscal_year, month >= 1 && month <= 12 ? month : 1, today_ >= 1 ? today_ : 1);
    guarded(this, QStringLiteral("load"), [&] {
        db::connection& c = *s_.conn;
        use_saved_layout(s_, contacts_, QStringLiteral("sale_bazar1.grd"));
        use_saved_layout(s_, customers_, QStringLiteral("sale_bazar2.grd"));
        use_saved_layout(s_, found_, QStringLiteral("sale_bazar4.grd"));
        const auto [first, last] = marketing_date_range(c, s_.company);
        // The last date alone decides: when it is blank both boxes are set to the empty date, even
        // if a first date came back.
        const bool none = last.trimmed().isEmpty();
        date1_->set_date_text(none ? empty_jalali_date : first);
        date2_->set_date_text(none ? empty_jalali_date : last);
        // This one call with true also fills the search's project filter; the later refills for
        // the grid cell pass false.
        load_projects(true);
        std::vector<QVector<QVariant>> texts;
        // One read of the coded results serves two places: the drop-down of the contacts grid and
        // the result filter of the search tab.
        for (const QString& t : reports::coded_list(c, s_.company, masterdata::coded_list_kind::marketing_results)) {
            texts.push_back({t.trimmed()});
            result_filter_->addItem(t.trimmed());
        }
        results_->set_rows(db::row_set({QStringLiteral("explain")}, std::move(texts)));
        // A QComboBox settles on its first entry once it is filled. Without this reset the search
        // would open already filtered by the first result.
        result_filter_->setCurrentIndex(-1);
        result_filter_->setEditText(QString());
        // set_month lays the days out from first_day_, so the value has to be read before it is
        // called.
        first_day_ = first_day_of_year(c);
        set_month();
        // The marketer's code feeds the two customer reads below, and later the diary, the search
        // and the save, so it is fetched ahead of them.
        marketer_ = marketer_of(c, s_.company, s_.user_name);
        marketer_name->setText(marketer_.name);
        user_name->setText(s_.user_name);
        customers_->bind(marketer_customers(c, s_.company, marketer_.code));
        take_saved_grid_layout(s_.layout_report_folder, customers_, QStringLiteral("sale_bazar2.grd"));
        persons_->set_rows(marketer_customer_names(c, s_.company, marketer_.code));
    });
}

// Creates the search tab and returns its page without reading any data. The constructor's load
// fills the first date range, the results and the projects afterwards.
QWidget* marketing_screen::build_search_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    date1_ = checked_date_box(page, "mdate1", date_check::on_leave);
    date2_ = checked_date_box(page, "mdate2", date_check::on_leave);
    date3_ = checked_date_box(page, "mdate3", date_check::on_leave);
    date4_ = checked_date_box(page, "mdate4", date_check::on_leave);
    // The next-contact range starts empty, while the contact dates above it get their range from
    // the load.
    date3_->set_date_text(empty_jalali_date);
    date4_->set_date_text(empty_jalali_date);
    auto range = [&](int row, const QString& caption, widgets::jalali_date_edit* from, const char* copy_name,
                     widgets::jalali_date_edit* to) {
        auto* copy = widgets::push_button(page, copy_name, QStringLiteral("تا"));
        // The button copies the range's first date into its second, which makes a one-day search
        // quick to enter. The two boxes are captured by value because the click comes long after
        // this function has returned.
        connect(copy, &QPushButton::clicked, this, [from, to] { to->set_date_text(from->date_text()); });
        g->addWidget(new QLabel(caption, page), row, 0);
        auto* box = new QHBoxLayout;
        box->addWidget(from);
        box->addWidget(copy);
        box->addWidget(to);
        box->addStretch();
        g->addLayout(box, row, 1);
    };
    range(0, QStringLiteral("از تاريخ"), date1_, "SSCommand2", date2_);
    range(1, QStringLiteral("تماس بعدي"), date3_, "SSCommand3", date4_);
    customer_filter_ = widgets::text_box(page, "mperson_name1");
    attach_filter_ = widgets::text_box(page, "mattach");
    result_filter_ = new QComboBox(page);
    result_filter_->setObjectName(QStringLiteral("result_list"));
    // Being editable, the filter also accepts text that is not among the coded results; search
    // passes on whatever text stands in it.
    result_filter_->setEditable(true);
    result_filter_->setMinimumWidth(200);
    project_filter_ = new widgets::lookup_combo(page);
    project_filter_->setObjectName(QStringLiteral("projeh_list"));
    project_filter_->set_columns({document_column(QStringLiteral("projeh_code"), QStringLiteral("پروژه"), {}, 70),
                                  document_column(QStringLiteral("projeh_name"), QStringLiteral("نام"), {}, 200)});
    project_filter_->set_display_column(QStringLiteral("projeh_name"));
    project_filter_->set_value_column(QStringLiteral("projeh_code"));
    project_filter_->setMinimumWidth(200);
    require_in_list(project_filter_, this);
    // Rows 0 and 1 hold the two date ranges. The four filters take rows 2 to 5, which leaves row
    // at 6 for the button.
    int row = 2;
    for (auto [caption, w] : {std::pair<QString, QWidget*>{QStringLiteral("نام مشتري"), customer_filter_},
                              {QStringLiteral("توضيحات"), attach_filter_},
                              {QStringLiteral("نتيجه"), result_filter_},
                              {QStringLiteral("پروژه"), project_filter_}}) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(w, row++, 1);
    }
    auto* calc = widgets::push_button(page, "m_calc", QStringLiteral("محاسبه"));
    connect(calc, &QPushButton::clicked, this, [this] { search(); });
    g->addWidget(calc, row, 0);
    // The filters take the width they need; the rest of the line stays empty.
    auto* filters = new QHBoxLayout;
    filters->addLayout(g);
    filters->addStretch(1);
    v->addLayout(filters);
    found_ = new widgets::data_grid(page);
    found_->setObjectName(QStringLiteral("SSDBGrid5"));
    found_->set_columns({document_column(QStringLiteral("attach"), QStringLiteral("توضيح"), {}, 220),
                         document_column(QStringLiteral("person_name"), QStringLiteral("نام مشتري"), {}, 200),
                         document_column(QStringLiteral("f_person"), QStringLiteral("نام نماينده فروش"), {}, 180),
                         document_column(QStringLiteral("result"), QStringLiteral("نتيجه"), {}, 130),
                         document_column(QStringLiteral("date_next"), QStringLiteral("تماس بعدي"), {}, 85),
                         document_column(QStringLiteral("time"), QStringLiteral("ساعت"), {}, 60),
                         document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 85)});
    found_->set_read_only(true);
    v->addWidget(found_, 1);
    return page;
}

// Reads the company's projects anew for the grid's cell. The search's filter is refilled only on
// request, since refilling it also clears the choice made there.
void marketing_screen::load_projects(bool with_filter) {
    const db::row_set projects = marketing_projects(*s_.conn, s_.company);
    projects_->set_rows(projects);
    if (!with_filter) return;
    project_filter_->set_rows(projects);
    // No project is chosen after a refill, so the search starts without a project condition.
    project_filter_->setCurrentIndex(-1);
}

// Runs each time the list opens, so it follows the current line of the contacts grid and includes
// contacts saved meanwhile. Without a current line the customer passed is an empty text.
void marketing_screen::show_earlier_contacts() {
    guarded(this, QStringLiteral("person_info"), [&] {
        const int r = contacts_->current_row();
        const QString customer =
            r >= 0 && r < contacts_->row_count() ? contacts_->text(r, QStringLiteral("person_name")).trimmed() : QString();
        person_info_->set_rows(earlier_contacts(*s_.conn, s_.company, marketer_.code, customer));
    });
}

// Works in two situations: while the customer cell is being typed in, and while the line is merely
// current. Only in the first is there an editor whose list can be opened at once.
void marketing_screen::narrow_customers() {
    const int row = contacts_->current_row();
    if (row < 0 || row >= contacts_->row_count()) return;
    // The text being typed in the customer cell, or the cell's text when it is not in edit.
    const QModelIndex at = contacts_->currentIndex();
    // The cast gives null when no editor is open on the cell or when the editor is of another
    // type. The result and project cells have drop-downs too, so the column's name is checked as
    // well.
    auto* editor = qobject_cast<widgets::lookup_combo*>(contacts_->indexWidget(at));
    const bool typing = editor && contacts_->column_name(at.column()) == QStringLiteral("person_name");
    const QString typed = typing ? editor->currentText() : contacts_->text(row, QStringLiteral("person_name"));
    narrow_by_text(persons_, QStringLiteral("name"), typed);
    // An empty text narrows nothing, so the flag goes off and the closing of the editor has
    // nothing to restore.
    customers_narrowed_ = !typed.trimmed().isEmpty();
    if (typing) {
        // The typed text is set again after the list has changed under the editor, so the marketer
        // goes on from the same letters when the popup opens.
        editor->setEditText(typed);
        editor->showPopup();
    }
}

// Runs the marketing book query limited to this marketer and shows the rows in found_. It returns
// true only when the rows have been bound; a refused project filter ends the work before the
// query, and found_ keeps its earlier rows.
bool marketing_screen::search() {
    bool done = false;
    guarded(this, QStringLiteral("m_calc"), [&] {
        marketing_list_filters f;
        f.kind = marketing_list::book;
        f.date1 = date1_->date_text();
        f.date2 = date2_->date_text();
        f.date3 = date3_->date_text();
        f.date4 = date4_->date_text();
        // The marketer's own code is always set here, and no control on the tab changes it, so the
        // search stays within this marketer's contacts.
        f.agent = marketer_.code;
        f.own_marketer = true;
        f.customer = customer_filter_->text();
        f.attach = attach_filter_->text();
        f.result = result_filter_->currentText();
        // The project filter's text must be the name of the project it stands on.
        const QString project = project_filter_->currentText().trimmed();
        // An empty text means no project condition, even if the filter still stands on a row. A
        // text that differs from the name on the current row is refused, because the code taken
        // below would belong to another project than the one the user sees.
        if (!project.isEmpty()) {
            if (project_filter_->position() < 0 ||
                project_filter_->value(QStringLiteral("projeh_name")).toString().trimmed() != project)
                throw refusal(not_in_list_text(), QStringLiteral("projeh_list"));
            // The filter shows the project's name, but its value column is projeh_code, so this is
            // the code.
            f.projeh = project_filter_->value().toString().trimmed();
        }
        db::row_set rows = marketing_list_rows(*s_.conn, s_.company, f);
        found_->bind(std::move(rows));
        take_saved_grid_layout(s_.layout_report_folder, found_, QStringLiteral("sale_bazar4.grd"));
        done = true;
    });
    return done;
}

// Returns the label as shown: the month's name alone after set_month, or the day number before it
// once a day has been chosen, as in 17 and the month's name.
QString marketing_screen::month_label() const {
    return label_->text();
}

// Redraws the calendar and the label for the month held in day_. It leaves the contacts grid
// alone, so step_month empties that itself.
void marketing_screen::set_month() {
    // The rows are about to be replaced, so no cell counts as read any more and a click on any of
    // them reads its day.
    read_cell_ = QPersistentModelIndex();
    // The 42 values are six weeks of seven days, one week after another, while the grid has the
    // days down and the weeks across.
    const std::array<int, 42> cells = month_cells(first_day_, day_->month());
    calendar_->clear_rows();
    for (int d = 0; d < 7; ++d) {
        QStringList row;
        // Week w and weekday d are at (w - 1) * 7 + d. The top left value, week 6 and d = 0, is
        // element 35; week 1 with d = 6 is element 6. Counting w down matches the columns w6 to
        // w1.
        for (int w = 6; w >= 1; --w) row << QString::number(cells[std::size_t((w - 1) * 7 + d)]);
        row << weekdays[d];
        calendar_->add_row(row);
    }
    label_->setText(target_months()[day_->month() - 1]);
}

// Does two jobs on activation: it refreshes the look and the save button every time, and it places
// the calendar on today once. Other changes go straight to QWidget.
void marketing_screen::changeEvent(QEvent* e) {
    if (screen_activated(this, e)) {
        // Each activation: the calendar's rows at the zoom's height, the label bold, and saving
        // the day only for a user who may change sales data.
        const int height = widgets::widgets_style::twips_to_pixels(s_.zoom == 25 ? 370 : 330, calendar_);
        // A QHeaderView does not take a default size below its minimum, so the minimum is lowered
        // first when it is greater than the wanted height. It is never raised here.
        calendar_->verticalHeader()->setMinimumSectionSize(std::min(height, calendar_->verticalHeader()->minimumSectionSize()));
        calendar_->verticalHeader()->setDefaultSectionSize(height);
        QFont bold = label_->font();
        bold.setBold(true);
        label_->setFont(bold);
        // The button is a local of the constructor, so it is found by its object name. The right
        // is asked for on each activation, and a change of it shows when the user comes back to
        // the screen.
        if (auto* update = findChild<QPushButton*>(QStringLiteral("m_update")))
            update->setEnabled(s_.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
    }
    if (screen_activated(this, e) && !activated_) {
        // The first activation puts the calendar on today without reading the day.
        for (int r = 0; r < calendar_->row_count(); ++r)
            for (int c = 0; c < 6; ++c)
                if (calendar_->text(r, week_column(c)).toInt() == today_) {
                    // This move raises the calendar's change signal, which is ignored because
                    // activated_ is still false. The day is read when the user clicks the cell or
                    // moves to another.
                    calendar_->set_current(r, week_column(c));
                    // The break leaves only the loop over the weeks; setting r to the row count
                    // ends the loop over the days too.
                    r = calendar_->row_count();
                    break;
                }
        calendar_->setFocus();
        // Set last, after the move to today, since from here on every move in the calendar reads a
        // day.
        activated_ = true;
    }
    QWidget::changeEvent(e);
}

// Makes the day of a calendar cell the chosen one, updates the label and fills the contacts grid.
// Lines typed for the previous day and not saved are dropped, because show_day clears the grid.
void marketing_screen::choose_cell(int row, int column) {
    guarded(this, QStringLiteral("SSDBGrid1"), [&] {
        // Column 6 holds the weekday's name and counts as day 0, the same as a cell outside the
        // month.
        const int day = column < 6 ? calendar_->text(row, week_column(column)).trimmed().toInt() : 0;
        // The day is chosen before show_day runs, because show_day takes its date from day_.
        day_->choose(day);
        const QString month = target_months()[day_->month() - 1];
        label_->setText(day > 0 ? QString::number(day) + QLatin1Char(' ') + month : month);
        read_cell_ = calendar_->model()->index(row, column);
        show_day();
    });
}

// Fills the contacts grid from the database for the date in day_. The grid is cleared before the
// date is checked, so a cell without a day leaves it empty, without even the blank line for
// typing.
void marketing_screen::show_day() {
    contacts_->clear_rows();
    const auto date = day_->date();
    if (!date) return;
    // The seventh value is the marketer's code and the eighth stays empty, in the order of the
    // grid's columns.
    for (const marketing_contact& c : diary_contacts(*s_.conn, s_.company, marketer_.code, *date))
        contacts_->add_row({c.person_name, c.time, c.result, c.date_next, c.projeh, c.attach, marketer_.code, QString()});
    // A day without contacts offers an empty line to type the first one into.
    if (contacts_->row_count() == 0) contacts_->add_row(QStringList());
}

void marketing_screen::step_month(int step) {
    // The grid belongs to the day of the month left: it is emptied and no day is left to save
    // it over; the selected day the follow-up lists open on stays.
    contacts_->clear_rows();
    // Reset even when the month does not change: the grid has just been emptied, so a click on the
    // current cell must be able to read its day again.
    read_cell_ = QPersistentModelIndex();
    // When day_ reports that it did not step, the calendar and its label stay as they are.
    if (day_->step_month(step)) set_month();
}

// Not the same as day_->date(), which show_day and save use and which may be missing; this one is
// kept for the follow-up list when the month is stepped.
QString marketing_screen::selected_day() const {
    return day_->selected();
}

void marketing_screen::add_customers(const QStringList& customers) {
    // The customers carried back take the place of an empty last line.
    if (!customers.isEmpty() && contacts_->row_count() > contacts_->held_row_count())
        contacts_->remove_row(contacts_->row_count() - 1);
    // Each new line carries only the customer's name and the marketer's code; the time, result and
    // the rest are left for the user to type. An empty list of customers changes nothing.
    for (const QString& c : customers)
        contacts_->add_row({c, QString(), QString(), QString(), QString(), QString(), marketer_.code, QString()});
}

// Collects the lines of the contacts grid and writes them as the diary of the chosen day. It
// returns true only after the write has gone through.
bool marketing_screen::save() {
    bool saved = false;
    guarded(this, QStringLiteral("m_update"), [&] {
        // Comes first because the date is dereferenced further down: with no day to save, the
        // refusal ends the work before that and points at the calendar.
        if (const auto refusal_text = day_->save_refusal()) throw refusal(*refusal_text, QStringLiteral("SSDBGrid1"));
        std::vector<marketing_contact> lines;
        for (int r = 0; r < contacts_->row_count(); ++r) {
            auto t = [&](const char* c) { return contacts_->text(r, QString::fromLatin1(c)); };
            const QString next = t("date_next");
            // A blank next contact is stored as the empty date rather than as an empty text; a
            // filled one, such as "1403/05/20", goes through as typed. The two code columns of the
            // grid are not passed on, as the marketer is given separately.
            lines.push_back({t("person_name"), t("time"), t("result"), next.trimmed().isEmpty() ? empty_jalali_date : next,
                             t("projeh"), t("attach")});
        }
        // The whole grid goes in one call, together with the user's rights and with the serial and
        // name of the user who saves.
        save_diary_day(*s_.conn, s_.company, rights_guard::of(s_), marketer_.code, *day_->date(), lines,
                       {s_.user_serial, s_.user_name});
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        saved = true;
    });
    return saved;
}

// Makes the screen available under the name "sale_bazar". The session is fetched when the screen
// is opened and not when it is registered, so registering needs no session yet.
void register_marketing_screens() {
    register_screen(QStringLiteral("sale_bazar"), [](QWidget* p) { return new marketing_screen(current_session(), p); });
}

}  // namespace salesmgmt

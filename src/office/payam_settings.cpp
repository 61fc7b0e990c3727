// The month calendar and the settings tab of the personal cartable.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "office/office_kinds.h"
#include "office/payam.h"
#include "office/request_rules.h"
#include "office/secretary/caller_id_log.h"
#include "office/text_limit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

// Decodes the file's Persian literals as UTF-8. Widget and column names are plain ASCII, so they
// go through QStringLiteral or fromLatin1 instead.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Indexed by month number less one, so month_ has to stay within 1 to 12 wherever this is read.
const char* const month_names[] = {"فروردين", "ارديبهشت", "خرداد", "تير",  "مرداد", "شهريور",
                                   "مهر",     "آبان",     "آذر",   "دي",   "بهمن",  "اسفند"};
// The week starts on Saturday here. Entry w - 1 labels grid row w - 1 in set_month, so this order
// must agree with the order of days within a week in month_cells.
const char* const weekday_names[] = {"شنبه", "يكشنبه", "دوشنبه", "سه شنبه", "چهارشنبه", "پنجشنبه", "جمعه"};

}  // namespace

// Creates the widgets and connects them, but puts no days in the grid; set_month does that. tabs_
// must already exist when this runs, because the last connection is made on it.
void payam::build_calendar(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("<"), page);
    previous->setObjectName(QStringLiteral("Command1"));
    auto* next = new QPushButton(QStringLiteral(">"), page);
    next->setObjectName(QStringLiteral("Command2"));
    month_label_ = new QLabel(page);
    month_label_->setObjectName(QStringLiteral("Label1"));
    QFont bold = month_label_->font();
    bold.setBold(true);
    month_label_->setFont(bold);
    top->addWidget(previous);
    top->addStretch();
    top->addWidget(month_label_);
    top->addStretch();
    top->addWidget(next);
    v->addLayout(top);
    calendar_ = new widgets::data_grid(page);
    calendar_->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> cols;
    // Week columns are added from 6 down to 1, with the weekday name last, so the first week
    // stands next to the names at the right edge and the month reads right to left. set_month must
    // build its rows in the same order.
    for (int week = 6; week >= 1; --week)
        cols.push_back(widgets::make_column(QStringLiteral("w%1").arg(week), QString::number(week), 60).read_only());
    cols.push_back(widgets::make_column("day", u("روز"), 90).read_only());
    calendar_->set_columns(cols);
    calendar_->set_read_only(true);
    v->addWidget(calendar_, 1);
    note_ = new QTextEdit(page);
    note_->setObjectName(QStringLiteral("mattach"));
    note_->setMaximumHeight(100);
    // The note is stored through toPlainText, so pasted formatting is refused here rather than
    // lost on saving.
    note_->setAcceptRichText(false);
    limit_text_length(note_, 1000);
    v->addWidget(note_);
    auto* note_row = new QHBoxLayout;
    note_alarm_ = new QCheckBox(u("هشدار داده شود"), page);
    note_alarm_->setObjectName(QStringLiteral("malarm"));
    auto* save_note_button = new QPushButton(u("ذخيره"), page);
    save_note_button->setObjectName(QStringLiteral("m_update1"));
    note_row->addWidget(note_alarm_);
    note_row->addStretch();
    note_row->addWidget(save_note_button);
    v->addLayout(note_row);
    connect(save_note_button, &QPushButton::clicked, this, [this] { save_note(); });
    // Moving the cursor is what loads a note: every change of cell goes to choose_day, which also
    // sets the date that save_note writes under.
    connect(calendar_, &widgets::data_grid::row_column_changed, this, [this](int, const QString&) { choose_day(); });
    connect(previous, &QPushButton::clicked, this, [this] {
        // The arrows stop at the first and last month instead of wrapping. The year is held only
        // in the first four characters of base_date_, and nothing here changes it.
        if (month_ == 1) return;
        --month_;
        set_month();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (month_ == 12) return;
        ++month_;
        set_month();
    });
    // Opening the calendar's tab puts the cursor on today's day, when the month has it.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        // The grid was created with the page as its parent, so comparing the tab's widget with
        // that parent tells whether the calendar's own tab was opened. This holds as long as the
        // page itself is the widget given to the tab.
        if (tabs_->widget(i) != calendar_->parentWidget()) return;
        for (int r = 0; r < calendar_->row_count(); ++r)
            for (int w = 6; w >= 1; --w)
                if (calendar_->text(r, QStringLiteral("w%1").arg(w)) == QString::number(today_)) {
                    // The cell is found by comparing text, since the grid keeps days as strings.
                    // Blank cells cannot match because a number never formats to an empty string.
                    calendar_->set_current(r, QStringLiteral("w%1").arg(w));
                    calendar_->setFocus();
                    return;
                }
        calendar_->setFocus();
    });
}

// Redraws the grid for month_ and first_day_, which must be set beforehand. Rows are weekdays and
// columns are weeks, so the week-by-week list from month_cells is turned on its side. The caption
// goes back to the bare month name until a day is chosen.
void payam::set_month() {
    const std::vector<int> cells = month_cells(month_, first_day_);
    month_label_->setText(u(month_names[month_ - 1]));
    // Redrawing is held off while the rows are replaced and must be turned on again after the
    // loop.
    calendar_->set_redraw(false);
    calendar_->clear_rows();
    for (int w = 1; w <= 7; ++w) {
        QStringList row;
        for (int week = 6; week >= 1; --week) {
            // The list holds seven days for each of six weeks, so at least 42 entries are needed.
            // For week 2 and weekday 3 the index is 1 * 7 + 2 = 9. A 0 marks a place outside the
            // month and is shown as a blank cell.
            const int d = cells[size_t((week - 1) * 7 + w - 1)];
            row << (d == 0 ? QString() : QString::number(d));
        }
        row << u(weekday_names[w - 1]);
        calendar_->add_row(row);
    }
    calendar_->set_redraw(true);
}

// Makes the cell under the cursor the current date and shows the note kept for it. It returns
// early when there is no current cell, leaving the date and the note as they were.
void payam::choose_day() {
    const int r = calendar_->current_row();
    const QString column = calendar_->current_column();
    if (r < 0 || column.isEmpty()) return;
    guarded(this, QStringLiteral("SSDBGrid1"), [this, r, column] {
        const int day = read_date_number(calendar_->text(r, column));
        const QString name = u(month_names[month_ - 1]);
        month_label_->setText(day == 0 ? name : name + QString::number(day) + QLatin1Char(' '));
        // Keeps the year and replaces the month and day, padding both to two digits: "1400/01/01"
        // with month 7 and day 5 becomes "1400/07/05". The padding keeps the key the same length
        // for every date. A blank cell gives day 00, which save_note turns away by reading the
        // cell again.
        base_date_ = base_date_.left(4) + QStringLiteral("/%1/%2").arg(month_, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
        const auto note = store_.daily_note(base_date_);
        // With no stored note the text is emptied and the alarm unticked, so nothing from the
        // previously chosen day stays on screen.
        note_->setPlainText(note ? note->first : QString());
        note_alarm_->setChecked(note && note->second);
    });
}

// Stores the note under base_date_, which choose_day has set from the cell. Both checks come
// before the store call, so a refusal leaves the stored note untouched.
void payam::save_note() {
    guarded(this, QStringLiteral("m_update1"), [this] {
        const int r = calendar_->current_row();
        const QString column = calendar_->current_column();
        if (r < 0 || column.isEmpty())
            throw refusal(u(" لطفا تاريخ را انتخاب نماييد .... ثبت امكان پذير نيست "));
        // A current cell is not enough: the blank cells around the month read as 0 and have no
        // date.
        if (read_date_number(calendar_->text(r, column)) == 0)
            throw refusal(u(" لطفا يك تاريخ معتبر انتخاب نماييد .... ثبت امكان پذير نيست "));
        store_.save_daily_note(base_date_, note_->toPlainText(), note_alarm_->isChecked());
        active_prompts().notice(this, u(" ذخيره شد "));
    });
}

// Builds the editable phone list. Rows are added, changed and deleted in the grid alone, and reach
// the store when the save button is pressed.
void payam::build_phone_book(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    phone_ = new widgets::data_grid(page);
    phone_->setObjectName(QStringLiteral("SSDBGrid2"));
    std::vector<widgets::grid_column> cols;
    // Cells take no more characters than their columns hold.
    for (auto [name, caption, width, length] :
         {std::tuple{"desc", "توضيحات", 220, 1000}, std::tuple{"fax", "فكس", 110, 20},
          std::tuple{"mobile", "موبايل", 110, 20}, std::tuple{"tel", "تلفن", 110, 20},
          std::tuple{"family", "فاميلي", 140, 20}, std::tuple{"name", "نام", 120, 20}})
        cols.push_back(widgets::make_column(name, u(caption), width).with_max_length(length));
    phone_->set_columns(cols);
    phone_->set_allow_add_new(true);
    phone_->set_allow_delete(true);
    phone_->set_enter_as_tab(true);
    v->addWidget(phone_, 1);
    auto* save = new QPushButton(u("ذخيره"), page);
    save->setObjectName(QStringLiteral("m_update"));
    v->addWidget(save, 0, Qt::AlignLeft);
    connect(save, &QPushButton::clicked, this, [this] { save_phone_book(); });
}

// Hands the store the whole grid in one call, not just the changed rows.
void payam::save_phone_book() {
    guarded(this, QStringLiteral("m_update"), [this] {
        if (phone_->row_count() > 0) {
            std::vector<QStringList> rows;
            for (int r = 0; r < phone_->row_count(); ++r) {
                QStringList row;
                // Each row is passed as a bare list without names, so this order is part of the
                // agreement with save_phone_book in the store: description first, name last.
                for (const char* c : {"desc", "fax", "mobile", "tel", "family", "name"})
                    row << phone_->text(r, QString::fromLatin1(c));
                rows.push_back(row);
            }
            store_.save_phone_book(rows);
            phone_->set_current(0, QStringLiteral("desc"));
        }
        active_prompts().notice(this, u(" ذخيره شد "));
    });
}

// Builds the settings tab with empty fields; fill_profile puts the values in and must run after
// this. The two are tied together by object names for the text boxes and lists, and by position
// for the referral boxes.
void payam::build_settings(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* f = new QFormLayout;
    // The profile's own data may be edited on the tab but only the alarm and the substitute are saved.
    struct shown_box {
        const char* name;
        const char* caption;
        int length;
    };
    for (auto [name, caption, length] : {shown_box{"mvahead", "واحد سازماني", 50}, shown_box{"mlogin_name", "نام كامپيوتر", 50},
                                         shown_box{"mperson", "شماره پرسنلي", 100}, shown_box{"memail", "آدرس ايميل", 100},
                                         shown_box{"mmobile", "شماره موبايل", 100}, shown_box{"mattach11", "توضيحات", 1000}}) {
        auto* e = new QLineEdit(page);
        // fill_profile finds the box by this name. A name that differs between the two places
        // raises no error; the box just stays empty.
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        f->addRow(u(caption), e);
    }
    // The substitute: a user of the company picked by name, shown with his code; empty for none.
    person_add_ = new widgets::lookup_combo(page);
    person_add_->setObjectName(QStringLiteral("mperson_add"));
    person_add_->setEditable(true);
    person_add_->set_columns(
        {widgets::make_column("name", u("نام کاربر"), 200), widgets::make_column("serial", u("کد کاربر"), 70)});
    person_add_->set_display_column(QStringLiteral("name"));
    guarded(this, QStringLiteral("load"), [this] {
        std::vector<QVector<QVariant>> users;
        for (const auto& s : store_.substitutes()) users.push_back({s.first, s.second});
        person_add_->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("serial")}, std::move(users)));
    });
    // Clears the edit text after the rows are loaded, so the box starts with no substitute shown.
    person_add_->setEditText(QString());
    // Remembers the name from the row last picked. The same function serves both the chosen signal
    // and require_last_choice, so the two cannot record a pick differently.
    const auto take_row = [this] { person_add_chosen_ = person_add_->value(QStringLiteral("name")).toString().trimmed(); };
    connect(person_add_, &widgets::lookup_combo::chosen, this, take_row);
    require_last_choice(
        person_add_, this, [this] { return person_add_chosen_; }, [this] { person_add_chosen_.clear(); }, take_row);
    f->addRow(u("شخص جايگزين"), person_add_);
    alarm_all_ = new QCheckBox(u("ارسال آْلارم بعد از دريافت كليه پيامها"), page);
    alarm_all_->setObjectName(QStringLiteral("malarm_all"));
    alarm_fori_ = new QCheckBox(u("ارسال آْلارم بعد از دريافت فقط پيامهاي فوري"), page);
    alarm_fori_->setObjectName(QStringLiteral("malarm_fori"));
    f->addRow(QString(), alarm_all_);
    f->addRow(QString(), alarm_fori_);
    auto* period = new QHBoxLayout;
    alarm_time_ = new QLineEdit(page);
    alarm_time_->setObjectName(QStringLiteral("malarm_time"));
    filter_number_keys(alarm_time_);
    period->addWidget(alarm_time_);
    period->addWidget(new QLabel(u("دقيقه"), page));
    f->addRow(u("فاصله زماني ارسال آلارم"), period);
    v->addLayout(f);
    // The referral-visibility switches can be ticked here, but only the administrator's setting is kept.
    auto* views = new QGroupBox(u("امکان رويت ساير ارجاعات وجود داشته باشد"), page);
    views->setObjectName(QStringLiteral("referral_views"));
    auto* vg = new QGridLayout(views);
    int at = 0;
    for (auto [name, caption] : {std::pair{"MARJA_nameh", "مديريت تحرير نامه"}, std::pair{"MARJA_NAMEH_IN", "نامه هاي وارده"},
                                 std::pair{"MARJA_NAMEH_OUT", "نامه هاي صادره"}, std::pair{"MARJA_NAMEH_INT", "نامه هاي داخلي"},
                                 std::pair{"MARJA_BAYGAN", "بايگاني و آرشيو"}, std::pair{"MARJA_CAR", "مديريت گردش کار"},
                                 std::pair{"MARJA_FAX", "مديريت Fax"}, std::pair{"MARJA_EMAIL", "مديريت Email"}}) {
        auto* b = widgets::check_box(views, name, u(caption));
        // Four boxes to a line: the sixth has at = 5 and lands in row 1, column 1.
        vg->addWidget(b, at / 4, at % 4);
        // The order of this list matters, because fill_profile matches box i with entry i of the
        // profile's referral_views.
        referral_views_.push_back(b);
        ++at;
    }
    v->addWidget(views);
    auto* lists = new QHBoxLayout;
    auto* units = new widgets::data_grid(page);
    units->setObjectName(QStringLiteral("list_vahead"));
    units->set_columns({widgets::make_column("vahead", "واحد سازماني - محدويت ارسال ارجاع", 260)});
    units->set_read_only(true);
    auto* kinds = new widgets::data_grid(page);
    kinds->setObjectName(QStringLiteral("list_sanad"));
    kinds->set_columns({widgets::make_column("sanad", "محدوديت دريافت اسناد", 260)});
    kinds->set_read_only(true);
    lists->addWidget(units);
    lists->addWidget(kinds);
    v->addLayout(lists, 1);
    auto* save = new QPushButton(u("فقط اطلاعات مربوط به آلارم و شخص جايگزين ذخيره ميگردد"), page);
    save->setObjectName(QStringLiteral("m_update3"));
    v->addWidget(save, 0, Qt::AlignLeft);
    connect(save, &QPushButton::clicked, this, [this] { save_settings(); });
}

// Copies the stored profile into the widgets of build_settings, and into other boxes of the window
// found by name. List rows are added without clearing, so a second call would repeat them.
void payam::fill_profile() {
    auto set = [this](const char* name, const QString& text) {
        // The search covers all descendants of the window, so it also reaches boxes on other tabs.
        // A name with no matching line edit is skipped.
        if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(text);
    };
    if (auto* l = findChild<widgets::data_grid*>(QStringLiteral("list_vahead")))
        for (const QString& unit : store_.own_units()) l->add_row({unit});
    if (auto* l = findChild<widgets::data_grid*>(QStringLiteral("list_sanad")))
        for (const QString& kind : store_.receivable_kinds()) l->add_row({kind});
    // The two lists above do not depend on the profile and are filled even when there is none.
    // Everything below needs it.
    if (!profile_) return;
    const automation_profile& p = *profile_;
    set("mvahead", p.vahead);
    set("mlogin_name", p.login_name);
    set("mperson", p.person);
    set("memail", p.email);
    set("mmobile", p.mobile);
    set("mattach11", p.attach.trimmed());
    // The stored substitute is shown as it is, listed or not, so that a save keeps it.
    person_add_chosen_ = p.person_add.trimmed();
    if (!person_add_->select_value(person_add_chosen_)) {
        // The index is dropped before the text is written, because changing the index of an
        // editable combo box replaces its edit text. In the other order the stored name would be
        // wiped.
        person_add_->setCurrentIndex(-1);
        person_add_->setEditText(person_add_chosen_);
    }
    // Only a stored 1 counts as ticked; any other value shows as unticked.
    alarm_all_->setChecked(p.alarm_all == 1);
    alarm_fori_->setChecked(p.alarm_fori == 1);
    alarm_time_->setText(QString::number(p.alarm_time));
    // Stops at the shorter of the two lists, so a profile with fewer entries leaves the remaining
    // boxes as they are.
    for (size_t i = 0; i < referral_views_.size() && i < p.referral_views.size(); ++i)
        referral_views_[i]->setChecked(p.referral_views[i] == 1);
    const QString name = store_.employee_name(p.person);
    // The same person number and name go into four pairs of boxes. The suffix "mor", for example,
    // fills person_mor and person_name_mor.
    for (const char* s : {"mor", "mos", "vam", "mar"}) {
        set(QByteArray("person_").append(s).constData(), p.person);
        set(QByteArray("person_name_").append(s).constData(), name);
    }
}

// Sends the store a fresh profile with just the alarm fields and the substitute set. The other
// boxes on the tab are not read, so edits to them go nowhere, and profile_ itself is not updated.
void payam::save_settings() {
    guarded(this, QStringLiteral("m_update3"), [this] {
        automation_profile p;
        p.alarm_all = alarm_all_->isChecked() ? 1 : 0;
        p.alarm_fori = alarm_fori_->isChecked() ? 1 : 0;
        p.alarm_time = qint64(leading_number(alarm_time_->text()));  // "1,5" gives 1
        // Takes the visible text rather than a selected row, so a substitute that fill_profile
        // restored without finding it in the list is sent back too. An empty box sends an empty
        // name.
        p.person_add = person_add_->currentText();
        store_.save_settings(p);
        active_prompts().notice(this, u(" ذخيره شد "));
    });
}

}  // namespace office

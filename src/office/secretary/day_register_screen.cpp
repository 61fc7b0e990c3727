/*
 * Shows one register as a month calendar above an editable list of entries, with a single widget
 * class serving all five registers through register_screen_info. Moving to a calendar cell chooses
 * the day in day_, and show_day then loads that day's entries; save collects the grid's lines and
 * passes them to save_register_day. The current session supplies the connection, company, user and
 * rights. Calendar moves are ignored until activated_ is set, which happens when a day is first
 * chosen, by a caller or by the first activation of the screen. The person and project lists are
 * read again on opening when their table's stamp has changed.
 */
#include "office/secretary/day_register_screen.h"

#include "office/secretary/caller_id_screen.h"
#include "office/secretary/phone_book_screen.h"
#include "office/secretary/secretary_book_screen.h"

#include <QEvent>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/record_screen.h"
#include "library/show_form.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/persons/person_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "salesmgmt/marketing_store.h"

namespace office {

namespace {

// Saturday comes first; the index is the calendar row, and set_month reads the cells of
// month_cells in the same order.
const QStringList weekdays{QStringLiteral("شنبه"),    QStringLiteral("يكشنبه"),   QStringLiteral("دوشنبه"),
                           QStringLiteral("سه شنبه"), QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
                           QStringLiteral("جمعه")};
// Indexed by month number less one, so a month has to lie within 1 to 12 before it is used here.
const QStringList months{QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                         QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                         QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                         QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};

// Column 0 is named w6 and column 5 is w1. Only 0 to 5 are valid, since column 6 is the weekday's
// name.
QString week_column(int column) {
    return QStringLiteral("w%1").arg(6 - column);  // the columns hold weeks 6 down to 1
}

const QString invalid_code = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

}  // namespace

// Builds the widgets and connections first, then the chosen day, and fills the calendar and lists
// last. The calendar handler uses day_, which does not exist while the grids are being built, so
// activated_ has to stay false until the constructor is done.
day_register_screen::day_register_screen(const register_screen_info& info, QWidget* parent) : QWidget(parent), info_(info) {
    setObjectName(QString::fromLatin1(info.screen));
    setWindowTitle(QString::fromUtf8(info.caption));
    // Closing the screen deletes it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool notes = info.kind == register_kind::notes;
    auto* v = new QVBoxLayout(this);
    auto* month_row = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("<"), this);
    previous->setObjectName(QStringLiteral("Command1"));
    auto* next = new QPushButton(QStringLiteral(">"), this);
    next->setObjectName(QStringLiteral("Command2"));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    if (!notes) {
        QFont bold = label_->font();
        bold.setBold(true);
        label_->setFont(bold);
    }
    month_row->addWidget(previous);
    month_row->addWidget(label_, 1, Qt::AlignCenter);
    month_row->addWidget(next);
    v->addLayout(month_row);
    calendar_ = new widgets::data_grid(this);
    calendar_->setObjectName(QStringLiteral("SSDBGrid1"));
    std::vector<widgets::grid_column> days;
    for (int c = 0; c < 6; ++c) days.push_back(widgets::make_column(week_column(c), QString(), 50));
    days.push_back(widgets::make_column(QStringLiteral("weekday"), QString(), 90));
    calendar_->set_columns(days);
    calendar_->set_read_only(true);
    // month_cells marks a cell without a day by 0. Only the drawn text is emptied here;
    // choose_day(0) still searches for the 0.
    calendar_->set_row_look([](int, const QString&, widgets::cell_look& look) {
        if (look.text.trimmed() == QStringLiteral("0")) look.text.clear();
    });
    v->addWidget(calendar_);
    entries_ = new widgets::data_grid(this);
    entries_->setObjectName(QStringLiteral("SSDBGrid2"));
    // show_day adds its rows by position, in exactly this order: name, time, then result and
    // PROJEH except for the notes, then attach, person and no_person. A column added or moved here
    // needs the same change there.
    std::vector<widgets::grid_column> cols{
        widgets::make_column(QStringLiteral("person_name"), QString::fromUtf8(info.name_caption), 220)
            .with_max_length(50),
        notes ? widgets::make_column(QStringLiteral("time"), QStringLiteral("ساعت"), 60).with_entry_mask(QStringLiteral("##.##"))
              : widgets::make_column(QStringLiteral("time"), QStringLiteral("ساعت"), 60).with_max_length(5)};
    if (!notes) {
        cols.push_back(widgets::make_column(QStringLiteral("result"), QStringLiteral("موضوع"), 140));
        cols.push_back(widgets::make_column(QStringLiteral("PROJEH"), QStringLiteral("پروژه"), 70));
    }
    cols.push_back(widgets::make_column(QStringLiteral("attach"), QStringLiteral("توضيحات"), 300).with_max_length(200));
    cols.push_back(widgets::make_column(QStringLiteral("person"), QString(), 60, false).with_max_length(10));
    cols.push_back(widgets::make_column(QStringLiteral("no_person"), QString(), 40, false));
    entries_->set_columns(cols);
    entries_->set_allow_add_new(true);
    entries_->set_allow_delete(true);
    entries_->set_enter_as_tab(true);
    entries_->set_shows_position(!notes);
    // The daily notes take their time into the shape "##.##" (09.30), and keep no grid layout.
    if (notes) {
        keep_no_saved_layout(calendar_);
        keep_no_saved_layout(entries_);
    }
    v->addWidget(entries_, 1);

    persons_ = new widgets::grid_drop_down(this);
    persons_->setObjectName(QStringLiteral("LIST_PERSON"));
    persons_->set_columns({widgets::make_column(QStringLiteral("name"), QStringLiteral("نام شخص"), 220),
                           widgets::make_column(QStringLiteral("serial"), QStringLiteral("سريال"), 70),
                           widgets::make_column(QStringLiteral("no_person"), QString(), 30, false)});
    persons_->set_value_column(QStringLiteral("name"));
    entries_->attach_drop_down(QStringLiteral("person_name"), persons_);
    // Picking a listed person copies the code and kind into the line's person and no_person cells.
    // The second callback empties both, so a code never stays beside another name;
    // load_register_day shows the name that belongs to the code in preference to the stored one,
    // and a leftover code would bring back the wrong person.
    require_in_list(
        persons_, QStringLiteral("name"), this,
        [this](int pos) {
            const int row = entries_->current_row();
            db::row_set& r = persons_->rows();
            entries_->set_text(row, QStringLiteral("person"), r.value_at(pos, QStringLiteral("serial")).toString().trimmed());
            entries_->set_text(row, QStringLiteral("no_person"), r.value_at(pos, QStringLiteral("no_person")).toString());
        },
        [this] {
            const int row = entries_->current_row();
            entries_->set_text(row, QStringLiteral("person"), QString());
            entries_->set_text(row, QStringLiteral("no_person"), QString());
        });
    // The person list is read again when it opens after the persons changed; F9 narrows it to the
    // names holding the line's name, and its closing shows every person again.
    connect(persons_, &widgets::grid_drop_down::opened, this, [this] {
        session_state& s = current_session();
        // Without a connection the list stays as it is. An unchanged stamp spares the query on
        // each opening.
        if (s.conn && get_table_status_time(*s.conn, QStringLiteral("file_person"), s.company) != persons_stamp_) load_persons();
    });
    connect(persons_, &widgets::grid_drop_down::closed, this, [this] { persons_->rows().clear_filter(); });
    connect(entries_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        const int row = entries_->current_row();
        if (key != Qt::Key_F9 || row < 0) return;
        // An empty name removes the filter rather than searching for nothing, so F9 on a blank
        // line offers everyone.
        QString typed = entries_->text(row, QStringLiteral("person_name")).trimmed();
        try {
            if (typed.isEmpty())
                persons_->rows().clear_filter();
            else
                persons_->rows().apply_filter(build_like_filter(QStringLiteral("name"), typed));
            persons_->reset();
        } catch (...) {
            // a filter the list cannot apply leaves it as it was
        }
    });
    // The notes have neither subject nor project, so subjects_ and projects_ stay null for them
    // and have to be tested before use.
    if (!notes) {
        subjects_ = new widgets::grid_drop_down(this);
        subjects_->setObjectName(QStringLiteral("result_DropDown"));
        subjects_->set_columns({widgets::make_column(QStringLiteral("explain"), QStringLiteral("موضوع"), 200)});
        subjects_->set_value_column(QStringLiteral("explain"));
        entries_->attach_drop_down(QStringLiteral("result"), subjects_);
        projects_ = new widgets::grid_drop_down(this);
        projects_->setObjectName(QStringLiteral("projeh_DropDown"));
        projects_->set_columns({widgets::make_column(QStringLiteral("projeh_code"), QStringLiteral("كد"), 70),
                                widgets::make_column(QStringLiteral("projeh_name"), QStringLiteral("نام پروژه"), 200)});
        projects_->set_value_column(QStringLiteral("projeh_code"));
        projects_->set_search_mode(widgets::lookup_combo::search_mode::contains);
        entries_->attach_drop_down(QStringLiteral("PROJEH"), projects_);
        // Empty or "0" passes; any other code must be one of the company's projects.
        projects_->set_validate([this](const QString& typed) {
            const QString code = typed.trimmed();
            if (code.isEmpty() || code == QStringLiteral("0")) return true;
            // The whole trimmed code has to match, although the list itself searches by parts of
            // the text: "12" does not pass because a project "123" exists. A match also moves the
            // list to that project.
            db::row_set& r = projects_->rows();
            for (int i = 0; i < r.record_count(); ++i)
                if (r.value_at(i, QStringLiteral("projeh_code")).toString().trimmed() == code) {
                    projects_->set_position(i);
                    return true;
                }
            // After a failed check the list stands on its first project, or on no position (-1)
            // when it has none.
            projects_->set_position(r.empty() ? -1 : 0);
            active_prompts().message(this, invalid_code);
            return false;
        });
        connect(projects_, &widgets::grid_drop_down::opened, this, [this] {
            session_state& s = current_session();
            if (s.conn && get_table_status_time(*s.conn, QStringLiteral("projeh"), s.company) != projects_stamp_)
                load_projects();
        });
    }

    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("ذخيره"), this);
    save_->setObjectName(QStringLiteral("m_update"));
    buttons->addWidget(save_);
    auto* person = new QPushButton(QStringLiteral("اشخاص"), this);
    person->setObjectName(QStringLiteral("Mperson"));
    buttons->addWidget(person);
    connect(person, &QPushButton::clicked, this, [this] { open_person(); });
    if (info.kind == register_kind::calls_in) {
        auto* subjects = new QPushButton(QStringLiteral("ليست موضوع"), this);
        subjects->setObjectName(QStringLiteral("SSCommand1"));
        buttons->addWidget(subjects);
        connect(subjects, &QPushButton::clicked, this, [this] {
            open_named_screen_on(this, QStringLiteral("list_result_monshi"), QStringLiteral("تعريف موضوعات & منشي"));
        });
    }
    buttons->addStretch();
    v->addLayout(buttons);

    connect(previous, &QPushButton::clicked, this, [this] { step_month(-1); });
    connect(next, &QPushButton::clicked, this, [this] { step_month(+1); });
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    connect(calendar_, &widgets::data_grid::row_column_changed, this, [this] {
        // Filling the grid can move its current cell before anyone has chosen a day; without this
        // test such a move would choose one.
        if (!activated_) return;
        const int row = calendar_->current_row();
        const int col = calendar_->column_index(calendar_->current_column());
        if (row < 0 || col < 0) return;
        guarded(this, QStringLiteral("SSDBGrid1"), [&] {
            // The weekday column stands for no day. A click there, or on a cell holding 0, gives
            // day 0, and the label then shows the month alone.
            const int day = col < 6 ? calendar_->text(row, week_column(col)).trimmed().toInt() : 0;
            // The day has to be set before show_day, which takes its date from day_.
            day_->choose(day);
            const QString month = months[day_->month() - 1];
            label_->setText(day > 0 ? QString::number(day) + QLatin1Char(' ') + month : month);
            show_day();
        });
    });

    session_state& s = current_session();
    save_->setEnabled(s.has_right(QStringLiteral("MENU_MONSHI_UPDATEABLE")));
    // The fiscal year's month and day of today, whatever calendar year today is.
    const QString today = s.today;
    // Takes the parts of a yyyy/mm/dd text by position: "1402/07/15" gives month 7 and day 15. A
    // month that is missing or out of range falls back to 1 below, which keeps the lookup in
    // months within bounds.
    const int month = today.mid(5, 2).toInt();
    today_ = today.mid(8, 2).toInt();
    day_ = std::make_unique<salesmgmt::diary_day>(s.fiscal_year, month >= 1 && month <= 12 ? month : 1);
    guarded(this, QStringLiteral("load"), [this, notes] {
        session_state& ss = current_session();
        // Must come before set_month, which uses first_day_ to place the month's days under their
        // weekdays.
        if (!notes && ss.conn) first_day_ = salesmgmt::first_day_of_year(*ss.conn);
        set_month();
        load_lists();
    });
}

// Defined here because the header only declares diary_day; unique_ptr needs the complete type to
// delete it.
day_register_screen::~day_register_screen() = default;

// Subjects are read only here, while the person and project lists can also be refreshed when they
// open. Without a connection all the lists stay empty.
void day_register_screen::load_lists() {
    session_state& s = current_session();
    if (!s.conn) return;
    load_persons();
    if (projects_) load_projects();
    if (subjects_) {
        std::vector<QVector<QVariant>> texts;
        for (const auto& e : masterdata::file_list_group(*s.conn, masterdata::coded_list_kind::secretary_subjects, s.company)) texts.push_back({e.explain.trimmed()});
        subjects_->set_rows(db::row_set({QStringLiteral("explain")}, std::move(texts)));
    }
}

// The stamp is read before the list. If a person is added between the two reads, the stored stamp
// is already out of date, so the next opening loads again; in the opposite order the change could
// go unnoticed. The caller must have checked that there is a connection.
void day_register_screen::load_persons() {
    session_state& s = current_session();
    persons_stamp_ = get_table_status_time(*s.conn, QStringLiteral("file_person"), s.company);
    std::vector<QVector<QVariant>> people;
    for (const auto& p : masterdata::persons::list_file_person(*s.conn, s.company, false))
        people.push_back({p.name.trimmed(), p.serial.trimmed(), p.no_person});
    persons_->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("no_person")}, std::move(people)));
}

// Follows the order of load_persons, stamp first and then rows, and likewise expects a connection.
// Codes are trimmed here because the validation compares them with trimmed input.
void day_register_screen::load_projects() {
    session_state& s = current_session();
    projects_stamp_ = get_table_status_time(*s.conn, QStringLiteral("projeh"), s.company);
    db::row_set r =
        s.conn->query(QStringLiteral("SELECT projeh_code, projeh_name FROM projeh WHERE company = ? ORDER BY projeh_name"), {s.company});
    std::vector<QVector<QVariant>> rows;
    for (r.move_first(); !r.eof(); r.move_next())
        rows.push_back({r.text(QStringLiteral("projeh_code")).trimmed(), r.text(QStringLiteral("projeh_name")).trimmed()});
    projects_->set_rows(db::row_set({QStringLiteral("projeh_code"), QStringLiteral("projeh_name")}, std::move(rows)));
}

// Does nothing without a current line or when the line has no person code, as with a name typed
// freely.
void day_register_screen::open_person() {
    const int row = entries_->current_row();
    if (row < 0 || row >= entries_->row_count()) return;
    const QString code = entries_->text(row, QStringLiteral("person")).trimmed();
    if (code.isEmpty()) return;
    // Only "1" opens the natural person's screen; any other kind, an empty one included, is passed
    // on as not natural.
    const bool natural = entries_->text(row, QStringLiteral("no_person")).trimmed() == QStringLiteral("1");
    open_person_screen(this, current_session(), natural, code);
}

QString day_register_screen::label_text() const {
    return label_->text();
}

// Lays the 42 cells, six weeks of seven days, out with weekdays as rows and weeks as columns.
void day_register_screen::set_month() {
    const std::array<int, 42> cells = salesmgmt::month_cells(first_day_, day_->month());
    calendar_->clear_rows();
    for (int d = 0; d < 7; ++d) {
        QStringList row;
        // Week w and weekday d sit at index (w - 1) * 7 + d: week 2 in row 3 reads cell 10.
        // Counting w down from 6 matches the column names w6 to w1.
        for (int w = 6; w >= 1; --w) row << QString::number(cells[std::size_t((w - 1) * 7 + d)]);
        row << weekdays[d];
        calendar_->add_row(row);
    }
    // No day of the new month has been chosen yet, so the label carries the month's name alone.
    label_->setText(months[day_->month() - 1]);
    fit_calendar();
}

void day_register_screen::fit_calendar() {
    // The seven weekdays are seen whole, without scrolling.
    int rows = 0;
    for (int r = 0; r < calendar_->row_count(); ++r) rows += calendar_->rowHeight(r);
    // Before any rows exist, seven rows of the default height are assumed, so the grid does not
    // collapse to its header.
    if (rows == 0) rows = 7 * calendar_->verticalHeader()->defaultSectionSize();
    // Header, rows, both frame edges and two spare pixels: a header of 25, seven rows of 30 and a
    // frame of 1 give 25 + 210 + 2 + 2 = 239. The height is fixed, so this has to run again
    // whenever row heights change.
    calendar_->setFixedHeight(calendar_->horizontalHeader()->sizeHint().height() + rows + 2 * calendar_->frameWidth() + 2);
}

// Looks for the first cell showing the day, row by row. If the month has no such day the current
// cell stays where it was.
void day_register_screen::choose_day(int day) {
    // Set before the cell moves, because the calendar's handler ignores moves until then. It also
    // keeps the first activation from replacing a day that a caller has chosen with today.
    activated_ = true;
    for (int r = 0; r < calendar_->row_count(); ++r)
        for (int c = 0; c < 6; ++c)
            if (calendar_->text(r, week_column(c)).toInt() == day) {
                calendar_->set_current(r, week_column(c));
                return;
            }
}

void day_register_screen::changeEvent(QEvent* e) {
    if (screen_activated(this, e)) {
        // The registers' calendar rows are 370 twips high at the zoom factor 25, else 330 (the
        // daily notes keep the grid's own).
        if (info_.kind != register_kind::notes) {
            set_row_height_twips(calendar_, current_session().zoom == 25 ? 370 : 330);
            // The new row height changes the total, so the fixed height is worked out again.
            fit_calendar();
        }
        // Today is chosen on the first activation only. Coming back to the screen later leaves the
        // chosen day alone, and so does not reload the grid over entries still being typed.
        if (!activated_) {
            choose_day(today_);
            calendar_->setFocus();
        }
    }
    QWidget::changeEvent(e);
}

// The base class goes first; then the font is set and the calendar's height is measured again for
// the screen as shown.
void day_register_screen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The registers' label stays bold whatever the zoom restyled (the daily notes' is plain).
    if (info_.kind != register_kind::notes) {
        QFont bold = label_->font();
        bold.setBold(true);
        label_->setFont(bold);
    }
    fit_calendar();
}

void day_register_screen::show_day() {
    // Cleared before the date is tested, so a cell without a day leaves the list without any line,
    // not even the empty one offered for a real day.
    entries_->clear_rows();
    const auto date = day_->date();
    session_state& s = current_session();
    if (!date || !s.conn) return;
    const bool notes = info_.kind == register_kind::notes;
    for (const register_line& l : load_register_day(*s.conn, s.company, info_.kind, *date)) {
        QStringList row{l.person_name, l.time};
        if (!notes) row << l.result << l.projeh;
        // An unknown kind is shown as empty rather than 0, the same as the cell looks after a name
        // that is not in the list.
        row << l.attach << l.person << (l.no_person ? QString::number(l.no_person) : QString());
        entries_->add_row(row);
    }
    // A day without entries offers an empty line to type the first one into.
    if (entries_->row_count() == 0) entries_->add_row(QStringList());
}

void day_register_screen::step_month(int step) {
    // The grid belongs to the day of the month left; the day is forgotten with the month, so an
    // emptied grid can never be saved over it.
    if (info_.month_empties_grid) entries_->clear_rows();
    // The calendar is redrawn only when the diary accepts the step; otherwise the month shown
    // stays.
    if (day_->step_month(step)) set_month();
}

// Returns true only if the whole save ran. The flag is set as the last step, so a refusal or an
// error caught by guarded leaves it false.
bool day_register_screen::save() {
    bool saved = false;
    guarded(this, QStringLiteral("m_update"), [&] {
        session_state& s = current_session();
        // Must precede the use of day_->date() below, which is dereferenced without a further
        // test.
        if (const auto why = day_->save_refusal()) throw refusal(*why, QStringLiteral("SSDBGrid1"));
        const bool notes = info_.kind == register_kind::notes;
        std::vector<register_line> lines;
        // Every line is handed over, even the empty one offered on a blank day: save_register_day
        // leaves out lines without a name itself, and its error message counts lines as the grid
        // does.
        for (int r = 0; r < entries_->row_count(); ++r) {
            auto t = [&](const char* c) { return entries_->text(r, QString::fromLatin1(c)); };
            register_line l;
            l.person_name = t("person_name");
            l.time = t("time");
            if (!notes) {
                l.result = t("result");
                l.projeh = t("PROJEH");
            }
            // no_person is not collected, because it is not stored with the entry; loading takes
            // it from the person's own record.
            l.attach = t("attach");
            l.person = t("person");
            lines.push_back(l);
        }
        save_register_day(*s.conn, s.company, info_.kind, *day_->date(), lines, s.user_serial, s.user_name,
                          rights_guard::of(s));
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        saved = true;
    });
    return saved;
}

// Has to run before one of these screens is opened by name. Each factory gives the new widget the
// parent it is handed.
void register_secretary_screens() {
    // The lambda keeps a reference to the table's element, not a copy. That holds only because
    // register_screens returns a static vector; a temporary list here would leave it dangling.
    for (const register_screen_info& i : register_screens())
        screen_registry::add(QString::fromLatin1(i.screen), [&i](QWidget* p) { return new day_register_screen(i, p); });
    screen_registry::add(QStringLiteral("monshi_caller_id"), [](QWidget* p) { return new caller_id_screen(p); });
    screen_registry::add(QStringLiteral("monshi_tel"), [](QWidget* p) { return new phone_book_screen(p); });
    screen_registry::add(QStringLiteral("monshi_rozaneh_book"), [](QWidget* p) { return new secretary_book_screen(p); });
    register_secretary_book_print();
}

}  // namespace office

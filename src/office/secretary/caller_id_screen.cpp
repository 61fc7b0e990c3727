#include "office/secretary/caller_id_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/persons/person_queries.h"
#include "office/secretary/caller_id_log.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

db::row_set person_rows() {
    session_state& s = current_session();
    std::vector<QVector<QVariant>> rows;
    if (s.conn)
        for (const auto& p : masterdata::persons::list_file_person(*s.conn, s.company, false))
            rows.push_back({p.serial, p.no_person, p.name.trimmed()});
    return db::row_set({QStringLiteral("serial"), QStringLiteral("no_person"), QStringLiteral("name")}, std::move(rows));
}

// The user's saved layout of the calls grid, read again at each search and clear.
const QString layout_file = QStringLiteral("monshi_caller_id.grd");

struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

widgets::lookup_combo* caller_id_screen::person_box(QWidget* parent, const char* name, QLineEdit* code, QLineEdit* shown,
                                                    const db::row_set& persons, bool reread_on_f9) {
    auto* box = widgets::lookup_box(parent, name);
    box->set_columns({widgets::make_column("serial", "سريال", 70), widgets::make_column("no_person", "", 30),
                      widgets::make_column("name", "نام", 220)});
    box->set_display_column(QStringLiteral("name"));
    box->set_rows(persons);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    if (reread_on_f9)
        filter_by_words_on_f9(box, QStringLiteral("name"), [box] { box->set_rows(person_rows()); });
    else
        filter_by_words_on_f9(box, QStringLiteral("name"));
    connect(box, &widgets::lookup_combo::chosen, this, [box, code, shown](int pos) {
        code->setText(box->rows().value_at(pos, QStringLiteral("serial")).toString().trimmed());
        shown->setText(box->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
    });
    return box;
}

caller_id_screen::caller_id_screen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monshi_caller_id"));
    setWindowTitle(u("دفتر دستگاه Caller ID & منشي"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("mdate1"));
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("mdate2"));
    QPushButton* same_date = widgets::push_button(this, "SSCommand1", u("تا"));
    shortest_ = widgets::text_box(this, "mdelay1");
    longest_ = widgets::text_box(this, "mdelay2");
    QPushButton* same_delay = widgets::push_button(this, "SSCommand3", u("تا"));
    check_date_on_leave(from_, this);
    check_date_on_leave(to_, this);
    filter_number_keys(shortest_);
    filter_number_keys(longest_);
    person_code_ = widgets::read_only_box(this, "mperson_code");
    person_name_ = widgets::text_box(this, "mperson_name");
    person_name_->setVisible(false);
    // Both person lists start from one copy of the persons list.
    const db::row_set persons = person_rows();
    person_ = person_box(this, "person_list", person_code_, person_name_, persons);
    // Only the name last chosen passes, so that the calls are read for the person shown.
    require_last_choice(
        person_, this, [this] { return person_name_->text(); },
        [this] {
            person_code_->clear();
            person_name_->clear();
        },
        {}, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    khat_ = new QComboBox(this);
    khat_->setObjectName(QStringLiteral("mkhat"));
    situation_ = new QComboBox(this);
    situation_->setObjectName(QStringLiteral("msituation"));
    situation_->addItems({u("تماسهاي تلفني به شرکت"), u("تماسهاي تلفني از شرکت"), QString()});
    situation_->setCurrentIndex(2);
    attach_ = widgets::text_box(this, "mattach");
    g->addWidget(new QLabel(u("از تاريخ"), this), 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(same_date, 0, 2);
    g->addWidget(to_, 0, 3);
    g->addWidget(new QLabel(u("از مدت"), this), 0, 4);
    g->addWidget(shortest_, 0, 5);
    g->addWidget(same_delay, 0, 6);
    g->addWidget(longest_, 0, 7);
    g->addWidget(new QLabel(u("شخص"), this), 1, 0);
    g->addWidget(person_, 1, 1, 1, 2);
    g->addWidget(person_code_, 1, 3);
    g->addWidget(new QLabel(u("شماره خط"), this), 1, 4);
    g->addWidget(khat_, 1, 5);
    g->addWidget(new QLabel(u("نوع عمل"), this), 1, 6);
    g->addWidget(situation_, 1, 7);
    g->addWidget(new QLabel(u("توضيحات"), this), 2, 0);
    g->addWidget(attach_, 2, 1, 1, 3);
    v->addLayout(g);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", u("محاسبه"));
    QPushButton* undo = widgets::push_button(this, "m_undo", u("پاك كن"));
    QPushButton* copy = widgets::push_button(this, "m_update", u("ذخيره شماره تلفن بر روي اطلاعات اشخاص"));
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    buttons->addWidget(copy);
    buttons->addStretch();
    v->addLayout(buttons);
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("SSPanel3"));
    panel_->setFrameShape(QFrame::StyledPanel);
    auto* ph = new QHBoxLayout(panel_);
    copy_code_ = widgets::read_only_box(panel_, "mperson_code1");
    copy_name_ = widgets::text_box(panel_, "mperson_name1");
    copy_name_->setVisible(false);
    // Persons added meanwhile can be chosen: this list is read again at each opening and before
    // each F9 filter.
    copy_person_ = person_box(panel_, "person_list1", copy_code_, copy_name_, persons, true);
    ph->addWidget(new QLabel(u("شخص"), panel_));
    ph->addWidget(copy_person_, 1);
    ph->addWidget(copy_code_);
    panel_->setVisible(false);
    v->addWidget(panel_);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_shows_position(true);  // the main window's record boxes follow its row
    grid_->set_columns(
        {widgets::make_column("attach", "توضيح", 200), widgets::make_column("delay_minute1", "مدت دقيقه", 70),
         widgets::make_column("delay_second1", "مدت ثانيه", 70), widgets::make_column("delay", "مدت", 60, false),
         widgets::make_column("tel", "تلفن شرکت", 120), widgets::make_column("person_name", "نام شرکت", 200),
         widgets::make_column("situation", "نوع عمل", 60), widgets::make_column("time", "ساعت", 70),
         widgets::make_column("date", "تاريخ", 90), widgets::make_column("khat", "شماره خط", 80),
         widgets::make_column("serial", "", 60, false)});
    grid_->set_read_only(true);
    v->addWidget(grid_, 1);

    connect(same_date, &QPushButton::clicked, this, [this] { to_->set_date_text(from_->date_text()); });
    connect(same_delay, &QPushButton::clicked, this, [this] { longest_->setText(shortest_->text()); });
    connect(calc, &QPushButton::clicked, this, [this] { search(); });
    connect(undo, &QPushButton::clicked, this, [this] { clear(); });
    connect(copy, &QPushButton::clicked, this, [this] { start_copy(); });
    connect(copy_person_, &widgets::lookup_combo::left, this, [this] { finish_copy(); });

    guarded(this, QStringLiteral("load"), [this] {
        session_state& s = current_session();
        if (!s.conn) return;
        khat_->addItems(caller_id_lines(*s.conn));
        khat_->setCurrentIndex(-1);  // no line chosen: every line
        reset_dates();
    });
}

void caller_id_screen::reset_dates() {
    session_state& s = current_session();
    const auto last = s.conn ? latest_call_date(*s.conn, s.company) : std::nullopt;
    const QString d = last ? *last : widgets::jalali_date_edit::empty_date;
    from_->set_date_text(d);
    to_->set_date_text(d);
}

void caller_id_screen::search() {
    guarded(this, QStringLiteral("m_calc"), [this] {
        busy b;
        session_state& s = current_session();
        caller_id_filter f;
        f.from = from_->date_text();
        f.to = to_->date_text();
        if (!person_->currentText().trimmed().isEmpty()) f.person = person_code_->text();
        f.situation = caller_id_situation(situation_->currentText());
        f.attach = attach_->text();
        f.khat = khat_->currentText();
        f.shortest = leading_number(shortest_->text());
        f.longest = leading_number(longest_->text());
        grid_->fill(caller_id_calls(*s.conn, s.company, f));
        take_saved_grid_layout(s.layout_report_folder, grid_, layout_file);
    });
}

void caller_id_screen::clear() {
    guarded(this, QStringLiteral("m_undo"), [this] {
        reset_dates();
        grid_->clear_rows();
        take_saved_grid_layout(current_session().layout_report_folder, grid_, layout_file);
        attach_->clear();
        khat_->setCurrentIndex(-1);
        situation_->setCurrentIndex(2);
        shortest_->clear();
        longest_->clear();
        person_->setEditText(QString());
        person_code_->clear();
        person_name_->clear();
    });
}

void caller_id_screen::start_copy() {
    const int row = grid_->current_row();
    if (grid_->row_count() == 0 || row < 0) return;
    const QString tel = grid_->text(row, QStringLiteral("tel"));
    const QString owner = grid_->text(row, QStringLiteral("person_name"));
    if (tel.trimmed().isEmpty()) {
        active_prompts().message(this, u(" در رديف انتخاب شده شماره تلفن وجود ندارد "));
        return;
    }
    if (!owner.trimmed().isEmpty()) {
        active_prompts().message(this, u(" شماره تلفن انتخاب شده متعلق به ") + owner +
                                           u(" ميباشد امکان کپي شماره تلفن براي شخص ديگري وجود ندارد "));
        return;
    }
    session_state& s = current_session();
    if (!s.has_right(QStringLiteral("MENU_FILE_REAL")) || !s.has_right(QStringLiteral("MENU_FILE_UNREAL"))) {
        active_prompts().message(this, u(" دسترسي به فرم اشخاص نداريد "));
        return;
    }
    copy_tel_ = tel;
    copy_person_->setEditText(QString());
    copy_code_->clear();
    copy_name_->clear();
    panel_->setVisible(true);
    copy_person_->setFocus();
}

void caller_id_screen::finish_copy() {
    if (!panel_->isVisible()) return;
    const QString typed = copy_person_->currentText().trimmed();
    panel_->setVisible(false);
    if (typed.isEmpty()) return;
    if (typed != copy_name_->text().trimmed()) {
        active_prompts().notice(this, u(" پارامتر وارد شده صحيح نميباشد "));
        return;
    }
    const QString question = u(" شماره تلفن ") + copy_tel_ + QStringLiteral("\r\r") + u(" بر روي اطلاعات ") + typed +
                             u(" ذخيره ميگردد ") + QStringLiteral("\r\r") + u(" آيا شما مطمئن هستيد ");
    if (!active_prompts().yes_no(this, question)) return;
    guarded(this, QStringLiteral("m_update"), [this] {
        session_state& s = current_session();
        const copy_outcome r = copy_number_to_person(*s.conn, s.company, copy_code_->text(), copy_tel_, rights_guard::of(s));
        active_prompts().notice(this, r == copy_outcome::copied ? u(" ذخيره شد ") : u("تکراري ميباشد ذخيره نشد "));
    });
}

}  // namespace office

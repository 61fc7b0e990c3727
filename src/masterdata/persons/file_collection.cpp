#include "masterdata/persons/file_collection.h"

#include <QFormLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/screen_description.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_settings_store.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "schema/table_declaration.h"

namespace masterdata::persons {

namespace {

// The group's fields: its number (given by the save), name, a copy of the name as loaded and the
// remark, as long as the groups' table holds them.
const screen_description<person_group>& group_fields() {
    using R = person_group;
    static const auto d =
        screen_description<R>(QStringLiteral("file_collection"), schema::declared_text_length)
            .number(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"), &R::serial, {.shown_only = true})
            .line(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), &R::name, {.column = QStringLiteral("name")})
            .hidden(QStringLiteral("OLD_NAME"), &R::name)
            .remark(QStringLiteral("mattach"), QStringLiteral("توضيحات"), &R::attach, {.column = QStringLiteral("attach")});
    return d;
}

// A member line: the person's code, typed, with the name and kind the person list gives it.
const line_description<group_member>& member_lines() {
    using L = group_member;
    static const auto d = line_description<L>(QStringLiteral("file_collection"), schema::declared_text_length)
                              .text(QStringLiteral("person"), QStringLiteral("كد شخص"), &L::person,
                                    {.column = QStringLiteral("person")})
                              .text(QStringLiteral("name"), QStringLiteral("نام شخص"), &L::name,
                                    {.width = 220, .read_only = true})
                              .number(QStringLiteral("no_person"), QStringLiteral("نوع"), &L::no_person,
                                      {.width = 50, .read_only = true});
    return d;
}

}  // namespace

file_collection::file_collection(session_state& s, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE"), parent),
      store_(master_context::from(s)) {
    setObjectName(QStringLiteral("file_collection"));
    setWindowTitle(QStringLiteral("مجموع اشخاص & اشخاص تجاري"));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    group_fields().build(entry, form);
    mserial_ = entry->findChild<QLineEdit*>(QStringLiteral("mserial"));
    mserial_->setReadOnly(true);
    mname_ = entry->findChild<QLineEdit*>(QStringLiteral("mname"));
    old_name_ = entry->findChild<QLineEdit*>(QStringLiteral("OLD_NAME"));
    mattach_ = entry->findChild<QPlainTextEdit*>(QStringLiteral("mattach"));
    members_ = new widgets::data_grid(entry);
    members_->setObjectName(QStringLiteral("SSDBGrid1"));
    members_->set_columns(member_lines().columns());
    members_->set_allow_add_new(true);
    members_->set_allow_delete(true);
    form->addRow(members_);
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid2"));
    list_->set_read_only(true);
    list_->set_columns(
        {grid_col("serial", QStringLiteral("كد"), 80), grid_col("name", QStringLiteral("نام مجموع اشخاص"), 240)});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات"));
    for (QWidget* w : std::initializer_list<QWidget*>{mname_, mattach_, members_}) watch(w);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1)
                refresh_list();
            else if (list_->current_row() >= 0)
                show_or_empty(list_->text(list_->current_row(), QStringLiteral("serial")));
        });
    });
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

namespace {
std::optional<QString> text_of(std::optional<int> n) {
    return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}
}  // namespace

std::optional<QString> file_collection::first_code() {
    return text_of(store_.first_serial());
}
std::optional<QString> file_collection::last_code() {
    return text_of(store_.last_serial());
}
std::optional<QString> file_collection::next_code(const QString& after) {
    const int n = after.toInt() + 1;
    return store_.load(n) ? std::optional<QString>(QString::number(n)) : std::nullopt;
}
std::optional<QString> file_collection::previous_code(const QString& before) {
    const int n = before.toInt() - 1;
    return n > 0 && store_.load(n) ? std::optional<QString>(QString::number(n)) : std::nullopt;
}

void file_collection::refresh_list() {
    list_->clear_rows();
    int current = -1;
    for (const auto& [serial, name] : store_.groups()) {
        if (QString::number(serial) == stored_code()) current = list_->row_count();
        list_->add_row({QString::number(serial), name});
    }
    if (list_->row_count() > 0) list_->set_current(current >= 0 ? current : 0, QStringLiteral("serial"));
}

bool file_collection::load_record(const QString& code) {
    std::optional<person_group> g = store_.load(code.toInt());
    if (!g) return false;
    shown_ = *g;
    copy_to_mem();
    return true;
}

void file_collection::copy_to_mem() {
    group_fields().binding().load(this, shown_);
    member_lines().show(members_, shown_.members);
    set_stored_code(QString::number(shown_.serial));
}

void file_collection::empty_file() {
    shown_ = {};
    group_fields().clear(this);
    members_->clear_rows();
    set_stored_code(QString());
}

void file_collection::begin_new() {
    empty_file();
    tabs_->setCurrentIndex(0);
    mname_->setFocus();
}

person_group file_collection::read_fields() {
    person_group g;
    g.serial = mserial_->text().toInt();
    group_fields().binding().read(this, g);
    // Each typed code takes the person's name and kind from the shared person list; a code
    // that names no person keeps an empty name and is not stored.
    QHash<QString, person_pick> persons;
    for (const person_pick& p : list_file_person(*session().conn, session().company, false)) persons.insert(p.serial, p);
    for (group_member& m : member_lines().read(members_)) {
        const person_pick p = persons.value(m.person);
        g.members.push_back({m.person, p.no_person, p.name});
    }
    return g;
}

bool file_collection::chk_sanad() {
    const person_group g = read_fields();
    bool any = false;
    for (const group_member& m : g.members) any = any || !m.person.isEmpty();
    person_group check = g;
    if (!any) check.members.clear();
    const auto refusal = store_.check(check, adding(), old_name_->text());
    if (!refusal) return true;
    prompts().message(this, refusal->message());
    if (!refusal->focus().isEmpty()) focus_field(refusal->focus());
    return false;
}

std::optional<QString> file_collection::save_record() {
    person_group g = read_fields();
    if (!adding() && !store_.where_now(shown_.name, shown_.serial)) {
        // The group was deleted meanwhile by another user.
        if (!prompts().yes_no(
                this,
                QStringLiteral(
                    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره "
                    "گردد ..... ادامه ")))
            return std::nullopt;
        return QString::number(store_.save(g, true));
    }
    if (adding()) return QString::number(store_.save(g, true));
    g.serial = shown_.serial;
    return QString::number(store_.save(g, false, shown_.name));
}

void file_collection::delete_record() {
    // The group loaded, wherever another user's delete has moved it since.
    const std::optional<int> at = store_.where_now(shown_.name, shown_.serial);
    if (!at) throw refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
    store_.remove(*at);
}

}  // namespace masterdata::persons

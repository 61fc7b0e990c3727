#include "masterdata/persons/file_collection.h"

#include <algorithm>

#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/lookup_stamp_queries.h"
#include "library/screen_description.h"
#include "library/show_form.h"
#include "masterdata/persons/person_queries.h"
#include "library/lookup_catalogue.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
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
            .remark(QStringLiteral("mattach"), QString(), &R::attach, {.column = QStringLiteral("attach")});
    return d;
}

// A member line: the person's code, typed, with the name and kind the person list gives it.
const line_description<group_member>& member_lines() {
    using L = group_member;
    static const auto d = line_description<L>(QStringLiteral("file_collection"), schema::declared_text_length)
                              .text(QStringLiteral("person"), QStringLiteral("سريال"), &L::person,
                                    {.column = QStringLiteral("person")})
                              .text(QStringLiteral("person_name"), QStringLiteral("نام شخص"), &L::name,
                                    {.width = 220, .read_only = true})
                              .number(QStringLiteral("no_person"), QString(), &L::no_person,
                                      {.width = 50, .read_only = true, .visible = false});
    return d;
}

std::optional<QString> text_of(std::optional<int> n) {
    return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}

// The groups of the store by number. A group edited is written at its number while that number
// holds its name; one deleted by another user meanwhile (its number empty, or holding the group
// that moved down into it) answers nothing, so that the frame asks whether to save it as new.
record_source<person_group> group_source(const std::shared_ptr<person_group_store>& store) {
    record_source<person_group> src;
    src.first = [store] { return text_of(store->first_serial()); };
    src.last = [store] { return text_of(store->last_serial()); };
    src.next = [store](const QString& after) {
        const int n = after.toInt() + 1;
        return store->load(n) ? text_of(n) : std::nullopt;
    };
    src.previous = [store](const QString& before) {
        const int n = before.toInt() - 1;
        return n > 0 && store->load(n) ? text_of(n) : std::nullopt;
    };
    src.load = [store](const QString& code) { return store->load(code.toInt()); };
    // A delete moves the later groups down one: the deleted number then holds the group that
    // followed it, which is the one shown.
    src.holds = [store](const QString& code) {
        const int n = code.toInt();
        return n > 0 && store->load(n).has_value();
    };
    src.code = [](const person_group& g) { return QString::number(g.serial); };
    src.save = [store](const person_group& g, const person_group& shown, bool adding) -> std::optional<QString> {
        if (adding) return text_of(store->save(g, true));
        person_group edited = g;
        edited.serial = shown.serial;
        return text_of(store->save(edited, false, &shown));
    };
    // A group deleted by another user meanwhile is not deleted again, nor the group that took its
    // number: the screen goes on to the group at the number, or the last.
    src.remove = [store](const person_group& shown) { store->remove(shown); };
    return src;
}

}  // namespace

file_collection::file_collection(session_state& s, QWidget* parent)
    : file_collection(s, std::make_shared<person_group_store>(master_context::from(s)), parent) {}

file_collection::file_collection(session_state& s, std::shared_ptr<person_group_store> store, QWidget* parent)
    : group_frame(s, QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE"), group_fields(),
                  group_source(store), QStringLiteral("mname"), parent),
      store_(std::move(store)) {
    setObjectName(QStringLiteral("file_collection"));
    // Cancel after New falls back to the last group.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::last);
    setWindowTitle(QStringLiteral("مجموع اشخاص & اشخاص تجاري"));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* form = new QFormLayout(entry);
    group_fields().build(entry, form);
    entry->findChild<QLineEdit*>(QStringLiteral("mserial"))->setReadOnly(true);
    // The remarks box has a picture beside it, no caption.
    if (QWidget* remarks = entry->findChild<QWidget*>(QStringLiteral("mattach"))) {
        int row = -1;
        QFormLayout::ItemRole role{};
        form->getWidgetPosition(remarks, &row, &role);
        if (row >= 0) form->setWidget(row, QFormLayout::LabelRole, widgets::picture_label(entry, {}, widgets::picture::decoration, 24));
    }
    members_ = new widgets::data_grid(entry);
    members_->setObjectName(QStringLiteral("SSDBGrid1"));
    members_->set_columns(member_lines().columns());
    members_->set_allow_add_new(true);
    members_->set_allow_delete(true);
    form->addRow(members_);
    // The code column drops down the persons (the active ones when the settings say so): a
    // person chosen gives the line its code, name and kind.
    persons_ = new widgets::grid_drop_down(this);
    persons_->setObjectName(QStringLiteral("file_DropDown"));
    persons_->set_columns({widgets::make_column(QStringLiteral("serial"), QStringLiteral("سريال"), 90),
                           widgets::make_column(QStringLiteral("name"), QStringLiteral("نام شخص"), 220),
                           widgets::make_column(QStringLiteral("no_person"), QString(), 20, false)});
    persons_->set_value_column(QStringLiteral("serial"));
    // Typing stands on the first person, in the list's name order, whose code begins with the text.
    persons_->set_search_mode(widgets::lookup_combo::search_mode::first_beginning);
    guarded(QStringLiteral("load"), [this] { refresh_persons(); });
    // The list is read again before it drops down when the persons have changed since.
    connect(persons_, &widgets::grid_drop_down::opened, this,
            [this] { guarded(QStringLiteral("file_DropDown"), [this] { refresh_persons(); }); });
    members_->attach_drop_down(QStringLiteral("person"), persons_);
    connect(persons_, &widgets::grid_drop_down::chosen, this, [this](int position) {
        const int row = members_->current_row();
        if (row < 0 || position < 0) return;
        const db::row_set& listed = persons_->rows();
        members_->set_text(row, QStringLiteral("person"), listed.value_at(position, QStringLiteral("serial")).toString());
        members_->set_text(row, QStringLiteral("person_name"),
                           listed.value_at(position, QStringLiteral("name")).toString());
        members_->set_text(row, QStringLiteral("no_person"),
                           listed.value_at(position, QStringLiteral("no_person")).toString());
    });
    // The person button opens the person of the current line on the screen of the line's kind
    // (natural for 1, legal for any other), when the user may open that screen.
    QPushButton* person = widgets::list_button(entry, "m_person", {"ImageList1", 14}, QString());
    form->addRow(person);
    connect(person, &QPushButton::clicked, this, [this] {
        const int row = members_->current_row();
        if (row < 0) return;
        const QString code = members_->text(row, QStringLiteral("person")).trimmed();
        if (code.isEmpty()) return;
        const bool natural = members_->text(row, QStringLiteral("no_person")).trimmed() == QLatin1String("1");
        guarded(QStringLiteral("m_person"), [this, natural, code] { open_person_screen(this, session(), natural, code); });
    });
    form->addRow(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    // The members grid takes the user's saved layout, or saves its own.
    use_saved_layout(members_, QStringLiteral("file_collection.grd"));
    list_ = new widgets::data_grid;
    list_->setObjectName(QStringLiteral("SSDBGrid2"));
    list_->set_read_only(true);
    // Moving in the list of groups leaves the main window's record boxes as they are.
    list_->setProperty("position unshown", true);
    list_->set_columns({widgets::make_column("name", QStringLiteral("نام مجموعه"), 240),
                        widgets::make_column("serial", QStringLiteral("كد مجموعه"), 80)});
    tabs_->addTab(list_, QStringLiteral("ليست اطلاعات"));
    // Each showing, and the emptying, first reads the person list again when the persons changed.
    bind_lines(
        [this](const person_group& g) {
            refresh_persons();
            member_lines().show(members_, g.members);
        },
        [this](person_group& g) { g.members = read_members(); },
        [this] {
            refresh_persons();
            members_->clear_rows();
        });
    watch_fields();
    watch(members_);
    record_screen_texts texts;
    texts.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    texts.deleted.clear();
    set_texts(texts);
    // A group needs a name not taken and at least one member with a code and a name.
    set_rules([this](const person_group& g, bool is_new) {
        if (const std::optional<refusal> refused = store_->check(g, is_new, record().name)) throw *refused;
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1) {
                fill_list();
                return;
            }
            // The group of the list's line is read again and shown, the one shown included: edits
            // not saved go, once the user agrees to lose them.
            const int row = list_->current_row();
            if (row < 0 || row >= list_->row_count()) return;
            const QString chosen = list_->text(row, QStringLiteral("serial")).trimmed();
            if (!chosen.isEmpty() && may_drop_edits()) show_or_empty(chosen);
        });
    });
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

void file_collection::refresh_persons() {
    if (!lookup_stamp_moved(*session().conn, QStringLiteral("file_person"), session().company, persons_stamp_)) return;
    // The shared person list's setting, as the session's lists were last bound.
    const bool active_only = person_list_active_only(*session().conn, session().company);
    std::vector<QVector<QVariant>> rows;
    for (const person_pick& p : list_file_person(*session().conn, session().company, active_only))
        rows.push_back({p.serial, p.name.trimmed(), p.no_person});
    persons_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("no_person")},
                                   std::move(rows)));
}

void file_collection::empty_file() {
    group_frame::empty_file();
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QStringLiteral("0"));
}

void file_collection::mode_changed() {
    group_frame::mode_changed();
    // Without a group shown only a new one may be begun.
    const bool open = mode() != screen_mode::empty;
    for (const char* name : {"mserial", "mname", "mattach"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(open);
}

// The saved group stays on screen as typed, its lines as they stand in the grid; the number it
// was saved under is the one shown and the one a later save or delete finds it by.
bool file_collection::keep_typed_after_save(const QString& code) {
    const std::optional<person_group> stored = store_->load(code.toInt());
    if (!stored) return false;
    take_as_loaded(*stored, code);
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(code);
    return true;
}

void file_collection::fill_list() {
    list_->clear_rows();
    int current = -1;
    for (const auto& [serial, name] : store_->groups()) {
        if (QString::number(serial) == stored_code()) current = list_->row_count();
        list_->add_row({name, QString::number(serial)});
    }
    if (list_->row_count() > 0) list_->set_current(current >= 0 ? current : 0, QStringLiteral("serial"));
}

void file_collection::begin_new() {
    tabs_->setCurrentIndex(0);
    group_frame::begin_new();
}

std::vector<group_member> file_collection::read_members() {
    // Every grid row is kept in its place, so that a member's line number is its row in the grid;
    // the store writes only the rows that carry a code and the name the person list gave it when
    // the person was picked or the group shown. A code typed and never picked has no name.
    std::vector<group_member> out;
    for (int r = 0; r < members_->row_count(); ++r) {
        group_member m;
        member_lines().read_row(members_, r, m);
        out.push_back({m.person.trimmed(), m.no_person, m.name.trimmed()});
    }
    return out;
}

}  // namespace masterdata::persons

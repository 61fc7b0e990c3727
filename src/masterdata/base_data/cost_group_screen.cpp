#include "masterdata/base_data/cost_group_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/show_form.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/screen_description.h"
#include "masterdata/base_data/base_queries.h"
#include "masterdata/master_refusal.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "schema/table_declaration.h"

namespace masterdata::base_data {

namespace {

// The group's fields: its number (given by the save), name, a copy of the name as loaded and the
// remark, as long as the side's group table holds them.
screen_description<cost_group> make_group_fields(const cost_side& side) {
    using R = cost_group;
    return screen_description<R>(side.table + QStringLiteral("_collection"), schema::declared_text_length)
        .number(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"), &R::serial, {.shown_only = true})
        .line(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), &R::name, {.column = QStringLiteral("name")})
        .hidden(QStringLiteral("OLD_NAME"), &R::name)
        .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach, {.column = QStringLiteral("attach")});
}

// A member line: the code, typed or chosen from the side's list, and its name beside it.
line_description<cost_group_member> make_member_lines(const cost_side& side) {
    using L = cost_group_member;
    return line_description<L>(side.table + QStringLiteral("_collection"), schema::declared_text_length)
        .text(QStringLiteral("code"), side.code_words, &L::code, {.column = side.ref_column})
        .text(QStringLiteral("name"), QStringLiteral("نام %1").arg(side.word), &L::name, {.width = 220, .read_only = true})
        // Every line is read in its place, a blank one too, so that the lines stored keep the
        // positions they have in the grid.
        .no_line_when([](const L&) { return false; });
}

// One description of each kind per side, made once.
const screen_description<cost_group>& group_fields(const cost_side& side) {
    static const screen_description<cost_group> center = make_group_fields(center_side());
    static const screen_description<cost_group> projeh = make_group_fields(projeh_side());
    return side.kind == cost_kind::center ? center : projeh;
}
const line_description<cost_group_member>& member_lines(const cost_side& side) {
    static const line_description<cost_group_member> center = make_member_lines(center_side());
    static const line_description<cost_group_member> projeh = make_member_lines(projeh_side());
    return side.kind == cost_kind::center ? center : projeh;
}

// The groups of the side, numbered without gaps; a group is followed by its name, since deletes
// move later groups down (cost_group_store::where_now).
record_source<cost_group> group_source(cost_group_store& store) {
    cost_group_store* st = &store;  // made before the screen's store is, used after
    record_source<cost_group> src;
    use_stepped_navigation<cost_group>(
        src, [st] { return st->first_serial(); }, [st] { return st->last_serial(); },
        [st](int n) { return st->load(n).has_value(); });
    src.load = [st](const QString& code) { return st->load(code.toInt()); };
    src.code = [](const cost_group& g) { return QString::number(g.serial); };
    src.save = [st](const cost_group& g, const cost_group& shown, bool adding) -> std::optional<QString> {
        // The checks of what is typed come before the question about a group deleted meanwhile.
        st->check(g, adding, shown.name);
        if (!adding && !st->where_now(shown.name, shown.serial)) return std::nullopt;
        return QString::number(st->save(g, adding, shown.name));
    };
    src.remove = [st](const cost_group& shown) { st->remove(shown.name, shown.serial); };
    src.in_use = [st](const cost_group& shown) {
        return st->used_by_account(st->where_now(shown.name, shown.serial).value_or(shown.serial));
    };
    return src;
}

}  // namespace

cost_group_screen::cost_group_screen(session_state& s, const cost_side& side, QWidget* parent)
    : cost_group_frame(s, QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_UPDATEABLE"),
                       group_fields(side), group_source(store_), QStringLiteral("mname"), parent),
      side_(side),
      ctx_(master_context::from(s)),
      store_(ctx_, side) {
    const bool center = side.kind == cost_kind::center;
    setObjectName(store_.table());
    // Cancel after New falls back to the last group.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::last);
    setWindowTitle(center ? QStringLiteral("مجموع مراكز & امكانات") : QStringLiteral("مجموع پروژه ها & امكانات"));
    record_screen_texts texts;
    texts.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    texts.deleted.clear();  // a delete ends without a notice
    set_texts(texts);
    set_locked_when_empty(true);
    auto* form = new QFormLayout;
    group_fields(side).build(this, form);
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setReadOnly(true);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    bind_lines(grid_, member_lines(side), &cost_group::members);
    grid_->set_allow_add_new(true);
    list_ = new widgets::grid_drop_down(this);
    list_->setObjectName(side.table + QStringLiteral("_DropDown"));
    // Typing in the code cell moves the list to the first code, in list order, that holds the
    // typed text, even when a later code equals it.
    list_->set_search_mode(widgets::lookup_combo::search_mode::first_containing);
    list_->set_columns({widgets::make_column(side.code_column, QStringLiteral("كد"), 100),
                        widgets::make_column(side.name_column, QStringLiteral("نام %1").arg(side.word), 200)});
    list_->set_value_column(side.code_column);
    grid_->attach_drop_down(QStringLiteral("code"), list_);
    connect(list_, &widgets::grid_drop_down::chosen, this, [this](int position) {
        const int row = grid_->current_row();
        if (row < 0) return;
        grid_->set_text(row, QStringLiteral("code"), list_->rows().value_at(position, 1).toString().trimmed());
        grid_->set_text(row, QStringLiteral("name"), list_->rows().value_at(position, 0).toString().trimmed());
    });
    // A typed code must be a listed one: it then takes the list's code and name; any other code
    // is refused with the invalid-entry message and keeps the user in the cell.
    require_in_list(list_, side.code_column, this, [this, side](int position) {
        const int row = grid_->current_row();
        if (row < 0 || position < 0) return;
        const db::row_set& listed = list_->rows();
        grid_->set_text(row, QStringLiteral("code"), listed.value_at(position, side.code_column).toString().trimmed());
        grid_->set_text(row, QStringLiteral("name"), listed.value_at(position, side.name_column).toString().trimmed());
    });
    auto* all = new QPushButton(center ? QStringLiteral("کليه مراکز") : QStringLiteral("کليه پروِژه ها"), this);
    all->setObjectName(QStringLiteral("calc_amount"));
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), this);
    del_row->setObjectName(QStringLiteral("del_row"));
    connect(all, &QPushButton::clicked, this, [this] { all_members(); });
    connect(del_row, &QPushButton::clicked, this, [this] {
        if (!prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "))) return;
        // Every line chosen whole goes; the current cell alone chooses none.
        const QList<int> rows = grid_->chosen_rows();
        for (auto r = rows.crbegin(); r != rows.crend(); ++r) grid_->remove_row(*r);
        if (!rows.isEmpty()) mark_dirty();
    });
    auto* tools = new QHBoxLayout;
    tools->addWidget(all);
    tools->addWidget(del_row);
    tools->addStretch();
    // Two tabs: the entry of a group and the list of the company's groups.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* layout = new QVBoxLayout(entry);
    layout->addLayout(form);
    layout->addWidget(grid_, 1);
    layout->addLayout(tools);
    layout->addWidget(record_buttons());
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    groups_ = new widgets::data_grid;
    groups_->setObjectName(QStringLiteral("SSDBGrid2"));
    groups_->set_read_only(true);
    groups_->set_columns({widgets::make_column(QStringLiteral("name"), QStringLiteral("نام مجموعه"), 240),
                          widgets::make_column(QStringLiteral("serial"), QStringLiteral("كد مجموعه"), 80)});
    tabs_->addTab(groups_, QStringLiteral("ليست اطلاعات"));
    (new QVBoxLayout(this))->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        // A group being entered keeps the entry tab.
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 1) {
                fill_groups();
                return;
            }
            // The chosen group is read again even when it is the one shown: lines a save skipped
            // go, and another user's change shows.
            if (groups_->row_count() > 0) show_chosen_row(groups_, QStringLiteral("serial"), true);
        });
    });
    connect(groups_, &widgets::data_grid::row_column_changed, this, [this] {
        if (groups_->row_count() > 0) show_record_position(groups_->row_count(), std::max(0, groups_->current_row()));
    });
    use_saved_layout(grid_, store_.table() + QStringLiteral(".grd"));
    watch_fields();
    guarded(QStringLiteral("load"), [this] {
        refresh_pick_list();
        show_or_empty(last_code());
    });
    // Centres (projects) saved while the screen is open are offered when the list next drops down.
    connect(list_, &widgets::grid_drop_down::opened, this,
            [this] { guarded(list_->objectName(), [this] { refresh_pick_list(); }); });
}

void cost_group_screen::refresh_pick_list() {
    db::connection& c = ctx_.c();
    const QString stamp = c.table_exists(QStringLiteral("tables_status"))
                              ? get_table_status_time(c, side_.table, ctx_.company)
                              : QString();
    if (pick_list_read_ && stamp == pick_list_stamp_) return;
    list_->set_rows(cost_pick_list(ctx_.c(), side_.kind == cost_kind::projeh, ctx_.company));
    pick_list_stamp_ = stamp;
    pick_list_read_ = true;
}

void cost_group_screen::fill_groups() {
    groups_->clear_rows();
    int current = -1;
    for (const auto& [serial, name] : store_.groups()) {
        if (QString::number(serial) == stored_code()) current = groups_->row_count();
        groups_->add_row({name, QString::number(serial)});
    }
    if (groups_->row_count() > 0) groups_->set_current(current >= 0 ? current : 0, QStringLiteral("serial"));
}

void cost_group_screen::all_members() {
    const db::row_set& rows = list_->rows();
    if (rows.record_count() == 0) return;
    grid_->clear_rows();
    for (int i = 0; i < rows.record_count(); ++i)
        grid_->add_row({rows.value_at(i, 1).toString().trimmed(), rows.value_at(i, 0).toString().trimmed()});
    list_->set_position(0);
    mark_dirty();
}

void cost_group_screen::empty_file() {
    cost_group_frame::empty_file();
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QStringLiteral("0"));
}

void cost_group_screen::begin_new() {
    tabs_->setCurrentIndex(0);
    cost_group_frame::begin_new();
    findChild<QLineEdit*>(QStringLiteral("mserial"))->clear();
}

// A new group whose write failed keeps the number its transaction had taken on screen.
std::optional<QString> cost_group_screen::save_record() {
    try {
        return cost_group_frame::save_record();
    } catch (const refusal&) {
        throw;
    } catch (...) {
        if (store_.number_taken() > 0)
            findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(QString::number(store_.number_taken()));
        throw;
    }
}

// A used group is refused with the focus on its number.
bool cost_group_screen::chk_exist() {
    const bool used = cost_group_frame::chk_exist();
    if (used)
        if (auto* serial = findChild<QLineEdit*>(QStringLiteral("mserial"))) serial->setFocus();
    return used;
}

// The saved group stays on screen as typed: lines the save skipped stay visible until the group
// is loaded again. The group as stored is what a later save or delete finds it by.
bool cost_group_screen::keep_typed_after_save(const QString& code) {
    const std::optional<cost_group> stored = store_.load(code.toInt());
    if (!stored) return false;
    take_as_loaded(*stored, code);
    findChild<QLineEdit*>(QStringLiteral("mserial"))->setText(code);
    return true;
}

}  // namespace masterdata::base_data

#include "masterdata/base_data/cost_group_screen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
screen_description<cost_group> group_fields(const cost_side& side) {
    using R = cost_group;
    return screen_description<R>(side.table + QStringLiteral("_collection"), schema::declared_text_length)
        .number(QStringLiteral("mserial"), QStringLiteral("كد مجموعه"), &R::serial, {.shown_only = true})
        .line(QStringLiteral("mname"), QStringLiteral("نام مجموعه"), &R::name, {.column = QStringLiteral("name")})
        .hidden(QStringLiteral("OLD_NAME"), &R::name)
        .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &R::attach, {.column = QStringLiteral("attach")});
}

// A member line: the code, typed or chosen from the side's list, and its name beside it.
line_description<cost_group_member> member_lines(const cost_side& side) {
    using L = cost_group_member;
    return line_description<L>(side.table + QStringLiteral("_collection"), schema::declared_text_length)
        .text(QStringLiteral("code"), side.code_words, &L::code, {.column = side.ref_column})
        .text(QStringLiteral("name"), QStringLiteral("نام %1").arg(side.word), &L::name, {.width = 220, .read_only = true});
}

}  // namespace

cost_group_screen::cost_group_screen(session_state& s, const cost_side& side, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_UPDATEABLE"), parent),
      side_(side),
      ctx_(master_context::from(s)),
      store_(ctx_, side),
      fields_(group_fields(side)),
      lines_(member_lines(side)) {
    const bool center = side.kind == cost_kind::center;
    setObjectName(store_.table());
    setWindowTitle(center ? QStringLiteral("مجموع مراكز & امكانات") : QStringLiteral("مجموع پروژه ها & امكانات"));
    auto* form = new QFormLayout;
    fields_.build(this, form);
    serial_ = findChild<QLineEdit*>(QStringLiteral("mserial"));
    serial_->setReadOnly(true);
    name_ = findChild<QLineEdit*>(QStringLiteral("mname"));
    old_name_ = findChild<QLineEdit*>(QStringLiteral("OLD_NAME"));
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns(lines_.columns());
    grid_->set_allow_add_new(true);
    list_ = new widgets::grid_drop_down(this);
    list_->set_columns({grid_col(side.code_column, side.code_words),
                        grid_col(side.name_column, QStringLiteral("نام %1").arg(side.word), 200)});
    list_->set_value_column(side.code_column);
    grid_->attach_drop_down(QStringLiteral("code"), list_);
    connect(list_, &widgets::grid_drop_down::chosen, this, [this](int position) {
        const int row = grid_->current_row();
        if (row < 0) return;
        grid_->set_text(row, QStringLiteral("code"), list_->rows().value_at(position, 1).toString().trimmed());
        grid_->set_text(row, QStringLiteral("name"), list_->rows().value_at(position, 0).toString().trimmed());
    });
    connect(grid_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        if (column == QStringLiteral("code")) validate_code(row);
    });
    auto* all = new QPushButton(center ? QStringLiteral("کليه مراکز") : QStringLiteral("کليه پروِژه ها"), this);
    all->setObjectName(QStringLiteral("calc_amount"));
    auto* del_row = new QPushButton(QStringLiteral("حذف رديف"), this);
    del_row->setObjectName(QStringLiteral("del_row"));
    connect(all, &QPushButton::clicked, this, [this] { all_members(); });
    connect(del_row, &QPushButton::clicked, this, [this] {
        const int row = grid_->current_row();
        if (row >= 0 && prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ")))
            grid_->remove_row(row);
    });
    auto* tools = new QHBoxLayout;
    tools->addWidget(all);
    tools->addWidget(del_row);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_, 1);
    layout->addLayout(tools);
    layout->addWidget(record_buttons());
    use_saved_layout(grid_, store_.table() + QStringLiteral(".grd"));
    for (const char* name : {"mname", "mattach"}) watch(findChild<QWidget*>(QString::fromLatin1(name)));
    guarded(QStringLiteral("load"), [this] {
        list_->set_rows(cost_pick_list(ctx_.c(), side_.kind == cost_kind::projeh, ctx_.company));
        show_or_empty(last_code());
    });
}

void cost_group_screen::validate_code(int row) {
    const QString typed = grid_->text(row, QStringLiteral("code")).trimmed();
    if (typed.isEmpty()) return;
    const db::row_set& rows = list_->rows();
    for (int i = 0; i < rows.record_count(); ++i) {
        if (rows.value_at(i, 1).toString().trimmed() == typed) {
            grid_->set_text(row, QStringLiteral("name"), rows.value_at(i, 0).toString().trimmed());
            return;
        }
    }
    prompts().message(this, QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
}

void cost_group_screen::all_members() {
    const db::row_set& rows = list_->rows();
    if (rows.record_count() == 0) return;
    grid_->clear_rows();
    for (int i = 0; i < rows.record_count(); ++i)
        grid_->add_row({rows.value_at(i, 1).toString().trimmed(), rows.value_at(i, 0).toString().trimmed()});
}

std::optional<QString> cost_group_screen::first_code() {
    const int n = store_.first_serial();
    return n > 0 ? std::optional<QString>(QString::number(n)) : std::nullopt;
}
std::optional<QString> cost_group_screen::last_code() {
    const int n = store_.last_serial();
    return n > 0 ? std::optional<QString>(QString::number(n)) : std::nullopt;
}
std::optional<QString> cost_group_screen::next_code(const QString& after) {
    const int want = after.toInt() + 1;
    return store_.load(want) ? std::optional<QString>(QString::number(want)) : last_code();
}
std::optional<QString> cost_group_screen::previous_code(const QString& before) {
    const int want = before.toInt() - 1;
    return want > 0 && store_.load(want) ? std::optional<QString>(QString::number(want)) : first_code();
}

bool cost_group_screen::load_record(const QString& code) {
    const auto g = store_.load(code.toInt());
    if (!g) return false;
    shown_ = *g;
    copy_to_mem();
    set_fields_enabled(true);
    return true;
}

void cost_group_screen::copy_to_mem() {
    fields_.binding().load(this, shown_);
    lines_.show(grid_, shown_.members);
    set_stored_code(QString::number(shown_.serial));
}

void cost_group_screen::empty_file() {
    shown_ = {};
    fields_.clear(this);
    serial_->setText(QStringLiteral("0"));
    grid_->clear_rows();
    set_stored_code(QString());
    set_fields_enabled(false);
}

void cost_group_screen::begin_new() {
    empty_file();
    serial_->clear();
    set_fields_enabled(true);
    grid_->add_row({QString(), QString()});
    name_->setFocus();
}

cost_group cost_group_screen::read_fields() {
    cost_group g;
    g.serial = serial_->text().toInt();
    fields_.binding().read(this, g);
    // Blank lines are the grid's room for new entries, not members.
    g.members = lines_.read(grid_);
    return g;
}

bool cost_group_screen::chk_sanad() {
    return true;
}

bool cost_group_screen::chk_exist() {
    const int shown = serial_->text().toInt();
    const auto use = store_.used_by_account(store_.where_now(old_name_->text(), shown).value_or(shown));
    last_use_ = use.value_or(QString());
    return use.has_value();
}

std::optional<QString> cost_group_screen::save_record() {
    bool as_new = adding();
    if (!as_new && !store_.where_now(old_name_->text(), serial_->text().toInt())) {
        if (!prompts().yes_no(this, QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي "
                                                   "صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ")))
            return std::nullopt;
        as_new = true;
    }
    return QString::number(store_.save(read_fields(), as_new, old_name_->text()));
}

void cost_group_screen::delete_record() {
    // The group loaded, wherever another user's delete has moved it since.
    const std::optional<int> at = store_.where_now(old_name_->text(), serial_->text().toInt());
    if (!at) throw master_refusal(QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . "));
    store_.remove(*at);
}

}  // namespace masterdata::base_data

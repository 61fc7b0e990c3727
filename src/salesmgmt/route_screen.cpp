#include "salesmgmt/route_screen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/document_screen.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/report_launcher.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/commission_store.h"
#include "salesmgmt/screen_parts.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

route_screen::route_screen(session_state& s, QWidget* parent)
    : record_screen(s, u"MENU_SALE_UPDATEABLE"_s, u"MENU_SALE_DELETEABLE"_s, parent) {
    setObjectName(u"sale_masir"_s);
    setWindowTitle(u"تعريف مسير بازاريابي & فروش"_s);
    setLayoutDirection(Qt::RightToLeft);
    db::connection& c = *s.conn;
    using documents::document_column;
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    serial_ = line_box(entry, "mserial", true, 9);
    name_ = line_box(entry, "mname", false, 30);
    date_ = date_box(entry, "mdate");
    agent_ = new widgets::lookup_combo(entry);
    agent_->setObjectName(u"person_sale_list"_s);
    agent_->set_columns({document_column(u"serial"_s, u"سريال"_s, {}, 140),
                         document_column(u"no_person"_s, QString(), {}, 30, false),
                         document_column(u"name"_s, u"نام"_s, {}, 300)});
    agent_->set_rows(rule_agents(c, s.company));
    agent_->set_display_column(u"name"_s);
    agent_->set_value_column(u"serial"_s);
    agent_->setMinimumWidth(260);
    require_in_list(agent_, this);
    auto* card = push(entry, "SSCommand7", u"پرونده"_s);
    attach_ = line_box(entry, "mattach", false, 1000);
    g->addWidget(new QLabel(u"سريال"_s, entry), 0, 0);
    g->addWidget(serial_, 0, 1);
    g->addWidget(new QLabel(u"تاريخ "_s, entry), 0, 2);
    g->addWidget(date_, 0, 3);
    g->addWidget(new QLabel(u"نام مسير"_s, entry), 1, 0);
    g->addWidget(name_, 1, 1, 1, 3);
    g->addWidget(new QLabel(u" نماينده فروش"_s, entry), 2, 0);
    g->addWidget(agent_, 2, 1, 1, 2);
    g->addWidget(card, 2, 3);
    g->addWidget(new QLabel(u"ملاحظات"_s, entry), 3, 0);
    g->addWidget(attach_, 3, 1, 1, 3);
    v->addLayout(g);
    regions_ = new widgets::data_grid(entry);
    regions_->setObjectName(u"SSDBGrid1"_s);
    regions_->set_columns({document_column(u"ostan"_s, u"استان"_s, {}, 2461 / 15),
                           document_column(u"city"_s, u"شهر"_s, {}, 2514 / 15),
                           document_column(u"mantageh"_s, u"منطقه"_s, {}, 2540 / 15),
                           document_column(u"navahi"_s, u"ناحيه"_s, {}, 2646 / 15)});
    regions_->set_allow_add_new(true);
    regions_->set_allow_delete(true);
    // Each region cell offers its coded list followed by an empty entry.
    for (const auto& [column, kind] : std::vector<std::pair<QString, int>>{
             {u"ostan"_s, 10}, {u"city"_s, 9}, {u"mantageh"_s, 104}, {u"navahi"_s, 105}}) {
        auto* list = new widgets::grid_drop_down(this);
        list->setObjectName(column + u"_list"_s);
        std::vector<QVector<QVariant>> rows;
        for (const masterdata::coded_list_entry& e : masterdata::file_list_group(c, kind, s.company))
            rows.push_back({e.explain.trimmed()});
        if (!rows.empty()) rows.push_back({QString()});
        list->set_rows(db::row_set({u"explain"_s}, rows));
        list->set_columns({document_column(u"explain"_s, QString(), {}, 160)});
        list->set_value_column(u"explain"_s);
        regions_->attach_drop_down(column, list);
    }
    use_saved_layout(regions_, u"sale_masir.grd"_s);
    v->addWidget(regions_, 1);
    v->addWidget(record_buttons());
    tabs->addTab(entry, u"ورود اطلاعات"_s);

    auto* list_page = new QWidget;
    auto* lv = new QVBoxLayout(list_page);
    auto* list = new widgets::data_grid(list_page);
    list->setObjectName(u"SSDBGrid2"_s);
    list->set_columns({document_column(u"name"_s, u"نام مسير"_s, {}, 7408 / 15),
                       document_column(u"date"_s, u"تاريخ"_s, {}, 1588 / 15),
                       document_column(u"serial"_s, u"سريال"_s, {}, 1588 / 15)});
    list->set_read_only(true);
    use_saved_layout(list, u"sale_masir1.grd"_s);
    lv->addWidget(list);
    tabs->addTab(list_page, u"ليست اطلاعات"_s);

    auto* persons_page = new QWidget;
    auto* pv = new QVBoxLayout(persons_page);
    persons_ = new widgets::data_grid(persons_page);
    persons_->setObjectName(u"SSDBGrid4"_s);
    persons_->set_columns({document_column(u"address"_s, u"آدرس"_s, {}, 7197 / 15),
                           document_column(u"mobile"_s, u"موبايل"_s, {}, 2593 / 15),
                           document_column(u"name"_s, u"نام"_s, {}, 4286 / 15),
                           document_column(u"serial"_s, u"سريال"_s, {}, 1667 / 15)});
    persons_->set_read_only(true);
    use_saved_layout(persons_, u"sale_masir3.grd"_s);
    pv->addWidget(persons_);
    tabs->addTab(persons_page, u"ليست شرکتها"_s);
    outer->addWidget(tabs);
    use_list_tab(tabs, entry, list, u"serial"_s);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        // A new route keeps the entry tab in front.
        if (adding() && index != 0) {
            tabs->setCurrentIndex(0);
            return;
        }
        if (index == 2) guarded(u"SSTab1"_s, [this] { show_persons(); });
    });
    connect(card, &QPushButton::clicked, this, [this] {
        guarded(u"SSCommand7"_s, [this] {
            const route_entry r = on_screen();
            if (r.person_sale.isEmpty()) return;
            const bool natural = r.no_person == 1;
            if (!session().has_right(natural ? u"MENU_FILE_REAL"_s : u"MENU_FILE_UNREAL"_s)) return;
            const QString handed_code = r.person_sale;
            reports::open_report_screen(this, natural ? u"FILE_real"_s : u"FILE_unreal"_s,
                                        natural ? u"اشخاص حقيقي"_s : u"اشخاص حقوقي"_s, handed_code);
        });
    });
    for (QWidget* w : std::initializer_list<QWidget*>{name_, date_, agent_, attach_, regions_}) watch(w);
    connect(regions_, &widgets::data_grid::after_column_update, this, [this] { mark_dirty(); });
    guarded(u"load"_s, [this] { show_or_empty(last_code()); });
}

route_entry route_screen::on_screen() const {
    route_entry r;
    r.serial = loaded_.serial;
    r.date = date_->date_text();
    r.name = name_->text();
    r.attach = attach_->text();
    if (!agent_->currentText().trimmed().isEmpty() && agent_->position() >= 0) {
        r.person_sale = agent_->value().toString().trimmed();
        r.person_name = agent_->currentText().trimmed();
        r.no_person = agent_->rows().value_at(agent_->position(), u"no_person"_s).toInt();
    }
    for (int row = 0; row < regions_->row_count(); ++row)
        r.regions.push_back({regions_->text(row, u"ostan"_s), regions_->text(row, u"city"_s),
                             regions_->text(row, u"mantageh"_s), regions_->text(row, u"navahi"_s)});
    return r;
}

bool route_screen::chk_sanad() {
    if (const auto why = route_refusal(on_screen())) throw refusal(why->first, why->second);
    return true;
}

void route_screen::empty_file() {
    loaded_ = route_entry{};
    set_stored_code(QString());
    serial_->setText(u"0"_s);
    name_->clear();
    attach_->clear();
    agent_->setCurrentIndex(-1);
    agent_->setEditText(QString());
    regions_->clear_rows();
    persons_->clear_rows();
}

void route_screen::copy_to_mem() {
    const route_entry& r = loaded_;
    serial_->setText(QString::number(r.serial));
    date_->set_date_text(r.date);
    name_->setText(r.name);
    attach_->setText(r.attach);
    agent_->setCurrentIndex(-1);
    agent_->setEditText(QString());
    const db::row_set& agents = agent_->rows();
    for (int i = 0; i < agents.record_count(); ++i)
        if (agents.value_at(i, u"serial"_s).toString().trimmed() == r.person_sale) agent_->set_position(i);
    regions_->clear_rows();
    for (const route_region& g : r.regions) regions_->add_row({g.ostan, g.city, g.mantageh, g.nahiyeh});
}

bool route_screen::load_record(const QString& code) {
    const auto r = load_route(*session().conn, session().company, code.toLongLong());
    if (!r) return false;
    loaded_ = *r;
    set_stored_code(code);
    copy_to_mem();
    return true;
}

void route_screen::begin_new() {
    // The date stays for the next route.
    const QString date = date_->date_text();
    empty_file();
    serial_->clear();
    date_->set_date_text(date);
    name_->setFocus();
}

std::optional<QString> route_screen::save_record() {
    session_state& s = session();
    const activity_user user{s.user_serial, s.user_name};
    route_entry r = on_screen();
    r.serial = adding() ? 0 : stored_code().toLongLong();
    qint64 serial = save_route(*s.conn, s.company, r, user);
    if (serial == 0) {
        if (!active_prompts().yes_no(this, u" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به"
                                           u" عنوان سند جديد ذخيره گردد ..... ادامه "_s))
            return std::nullopt;
        r.serial = 0;
        serial = save_route(*s.conn, s.company, r, user);
    }
    serial_->setText(QString::number(serial));
    return QString::number(serial);
}

void route_screen::delete_record() {
    delete_route(*session().conn, session().company, stored_code().toLongLong(),
                 {session().user_serial, session().user_name});
}

std::optional<QString> route_screen::code_after_delete(const QString& deleted) {
    const qint64 last = last_route_serial(*session().conn, session().company);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(deleted.toLongLong(), last));
}

std::optional<QString> route_screen::first_code() {
    const qint64 c = first_route_serial(*session().conn, session().company);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

std::optional<QString> route_screen::last_code() {
    const qint64 c = last_route_serial(*session().conn, session().company);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

std::optional<QString> route_screen::next_code(const QString& after) {
    const qint64 last = last_route_serial(*session().conn, session().company);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(after.toLongLong() + 1, last));
}

std::optional<QString> route_screen::previous_code(const QString& before) {
    const qint64 first = first_route_serial(*session().conn, session().company);
    if (first == 0) return std::nullopt;
    return QString::number(std::max(before.toLongLong() - 1, first));
}

db::row_set route_screen::list_rows() { return route_list(*session().conn, session().company); }

void route_screen::show_persons() {
    const qint64 serial = stored_code().toLongLong();
    persons_->bind(serial == 0 ? db::row_set() : route_persons(*session().conn, session().company, serial));
}

void register_route_screen() {
    register_screen(u"sale_masir"_s, [](QWidget* p) { return new route_screen(current_session(), p); });
}

}  // namespace salesmgmt

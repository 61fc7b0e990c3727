/*
 * Builds the sales route screen on the shared record frame: a field description ties the controls
 * to a route_entry, and a record source of small lambdas loads, saves, deletes and lists routes
 * through the store functions. The agent box needs its own show and read pair, because a route may
 * name an agent who is not among the entries of the list; his code, name and kind then travel as
 * properties of the box. The constructor builds the entry, list and persons tabs, connects them,
 * and shows the last route once everything exists. The persons tab is filled when it is opened.
 */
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
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/report_launcher.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/commission_store.h"
#include "salesmgmt/screen_parts.h"
#include "schema/table_declaration.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// The agent of a route shown who is no longer among the company's agents: the box shows his name
// from his person card and keeps his code and kind for the save.
const char* const shown_agent_code = "shown_agent_code";
const char* const shown_agent_name = "shown_agent_name";
const char* const shown_agent_kind = "shown_agent_kind";

// Setting a dynamic property to an invalid QVariant removes it, so afterwards read_agent() finds
// no remembered name to match a typed text against.
void forget_shown_agent(QWidget* agent) {
    for (const char* p : {shown_agent_code, shown_agent_name, shown_agent_kind}) agent->setProperty(p, QVariant());
}

// The agent box shows the agent of the route: the entry of the company's agents when he is one,
// else his name as his person card gives it.
void show_agent(QWidget* w, const route_entry& r) {
    // The cast relies on the control being a lookup_combo; the constructor finds the same control
    // under that type.
    auto* agent = static_cast<widgets::lookup_combo*>(w);
    // Goes first so that nothing of the previous route's agent survives an early return below.
    forget_shown_agent(agent);
    agent->setCurrentIndex(-1);
    // A route without an agent returns below with the box as it is here, so the previous route's
    // name must be gone by now.
    agent->setEditText(QString());
    const db::row_set& agents = agent->rows();
    // Only the list's codes are trimmed here, so person_sale has to come without surrounding
    // blanks to match.
    for (int i = 0; i < agents.record_count(); ++i)
        if (agents.value_at(i, u"serial"_s).toString().trimmed() == r.person_sale) {
            agent->set_position(i);
            return;
        }
    // Both code and name are needed: the code is what gets saved, and the name is what
    // read_agent() later compares with the text in the box. With either one blank the box stays
    // empty.
    if (r.person_sale.isEmpty() || r.person_name.isEmpty()) return;
    // The properties are set only after the index was reset above, because the constructor's index
    // handler calls forget_shown_agent() and would wipe them.
    agent->setProperty(shown_agent_code, r.person_sale);
    agent->setProperty(shown_agent_name, r.person_name);
    agent->setProperty(shown_agent_kind, r.no_person);
    agent->setEditText(r.person_name);
}

// The agent is the entry chosen, or the agent shown with the route while his name stays in the box.
void read_agent(QWidget* w, route_entry& r) {
    // Tries the list entry first and the remembered agent second. Text that matches neither leaves
    // the route without an agent, since the three fields are cleared beforehand.
    auto* agent = static_cast<widgets::lookup_combo*>(w);
    r.person_sale.clear();
    r.person_name.clear();
    r.no_person = 0;
    const QString typed = agent->currentText().trimmed();
    if (typed.isEmpty()) return;
    // The position can stay on an entry while the text is edited, so the entry counts only if its
    // name still equals the text. Among agents of the same name the position decides, not the
    // name.
    if (agent->position() >= 0 && agent->value(u"name"_s).toString().trimmed() == typed) {
        r.person_sale = agent->value().toString().trimmed();
        r.person_name = typed;
        r.no_person = agent->rows().value_at(agent->position(), u"no_person"_s).toInt();
    } else if (agent->property(shown_agent_name).toString() == typed) {
        // Reached for an agent who is not in the list: the text is still the name show_agent() put
        // there, so his remembered code and kind are written back unchanged.
        r.person_sale = agent->property(shown_agent_code).toString();
        r.person_name = typed;
        r.no_person = agent->property(shown_agent_kind).toInt();
    }
}

// The description is a function-local static, so the frame's constructor and the later make() call
// work from the same object.
const screen_description<route_entry>& route_fields() {
    using R = route_entry;
    static const auto d = screen_description<R>(u"sale_masir"_s, schema::declared_text_length)
                              .number(u"mserial"_s, u"سريال"_s, &R::serial, {.length = 9, .shown_only = true})
                              .line(u"mname"_s, u"نام مسير"_s, &R::name, {.length = 30})
                              .date(u"mdate"_s, u"تاريخ "_s, &R::date)
                              .custom(u"person_sale_list"_s, u" نماينده فروش"_s, control_kind::lookup, show_agent,
                                      read_agent)
                              .line(u"mattach"_s, u"ملاحظات"_s, &R::attach, {.column = u"attach"_s});
    return d;
}

// The regions of a route, each offering its coded list.
const line_description<route_region>& region_lines() {
    using L = route_region;
    // The first name in each entry is the grid column's, the .column option the stored one. They
    // differ for navahi, which holds nahiyeh, and the drop-downs in the constructor are attached
    // by the grid name. Widths use integer division, for example 2461 / 15 = 164.
    static const auto d = line_description<L>(u"sale_masir"_s, schema::declared_text_length)
                              .text(u"ostan"_s, u"استان"_s, &L::ostan, {.column = u"ostan"_s, .width = 2461 / 15})
                              .text(u"city"_s, u"شهر"_s, &L::city, {.column = u"city"_s, .width = 2514 / 15})
                              .text(u"mantageh"_s, u"منطقه"_s, &L::mantageh, {.column = u"mantageh"_s, .width = 2540 / 15})
                              .text(u"navahi"_s, u"ناحيه"_s, &L::nahiyeh, {.column = u"nahiyeh"_s, .width = 2646 / 15});
    return d;
}

// The company's routes, numbered without gaps (a delete moves the later ones down).
record_source<route_entry> route_source(session_state& s) {
    // The lambdas hold the session by reference, so it must outlive the screen that uses this
    // source. The company is read from it at each call.
    record_source<route_entry> src;
    use_numbered_navigation<route_entry>(
        src, [&s] { return first_route_serial(*s.conn, s.company); },
        [&s] { return last_route_serial(*s.conn, s.company); });
    // A code that is not a number becomes 0 here.
    src.load = [&s](const QString& code) { return load_route(*s.conn, s.company, code.toLongLong()); };
    src.code = [](const route_entry& r) { return QString::number(r.serial); };
    src.save = [&s](const route_entry& r, const route_entry& shown, bool adding) {
        route_entry w = r;
        // The number never comes from the edited entry: 0 marks a route still to be numbered, and
        // an existing one keeps the number it was shown under. Editing route 7 therefore writes to
        // 7 whatever r.serial holds.
        w.serial = adding ? 0 : shown.serial;
        const qint64 saved = save_route(*s.conn, s.company, w, {s.user_serial, s.user_name}, rights_guard::of(s));
        // A result of 0 means no route was saved and gives the frame no code; any other result is
        // the number of the saved route.
        return saved == 0 ? std::nullopt : std::optional<QString>(QString::number(saved));
    };
    src.remove = [&s](const route_entry& shown) {
        delete_route(*s.conn, s.company, shown.serial, {s.user_serial, s.user_name}, rights_guard::of(s));
    };
    src.list = [&s] { return route_list(*s.conn, s.company); };
    return src;
}

}  // namespace

// The second argument is unused because the same checks apply to a new route and to a changed one.
// A refusal is thrown, so a caller gets past this only with an acceptable route.
void check_route(const route_entry& r, bool) {
    if (const auto why = route_refusal(r)) throw refusal(why->first, why->second);
}

// The order of construction matters: make() creates the named controls before findChild() looks
// them up, the agent box gets its rows before its handlers are connected, and the first record is
// loaded at the very end.
route_screen::route_screen(session_state& s, QWidget* parent)
    : route_frame(s, u"MENU_SALE_UPDATEABLE"_s, u"MENU_SALE_DELETEABLE"_s, route_fields(), route_source(s), u"mname"_s,
                  parent) {
    setObjectName(u"sale_masir"_s);
    // Cancel after New falls back to the highest-numbered route.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::last);
    setWindowTitle(u"تعريف مسير بازاريابي & فروش"_s);
    setLayoutDirection(Qt::RightToLeft);
    record_screen_texts texts;
    texts.delete_question = u" سند بطور كامل حذف ميگردد ..... ادامه "_s;
    // Cleared on purpose, like the deleted text below; the remaining texts keep their defaults.
    texts.cannot_delete.clear();
    // A route deleted says nothing further: the route that took its number shows.
    texts.deleted.clear();
    set_texts(texts);
    db::connection& c = *s.conn;
    using documents::document_column;
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"SSTab1"_s);
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    // Creates the described controls as children of entry under the names given in route_fields().
    // The findChild() calls below depend on those names.
    route_fields().make(entry);
    auto* serial = entry->findChild<QLineEdit*>(u"mserial"_s);
    serial->setReadOnly(true);
    auto* date = entry->findChild<widgets::jalali_date_edit*>(u"mdate"_s);
    // A disabled date box passes without validation, so focus is not held on a field the user
    // cannot correct.
    date->set_leave_check([date] { return !date->isEnabled() || validate_jalali_date(date->date_text()); });
    auto* agent = entry->findChild<widgets::lookup_combo*>(u"person_sale_list"_s);
    // Besides the displayed name, the rows must carry serial and no_person: read_agent() takes the
    // agent's code from the value column and his kind from no_person.
    agent->set_columns({document_column(u"serial"_s, u"سريال"_s, {}, 2117 / 15),
                        document_column(u"no_person"_s, QString(), {}, 30, false),
                        document_column(u"name"_s, u"نام"_s, {}, 6165 / 15)});
    agent->set_rows(rule_agents(c, s.company));
    agent->set_display_column(u"name"_s);
    agent->set_value_column(u"serial"_s);
    agent->setMinimumWidth(260);
    // A typed text must be the agent last chosen (or shown), not another agent's name the list
    // moved to while it was typed.
    const auto take_agent = [this, agent](int row) {
        // Row -1, which setCurrentIndex(-1) produces, gives an empty name, and the range check
        // keeps value_at() within the rows.
        agent_name_ = row >= 0 && row < agent->rows().record_count()
                          ? agent->rows().value_at(row, u"name"_s).toString().trimmed()
                          : QString();
        // An entry of the list takes the place of an agent shown from his card.
        forget_shown_agent(agent);
    };
    // Both signals feed one handler. currentIndexChanged also fires when code moves the index, so
    // agent_name_ follows show_agent() as well as the user's choice.
    connect(agent, &widgets::lookup_combo::chosen, this, take_agent);
    connect(agent, qOverload<int>(&QComboBox::currentIndexChanged), this, take_agent);
    require_last_choice(
        agent, this,
        [this, agent] {
            // For an agent outside the list agent_name_ is empty, because the index is -1, so the
            // remembered name is the accepted text. Once an entry is chosen, agent_name_ is filled
            // and takes precedence.
            const QString shown = agent->property(shown_agent_name).toString();
            return agent_name_.isEmpty() && !shown.isEmpty() ? shown : agent_name_;
        },
        {}, {});
    // The picture button of the person card, as beside the agent boxes of the other screens.
    auto* card = widgets::push_button(entry, "SSCommand7", u"..."_s);
    QWidget* attach = entry->findChild<QWidget*>(u"mattach"_s);
    // The card button follows the agent box.
    QWidget::setTabOrder(agent, card);
    // Tab order is set in pairs, so this one has to start from the card button that the previous
    // pair placed after the agent.
    QWidget::setTabOrder(card, attach);
    g->addWidget(new QLabel(u"سريال"_s, entry), 0, 0);
    g->addWidget(serial, 0, 1);
    g->addWidget(new QLabel(u"تاريخ "_s, entry), 0, 2);
    g->addWidget(date, 0, 3);
    g->addWidget(new QLabel(u"نام مسير"_s, entry), 1, 0);
    g->addWidget(entry->findChild<QWidget*>(u"mname"_s), 1, 1, 1, 3);
    g->addWidget(new QLabel(u" نماينده فروش"_s, entry), 2, 0);
    g->addWidget(agent, 2, 1, 1, 2);
    g->addWidget(card, 2, 3);
    g->addWidget(new QLabel(u"ملاحظات"_s, entry), 3, 0);
    g->addWidget(attach, 3, 1, 1, 3);
    v->addLayout(g);
    regions_ = new widgets::data_grid(entry);
    regions_->setObjectName(u"SSDBGrid1"_s);
    // Ties the grid rows to the regions vector of the route, so the regions are shown and read
    // together with the other fields.
    bind_lines(regions_, region_lines(), &route_entry::regions);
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
        // The empty entry lets a chosen region be blanked again. A group with no entries stays at
        // zero rows, while one with three entries offers four.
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
    // The serial column is what identifies a route in the list, which is why the list grid has to
    // include it.
    use_list_tab(tabs, entry, list, u"serial"_s);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        // A new route keeps the entry tab in front.
        if (adding() && index != 0) {
            // Going back to tab 0 emits currentChanged again with index 0, which passes both
            // conditions, so the handler does not loop.
            tabs->setCurrentIndex(0);
            return;
        }
        // The index is the order of the addTab() calls: 0 entry, 1 list, 2 persons. Inserting a
        // tab earlier would break this test and the one above.
        if (index == 2) guarded(u"SSTab1"_s, [this] { show_persons(); });
    });
    // The agent is taken from on_screen(), where read_agent() supplies the code and kind.
    connect(card, &QPushButton::clicked, this, [this] {
        guarded(u"SSCommand7"_s, [this] {
            const route_entry r = on_screen();
            open_person_record(this, session(), r.no_person, r.person_sale);
        });
    });
    watch_fields();
    watch(regions_);
    // Cell edits, and entries held on Escape, are reported by the grid's own signals, so each of
    // them marks the record changed here.
    connect(regions_, &widgets::data_grid::after_column_update, this, [this] { mark_dirty(); });
    connect(regions_, &widgets::data_grid::entry_held_on_escape, this, [this] { mark_dirty(); });
    set_rules(check_route);
    // Runs last because showing or emptying a record touches the grids, the agent handlers and the
    // rules set up above; empty_file(), for one, clears persons_.
    guarded(u"load"_s, [this] { show_or_empty(last_code()); });
}

void route_screen::empty_file() {
    // The date stays for the next route.
    auto* date = findChild<widgets::jalali_date_edit*>(u"mdate"_s);
    // The date is read before the frame empties the fields and put back afterwards.
    const QString kept = date->date_text();
    route_frame::empty_file();
    // The remembered agent lives in properties of the box, not in its text, so it is dropped
    // explicitly.
    forget_shown_agent(findChild<widgets::lookup_combo*>(u"person_sale_list"_s));
    date->set_date_text(kept);
    findChild<QLineEdit*>(u"mserial"_s)->setText(u"0"_s);
    // The persons belong to the route that was shown, so they go with it.
    persons_->clear_rows();
}

void route_screen::begin_new() {
    route_frame::begin_new();
    forget_shown_agent(findChild<widgets::lookup_combo*>(u"person_sale_list"_s));
    // A new route has no number until it is saved, so the box is blank here, unlike the 0 of
    // empty_file(). It is cleared after the frame's own work so that nothing there fills it again.
    findChild<QLineEdit*>(u"mserial"_s)->clear();
}

void route_screen::show_persons() {
    // Uses the stored code, not the number box. With no stored route the code converts to 0, and
    // an empty row set is bound without asking the database.
    const qint64 serial = stored_code().toLongLong();
    // The grid takes its saved layout again before its rows come.
    take_saved_grid_layout(session().layout_report_folder, persons_, u"sale_masir3.grd"_s);
    persons_->bind(serial == 0 ? db::row_set() : route_persons(*session().conn, session().company, serial));
}

void register_route_screen() {
    // The session is looked up when the lambda runs to create a screen, not at registration.
    register_screen(u"sale_masir"_s, [](QWidget* p) { return new route_screen(current_session(), p); });
}

}  // namespace salesmgmt

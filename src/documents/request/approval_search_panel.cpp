/*
 * Lays out one search page for two request books, goods and purchase, binds its lists to a session
 * and turns the fields into a goods_request_filter. The constructor gives the fields fixed object
 * names, and text() and clear() find or sort them by those names, so renaming a field silently
 * drops it from the search. The item list stays empty until the bind method of the panel's own
 * book has run. A chosen item travels through two hidden boxes to filter(). The free functions at
 * the end move a results grid's current row by the serial of the document shown.
 */
#include "documents/request/approval_search_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "documents/request/request_filter_grid.h"
#include "library/input_checks.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"

namespace documents {

namespace {

// Meant for ASCII object and column names; Persian text goes through QStringLiteral, because
// fromLatin1 would turn each UTF-8 byte into a character of its own.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

widgets::lookup_combo* lookup(QWidget* parent, const char* name) {
    auto* box = widgets::lookup_box(parent, name);
    box->setEditable(true);
    return box;
}

// The approval search's item list: the stock items that are no service, by name.
const QString search_items_kind = QStringLiteral("stock_request_ok_part_list");
// The purchase list has its own kind because its loader and column order (name before code) differ
// from the goods list in the same shared catalogue.
const QString purchase_items_kind = QStringLiteral("kharid_request_ok_part_list");

}  // namespace

// The book is fixed here for the panel's life. Centres, projects, contracts and containers are
// created for goods only, so code that uses those members must first check goods_.
approval_search_panel::approval_search_panel(request_book book, QWidget* parent)
    : QWidget(parent), goods_(book == request_book::goods) {
    const bool goods = goods_;
    auto* panel = new QWidget(this);
    panel->setObjectName(n("SSPanel1"));
    request_filter_grid f(panel);
    auto box = [&](const char* name, bool number) { return f.box(name, number); };
    auto date = [&](const char* name) { return f.date(name); };
    auto pair = [&](const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
        f.pair(caption, from, to, copy);
    };
    auto single = [&](const QString& caption, QWidget* w) { f.single(caption, w); };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(panel);
        c->setObjectName(n(name));
        c->setEditable(true);
        return c;
    };
    pair(goods ? QStringLiteral("از شماره درخواست") : QStringLiteral("از سريال درخواست"), box("mserial1", true),
         box("mserial2", true), "SSCommand11");
    pair(QStringLiteral("از تاريخ درخواست"), date("mdate1"), date("mdate2"), "SSCommand10");
    persons_ = combo("person_list_ok2");
    single(goods ? QStringLiteral("پرسنل درخواست كننده") : QStringLiteral("شخص درخواست كننده"), persons_);
    if (goods) {
        // The goods approval's units are a list of one column, empty until it drops down.
        widgets::lookup_combo* units = lookup(panel, "mvahead1");
        units->set_columns({widgets::make_column("explain", QStringLiteral("واحد درخواست کننده"), 200)});
        units->set_display_column(n("explain"));
        units->set_value_column(n("explain"));
        require_in_list(units, this);
        // Both books keep their units in one QComboBox member; bind_units casts it back to
        // lookup_combo for goods, so the type made here and that cast must change together.
        units_ = units;
    } else {
        units_ = combo("mvahead1");
    }
    single(QStringLiteral("واحد درخواست كننده"), units_);
    // The item is picked by its name (a purchase request's screen binds the list); a goods
    // request keeps the chosen item's code and name apart.
    items_ = lookup(panel, "part_list1");
    single(goods ? QStringLiteral("كالا") : QStringLiteral("نام كالا"), items_);
    // These two boxes are never shown: they remember the name and code of the item chosen last,
    // beside whatever the visible item box currently says.
    part_code_ = box(goods ? "mpart_code1" : "mpart_code", false);
    part_name_ = box(goods ? "mpart_name1" : "mpart_name", false);
    part_code_->hide();
    part_name_->hide();
    pair(QStringLiteral("از تعداد درخواست"), box("mquantity1", true), box("mquantity2", true), "SSCommand12");
    single(QStringLiteral("ملاحظات درخواست كننده"), box("mattach1", false));
    single(goods ? QStringLiteral("پرسنل تاييد كننده") : QStringLiteral("شخص تاييد كننده"), box("person_list_ok1", false));
    pair(QStringLiteral("از تعداد تاييد شده"), box("mquantity_ok1", true), box("mquantity_ok2", true), "SSCommand3");
    single(QStringLiteral("ملاحظات تاييد كننده"), box("mattach_ok1", false));
    widgets::jalali_date_edit* approved_from = date("mdate_ok1");
    widgets::jalali_date_edit* approved_to = date("mdate_ok2");
    // The purchase approval leaves its approval-date range to the mask; the goods approval checks it.
    if (!goods)
        for (widgets::jalali_date_edit* d : {approved_from, approved_to})
            d->set_check(widgets::jalali_date_edit::check::none);
    pair(QStringLiteral("از تاريخ تاييد"), approved_from, approved_to, "SSCommand4");
    if (goods) {
        centres_ = lookup(panel, "center_list1");
        single(QStringLiteral("مرکز"), centres_);
        projects_ = lookup(panel, "projeh_list1");
        single(QStringLiteral("پروژه"), projects_);
        contracts_ = lookup(panel, "mgharar");
        single(QStringLiteral("قرارداد"), contracts_);
        // The company's own names of the two item attributes replace these captions.
        f.pair(QStringLiteral("سريال ظرف"), box("mdish1", false), box("mdish2", false), "SSCommand18")
            ->setObjectName(n("Label_zarf"));
        dishes_ = lookup(panel, "dish_list1");
        f.single(QStringLiteral("نوع ظرف"), dishes_)->setObjectName(n("Label_no_zarf"));
    }
    // Both approvals show their quantity boxes "######" while focused and "###,###" otherwise.
    for (const char* q : {"mquantity1", "mquantity2", "mquantity_ok1", "mquantity_ok2"})
        use_whole_number_form(panel->findChild<QLineEdit*>(n(q)));
    // A remark that is_safe_text does not accept pulls the focus back on leaving, with its text
    // kept for correction.
    for (const char* t : {"mattach1", "mattach_ok1"}) {
        auto* b = panel->findChild<QLineEdit*>(n(t));
        widgets::on_every_leave(b, [b] {
            if (!is_safe_text(b->text())) b->setFocus();
        });
    }
    std::tie(calc_, undo_) = lay_out_search_page(this, panel);
}

// The first name goes to the container kind's label and the second to the container serial range.
// A purchase panel has neither label, so there the call changes nothing.
void approval_search_panel::set_attribute_captions(const QString& dish_name, const QString& dish_name2) {
    if (auto* l = findChild<QLabel*>(n("Label_no_zarf"))) l->setText(dish_name);
    if (auto* l = findChild<QLabel*>(n("Label_zarf"))) l->setText(dish_name2);
}

void approval_search_panel::set_lists(const QStringList& persons, const QStringList& units) {
    for (const auto& [combo, items] : {std::pair{persons_, &persons}, std::pair{units_, &units}}) {
        if (goods_ && combo == units_) continue;  // read when the list drops down (bind_units)
        combo->clear();
        combo->addItems(*items);
        // QComboBox selects the first item added to an empty box; without this reset an untouched
        // search would filter by the first person or unit.
        combo->setCurrentIndex(-1);
        require_in_list(combo, this);
    }
}

// Does nothing for a purchase panel or a session without a connection, leaving the lists empty and
// the list checks of this method unattached. The session must outlive the panel's use, since
// bind_units keeps a reference to it.
void approval_search_panel::bind_goods_lists(session_state& session, int units_list, int attributes_list) {
    if (!goods_ || !session.conn) return;
    db::connection& c = *session.conn;
    const int company = session.company;
    // The kind has to be in the catalogue before bind_items asks for it by name. Its loader
    // receives the connection and company as arguments and captures nothing, so the shared entry
    // does not hold on to this panel or its session.
    lookup_catalogue::shared().add({search_items_kind,
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& conn, int co) { return request_search_items(conn, co); },
                                    {{n("number"), QStringLiteral("كد كالا"), 100}, {n("name"), QStringLiteral("نام"), 220}},
                                    n("name"),
                                    n("number")});
    bind_items(session, search_items_kind);

    // The centre and project lists show the code first.
    bind_lookup(centres_, lookups_, session, n("list_center"),
                lookup_view{.columns = {widgets::make_column("center_code", QStringLiteral("كد مركز"), 70),
                                        widgets::make_column("center_name", QStringLiteral("نام مركز"), 200)}});
    bind_lookup(projects_, lookups_, session, n("list_projeh"),
                lookup_view{.columns = {widgets::make_column("projeh_code", QStringLiteral("كد پروژه"), 70),
                                        widgets::make_column("projeh_name", QStringLiteral("نام پروژه"), 200)}});
    contracts_->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع قرارداد"), 200),
                             widgets::make_column("person_name", QStringLiteral("طرف قرارداد"), 160),
                             widgets::make_column("date", QStringLiteral("تاريخ"), 90),
                             widgets::make_column("number", QStringLiteral("شماره"), 90)});
    // The number stands last among the columns but is what the box displays, and therefore what
    // chosen_code compares the typed text with.
    contracts_->set_display_column(n("number"));
    // The contract rows are read at binding time, unlike the units, which have a refill on
    // drop-down.
    contracts_->set_rows(request_contracts(c, company, std::nullopt));
    // The container kinds (the first item attribute's list) only propose: any text is searched.
    dishes_->set_columns({widgets::make_column("explain", QStringLiteral("نام"), 160)});
    dishes_->set_display_column(n("explain"));
    dishes_->set_rows(request_coded_list(c, attributes_list, company, true));
    // Containers are left out of this loop because they get no list check; they only have their
    // selection cleared below.
    for (widgets::lookup_combo* box : {centres_, projects_, contracts_}) {
        box->setCurrentIndex(-1);
        require_in_list(box, this);
    }
    dishes_->setCurrentIndex(-1);
    bind_units(session, units_list);
}

// The counterpart of bind_goods_lists: it returns at once for a goods panel or without a
// connection, so calling the wrong one of the two has no effect.
void approval_search_panel::bind_purchase_lists(session_state& session, int units_list) {
    if (goods_ || !session.conn) return;
    lookup_catalogue::shared().add({purchase_items_kind,
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& conn, int co) { return request_purchase_items(conn, co); },
                                    {{n("name"), QStringLiteral("نام كالا"), 220}, {n("number"), QStringLiteral("كد كالا"), 100}},
                                    n("name"),
                                    n("number")});
    bind_items(session, purchase_items_kind);
    bind_units(session, units_list);
}

// The item list, read again on opening when the items changed: a chosen row gives the item's
// code and name; a typed name passes only as the one chosen; F9 narrows by the words typed.
void approval_search_panel::bind_items(session_state& session, const QString& kind) {
    bind_lookup(items_, lookups_, session, kind);
    items_->setCurrentIndex(-1);
    // Name and code are written together, here and in the callback below. filter() depends on that
    // pairing: it compares only the name and then takes the code as belonging to it.
    connect(items_, &widgets::lookup_combo::chosen, this, [this](int) {
        part_name_->setText(items_->value(n("name")).toString().trimmed());
        part_code_->setText(items_->value(n("number")).toString().trimmed());
    });
    require_last_choice(
        items_, this, [this] { return part_name_->text(); }, {},
        [this] {
            part_name_->setText(items_->value(n("name")).toString().trimmed());
            part_code_->setText(items_->value(n("number")).toString().trimmed());
        });
    filter_by_words_on_f9(items_, n("name"));
}

void approval_search_panel::bind_units(session_state& session, int units_list) {
    // The requesting units are read again when their list drops down after the list changed;
    // the goods approval's are read when it first drops down, too.
    const bool goods = goods_;
    // The callback runs at later drop-downs and reads the connection and company from the session
    // at that time, which is why the session is captured by reference while the list number and
    // the book are copied.
    refill_on_drop_down(units_, session, coded_list_stamp(), [&session, units_list, goods](QComboBox* units) {
        QStringList read;
        db::row_set u = request_coded_list(*session.conn, units_list, session.company, false);
        // This walk has to come before set_rows, which takes the row set by move. For goods the
        // collected names serve only to show whether any row was read.
        for (u.move_first(); !u.eof(); u.move_next()) read << u.text(n("explain"));
        // An empty result leaves the previous rows and the typed text as they were.
        if (read.isEmpty()) return;
        // Refilling the box and clearing its selection also wipe the edit line, so the text typed
        // before the drop-down is saved here and put back last.
        const QString typed = units->currentText();
        if (goods) {
            auto* list = static_cast<widgets::lookup_combo*>(units);
            list->set_rows(std::move(u));
            list->setCurrentIndex(-1);
            list->setEditText(typed);
            return;
        }
        units->clear();
        units->addItems(read);
        units->setCurrentIndex(-1);
        units->setEditText(typed);
    }, false, goods_);
}

// An empty box gives an empty code. Otherwise the text must equal the display value of the current
// row, both trimmed: with a row displaying "12" current, "12" gives that row's value, while "123"
// throws a refusal carrying the box's name, even though a row is still current.
QString approval_search_panel::chosen_code(widgets::lookup_combo* box) const {
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) return {};
    if (box->position() < 0 || box->value(box->display_column()).toString().trimmed() != typed)
        throw refusal(not_in_list_text(), box->objectName());
    return box->value().toString().trimmed();
}

// The date lookup must come first: a jalali_date_edit is also a QLineEdit, so the second lookup
// would find it too and return its raw text instead of date_text(). A name that no field carries
// gives an empty string, which lets filter() ask for fields the current book does not have.
QString approval_search_panel::text(const char* name) const {
    if (auto* d = findChild<widgets::jalali_date_edit*>(n(name))) return d->date_text();
    if (auto* b = findChild<QLineEdit*>(n(name))) return b->text();
    return {};
}

// Throws a refusal, and so returns no filter at all, when the item, or for goods the centre,
// project or contract, holds a text that is not its current choice. Persons and units are passed
// on as typed.
goods_request_filter approval_search_panel::filter() const {
    goods_request_filter f;
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = text("mdate1");
    f.date_to = text("mdate2");
    f.name_person = persons_->currentText();
    f.vahead = units_->currentText();
    // The item chosen last, while its name is in the box.
    const QString typed = items_->currentText().trimmed();
    // After choosing "Bolt" and editing the box to "Bolt M8", the names differ and the search is
    // refused rather than run with the code of "Bolt". With the box emptied, the part stays unset
    // even though the hidden code is still filled.
    if (!typed.isEmpty()) {
        if (typed != part_name_->text().trimmed()) throw refusal(not_in_list_text(), items_->objectName());
        f.part = part_code_->text().trimmed();
    }
    // Quantities are searched in whole numbers.
    auto quantity = [this](const char* name) { return whole_quantity_bound(text(name)); };
    f.quantity_from = quantity("mquantity1");
    f.quantity_to = quantity("mquantity2");
    f.attach = text("mattach1");
    f.name_person_ok = text("person_list_ok1");
    f.quantity_ok_from = quantity("mquantity_ok1");
    f.quantity_ok_to = quantity("mquantity_ok2");
    f.attach_ok = text("mattach_ok1");
    f.tayid_date_from = text("mdate_ok1");
    f.tayid_date_to = text("mdate_ok2");
    if (goods_) {
        f.center = chosen_code(centres_);
        f.projeh = chosen_code(projects_);
        f.gharar = chosen_code(contracts_);
        // The container of the row chosen in the list; a text that chose no row searches none.
        f.dish = dishes_->position() >= 0 && !dishes_->currentText().trimmed().isEmpty()
                     ? dishes_->value(n("explain")).toString().trimmed()
                     : QString();
    }
    // Only goods panels have these two boxes; for a purchase text() finds nothing and both bounds
    // stay empty.
    f.dish_serial_from = text("mdish1");
    f.dish_serial_to = text("mdish2");
    return f;
}

// For goods, the centre, project, contract and container filters survive, as does the hidden item
// pair. The visible item box is emptied, and that alone takes the item out of the search. For a
// purchase nothing is kept, so the hidden pair is cleared with the other named boxes.
void approval_search_panel::clear() {
    const QList<QObject*> kept = goods_ ? QList<QObject*>{centres_, projects_, contracts_, dishes_, part_code_,
                                                          part_name_, findChild<QLineEdit*>(n("mdish1")),
                                                          findChild<QLineEdit*>(n("mdish2"))}
                                        : QList<QObject*>{};
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (b->objectName().isEmpty() || kept.contains(b)) continue;  // the combos' own editors, the kept filters
        // Date fields match the QLineEdit search as well and are emptied through their own
        // clear_date instead of the plain clear().
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (kept.contains(combo)) continue;
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

// Moves the current row for a navigation button and returns the serial it lands on, or nullopt
// when the grid is empty. Any name other than m_first, m_last and m_next steps backwards. The walk
// starts at the current row and expects serials to ascend; rows on the other side of it are not
// looked at.
std::optional<qint64> walk_result_rows(widgets::data_grid* results, qint64 shown, const QString& button) {
    const int rows = results->row_count();
    if (rows == 0) return std::nullopt;
    auto serial_at = [results](int r) { return results->text(r, n("serial")).trimmed().toLongLong(); };
    // The current row may lie outside the rows, so it is brought into range. The empty grid has to
    // be turned away earlier, since std::clamp needs an upper bound not below the lower one.
    int at = std::clamp(results->current_row(), 0, rows - 1);
    if (button == u"m_first") {
        at = 0;
    } else if (button == u"m_last") {
        at = rows - 1;
    } else if (button == u"m_next") {
        // With serials 10, 12, 15, the first row current and 12 shown, the walk passes 10 and 12
        // and stops at 15. Rows repeating the shown serial are passed together, so a document with
        // several rows takes one step.
        int r = at;
        while (r < rows && serial_at(r) <= shown) ++r;
        // When no later serial exists the last row is taken, so pressing next on the last document
        // returns its own serial again.
        at = r < rows ? r : rows - 1;
    } else {
        // The mirror of the step above: it looks upwards for the first smaller serial and settles
        // on the first row when there is none.
        int r = at;
        while (r >= 0 && serial_at(r) >= shown) --r;
        at = r >= 0 ? r : 0;
    }
    results->set_current(at, n("serial"));
    return serial_at(at);
}

// Brings the grid's current row to the document shown, for when the document changed by other
// means than the grid. It looks for the exact serial in one direction only, chosen from the
// current row, and so expects ascending serials. An empty grid is left alone.
void follow_shown_row(widgets::data_grid* results, qint64 shown) {
    const int rows = results->row_count();
    if (rows == 0) return;
    auto serial_at = [results](int r) { return results->text(r, n("serial")).trimmed().toLongLong(); };
    int at = std::clamp(results->current_row(), 0, rows - 1);
    // With serials 10, 12, 15 and the first row current, showing 12 walks down to the second row.
    // Showing 13 finds no match and ends on the last row; started from 15 it would end on the
    // first. A current row that already matches takes the other branch and stays where it is, even
    // among rows with the same serial.
    if (serial_at(at) < shown) {
        while (at < rows && serial_at(at) != shown) ++at;
        if (at == rows) at = rows - 1;
    } else {
        while (at >= 0 && serial_at(at) != shown) --at;
        if (at < 0) at = 0;
    }
    results->set_current(at, n("serial"));
}

}  // namespace documents

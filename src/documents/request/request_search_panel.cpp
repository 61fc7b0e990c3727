/*
 * Builds the form of search conditions for requests and turns what is typed into a
 * goods_request_filter. The constructor creates the fields, and set_lists, set_attribute_captions
 * and bind_lists then supply the choices and captions, so they come before a search. Fields are
 * tied to the filter by object name: filter() looks up the same names the constructor gave.
 * Controls holding a choice are read through members instead, and text that matches no choice
 * stops the search with a refusal. clear() empties the form, or returns requester and unit to
 * their controlled entry.
 */
#include "documents/request/request_search_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "documents/request/request_filter_grid.h"
#include "library/input_checks.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/line_box.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace documents {

namespace {

// Takes Latin-1, so it suits object and column names written in plain ASCII; the Persian captions
// go through QStringLiteral or fromUtf8 instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The delivery fields in the order of their labels (`mtakmil1` to `mtakmil8`).
const char* const delivery_fields[8] = {"mnum_distribute", "mnum_gomrok", "mdate_distribute", "mcar_driver",
                                        "mnum_barnameh",   "mname_driver", "mno_car",         "mname_barnameh"};
// Parallel to delivery_fields: the same index gives a field and its label, so both arrays must be
// reordered together. Index 2 is the date, which the constructor relies on when it picks the kind
// of control.
const char* const delivery_captions[8] = {"شماره پخش ",    "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

widgets::lookup_combo* lookup(QWidget* parent, const char* name) {
    auto* box = widgets::lookup_box(parent, name);
    box->setEditable(true);
    return box;
}

}  // namespace

// The object names given here are a contract with the rest of the class: text() finds fields by
// them, and a renamed field would silently read as empty in filter(). The delivery flag decides
// whether the eight delivery fields exist at all.
request_search_panel::request_search_panel(bool delivery, QWidget* parent, const request_search_words& words)
    : QWidget(parent), delivery_(delivery) {
    auto* panel = new QWidget(this);
    panel->setObjectName(n("SSPanel1"));
    request_filter_grid f(panel);
    auto box = [&](const char* name, bool number) { return f.box(name, number); };
    auto pair = [&](const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
        f.pair(caption, from, to, copy);
    };
    auto single = [&](const QString& caption, QWidget* w) { f.single(caption, w); };
    pair(words.serial, box("mserial1", true), box("mserial2", true), "SSCommand11");
    pair(QStringLiteral("از تاريخ"), f.date("mdate1"), f.date("mdate2"), "SSCommand10");
    persons_ = new QComboBox(panel);
    persons_->setObjectName(n("person_list_vahead1"));
    persons_->setEditable(true);
    single(words.person, persons_);
    units_ = new QComboBox(panel);
    units_->setObjectName(n("mvahead1"));
    units_->setEditable(true);
    single(QStringLiteral("واحد"), units_);
    items_ = lookup(panel, "part_list1");
    single(words.item, items_);
    pair(QStringLiteral("تعداد"), box("mquantity1", true), box("mquantity2", true), "SSCommand12");
    // The quantity bounds change their form with the focus.
    for (const char* q : {"mquantity1", "mquantity2"}) use_whole_number_form(panel->findChild<QLineEdit*>(n(q)));
    centres_ = lookup(panel, "center_list1");
    single(QStringLiteral("مرکز"), centres_);
    projects_ = lookup(panel, "projeh_list1");
    single(QStringLiteral("پروژه"), projects_);
    contracts_ = lookup(panel, "mgharar");
    single(QStringLiteral("قرارداد"), contracts_);
    dishes_ = lookup(panel, "dish_list1");
    // The caption starts empty because it is known only later; the name given to the label is how
    // set_attribute_captions finds it.
    f.single(QString(), dishes_)->setObjectName(n("Label_no_zarf"));
    // The goods request's form names the attribute pair's button SSCommand18, the purchase
    // request's SSCommand6.
    f.pair(QString(), box("mdish1", false), box("mdish2", false), delivery ? "SSCommand18" : "SSCommand6")
        ->setObjectName(n("Label_zarf"));
    auto* remark = box("mattach1", false);
    // When the remark is left with text that is_safe_text rejects, the focus goes back to the box,
    // and the text stays for the user to correct.
    widgets::on_every_leave(remark, [remark] {
        if (!is_safe_text(remark->text())) remark->setFocus();
    });
    single(QStringLiteral("ملاحظات"), remark);
    if (delivery) {
        for (int i = 0; i < 8; ++i) {
            // The search field takes the listed name plus "1", so mnum_gomrok becomes
            // mnum_gomrok1, the name filter() asks for.
            const QByteArray name = QByteArray(delivery_fields[i]) + "1";
            QLineEdit* field = i == 2 ? f.date(name.constData()) : box(name.constData(), false);
            // The label number counts from 1 and is followed by another 1: index 0 gives mtakmil11
            // and index 7 gives mtakmil81.
            f.single(QString::fromUtf8(delivery_captions[i]), field)
                ->setObjectName(QStringLiteral("mtakmil%1").arg(i + 1) + QLatin1Char('1'));
        }
    }
    std::tie(calc_, undo_) = lay_out_search_page(this, panel);
}

// Under the control the first entry is selected, so the lists passed in must start with the
// controlled requester and unit. Otherwise the index is reset to -1 after filling, because Qt
// selects the first item added to an empty combo box, and that would narrow the search unasked.
void request_search_panel::set_lists(const QStringList& persons, const QStringList& units, bool controlled) {
    persons_->clear();
    units_->clear();
    persons_->addItems(persons);
    units_->addItems(units);
    persons_->setCurrentIndex(controlled ? 0 : -1);
    units_->setCurrentIndex(controlled ? 0 : -1);
    // A typed requester or unit must be the item the list stands on.
    require_current_item(persons_, this);
    require_current_item(units_, this);
}

// Both labels are created in the constructor whatever the delivery flag, so the lookups by name
// find them for either kind of request.
void request_search_panel::set_attribute_captions(const QString& dish_name, const QString& dish_name2) {
    findChild<QLabel*>(n("Label_no_zarf"))->setText(dish_name);
    findChild<QLabel*>(n("Label_zarf"))->setText(dish_name2);
}

// Without a connection nothing is bound and the five look-up boxes get no rows or columns. The
// session is used by reference, also by the later refill of the attribute list, so it must outlive
// this panel's use of it.
void request_search_panel::bind_lists(session_state& session, lookup_lists& lookups, const lists& from) {
    if (!session.conn) return;
    db::connection& c = *session.conn;
    const int company = session.company;
    // The items by name; a choice keeps the item's code and name for the search.
    const request_restrictions& limits = from.limits;
    bind_lookup(items_, lookups, session, from.items,
                lookup_view{.columns = {widgets::make_column("number", QStringLiteral("كد كالا"), 100),
                                        widgets::make_column("name", QStringLiteral("نام"), 220)},
                            .order_by = n("name"),
                            .trimmed = {n("name")}});
    items_->set_display_column(n("name"));
    items_->set_value_column(n("number"));
    // Name and code are copied together, both trimmed, because filter() compares the box's text
    // with the kept name and then searches by the kept code.
    auto take_item = [this] {
        part_name_ = items_->value(n("name")).toString().trimmed();
        part_code_ = items_->value(n("number")).toString().trimmed();
    };
    connect(items_, &widgets::lookup_combo::chosen, this, take_item);
    // The item box is checked against the kept name rather than its current row: the three
    // functions give that name, forget the choice and take the current row.
    require_last_choice(
        items_, this, [this] { return part_name_; },
        [this] {
            part_name_.clear();
            part_code_.clear();
        },
        take_item);
    filter_by_words_on_f9(items_, n("name"));

    // Centres and projects: the code, then the name, which is what the box shows.
    const std::vector<widgets::grid_column> centre_columns = {
        widgets::make_column("center_code", QStringLiteral("مركز"), 70),
        widgets::make_column("center_name", QStringLiteral("نام"), 200)};
    const std::vector<widgets::grid_column> project_columns = {
        widgets::make_column("projeh_code", QStringLiteral("پروژه"), 70),
        widgets::make_column("projeh_name", QStringLiteral("نام"), 200)};
    // An empty restriction list means no restriction: the box is then bound to the shared look-up.
    // With codes given, the rows are read here for those codes, and the columns must be set by
    // hand since no binding does it.
    if (!limits.centres.isEmpty()) {
        centres_->set_columns(centre_columns);
        centres_->set_rows(request_centres(c, company, limits.centres));
    } else {
        bind_lookup(centres_, lookups, session, n("list_center"),
                    lookup_view{.columns = centre_columns, .trimmed = {n("center_name")}});
    }
    centres_->set_display_column(n("center_name"));
    centres_->set_value_column(n("center_code"));
    if (!limits.projects.isEmpty()) {
        projects_->set_columns(project_columns);
        projects_->set_rows(request_projects(c, company, limits.projects));
    } else {
        bind_lookup(projects_, lookups, session, n("list_projeh"),
                    lookup_view{.columns = project_columns, .trimmed = {n("projeh_name")}});
    }
    projects_->set_display_column(n("projeh_name"));
    projects_->set_value_column(n("projeh_code"));
    // The contracts, fixed at opening, shown and searched by number.
    contracts_->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع قرارداد"), 160),
                             widgets::make_column("person_name", QStringLiteral("طرف قرارداد"), 160),
                             widgets::make_column("date", QStringLiteral("تاريخ"), 80),
                             widgets::make_column("number", QStringLiteral("شماره"), 80)});
    // An empty list is turned into no value, so that "no restriction" is not passed on as a list
    // that allows nothing.
    contracts_->set_rows(request_contracts(
        c, company, limits.contracts.isEmpty() ? std::nullopt : std::optional<QStringList>(limits.contracts)));
    contracts_->set_display_column(n("number"));
    contracts_->set_value_column(n("number"));
    // The first attribute's entries, by name.
    const int attributes = from.attributes;
    dishes_->set_columns({widgets::make_column("explain", QStringLiteral("نام"), 160)});
    dishes_->set_rows(request_coded_list(c, attributes, company, true));
    dishes_->set_display_column(n("explain"));
    // Shown text and value are the same column here, so chosen_code returns the entry's name for
    // this box, not a code.
    dishes_->set_value_column(n("explain"));
    if (from.attributes_follow_stamp)
        refill_on_drop_down(dishes_, session, n("stock_dish"), [this, &session, attributes](QComboBox*) {
            // The typed text is saved and put back because replacing the rows could otherwise
            // disturb what the user has entered. The company is read again at each refill, while
            // the attribute list number is the one copied at binding.
            const QString typed = dishes_->currentText();
            dishes_->set_rows(request_coded_list(*session.conn, attributes, session.company, true));
            dishes_->setEditText(typed);
        });
    // Runs after all rows are in place, so that no box starts with a row selected and adds a
    // condition. The item box is left out of the next loop because it already has its own check
    // above.
    for (widgets::lookup_combo* box : {items_, centres_, projects_, contracts_, dishes_}) box->setCurrentIndex(-1);
    for (widgets::lookup_combo* box : {centres_, projects_, contracts_, dishes_}) require_in_list(box, this);
}

// Blank text means no condition and gives an empty string. Otherwise the current row must exist
// and its shown text must equal the typed text, both trimmed. With a row of code 12 and name Main
// current, "Main " gives 12, while "Mai" is refused, even though the row is still current. The
// refusal carries the box's name.
QString request_search_panel::chosen_code(widgets::lookup_combo* box) const {
    const QString typed = box->currentText().trimmed();
    if (typed.isEmpty()) return {};
    if (box->position() < 0 || box->value(box->display_column()).toString().trimmed() != typed)
        throw refusal(not_in_list_text(), box->objectName());
    return box->value().toString().trimmed();
}

// The date control is tried first because it is itself a line edit and would also match the second
// lookup, giving its raw text instead of date_text(). A name that is not on the form gives an
// empty string.
QString request_search_panel::text(const char* name) const {
    if (auto* d = findChild<widgets::jalali_date_edit*>(n(name))) return d->date_text();
    if (auto* b = findChild<QLineEdit*>(n(name))) return b->text();
    return {};
}

// Throws a refusal, naming the control concerned, at the first condition that cannot be used; the
// caller then gets no filter. Unit is checked before requester.
goods_request_filter request_search_panel::filter(bool controlled) const {
    // Under the control the search names the controlled unit and requester.
    if (controlled && units_->currentText().trimmed().isEmpty())
        throw refusal(QStringLiteral(" واحد مشخص نشده است ..... واحد بايد مشخص گردد "), n("mvahead1"));
    if (controlled && persons_->currentText().trimmed().isEmpty())
        throw refusal(delivery_ ? QStringLiteral(" شخص درخواست کننده مشخص نشده است ..... واحد بايد مشخص گردد ")
                                : QStringLiteral(" نام پرسنل مشخص نشده است ..... واحد بايد مشخص گردد "),
                      n("person_list_vahead1"));
    goods_request_filter f;
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = text("mdate1");
    f.date_to = text("mdate2");
    // Requester and unit go into the filter as the text shown, untrimmed, since these lists hold
    // plain names without codes.
    f.name_person = persons_->currentText();
    f.vahead = units_->currentText();
    // The item chosen last, while its name is in the box.
    const QString item = items_->currentText().trimmed();
    if (!item.isEmpty()) {
        // Compared with the kept name, so when two items share a name, the code searched is that
        // of the row actually chosen.
        if (item != part_name_) throw refusal(not_in_list_text(), items_->objectName());
        f.part = part_code_;
    }
    // The quantity bounds pass through whole_quantity_bound, unlike the number and date bounds,
    // which are handed on as typed.
    f.quantity_from = whole_quantity_bound(text("mquantity1"));
    f.quantity_to = whole_quantity_bound(text("mquantity2"));
    f.attach = text("mattach1");
    f.center = chosen_code(centres_);
    f.projeh = chosen_code(projects_);
    f.gharar = chosen_code(contracts_);
    f.dish_serial_from = text("mdish1");
    f.dish_serial_to = text("mdish2");
    f.dish = chosen_code(dishes_);
    // On a form without the delivery fields these eight lookups find nothing, so their conditions
    // stay empty without a test of the flag.
    f.num_distribute = text("mnum_distribute1");
    f.num_gomrok = text("mnum_gomrok1");
    f.date_distribute = text("mdate_distribute1");
    f.car_driver = text("mcar_driver1");
    f.num_barnameh = text("mnum_barnameh1");
    f.name_driver = text("mname_driver1");
    f.no_car = text("mno_car1");
    f.name_barnameh = text("mname_barnameh1");
    return f;
}

// With controlled set, requester and unit return to their first entry, which keeps a following
// filter(true) from refusing them when the lists are filled.
void request_search_panel::clear(bool controlled, bool keep_attributes) {
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        const QString name = b->objectName();
        // The attribute fields keep their values when asked to.
        if (name.isEmpty() || (keep_attributes && (name == u"mdish1" || name == u"mdish2"))) continue;
        // A date field is emptied through its own clear_date() rather than the plain line edit's
        // clear().
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    for (QComboBox* combo : {persons_, units_}) {
        combo->setCurrentIndex(controlled ? 0 : -1);
        // An editable box can hold typed text with no row selected, so the text is emptied as well
        // as the index.
        if (!controlled) combo->setEditText(QString());
    }
    for (widgets::lookup_combo* box : {items_, centres_, projects_, contracts_, dishes_}) {
        if (keep_attributes && box == dishes_) continue;
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // The kept item goes together with the box's text; an item name typed afterwards is refused by
    // filter() until a choice has been taken again.
    part_code_.clear();
    part_name_.clear();
}

}  // namespace documents

/*
 * Gives the shared request screen its purchase form: a settings record goes to the base class when
 * the object is made, and the overrides then supply the tabs, lists and data in which a purchase
 * request differs. The entry constructor also builds the widgets, while the constructor for the
 * review leaves that to the derived class. The overrides read stored requests through a purchase
 * store made anew from the session, whereas printing reads the widgets themselves. The
 * registration function at the end ties the screens and the two print layouts to the names they
 * are opened by.
 */
#include "purchase/kharid_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "documents/document_picture_tab.h"
#include "documents/line_lookups.h"
#include "documents/request/request_line_lookups.h"
#include "documents/request/request_queries.h"
#include "documents/request/request_search_panel.h"
#include "library/document_referral.h"
#include "library/input_checks.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/stock_part_queries.h"
#include "platform/db/sql_text.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/list_width.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_invoice_queries.h"
#include "purchase/kharid_request_ok.h"
#include "purchase/kharid_request_person.h"
#include "purchase/kharid_request_view.h"
#include "reports/report_lists.h"
#include "schema/table_declaration.h"

namespace purchase {

namespace {

// Meant for plain ASCII names only. The Persian captions use QStringLiteral, because fromLatin1
// would turn each byte of their UTF-8 text into a character of its own.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Returns a fresh record by value, so the review constructor can change its copy without affecting
// the entry screen. A setting changed here reaches both screens unless the review overrides it.
documents::request_screen_kind purchase_screen_kind() {
    documents::request_screen_kind k;
    k.name = n("kharid_request");
    // The limits for the line cells come from the schema's table declarations, so no lengths or
    // digit counts are repeated here to fall out of step with the tables.
    k.line_lengths = schema::declared_text_length;
    k.line_digits = schema::declared_number_digits;
    k.title = QStringLiteral("درخواست خريد & خريد ");
    k.update_right = n("MENU_KHARID_UPDATEABLE");
    k.delete_right = n("MENU_KHARID_DELETEABLE");
    k.part_name_width = 240;
    k.quantity_width = 90;
    k.centre_width = 70;
    k.description_width = 220;
    k.lines_layout = n("kharid_request.grd");
    k.lines_layout_required = {n("dish")};
    k.results_layout = n("kharid_request4.grd");
    k.book = documents::request_book::purchase;
    k.picture_caption = QStringLiteral(" تصوير ");
    // F9 narrows the items by name to those holding the name cell's whole text.
    k.f9_by_whole_text = true;
    k.control_name = n("mkharid_control_request");
    k.control_caption = QStringLiteral("كنترل درخواست كننده فعال شده است");
    k.serial_caption = QStringLiteral("سريال");
    k.list_follows_shown = true;
    k.units_fixed_at_opening = true;
    k.undo_keeps_attributes = false;
    k.referral_ok_unless_zero = true;
    k.search_words = {QStringLiteral("از سريال"), QStringLiteral("پرسنل"), QStringLiteral("نام كالا")};
    k.results_requester_caption = QStringLiteral("پرسنل درخواست كننده");
    k.list_width = 200;
    k.header_stretch = 4;
    k.size = QSize(1150, 720);
    return k;
}

}  // namespace

kharid_request_screen::kharid_request_screen(session_state& session, qint64 open_serial, QWidget* parent)
    : documents::request_screen(session, purchase_screen_kind(), parent) {
    // Called from this body and not left to the base constructor, because a virtual call made
    // while the base is being constructed would not reach the overrides of this class.
    build(open_serial);
}

// The empty `review_of_one` argument only selects this overload. Nothing is built here: the
// derived class has to call the build from its own constructor body, when its overrides are in
// force.
kharid_request_screen::kharid_request_screen(session_state& session, review_of_one, QWidget* parent)
    : documents::request_screen(
          session,
          [] {
              // The lambda is called on the spot, so the base constructor receives the adjusted
              // record and never sees the entry screen's name, title or layout files.
              documents::request_screen_kind k = purchase_screen_kind();
              k.name = n("kharid_request_view");
              k.title = QStringLiteral("تاييد درخواست خريد & خريد ");
              k.lines_layout = n("kharid_request_view.grd");
              // The entry layout's demand for a `dish` column is not carried over to the review's
              // own layout file.
              k.lines_layout_required.clear();
              k.review_serial_caption = QStringLiteral("شماره");
              k.review_requester_caption = QStringLiteral("شخص درخواست كننده");
              k.review_picture_caption = QStringLiteral("تصوير");
              k.review_looks_set = true;
              k.review_answer_length = 500;  // the referral's answer column
              k.review_reply_always_pressable = true;
              // Emptied so that the review does not share the entry screen's result list layout
              // file.
              k.results_layout.clear();
              return k;
          }(),
          parent) {}

// Made from the session at each call and never kept as a member, so no method here depends on
// another having opened a store first.
kharid_request_store kharid_request_screen::purchase_store() const {
    return kharid_request_store(kharid_request_context::from(session_));
}

// The caller gets the general store type by value. Methods of this class that use the purchase
// store's own types, such as its history rows, call purchase_store() directly.
documents::request_store kharid_request_screen::store() const {
    return purchase_store();
}

// Makes the four tabs under the lines in their shown order. Each page has the tab widget as its
// parent and the tab widget has `page`, so Qt deletes them together and nothing here needs a
// delete.
QTabWidget* kharid_request_screen::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    inner->addTab(make_remarks(inner), QStringLiteral("توضيحات"));
    inner->addTab(make_history(inner, 160, 180), QStringLiteral("اطلاعات ثبت"));
    // The referral into the office automation, and the referrals made.
    auto* tools = new QWidget(inner);
    // Constructing the layout on `tools` installs it there, so widgets added to it become children
    // of that tab.
    auto* tv = new QHBoxLayout(tools);
    add_referral_button(this, tv, session_, n("MENU_KHARID_SEND2AUTO"), kharid_request_referral().automation);
    // The items recorded as similar to the current line's item (shown only).
    tv->addWidget(new QLabel(QStringLiteral("ليست كالاهاي مشابه"), tools));
    widgets::lookup_combo* similar = documents::installed_line_lookups().make_similar_items_list(this, lines_, session_, false);
    // The purchase request lists them code first.
    similar->set_columns(
        {widgets::make_column("number", QStringLiteral("كد كالا"), 90),
         widgets::make_column("name", QStringLiteral("نام كالا"), 200),
         widgets::make_column("quantity", QStringLiteral("موجودي رزرو"), 90).with_format(QStringLiteral("###,###.##")),
         widgets::make_column("f_quantity", QStringLiteral("موجودي قطعي"), 90).with_format(QStringLiteral("###,###.##"))});
    // Adding the list to the layout also makes it a child of `tools`, whatever parent it was made
    // with, so it is shown and deleted with this tab.
    tv->addWidget(similar);
    tv->addStretch(1);
    inner->addTab(tools, QStringLiteral("ابزار"));
    inner->addTab(make_referrals(inner), QStringLiteral("اتوماسيون"));
    return inner;
}

// Repacks the shared picture tab into the base screen's own struct. The four values are matched by
// position, so their order has to follow that struct's fields: page, view, save, remove.
kharid_request_screen::picture_tab kharid_request_screen::build_picture_tab() {
    const documents::picture_tab pictures = documents::make_picture_tab(this, session_, n("ImgEdit1"), QString(), false, false);
    return {pictures.page, pictures.view, pictures.save, pictures.remove};
}

QStringList kharid_request_screen::requesters() {
    return purchase_store().requesters();
}

QStringList kharid_request_screen::units() {
    return reports::coded_list(*session_.conn, session_.company, masterdata::coded_list_kind::requesting_units);
}

// Copies field by field because the store's action and the screen's action are separate types; the
// store's order is kept. The approval screen asks the same store method with `true` as a second
// argument, which is left out here.
std::vector<kharid_request_screen::action> kharid_request_screen::history(qint64 serial) {
    std::vector<action> out;
    for (const kharid_request_store::action& h : purchase_store().history(serial))
        out.push_back({h.carbar, h.amal, h.datetime});
    return out;
}

// A new purchase request offers the date of the company's latest request.
QString kharid_request_screen::new_request_date() {
    return purchase_store().latest_request_date();
}

// The attribute captions, the centre, project and contract lists and the item list.
void kharid_request_screen::build_kind_lists() {
    // The connection is dereferenced straight away, so the session must already hold one when the
    // lists are built.
    db::connection& c = *session_.conn;
    const int company = session_.company;
    // Each query reads one caption from the company's setup row, with the company bound to the `?`
    // and not written into the text. A null value gives an empty caption, since toString() then
    // returns an empty string.
    const QVariant dish_name =
        c.scalar(db::named(c, u"SELECT {dish_name} FROM {stock_setup} WHERE {company} = ?"), {company});
    const QVariant dish_name2 =
        c.scalar(db::named(c, u"SELECT {dish_name2} FROM {stock_setup} WHERE {company} = ?"), {company});
    lines_->set_caption(n("dish"), dish_name.toString().trimmed());
    lines_->set_caption(n("dish_serial"), dish_name2.toString().trimmed());

    // The search page gets the same trimmed texts as the two grid columns, so an attribute carries
    // one name on both tabs.
    search_page_->set_attribute_captions(dish_name.toString().trimmed(), dish_name2.toString().trimmed());

    // The two attributes of a line are picked from their coded lists, by name.
    for (const auto& [list, kind, column] :
         {std::tuple{"dish_list", masterdata::coded_list_kind::first_attributes, "dish"},
          std::tuple{"dish_serial_list", masterdata::coded_list_kind::second_attributes, "dish_serial"}}) {
        // The first pass makes `dish_list` for the column `dish`, the second `dish_serial_list`
        // for `dish_serial`. Both lists are children of the screen, which outlives this method.
        auto* d = new widgets::grid_drop_down(this);
        d->setObjectName(n(list));
        d->set_columns({widgets::make_column("explain", QStringLiteral("نام"), 160)});
        // The value column is also the only column shown, so the cell takes the entry's name as
        // listed and no code.
        d->set_value_column(n("explain"));
        d->set_rows(documents::request_coded_list(c, kind, company, true));
        lines_->attach_drop_down(n(column), d);
        // The first attribute must name an entry, and its list is read again when it drops down
        // after the attributes changed; the second takes any text.
        if (kind == masterdata::coded_list_kind::first_attributes) {
            require_in_list(d, n("explain"), this);
            // The lambda runs long after this loop has ended, so it holds copies of `d` and `kind`
            // and takes the connection and the company from the session at the time of the refill.
            refill_on_drop_down(d, session_, n("stock_dish"), [this, d, kind] {
                d->set_rows(documents::request_coded_list(*session_.conn, kind, session_.company, true));
            });
        }
    }

    // Centres, projects and contracts: under the user's request control only those of the user's
    // restriction rows (purchase requests), when the rows name any.
    const documents::request_restrictions limits =
        control_ ? documents::read_request_restrictions(c, company, session_.user_name, 2)
                 : documents::request_restrictions{};
    // `limits` keeps its default value unless `control_` is on. The same value goes to the search
    // page at the end of this method, so the lines and the search work from one restriction.
    documents::attach_request_line_lookups(this, lines_, session_, lookups_, limits);

    // The items open to purchase.
    lookup_catalogue::shared().add({n("kharid_request_part_list"),
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& c, int company) { return masterdata::kharid_item_list(c, company); },
                                    {{n("number"), QStringLiteral("كد كالا"), 100},
                                     {n("name"), QStringLiteral("نام كالا"), 220},
                                     {n("tabag"), QStringLiteral("طبقه"), 80},
                                     {n("band"), QStringLiteral("گروه"), 80},
                                     {n("unit"), QStringLiteral("واحد"), 60},
                                     {n("quantity"), QStringLiteral("موجودي"), 80, true, QStringLiteral("###,###.##")},
                                     {n("f_quantity"), QStringLiteral("موجودي قطعي"), 80, true,
                                      QStringLiteral("###,###.##")}},
                                    n("number"),
                                    n("number")});
    // The items by name: in name order, the name captioned for its F9 narrowing.
    attach_item_list(
        n("kharid_request_part_list"), {},
        lookup_view{.columns = {widgets::make_column("number", QStringLiteral("كد كالا"), 100),
                                widgets::make_column("name", QStringLiteral("!( f9 key for Filtering ) نام"), 220),
                                widgets::make_column("tabag", QStringLiteral("طبقه"), 80),
                                widgets::make_column("band", QStringLiteral("گروه"), 80),
                                widgets::make_column("unit", QStringLiteral("واحد"), 60),
                                widgets::make_column("quantity", QStringLiteral("موجودي"), 80)
                                    .with_format(QStringLiteral("###,###.##")),
                                widgets::make_column("f_quantity", QStringLiteral("موجودي قطعي"), 80)
                                    .with_format(QStringLiteral("###,###.##"))},
                    .order_by = n("name")});
    // Opened, the item lists' name column is as wide as the grid's name column.
    for (widgets::grid_drop_down* d : {items_, names_}) widgets::widen_on_open(lines_, d, n("name"), n("part_name"));
    // Comes last because the search page is given the item list by its catalogue name, which has
    // to be in the shared catalogue by then.
    search_page_->bind_lists(session_, lookups_,
                             {n("kharid_request_part_list"), masterdata::coded_list_kind::first_attributes, limits});
}

// Takes the header from the widgets and not from the store, so a request prints as it stands on
// screen even before it is saved. The approver, the approval date and the approval remark keep
// their defaults here; the approval screen's print_data() fills those.
kharid_request_print_data kharid_request_screen::print_data() const {
    kharid_request_print_data d;
    d.serial = serial_->text();
    d.date = date_->date_text();
    d.person = requester_->currentText();
    d.vahead = unit_->currentText();
    d.attach = attach_->toPlainText();
    // The lines as the grid holds them, typed and not yet saved included.
    d.lines = read_request().lines;
    return d;
}

// One call registers the whole group: the entry screen with its print layouts, then the approval,
// the review and the person screen through their own functions.
void register_kharid_request_screens() {
    // Each callback captures its own copy of `layout`, because the list that the loop walks over
    // is gone once the loop ends.
    for (const QString& layout : {kharid_request_contract_layout, kharid_request_description_layout})
        print_layouts::add(layout, [layout](QWidget* screen) {
            // The callback gets a plain widget. The cast also accepts classes derived from the
            // entry screen, and for a screen of another class it gives null and nothing is
            // printed.
            if (auto* r = qobject_cast<kharid_request_screen*>(screen))
                show_kharid_request_print(screen, layout, r->print_data());
        });
    // The serial is read from the session when the screen is opened, not at registration, so it is
    // the one most recently put there.
    screen_registry::add(n("kharid_request"), [](QWidget* p) {
        session_state& s = current_session();
        return new kharid_request_screen(s, s.open_kharid_request_serial, p);
    });
    register_kharid_request_ok_screen();
    register_kharid_request_view();
    register_kharid_request_person();
}

}  // namespace purchase

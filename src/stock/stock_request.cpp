/*
 * Builds the goods request screen and its review variant on top of documents::request_screen. The
 * class supplies a record of settings, a store made from the session, and overrides that add
 * boxes, tabs, lists and handlers. A request's own fields go from the record into the boxes
 * through show_kind_fields and back through read_kind_fields. Widgets are mostly found again by
 * object name, so a name given at creation is a contract with the methods that look it up later.
 * The pages must therefore exist before captions are set or a record is shown or read. Actions
 * that can refuse throw refusal, and their buttons run them inside guarded.
 */
#include "stock/stock_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documents/line_lookups.h"
#include "documents/request/request_line_lookups.h"
#include "documents/request/request_queries.h"
#include "documents/request/request_search_panel.h"
#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/picture_scan.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/stock_part_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/list_width.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "schema/table_declaration.h"
#include "stock/goods_request_queries.h"
#include "stock/warehouse_document_queries.h"

namespace stock {

namespace {

using documents::document_column;

// Latin-1 is enough for identifiers such as object names, columns and rights. Persian text must
// not go through here, because each UTF-8 byte would become a character of its own; captions use
// QStringLiteral or QString::fromUtf8 instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Ten characters: four blanks, a slash, two blanks, a slash, two blanks. show_kind_fields gives it
// to the date box in place of a blank stored date.
const QString empty_date = QStringLiteral("    /  /  ");

// The delivery fields in the order of their labels (`mtakmil1` to `mtakmil8`).
const char* const delivery_fields[8] = {"mnum_distribute", "mnum_gomrok", "mdate_distribute", "mcar_driver",
                                        "mnum_barnameh",   "mname_driver", "mno_car",         "mname_barnameh"};
// Parallel to delivery_fields: the same index must mean the same field in both arrays, and in the
// local array of show_kind_fields. Index 6, for example, pairs mno_car with "نوع خودرو" under the
// label mtakmil7. Index 2 has to stay the date, since build_inner_tabs and show_kind_fields both
// treat it specially. These captions are defaults that build_kind_lists may replace from the
// settings.
const char* const delivery_captions[8] = {"شماره پخش ",    "شماره گمركي", "تاريخ پخش", "شماره خودرو",
                                          "شماره بارنامه", "نام راننده",  "نوع خودرو", "نام باربري"};

}  // namespace

namespace {

// Both constructors start from this record, so a setting changed here also reaches the review
// screen unless the review's own lambda sets it again.
documents::request_screen_kind goods_screen_kind() {
    documents::request_screen_kind k;
    k.name = n("stock_request");
    k.line_lengths = schema::declared_text_length;
    k.line_digits = schema::declared_number_digits;
    k.title = QStringLiteral("درخواست كالا & انبارداري");
    k.update_right = n("MENU_STOCK_UPDATEABLE");
    k.delete_right = n("MENU_STOCK_DELETEABLE");
    k.lines_layout = n("stock_request.grd");
    k.results_layout = n("stock_request4.grd");
    k.book = documents::request_book::goods;
    k.delivery_search = true;
    k.picture_caption = QStringLiteral("تصوير ");
    k.control_name = n("mstock_control_request");
    k.control_caption = QStringLiteral("كنترل درخواست كالا فعال شده است");
    k.header_columns = 6;
    k.approval_mark_only_when_approved = true;
    k.units_fixed_at_opening = true;
    k.list_follows_shown = true;
    k.picture_delete_needs_a_picture_first = true;
    k.f9_by_whole_text = true;
    k.lines_layout_required = {n("dish")};
    k.undo_empties_controlled_lists = true;
    k.size = QSize(1150, 760);
    return k;
}

}  // namespace

stock_request_screen::stock_request_screen(session_state& session, qint64 open_serial, QWidget* parent)
    : documents::request_screen(session, goods_screen_kind(), parent) {
    // Delete follows the right at every activation, also with no request on show; a new request
    // and the emptied screen turn it off (the emptied one until the next activation).
    set_delete_button_rule(this, delete_button_rule::with_nothing_shown);
    // A listed request deleted meanwhile leaves the screen empty.
    set_gone_listed(gone_listed::all_clear);
    // Called from the constructor body, when the object is already a stock_request_screen, so
    // virtual calls made during the build reach this class's overrides. From the base constructor
    // they would stop at the base's versions. The two rules above are set first, so they are in
    // place while the screen is built.
    build(open_serial);
}

stock_request_screen::stock_request_screen(session_state& session, review_of_one, QWidget* parent)
    : documents::request_screen(
          session,
          [] {
              // The lambda is called on the spot because the base needs the finished record in the
              // initializer list, before any constructor body runs. The delete-button and
              // gone-listed rules of the other constructor are not set for the review.
              documents::request_screen_kind k = goods_screen_kind();
              k.name = n("stock_request_view");
              k.title = QStringLiteral("تاييد درخواست كالا & انبارداري ");
              k.lines_layout = n("stock_request_view.grd");
              // The goods screen demands the "dish" column in its lines layout; the review has a
              // layout file of its own and demands none.
              k.lines_layout_required.clear();
              k.approved_empty_without_request = true;
              k.review_requester_caption = QStringLiteral("شخص درخواست كننده");
              k.review_reply_always_pressable = true;
              k.review_picture_alone = true;
              return k;
          }(),
          parent) {}

// Builds a fresh store from the session at each call, so it carries the session's state at that
// moment and nothing is cached between calls.
documents::request_store stock_request_screen::store() const {
    return goods_request_store(goods_request_context::from(session_));
}

void stock_request_screen::add_header_fields(QWidget* panel, QGridLayout* g) {
    // Each logical column takes two grid columns, the label first and the widget after it. Column
    // 2 puts its label in grid column 4 and its box in 5, which is why the pro-forma button is
    // added straight into grid column 6.
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* pish = widgets::read_only_box(panel, "mserial_pish");
    // The review shows the pro-forma's number alone, without caption or button.
    place(0, 2, review_ ? QString() : QStringLiteral("پيش فاکتور"), pish);
    if (!review_) {
        // The pro-forma the request was issued from, on its review screen.
        auto* proforma = widgets::push_button(panel, "SSCommand19", QStringLiteral("پيش فاکتور"));
        // open_proforma throws refusal when it can't go on, and Qt does not support exceptions
        // leaving a slot, so the call is wrapped in guarded. The same holds for the staff picture
        // and referral buttons.
        connect(proforma, &QPushButton::clicked, this,
                [this] { guarded(n("SSCommand19"), [this] { open_proforma(); }); });
        g->addWidget(proforma, 0, 6);
    }
    place(1, 2, QString(), widgets::text_box(panel, "mperson", 10));
}

// Hands back the page, the picture panel and the save and delete buttons. Those two get no handler
// here, while the other five are connected below.
documents::request_screen::picture_tab stock_request_screen::build_picture_tab() {
    picture_tab t;
    t.page = new QWidget(this);
    auto* pv = new QVBoxLayout(t.page);
    t.view = new widgets::picture_panel(t.page);
    t.view->setObjectName(n("ImgEdit1"));
    pv->addWidget(t.view, 1);
    auto* pb = new QHBoxLayout;
    const std::pair<const char*, const char*> picture_buttons[] = {
        {"mfind", "انتخاب"}, {"mzoom", "بزرگ نمايي"},         {"mscanner", "اسكنر"},          {"mclear", "پاك كن"},
        {"mprint", "چاپ"},   {"picture_save", "ذخيره تصوير"}, {"picture_delete", "حذف تصوير"}};
    for (const auto& [name, caption] : picture_buttons)
        pb->addWidget(widgets::push_button(t.page, name, QString::fromUtf8(caption)));
    pb->addStretch(1);
    pv->addLayout(pb);
    // Finds a button by the object name it got from picture_buttons, so a name changed there must
    // change here too. It holds t by reference and is only usable inside this method; the click
    // handlers outlive the call and therefore capture the view pointer by value.
    auto pic = [&t](const char* name) { return t.page->findChild<QPushButton*>(n(name)); };
    widgets::picture_panel* view = t.view;
    connect(pic("mzoom"), &QPushButton::clicked, this, [view] {
        if (view->is_displayed()) view->set_fit(true);
    });
    connect(pic("mclear"), &QPushButton::clicked, this, [view] { view->clear(); });
    connect(pic("mprint"), &QPushButton::clicked, this, [this, view] {
        // The goods request's own question (no blank after the mark); a cancelled print says it failed.
        print_shown_picture(this, view, QStringLiteral("آيا شما مطمئن هستيد ؟"), true);
    });
    connect(pic("mscanner"), &QPushButton::clicked, this,
            [this, view] { library::scan_into(this, view); });
    connect(pic("mfind"), &QPushButton::clicked, this, [this, view] {
        // A cancelled dialog returns an empty path and leaves the panel as it was. If the file
        // can't be loaded the fit setting is also left alone; only a loaded picture is switched
        // out of the fitted view that "mzoom" turns on.
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("تصاوير (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
        if (!path.isEmpty() && view->load_file(path)) view->set_fit(false);
    });
    t.save = pic("picture_save");
    t.remove = pic("picture_delete");
    return t;
}

void stock_request_screen::add_pages(QTabWidget* tabs) {
    tabs->addTab(build_web_service_page(), QStringLiteral("Web Service"));
}

// The page for requests taken from a web service: its bounds, list and buttons are laid out as
// designed, but no service is connected to it, so its three buttons do nothing.
QWidget* stock_request_screen::build_web_service_page() {
    auto* page = new QWidget(this);
    page->setObjectName(n("web_service"));
    auto* g = new QGridLayout(page);
    // Lays out one range row: caption, lower bound, copy button, upper bound. It returns the
    // button so that the caller can connect the copy that suits the type of box, plain text for
    // the serials and date text for the dates.
    auto bounds = [&](int row, const QString& caption, QWidget* from, QWidget* to, const char* copy) {
        auto* b = widgets::push_button(page, copy, QStringLiteral("تا"));
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(from, row, 1);
        g->addWidget(b, row, 2);
        g->addWidget(to, row, 3);
        return b;
    };
    QLineEdit* serial1 = widgets::text_box(page, "web_serial1", 10);
    QLineEdit* serial2 = widgets::text_box(page, "web_serial2", 10);
    for (QLineEdit* e : {serial1, serial2}) filter_number_keys(e, key_filter_kind::digits);
    widgets::jalali_date_edit* date1 = checked_date_box(page, "web_date1");
    widgets::jalali_date_edit* date2 = checked_date_box(page, "web_date2");
    // The upper box is the connection's context object, so the connection ends when that box is
    // destroyed. The copy goes one way, from the lower bound to the upper, and overwrites what the
    // upper one held.
    connect(bounds(0, QStringLiteral("سريال"), serial1, serial2, "SSCommand1"), &QPushButton::clicked, serial2,
            [serial1, serial2] { serial2->setText(serial1->text()); });
    connect(bounds(1, QStringLiteral("تاريخ"), date1, date2, "SSCommand6"), &QPushButton::clicked, date2,
            [date1, date2] { date2->set_date_text(date1->date_text()); });
    g->setColumnStretch(4, 1);
    auto* list = make_list_grid(page, n("web_list"),
                                {document_column(n("name_person"), QStringLiteral("شخص درخواست كننده"), {}, 180),
                                 document_column(n("vahead"), QStringLiteral("واحد درخواست كننده"), {}, 160),
                                 document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                 document_column(n("serial"), QStringLiteral("سريال"), {}, 70)});
    g->addWidget(list, 2, 0, 1, 5);
    g->setRowStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"m_calc1", QStringLiteral("محاسبه")},
                                        std::pair{"mconnect", QStringLiteral("اتصال به وب سرويس")},
                                        std::pair{"antaghal", QStringLiteral("انتقال به اسناد درخواست ")}})
        buttons->addWidget(widgets::push_button(page, name, caption));
    buttons->addStretch(1);
    g->addLayout(buttons, 3, 0, 1, 5);
    return page;
}

// Creates the delivery boxes and labels that the rest of the class relies on. It also sets
// date_distribute_, so it has to run before show_kind_fields or read_kind_fields, which use that
// pointer unchecked.
QTabWidget* stock_request_screen::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    inner->addTab(make_remarks(inner), QStringLiteral("ملاحظات"));
    // The tools: the items recorded as similar to the current line's item (shown only) and the
    // requester's staff picture.
    auto* tools = new QWidget(inner);
    auto* tv = new QVBoxLayout(tools);
    auto* similar_row = new QHBoxLayout;
    similar_row->addWidget(new QLabel(QStringLiteral("ليست كالاهاي مشابه"), tools));
    similar_row->addWidget(documents::installed_line_lookups().make_similar_items_list(this, lines_, session_, false));
    similar_row->addStretch(1);
    tv->addLayout(similar_row);
    auto* staff = widgets::push_button(tools, "m_person", QStringLiteral("نمايش تصوير پرسنل درخواست کننده"));
    connect(staff, &QPushButton::clicked, this, [this] { guarded(n("m_person"), [this] { show_staff_picture(); }); });
    tv->addWidget(staff, 0, Qt::AlignLeading);
    tv->addStretch(1);
    inner->addTab(tools, QStringLiteral("ابزار"));
    auto* automation = new QWidget(inner);
    auto* av = new QVBoxLayout(automation);
    auto* refer = widgets::push_button(automation, "m_auto", QStringLiteral("ارسال سند به اتوماسيون"));
    connect(refer, &QPushButton::clicked, this, [this] { guarded(n("m_auto"), [this] { refer_request(); }); });
    av->addWidget(refer, 0, Qt::AlignLeading);
    av->addWidget(make_referrals(automation), 1);
    inner->addTab(automation, QStringLiteral("اتوماسيون"));
    inner->addTab(make_history(inner, 140, 160), QStringLiteral("اطلاعات ثبت"));
    for (int page_no = 0; page_no < 2; ++page_no) {
        auto* p = new QWidget(inner);
        auto* g = new QGridLayout(p);
        for (int i = 0; i < 4; ++i) {
            // Numbers the eight fields across two tabs of four. On the second tab (page_no 1) row
            // i = 2 gives f = 6, that is the box mno_car and the label mtakmil7.
            const int f = page_no * 4 + i;
            auto* label = new QLabel(QString::fromUtf8(delivery_captions[f]), p);
            label->setObjectName(QStringLiteral("mtakmil%1").arg(f + 1));
            // Only f = 2, the third row of the first tab, becomes a date box, and its pointer is
            // kept in date_distribute_ on the way. Both branches end as a QLineEdit pointer, so
            // the layout code below handles them alike.
            QLineEdit* field = f == 2 ? (date_distribute_ = checked_date_box(p, delivery_fields[f]))
                                      : widgets::text_box(p, delivery_fields[f], 100);
            g->addWidget(label, i, 0);
            g->addWidget(field, i, 1);
        }
        g->setRowStretch(4, 1);
        inner->addTab(p, page_no == 0 ? QStringLiteral("تکميلي 1") : QStringLiteral("تکميلي 2"));
    }
    return inner;
}

QStringList stock_request_screen::requesters() {
    return request_persons(*session_.conn, session_.company);
}

QStringList stock_request_screen::units() {
    QStringList out;
    db::row_set units = documents::request_coded_list(*session_.conn, masterdata::coded_list_kind::requesting_units,
                                                      session_.company, false);
    // Takes the names in the order of the query; blank or repeated names are passed on as they
    // are.
    for (units.move_first(); !units.eof(); units.move_next()) out << units.text(n("explain"));
    return out;
}

// The pick lists, narrowed by the user's request control, and the settings the screen shows.
void stock_request_screen::build_kind_lists() {
    db::connection& c = *session_.conn;
    const int company = session_.company;
    const warehouse_view_settings s = read_warehouse_view_settings(c, company);
    // A setting without a value keeps the caption from delivery_captions. The label is found by
    // its exact object name, and a label that isn't there is skipped.
    for (int i = 0; i < 8; ++i)
        if (s.takmil[i])
            if (auto* l = findChild<QLabel*>(QStringLiteral("mtakmil%1").arg(i + 1))) l->setText(*s.takmil[i]);
    lines_->set_caption(n("dish"), s.dish_name);
    lines_->set_caption(n("dish_serial"), s.dish_name2);
    // One setting shows or hides both attribute columns together; there is no separate switch for
    // the second one. The lists are still filled and attached below when the columns are hidden.
    lines_->set_column_visible(n("dish"), s.dish_not_zero);
    lines_->set_column_visible(n("dish_serial"), s.dish_not_zero);
    search_page_->set_attribute_captions(s.dish_name, s.dish_name2);

    // The attribute lists first.
    auto list = [this](const char* name) {
        auto* d = new widgets::grid_drop_down(this);
        d->setObjectName(n(name));
        return d;
    };
    dish_ = list("dish_list");
    dish_->set_columns({widgets::make_column("explain", QStringLiteral("نام"), 160)});
    dish_->set_rows(documents::request_coded_list(c, masterdata::coded_list_kind::first_attributes, company, true));
    dish_->set_value_column(n("explain"));
    lines_->attach_drop_down(n("dish"), dish_);
    // A match takes the entry as the list writes it.
    require_in_list(dish_, n("explain"), this, [this](int position) {
        // Writes the list's own spelling into the current line. Nothing is written when the grid
        // has no current row or the position is negative, so a failed match can't reach value_at.
        const int row = lines_->current_row();
        if (row >= 0 && position >= 0)
            lines_->set_text(row, n("dish"), dish_->rows().value_at(position, n("explain")).toString());
    });
    // The second attribute takes any text; its list only proposes.
    dish_serial_ = list("dish_serial_list");
    dish_serial_->set_columns({widgets::make_column("explain", QStringLiteral("نام"), 160)});
    dish_serial_->set_rows(
        documents::request_coded_list(c, masterdata::coded_list_kind::second_attributes, company, true));
    dish_serial_->set_value_column(n("explain"));
    lines_->attach_drop_down(n("dish_serial"), dish_serial_);
    // Opened, each attribute list is as wide as its grid column.
    widgets::widen_on_open(lines_, dish_, n("explain"), n("dish"));
    widgets::widen_on_open(lines_, dish_serial_, n("explain"), n("dish_serial"));
    // Both attribute lists are read again when they open after the attributes' stamp moved.
    for (const auto& p : {std::pair{dish_, masterdata::coded_list_kind::first_attributes},
                          std::pair{dish_serial_, masterdata::coded_list_kind::second_attributes}}) {
        // The list and its kind are copied out of the pair because the handler runs long after
        // this loop and its temporary pairs are gone. Capturing p by reference would leave it
        // dangling.
        widgets::grid_drop_down* list = p.first;
        const int kind = p.second;
        refill_on_drop_down(list, session_, n("stock_dish"), [this, list, kind] {
            list->set_rows(documents::request_coded_list(*session_.conn, kind, session_.company, true));
        });
    }
    // The search page's labels carry the same numbers with an extra "1" at the end: the first is
    // mtakmil11, the eighth mtakmil81. The suffix keeps them apart from the entry page's labels,
    // which the lookup by exact name above would otherwise confuse with them.
    for (int i = 0; i < 8; ++i)
        if (s.takmil[i])
            if (auto* l = search_page_->findChild<QLabel*>((QStringLiteral("mtakmil%1").arg(i + 1) + QLatin1Char('1')))) l->setText(*s.takmil[i]);

    // The active goods the stock side uses; no services.
    lookup_catalogue::shared().add({n("goods_request_part_list"),
                                    n("stock_part"),
                                    n("stock_part"),
                                    [](db::connection& c, int company) {
                                        return masterdata::goods_request_item_list(c, company);
                                    },
                                    {{n("number"), QStringLiteral("كد كالا"), 100},
                                     {n("name"), QStringLiteral("نام كالا"), 220},
                                     {n("tabag"), QStringLiteral("طبقه"), 80, false},
                                     {n("band"), QStringLiteral("گروه"), 80, false},
                                     {n("unit"), QStringLiteral("واحد کالا"), 60},
                                     {n("quantity"), QStringLiteral("موجودي"), 80},
                                     {n("f_quantity"), QStringLiteral("موجودي قطعي"), 80}},
                                    n("name"),
                                    n("number")});
    // The list by code in code order, the list by name in the catalogue's (name) order; both with
    // the item's stock and final stock.
    auto item_view = [](const QString& name_caption, const QString& order) {
        // Both item lists get the same columns and differ only in the caption of the name column
        // and in the order. "tabag" and "band" are hidden in both. An empty order leaves the rows
        // as the catalogue delivers them.
        const QString amounts = QStringLiteral("###,###.##");
        return lookup_view{.columns = {widgets::make_column("number", QStringLiteral("كد كالا"), 100),
                                       widgets::make_column("name", name_caption, 220),
                                       widgets::make_column("tabag", QString(), 80, false),
                                       widgets::make_column("band", QString(), 80, false),
                                       widgets::make_column("unit", QStringLiteral("واحد کالا"), 60),
                                       widgets::make_column("quantity", QStringLiteral("موجودي"), 80).with_format(amounts),
                                       widgets::make_column("f_quantity", QStringLiteral("موجودي قطعي"), 80)
                                           .with_format(amounts)},
                           .order_by = order,
                           .trimmed = {QStringLiteral("name")}};
    };
    attach_item_list(n("goods_request_part_list"), item_view(QStringLiteral("نام كالا"), n("number")),
                     item_view(QStringLiteral("( f9 key for Filtering ) نام کالا"), QString()));
    // Opened, the item lists' name column is as wide as the grid's name column.
    for (widgets::grid_drop_down* d : {items_, names_}) widgets::widen_on_open(lines_, d, n("name"), n("part_name"));

    // Centres, projects and contracts: under the control only those of the user's restriction
    // rows, when the rows name any.
    const documents::request_restrictions limits =
        control_ ? documents::read_request_restrictions(c, company, session_.user_name)
                 : documents::request_restrictions{};
    // The same lookups_ and limits go to the lines here and to the search page in the next
    // statement, so both are narrowed by the same restriction rows. With control_ off, limits is
    // an empty record.
    documents::attach_request_line_lookups(this, lines_, session_, lookups_, limits);
    search_page_->bind_lists(session_, lookups_,
                             {n("goods_request_part_list"), masterdata::coded_list_kind::first_attributes, limits, true});
}

std::vector<documents::request_screen::action> stock_request_screen::history(qint64 serial) {
    std::vector<action> out;
    for (const warehouse_action& h : goods_request_history(*session_.conn, session_.company, serial))
        out.push_back({h.carbar, h.amal, h.zaman});
    return out;
}

QString stock_request_screen::new_request_date() {
    return store().new_request_date();
}

// Returns null when no line edit has that name. Callers in this class use the result without
// checking, so every name they pass must belong to a box created earlier; date boxes are line
// edits too and can be found this way.
QLineEdit* stock_request_screen::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}

void stock_request_screen::apply_rights() {
    documents::request_screen::apply_rights();
    // Set after the base has applied the rights, so the pro-forma number ends up read-only
    // whatever the base decided. It can't be typed, only shown from a record.
    box("mserial_pish")->setReadOnly(true);
}

void stock_request_screen::mode_changed() {
    documents::request_screen::mode_changed();
    if (review_) {
        // The review's request fields are off while no request is shown.
        const bool on = mode() != screen_mode::empty;
        // Looked up as plain widgets, so the kind of control doesn't matter, and a name that isn't
        // on the screen is skipped.
        for (const char* name : {"MDATE", "mserial", "mattach"})
            if (auto* w = findChild<QWidget*>(n(name))) w->setEnabled(on);
        // The review stops here, so its delivery fields keep the state the base gave them.
        return;
    }
    // With no request on show the delivery fields take nothing either.
    const bool on = mode() != screen_mode::empty;
    for (const char* name : delivery_fields)
        if (auto* w = findChild<QWidget*>(n(name))) w->setEnabled(on);
}

void stock_request_screen::clear_kind_fields() {
    // Reaches every line edit below the entry page, nested ones included, so a box added there
    // later is emptied without being listed. The line edit inside an editable combo box is
    // recognised by its parent and left alone. Date boxes are emptied through clear_date rather
    // than as plain text.
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
        // The unit is emptied with the request's header; the requester's box keeps its text.
        if (qobject_cast<QComboBox*>(b->parentWidget())) continue;
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
}

void stock_request_screen::show_kind_fields(const documents::request_record& r) {
    box("mserial_pish")->setText(QString::number(r.serial_pish));
    box("mperson")->setText(r.person);
    // Must keep the order of delivery_fields, because the loop pairs the two by index.
    const QString delivery[8] = {r.num_distribute, r.num_gomrok, r.date_distribute, r.car_driver,
                                 r.num_barnameh,   r.name_driver, r.no_car,         r.name_barnameh};
    for (int i = 0; i < 8; ++i) {
        // The date goes through set_date_text, and a stored value that is empty or only blanks
        // becomes empty_date. The other seven fields are shown exactly as stored.
        if (i == 2)
            date_distribute_->set_date_text(delivery[i].trimmed().isEmpty() ? empty_date : delivery[i]);
        else
            box(delivery_fields[i])->setText(delivery[i]);
    }
}

void stock_request_screen::read_kind_fields(documents::request_record& r) const {
    // An empty or non-numeric box gives 0, which open_proforma takes as no linked pro-forma. The
    // reverse holds too: show_kind_fields writes a stored 0 as "0".
    r.serial_pish = box("mserial_pish")->text().trimmed().toLongLong();
    r.person = box("mperson")->text().trimmed();
    r.num_distribute = box("mnum_distribute")->text().trimmed();
    r.num_gomrok = box("mnum_gomrok")->text().trimmed();
    // Taken as the date box delivers it, without the trimming the text fields get.
    r.date_distribute = date_distribute_->date_text();
    r.car_driver = box("mcar_driver")->text().trimmed();
    r.num_barnameh = box("mnum_barnameh")->text().trimmed();
    r.name_driver = box("mname_driver")->text().trimmed();
    r.no_car = box("mno_car")->text().trimmed();
    r.name_barnameh = box("mname_barnameh")->text().trimmed();
}

void stock_request_screen::begin_new() {
    // The person code stays as it was, with the requester and the unit.
    const QString person = box("mperson")->text();
    // The person code is read before this call and written back after it, so it survives whatever
    // the base empties for a new request.
    documents::request_screen::begin_new();
    quietly([&] { box("mperson")->setText(person); });
}

// The request is referred into the office automation through the referral screen.
void stock_request_screen::refer_request() {
    // The right is checked before the serial, so a user without it gets the refusal even when no
    // request is on show. With the right and no request, the method ends silently.
    if (!session_.has_right(n("MENU_STOCK_SEND2AUTO")))
        throw refusal(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (shown_serial() == 0) return;
    const QString screen = n("dabir_auto_sanad");
    if (!screen_registry::has(screen)) {
        active_prompts().notice(this, QStringLiteral("صفحه «ارسال سند به اتوماسيون» هنوز در دسترس نيست"));
        return;
    }
    // The screen is created from its name alone, so the document has to be waiting in the pending
    // slot before it opens. It is stored only once the screen is known to be registered, so the
    // notice above leaves no document pending.
    cartable_link::pending_document() = {goods_request_referral().automation, shown_serial()};
    open_screen(screen, [screen] { return screen_registry::create(screen); });
}

// The linked pro-forma: it must exist and the user must hold the right to view linked documents.
void stock_request_screen::show_staff_picture() {
    // The person is found by the requester's name as it stands in the combo box, and a name
    // without a staff code is refused. A person with a code but no stored picture still gets the
    // viewer, with an empty panel.
    const auto person = requester_staff_code(*session_.conn, session_.company, requester_->currentText());
    if (!person) throw refusal(QStringLiteral(" تصويري براي اين پرسنل ذخيره نگرديده است "));
    QDialog viewer(this);
    viewer.setObjectName(n("viewer_picture"));
    viewer.setWindowTitle(requester_->currentText().trimmed());
    auto* v = new QVBoxLayout(&viewer);
    auto* picture = new widgets::picture_panel(&viewer);
    picture->setObjectName(n("ImgEdit1"));
    if (const auto bytes = staff_picture(*session_.conn, session_.company, *person)) picture->set_bytes(*bytes);
    v->addWidget(picture, 1);
    viewer.resize(480, 520);
    // The viewer is a local object and is destroyed when this method returns, so it has to be
    // shown as a dialog that is finished by then.
    show_form(&viewer, form_kind::dialog);
}

void stock_request_screen::open_proforma() {
    const qint64 number = box("mserial_pish")->text().trimmed().toLongLong();
    // A number of 0 skips the existence check but still passes through the check of the right
    // below; only then does the method return without opening anything. A non-zero number with no
    // such document is refused as missing before the right is looked at.
    if (number != 0 && !trade_document_exists(*session_.conn, session_.company, number, {3}))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session_.has_right(n("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (number == 0) return;
    const QString screen = n("sale_sanad_pish_view");
    if (!screen_registry::has(screen)) {
        active_prompts().notice(this, QStringLiteral("صفحه «پيش فاکتور» هنوز در دسترس نيست"));
        return;
    }
    // The review opens at the pro-forma an item of its kind hands it; no cartable row stands behind
    // this one, so it neither records a viewing nor offers a reply.
    cartable_link::item shown;
    shown.kind = 27;
    shown.document = number;
    // Handed over before the screen is created, since the registry receives only the screen's name
    // and the document number has no other way in.
    cartable_link::hand_over(shown);
    open_screen(screen, [screen] { return screen_registry::create(screen); });
}

}  // namespace stock

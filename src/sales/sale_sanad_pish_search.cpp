// The pro-forma screen's search and list tabs: the filters, the result list (the working set of the
// conversions into invoices and goods requests) and the lines of the listed pro-forma.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/base_data/sale_settings.h"
#include "masterdata/lists/list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_queries.h"
#include "sales/sale_proforma_texts.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

using documents::document_column;

// Takes object and column names, which are plain ASCII here. The Persian captions held in narrow
// literals go through `QString::fromUtf8` instead, because Latin-1 would turn each of their bytes
// into a separate character.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// The two boxes of a pair: ticking one unticks the other; neither ticked filters nothing.
void pair_up(QCheckBox* a, QCheckBox* b) {
    // `clicked` is emitted for the user's own clicks, not for `setChecked` in code. So unticking
    // the partner here does not set off the partner's handler, and `clear_search` can clear the
    // boxes without running either one.
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

// Reads a pair as three states: yes ticked gives true, no ticked gives false, neither gives an
// empty value. The result of `findChild` is used unchecked, so both names must belong to check
// boxes already built on this screen.
std::optional<bool> pair_value(QWidget* screen, const char* yes, const char* no) {
    if (screen->findChild<QCheckBox*>(n(yes))->isChecked()) return true;
    if (screen->findChild<QCheckBox*>(n(no))->isChecked()) return false;
    return std::nullopt;
}

}  // namespace

// The object names given here are the only link to the rest of the search: `bind_search_lists`,
// `search` and `clear_search` find the controls by them. A renamed or added control has to be
// changed in those methods too. The lists stay empty until `bind_search_lists` fills them.
QWidget* sale_sanad_pish::build_search_tab() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* panel = new QWidget;
    panel->setObjectName(n("SSPanel1"));
    scroll->setWidget(panel);
    outer->addWidget(scroll, 1);
    search_panel_grid g(panel);
    auto* serial1 = widgets::text_box(panel, "mserial1", 10);
    auto* serial2 = widgets::text_box(panel, "mserial2", 10);
    for (QLineEdit* e : {serial1, serial2}) filter_number_keys(e);
    g.range(u"از سريال"_s, serial1, serial2, "SSCommand11");
    // The date boxes check what is left in them themselves.
    auto* date1 = checked_date_box(panel, "mdate1");
    auto* date2 = checked_date_box(panel, "mdate2");
    g.range(u"از تاريخ"_s, date1, date2, "SSCommand10");
    g.place(u"خريدار"_s, widgets::lookup_box(panel, "person_list1", lookup_min_width), 2);
    g.place(u"نام كالا"_s, widgets::lookup_box(panel, "part_list1", lookup_min_width), 2);
    // The twelve value boxes: whole numbers, plain while typed and grouped when left.
    const std::tuple<const char*, const char*, const char*, const char*, int, int> values[] = {
        {"از تعداد", "mquantity1", "mquantity2", "SSCommand12", 9, 15},
        {"از في", "mfee1", "mfee2", "SSCommand8", 9, 11},
        {"از مبلغ", "mamount1", "mamount2", "SSCommand13", 15, 19},
        {"از مبلغ ارزي ", "mdollar1", "mdollar2", "SSCommand4", 9, 11},
        {"از تخفيف", "mtakhfif1", "mtakhfif2", "SSCommand14", 9, 11},
        {"از تخفيف شرکتي", "mtakhfif_s1", "mtakhfif_s2", "SSCommand9", 9, 11}};
    // The six rows give twelve boxes. In the first row, for example, both quantity boxes take the
    // limits 9 while typing and 15 when shown, the larger number leaving room for the grouping
    // marks.
    for (const auto& [caption, from, to, copy, typing, shown] : values) {
        auto* a = widgets::text_box(panel, from);
        auto* b = widgets::text_box(panel, to);
        for (QLineEdit* e : {a, b}) new whole_range_box(e, typing, shown);
        g.range(QString::fromUtf8(caption), a, b, copy);
    }
    g.range(u"از سريال ساخت"_s, widgets::text_box(panel, "mlot1", 20), widgets::text_box(panel, "mlot2", 20),
            "SSCommand15");
    g.place(u"توضيحات"_s, widgets::text_box(panel, "mdescription1", 100), 2);
    g.place(u"ملاحظات"_s, widgets::text_box(panel, "mattach1", 100), 2);
    g.place(u"فاكتور فروش"_s, widgets::text_box(panel, "mfactor1", 20));
    auto* request = widgets::text_box(panel, "mrequest1", 10);
    filter_number_keys(request);
    g.place(u"درخواست خريد"_s, request);
    // The agent captions follow the settings' agent titles (apply_settings).
    const std::tuple<const char*, const char*, const char*> agents[] = {
        {"mtakmil71", "person_sale_list1", "نماينده فروش"},
        {"mtakmil81", "person_sale_list21", "نماينده فروش 2"},
        {"mtakmil91", "person_sale_list31", "نماينده فروش 3"},
        {"mtakmil101", "person_sale_list41", "نماينده فروش 4"}};
    for (const auto& [label, list, caption] : agents)
        g.place(widgets::caption_label(panel, label, QString::fromUtf8(caption)),
                widgets::lookup_box(panel, list, lookup_min_width));
    auto* users = new QComboBox(panel);
    // This is a plain `QComboBox` rather than a lookup box, so later code finds it with
    // `findChild` instead of `pick`.
    users->setObjectName(n("list_carbar_auto"));
    users->setEditable(true);
    g.place(u"کاربر Auto"_s, users);
    g.place(u"انبار كالا"_s, widgets::lookup_box(panel, "stock_list1", lookup_min_width));
    g.place(u"مرکز فروش"_s, widgets::lookup_box(panel, "center_list2", lookup_min_width));
    // The item properties carry no caption; their tips name them (bind_search_lists).
    g.place(QString(), widgets::lookup_box(panel, "dish_list1", lookup_min_width));
    g.place(QString(), widgets::lookup_box(panel, "dish_list2", lookup_min_width));

    // The pairs of check boxes that exclude each other; both may be clear.
    g.new_row();
    const std::tuple<const char*, const char*, const char*, const char*, const char*> pairs[] = {
        {nullptr, "check_final", "اسناد قطعي", "check_unfinal", "اسناد غير قطعي"},
        {nullptr, "check_batel", "باطل شده", "check_unbatel", "باطل نشده"},
        {nullptr, "mpish_factor1", "فاکتور صادر شده", "mpish_factor2", "فاکتور صادر نشده"},
        {nullptr, "mrequest_stock1", "درخواست کالا صادر شده", "mrequest_stock2", "درخواست کالا  صادر نشده"},
        {nullptr, "mrequest_kharid1", "درخواست خريد صادر شده", "mrequest_kharid2", "درخواست خريد صادر نشده"},
        // The two control marks read alike; each pair stands after the mark's title.
        {"mtitle_red", "check_control_red", "كنترل شده", "check_uncontrol_red", "كنترل نشده"},
        {"mtitle_green", "check_control_green", "كنترل شده", "check_uncontrol_green", "كنترل نشده"}};
    // A row without a title puts its two boxes straight into the grid as a pair. A row with a
    // title needs a caption cell as well, so its boxes are first joined in one widget.
    for (const auto& [title, yes_name, yes, no_name, no] : pairs) {
        auto* a = widgets::check_box(panel, yes_name, QString::fromUtf8(yes));
        auto* b = widgets::check_box(panel, no_name, QString::fromUtf8(no));
        pair_up(a, b);
        if (!title) {
            g.place_pair(a, b);
            continue;
        }
        // Adding the boxes to this layout makes them children of `both` instead of the panel. They
        // are still descendants of `SSPanel1`, so the recursive searches by name and by type go on
        // finding them.
        auto* both = new QWidget(panel);
        auto* h = new QHBoxLayout(both);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        // The caption is created empty, and `bind_search_lists` writes the company's title for the
        // mark into it.
        g.place(widgets::caption_label(panel, title, QString()), both, 2);
    }
    // The empty widget fills the second half of the pair, since this box has no opposite.
    g.place_pair(widgets::check_box(panel, "without_money", u"اسناد بدون مبلغ"_s), new QWidget(panel));
    g.finish();
    // These boxes hold the name and code of the buyer and item last picked. `search` filters by
    // the codes in them, and the names serve to check the text left in the two lists.
    for (const char* hidden : {"mperson_code1", "mperson_name1", "mpart_code", "mpart_name"})
        widgets::text_box(panel, hidden, 0, true);

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(page, "m_calc", u"محاسبه"_s);
    // The frame's clear button, shown here where the search uses it.
    QPushButton* undo = button("m_undo");
    undo->setParent(page);
    // `setParent` hides a widget even when it was visible before, so the button would stay missing
    // without this call.
    undo->show();
    auto* invoices = widgets::push_button(page, "SSCommand1", u"صدور فاكتور فروش"_s);
    auto* requests = widgets::push_button(page, "SSCommand18", u"صدور درخواست کالا در انبارداري"_s);
    auto* print_listed = widgets::push_button(page, "SSCommand16", u"چاپ سريالي پيش فاکتورهاي فروش"_s);
    for (QPushButton* b : {calc, undo, invoices, requests, print_listed}) buttons->addWidget(b);
    // Only a user who may change sales documents converts the listed pro-formas.
    for (QPushButton* b : {invoices, requests}) b->setEnabled(session().has_right(n("MENU_SALE_UPDATEABLE")));
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // `search` and both conversions can throw a `refusal`, and Qt does not support exceptions
    // leaving a slot. Each handler therefore runs inside `guarded`, and a new button's handler
    // belongs there too.
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { guarded(n("m_undo"), [this] { clear_search(); }); });
    connect(invoices, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand1"), [this] { convert_listed_to_invoices(); }); });
    connect(requests, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand18"), [this] { convert_listed_to_goods_requests(); }); });
    connect(print_listed, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand16"), [this] { print_listed_proformas(); }); });
    return page;
}

// Needs both tabs built and the entry form's own agent, warehouse and centre lists filled, because
// it copies their rows and captions the result grid. It is a one-time step: a second call would
// append the automation users again and connect the `chosen` handlers twice.
void sale_sanad_pish::bind_search_lists() {
    // Buyer and item: a name picked from the list; its code goes to the hidden code box.
    const std::tuple<const char*, const char*, const char*> named[] = {
        {"person_list1", "mperson_name1", "mperson_code1"}, {"part_list1", "mpart_name", "mpart_code"}};
    for (const auto& [list, name_box, code_box] : named) {
        widgets::lookup_combo* p = pick(list);
        // Both lists are read again on opening when their table's stamp moved.
        if (n(list) == u"person_list1"_s) {
            bind_lookup(p, lookups_, session(), n("list_file_person"),
                        lookup_view{.columns = {document_column(n("serial"), u"سريال"_s, {}, 70),
                                                document_column(n("no_person"), {}, {}, 0, false),
                                                document_column(n("name"), u"نام"_s, {}, 220)}});
        } else {
            bind_lookup(p, lookups_, session(), n("sale_part_list"),
                        lookup_view{.columns = {document_column(n("number"), u"كد كالا"_s, {}, 100),
                                                document_column(n("name"), u"نام"_s, {}, 220)}});
            // The list shows the item's name while `value()` gives its number, and that number is
            // what goes into `mpart_code` and on to the filter.
            p->set_display_column(n("name"));
            p->set_value_column(n("number"));
        }
        filter_by_words_on_f9(p, n("name"));
        p->setCurrentIndex(-1);
        // The handler outlives the loop. What it captures are the combo pointer and pointers to
        // string literals, which stay valid; a reference to a loop variable would not.
        connect(p, &widgets::lookup_combo::chosen, this, [this, p, name_box, code_box](int) {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
        });
        // The first function supplies the name last picked and the second empties both boxes. Name
        // and code have to change together, or `search` could filter by the code of a buyer or
        // item that the list no longer shows.
        require_last_choice(
            p, this, [this, name_box] { return box(name_box)->text(); },
            [this, name_box, code_box] {
                box(name_box)->clear();
                box(code_box)->clear();
            },
            {});
    }
    // The agents (already confined to the user's own agent), the warehouse, the centre (confined
    // to the user's centre) and the two item properties: the typed text must be a listed entry.
    auto copy_list = [](widgets::lookup_combo* from, widgets::lookup_combo* to, const QString& only_code,
                        std::vector<widgets::grid_column> columns) {
        to->set_columns(std::move(columns));
        to->set_display_column(from->display_column());
        to->set_value_column(from->value_column());
        db::row_set rows = from->rows();
        // An empty code copies the whole list. Otherwise the rows whose value equals the code
        // exactly are kept: with the code "3", a row "3" stays and a row "30" goes. If no row
        // matches, the list ends up empty. The caller passes the code already trimmed.
        if (!only_code.isEmpty()) {
            std::vector<QVector<QVariant>> kept;
            const int at = rows.column_index(from->value_column());
            for (int i = 0; i < rows.record_count(); ++i)
                if (rows.value_at(i, at).toString().trimmed() == only_code) kept.push_back(rows.row_at(i));
            rows = rows.with_rows(std::move(kept));
        }
        to->set_rows(rows);
        // Nothing is chosen at the start, so a copied list does not filter until the user picks an
        // entry.
        to->setCurrentIndex(-1);
    };
    // The four agent filters offer the same people, all copied from the entry form's first agent
    // list.
    for (const char* agent : {"person_sale_list1", "person_sale_list21", "person_sale_list31", "person_sale_list41"})
        copy_list(pick("person_sale_list"), pick(agent), {},
                  {document_column(n("serial"), u"سريال"_s, {}, 70), document_column(n("no_person"), {}, {}, 0, false),
                   document_column(n("name"), u"نام"_s, {}, 220)});
    copy_list(
        pick("stock_list"), pick("stock_list1"), {},
        {document_column(n("serial"), u"كد انبار"_s, {}, 70), document_column(n("name"), u"نام انبار"_s, {}, 200)});
    // For a user confined to a centre the list shrinks to that centre but is still not
    // preselected. The user has to pick it once, since `search` refuses a blank centre in that
    // case.
    copy_list(pick("center_list"), pick("center_list2"), restrictions().centre.trimmed(),
              {document_column(n("center_code"), u"مركز"_s, {}, 70),
               document_column(n("center_name"), u"نام مركز"_s, {}, 200)});
    // Fills in the captions that were left blank when the tabs were built: the titles of the two
    // control marks and the headings of the two item property columns.
    const sale_settings settings = load_sale_settings(*session().conn, session().company);
    findChild<QLabel*>(n("mtitle_red"))->setText(settings.sale.title_red);
    findChild<QLabel*>(n("mtitle_green"))->setText(settings.sale.title_green);
    result_lines_->set_caption(n("dish"), settings.stock.dish_name);
    result_lines_->set_caption(n("dish_serial"), settings.stock.dish_name2);
    // Each list is tied to its kind number and its settings title: `dish_list1` goes with 94 and
    // `dish_name`, `dish_list2` with 93 and `dish_name2`. A mix-up would offer one property's
    // texts under the other's tip.
    const std::tuple<const char*, int, QString> properties[] = {{"dish_list1", 94, settings.stock.dish_name},
                                                                {"dish_list2", 93, settings.stock.dish_name2}};
    for (const auto& [list, kind, tip] : properties) {
        widgets::lookup_combo* p = pick(list);
        p->set_columns({document_column(n("explain"), u"نام"_s, {}, 160)});
        // No value column is set, because the text itself is the filter: `search` reads
        // `currentText()` of these two lists and not a code.
        p->set_display_column(n("explain"));
        std::vector<QVector<QVariant>> rows;
        QStringList texts = masterdata::lists::coded_list_texts(*session().conn, kind, session().company);
        texts.sort();
        for (const QString& t : texts) rows.push_back({t.trimmed()});
        p->set_rows(db::row_set({n("explain")}, std::move(rows)));
        p->setCurrentIndex(-1);
        p->setToolTip(tip);
    }
    // The buyer and item lists are left out because `require_last_choice` already checks them
    // against their hidden boxes.
    for (const char* list : {"person_sale_list1", "person_sale_list21", "person_sale_list31", "person_sale_list41",
                             "stock_list1", "center_list2", "dish_list1", "dish_list2"})
        require_in_list(pick(list), this);
    auto* users = findChild<QComboBox*>(n("list_carbar_auto"));
    users->addItems(request_automation_users(*session().conn, session().company));
    // Adding items to an empty combo box makes the first one current and shows it. Clearing the
    // text keeps that first user from becoming a filter nobody chose.
    users->setEditText(QString());
    require_in_list(users, this);
}

// Besides the filters this empties the result list, so afterwards the conversions and the serial
// print have nothing to work on until the next search.
void sale_sanad_pish::clear_search() {
    for (const char* list : {"dish_list1", "dish_list2", "stock_list1", "person_list1", "part_list1",
                             "person_sale_list1", "person_sale_list21", "person_sale_list31", "person_sale_list41"}) {
        widgets::lookup_combo* p = pick(list);
        // Position and text are both dropped because `search` looks at both when it decides
        // whether a list filters.
        p->setCurrentIndex(-1);
        p->setEditText(QString());
    }
    // Clearing the text is enough here, since `search` reads only the text of this box.
    findChild<QComboBox*>(n("list_carbar_auto"))->setEditText(QString());
    // The hidden name and code boxes are cleared along with the visible ones, so no earlier buyer
    // or item is left behind the emptied lists.
    for (const char* b : {"mrequest1",     "mfactor1",      "mserial1",    "mserial2",    "mquantity1",    "mquantity2",
                          "mfee1",         "mfee2",         "mamount1",    "mamount2",    "mdollar1",      "mdollar2",
                          "mtakhfif1",     "mtakhfif2",     "mtakhfif_s1", "mtakhfif_s2", "mdescription1", "mattach1",
                          "mperson_code1", "mperson_name1", "mpart_code",  "mpart_name"})
        box(b)->clear();
    for (const char* d : {"mdate1", "mdate2"}) findChild<widgets::jalali_date_edit*>(n(d))->set_date_text(QString());
    // The sales centre and the build-serial range stay for the next search.
    for (QCheckBox* c : findChild<QWidget*>(n("SSPanel1"))->findChildren<QCheckBox*>()) c->setChecked(false);
    // A row change in `results_` calls `show_result_lines`. Both grids are emptied inside
    // `quietly` so that this does not run while they are half cleared.
    quietly([&] {
        results_->clear_rows();
        result_lines_->clear_rows();
    });
}

QWidget* sale_sanad_pish::build_list_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    using documents::document_column;
    // Both lists stand in the order of their design, the first column at the reading edge.
    results_ = make_list_grid(page, n("SSDBGrid4"),
                              {document_column(n("attach"), QStringLiteral("ملاحظات"), {}, 200),
                               document_column(n("center_name"), QStringLiteral("مرکز فروش"), {}, 120),
                               document_column(n("stock_name"), QStringLiteral("نام انبار"), {}, 120),
                               document_column(n("person_sale_name"), QStringLiteral("نماينده فروش"), {}, 160),
                               document_column(n("person_name"), QStringLiteral("خريدار"), {}, 200),
                               document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                               document_column(n("serial"), QStringLiteral("سريال"), {}, 70)});
    // The columns `dish` and `dish_serial` get no caption here; `bind_search_lists` sets them from
    // the company's settings.
    result_lines_ = make_list_grid(page, n("SSDBGrid5"),
                                   {document_column(n("takhfif"), QStringLiteral("تخفيف")),
                                    document_column(n("takhfif_s"), QStringLiteral("تخفيف شرکتي")),
                                    document_column(n("amount"), QStringLiteral("مبلغ"), {}, 110),
                                    document_column(n("fee"), QStringLiteral("في")),
                                    document_column(n("quantity"), QStringLiteral("تعداد")),
                                    document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 200),
                                    document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                                    document_column(n("dish"), {}, {}, 90),
                                    document_column(n("dish_serial"), {}, {}, 90),
                                    document_column(n("radif"), QStringLiteral("رديف"), {}, 50),
                                    document_column(n("expire_date"), QStringLiteral("تاريخ اعتبار")),
                                    document_column(n("tolid_date"), QStringLiteral("تاريخ توليد")),
                                    document_column(n("lot_number"), QStringLiteral("شماره سريال"))});
    connect(results_, &widgets::data_grid::row_column_changed, this,
            [this](int, const QString&) { guarded(n("SSDBGrid4"), [this] { show_result_lines(); }); });
    v->addWidget(results_, 2);
    v->addWidget(result_lines_, 1);
    // A save or a delete queries the list again while it holds rows.
    use_search_results(results_, n("serial"), [this] { search(); });
    return page;
}

// Gathers the filters from the search tab, reads the matching pro-formas and shows the lines of
// the first one. The two refusals come before `begin_busy`, so they leave the pointer as it was.
void sale_sanad_pish::search() {
    if (!restrictions().centre.trimmed().isEmpty() && pick("center_list2")->currentText().trimmed().isEmpty())
        throw refusal(u" مركز مشخص نشده است ..... مركز بايد مشخص گردد "_s, n("center_list2"));
    if (!restrictions().marketer.trimmed().isEmpty() && pick("person_sale_list1")->currentText().trimmed().isEmpty())
        throw refusal(u" نام نماينده فروش مشخص نشده است ..... بازارياب بايد مشخص گردد "_s, n("person_sale_list1"));
    // The busy pointer while the list is read, the plain one again however the read ends.
    begin_busy();
    struct plain_pointer {
        ~plain_pointer() { end_busy(); }
    } busy;
    proforma_search_filter f;
    auto text = [this](const char* name) { return box(name)->text().trimmed(); };
    // Gives the code of the chosen entry, or an empty string when the text is blank or no row is
    // selected. Both tests count: a blanked text may still have a position, and a typed text may
    // have none.
    auto code = [this](const char* name) {
        widgets::lookup_combo* p = pick(name);
        if (p->currentText().trimmed().isEmpty() || p->position() < 0) return QString();
        return p->value().toString().trimmed();
    };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = findChild<widgets::jalali_date_edit*>(n("mdate1"))->date_text();
    f.date_to = findChild<widgets::jalali_date_edit*>(n("mdate2"))->date_text();
    // The hidden code counts only while the list shows a text, so a code kept from an earlier pick
    // does not filter once the user has emptied the list.
    if (!pick("person_list1")->currentText().trimmed().isEmpty()) f.person = text("mperson_code1");
    if (!pick("part_list1")->currentText().trimmed().isEmpty()) f.part = text("mpart_code");
    const char* agents[] = {"person_sale_list1", "person_sale_list21", "person_sale_list31", "person_sale_list41"};
    for (int k = 0; k < 4; ++k) f.agents[k] = code(agents[k]);
    f.stock = code("stock_list1");
    f.center = code("center_list2");
    // The bounds go on as the trimmed text of the boxes; nothing is parsed or put in order here.
    f.quantity_from = text("mquantity1");
    f.quantity_to = text("mquantity2");
    f.fee_from = text("mfee1");
    f.fee_to = text("mfee2");
    f.amount_from = text("mamount1");
    f.amount_to = text("mamount2");
    f.dollar_from = text("mdollar1");
    f.dollar_to = text("mdollar2");
    f.takhfif_from = text("mtakhfif1");
    f.takhfif_to = text("mtakhfif2");
    f.takhfif_s_from = text("mtakhfif_s1");
    f.takhfif_s_to = text("mtakhfif_s2");
    f.lot_from = text("mlot1");
    f.lot_to = text("mlot2");
    f.description = text("mdescription1");
    f.attach = text("mattach1");
    f.factor = text("mfactor1");
    f.request = text("mrequest1");
    f.dish = pick("dish_list1")->currentText().trimmed();
    f.dish_serial = pick("dish_list2")->currentText().trimmed();
    f.auto_user = findChild<QComboBox*>(n("list_carbar_auto"))->currentText().trimmed();
    f.without_money = check("without_money")->isChecked();
    // The order of the names matters: the first box means true and the second false. With
    // `check_unfinal` ticked, `f.final` is false; with neither ticked it stays empty and finality
    // is not filtered.
    f.final = pair_value(this, "check_final", "check_unfinal");
    f.batel = pair_value(this, "check_batel", "check_unbatel");
    f.control_red = pair_value(this, "check_control_red", "check_uncontrol_red");
    f.control_green = pair_value(this, "check_control_green", "check_uncontrol_green");
    f.invoice_issued = pair_value(this, "mpish_factor1", "mpish_factor2");
    f.goods_request_issued = pair_value(this, "mrequest_stock1", "mrequest_stock2");
    f.purchase_request_issued = pair_value(this, "mrequest_kharid1", "mrequest_kharid2");
    const db::row_set rows = sale_list_sanad_distinct(*session().conn, session().company, restrictions(), f);
    // The old lines go in the same step as the new list arrives. When nothing is found, the return
    // below thus leaves no lines of a pro-forma that is no longer listed.
    quietly([&] {
        results_->fill(rows);
        result_lines_->clear_rows();
    });
    if (rows.empty()) return;
    results_->set_current(0, n("serial"));
    // Called directly so that the first pro-forma's lines appear whether or not `set_current`
    // reports a row change.
    show_result_lines();
}

void sale_sanad_pish::show_result_lines() {
    const int row = results_->current_row();
    // Zero stands for no pro-forma. It results from having no current row and also from a cell
    // that is blank or not a number, because `toLongLong` then returns 0. In both cases the lines
    // are cleared.
    const qint64 serial = row < 0 ? 0 : results_->text(row, n("serial")).trimmed().toLongLong();
    quietly([&] {
        if (serial == 0)
            result_lines_->clear_rows();
        else
            result_lines_->fill(proforma_search_lines(*session().conn, session().company, serial));
    });
}

// Returns a copy in list order. Callers load pro-formas into the screen while working through it,
// and a change to the grid meanwhile does not disturb their loop.
std::vector<qint64> sale_sanad_pish::listed_serials() const {
    std::vector<qint64> out;
    for (int r = 0; r < results_->row_count(); ++r) out.push_back(results_->text(r, n("serial")).trimmed().toLongLong());
    return out;
}

// Works on every listed pro-forma, not just the current row. The button depends on
// `MENU_SALE_UPDATEABLE`; the right to the invoice form is a second condition, checked at the
// click.
void sale_sanad_pish::convert_listed_to_invoices() {
    if (!session().has_right(n("MENU_SALE_SANAD"))) {
        active_prompts().message(this,
                                 QStringLiteral(" جهت صدور فاکتور فروش بايد دسترسي به فرم فاکتور فروش داشته باشيد "));
        return;
    }
    const std::vector<qint64> serials = listed_serials();
    if (serials.empty()) {
        active_prompts().message(this, proforma_texts::no_data);
        return;
    }
    const proforma_conversion_outcome out = store().convert_to_invoices(
        serials, {}, [this](const QString& q) { return active_prompts().yes_no(this, q); });
    // A refusal is tested first and thrown on to `guarded`. An outcome with neither a refusal nor
    // an invoice ends without a message, and the screen stays as it is.
    if (out.refused) throw *out.refused;
    if (out.invoices.empty()) return;
    // `back()` needs a non-empty vector, which the check above ensures. The last converted
    // pro-forma is loaded into the screen, while the list returns to its first row.
    show_serial(serials.back());
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
    active_prompts().notice(this, QStringLiteral(" فاكتور فروش صادر گرديد "));
}

void sale_sanad_pish::convert_listed_to_goods_requests() {
    const std::vector<qint64> serials = listed_serials();
    if (serials.empty()) {
        active_prompts().message(this, proforma_texts::no_data);
        return;
    }
    // The batch object is a temporary that lives until this statement ends, which covers the
    // questions asked through the callback. Only the returned outcome is used afterwards.
    const proforma_goods_outcome out = sale_proforma_batch(sale_invoice_context::from(session()))
                                           .convert_to_goods_requests(serials, [this](const QString& q) {
                                               return active_prompts().yes_no(this, q);
                                           });
    // Handled in the same order as for invoices: a refusal is thrown, no requests means a silent
    // return, and the notice appears only when at least one request was issued.
    if (out.refused) throw *out.refused;
    if (out.requests.empty()) return;
    show_serial(serials.back());
    if (results_->row_count() > 0) results_->set_current(0, n("serial"));
    active_prompts().notice(this, proforma_texts::goods_request_issued);
}

}  // namespace sales

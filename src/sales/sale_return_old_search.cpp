// The return screen's search and list tabs: the filters, the list of found return lines with its
// sums, which the navigation walks while it has rows.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>
#include <tuple>

#include "documents/document_screen.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "reports/report_lists.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_return_old.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_settings.h"

namespace sales {

// Builds the two tabs of the return screen that find sale returns and runs the search between
// them. The search tab creates its controls under fixed names, and those names are the only link
// to the code that later reads or clears them. A search gathers the controls into one filter
// record, queries the returns, fills the grid of the list tab and totals it in a strip below. That
// grid is shared state: the receipts button, the repeated search and the clear all look at its
// rows. The list tab therefore has to be built before a search can run.
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;

// Latin-1 is enough here because only control, column and right names in plain ASCII pass through.
// Persian captions must go through QStringLiteral or fromUtf8 instead, or they would turn into
// wrong letters.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Ticking one box of a pair unticks the other; neither ticked filters nothing.
void pair_up(QCheckBox* a, QCheckBox* b) {
    // The signal is clicked, which Qt emits for the user's action but not for setChecked, so
    // unticking the partner does not call back into this pair. Unticking a box leaves the other
    // alone, which is how both can be off.
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

}  // namespace

// Controls are created first and looked up by name afterwards through pick, check and box, so a
// lookup must stay below the line that creates its control. The counter row hands out the rows of
// the outer grid: one for each range, then one for each nested layout.
QWidget* sale_return_old::build_search_tab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    int row = 0;
    // A range of serials (number keys), of any text, of dates, or of whole numbers typed plain and
    // shown grouped by thousands (`edit` and `shown` their lengths while typed and once left).
    enum class kind { serials, texts, dates, whole };
    // Adds one grid row: caption, lower box, copy button, upper box. With a label name the caption
    // becomes a named label, used where the caption may come from the company's settings; without
    // one it is a plain QLabel.
    auto range = [&](const QString& caption, const char* from, const char* to, const char* copy, kind k,
                     const char* label = nullptr, int edit = 0, int shown = 0) {
        auto make = [&](const char* name) {
            // The cast gives this branch the same return type as the others; a lambda with a
            // deduced return type does not compile when its returns differ.
            if (k == kind::dates) return static_cast<QLineEdit*>(checked_date_box(page, name));
            QLineEdit* e = widgets::text_box(page, name, k == kind::texts ? 50 : 15);
            if (k == kind::serials) filter_number_keys(e);
            if (k == kind::texts) new text_range_box(e);
            if (k == kind::whole) new whole_range_box(e, edit, shown);
            return e;
        };
        QLineEdit* a = make(from);
        QLineEdit* b = make(to);
        auto* copy_button = widgets::push_button(page, copy, QStringLiteral("تا"));
        // Copies the lower bound over the upper one, so a search for the single serial 120 needs
        // it typed once. The pointers are captured by value because the locals are gone by the
        // time the button is clicked.
        connect(copy_button, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
        g->addWidget(label ? widgets::caption_label(page, label, caption) : new QLabel(caption, page), row, 0);
        g->addWidget(a, row, 1);
        g->addWidget(copy_button, row, 2);
        g->addWidget(b, row, 3);
        ++row;
    };
    // The names given here are repeated in read_search_filters and in clear_search. A renamed box
    // has to be changed in all three places.
    range(QStringLiteral("از  سريال"), "mserial1", "mserial2", "SSCommand9", kind::serials);
    range(QStringLiteral("از  فاكتور"), "mfactor1", "mfactor2", "SSCommand11", kind::texts);
    range(QStringLiteral("از تاريخ"), "mdate1", "mdate2", "SSCommand10", kind::dates);
    range(QStringLiteral("از تعداد"), "mquantity1", "mquantity2", "SSCommand12", kind::whole, nullptr, 9, 15);
    range(QStringLiteral("از في"), "mfee1", "mfee2", "SSCommand8", kind::whole, nullptr, 9, 11);
    // The two lengths differ by the thousands separators: 15 digits grouped by three take four
    // separators, hence 19, and the 9 digits of a fee take two, hence 11.
    range(QStringLiteral("از مبلغ"), "mamount1", "mamount2", "SSCommand13", kind::whole, nullptr, 15, 19);
    range(QStringLiteral("از مبلغ ارزي"), "mdollar1", "mdollar2", "SSCommand1", kind::whole, nullptr, 9, 11);
    // The supplementary fields under the company's captions (the built-in ones where it names none).
    const sale_settings all_settings = load_sale_settings(*session().conn, session().company);
    // A reference into all_settings, not a copy, so all_settings has to stay alive as long as this
    // is used.
    const sale_setup& settings = all_settings.sale;
    // Trimming serves only the test for blank: a setting of spaces counts as unnamed, while a real
    // caption is returned with its spaces as stored.
    auto named = [](const QString& setting, const QString& design) {
        return setting.trimmed().isEmpty() ? design : setting;
    };
    // The container serial, under the stock settings' caption; any text.
    range(named(all_settings.stock.dish_name2, QStringLiteral("سريال ظرف")), "mdish1", "mdish2", "SSCommand6", kind::texts,
          "Label43");
    range(named(settings.takmil8, QStringLiteral("از تاريخ تسويه")), "mdate_pool1", "mdate_pool2", "SSCommand14",
          kind::dates, "mtakmil81");
    auto* extra = new QGridLayout;
    place_supplementary(page, extra, true);
    g->addLayout(extra, row++, 0, 1, 4);
    // The look-ups and texts two to a row.
    auto* lists = new QGridLayout;
    g->addLayout(lists, row++, 0, 1, 4);
    int placed = 0;
    // Each entry takes two columns, label then control, and placed counts the entries. The fourth
    // entry has placed = 3, so it lands in row 3 / 2 = 1, with its label in column 2 and its
    // control in column 3.
    auto place_labelled = [&](QWidget* label, QWidget* w) {
        lists->addWidget(label, placed / 2, (placed % 2) * 2);
        lists->addWidget(w, placed / 2, (placed % 2) * 2 + 1);
        ++placed;
    };
    auto place = [&](const QString& caption, QWidget* w) { place_labelled(new QLabel(caption, page), w); };
    // Most of these look-ups are created without columns or rows here; the loop over the bound
    // table further down fills them by name.
    place(QStringLiteral("خريدار"), widgets::lookup_box(page, "person_list1", lookup_min_width));
    // The sales agents have their own query, so this box is set up on the spot and is absent from
    // the bound table.
    widgets::lookup_combo* agents = widgets::lookup_box(page, "person_sale_list1", lookup_min_width);
    place(QStringLiteral("نماينده فروش"), agents);
    agents->set_columns({documents::document_column(n("serial"), QStringLiteral("سريال"), {}, 70),
                         documents::document_column(n("no_person"), {}, {}, 0, false),
                         documents::document_column(n("name"), QStringLiteral("نام"), {}, 220)});
    agents->set_display_column(n("name"));
    // The box shows the name but its value is the serial, and that serial is what
    // read_search_filters passes on as the agent.
    agents->set_value_column(n("serial"));
    guarded(n("person_sale_list1"), [&] { agents->set_rows(sale_agent_list(*session().conn, session().company, QString())); });
    require_in_list(agents, this);
    // Done after the rows are in, so the box starts with nothing picked and blank text, which
    // read_search_filters turns into an empty filter.
    agents->setCurrentIndex(-1);
    place(QStringLiteral("انبار كالا"), widgets::lookup_box(page, "stock_list1", lookup_min_width));
    place(QStringLiteral("مركز فروش"), widgets::lookup_box(page, "center_list2", lookup_min_width));
    place(QStringLiteral("نام كالا"), widgets::lookup_box(page, "part_list1", lookup_min_width));
    auto* part = widgets::text_box(page, "mpart1", 20);
    // The code pattern starts as "%" and not as blank; clear_search puts back the same value, so
    // the two must stay alike.
    part->setText(QStringLiteral("%"));
    place(QStringLiteral("كد كالا"), part);
    place(QStringLiteral("پروژه"), widgets::lookup_box(page, "projeh_list1", lookup_min_width));
    place(QStringLiteral("مركز هزينه"), widgets::lookup_box(page, "center_list3", lookup_min_width));
    // Goes to place_labelled directly because the label needs a name of its own and its caption
    // may come from the settings.
    place_labelled(
        widgets::caption_label(page, "Label6", named(all_settings.stock.dish_name, QStringLiteral("نوع ظرف"))),
        widgets::lookup_box(page, "dish_list1", lookup_min_width));
    place(QStringLiteral("ملاحظات"), widgets::text_box(page, "mattach1", 50));
    place(QStringLiteral("توضيحات"), widgets::text_box(page, "mdescription1", 50));
    // The picked item's name and code, kept for the search.
    for (const char* hidden : {"mpart_name", "mpart_code"})
        lists->addWidget(widgets::text_box(page, hidden, 0, true), 0, 4);
    // Pairs each box with the kind of list it shows; both centre boxes draw on the same kind. Each
    // box named here needs an entry in views below, because views.at throws std::out_of_range for
    // a missing key.
    const std::pair<const char*, const char*> bound[] = {{"person_list1", "list_file_person"},
                                                         {"stock_list1", "list_stock"},
                                                         {"center_list2", "list_center"},
                                                         {"part_list1", "sale_part_list"},
                                                         {"projeh_list1", "list_projeh"},
                                                         {"center_list3", "list_center"}};
    // Each picker lists its kind's rows under the search's own columns; the item picker the items
    // that may be sold (the kind holds only those), by name.
    const auto centres = std::vector{document_column(n("center_code"), QStringLiteral("مركز"), {}, 70),
                                     document_column(n("center_name"), QStringLiteral("نام"), {}, 200)};
    // Keyed by box and not by kind, so two boxes of one kind could differ in columns. The two
    // centre boxes happen to share theirs through centres.
    const std::map<QString, lookup_view> views = {
        {n("person_list1"),
         {.columns = {document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                      document_column(n("no_person"), {}, {}, 0, false),
                      document_column(n("name"), QStringLiteral("نام"), {}, 220)}}},
        {n("part_list1"),
         {.columns = {document_column(n("number"), QStringLiteral("كد كالا"), {}, 100),
                      document_column(n("name"), QStringLiteral("نام"), {}, 220)},
          .order_by = n("name"),
          .trimmed = {n("name")}}},
        {n("stock_list1"),
         {.columns = {document_column(n("serial"), QStringLiteral("كد انبار"), {}, 60),
                      document_column(n("name"), QStringLiteral("نام انبار"), {}, 180)},
          .trimmed = {n("name")}}},
        {n("projeh_list1"),
         {.columns = {document_column(n("projeh_code"), QStringLiteral("پروژه"), {}, 70),
                      document_column(n("projeh_name"), QStringLiteral("نام"), {}, 200)}}},
        {n("center_list2"), {.columns = centres}},
        {n("center_list3"), {.columns = centres}}};
    for (const auto& [p, kind] : bound) {
        // Binding comes first in the loop: the display column, the list check and the unpicking
        // that follow all act on the bound box.
        bind_lookup(pick(p), lookups_, session(), n(kind), views.at(n(p)));
        if (QLatin1String(p) == QLatin1String("part_list1"))
            pick(p)->set_display_column(n("name"));  // the box names the item; its code is kept apart
        // The buyer passes only as the name last picked (below); the other boxes as a listed row.
        if (QLatin1String(p) != QLatin1String("person_list1")) require_in_list(pick(p), this);
        pick(p)->setCurrentIndex(-1);
    }
    widgets::lookup_combo* buyers = pick("person_list1");
    // Remembers the buyer's name at the moment of picking, trimmed. This stored name is what the
    // check set up next compares with, so only a pick, not typing, makes a name acceptable.
    connect(buyers, &widgets::lookup_combo::chosen, this,
            [buyers](int) { set_last_choice(buyers, buyers->currentText().trimmed()); });
    // The two lambdas give the check its access to the remembered name: one reads it, the other
    // resets it to blank.
    require_last_choice(
        buyers, this, [buyers] { return last_choice(buyers); }, [buyers] { set_last_choice(buyers, QString()); }, {});
    filter_by_words_on_f9(pick("person_list1"), n("name"));
    filter_by_words_on_f9(pick("part_list1"), n("name"));
    // The box displays the item's name, so its code is copied to a hidden box at each pick.
    // read_search_filters takes the item from there and not from the look-up itself.
    connect(pick("part_list1"), &widgets::lookup_combo::chosen, this, [this](int) {
        widgets::lookup_combo* p = pick("part_list1");
        box("mpart_code")->setText(p->value(n("number")).toString().trimmed());
        box("mpart_name")->setText(p->value(n("name")).toString().trimmed());
    });
    // The container kinds of the company's coded list, by their text.
    {
        widgets::lookup_combo* dish = pick("dish_list1");
        // A single column serves as both text and key: the search filters by the container kind's
        // text, which is why the rows are trimmed here and the filter is trimmed again when read.
        dish->set_columns({document_column(n("explain"), QStringLiteral("نام"), {}, 160)});
        dish->set_display_column(n("explain"));
        guarded(n("dish_list1"), [&] {
            std::vector<QVector<QVariant>> rows;
            for (const QString& t : masterdata::lists::coded_list_texts(*session().conn, masterdata::coded_list_kind::first_attributes, session().company))
                rows.push_back({t.trimmed()});
            dish->set_rows(db::row_set({n("explain")}, std::move(rows)));
        });
        require_in_list(dish, this);
        dish->setCurrentIndex(-1);
    }

    auto* checks = new QGridLayout;
    // The order of this table matters: the first six pairs exclude each other, the last three do
    // not. A new exclusive pair must go among the first six, and the limit in the loop must grow
    // with it.
    const std::pair<std::pair<const char*, const char*>, std::pair<const char*, const char*>> pairs[] = {
        {{"only_final", "اسناد قطعي"}, {"only_unfinal", "اسناد غير قطعي"}},
        {{"batel", "باطل شده"}, {"un_batel", "باطل نشده"}},
        {{"mby_pass", "مرجوع سال جاري"}, {"mby_pass_old", "مرجوع سالهاي قبل"}},
        {{"rasmi", "فاکتور رسمي"}, {"not_rasmi", "فاکتور غير رسمي"}},
        {{"check_control_green", "كنترل شده"}, {"check_uncontrol_green", "كنترل نشده"}},
        {{"check_control_red", "كنترل شده"}, {"check_uncontrol_red", "كنترل نشده"}},
        {{"sanad_ok", "سند مالي صادر نشده"}, {"rasead_ok", "رسيد انبار صادر نشده"}},
        {{"ok_auto", "تاييد Auto"}, {"not_ok_auto", "عدم تاييد Auto"}},
        {{"not_pasokh_auto", "عدم پاسخ Auto"}, {"without_money", "اسناد بدون مبلغ"}}};
    int k = 0;
    for (const auto& [a, b] : pairs) {
        // These captions are plain char literals holding Persian text, so they are read as UTF-8;
        // the helper n would read them as Latin-1.
        QCheckBox* x = widgets::check_box(page, a.first, QString::fromUtf8(a.second));
        QCheckBox* y = widgets::check_box(page, b.first, QString::fromUtf8(b.second));
        // The vouchers-and-receipts pair at k = 6 may have both boxes ticked. The two pairs after
        // it hold the three referral boxes, which are tied together separately, and the
        // independent box for documents without amounts.
        if (k < 6) pair_up(x, y);
        // Two pairs to a row.
        checks->addWidget(x, k / 2, (k % 2) * 2);
        // For the fourth pair, k = 3: row 1, columns 2 and 3.
        checks->addWidget(y, k / 2, (k % 2) * 2 + 1);
        ++k;
    }
    // The two control marks' boxes read alike: each pair takes its mark's colour.
    for (const char* green : {"check_control_green", "check_uncontrol_green"})
        check(green)->setStyleSheet(QStringLiteral("color: darkgreen"));
    for (const char* red : {"check_control_red", "check_uncontrol_red"})
        check(red)->setStyleSheet(QStringLiteral("color: darkred"));
    // The three referral boxes: ticking one clears the other two.
    const QList<QCheckBox*> referral = {check("ok_auto"), check("not_ok_auto"), check("not_pasokh_auto")};
    // Works like pair_up but over three boxes, which sit in two different pairs of the table. Each
    // connection keeps its own copy of the list, and since setChecked does not emit clicked,
    // clearing the others sets off no further calls.
    for (QCheckBox* a : referral)
        connect(a, &QCheckBox::clicked, this, [a, referral](bool on) {
            if (!on) return;
            for (QCheckBox* b : referral)
                if (b != a) b->setChecked(false);
        });
    // The recipient of an answered referral: one of the company's active automation users.
    QStringList names;
    guarded(n("list_carbar_auto"), [&] { names = request_automation_users(*session().conn, session().company); });
    // Found again later by the name list_carbar_auto, as a plain QComboBox. The search uses its
    // current text, not its index.
    QComboBox* users = automation_user_box(page, this, names);
    // After nine pairs k is 9, so (9 + 1) / 2 = 5 is the first free row below rows 0 to 4.
    checks->addWidget(new QLabel(QStringLiteral("نام گيرنده"), page), (k + 1) / 2, 0);
    checks->addWidget(users, (k + 1) / 2, 1);
    g->addLayout(checks, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(page, "m_calc", QStringLiteral("محاسبه"));
    // run_search passes a failed query on as an exception, and guarded is the layer around it
    // here; search_again is the caller that handles the exception itself.
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    // The frame's clear button, shown here where the search uses it.
    QPushButton* undo = button("m_undo");
    // Qt hides a widget when its parent is changed, even if it was visible before, so the show
    // that follows is needed for the button to appear on this page.
    undo->setParent(page);
    undo->show();
    connect(undo, &QPushButton::clicked, this, [this] { guarded(n("m_undo"), [this] { clear_search(); }); });
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    add_batch_buttons(buttons);
    // Warehouse receipts for the listed returns.
    auto* receipts = widgets::push_button(page, "m_resead", QStringLiteral("صدور رسيد انبار"));
    // The conditions run from cheap to costly: the user's right, then the rows in memory, then the
    // database query. The first that fails throws a refusal with its own message, and the receipts
    // screen opens only when none did.
    connect(receipts, &QPushButton::clicked, this, [this] {
        guarded(n("m_resead"), [this] {
            const QString refused = QStringLiteral(" امکان صدور اسناد رسيد انبار وجود ندارد ");
            if (!session().has_right(n("MENU_SALE_SODOR_SANAD")))
                throw refusal(refused + QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            // The null test covers a click while the list tab has not been built. The rows counted
            // are those of the last search, so an unsearched or cleared list is refused as well.
            if (!results_ || results_->row_count() == 0) throw refusal(QStringLiteral(" سندي براي انتقال وجود ندارد "));
            if (reports::stocktaking_declared(*session().conn, session().company))
                throw refusal(
                    QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "));
            open_named_screen(this, n("sale_sodor_resead"), QStringLiteral("صدور رسيد انبار"));
        });
    });
    buttons->addWidget(receipts);
    buttons->addStretch(1);
    g->addLayout(buttons, row++, 0, 1, 4);
    g->setRowStretch(row, 1);
    return page;
}

// Creates the grid that run_search, place_search_totals, search_again and clear_search work on.
// Its column names are used as keys elsewhere: renaming amount, fee or quantity would detach the
// totals from their columns.
QWidget* sale_return_old::build_list_tab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    results_ = make_list_grid(
        page, n("SSDBGrid4"),
        {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 100),
         document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 80),
         document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
         document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,##0.0#"), 70),
         document_column(n("carton"), QStringLiteral("كارتن"), {}, 37),
         document_column(n("center_name"), QStringLiteral("نام مركز"), {}, 100),
         document_column(n("center"), QStringLiteral("مركز"), {}, 50),
         document_column(n("person_sale"), QStringLiteral("نماينده فروش"), {}, 100),
         document_column(n("person"), QStringLiteral("نام خريدار"), {}, 150),
         document_column(n("person_code"), QStringLiteral("كد خريدار"), {}, 40),
         document_column(n("station"), QStringLiteral("مركز فروش"), {}, 67),
         document_column(n("stock"), QStringLiteral("انبار"), {}, 100),
         document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 150),
         document_column(n("part"), QStringLiteral("كد كالا"), {}, 80),
         document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
         document_column(n("factor"), QStringLiteral("فاكتور"), {}, 80),
         document_column(n("serial"), QStringLiteral("سريال"), {}, 60),
         document_column(n("radif"), QStringLiteral("رديف"), {}, 40),
         // The kind, hidden: the batch receipts find the listed lines by it.
         document_column(n("no_sanad"), QString(), {}, 40)});
    results_->set_column_visible(n("no_sanad"), false);
    // Ticks that show or hide their columns; the warehouse shows at first, the others do not.
    auto* switches = new QHBoxLayout;
    // Each entry holds the tick's name, its caption, the column it governs and that column's
    // width. Tick and column names need not match: code_person governs person_code. The widths
    // repeat those of the grid above.
    const std::tuple<const char*, QString, const char*, int> shown_by[] = {
        {"carton", QStringLiteral("كارتن"), "carton", 37},
        {"station", QStringLiteral("مراكز فروش"), "station", 67},
        {"stock", QStringLiteral("انبار"), "stock", 100},
        {"code_person", QStringLiteral("كد خريدار"), "person_code", 40},
        {"person_sale", QStringLiteral("نماينده"), "person_sale", 100}};
    for (const auto& [name, caption, column, width] : shown_by) {
        QCheckBox* tick = widgets::check_box(page, name, caption);
        // Wrapping both sides in QLatin1String compares the letters; comparing the bare char
        // pointers would compare addresses.
        const bool at_first = QLatin1String(column) == QLatin1String("stock");
        // Set before the connection is made, so the handler does not run for it; the next line
        // therefore sets the column's visibility itself.
        tick->setChecked(at_first);
        results_->set_column_visible(n(column), at_first);
        // The column name and width are copied into the lambda because the loop's variables end
        // long before the tick is used. The signal is toggled, so a change made from code is
        // followed too.
        connect(tick, &QCheckBox::toggled, this, [this, c = n(column), w = width](bool on) {
            results_->set_column_visible(c, on);
            // A column shown again takes its design width, not the width the user may have dragged
            // it to before hiding it.
            if (on) results_->set_column_width(c, w);
        });
        switches->addWidget(tick);
    }
    switches->addStretch(1);
    v->addLayout(switches);
    v->addWidget(results_, 1);
    // The totals stand just below the list, each under its column; they follow the columns when the
    // user widens or moves them.
    auto* sums = new QWidget(page);
    // place_search_totals finds the strip by this name.
    sums->setObjectName(n("search_totals"));
    for (const char* s : {"sum_quantity11", "sum_fee11", "sum_amount11"}) widgets::caption_label(sums, s, QString());
    // The strip has no layout, since its labels are positioned by hand, so it has no height of its
    // own to offer. Without a fixed height the outer layout could squeeze it to nothing.
    sums->setFixedHeight(sums->findChild<QLabel*>(n("sum_amount11"))->sizeHint().height());
    v->addWidget(sums);
    // Both header signals are needed: widening one column shifts those after it, and moving a
    // column changes its position without changing its width.
    connect(results_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place_search_totals(); });
    connect(results_->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { place_search_totals(); });
    use_search_results(results_, n("serial"));
    // A listed return deleted meanwhile leaves the screen empty, whichever button reached it.
    set_gone_listed(gone_listed::all_clear);
    return page;
}

// Takes the state of the controls as it is now, with nothing cached between searches. Plain texts
// go in as typed; look-ups, the container kind and the referral recipient are trimmed.
return_search_filters sale_return_old::read_search_filters() {
    return_search_filters f;
    auto text = [this](const char* name) { return box(name)->text(); };
    // The text decides first: a box whose text was emptied yields no filter even if a value were
    // still held. Otherwise the value column is returned, such as the serial of the agent whose
    // name is shown.
    auto code = [this](const char* name) {
        widgets::lookup_combo* p = pick(name);
        return p->currentText().trimmed().isEmpty() ? QString() : p->value().toString().trimmed();
    };
    // Looks the box up by its date type, so it gives null for a name that belongs to an ordinary
    // text box.
    auto date = [this](const char* name) { return findChild<widgets::jalali_date_edit*>(n(name))->date_text(); };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.factor_from = text("mfactor1");
    f.factor_to = text("mfactor2");
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    f.quantity_from = text("mquantity1");
    f.quantity_to = text("mquantity2");
    f.amount_from = text("mamount1");
    f.amount_to = text("mamount2");
    f.person = code("person_list1");
    f.stock = code("stock_list1");
    f.center = code("center_list2");
    f.part_pattern = text("mpart1");
    f.attach = text("mattach1");
    f.description = text("mdescription1");
    // The hidden code box keeps the last picked item even after the look-up is emptied, and
    // clear_search does not touch it. This test on the visible text is what stops an old code from
    // filtering the next search.
    if (!pick("part_list1")->currentText().trimmed().isEmpty()) f.part = text("mpart_code");
    f.fee_from = text("mfee1");
    f.fee_to = text("mfee2");
    f.projeh = code("projeh_list1");
    f.cost_center = code("center_list3");
    // The container kind is filtered by its text, since its look-up has no separate code column.
    f.dish = pick("dish_list1")->currentText().trimmed();
    f.dish_from = text("mdish1");
    f.dish_to = text("mdish2");
    f.rasmi = check("rasmi")->isChecked();
    f.not_rasmi = check("not_rasmi")->isChecked();
    f.control_green = check("check_control_green")->isChecked();
    f.uncontrol_green = check("check_uncontrol_green")->isChecked();
    f.control_red = check("check_control_red")->isChecked();
    f.uncontrol_red = check("check_uncontrol_red")->isChecked();
    f.only_final = check("only_final")->isChecked();
    f.only_unfinal = check("only_unfinal")->isChecked();
    f.batel = check("batel")->isChecked();
    f.un_batel = check("un_batel")->isChecked();
    f.current_year = check("mby_pass")->isChecked();
    f.earlier_year = check("mby_pass_old")->isChecked();
    f.no_voucher = check("sanad_ok")->isChecked();
    f.no_receipt = check("rasead_ok")->isChecked();
    f.dollar_from = text("mdollar1");
    f.dollar_to = text("mdollar2");
    f.without_money = check("without_money")->isChecked();
    f.ok_auto = check("ok_auto")->isChecked();
    f.not_ok_auto = check("not_ok_auto")->isChecked();
    f.not_pasokh_auto = check("not_pasokh_auto")->isChecked();
    f.carbar_auto = findChild<QComboBox*>(n("list_carbar_auto"))->currentText().trimmed();
    f.agent = code("person_sale_list1");
    f.num_barnameh = text("mnum_barnameh1");
    f.num_distribute = text("mnum_distribute1");
    f.name_driver = text("mname_driver1");
    f.num_gomrok = text("mnum_gomrok1");
    f.car_driver = text("mcar_driver1");
    f.date_distribute = date("mdate_distribute1");
    f.date_pool_from = date("mdate_pool1");
    f.date_pool_to = date("mdate_pool2");
    return f;
}

// The query finishes before the grid is touched, so a failed query leaves the earlier list and its
// totals in place. The filters are read inside the same try, and the error goes on to the caller
// after the busy state is ended.
void sale_return_old::run_search() {
    begin_busy();
    db::row_set rows;
    try {
        rows = search_returns(*session().conn, session().company, read_search_filters());
    } catch (...) {
        end_busy();
        throw;
    }
    results_->fill(rows);
    // The lines carry their stored (negative) figures; the totals read as positive figures, the
    // price total being the average price of the listed lines: their amount over their quantity.
    core::quantity quantity;
    core::money amount;
    for (int r = 0; r < rows.record_count(); ++r) {
        // A quantity that cannot be read from the row, such as a null, counts as zero, and so does
        // an amount on the next line.
        quantity += core::quantity::from_db(rows.value_at(r, n("quantity"))).value_or(core::quantity());
        amount += core::money::from_db(rows.value_at(r, n("amount"))).value_or(core::money());
    }
    // The sign is turned once on the sum and not on each line, so lines of opposite sign still
    // offset each other. A sum that is already positive stays as it is.
    if (quantity < core::quantity()) quantity = -quantity;
    if (amount < core::money()) amount = -amount;
    // Weighted by quantity, not a mean of the listed prices: 2 pieces for 200 and 3 for 450 give
    // 650 / 5 = 130, where the mean of 100 and 150 would be 125. With a zero quantity, or a
    // division that gives no result, the price reads as zero.
    const core::money average =
        quantity.is_zero() ? core::money() : amount.divided_by(quantity).value_or(core::money());
    auto label = [this](const char* name) { return findChild<QLabel*>(n(name)); };
    // A figure that formats to blank is shown as 0, so a total never looks as if it were missing.
    auto shown = [](const QString& figure) { return figure.isEmpty() ? QStringLiteral("0") : figure; };
    // Uses the same pattern as the quantity column, so the total reads like the figures above it.
    label("sum_quantity11")->setText(shown(widgets::format_number(quantity.format(2, false), QStringLiteral("###,##0.0#"))));
    label("sum_fee11")->setText(shown(average.format(true)));
    label("sum_amount11")->setText(shown(amount.format(true)));
    // The list opens at its reading edge, the amount first; the tab stays where it is.
    if (!rows.empty()) results_->set_current(0, n("amount"));
    // Called here as well as from the header signals, so the totals are aligned after each
    // successful search even if no column was resized or moved.
    place_search_totals();
    end_busy();
}

void sale_return_old::place_search_totals() {
    auto* sums = findChild<QWidget*>(n("search_totals"));
    // The strip and the grid may not exist yet, in which case there is nothing to align.
    if (!sums || !results_) return;
    const std::pair<const char*, const char*> under[] = {
        {"sum_amount11", "amount"}, {"sum_fee11", "fee"}, {"sum_quantity11", "quantity"}};
    for (const auto& [label, column] : under) {
        auto* l = sums->findChild<QLabel*>(n(label));
        const int c = results_->column_index(n(column));
        // A label or column that is not found is passed over, and the other totals are still
        // placed.
        if (!l || c < 0) continue;
        // The column position is relative to the grid's viewport, while the label lives in the
        // strip, a sibling widget. Going through global coordinates converts one to the other: a
        // column at 300 in a viewport that starts 25 to the right of the strip gives x = 325.
        const QPoint at =
            sums->mapFromGlobal(results_->viewport()->mapToGlobal(QPoint(results_->columnViewportPosition(c), 0)));
        // Each label takes its column's width plus one pixel and the full height of the strip, so
        // a column 100 wide gets a label 101 wide.
        l->setGeometry(at.x(), 0, results_->columnWidth(c) + 1, sums->height());
    }
}

// Repeats the search only when the list has rows, so it never fills a list that was cleared or not
// yet searched. It uses the filters as they stand now, which may differ from those that produced
// the current rows.
void sale_return_old::search_again() {
    if (!results_ || results_->row_count() == 0) return;
    try {
        // Swallowing the error of a failed query leaves no busy state behind, because run_search
        // ends it before throwing again.
        run_search();
    } catch (...) {
        // The list is refreshed as a courtesy; a failure leaves it as it was.
    }
}

void sale_return_old::clear_search() {
    // The filters the clear names; the other boxes and ticks of the page keep their state.
    for (const char* c : {"rasmi", "not_rasmi", "ok_auto", "not_ok_auto", "without_money", "sanad_ok", "rasead_ok",
                          "only_final", "batel"})
        check(c)->setChecked(false);
    // Emptying the item look-up is enough to drop the item filter, although its code stays in the
    // hidden box: read_search_filters ignores that code while the look-up's text is blank.
    for (const char* p : {"center_list3", "dish_list1", "person_list1", "person_sale_list1", "stock_list1",
                          "part_list1", "center_list2", "projeh_list1"})
        pick(p)->setCurrentIndex(-1);
    findChild<QComboBox*>(n("list_carbar_auto"))->setCurrentIndex(-1);
    // The typed text is cleared along with the index because the search reads the box's text,
    // whether it was picked or typed.
    findChild<QComboBox*>(n("list_carbar_auto"))->setEditText(QString());
    for (const char* b : {"mdish1", "mdish2", "mserial1", "mserial2", "mfactor1", "mfactor2", "mquantity1", "mquantity2",
                          "mfee1", "mfee2", "mamount1", "mamount2", "mdollar1", "mdollar2", "mdescription1",
                          "mnum_gomrok1", "mnum_distribute1", "mcar_driver1", "mnum_barnameh1", "mname_driver1",
                          "mattach1"})
        box(b)->clear();
    // Set apart from the loop above because this box returns to its starting pattern and not to
    // blank.
    box("mpart1")->setText(QStringLiteral("%"));
    // The date boxes are emptied through clear_date of their own type, not through the clear used
    // for the text boxes.
    for (const char* d : {"mdate1", "mdate2", "mdate_pool1", "mdate_pool2", "mdate_distribute1"})
        findChild<widgets::jalali_date_edit*>(n(d))->clear_date();
    // The list holds no rows, so navigation covers every return again; its columns take the
    // user's saved layout again.
    results_->clear_rows();
    take_saved_grid_layout(session().layout_report_folder, results_, n("sale_return_old3.grd"));
}

}  // namespace sales

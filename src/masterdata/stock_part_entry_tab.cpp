/*
 * Builds the controls of the item screen's data-entry tab and wires the rules by which its
 * pickers, grids and buttons take values. The grids made with the tab must exist before their
 * drop-down lists are attached, and filling the pickers also touches the search tab's boxes, so
 * both tabs have to be built before that step. Pickers and their checks talk through two dynamic
 * properties: "accepts" selects the rule, and "mirror" holds the text last accepted. The code
 * builder and the name builder both work from the record as it stands on screen.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/lookup_views.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/stock_part.h"

#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/stock_part_controls.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/line_box.h"
#include "shell/screen_registry.h"

// The item screen's data-entry tab: its fields, pickers, satellite grids and their drop-downs.
namespace masterdata {

using namespace stock_part_controls;

// Most widget members have no initial value in the class, so nothing may read them before this has
// run. Widgets are created first, placed in frames next, and wired last, because the loops at the
// end take the finished pointers.
void stock_part::build_entry_tab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    mnumber_ = widgets::text_box(page, "mnumber", 20);
    mname_ = widgets::text_box(page, "mname", 100);
    miran_code_ = widgets::text_box(page, "miran_code", 20);
    mnagash_ = widgets::text_box(page, "mnagash", 20);
    // The role code is shown as stored and kept through every save: the box takes no typing, so
    // that nothing typed there is dropped without a word.
    mnagash_->setReadOnly(true);
    mbarcode_ = widgets::text_box(page, "mbarcode", 20);
    mbarcode_view_ = widgets::text_box(page, "mbarcode_view", 20);
    mbarcode_view_->setReadOnly(true);
    // The copy of the barcode shows in the barcode font, and only where that font is installed.
    const QFont barcode_font(QStringLiteral("IDAutomationHC39M Free Version"), mbarcode_view_->font().pointSize());
    if (barcode_font.exactMatch()) mbarcode_view_->setFont(barcode_font);
    // The box is created even where it stays hidden, so the handler that copies the barcode into
    // it needs no check for the font.
    mbarcode_view_->setVisible(barcode_font.exactMatch());
    // The code builder shows a picture alone, with its tip.
    auto* build = widgets::push_button(page, "build", QString());
    widgets::show_list_picture(build, {"ImageList1", 6});
    build->setToolTip(QStringLiteral("ساختن کد کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    auto* make_name = widgets::push_button(page, "SSCommand13", QStringLiteral("Make"));
    make_name->setToolTip(QStringLiteral("ساختن نام کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    mtabag_ = picker(page, "mtabag");
    mband_ = picker(page, "mband");
    mband1_ = picker(page, "mband1");
    mband2_ = picker(page, "mband2");
    mcountry_ = picker(page, "mcountry");
    munit_ = picker(page, "munit");
    munit1_ = picker(page, "munit1");
    munit2_ = picker(page, "munit2");
    mzarib1_ = widgets::text_box(page, "mzarib1");
    mzarib2_ = widgets::text_box(page, "mzarib2");
    mstandard_ = widgets::text_box(page, "mstandard");
    mprice_ = widgets::text_box(page, "mprice");
    marzesh_number_ = widgets::text_box(page, "marzesh_number");
    // This limits the number of characters and not the value: two digits reach 99 at most, and a
    // decimal or a sign would use up one of the two places.
    marzesh_number_->setMaxLength(2);
    mgardesh_ = widgets::text_box(page, "mgardesh");
    mgardesh_->setMaxLength(2);
    mdate_ = new widgets::jalali_date_edit(page);
    mdate_->setObjectName(QStringLiteral("mdate"));
    mactive_ = widgets::check_box(page, "mactive", QStringLiteral("كالاي فعال"));
    mkhadamat_ = widgets::check_box(page, "mkhadamat", QStringLiteral("خدمات"));
    marzesh_ = widgets::check_box(page, "marzesh", QStringLiteral("عدم تعلق ارزش افزوده"));
    f_product_ = widgets::check_box(page, "mactive_PRODUCT", QStringLiteral("محصول"));
    f_stock_ = widgets::check_box(page, "mACTIVE_STOCK", QStringLiteral("انبار"));
    f_amval_ = widgets::check_box(page, "mACTIVE_AMVAL", QStringLiteral("اموال"));
    f_kharid_ = widgets::check_box(page, "mACTIVE_KHARID", QStringLiteral("خريد"));
    f_sale_ = widgets::check_box(page, "mACTIVE_SALE", QStringLiteral("فروش"));
    f_mavad_ = widgets::check_box(page, "mACTIVE_MAVAD", QStringLiteral("مواد اوليه"));

    // The fields stand in frames: the item's identity, its class and groups, its units, its
    // figures, and its six use flags.
    auto framed = [page] {
        // The inner layout is installed on the frame, so every widget added to it is reparented
        // from the page to the frame. Returning both lets the caller fill the layout and then
        // place the frame in the page's grid.
        auto* f = new QFrame(page);
        f->setFrameShape(QFrame::StyledPanel);
        return std::pair{f, new QGridLayout(f)};
    };
    auto pair = [page](QGridLayout* in, int row, const QString& caption, QWidget* w, int col) {
        // A captioned field takes two columns, the caption in `col` and the widget in `col + 1`.
        // Pairs starting at columns 0 and 3 therefore leave column 2 free, which the code builder
        // and the barcode copy use, and column 5, which the name builder uses.
        in->addWidget(new QLabel(caption, page), row, col);
        in->addWidget(w, row, col + 1);
    };
    // The next free row of the page's six-column grid. Of two blocks standing side by side only
    // the second advances it: the class frame goes to row 1, columns 0 to 2, and the units frame
    // to row 1, columns 3 to 5, after which r is 2. A block inserted between such a pair must keep
    // to this.
    int r = 0;
    {
        auto [frame, in] = framed();
        pair(in, 0, QStringLiteral("كد كالا"), mnumber_, 0);
        in->addWidget(build, 0, 2);
        pair(in, 0, QStringLiteral("نام كالا"), mname_, 3);
        in->addWidget(make_name, 0, 5);
        pair(in, 1, QStringLiteral("شناسه کالا"), miran_code_, 0);
        pair(in, 1, QStringLiteral("کد نقش"), mnagash_, 3);
        grid->addWidget(frame, r++, 0, 1, 6);
    }
    {
        auto [frame, in] = framed();
        pair(in, 0, QStringLiteral("طبقه اصلي"), mtabag_, 0);
        pair(in, 1, QStringLiteral("گروه اصلي"), mband_, 0);
        pair(in, 2, QStringLiteral("گروه فرعي 1"), mband1_, 0);
        pair(in, 3, QStringLiteral("گروه فرعي 2"), mband2_, 0);
        pair(in, 4, QStringLiteral("كشور سازنده"), mcountry_, 0);
        grid->addWidget(frame, r, 0, 1, 3);
    }
    {
        auto [frame, in] = framed();
        pair(in, 0, QStringLiteral("واحد اصلي"), munit_, 0);
        pair(in, 1, QStringLiteral("واحد فرعي 1"), munit1_, 0);
        pair(in, 1, QStringLiteral("ضريب"), mzarib1_, 2);
        pair(in, 2, QStringLiteral("واحد فرعي 2"), munit2_, 0);
        pair(in, 2, QStringLiteral("ضريب"), mzarib2_, 2);
        // The neighbouring frame has five rows and this one three. The empty fourth row takes the
        // spare height, so the unit rows stay together at the top.
        in->setRowStretch(3, 1);
        grid->addWidget(frame, r++, 3, 1, 3);
    }
    {
        auto [frame, in] = framed();
        pair(in, 0, QStringLiteral("قيمت استاندارد "), mstandard_, 0);
        pair(in, 0, QStringLiteral("قيمت فروش "), mprice_, 3);
        pair(in, 1, QStringLiteral("باركد "), mbarcode_, 0);
        in->addWidget(mbarcode_view_, 1, 2);
        pair(in, 1, QStringLiteral("ارزش افزوده"), marzesh_number_, 3);
        pair(in, 2, QStringLiteral("دوره گردش"), mgardesh_, 0);
        pair(in, 2, QStringLiteral("تاريخ ايجاد"), mdate_, 3);
        grid->addWidget(frame, r++, 0, 1, 6);
    }
    {
        auto [frame, in] = framed();
        int col = 0;
        // The order of this list is the order on screen, from column 0 to column 5. The frame
        // spans four of the page's columns and leaves the last two for the three state boxes.
        for (QCheckBox* c : {f_product_, f_stock_, f_amval_, f_kharid_, f_sale_, f_mavad_}) in->addWidget(c, 0, col++);
        grid->addWidget(frame, r, 0, 1, 4);
        auto* checks = new QHBoxLayout;
        for (QCheckBox* c : {mactive_, mkhadamat_, marzesh_}) checks->addWidget(c);
        grid->addLayout(checks, r++, 4, 1, 2);
    }

    places_ = new widgets::data_grid(page);
    places_->setObjectName(QStringLiteral("SSDBGrid1"));
    // A row names its warehouse twice: `stock` holds the name that is picked and `stock_code` the
    // serial. The handler of the warehouse list finds both cells by these column names, so
    // renaming one here means renaming it there.
    places_->set_columns({widgets::make_column(QStringLiteral("stock"), QStringLiteral("انبار"), 100),
                          widgets::make_column(QStringLiteral("vorood"), QStringLiteral("ورودي"), 100),
                          widgets::make_column(QStringLiteral("room"), QStringLiteral("اتاق"), 100),
                          widgets::make_column(QStringLiteral("ghafas"), QStringLiteral("قفسه"), 100),
                          widgets::make_column(QStringLiteral("radif"), QStringLiteral("رديف"), 100),
                          widgets::make_column(QStringLiteral("stock_code"), QStringLiteral("كد انبار"), 60, false)});
    similar_ = new widgets::data_grid(page);
    similar_->setObjectName(QStringLiteral("SSDBGrid2"));
    similar_->set_columns({widgets::make_column(QStringLiteral("number"), QStringLiteral("كد كالا"), 100),
                           widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كالا"), 100)});
    for (widgets::data_grid* g : {places_, similar_}) {
        g->set_allow_add_new(true);
        g->set_allow_delete(true);
    }
    grid->addWidget(new QLabel(QStringLiteral("محلهاي استقرار كالا"), page), r, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("كالاهاي مشابه"), page), r++, 3, 1, 3);
    grid->addWidget(places_, r, 0, 1, 3);
    grid->addWidget(similar_, r++, 3, 1, 3);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(QStringLiteral("SSTab2"));
    // Created without a parent, like the other pages of this inner tab widget: addTab hands the
    // page to the tab widget, which then owns it.
    mattach_ = new QPlainTextEdit;
    mattach_->setObjectName(QStringLiteral("mattach"));
    // QPlainTextEdit has no maximum length of its own as QLineEdit has, so the limit of 500 is put
    // on it from outside.
    fields::limit_length(mattach_, 500);
    inner->addTab(mattach_, QStringLiteral("ملاحظات"));
    auto* stock_page = new QWidget;
    auto* stock_form = new QFormLayout(stock_page);
    // Makes one read-only figure of the stock page and adds its captioned row, so the order of the
    // calls is the order on the page. The boxes made here are also left out of the watched widgets
    // further down.
    auto ro = [&](const char* name, const QString& caption) {
        QLineEdit* e = widgets::text_box(stock_page, name, 30);
        e->setReadOnly(true);
        stock_form->addRow(caption, e);
        return e;
    };
    // The captions tell these two apart: `mf_quantity` stands under the one for the definite stock
    // and `mquantity` under the one for the reserved stock.
    mf_quantity_ = ro("mf_quantity", QStringLiteral("م قطعي "));
    mquantity_ = ro("mquantity", QStringLiteral("م رزرو"));
    mmax_kharid_ = ro("mmax_kharid", QStringLiteral("بالاترين خريد"));
    mlast_kharid_ = ro("mlast_kharid", QStringLiteral("آخرين خريد"));
    mmax_sale_ = ro("mmax_sale", QStringLiteral("بالاترين فروش"));
    mlast_sale_ = ro("mlast_sale", QStringLiteral("آخرين فروش"));
    inner->addTab(stock_page, QStringLiteral("موجودي"));
    auto* supply = new QWidget;
    auto* supply_form = new QFormLayout(supply);
    mmin_inv_ = widgets::text_box(supply, "mmin_inv");
    mmax_inv_ = widgets::text_box(supply, "mmax_inv");
    mlimit_inv_ = widgets::text_box(supply, "mlimit_inv");
    morder_inv_ = widgets::text_box(supply, "morder_inv");
    supply_form->addRow(QStringLiteral("حداقل موجودي "), mmin_inv_);
    supply_form->addRow(QStringLiteral("حداكثر موجودي "), mmax_inv_);
    supply_form->addRow(QStringLiteral("نقطه سفارش"), mlimit_inv_);
    supply_form->addRow(QStringLiteral("ميزان سفارش"), morder_inv_);
    inner->addTab(supply, QStringLiteral("تداركات"));
    auto* tech = new QWidget;
    auto* tech_form = new QFormLayout(tech);
    mfanni_ = widgets::text_box(tech, "mfanni", 100);
    mname_latin_ = widgets::text_box(tech, "mname_latin", 40);
    mnumber_latin_ = widgets::text_box(tech, "mnumber_latin", 40);
    tech_form->addRow(QStringLiteral("مشخصات فني"), mfanni_);
    tech_form->addRow(QStringLiteral("نام بين المللي"), mname_latin_);
    tech_form->addRow(QStringLiteral("كد بين المللي"), mnumber_latin_);
    inner->addTab(tech, QStringLiteral("مشخصات فني"));
    shakhes_ = new widgets::data_grid;
    shakhes_->setObjectName(QStringLiteral("SSDBGrid_shakhes"));
    shakhes_->set_columns({widgets::make_column(QStringLiteral("shakhes"), QStringLiteral("شاخص كالا"), 100),
                           widgets::make_column(QStringLiteral("description"), QStringLiteral("تعريف"), 100)});
    shakhes_->set_allow_add_new(true);
    shakhes_->set_allow_delete(true);
    inner->addTab(shakhes_, QStringLiteral("تكميلي"));
    grid->addWidget(inner, r++, 0, 1, 6);
    grid->addWidget(record_buttons(), r++, 0, 1, 6);

    // The element type is spelled out because the list mixes several widget classes, from which no
    // common type could be deduced. A new entry field has to be added here to be watched like the
    // rest. The barcode copy and the stock figures are absent, while the code builder button is
    // included.
    for (QWidget* w : std::initializer_list<QWidget*>{
             mnumber_,   mname_,      miran_code_,     mnagash_,  mbarcode_,    build,         mtabag_,    mband_,
             mband1_,    mband2_,     mcountry_,       munit_,    munit1_,      munit2_,       mzarib1_,   mzarib2_,
             mstandard_, mprice_,     marzesh_number_, mgardesh_, mdate_,       mactive_,      mkhadamat_, marzesh_,
             f_product_, f_stock_,    f_amval_,        f_kharid_, f_sale_,      f_mavad_,      mattach_,   mmin_inv_,
             mmax_inv_,  mlimit_inv_, morder_inv_,     mfanni_,   mname_latin_, mnumber_latin_})
        watch(w);
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) watch(g);

    // These four boxes match the four key columns that find_by_key takes. Together with the hidden
    // find box they pass their events through this screen's eventFilter before handling them
    // themselves.
    for (QLineEdit* key : {mnumber_, mnumber_latin_, miran_code_, mbarcode_}) key->installEventFilter(this);
    find_box_ = new QLineEdit(page);
    find_box_->hide();
    find_box_->installEventFilter(this);
    // The list editors beside the pickers, each behind its base-data right.
    const struct {
        const char* button;
        // The text from which open_list_editor gets the right at the moment of the click. The two
        // unit editors share one text and so one right, though they open different screens.
        QString right;
        const char* screen;
        QComboBox* beside;
    } editors[] = {{"SSCommand2", QStringLiteral("اطلاعات پايه - طبقه اصلي"), "list_tabag_part", mtabag_},
                   {"SSCommand3", QStringLiteral("اطلاعات پايه - گروه اصلي"), "list_group_part", mband_},
                   {"SSCommand4", QStringLiteral("اطلاعات پايه - گروه فرعي 1"), "list_group1_part", mband1_},
                   {"SSCommand11", QStringLiteral("اطلاعات پايه - گروه فرعي 2"), "list_group2_part", mband2_},
                   {"SSCommand12", QStringLiteral("اطلاعات پايه - کشور سازنده"), "list_country", mcountry_},
                   {"SSCommand1", QStringLiteral("اطلاعات پايه - واحد کالا"), "list_unit_part", munit_},
                   {"SSCommand15", QStringLiteral("اطلاعات پايه - واحد کالا"), "list_unit_part2", munit_}};
    auto* editor_row = new QHBoxLayout;
    for (const auto& e : editors) {
        // The two unit editors carry their captions; the others a picture alone.
        QPushButton* b = widgets::push_button(page, e.button, QString());
        if (QLatin1String(e.button) == QLatin1String("SSCommand1"))
            b->setText(QStringLiteral("تعريف واحد کالا - سامانه موديان"));
        else if (QLatin1String(e.button) == QLatin1String("SSCommand15"))
            b->setText(QStringLiteral("تعريف واحد کالا - سامانه تجارت"));
        else
            widgets::show_list_picture(b, {"ImageList1", 3});
        editor_row->addWidget(b);
        // The click handler outlives this function, while `e` refers to an array that is gone when
        // the function returns. The handler therefore holds its own copies of both texts;
        // capturing `e` by reference would leave it dangling.
        const QString right = e.right;
        const QString screen = QString::fromLatin1(e.screen);
        connect(b, &QPushButton::clicked, this, [this, right, screen] { open_list_editor(right, screen); });
    }
    grid->addLayout(editor_row, r++, 0, 1, 6);
    connect(build, &QPushButton::clicked, this, [this] { on_build_code(); });
    connect(make_name, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("SSCommand13"), [this] {
            // The name is put together from what the screen shows now, unsaved changes included,
            // and replaces whatever the name box held. The focus then goes to the box so that the
            // clerk can go on editing the result.
            mname_->setText(build_item_name(on_screen()));
            mname_->setFocus();
        });
    });
    // Leaving the date box checks the date; leaving a free-text box checks its text.
    mdate_->set_check(widgets::jalali_date_edit::check::on_finish);
    widgets::on_every_leave(mfanni_, [this] {
        // A text that fails the rule is not removed. The notice is shown, the focus returns to the
        // box, and the next leave tests the text again.
        if (is_safe_text_rule(mfanni_->text())) return;
        active_prompts().notice(this, unsafe_text_message());
        mfanni_->setFocus();
    });
    // textChanged also fires for a text set by code, which textEdited would not, so the copy
    // follows a loaded or cleared item as well as typing.
    connect(mbarcode_, &QLineEdit::textChanged, this,
            [this](const QString& t) { mbarcode_view_->setText(t.trimmed()); });
    // A picker's value can only come from its list (or be the stored one): the entry chosen in
    // its list, or in the list of entries its typed beginning offers, is kept as the value last
    // accepted, and leaving the picker takes no other text.
    for (QComboBox* p : {mtabag_, mband_, mband1_, mband2_, mcountry_, munit_, munit1_, munit2_}) {
        // In an editable combo box the current index can still point at an entry after other text
        // has been typed over it. With "Steel" chosen and then shortened to "Stee", the index
        // still names "Steel" but the texts differ, so closing the list leaves "mirror" as it was.
        // An index of -1 changes nothing either.
        auto accept_chosen = [p] {
            const int at = p->currentIndex();
            if (at >= 0 && p->itemText(at) == p->currentText()) p->setProperty("mirror", p->currentText());
        };
        // The cast holds because picker() creates each of these boxes as a list_picker. The
        // callback runs from a zero-delay timer after the list has hidden, by which time the
        // chosen entry is the current one.
        static_cast<list_picker*>(p)->list_closed = accept_chosen;
        // An entry taken from the completer's popup does not pass through the combo box's own
        // list, so it needs a handler of its own. The overload is named because
        // QCompleter::activated also exists for a model index.
        if (QCompleter* c = p->completer())
            connect(c, qOverload<const QString&>(&QCompleter::activated), p,
                    [p](const QString& text) { p->setProperty("mirror", text); });
        // Without this property picker_accepts would take any entry of the list, as it does for
        // the search pickers.
        p->setProperty("accepts", QStringLiteral("mirror"));
        refuse_unlisted_on_leaving(p);
    }
}

// Must follow build_entry_tab, since it attaches the lists to the grids created there. The lists
// are children of the screen and are freed with it.
void stock_part::build_drop_downs() {
    similar_list_ = new widgets::grid_drop_down(this);
    similar_list_->setObjectName(QStringLiteral("SSDBDropDown1"));
    // The shared item list, read again at an opening after the item table's stamp moved; the
    // names show trimmed.
    guarded(QStringLiteral("load"), [this] {
        bind_lookup(similar_list_, lookups_, session(), QStringLiteral("list_part"),
                    lookup_view{.columns = {widgets::make_column(QStringLiteral("number"), QStringLiteral("كد كالا"), 100),
                                            widgets::make_column(QStringLiteral("name"), QStringLiteral("نام كالا"), 200),
                                            widgets::make_column(QStringLiteral("tabag"), QStringLiteral("tabag"), 100),
                                            widgets::make_column(QStringLiteral("band"), QStringLiteral("band"), 100),
                                            widgets::make_column(QStringLiteral("unit"), QStringLiteral("unit"), 100)},
                                .trimmed = {QStringLiteral("name")}});
    });
    // The grid cell takes the name from the list. The code belonging to it reaches the row only
    // through the handlers below, which must write the pair together.
    similar_list_->set_value_column(QStringLiteral("name"));
    // Typing stands the list on the first item from its top whose name holds the typed text.
    similar_list_->set_search_mode(widgets::lookup_combo::search_mode::first_containing);
    similar_->attach_drop_down(QStringLiteral("name"), similar_list_);
    // `pos` is a row of the list and `row` a row of the grid, and either may be negative when
    // nothing is current; the row is then left alone. Otherwise code and name are both written
    // trimmed, so a stored "A10  " enters the row as "A10".
    connect(similar_list_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = similar_->current_row();
        if (row < 0 || pos < 0) return;
        similar_->set_text(row, QStringLiteral("number"),
                           similar_list_->rows().value_at(pos, QStringLiteral("number")).toString().trimmed());
        similar_->set_text(row, QStringLiteral("name"),
                           similar_list_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
    });
    // A typed name must be an item's exact name; the item's trimmed code and name go into the row.
    require_in_list(
        similar_list_, QStringLiteral("name"), this,
        [this](int pos) {
            // The typed name was found at `pos`. Only the code is written into the grid here; the
            // name goes back through the drop-down itself, in its trimmed form.
            const int row = similar_->current_row();
            if (row >= 0)
                similar_->set_text(
                    row, QStringLiteral("number"),
                    similar_list_->rows().value_at(pos, QStringLiteral("number")).toString().trimmed());
            similar_list_->accept_as(similar_list_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
        },
        [this] {
            // No list position arrives here, so there is no code to write. The cell is emptied so
            // that the code of an item picked earlier does not stay beside a different name.
            const int row = similar_->current_row();
            if (row >= 0) similar_->set_text(row, QStringLiteral("number"), QString());
        });

    stock_list_ = new widgets::grid_drop_down(this);
    stock_list_->setObjectName(QStringLiteral("stock_DropDown"));
    stock_list_->set_columns({widgets::make_column(QStringLiteral("serial"), QStringLiteral("كد انبار"), 100),
                              widgets::make_column(QStringLiteral("name"), QStringLiteral("نام انبار"), 100)});
    stock_list_->set_value_column(QStringLiteral("name"));
    places_->attach_drop_down(QStringLiteral("stock"), stock_list_);
    // Writes the warehouse's name and its serial in one step, so that a row whose warehouse is
    // changed does not keep the serial of the one before.
    connect(stock_list_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = places_->current_row();
        if (row < 0 || pos < 0) return;
        places_->set_text(row, QStringLiteral("stock"),
                          stock_list_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
        places_->set_text(row, QStringLiteral("stock_code"),
                          stock_list_->rows().value_at(pos, QStringLiteral("serial")).toString().trimmed());
    });
    // The indicator names offered in the first column of the indicator grid (list 69).
    auto* indicator_list = new widgets::grid_drop_down(this);
    indicator_list->setObjectName(QStringLiteral("shakhes_DropDown"));
    indicator_list->set_columns({widgets::make_column(QStringLiteral("explain"), QStringLiteral("شاخص كالا"), 200)});
    indicator_list->set_value_column(QStringLiteral("explain"));
    shakhes_->attach_drop_down(QStringLiteral("shakhes"), indicator_list);
    // The indicator list is a local variable and no member, so the handler captures the pointer
    // itself. The pointer stays valid because the screen owns the list.
    connect(indicator_list, &widgets::grid_drop_down::chosen, this, [this, indicator_list](int pos) {
        const int row = shakhes_->current_row();
        if (row >= 0 && pos >= 0)
            shakhes_->set_text(row, QStringLiteral("shakhes"),
                               indicator_list->rows().value_at(pos, QStringLiteral("explain")).toString().trimmed());
    });
    guarded(QStringLiteral("load"), [this, indicator_list] {
        std::vector<QVector<QVariant>> indicators;
        for (const coded_list_entry& e : file_list_group(*store_->context().conn, coded_list_kind::item_indicators, store_->context().company))
            indicators.push_back({e.explain});
        // The column name given here is the one the handler above reads by, and the one set as the
        // value column. All three have to stay the same.
        indicator_list->set_rows(db::row_set({QStringLiteral("explain")}, indicators));
        std::vector<QVector<QVariant>> rows;
        // Each row is built in the order of the column names passed below, the serial first and
        // the name second. Swapping the two would put the name into `stock_code`.
        for (const auto& [code, name] : store_->warehouses()) rows.push_back({code, name});
        stock_list_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("name")}, rows));
    });
}

// Checks the right before any screen is created, then opens the editor or brings an open one
// forward.
void stock_part::open_list_editor(const QString& right_text, const QString& screen) {
    guarded(QStringLiteral("list_editor"), [&] {
        const QString right = store_->base_data_right(right_text);
        // An empty right means that access is refused: the notice is shown and nothing is opened.
        if (right.isEmpty()) {
            active_prompts().notice(
                this, QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "));
            return;
        }
        // An editor already open comes to the front instead of opening twice; its save needs the
        // right it was opened under.
        open_screen(screen, [&] {
            // The registry may return no widget, hence the test before the attribute is set. The
            // editor has no parent at creation, so WA_DeleteOnClose is what frees it when it is
            // closed. The right is handed over before the widget is returned, so the editor has it
            // by the time open_screen goes on with it.
            QWidget* w = screen_registry::create(screen, nullptr);
            if (w) w->setAttribute(Qt::WA_DeleteOnClose);
            lists::set_opening_right(w, right);
            return w;
        });
    });
}

// Replaces the entries of a picker without touching the text in its box or its "mirror" property.
// An item whose stored value has since left the list therefore still shows that value and can
// still be left without a refusal.
void stock_part::fill_picker(QComboBox* box, int kind, bool with_code) {
    const auto entries = file_list_group(*store_->context().conn, kind, store_->context().company);
    if (entries.empty()) return;  // an empty list leaves the previous one in place
    const QString kept = box->currentText();
    box->clear();
    // The class and group lists show each entry's code in a second column beside its text; the
    // box shows and matches the text.
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    // Done once for each box: on later fills the view is already a QTableView and is kept.
    // QComboBox::clear removes the rows but not the columns, so the second column survives as
    // well.
    if (with_code && model && !qobject_cast<QTableView*>(box->view())) {
        model->setColumnCount(2);
        auto* view = new QTableView(box);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        view->verticalHeader()->hide();
        view->horizontalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        box->setView(view);
    }
    for (const coded_list_entry& e : entries) {
        // With codes, the entry carries its code exactly as read as its item data, while the
        // second column shows the trimmed form. Without them the item data is an empty text.
        box->addItem(e.explain, with_code ? e.radif : QString());
        if (with_code && model) model->setItem(box->count() - 1, 1, new QStandardItem(e.radif.trimmed()));
    }
    // A popup is otherwise no wider than its box and would cut off the second column. The header's
    // length still counts the column widths although the header is hidden: columns of 150 and 50
    // give a minimum width of 224.
    if (auto* view = qobject_cast<QTableView*>(box->view())) {
        view->resizeColumnToContents(0);
        view->setMinimumWidth(view->horizontalHeader()->length() + 24);
    }
    // Filling an empty combo box makes its first entry current, which would put a value in the box
    // that nobody chose. Resetting the index clears that text as well, so the kept text has to be
    // put back after it and not before.
    box->setCurrentIndex(-1);
    box->setEditText(kept);
}

// Gives the pickers of both tabs their refill hooks and then fills most of them at once. The
// direct fills are not wrapped in `guarded`, so an error while reading a list passes on to the
// caller.
void stock_part::fill_pickers() {
    const struct {
        QComboBox* box;
        int kind;
        bool with_code;
    } lists[] = {{mtabag_, 15, true},     {mband_, 16, true},    {mband1_, 37, true},    {mband2_, 38, true},
                 {mcountry_, 18, false},  {munit_, 19, false},   {munit1_, 19, false},   {munit2_, 19, false},
                 {mtabag1_, 15, false},   {mband_1_, 16, false}, {mband_2_, 37, true},   {mband_3_, 38, true},
                 {mcountry1_, 18, false}, {munit_1_, 19, false}, {mshakhes1_, 69, false}};
    for (const auto& l : lists) {
        // Each box in the table must have been made by picker(), because the cast is unchecked and
        // the hook is a member of list_picker.
        auto* box = static_cast<list_picker*>(l.box);
        // The indicator names are read once, when the screen opens.
        if (box == mshakhes1_) continue;
        // A hook already in place is kept, so calling this function again only reads the lists
        // anew.
        if (!box->before_popup) {
            // Copied because `l` refers to the local table, which no longer exists when the user
            // opens the picker.
            const int kind = l.kind;
            const bool with_code = l.with_code;
            // list_picker calls this before it shows the popup, so the list opens with the entries
            // just read. If the read gives none, it opens with the previous ones.
            box->before_popup = [this, box, kind, with_code] {
                guarded(box->objectName(), [&] { fill_picker(box, kind, with_code); });
            };
        }
    }
    // The sub-groups and sub-units fill themselves when first dropped down.
    fill_picker(mtabag_, 15, true);
    fill_picker(mband_, 16, true);
    fill_picker(mcountry_, 18, false);
    fill_picker(munit_, 19, false);
    fill_picker(mtabag1_, 15, false);
    fill_picker(mband_1_, 16, false);
    fill_picker(mband_2_, 37, true);
    fill_picker(mband_3_, 38, true);
    fill_picker(mshakhes1_, 69, false);
    fill_picker(mcountry1_, 18, false);
    fill_picker(munit_1_, 19, false);
}

// Both sides are compared trimmed, so a stored "Steel " accepts the typed "Steel". A "mirror" that
// was never set reads as empty, and every text except an empty one is then refused, even one that
// stands in the list.
bool stock_part::picker_accepts(QComboBox* box) {
    const QString t = box->currentText().trimmed();
    if (t.isEmpty()) return true;
    // The item's pickers take only the value last accepted; the search pickers any entry.
    if (box->property("accepts").toString() == QLatin1String("mirror"))
        return t == box->property("mirror").toString().trimmed();
    // findText by default compares the whole text and minds the case, so the beginning of an entry
    // is not enough here.
    return box->findText(t) >= 0;
}

// Hooks one check to two events. list_picker counts the finished edits, so a leave that ends an
// edit reaches the check through editingFinished and any other leave through left_unedited, never
// through both.
void stock_part::refuse_unlisted_on_leaving(QComboBox* box) {
    auto refuse = [this, box] {
        // The message box taking the focus leaves the picker again: one wrong entry is said once.
        if (picker_warning_) return;
        // This matters when a picker is emptied. With "Steel" accepted, leaving mtabag_ empty
        // stores an empty "mirror", and typing "Steel" again is refused until it is chosen from
        // the list. The country and unit pickers keep "Steel" through the same steps and accept it
        // when typed.
        if (picker_accepts(box)) {
            // The class and group pickers keep the value they are left with (an emptied one
            // included) as the one last accepted.
            if (box == mtabag_ || box == mband_ || box == mband1_ || box == mband2_)
                box->setProperty("mirror", box->currentText());
            return;
        }
        // The flag falls back when the lambda ends, also if showing the message throws. It is
        // still set while setFocus runs, so a second picker that loses the focus through that call
        // stays silent.
        const QScopedValueRollback<bool> once(picker_warning_, true);
        active_prompts().message(this, stock_part_msg::invalid_entry);
        box->setFocus();  // what was typed stays, to be mended
    };
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, refuse);
    // Every later leave with the same text is refused as well, not only the one that ends the edit.
    static_cast<list_picker*>(box)->left_unedited = refuse;
}

// The new code is written only after propose_code has returned, so a database error leaves the
// code box as it was and shows the message. Other exceptions are not caught here and pass on to
// `guarded`.
void stock_part::on_build_code() {
    guarded(QStringLiteral("build"), [this] {
        try {
            mnumber_->setText(store_->propose_code(code_settings_, on_screen()));
            mnumber_->setFocus();
        } catch (const db::db_error&) {
            active_prompts().message(this, stock_part_msg::code_cannot_be_built);
        }
    });
}

}  // namespace masterdata

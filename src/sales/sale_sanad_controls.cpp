// The invoice screen's controls: the header with its pick lists and hidden code boxes, the inner
// tabs, the totals and the buttons, the search, list and picture tabs, and the settings that
// change them when the screen opens.

#include <QCheckBox>
#include <QComboBox>
#include <QTreeView>
#include <QStandardItemModel>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/lookup_stamp_queries.h"
#include "library/screen_description.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_widgets.h"

namespace sales {

namespace {

using documents::document_column;

// Used both for the entry offered in minp and for the test in set_pattern_captions. That test
// compares displayed text, so two literals differing by a single letter form would not match and
// the captions would stay as they were.
const QString pattern_seven = QStringLiteral("الگوي هفتم");

}  // namespace

// Replaces the combo's plain list with a two-column model, the pattern's name beside the kind of
// invoice it serves, and shows it through a tree view stripped of its header and branches so that
// it reads as a table. The model and the view have the combo as parent and go with it.
void show_pattern_descriptions(QComboBox* patterns) {
    const QString kinds[] = {QStringLiteral("فاکتور فروش عادي"), QStringLiteral("قرارداد پيمانکاري"),
                             QStringLiteral("فاکتور فروش صادراتي")};
    // The chosen index is taken before setModel, because changing the model resets it; the last
    // line puts it back. The entry texts are likewise copied out of the old model while the combo
    // still uses it.
    const int current = patterns->currentIndex();
    auto* rows = new QStandardItemModel(0, 2, patterns);
    // The three descriptions go with the entries by position. A fourth entry, i = 3, would get an
    // empty description instead of reading past the end of kinds, and a reordered pattern list
    // needs kinds reordered with it.
    for (int i = 0; i < patterns->count(); ++i)
        rows->appendRow({new QStandardItem(patterns->itemText(i)), new QStandardItem(i < 3 ? kinds[i] : QString())});
    auto* view = new QTreeView(patterns);
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    patterns->setModel(rows);
    patterns->setView(view);
    // The closed box and currentText keep giving the pattern's name from column 0, which
    // set_pattern_captions depends on; the description shows in the drop-down alone.
    patterns->setModelColumn(0);
    // The columns are measured after the view has received the model, as there is nothing to
    // measure before that. The popup's minimum width is then their sum plus 8 pixels, so widths of
    // 90 and 150 give 248 and the description is not cut to the width of the box.
    view->resizeColumnToContents(0);
    view->resizeColumnToContents(1);
    view->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) + 8);
    patterns->setCurrentIndex(current);
}

// The base class handles the event first, and the rest runs just for changes that screen_activated
// accepts. The work is repeated at each activation because it uses live widths and colours, which
// are not settled while the controls are being built. Running it twice does no harm: it sets
// values and adds nothing.
void sale_sanad::changeEvent(QEvent* e) {
    document_screen::changeEvent(e);
    if (!screen_activated(this, e)) return;
    // At each activation the invoice-kind list and the search's project names open wider than
    // their boxes, and the item look-ups of the tools tab take the inner tabs' back colour.
    if (QComboBox* ins = combo("Mins")) ins->view()->setMinimumWidth(int(ins->width() * 2.2));
    // The name column follows the current width of the box, so a box 150 pixels wide gets a column
    // of 330. A screen without this list is passed over.
    if (widgets::lookup_combo* projects = pick("projeh_list1"))
        projects->set_columns({document_column(QStringLiteral("projeh_code"), QStringLiteral("پروژه"), {}, 70),
                               document_column(QStringLiteral("projeh_name"), QStringLiteral("نام"), {},
                                               int(projects->width() * 2.2))});
    const QColor back = inner_->palette().color(inner_->backgroundRole());
    for (const char* name : {"part_list_person", "part_list_similar"})
        if (QComboBox* c = findChild<QComboBox*>(QString::fromLatin1(name))) {
            // The palette is copied, changed in two roles and set again, so the text and selection
            // colours stay as they were. Both Button and Base are set because a combo box may
            // paint its background from either one.
            QPalette p = c->palette();
            p.setColor(QPalette::Button, back);
            p.setColor(QPalette::Base, back);
            c->setPalette(p);
        }
}

// The five finders search the whole tree of children under this screen by object name and type,
// and give null when no child has both. Names must therefore be unique within a type. A page
// created without a parent is out of their reach until its tab widget adopts it, which is why the
// builders work with local pointers.
QLineEdit* sale_sanad::box(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}
QComboBox* sale_sanad::combo(const char* name) const {
    return findChild<QComboBox*>(QString::fromLatin1(name));
}
widgets::lookup_combo* sale_sanad::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
}
widgets::jalali_date_edit* sale_sanad::date_box(const char* name) const {
    return findChild<widgets::jalali_date_edit*>(QString::fromLatin1(name));
}
QCheckBox* sale_sanad::check(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Puts the pages together in an order that matters. The lines grid comes before the inner tabs and
// the discount frame, because both use lines_, and the search tab is built before results_ is
// handed on. Code that finds controls by name, such as build_pick_lists, can run after this method
// has added the pages to tabs_.
void sale_sanad::build() {
    setObjectName(QStringLiteral("sale_sanad"));
    setWindowTitle(QStringLiteral("فاكتور فروش & فروش "));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    // The page has no parent until addTab adopts it near the end of this method. Till then box,
    // combo and pick cannot find a control on it.
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    v->addWidget(build_header(entry));
    build_lines_grid(entry);
    auto* insert = widgets::push_button(entry, "insert_row", QStringLiteral("درج رديف"));
    auto* grid_row = new QHBoxLayout;
    grid_row->addWidget(lines_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(insert);
    build_side_buttons(side);
    side->addStretch(1);
    grid_row->addLayout(side);
    v->addLayout(grid_row, 3);
    QWidget* inner = build_inner_tabs(entry);
    // The lines grid has stretch 3 against 1 for the inner tabs, and this cap holds the tabs to
    // 190 pixels, so on a tall window the further height goes to the grid.
    inner->setMaximumHeight(190);
    v->addWidget(inner, 1);
    // With no invoice shown the quantity and the amount show "0", the other totals nothing.
    v->addWidget(make_totals_panel(entry, {{QStringLiteral("sum_quantity"), QString()},
                                           {QStringLiteral("sum_amount"), QStringLiteral("جمع مبلغ")},
                                           {QStringLiteral("sum_takhfif"), QStringLiteral("جمع تخفيف"), QString()},
                                           {QStringLiteral("sum_sayer"), QStringLiteral("جمع عوارض"), QString()},
                                           {QStringLiteral("sum_final"), QStringLiteral("جمع نهايي"), QString()}}));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    // The finalise button shows whether the invoice is final; finalising is not built here, so
    // it takes no clicks.
    auto* final_button = widgets::push_button(entry, "final", QStringLiteral("قطعي نمودن"));
    final_button->setCheckable(true);
    final_button->setToolTip(QStringLiteral("قطعي نمودن"));
    final_button->setEnabled(false);
    buttons->addWidget(final_button);
    auto* account = widgets::push_button(entry, "calc_amount", QStringLiteral("حسابداري اشخاص"));
    connect(account, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("calc_amount"), [this] { side_button(QStringLiteral("calc_amount")); }); });
    buttons->addWidget(account);
    // The ledger button has no action of its own on this screen: it is shown, and takes no clicks.
    auto* ledger = widgets::push_button(entry, "SSCommand2", QStringLiteral("دفتر حسابداري"));
    ledger->setEnabled(false);
    buttons->addWidget(ledger);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(insert, &QPushButton::clicked, this, [this] {
        // With no current line the row index is negative and the new row goes in at 0. With
        // current row 4, at is 4, and the same index then gets the cursor in the part column, so
        // the user can type the item at once.
        const int at = lines_->current_row() < 0 ? 0 : lines_->current_row();
        lines_->insert_row(at);
        lines_->set_current(at, QStringLiteral("part"));
        // The click may have left the keyboard focus on the button, so it is given back to the
        // grid for the typing that follows.
        lines_->setFocus();
    });

    // The frame belongs to no layout and floats over the page. It needs lines_ to exist, because
    // it listens to that grid's header clicks and places itself by the grid's position.
    build_discount_frame(entry);
    tabs_->addTab(entry, QStringLiteral(" ورود اطلاعات "));
    tabs_->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    tabs_->addTab(build_list_tab(), QStringLiteral(" ليست اطلاعات "));
    picture_page_ = build_picture_tab();
    tabs_->addTab(picture_page_, QStringLiteral(" تصوير "));
    use_document_tabs(tabs_, entry);
    use_search_results(results_, QStringLiteral("serial"));
    // A listed invoice that can no longer be shown leaves the screen empty, whatever the step.
    set_gone_listed(gone_listed::all_clear);
}

// Creates the visible header controls, the hidden boxes that keep the codes of chosen rows, and
// the find boxes, then lays them out row by row. It also sets the restrictions that
// build_pick_lists later reads for the agents and the centre. The review uses the same controls
// but hides two of them and takes empty restrictions.
QWidget* sale_sanad::build_header(QWidget* page) {
    auto* header = new QWidget(page);
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);

    auto* mserial = widgets::text_box(header, "mserial", 5);
    auto* mfactor = widgets::text_box(header, "mfactor", 10);
    auto* mdate = checked_date_box(header, "MDATE");
    auto* person = widgets::lookup_box(header, "person_list", lookup_min_width);
    auto* agent = widgets::lookup_box(header, "person_sale_list", lookup_min_width);
    auto* stock = widgets::lookup_box(header, "stock_list", lookup_min_width);
    auto* center = widgets::lookup_box(header, "center_list", lookup_min_width);
    auto* moein = widgets::lookup_box(header, "moein_list", lookup_min_width);
    auto* mmoein = widgets::read_only_box(header, "mmoein", 20);
    mmoein->setMaximumWidth(110);
    auto* mins = widgets::choice_combo(
        header, "Mins",
        {QStringLiteral("اصلي"), QStringLiteral("اصلاحي"), QStringLiteral("ابطالي"), QStringLiteral("برگشت از فروش"),
         QStringLiteral("اصلاحي سال قبل"), QStringLiteral("ابطالي سال قبل"), QStringLiteral("برگشت از فروش سال قبل")});
    auto* slip = widgets::text_box(header, "msanad_stock", 6);
    auto* voucher = widgets::text_box(header, "MHASAB", 6);
    voucher->setToolTip(QStringLiteral("سند حسابداري"));
    slip->setToolTip(QStringLiteral("حواله انبار"));
    for (QLineEdit* e : {slip, voucher, mserial, mfactor}) filter_number_keys(e);
    auto* slip_label = widgets::caption_label(header, "Label5", QStringLiteral("حواله انبار"));
    slip_label->setToolTip(QStringLiteral("حواله انبار"));
    auto* batel = widgets::check_box(header, "mbatel", QStringLiteral("باطل شده"));
    auto* rasmi = widgets::check_box(header, "mrasmi", QStringLiteral("فاکتور رسمي"));
    auto* red = widgets::check_box(header, "mcontrol_red", QString());
    auto* green = widgets::check_box(header, "mcontrol_green", QString());
    auto* person_label =
        widgets::caption_label(header, "msale_control_person", QStringLiteral("كنترل بازارياب فعال شده است"));
    auto* center_label =
        widgets::caption_label(header, "msale_control_center", QStringLiteral("كنترل فروشنده فعال شده است"));
    // Both notices start hidden. They are passed to set_restrictions at the end of this method
    // together with the restrictions they tell about.
    for (QLabel* l : {person_label, center_label}) {
        l->setStyleSheet(QStringLiteral("QLabel { color: rgb(192, 0, 0); font-weight: bold; }"));
        l->hide();
    }

    // Hidden boxes: the chosen rows' codes and names, the printed form and the find boxes.
    for (const char* n : {"mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                          "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code", "form_factor",
                          "mperson_sale2", "mperson_sale3", "mperson_sale4", "mperson_code_sale2",
                          "mperson_code_sale3", "mperson_code_sale4"})
        widgets::text_box(header, n, 0, true);
    auto* find_serial = widgets::text_box(header, "mfind_serial", 10, true);
    auto* find_factor = widgets::text_box(header, "mfind_factor", 10, true);
    widgets::text_box(header, "copy_sanad", 10, true);
    filter_number_keys(find_serial);
    for (QLineEdit* f : {find_serial, find_factor}) f->setPlaceholderText(QStringLiteral("..."));

    int r = 0;
    // Puts a caption at the current row and the given column, and its control in the next column.
    // The span counts the control's columns alone: the buyer, placed at column 0 with span 2, has
    // its caption in column 0 and its box over columns 1 and 2. The row is captured by reference,
    // so each call follows the value of r at that moment.
    auto pair = [&](const QString& caption, QWidget* w, int col, int span = 1, const char* label = nullptr) {
        g->addWidget(widgets::caption_label(header, label, caption), r, col);
        g->addWidget(w, r, col + 1, 1, span);
    };
    pair(QStringLiteral("سريال فاكتور"), mserial, 0);
    g->addWidget(find_serial, r, 2);
    pair(QStringLiteral("شماره فاكتور"), mfactor, 3);
    g->addWidget(find_factor, r, 5);
    pair(QStringLiteral("تاريخ فاكتور"), mdate, 6);
    g->addWidget(batel, r, 8);
    // The post-increment places this box in row 0 and then moves r to 1. The last control of the
    // next row does the same, so a control added to a row must go before the one that carries r++.
    g->addWidget(rasmi, r++, 9);
    pair(QStringLiteral("نام خريدار"), person, 0, 2);
    pair(QStringLiteral("نماينده فروش 1"), agent, 3, 2, "mtakmil99");
    pair(QStringLiteral("انبار كالا"), stock, 6, 1);
    g->addWidget(red, r, 8);
    g->addWidget(green, r++, 9);
    pair(QStringLiteral("مركز فروش"), center, 0, 2);
    pair(QStringLiteral("تشخيص حساب"), moein, 3, 1, "Label40");
    g->addWidget(mmoein, r, 5);
    pair(QStringLiteral("موضوع فاکتور"), mins, 6, 1);
    // The review's header has no official mark and no invoice subject; they stay as holders.
    if (review_) {
        // The caption was created without an object name, so it is found by its cell. This works
        // because r is still the row of the invoice subject; it must stay ahead of the ++r below.
        if (QLayoutItem* caption = g->itemAtPosition(r, 6); caption && caption->widget()) caption->widget()->hide();
        mins->hide();
        rasmi->hide();
    }
    ++r;
    g->addWidget(slip_label, r, 0);
    g->addWidget(slip, r, 1);
    g->addWidget(voucher, r, 2);
    g->addWidget(person_label, r, 3, 1, 3);
    g->addWidget(center_label, r, 6, 1, 4);
    // Spare width goes to the columns that hold boxes. The caption columns 0, 3 and 6 and the
    // check box columns 8 and 9 keep their natural width.
    for (int c : {1, 2, 4, 5, 7}) g->setColumnStretch(c, 1);

    // Double clicks on the serial, the number and the tax number show their find boxes.
    for (QLineEdit* e : {mserial, mfactor}) e->installEventFilter(this);
    for (QLineEdit* f : {find_serial, find_factor}) {
        // editingFinished comes on Enter and again when the box loses the focus, which also
        // happens when a focused box is hidden. The test stops a box already put away from
        // starting a search. isHidden looks at the box's own flag, so a box on a tab page that is
        // merely not in front does not count as hidden.
        connect(f, &QLineEdit::editingFinished, this, [this, f] {
            if (!f->isHidden()) find_by(f->objectName());
        });
    }

    // The header group: what a new invoice opens and an empty screen closes. The other header
    // controls follow their own rules and keep their state on an empty screen.
    for (QWidget* w : std::initializer_list<QWidget*>{mdate, mserial, mfactor, rasmi, person, agent, stock, center, moein})
        watch(w);
    // These take watch_edits instead of watch, which keeps them out of the group that a new
    // invoice opens and an empty screen closes.
    for (QWidget* w : std::initializer_list<QWidget*>{mins, slip, voucher, batel, red, green}) watch_edits(w);
    // A reviewer reads the invoice referred to him, whoever it was entered for.
    set_restrictions(review_ ? documents::document_restrictions{}
                             : read_sale_restrictions(*session().conn, session().company, session().user_name),
                     center_label, person_label);
    return header;
}

// Builds the tabs below the lines grid and fills the members inner_, additions_, referrals_ and
// history_. changeEvent later takes its back colour from inner_. The entry screen and the review
// share all the tabs; review_ changes some captions, their object names and the note above the
// additions.
QWidget* sale_sanad::build_inner_tabs(QWidget* page) {
    inner_ = new QTabWidget(page);
    inner_->setObjectName(QStringLiteral("SSTab2"));

    // The remark's box stands in a sunken frame.
    auto* remarks = new QFrame;
    remarks->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    remarks->setObjectName(QStringLiteral("Picture1"));
    auto* rl = new QHBoxLayout(remarks);
    // The remarks take at most 500 characters, the screen's own limit within the stored column.
    auto* attach = new QPlainTextEdit(remarks);
    attach->setObjectName(QStringLiteral("Mattach"));
    // A plain text edit has no maximum length property of its own, unlike a line edit, so the
    // limit is attached from outside.
    fields::limit_length(attach, 500);
    attach->installEventFilter(this);  // Enter is not taken: the remarks are one paragraph
    rl->addWidget(attach);
    // The remark's picture button, which has no action: it carries a picture and no text.
    QPushButton* picture = widgets::push_button(remarks, "image_nameh", QString());
    widgets::show_picture(picture, widgets::picture::remark);
    rl->addWidget(picture);
    inner_->addTab(remarks, QStringLiteral("ملاحظات"));
    watch(attach);

    // The grid is created without a parent and is adopted when it joins the layout of
    // additions_page below. The columns after serial have no caption: they carry further values of
    // each addition, reached by their keys.
    additions_ = make_grid(nullptr, QStringLiteral("SSDBGrid3"),
                           {document_column(QStringLiteral("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###,###"), 120),
                            document_column(QStringLiteral("name"), QStringLiteral("نام "), {}, 200),
                            document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 60),
                            document_column(QStringLiteral("percent_add"), {}, {}, 60, false),
                            document_column(QStringLiteral("num_add"), {}, {}, 60, false),
                            document_column(QStringLiteral("no_add"), {}, {}, 60, false),
                            document_column(QStringLiteral("arzesh"), {}, {}, 60, false),
                            document_column(QStringLiteral("mabna"), {}, {}, 60, false),
                            document_column(QStringLiteral("mabna_takhfif"), {}, {}, 60, false),
                            document_column(QStringLiteral("takhfif"), {}, {}, 60, false)});
    auto* additions_page = new QWidget;
    auto* av = new QVBoxLayout(additions_page);
    av->setContentsMargins(0, 0, 0, 0);
    // The entry screen tells what an official invoice's additions hold; the review shows the grid alone.
    if (!review_)
        av->addWidget(new QLabel(QStringLiteral("توجه داشته باشيد در فاکتورهاي رسمي در اين محل فقط ارزش افزوده قرار ميگيرد"),
                                 additions_page));
    av->addWidget(additions_, 1);
    inner_->addTab(additions_page, QStringLiteral("عوارض"));

    auto* extra1 = new QWidget;
    auto* g1 = new QGridLayout(extra1);
    // Adds one caption and its control and puts the control under watch, so a field added through
    // this helper cannot be left out of the watching. The names mtakmil1, 4, 5 and 6 must stay as
    // they are, because set_pattern_captions finds those labels by name to change their words.
    auto add1 = [&](int row, int col, const char* label, const QString& caption, QWidget* w) {
        g1->addWidget(widgets::caption_label(extra1, label, caption), row, col);
        g1->addWidget(w, row, col + 1);
        watch(w);
    };
    add1(0, 0, "mtakmil1", QStringLiteral("شماره بارنامه"), widgets::text_box(extra1, "mnum_barnameh", 50));
    add1(0, 2, "mtakmil2", QStringLiteral("شماره پخش "), widgets::text_box(extra1, "mnum_distribute", 10));
    add1(0, 4, "mtakmil3", QStringLiteral("نام راننده"), widgets::text_box(extra1, "mname_driver", 50));
    add1(1, 0, "mtakmil4", QStringLiteral("شماره گمركي"), widgets::text_box(extra1, "mnum_gomrok", 50));
    add1(1, 2, "mtakmil5", QStringLiteral("تاريخ پخش"), checked_date_box(extra1, "mdate_distribute"));
    add1(1, 4, "mtakmil6", QStringLiteral("شماره خودرو"), widgets::text_box(extra1, "mcar_driver", 50));
    // An empty last row takes the spare height and keeps the fields together at the top. The other
    // grid layouts of these tabs do the same.
    g1->setRowStretch(2, 1);
    inner_->addTab(extra1, QStringLiteral("تكميلي 1"));

    auto* extra2 = new QWidget;
    auto* g2 = new QGridLayout(extra2);
    int row = 0;
    for (const auto& [k, label, caption] : {std::tuple{2, "mtakmil100", "نماينده فروش 2"},
                                            std::tuple{3, "mtakmil101", "نماينده فروش 3"},
                                            std::tuple{4, "mtakmil102", "نماينده فروش 4"}}) {
        // The number builds the object name, so k = 2 gives person_sale_list2, the name
        // build_pick_lists asks for when it fills the agent boxes. The temporary byte array lives
        // until the call returns, which is as long as the character pointer is needed here.
        auto* c = widgets::lookup_box(extra2, QStringLiteral("person_sale_list%1").arg(k).toLatin1().constData(),
                                      lookup_min_width);
        g2->addWidget(widgets::caption_label(extra2, label, QString::fromUtf8(caption)), row, 0);
        // The caption above used the same row, so the row moves on after the box is placed. The
        // three agents thus take rows 0 to 2 of the first two columns.
        g2->addWidget(c, row++, 1);
        watch_edits(c);
    }
    auto* pool = checked_date_box(extra2, "mdate_pool");
    g2->addWidget(widgets::caption_label(extra2, "mtakmil8", QStringLiteral("تاريخ تسويه")), 0, 2);
    g2->addWidget(pool, 0, 3);
    auto* in_out = widgets::choice_combo(extra2, "min_out", sale_in_out_list(*session().conn, session().company));
    // Natures defined while the invoice is open are offered when the list next drops down.
    refill_on_drop_down(in_out, session(), nature_list_stamp(), [this](QComboBox* box) {
        // The list is read before the box is cleared, so a query that throws leaves the old
        // entries standing.
        const QStringList natures = sale_in_out_list(*session().conn, session().company);
        // Whether the list began with a blank entry has to be noted before clear wipes it. The
        // blank is put back first, so a box that could be left without a nature can still be left
        // so after refilling.
        const bool blank_first = box->count() > 0 && box->itemText(0).isEmpty();
        box->clear();
        if (blank_first) box->addItem(QString());
        box->addItems(natures);
    });
    g2->addWidget(widgets::caption_label(extra2, nullptr, QStringLiteral("نوع فاکتور")), 1, 2);
    g2->addWidget(in_out, 1, 3);
    auto* gharar = widgets::text_box(extra2, "mtax_gharar", 50);
    // The review names the contract's caption after the setting that renames it; the entry
    // screen gives that setting to the cash box's caption.
    g2->addWidget(widgets::caption_label(extra2, review_ ? "mtakmil7" : nullptr, QStringLiteral("شناسه قرارداد")), 2, 2);
    g2->addWidget(gharar, 2, 3);
    g2->setRowStretch(3, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pool, in_out}) watch(w);
    watch_edits(gharar);
    inner_->addTab(extra2, QStringLiteral("تكميلي 2"));

    auto* tools = new QWidget;
    auto* tl = new QGridLayout(tools);
    auto* define_item = widgets::push_button(tools, "SSCommand3", QStringLiteral("تعريف كالا"));
    tl->addWidget(define_item, 0, 0);
    // Look-ups of the current line's item: similar items and the persons who sell it. A choice
    // changes nothing in the invoice.
    auto* similar = widgets::lookup_box(tools, "part_list_similar", lookup_min_width);
    similar->set_columns({document_column(QStringLiteral("number"), QStringLiteral("كد كالا"), {}, 90),
                          document_column(QStringLiteral("name"), QStringLiteral("نام كالا"), {}, 180),
                          document_column(QStringLiteral("quantity"), QStringLiteral("موجودي رزرو"), {}, 80),
                          document_column(QStringLiteral("f_quantity"), QStringLiteral("موجودي قطعي"), {}, 80),
                          document_column(QStringLiteral("last_kharid"), QStringLiteral("آخرين خريد"), {}, 80),
                          document_column(QStringLiteral("max_kharid"), QStringLiteral("بالاترين خريد"), {}, 80),
                          document_column(QStringLiteral("last_sale"), QStringLiteral("آخرين فروش"), {}, 80),
                          document_column(QStringLiteral("max_sale"), QStringLiteral("بالاترين فروش"), {}, 80)});
    similar->set_display_column(QStringLiteral("number"));
    auto* sellers = make_item_sellers_list(tools, lines_, session());
    tl->addWidget(widgets::caption_label(tools, nullptr, QStringLiteral("ليست كالاهاي مشابه")), 1, 0);
    tl->addWidget(similar, 1, 1);
    tl->addWidget(widgets::caption_label(tools, nullptr, QStringLiteral("ليست فروشنده هاي اين كالا")), 2, 0);
    tl->addWidget(sellers, 2, 1);
    // Gives the item of the current line, or an empty text when the grid has no current row. The
    // slot below captures it by value, because the slot goes on living after this method has
    // returned.
    auto current_part = [this] {
        const int row = lines_->current_row();
        return row < 0 ? QString() : lines_->text(row, QStringLiteral("part"));
    };
    // The rows are read at each opening and not while building, because the current line changes
    // while the user works. Two openings on different lines can show different items.
    connect(similar, &widgets::lookup_combo::opened, this, [this, similar, current_part] {
        guarded(QStringLiteral("part_list_similar"), [&] {
            similar->set_rows(similar_items(*session().conn, session().company, current_part()));
        });
    });
    // The barcode collector that the company's stock setting names (read when the screen opened)
    // appends its lines to the lines grid; other values of the setting do nothing.
    auto* collect = widgets::push_button(tools, "SSCommand4", QStringLiteral("جمع آوري اطلاعات از طريق باركد"));
    tl->addWidget(collect, 3, 0);
    tl->addWidget(widgets::push_button(tools, "m_copy_sanad", QStringLiteral("كپي سند")), 0, 2);
    auto* fees = widgets::push_button(tools, "sale_price1", QStringLiteral("محاسبه و ثبت في فروش"));
    auto* discounts = widgets::push_button(tools, "calc_takhfif", QStringLiteral("محاسبه و ثبت تخفيفات شرکتي"));
    tl->addWidget(fees, 1, 2);
    tl->addWidget(discounts, 2, 2);
    connect(fees, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("sale_price1"), [this] { reprice_lines(); }); });
    connect(discounts, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("calc_takhfif"), [this] { recompute_company_discounts(); }); });
    connect(collect, &QPushButton::clicked, this, [this] {
        // The setting is looked up when the button is clicked, so a value loaded after the
        // controls were built counts. With 3 the screen registered as stock_barcode3 opens; with 0
        // or 5 the click does nothing, and a name for which the registry gives null opens nothing
        // either.
        const qint64 n = settings_.stock.no_barcode;
        if (n < 1 || n > 4) return;
        if (QWidget* w = screen_registry::create(QStringLiteral("stock_barcode%1").arg(n), this)) {
            // The collector has this screen as parent. Without this attribute each one closed
            // would stay in memory until the invoice screen itself is destroyed.
            w->setAttribute(Qt::WA_DeleteOnClose);
            show_form(w);
        }
    });
    // The screens opened on the invoice or its current line.
    for (const auto& [name, caption, r, c] :
         {std::tuple{"m_auto", "ارسال سند به اتوماسيون", 0, 3}, std::tuple{"m_cardex", "کاردکس فروش", 1, 3},
          std::tuple{"serial_number", "شماره سريال", 2, 3}, std::tuple{"inv_stock", "موجودي كالا در انبارهاي مختلف", 3, 3},
          std::tuple{"m_pos", "اسناد دريافت نقدي و چك", 3, 2}}) {
        // Each tuple gives the grid cell beside the name and caption. The cells must not meet
        // those filled above: m_pos goes to row 3, column 2, the free cell under the two
        // calculation buttons.
        QPushButton* b = widgets::push_button(tools, name, QString::fromUtf8(caption));
        tl->addWidget(b, r, c);
        connect_side_button(b);
    }
    tl->setRowStretch(4, 1);
    tl->setColumnStretch(4, 1);
    // The item file of the current line, for a user who may define items.
    connect(define_item, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("SSCommand3"), [this] {
            // The right is tested at the click, so the button looks the same for every user.
            // Without the right the click ends here with no message.
            if (!session().has_right(QStringLiteral("menu_stock_base"))) return;
            open_named_screen_on(this, QStringLiteral("stock_part"), QStringLiteral("تعريف كالا"), current_line_part());
        });
    });
    inner_->addTab(tools, QStringLiteral("ابزار"));

    auto* tax = new QWidget;
    tax->setObjectName(QStringLiteral("SSPanel3"));
    auto* gt = new QGridLayout(tax);
    auto* taxid = widgets::text_box(tax, "mtaxid", 30);
    auto* shoab = widgets::text_box(tax, "mshoab", 4);
    filter_number_keys(shoab);
    auto* cash = widgets::text_box(tax, "MPISH_PAR", 15);
    filter_number_keys(cash);
    auto* tasviyeh = widgets::choice_combo(tax, "mtasviyeh", {QStringLiteral("1- نقد"), QStringLiteral("2- نسيه")});
    auto* inp =
        widgets::choice_combo(tax, "minp", {QStringLiteral("الگوي اول"), QStringLiteral("الگوي چهارم"), pattern_seven});
    // This comes before the index is set and before currentIndexChanged is connected, so swapping
    // the model does not run set_pattern_captions while the tabs are still being built.
    show_pattern_descriptions(inp);
    auto* inty = widgets::choice_combo(tax, "minty", {QStringLiteral("نوع اول"), QStringLiteral("نوع دوم")});
    tasviyeh->setCurrentIndex(0);
    inp->setCurrentIndex(0);
    inty->setCurrentIndex(0);
    auto* find_taxid = widgets::text_box(tax, "mfind_taxid", 30, true);
    // The review's captions are short, the entry screen's words standing in their tips.
    auto tax_caption = [&](const char* name, const QString& entry, const QString& review) {
        QLabel* l = widgets::caption_label(tax, review_ ? name : nullptr, review_ ? review : entry);
        if (review_ && review != entry) l->setToolTip(entry);
        return l;
    };
    gt->addWidget(tax_caption("Label10", QStringLiteral("شماره مالياتي"), QStringLiteral("Taxid")), 0, 0);
    gt->addWidget(taxid, 0, 1);
    gt->addWidget(find_taxid, 0, 2);
    gt->addWidget(tax_caption("Label12", QStringLiteral("شعبه خريدار"), QStringLiteral("شعبه")), 0, 3);
    gt->addWidget(shoab, 0, 4);
    // The name mtakmil7 goes to this caption on the entry screen and to the contract's caption in
    // the review. Each screen thus has one label of that name, and a search by name cannot land on
    // the wrong one.
    gt->addWidget(widgets::caption_label(tax, review_ ? "Label6" : "mtakmil7", QStringLiteral("مبلغ نقد")), 1, 0);
    gt->addWidget(cash, 1, 1);
    gt->addWidget(tax_caption("Label7", QStringLiteral("روش تسويه"), QStringLiteral("روش تسويه")), 1, 3);
    gt->addWidget(tasviyeh, 1, 4);
    gt->addWidget(tax_caption("Label8", QStringLiteral("الگوي صورتحساب"), QStringLiteral("الگو")), 2, 0);
    gt->addWidget(inp, 2, 1);
    gt->addWidget(tax_caption("Label9", QStringLiteral("نوع صورتحساب"), QStringLiteral("نوع")), 2, 3);
    gt->addWidget(inty, 2, 4);
    gt->addWidget(widgets::push_button(tax, "SSCommand1", QStringLiteral("ذخيره فقط اطلاعات سامانه موديان")), 3, 0, 1,
                  2);
    gt->setRowStretch(4, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{taxid, shoab, cash, tasviyeh, inp, inty}) watch_edits(w);
    taxid->installEventFilter(this);
    // The tax number's find box keeps the same rule as those of the header: leaving it while it is
    // hidden starts no search.
    connect(find_taxid, &QLineEdit::editingFinished, this, [this, find_taxid] {
        if (!find_taxid->isHidden()) find_by(find_taxid->objectName());
    });
    // The signal comes for changes made by code as well as by the user, so showing an invoice with
    // another pattern changes the captions too.
    connect(inp, &QComboBox::currentIndexChanged, this, [this] { set_pattern_captions(); });
    // The cash part: plain digits while typed, grouped by thousands once left.
    cash->installEventFilter(this);
    inner_->addTab(tax, QStringLiteral("سامانه"));

    referrals_ = make_list_grid(nullptr, QStringLiteral("SSDBGrid_auto"),
                                {document_column(QStringLiteral("faras"), QStringLiteral("فرستنده"), {}, 120),
                                 document_column(QStringLiteral("date"), QStringLiteral("تاريخ ارسال"), {}, 120),
                                 document_column(QStringLiteral("arja"), QStringLiteral("گيرنده"), {}, 120),
                                 document_column(QStringLiteral("pasokh"), QStringLiteral("پاسخ گيرنده"), {}, 160),
                                 document_column(QStringLiteral("return_date"), QStringLiteral("تاريخ پاسخ"), {}, 120),
                                 document_column(QStringLiteral("sound"), QStringLiteral("نام پاسخ دهنده"), {}, 120),
                                 document_column(QStringLiteral("ok"), QStringLiteral("تاييد"), {}, 50),
                                 document_column(QStringLiteral("not_ok"), QStringLiteral("عدم تاييد"), {}, 60)});
    inner_->addTab(referrals_, QStringLiteral("اتوماسيون"));
    history_ = make_list_grid(nullptr, QStringLiteral("history"),
                              {document_column(QStringLiteral("carbar"), QStringLiteral("نام کاربر"), {}, 160),
                               document_column(QStringLiteral("amal"), QStringLiteral("نوع عمل"), {}, 200),
                               document_column(QStringLiteral("zaman"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner_->addTab(history_, review_ ? QStringLiteral("ثبت ") : QStringLiteral("ثبت"));
    return inner_;
}

// Builds the picture page around one picture panel with a row of named buttons under it. Zoom and
// clear act on the panel directly and are connected here, with the panel as context object, so the
// connections end when it is destroyed.
QWidget* sale_sanad::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(QStringLiteral("ImgEdit1"));
    v->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    auto* zoom = widgets::push_button(page, "mzoom", QStringLiteral("بزرگ نمايي"));
    auto* clear = widgets::push_button(page, "mclear", QStringLiteral("پاك كن"));
    row->addWidget(widgets::push_button(page, "mfind", QStringLiteral("انتخاب")));
    row->addWidget(widgets::push_button(page, "mscanner", QStringLiteral("اسكنر")));
    row->addWidget(widgets::push_button(page, "picture_save", QStringLiteral("ذخيره تصوير")));
    row->addWidget(widgets::push_button(page, "picture_delete", QStringLiteral("حذف تصوير")));
    row->addWidget(widgets::picture_button(page, "mprint", widgets::picture::print, QString(), QStringLiteral("چاپ")));
    row->addWidget(zoom);
    row->addWidget(clear);
    row->addStretch(1);
    v->addLayout(row);
    connect(zoom, &QPushButton::clicked, view, [view] {
        // Fitting is asked for when a picture is displayed; with an empty panel the click does
        // nothing.
        if (view->is_displayed()) view->set_fit(true);
    });
    connect(clear, &QPushButton::clicked, view, [view] { view->clear(); });
    return page;
}

// Ties a person list to the hidden boxes that hold the chosen name, code and kind. Choosing a row
// fills them, and leaving the list compares its text with the name box, so that box is the record
// of what was really chosen. The kind box may be null, as for the second agent. The caller gives
// the code that means nobody: empty for the buyer, "0" for the second agent.
void sale_sanad::bind_person_box(widgets::lookup_combo* c, QLineEdit* name, QLineEdit* code, QLineEdit* kind,
                                 const QString& empty_code) {
    connect(c, &widgets::lookup_combo::chosen, this, [c, name, code, kind](int) {
        name->setText(c->currentText().trimmed());
        code->setText(c->value(QStringLiteral("serial")).toString().trimmed());
        if (kind) kind->setText(c->value(QStringLiteral("no_person")).toString().trimmed());
    });
    // Leaving: a text typed without choosing a row is refused; an empty box clears the code.
    c->set_leave_check([this, c, name, code, kind, empty_code] {
        const QString typed = c->currentText().trimmed();
        if (typed.isEmpty()) {
            name->clear();
            code->setText(empty_code);
            if (kind) kind->setText(QStringLiteral("0"));
            return true;
        }
        // Suppose a row named Karimi was chosen and the user then types Karimian. The name box
        // still holds Karimi, the texts differ, and returning false refuses the leave after the
        // message. Both sides are trimmed, so outer blanks do not cause a refusal.
        if (typed != name->text().trimmed()) {
            active_prompts().message(this, not_in_list_text());
            return false;
        }
        // The code and kind are read again from the list's row when that row really carries the
        // typed name. With no current row, or a row of another name, the codes already in the
        // boxes stand, since the text has been found equal to the recorded name.
        if (c->position() >= 0 && c->value(QStringLiteral("name")).toString().trimmed() == typed) {
            code->setText(c->value(QStringLiteral("serial")).toString().trimmed());
            if (kind) kind->setText(c->value(QStringLiteral("no_person")).toString().trimmed());
        }
        return true;
    });
}

// Fills the header's pick lists and the agent lists of the inner tabs, and ties each to its hidden
// boxes. It finds all of them by name and uses the pointers without a null test, so build must
// have placed the pages under this screen first. The restrictions must be set by then too, as the
// agents and the centre are asked for with them.
void sale_sanad::build_pick_lists() {
    db::connection& c = *session().conn;
    const int company = session().company;

    auto* person = pick("person_list");
    bind_lookup(person, lookups_, session(), QStringLiteral("list_file_person"));
    person->set_columns(invoice_person_columns());
    // F9 narrows the buyer list to the names holding the typed words; closing shows all again.
    filter_by_words_on_f9(person, QStringLiteral("name"));
    bind_person_box(person, box("mperson"), box("mperson_code"), box("mno_person"), QString());

    // The agents are read once and the same rows are given to all four agent lists, which saves
    // three queries.
    agents_ = sale_agent_list(c, company, restrictions().marketer);
    const std::vector<widgets::grid_column> agent_columns{document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                                                          document_column(QStringLiteral("no_person"), {}, {}, 0, false),
                                                          document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)};
    auto agent_box = [&](const char* name) {
        widgets::lookup_combo* a = pick(name);
        a->set_columns(agent_columns);
        a->set_display_column(QStringLiteral("name"));
        a->set_value_column(QStringLiteral("serial"));
        a->set_rows(agents_);
        // Each list starts with no row chosen, so an agent does not appear on the invoice merely
        // by being first in the list.
        a->setCurrentIndex(-1);
        return a;
    };
    bind_person_box(agent_box("person_sale_list"), box("mperson_sale"), box("mperson_code_sale"), box("mno_person_sale"),
                    QString());
    bind_person_box(agent_box("person_sale_list2"), box("mperson_sale2"), box("mperson_code_sale2"), nullptr,
                    QStringLiteral("0"));
    bind_person_box(agent_box("person_sale_list3"), box("mperson_sale3"), box("mperson_code_sale3"), nullptr,
                    QStringLiteral("0"));
    bind_person_box(agent_box("person_sale_list4"), box("mperson_sale4"), box("mperson_code_sale4"), nullptr, QString());

    // Warehouse and centre: the chosen row's name and code.
    auto coded = [this](widgets::lookup_combo* b, QLineEdit* name, QLineEdit* code) {
        connect(b, &widgets::lookup_combo::chosen, this, [b, name, code](int) {
            name->setText(b->currentText().trimmed());
            code->setText(b->value().toString().trimmed());
        });
        b->set_leave_check([this, b, name, code] {
            const QString typed = b->currentText().trimmed();
            if (typed.isEmpty()) {
                name->clear();
                code->clear();
                return true;
            }
            if (typed != name->text().trimmed()) {
                active_prompts().message(this, not_in_list_text());
                return false;
            }
            // The warehouse and the centre show different columns, so the row's name is read
            // through display_column and not by a fixed key. The boxes are refreshed when the
            // current row carries the typed name; otherwise they keep what they hold.
            if (b->position() >= 0 && b->value(b->display_column()).toString().trimmed() == typed) {
                name->setText(typed);
                code->setText(b->value().toString().trimmed());
            }
            return true;
        });
    };
    auto* stock = pick("stock_list");
    // The warehouse names show without their outer blanks.
    bind_lookup(stock, lookups_, session(), QStringLiteral("list_stock"),
                lookup_view{.columns = invoice_stock_columns(), .trimmed = {QStringLiteral("name")}});
    coded(stock, box("mstock"), box("mstock_code"));
    auto* center = pick("center_list");
    // Confined to the user's centre when he is bound to one.
    bind_lookup(center, lookups_, session(), QStringLiteral("list_center"), QStringLiteral("center_code"),
                restrictions().centre);
    center->set_columns({document_column(QStringLiteral("center_code"), QStringLiteral("مركز"), {}, 70),
                         document_column(QStringLiteral("center_name"), QStringLiteral("نام مركز"), {}, 200)});
    coded(center, box("mcenter"), box("mcenter_code"));

    // The ledger account: the accounts allowed for sales, else every ledger account.
    auto* moein = pick("moein_list");
    bind_posting_accounts(moein, lookups_, session(), 100);
    connect(moein, &widgets::lookup_combo::chosen, this,
            [this, moein](int) { box("mmoein")->setText(moein->value(QStringLiteral("number")).toString().trimmed()); });
    // The account is checked by its number, not by a name. Choosing account 1305 writes 1305 to
    // mmoein; if the user then types 1306 without choosing a row, the texts differ and the leave
    // is refused.
    moein->set_leave_check([this, moein] {
        const QString typed = moein->currentText().trimmed();
        if (typed.isEmpty() || typed == box("mmoein")->text().trimmed()) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
    // The agent lists were cleared in agent_box; these four are cleared here, after binding, so
    // the screen opens with nothing chosen in any of them.
    for (widgets::lookup_combo* b : {person, stock, center, moein}) b->setCurrentIndex(-1);
}

void sale_sanad::build_discount_frame(QWidget* page) {
    // A discount of the whole invoice, typed as rials or as a percentage: shown by a click on the
    // header of the discount column, hidden again when its amount box is left.
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("takhfif_Frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("لطفا مبلغ و يا درصد تخفيف را وارد نماييد"), frame), 0, 0, 1, 2);
    auto* percent = widgets::text_box(frame, "takhfif_percent", 6);
    auto* money = widgets::text_box(frame, "takhfif_money", 15);
    filter_number_keys(percent);
    filter_number_keys(money);
    g->addWidget(new QLabel(QStringLiteral("%"), frame), 1, 1);
    g->addWidget(percent, 1, 0);
    g->addWidget(money, 2, 0, 1, 2);
    // No layout of the page manages the frame, so it has to take the size of its contents itself.
    frame->adjustSize();
    frame->hide();
    connect(lines_, &widgets::data_grid::header_clicked, this, [this, frame, percent](const QString& column) {
        // Clicks on other column headers are ignored, and so is this one while the screen is
        // empty, since there are no lines to spread a discount over.
        if (column != u"takhfif" || mode() == screen_mode::empty) return;
        // The grid and the frame share the page as parent, so the grid's geometry can be used
        // directly as the frame's position. The frame opens 8 pixels inside the grid's corner and
        // is raised so that the grid does not cover it.
        frame->move(lines_->geometry().topLeft() + QPoint(8, 8));
        frame->raise();
        frame->show();
        percent->setFocus();
    });
    // Leaving the amount box is what applies the discount; leaving the percentage box does nothing
    // by itself, so the user can move from one to the other.
    connect(money, &QLineEdit::editingFinished, this, [this, frame] {
        // The frame is hidden before the discount is applied. Hiding it, or opening the question
        // that follows, takes the focus from the box and can send editingFinished again; the
        // second call finds the frame hidden and returns, so the discount is not applied twice.
        if (frame->isHidden()) return;
        frame->hide();
        guarded(QStringLiteral("takhfif_money"), [this] { apply_invoice_discount(); });
    });
}

// Reads the two typed values, has the user confirm, spreads the discount over the lines and writes
// the shares back to the grid. Until the confirmation the lines are not changed.
void sale_sanad::apply_invoice_discount() {
    const core::money m = core::money::from_rials(fields::take_units(box("takhfif_money"), 0));
    const core::rate p = core::rate::from_units(fields::take_units(box("takhfif_percent"), core::rate::scale));
    // The totals are worked out afresh because sum_amount serves both the test below and the
    // spreading; a sum from before the last edit of a line would give wrong shares.
    compute_totals();
    if (!invoice_discount_applies(m, p, totals_.sum_amount)) return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" آيا شما مايليد مبلغ تخفيف در رديفهاي فاکتور به نسبت مبلغ رديفها تقسيم گردد ") +
                      QStringLiteral("\n\n") + QStringLiteral(" ..... ادامه ")))
        return;
    // Spread over every line the totals count, a line without an item too.
    sale_invoice inv;
    read_lines(inv, line_rows::every);
    spread_invoice_discount(inv, m, p, totals_.sum_amount);
    for (const sale_invoice_line& l : inv.lines) {
        // The line's number counts from 1 and the grid's rows from 0, so radif 3 is written to row
        // 2. This holds because every row was read: leaving some out could part the numbers from
        // the rows.
        const int row = int(l.radif) - 1;
        // A share of zero is shown as an empty cell, not as 0. The text made here has plain
        // digits, and a cell that already holds the same text is not written again.
        const QString d = l.takhfif.rials() == 0 ? QString() : QString::number(l.takhfif.rials());
        if (lines_->text(row, QStringLiteral("takhfif")) != d) lines_->set_text(row, QStringLiteral("takhfif"), d);
    }
    // The discount column has changed, so the totals are worked out a second time to take in the
    // new discounts.
    compute_totals();
}

// Gives four captions of the first supplementary tab the words that fit the chosen pattern. The
// boxes beside them keep their names and contents: under the seventh pattern mcar_driver is still
// the same box, with another caption. A label that is not found is passed over.
void sale_sanad::set_pattern_captions() {
    // The words are written in both directions, so going from the seventh pattern back to the
    // first restores the usual captions. The combo is used without a null test, so the tax tab
    // must already be part of the screen.
    const bool seventh = combo("minp")->currentText() == pattern_seven;
    auto set = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(text);
    };
    set("mtakmil4", seventh ? QStringLiteral("شماره پروانه") : QStringLiteral("شماره گمرکي"));
    set("mtakmil1", seventh ? QStringLiteral("گمرک محل اظهار") : QStringLiteral("شماره بارنامه"));
    set("mtakmil6", seventh ? QStringLiteral("شماره کوتاژ") : QStringLiteral("شماره خودرو"));
    set("mtakmil5", seventh ? QStringLiteral("تاريخ کوتاژ") : QStringLiteral("تاريخ پخش"));
}

}  // namespace sales

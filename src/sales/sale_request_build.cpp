// The customer request screen's controls: the header boxes, the inner tabs, the list tab and the
// picture tab, and the grid layouts they keep.

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/picture_scan.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/sale_price_queries.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/row_set.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "reports/report_rights_store.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_request.h"
#include "sales/sale_request_parts.h"
#include "sales/sale_request_print.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_request_view.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

// Builds the request screen's header, inner tabs, search result list and picture tab, and wires
// their signals to the request store and to other screens. Controls carry object names, and the
// handlers find them again by those names, so a renamed control has to be renamed wherever it is
// looked up. A choice in a header list is copied into hidden text boxes that hold its name and
// code. Actions that can refuse or that write to the store run inside `guarded`, so a thrown
// refusal ends the action before its later steps. The builders set `history_`, `referrals_` and
// `results_`, and `use_grid_layouts` passes `results_` and `lines_` on, so it belongs after the
// grids are built.
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using namespace Qt::StringLiterals;
using documents::document_column;
namespace texts = request_texts;

using screen_cells::n;
using screen_cells::plain;
using screen_cells::plain_money;
using screen_cells::shown_money;
using namespace request_parts;

}  // namespace

void sale_request_screen::use_grid_layouts() {
    // A saved layout of the lines from before the production-date column, or one that cannot be
    // read, is dropped, so that the built-in layout is saved in its place.
    const QString folder = session().layout_report_folder;
    // With no layout folder configured there is no file to examine, and the grids go straight to
    // the calls at the end.
    if (!folder.isEmpty()) {
        const QString path = widgets::grid_layout_file::find(folder, n("sale_request.grd"));
        if (QFileInfo::exists(path)) {
            widgets::grid_layout saved;
            // Starts as false so that one test covers both cases: a file that fails to read never
            // enters the loop, and a readable one without `tolid_date` leaves the flag unset. A
            // layout of `part`, `fee` and `tolid_date` ends as true and is kept; one of `part` and
            // `fee` alone is removed.
            bool has_tolid = false;
            if (widgets::grid_layout_file::read(path, saved))
                for (const auto& c : saved.columns) has_tolid = has_tolid || c.name == u"tolid_date"_s;
            // The removal has to come before the layouts are applied below, or the outdated
            // columns would be used once more.
            if (!has_tolid) QFile::remove(path);
        }
    }
    // The review screen keeps the layout of its lines under a file name of its own, so rearranging
    // columns there does not disturb the entry screen. The result list uses one file name for
    // both.
    use_saved_layout(lines_, review_ ? n("sale_request_view.grd") : n("sale_request.grd"));
    use_saved_layout(results_, n("sale_request4.grd"));
}

// Creates the boxes first, then reads the user's restrictions, and fills the lists last, because
// the lists are filtered by those restrictions and the wiring looks the boxes up by name.
QWidget* sale_request_screen::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    // Each logical column takes two grid columns, the caption and then the control: column 0 uses
    // grid columns 0 and 1, column 2 uses 4 and 5. That leaves grid column 6 free for the
    // pro-forma button and 7 for the search box and the hidden boxes.
    auto place = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, panel), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    auto* serial = widgets::read_only_box(panel, "mserial", 8);
    place(0, 0, u"سريال"_s, serial);
    // A double-click on the serial opens the box that finds a request by its number.
    serial->installEventFilter(this);
    auto* find = widgets::text_box(panel, "mfind_sanad", 10, true);
    filter_number_keys(find);
    g->addWidget(find, 0, 7);
    // Qt emits `editingFinished` on Enter and also when the box loses focus, which hiding it can
    // cause. The hidden test keeps such a late signal from starting a search nobody asked for.
    connect(find, &QLineEdit::editingFinished, this, [this, find] {
        if (find->isHidden()) return;
        guarded(n("mfind_sanad"), [this] { find_typed_serial(); });
    });
    date_ = checked_date_box(panel, "MDATE");
    place(0, 1, u"تاريخ"_s, date_);
    auto* factor = widgets::text_box(panel, "mfactor", 10);
    filter_number_keys(factor);
    place(0, 2, u"پيش فاکتور"_s, factor);
    // The pro-forma issued from the request, on its review screen.
    auto* proforma = widgets::push_button(panel, "SSCommand20", QString());
    // The button shows a picture without a caption, so the accessible name is the only text that
    // assistive tools can read from it.
    proforma->setAccessibleName(u"پيش فاکتور"_s);
    widgets::show_picture(proforma, widgets::picture::linked_document);
    connect(proforma, &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand20"), [this] {
            // The typed number is parsed as a fixed-point quantity and divided by its scale, which
            // leaves the whole part: "125" gives 125 times `one` units, and so 125 again. Any
            // fraction is dropped by the integer division.
            const qint64 number = cell_quantity(box("mfactor")->text()).units() / core::quantity::one;
            if (number != 0 && !sale_proforma_store(sale_invoice_context::from(session())).load(number))
                throw refusal(u" اين شماره سند وجود ندارد "_s);
            // The right is tested after the existence of the number and before the test for zero.
            // A missing pro-forma is therefore reported first, and a user without the right is
            // refused even when the box holds no number. With the right, zero simply does nothing.
            if (!session().has_right(n("MENU_AMKAN_ROYAT")))
                throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + texts::no_right);
            if (number == 0) return;
            open_named_screen_on(this, n("sale_sanad_pish_view"), u"پيش فاکتور"_s, number);
        });
    });
    g->addWidget(proforma, 0, 6);
    place(1, 0, u"نام خريدار"_s, widgets::lookup_box(panel, "person_list", lookup_min_width));
    place(1, 1, u"نماينده فروش"_s, widgets::lookup_box(panel, "person_sale_list", lookup_min_width));
    // The side buttons: the customer's and the agent's person files and credit analyses.
    auto* side = new QHBoxLayout;
    // The person-file buttons beside the customer and the agent show a picture and no caption.
    const std::tuple<const char*, QString, bool> buttons[] = {{"SSCommand5", u"پرونده خريدار"_s, true},
                                                              {"SSCommand7", u"پرونده نماينده فروش"_s, true},
                                                              {"atabar", u"تحليلي اعتبار خريدار"_s, false},
                                                              {"SSCommand15", u"تحليلي اعتبار نماينده فروش"_s, false}};
    for (const auto& [name, caption, pictured] : buttons) {
        // Only the buttons without a picture get the caption as visible text; for the others it
        // becomes the accessible name below.
        QPushButton* b = widgets::push_button(panel, name, pictured ? QString() : caption);
        if (pictured) {
            b->setAccessibleName(caption);
            widgets::show_picture(b, widgets::picture::person);
        }
        side->addWidget(b);
        // The click comes long after this function has returned, so the handler holds its own
        // `QString` of the name rather than anything tied to the local table.
        const QString button_name = n(name);
        connect(b, &QPushButton::clicked, this,
                [this, button_name] { guarded(button_name, [this, button_name] { side_button(button_name); }); });
    }
    side->addStretch(1);
    g->addLayout(side, 5, 0, 1, 6);
    place(2, 0, u"انبار كالا"_s, widgets::lookup_box(panel, "stock_list", lookup_min_width));
    place(2, 1, u"مركز فروش"_s, widgets::lookup_box(panel, "center_list", lookup_min_width));
    // These boxes hold the chosen names, codes and person kinds where other code can read them by
    // object name. They can share one grid cell because hidden widgets take no room in a layout.
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_sale_code",
                               "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code"})
        g->addWidget(widgets::text_box(panel, hidden, 0, true), 0, 7);
    auto* marks = new QHBoxLayout;
    marks->addWidget(widgets::check_box(panel, "mtayid", u"تاييد شده"_s));
    marks->addWidget(widgets::check_box(panel, "mbatel", u"باطل شده"_s));
    marks->addWidget(widgets::check_box(panel, "mcontrol_red", u"كنترل شد"_s));
    marks->addWidget(widgets::check_box(panel, "mcontrol_green", u"كنترل شد"_s));
    marks->addStretch(1);
    g->addLayout(marks, 3, 0, 1, 6);
    auto* centre_label = widgets::caption_label(panel, "msale_control_center", u"كنترل فروشنده فعال شده است"_s);
    auto* person_label = widgets::caption_label(panel, "msale_control_person", u"كنترل بازارياب فعال شده است"_s);
    // The restriction notices stand out: bold dark red.
    for (QLabel* l : {centre_label, person_label})
        l->setStyleSheet(u"QLabel { color: rgb(192, 0, 0); font-weight: bold; }"_s);
    g->addWidget(centre_label, 4, 0, 1, 2);
    g->addWidget(person_label, 4, 2, 1, 2);
    // The user cannot tick the approval here; the box only displays it. The picture tab reads it
    // to refuse changes to an approved request.
    check("mtayid")->setEnabled(false);

    // A reviewer reads the request referred to him, whoever it was entered for.
    set_restrictions(review_ ? documents::document_restrictions{}
                             : read_sale_restrictions(*session().conn, session().company, session().user_name, "request"),
                     centre_label, person_label);
    // Each row gives the list box, the lookup that fills it, and the hidden boxes for the name and
    // the code. The sales agent is not in the table because its rows come from a query of their
    // own, narrowed by the marketer restriction.
    const std::tuple<const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "list_file_person", "Mperson", "mperson_code"},
        {"stock_list", "list_stock", "mstock", "mstock_code"},
        {"center_list", "list_center", "mcenter", "mcenter_code"}};
    for (const auto& [name, kind, name_box, code_box] : picks) {
        widgets::lookup_combo* p = pick(name);
        // The centres are confined to the user's centre when he is bound to one.
        const bool centre = n(name) == u"center_list"_s;
        bind_lookup(p, lookups_, session(), n(kind), centre ? n("center_code") : QString(),
                    centre ? restrictions().centre.trimmed() : QString());
        // Of the lists in this table only the customer's has a person kind to keep; a null kind
        // box tells `keep_chosen` to leave that step out.
        keep_chosen(p, name_box, code_box, p->objectName() == u"person_list"_s ? "mno_person" : nullptr);
        // Index -1 means no selection, so a freshly built header does not look as if the first row
        // had been chosen.
        p->setCurrentIndex(-1);
    }
    pick("stock_list")->set_columns(invoice_stock_columns());
    filter_by_words_on_f9(pick("person_list"), n("name"));
    widgets::lookup_combo* agent = pick("person_sale_list");
    // Reading the agents is guarded on its own, so a failed query leaves that list without rows
    // while the rest of the header is still built and connected.
    guarded(n("person_sale_list"), [&] {
        agent->set_rows(sale_agent_list(*session().conn, session().company, restrictions().marketer));
        agent->set_display_column(n("name"));
        agent->set_value_column(n("serial"));
    });
    keep_chosen(agent, "mperson_sale", "mperson_sale_code", "mno_person_sale");
    agent->setCurrentIndex(-1);

    // The marks of a stored request are written at once; a new one's go with the save.
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        QCheckBox* mark = check(name);
        // `clicked` comes from the user's action alone and not from `setChecked`, so ticking the
        // box in code, as when a request is loaded, does not write the mark back to the store.
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) {
            if (mode() != screen_mode::shown) return;
            const bool red = mark->objectName() == u"mcontrol_red"_s;
            const bool written = guarded(mark->objectName(), [&] {
                store().write_mark(loaded_.identity, red ? control_mark::red : control_mark::green, on);
                // The identity is read again after the write so that later writes, such as another
                // mark or the picture, start from the record as it stands now and not as it was
                // first loaded.
                loaded_.identity = store().identity(loaded_.identity.serial);
            });
            if (!written) {
                // The write did not go through, so the box returns to its earlier state: a failed
                // tick (`on` true) becomes unticked. The blocker keeps listeners from taking this
                // restoring step for a change.
                const QSignalBlocker quiet(mark);
                mark->setChecked(!on);
            }
        });
    }
    return panel;
}

// Builds the tabs in the order in which they appear: remark, terms, history, tools and referrals.
// Widgets created here without a parent are owned by the tab widget once `addTab` takes them.
QWidget* sale_request_screen::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    // The remark stands in a sunken frame beside the remark's picture button, which has no action.
    auto* remark = new QFrame;
    remark->setObjectName(n("Picture1"));
    remark->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* rl = new QHBoxLayout(remark);
    rl->addWidget(widgets::text_box(remark, "Mattach", 1000), 0, Qt::AlignTop);
    QPushButton* picture = widgets::push_button(remark, "image_nameh", QString());
    widgets::show_picture(picture, widgets::picture::remark);
    rl->addWidget(picture, 0, Qt::AlignTop);
    inner->addTab(remark, u"توضيحات"_s);
    auto* terms = new QWidget;
    auto* tl = new QGridLayout(terms);
    const std::pair<const char*, QString> term_boxes[] = {
        {"mtasvihe1", u"نحوه پرداخت"_s}, {"mtasvihe2", u"زمان تحويل"_s}, {"mtasvihe3", u"محل تحويل"_s}};
    int r = 0;
    for (const auto& [name, caption] : term_boxes) {
        tl->addWidget(new QLabel(caption, terms), r, 0);
        // The row number advances only here, after the caption has used it, so the caption and its
        // box share rows 0, 1 and 2 in turn.
        tl->addWidget(widgets::text_box(terms, name, 100), r++, 1);
    }
    inner->addTab(terms, u"اطلاعات تکميلي"_s);
    history_ = make_list_grid(nullptr, n("history"),
                              {document_column(n("carbar"), u"نام کاربر"_s, {}, 160),
                               document_column(n("amal"), u"نوع عمل"_s, {}, 200),
                               document_column(n("zaman"), u"تاريخ / زمان"_s, {}, 160)});
    inner->addTab(history_, u"اطلاعات ثبت"_s);
    auto* tools = new QWidget;
    auto* th = new QHBoxLayout(tools);
    auto* fees = widgets::push_button(tools, "sale_price1", u"محاسبه و ثبت في فروش"_s);
    auto* discounts = widgets::push_button(tools, "calc_takhfif", u"محاسبه و ثبت تخفيفات شرکتي"_s);
    th->addWidget(fees);
    th->addWidget(discounts);
    connect(fees, &QPushButton::clicked, this, [this] { guarded(n("sale_price1"), [this] { propose_fees(); }); });
    connect(discounts, &QPushButton::clicked, this,
            [this] { guarded(n("calc_takhfif"), [this] { propose_discounts(); }); });
    auto* refer = widgets::push_button(tools, "m_auto", u"ارسال سند به اتوماسيون"_s);
    connect(refer, &QPushButton::clicked, this, [this] {
        guarded(n("m_auto"), [this] {
            // The right is checked before the serial, so a user without it is told so even when no
            // request is shown. With the right and no request, the click does nothing.
            if (!session().has_right(n("MENU_SALE_SEND2AUTO")))
                throw refusal(u" امکان ارسال سند به اتوماسيون وجود ندارد "_s + u"\r\r"_s + texts::no_right);
            if (shown_serial() == 0) return;
            // The opened screen is given only a name and a caption, so the document to refer
            // travels through this shared slot. It has to be filled before the screen is opened.
            cartable_link::pending_document() = {request_automation_kind, shown_serial()};
            open_named_screen(this, n("dabir_auto_sanad"), u"ارسال سند به اتوماسيون"_s);
        });
    });
    th->addWidget(refer);
    auto* item = widgets::push_button(tools, "SSCommand4", u"تعريف كالا"_s);
    // Goes through the same `side_button` dispatch as the header's buttons, told apart by the
    // object name.
    connect(item, &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand4"), [this] { side_button(n("SSCommand4")); }); });
    th->addWidget(item);
    th->addWidget(new QLabel(u"ليست كالاهاي مشابه"_s, tools));
    // The request lists the similar items with their stock alone.
    widgets::lookup_combo* similar = make_similar_items_list(this, lines_, session(), false);
    // The similar items' box takes the inner tabs' back colour.
    QPalette back = similar->palette();
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base})
        back.setColor(role, inner->palette().color(inner->backgroundRole()));
    similar->setPalette(back);
    th->addWidget(similar);
    th->addStretch(1);
    inner->addTab(tools, u"ابزار"_s);
    referrals_ = make_list_grid(nullptr, n("SSDBGrid_auto"), referral_columns());
    inner->addTab(referrals_, u"اتوماسيون"_s);
    return inner;
}

// The grid shows one row per request line, with the request's own date, person and serial beside
// the item's values, so several rows can carry the same serial.
QWidget* sale_request_screen::build_list_tab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    results_ = make_list_grid(page, n("SSDBGrid5"),
                              {document_column(n("takhfif"), u"تخفيف"_s, u"###,###"_s, 80),
                               document_column(n("takhfif_s"), u"تخفيف شرکتي"_s, u"###,###"_s, 80),
                               document_column(n("amount"), u"مبلغ"_s, u"###,###"_s, 100),
                               document_column(n("fee"), u"في"_s, u"###,###.##"_s, 90),
                               document_column(n("quantity"), u"تعداد"_s, u"###,###.##"_s, 70),
                               document_column(n("part_name"), u"نام كالا"_s, {}, 180),
                               document_column(n("part"), u"كد كالا"_s, {}, 80),
                               document_column(n("person_name"), u"شخص درخواست كننده"_s, {}, 180),
                               document_column(n("date"), u"تاريخ"_s, {}, 80),
                               document_column(n("serial"), u"سريال"_s, {}, 60),
                               document_column(n("expire_date"), u"تاريخ اعتبار"_s, {}, 80),
                               document_column(n("tolid_date"), u"تاريخ توليد"_s, {}, 80),
                               document_column(n("lot_number"), u"سريال ساخت"_s, {}, 80)});
    v->addWidget(results_, 1);
    // Names the column from which the request's serial is taken, so it must match the `serial`
    // column defined above; renaming one without the other breaks the step from a row to its
    // request.
    use_search_results(results_, n("serial"));
    // Every step onto a listed request that is gone meanwhile leaves the screen empty.
    set_gone_listed(gone_listed::all_clear);
    return page;
}

// The box names are kept as bare pointers inside handlers that outlive this call, so callers must
// pass string literals or other text that lives as long as the screen. The last accepted name is
// read from the name box when the user leaves the list, not remembered here, so it follows
// whatever has been put in that box since.
void sale_request_screen::keep_chosen(widgets::lookup_combo* p, const char* name_box, const char* code_box,
                                      const char* kind_box) {
    // One routine serves both the `chosen` signal and the check on leaving the list, so the two
    // ways of accepting a row fill the same boxes. The name is the displayed text, the code is the
    // row's value, and the kind comes from its `no_person` column.
    auto take_row = [this, p, name_box, code_box, kind_box] {
        box(name_box)->setText(p->currentText().trimmed());
        box(code_box)->setText(p->value().toString().trimmed());
        if (kind_box) box(kind_box)->setText(p->value(u"no_person"_s).toString().trimmed());
    };
    connect(p, &widgets::lookup_combo::chosen, this, take_row);
    // Leaving the box: only the chosen name passes; an emptied box clears what it held.
    require_last_choice(
        p, this, [this, name_box] { return box(name_box)->text(); },
        [this, name_box, code_box, kind_box] {
            box(code_box)->clear();
            if (kind_box)
                box(kind_box)->setText(u"0"_s);
            else
                box(name_box)->clear();
        },
        take_row);
}

// Choosing, scanning and clearing work on the panel alone; the stored picture changes only through
// the save and delete buttons, which both need a stored request on screen.
QWidget* sale_request_screen::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(n("ImgEdit1"));
    v->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, QString> names[] = {
        {"mfind", u"انتخاب"_s},          {"mscanner", u"اسكنر"_s}, {"mclear", u"پاك كن"_s},
        {"mzoom", u"بزرگ نمايي"_s},       {"mprint", QString()},     {"picture_save", u"ذخيره تصوير"_s},
        {"picture_delete", u"حذف تصوير"_s}};
    for (const auto& [name, caption] : names) row->addWidget(widgets::push_button(page, name, caption));
    // The print button carries a picture, no caption.
    widgets::show_picture(page->findChild<QPushButton*>(n("mprint")), widgets::picture::print);
    row->addStretch(1);
    v->addLayout(row);
    // Finds the buttons by object name, so it can be used only after the loop above has created
    // them.
    auto b = [page](const char* name) { return page->findChild<QPushButton*>(n(name)); };
    connect(b("mzoom"), &QPushButton::clicked, view, [view] {
        if (view->is_displayed()) view->set_fit(true);
    });
    connect(b("mclear"), &QPushButton::clicked, view, [view] { view->clear(); });
    connect(b("mfind"), &QPushButton::clicked, this, [this, view] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        // A cancelled dialog returns an empty path, and the panel then keeps the picture it had.
        // The fit setting is changed only when the file was loaded.
        if (!path.isEmpty() && view->load_file(path)) view->set_fit(false);
    });
    connect(b("mprint"), &QPushButton::clicked, this, [this, view] { print_shown_picture(this, view); });
    connect(b("mscanner"), &QPushButton::clicked, this,
            [this, view] { library::scan_into(this, view); });
    connect(b("picture_save"), &QPushButton::clicked, this, [this, view] {
        guarded(n("picture_save"), [this, view] {
            // The picture is stored against the identity of a loaded request, so in any other
            // mode, such as a new request not yet saved, the click does nothing.
            if (mode() != screen_mode::shown) return;
            if (check("mtayid")->isChecked()) throw refusal(texts::approved_no_save);
            store().save_picture(loaded_.identity, view->stored_bytes());
            // Records whose picture the panel now holds, with 0 for none. It is set after the
            // store call, so a save that throws leaves the earlier value in place.
            picture_serial_ = view->is_displayed() ? loaded_.identity.serial : 0;
            active_prompts().notice(this, texts::saved);
        });
    });
    connect(b("picture_delete"), &QPushButton::clicked, this, [this, view] {
        guarded(n("picture_delete"), [this, view] {
            if (mode() != screen_mode::shown) return;
            // A closed request refuses first, even with nothing shown to delete.
            if (check("mtayid")->isChecked()) throw refusal(texts::approved_no_save);
            // The store's own check also runs before the test for an empty panel and before the
            // question, so the user is not asked to confirm a deletion that would then be refused.
            store().check_picture_writable(loaded_.identity);
            if (!view->is_displayed()) return;
            if (!active_prompts().yes_no(this, u" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "_s)) return;
            store().delete_picture(loaded_.identity);
            // The panel is emptied only after the store has deleted the picture; if that call
            // throws, the picture stays visible and `picture_serial_` keeps its value.
            view->clear();
            picture_serial_ = 0;
            active_prompts().notice(this, texts::deleted);
        });
    });
    return page;
}

}  // namespace sales

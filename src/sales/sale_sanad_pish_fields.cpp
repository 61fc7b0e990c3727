// The pro-forma screen's header, inner tabs and grids: the buyer, agents, warehouse and centre
// chosen from their lists, the links and marks, the terms and credit holders, the lines grid
// with its lists and price and discount buttons, the additions grid, and the settings that shape
// them.

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/field_binding.h"
#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_rule_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_grids.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"
#include "stock/warehouse_referral_reply.h"

using namespace Qt::StringLiterals;

namespace sales {

// Builds the entry controls by object name and ties them together through hidden text boxes:
// picking a row in a list writes its name, code and sometimes kind there, and the fee, discount
// and person look-ups read them back. The build functions have to run before the binding functions
// and apply_settings, which find their controls by name. build_inner_tabs and build_lines both
// need tools_page_ to exist beforehand, and bind_header_lists sets the restrictions that
// bind_agent_lists reads. Leaving either grid runs compute_totals, whose sums are the base for a
// chosen addition and for the lump discount.
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;

// For ASCII object, column and right names only. Latin-1 turns each byte into one character, so a
// Persian caption passed through here would come out garbled; captions are therefore written as
// u"..."_s literals.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Second half of the refusals of the two linked-document buttons, joined to the first sentence by
// two carriage returns.
const QString no_right = u"براي انجام اين عمل دسترسي لازم را نداريد"_s;

}  // namespace

// The page must already stand inside this screen's object tree: the buttons are made with the
// panel as parent and then found again with findChild from the screen, which sees its own
// descendants only. The boxes come before the connections for the same reason.
QWidget* sale_sanad_pish::build_header(QWidget* page) {
    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    // One logical column takes two grid columns, the label and then its control: column 2 of row
    // 0, the warehouse, lands in grid columns 4 and 5.
    auto place = [&](int row, int col, QLabel* label, QWidget* w) {
        g->addWidget(label, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    // A look-up with the button that opens its person's record beside it.
    auto with_button = [&](QWidget* w, const char* button, const QString& tip) {
        auto* pair = new QWidget(panel);
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        // The look-up takes the stretch, so extra width goes to it and the person button keeps its
        // own size.
        h->addWidget(w, 1);
        h->addWidget(widgets::picture_button(pair, button, widgets::picture::person, QString(), tip));
        return pair;
    };
    auto* serial = widgets::read_only_box(panel, "mserial", 10);
    // A double-click on the serial opens the find box over it.
    auto* find_serial = widgets::text_box(panel, "mfind_serial", 10, true);
    // The find box works only while no new pro-forma is being added. The second function answers
    // whether the typed serial exists for this user; false brings up the text given last.
    attach_go_to_box(
        serial, find_serial, [this] { return !adding(); },
        [this](qint64 typed) {
            // The check is made with the user's restrictions, so a serial that is stored but
            // outside them gets the same answer as one that was never stored.
            if (!invoice_visible(*session().conn, session().company, restrictions(), typed, sale_proforma_kind))
                return false;
            // When the user chooses to keep his unsaved edits the screen stays where it is, yet
            // the answer is still true: the serial does exist, and false would show the message
            // that it does not.
            if (may_drop_edits()) show_serial(typed);
            return true;
        },
        u" اين شماره سريال فاكتور وجود ندارد "_s);
    place(0, 0, new QLabel(u"سريال"_s, panel), serial);
    // Goes into the same grid cell as the serial box, so that it covers that box when shown.
    g->addWidget(find_serial, 0, 1);
    date_ = checked_date_box(panel, "MDATE");
    watch(date_);
    // Two rows of three, from the reading edge: serial, buyer, warehouse; date, agent, centre.
    place(1, 0, new QLabel(u"تاريخ"_s, panel), date_);
    place(0, 1, new QLabel(u"نام خريدار"_s, panel),
          with_button(widgets::lookup_box(panel, "person_list", lookup_min_width), "SSCommand5", u"پرونده خريدار"_s));
    place(1, 1, widgets::caption_label(panel, "mtakmil7", u"نماينده فروش"_s),
          with_button(widgets::lookup_box(panel, "person_sale_list", lookup_min_width), "SSCommand7",
                      u"پرونده نماينده فروش"_s));
    place(0, 2, new QLabel(u"انبار كالا"_s, panel), widgets::lookup_box(panel, "stock_list", lookup_min_width));
    place(1, 2, new QLabel(u"مركز فروش"_s, panel), widgets::lookup_box(panel, "center_list", lookup_min_width));
    // These boxes carry the state behind the visible lists: the codes, names and kinds of the
    // buyer, agents, warehouse, centre and credit holders. line_keys, open_person and the fee list
    // read them by name, so renaming one here breaks those reads without a compile error. They
    // share one far cell and take no part in the visible layout.
    for (const char* hidden :
         {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale", "mno_person_sale",
          "mperson_sale2", "mperson_code_sale2", "mperson_sale3", "mperson_code_sale3", "mperson_sale4",
          "mperson_code_sale4", "mstock", "mstock_code", "mcenter", "mcenter_code", "mperson_code_atabar",
          "mno_person_atabar", "mperson_sale_atabar", "mno_person_sale_atabar"})
        g->addWidget(widgets::text_box(panel, hidden, 0, true), 0, 9);
    // A buyer code typed into its box is checked when the box is left.
    connect(box("mperson_code"), &QLineEdit::editingFinished, this,
            [this] { guarded(n("mperson_code"), [this] { show_buyer(); }); });

    // The linked documents: the invoice, the customer request and the goods request.
    auto* links = new QHBoxLayout;
    const std::tuple<const char*, const char*, QString, widgets::picture> linked[] = {
        {"mfactor", "SSCommand20", u"فاكتور فروش"_s, widgets::picture::sales_document},
        {"mrequest", "SSCommand19", u"درخواست خريد"_s, widgets::picture::request},
        {"mrequest_stock", "SSCommand21", u"درخواست کالا"_s, widgets::picture::request}};
    // The caption sits on the button itself, so each link is a button followed by its number box
    // and needs no label. The buttons get their click handlers below, by these same names.
    for (const auto& [box_name, button_name, caption, shows] : linked) {
        QLineEdit* b = widgets::text_box(panel, box_name, 10);
        b->setMaximumWidth(110);
        filter_number_keys(b);
        links->addWidget(widgets::picture_button(panel, button_name, shows, caption));
        links->addWidget(b);
    }
    links->addStretch(1);
    g->addLayout(links, 2, 0, 1, 6);
    connect(findChild<QPushButton*>(n("SSCommand19")), &QPushButton::clicked, this,
            [this] { guarded(n("SSCommand19"), [this] { open_request(); }); });
    connect(findChild<QPushButton*>(n("SSCommand20")), &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand20"), [this] {
            // The right is checked before the number is read, so a user without it is refused even
            // when the box is empty.
            if (!session().has_right(n("MENU_AMKAN_ROYAT")))
                throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right);
            const QString number = box("mfactor")->text().trimmed();
            if (number.isEmpty()) return;
            // MIN gives a null result when no row matches, which turns the query into an existence
            // test. The number has to belong to the active company and to a sale_book row with
            // no_sanad 1.
            const QVariant serial = session().conn->scalar(
                u"SELECT MIN(serial) FROM sale_book WHERE company = ? AND no_sanad = 1 AND serial = ?"_s,
                {session().company, number.toLongLong()});
            // An invoice number that is not found ends the click without a message, unlike the
            // goods request below, which refuses an unknown number.
            if (serial.isNull()) return;
            open_named_screen_on(this, n("sale_sanad_view"), u"فاكتور فروش"_s, serial);
        });
    });
    connect(findChild<QPushButton*>(n("SSCommand21")), &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand21"), [this] {
            // An empty box converts to 0, and 0 is used below as the sign that no number was
            // given.
            const qint64 number = box("mrequest_stock")->text().trimmed().toLongLong();
            // The order of the three checks decides what the user sees. An unknown number is
            // refused first, then a missing right, and only then does 0 end the click quietly.
            // With an empty box the existence query is skipped, but a user without the right is
            // still refused.
            if (number != 0 && session()
                                   .conn
                                   ->scalar(u"SELECT MIN(serial) FROM stock_request WHERE company = ? AND serial = ?"_s,
                                            {session().company, number})
                                   .isNull())
                throw refusal(u" اين شماره سند وجود ندارد "_s);
            if (!session().has_right(n("MENU_AMKAN_ROYAT")))
                throw refusal(u" رويت سند امكان پذير نيست "_s + u"\r\r"_s + no_right);
            if (number == 0) return;
            open_named_screen_on(this, n("stock_request_view"), u"درخواست کالا"_s, number);
        });
    });

    // The marks and the restriction notices are placed by the screen around the header.
    widgets::check_box(panel, "mbatel", u"باطل شده"_s);
    auto* tayid = widgets::check_box(panel, "mtayid", u"تاييد اعتبار شده"_s);
    // The credit approval is displayed here and can't be clicked; its state has to be set from
    // code.
    tayid->setEnabled(false);
    // The approval marks, captioned by the sales settings; a click on a stored pro-forma records
    // the mark at once, a new one stores its marks with its first save.
    for (const auto& [name, mark] : {std::pair{"mcontrol_red", proforma_mark::red},
                                     std::pair{"mcontrol_green", proforma_mark::green}}) {
        QCheckBox* c = widgets::check_box(panel, name, u"كنترل شد"_s);
        // clicked is emitted for a user's click but not for setChecked, so ticking the box from
        // code, as when a pro-forma is shown, does not write the mark to the store.
        connect(c, &QCheckBox::clicked, this, [this, c, mark](bool on) {
            // Only a stored pro-forma shown outside read-only mode has its mark written here.
            // While a new one is being entered the serial or the mode stops the write and the tick
            // just stays in the box.
            if (read_only_mode() || mode() != screen_mode::shown || shown_serial() == 0) return;
            const bool written = guarded(c->objectName(), [&] {
                // The mark is written against the identity held from the last load or save. Only
                // after that succeeds is the copy in loaded_ changed, so a write that throws
                // leaves loaded_ as it was.
                sale_proforma_batch(sale_invoice_context::from(session())).set_mark(loaded_.identity, mark, on);
                (mark == proforma_mark::red ? loaded_.proforma.document.control_red
                                            : loaded_.proforma.document.control_green) = on;
                // Read again after the write, so that the next mark or save starts from the
                // identity the store holds now and not from the one before this mark.
                loaded_.identity = store().identity(shown_serial());
            });
            // The click has already flipped the box, so a failed write turns it back to what the
            // store still holds. The blocker keeps the box's toggled signal from reporting this as
            // another change.
            if (!written) {
                const QSignalBlocker quiet(c);
                c->setChecked(!on);
            }
        });
    }
    // The person records of the buyer and the first agent (the credit holders' buttons stand on
    // their tab).
    for (const char* name : {"SSCommand5", "SSCommand7"}) {
        // The name is copied into the handler because the same handler serves both buttons and
        // open_person chooses the code and kind boxes by it.
        const QString button = n(name);
        connect(findChild<QPushButton*>(button), &QPushButton::clicked, this,
                [this, button] { guarded(button, [&] { open_person(button); }); });
    }
    // The restriction notices stand out: bold dark red on the button face.
    for (const auto& [name, caption] : {std::pair{"msale_control_center", u"كنترل فروشنده فعال شده است"_s},
                                        std::pair{"msale_control_person", u"كنترل بازارياب فعال شده است"_s}}) {
        // bind_header_lists finds these two labels by name and hands them to set_restrictions, so
        // they have to exist before it runs.
        QLabel* l = widgets::caption_label(panel, name, caption);
        l->setStyleSheet(u"QLabel { color: rgb(192, 0, 0); font-weight: bold; background-color: palette(button); }"_s);
    }
    watch(check("mbatel"));
    return panel;
}

// Tabs stand in the order in which addTab is called, and boxes adds its tab at once: remark 0,
// additions 1, the two terms tabs 2 and 3, history 4, tools 5, credit 6, referrals 7. Moving a
// block moves its tab. tools_page_ must have been created before this runs.
QWidget* sale_sanad_pish::build_inner_tabs(QWidget* page) {
    auto* inner = new QTabWidget(page);
    inner->setObjectName(n("SSTab2"));
    // The remark stands in a sunken three-dimensional border.
    auto* remark = new QFrame;
    remark->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    remark->setLineWidth(2);
    auto* rv = new QVBoxLayout(remark);
    rv->addWidget(widgets::text_box(remark, "Mattach", 1000));
    rv->addStretch(1);
    inner->addTab(remark, u"ملاحظات"_s);

    // Made without a parent; addTab takes the grid over, and the tab widget then owns it. The
    // history and referral grids below are handled the same way.
    additions_ = make_grid(nullptr, n("SSDBGrid3"), proforma_addition_columns());
    additions_->set_enter_as_tab(true);
    inner->addTab(additions_, u"عوارض"_s);

    // Adds an empty page with a grid layout under the caption and returns both. The page becomes a
    // tab before it is filled, so the order of the calls is the order of the tabs.
    auto boxes = [&](const QString& caption) {
        auto* w = new QWidget;
        auto* grid = new QGridLayout(w);
        inner->addTab(w, caption);
        return std::pair{w, grid};
    };
    auto [terms1, g1] = boxes(u"تكميلي 1"_s);
    int r = 0;
    for (const auto& [label, name, caption] :
         {std::tuple{"mtakmil1", "mno_pish", u"نحوه پرداخت"_s}, std::tuple{"mtakmil2", "mdate_pish", u"زمان تحويل"_s},
          std::tuple{"mtakmil3", "mplace_pish", u"محل تحويل"_s}}) {
        g1->addWidget(widgets::caption_label(terms1, label, caption), r, 0);
        // The row advances here, after the label has used it, so both share one row. The three
        // terms fill rows 0 to 2 and r ends at 3, the row that takes the spare height.
        g1->addWidget(widgets::text_box(terms1, name, 100), r++, 1);
    }
    g1->setRowStretch(r, 1);
    auto [terms2, g2] = boxes(u"تكميلي 2"_s);
    g2->addWidget(widgets::caption_label(terms2, "mtakmil4", u"تاريخ اعتبار"_s), 0, 0);
    g2->addWidget(widgets::text_box(terms2, "matabar_pish", 100), 0, 1);
    g2->addWidget(widgets::caption_label(terms2, "mtakmil5", u"تاريخ حمل"_s), 1, 0);
    auto* haml = checked_date_box(terms2, "mhaml_pish");
    watch(haml);
    g2->addWidget(haml, 1, 1);
    g2->addWidget(widgets::caption_label(terms2, "mtakmil6", u"قيمت پايه"_s), 2, 0);
    auto* money = widgets::text_box(terms2, "mmoney_pish", 15);
    filter_number_keys(money);
    g2->addWidget(money, 2, 1);
    // The further agents have a row count of their own because they stand beside the dates and the
    // base price: grid columns 2 and 3, again from row 0.
    int k = 0;
    for (const auto& [label, list, caption] :
         {std::tuple{"mtakmil8", "person_sale_list2", u"نماينده فروش 2"_s},
          std::tuple{"mtakmil9", "person_sale_list3", u"نماينده فروش 3"_s},
          std::tuple{"mtakmil10", "person_sale_list4", u"نماينده فروش 4"_s}}) {
        g2->addWidget(widgets::caption_label(terms2, label, caption), k, 2);
        g2->addWidget(widgets::lookup_box(terms2, list, lookup_min_width), k++, 3);
    }
    g2->setRowStretch(3, 1);

    history_ = make_list_grid(nullptr, n("history"),
                              {document_column(n("carbar"), u"نام کاربر"_s, {}, 160),
                               document_column(n("amal"), u"نوع عمل"_s, {}, 200),
                               document_column(n("zaman"), u"تاريخ / زمان"_s, {}, 160)});
    inner->addTab(history_, u"ثبت "_s);
    inner->addTab(tools_page_, u"ابزار"_s);
    auto [credit, g3] = boxes(u" اعتبار"_s);
    g3->addWidget(new QLabel(u"محل اعتبار خريدار"_s, credit), 0, 0);
    g3->addWidget(widgets::text_box(credit, "person_list_atabar"), 0, 1);
    g3->addWidget(new QLabel(u" محل اعتبار نماينده"_s, credit), 1, 0);
    g3->addWidget(widgets::text_box(credit, "person_sale_list_atabar"), 1, 1);
    // The credit holders are shown, not chosen, on this tab. Their person buttons do not use this
    // visible text; open_person takes the codes and kinds from the hidden header boxes.
    for (const char* name : {"person_list_atabar", "person_sale_list_atabar"}) box(name)->setReadOnly(true);
    // The credit holders' person records, each beside its holder.
    for (const auto& [row, name, tip] : {std::tuple{0, "SSCommand17", u"پرونده محل اعتبار خريدار"_s},
                                         std::tuple{1, "SSCommand6", u"پرونده محل اعتبار نماينده"_s}}) {
        QPushButton* b = widgets::picture_button(credit, name, widgets::picture::person, QString(), tip);
        g3->addWidget(b, row, 2);
        const QString button = n(name);
        connect(b, &QPushButton::clicked, this, [this, button] { guarded(button, [&] { open_person(button); }); });
    }
    g3->setColumnStretch(3, 1);
    g3->setRowStretch(2, 1);
    referrals_ = make_list_grid(nullptr, n("SSDBGrid_auto"),
                                {document_column(n("faras"), u"فرستنده"_s, {}, 120),
                                 document_column(n("date"), u"تاريخ ارسال"_s, {}, 120),
                                 document_column(n("arja"), u"گيرنده"_s, {}, 120),
                                 document_column(n("pasokh"), u"پاسخ گيرنده"_s, {}, 200),
                                 document_column(n("return_date"), u"تاريخ پاسخ"_s, {}, 120),
                                 document_column(n("sound"), u"نام پاسخ دهنده"_s, {}, 120),
                                 document_column(n("ok"), u"تاييد"_s, {}, 50),
                                 document_column(n("not_ok"), u"عدم تاييد"_s, {}, 60)});
    inner->addTab(referrals_, u"اتوماسيون"_s);
    return inner;
}

// Needs tools_page_ with a QVBoxLayout already on it, since the line tools are added there.
// Returns only the small bar with the insert and ledger buttons; the grid itself is kept in lines_
// and is not part of the returned widget.
QWidget* sale_sanad_pish::build_lines(QWidget* page) {
    QString dish, dish2;
    // The two dish names serve as column captions. Reading them under guarded lets the grid be
    // built even when the settings can't be read; the captions are then left unset, but lines_ is
    // still a valid grid for everything that follows.
    guarded(n("SSDBGrid1"), [&] {
        const sale_settings s = load_sale_settings(*session().conn, session().company);
        dish = s.stock.dish_name;
        dish2 = s.stock.dish_name2;
    });
    lines_ = make_grid(page, n("SSDBGrid1"), proforma_line_columns(dish, dish2));
    lines_->set_enter_as_tab(true);
    // The review filters only the figures it works out (quantity, fee, amount and the two
    // discounts), the clipboard keys included; its other cells take any text.
    for (const char* c : {"quantity", "fee", "amount", "carton", "dollar", "dollar_convert"}) {
        // The names are compared by their text, since comparing the pointers would not be
        // reliable. On the review, carton, dollar and dollar_convert come out as not a figure and
        // take any key, while quantity keeps the filter; on the entry screen all six are filtered.
        const bool figure = qstrcmp(c, "quantity") == 0 || qstrcmp(c, "fee") == 0 || qstrcmp(c, "amount") == 0;
        if (review_ && !figure)
            lines_->set_number_keys(n(c), widgets::data_grid::number_keys::any);
        else
            lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u','; });
    }
    // The two discount columns also let a percent sign through. isDigit accepts every Unicode
    // decimal digit, so Persian digits pass as well as Latin ones. A minus sign passes neither
    // this filter nor the one above.
    for (const char* c : {"takhfif_s", "takhfif"})
        lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u',' || ch == u'%'; });
    lines_->set_clipboard_keys_filtered(review_);
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this, [this] { guarded(n("SSDBGrid1"), [this] { compute_totals(); }); });
    // Entering a cell looks its price or discount up; on the review it looks nothing up.
    if (!review_)
        connect(lines_, &widgets::data_grid::row_column_changed, this,
                [this](int, const QString&) { guarded(n("SSDBGrid1"), [this] { on_current_moved(); }); });

    // The line buttons: fees for the lines without one and the company discounts of every line.
    auto* bar = new QWidget(page);
    auto* line_buttons = new QHBoxLayout(bar);
    line_buttons->setContentsMargins(0, 0, 0, 0);
    auto* insert = widgets::picture_button(bar, "insert_row", widgets::picture::insert_row, u"درج رديف"_s);
    line_buttons->addWidget(insert);
    // The ledger button has no action of its own on this screen: it is shown, and takes no clicks.
    auto* ledger = widgets::picture_button(bar, "SSCommand2", widgets::picture::ledger, u"دفتر حسابداري"_s);
    ledger->setEnabled(false);
    line_buttons->addWidget(ledger);
    line_buttons->addStretch(1);
    // The line tools stand on the inner strip's tools tab.
    auto* tool_buttons = new QHBoxLayout;
    auto* tool_lists = new QHBoxLayout;
    // The cast gives null when the page has another kind of layout, and the next line would then
    // fail; whoever creates tools_page_ has to give it a QVBoxLayout.
    auto* tool_rows = qobject_cast<QVBoxLayout*>(tools_page_->layout());
    tool_rows->addLayout(tool_buttons);
    tool_rows->addLayout(tool_lists);
    tool_rows->addStretch(1);
    auto* discounts = widgets::picture_button(tools_page_, "calc_takhfif", widgets::picture::calculate,
                                              u"محاسبه و ثبت في و تخفيف شرکتي"_s);
    auto* stocks =
        widgets::picture_button(tools_page_, "inv_stock", widgets::picture::cardex, u"موجودي كالا در انبارهاي مختلف"_s);
    auto* define_item = widgets::picture_button(tools_page_, "SSCommand3", widgets::picture::item, u"تعريف كالا"_s);
    auto* fees = widgets::picture_button(tools_page_, "sale_price1", widgets::picture::sales_document, u"اعلاميه فروش"_s);
    for (QPushButton* b : {discounts, stocks, define_item, fees}) tool_buttons->addWidget(b);
    tool_buttons->addStretch(1);
    // A blank line above the current one.
    connect(insert, &QPushButton::clicked, this, [this] {
        // With no current row the index is below zero, and the new line goes to the top. With row
        // 3 current, the blank line becomes row 3 and the old one moves to row 4.
        const int at = std::max(0, lines_->current_row());
        lines_->insert_row(at);
        // The cursor goes to the item cell of the new line, and the focus returns from the button
        // to the grid so that typing can start there.
        lines_->set_current(at, n("part"));
        lines_->setFocus();
    });
    // The current line's item in every warehouse, and in the item definitions (under the right to
    // the warehouse's base data); nothing without a line.
    const std::tuple<QPushButton*, const char*, const char*, QString> item_screens[] = {
        {stocks, "inv_stock", "stock_inv_stock", u"موجودي كالا در انبارهاي مختلف"_s},
        {define_item, "SSCommand3", "stock_part", u"تعريف كالا"_s}};
    // One handler shape serves both buttons. The names are pointers to string literals, so the
    // copies held by the handlers stay valid after the table itself is gone.
    for (const auto& [b, name, screen, caption] : item_screens)
        connect(b, &QPushButton::clicked, this, [this, name, screen, caption] {
            guarded(n(name), [&] {
                if (lines_->row_count() == 0) return;
                // Only the item definitions ask for this right, and a user without it sees nothing
                // happen. The stock screen opens without it.
                if (n(screen) == u"stock_part"_s && !session().has_right(n("menu_stock_base"))) return;
                // When no line is current the first one is used; the check above has made sure
                // that there is one.
                const int row = std::max(0, lines_->current_row());
                open_named_screen_on(this, n(screen), caption, lines_->text(row, n("part")).trimmed());
            });
        });
    tool_lists->addWidget(new QLabel(u"ليست فروشنده هاي اين كالا"_s, tools_page_));
    // The two item lists take the background of the inner tab strip they stand on.
    widgets::lookup_combo* item_lists[] = {make_item_sellers_list(this, lines_, session()),
                                           make_similar_items_list(this, lines_, session())};
    for (widgets::lookup_combo* list : item_lists) {
        // Each list carries its picture at its start.
        if (QLineEdit* e = list->lineEdit())
            e->addAction(widgets::picture_of(widgets::picture::item), QLineEdit::LeadingPosition);
        QPalette p = list->palette();
        p.setColor(QPalette::Base, tools_page_->palette().color(QPalette::Window));
        p.setColor(QPalette::Button, tools_page_->palette().color(QPalette::Window));
        list->setPalette(p);
    }
    tool_lists->addWidget(item_lists[0]);
    tool_lists->addWidget(new QLabel(u"ليست كالاهاي مشابه"_s, tools_page_));
    tool_lists->addWidget(item_lists[1]);
    tool_lists->addStretch(1);
    connect(fees, &QPushButton::clicked, this, [this] { guarded(n("sale_price1"), [this] { propose_fees(); }); });
    connect(discounts, &QPushButton::clicked, this,
            [this] { guarded(n("calc_takhfif"), [this] { propose_discounts(); }); });

    // The announced fees of the line's item, offered in the fee cell.
    auto* fee_list = new widgets::grid_drop_down(this);
    // apply_settings finds the list by this name and attaches it to the fee column only while fees
    // may be edited, so the list has to be built before the settings are applied.
    fee_list->setObjectName(n("fee_list"));
    fee_list->set_columns({document_column(n("onvan"), u"عنوان"_s, {}, 160),
                           document_column(n("fee"), u"في"_s, u"###,###"_s, 100)});
    fee_list->set_value_column(n("fee"));
    // The rows are read each time the list opens, because they depend on the current line's item
    // and on the buyer and agent chosen at that moment.
    connect(fee_list, &widgets::grid_drop_down::opened, this, [this, fee_list] {
        guarded(n("fee_list"), [this, fee_list] {
            const int row = lines_->current_row();
            if (row < 0) return;
            std::vector<QVector<QVariant>> rows;
            for (const auto& f : salesmgmt::fee_list(*session().conn, session().company, lines_->text(row, n("part")),
                                                     box("mperson_code")->text(), box("mperson_code_sale")->text()))
                rows.push_back({f.onvan, f.fee.format(2, false)});
            // One blank row stands in when no fee is announced, so the list opens with a row in
            // it.
            if (rows.empty()) rows.push_back({QString(), QString()});
            fee_list->set_rows(db::row_set({n("onvan"), n("fee")}, rows));
        });
    });
    return bar;
}

// Runs after build_header, whose labels and boxes it looks up, and before bind_agent_lists. The
// restrictions are set first because the centre list below is already filtered by them.
void sale_sanad_pish::bind_header_lists() {
    // A reviewer reads the pro-forma referred to him, whoever it was entered for.
    set_restrictions(review_ ? documents::document_restrictions{}
                             : read_sale_restrictions(*session().conn, session().company, session().user_name, "pish"),
                     findChild<QLabel*>(n("msale_control_center")), findChild<QLabel*>(n("msale_control_person")));
    const std::tuple<const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "list_file_person", "Mperson", "mperson_code"},
        {"stock_list", "list_stock", "mstock", "mstock_code"},
        {"center_list", "list_center", "mcenter", "mcenter_code"}};
    for (const auto& [name, kind, name_box, code_box] : picks) {
        // The three lists share this loop but differ in their columns, their filter and what
        // emptying them clears, which the two flags centre and buyer decide.
        widgets::lookup_combo* p = pick(name);
        // The centres are confined to the user's centre when he is bound to one.
        const bool centre = n(name) == u"center_list"_s;
        const bool buyer = n(name) == u"person_list"_s;
        // The pro-forma's own columns over the shared lists: the code first, then the name; the
        // warehouse names show without their outer blanks.
        if (!buyer && !centre) {
            bind_lookup(p, lookups_, session(), n(kind),
                        lookup_view{.columns = invoice_stock_columns(), .trimmed = {n("name")}});
        } else {
            // Only the centre list passes a filter column and value; the buyer list passes two
            // empty strings. The column sets are applied after binding, so they replace those the
            // binding gave the list.
            bind_lookup(p, lookups_, session(), n(kind), centre ? n("center_code") : QString(),
                        centre ? restrictions().centre : QString());
            if (buyer)
                p->set_columns(invoice_person_columns());
            else
                p->set_columns({documents::document_column(n("center_code"), u"مركز"_s, {}, 70),
                                documents::document_column(n("center_name"), u"نام مركز"_s, {}, 200)});
        }
        // Copies the chosen row into the hidden boxes: the shown text as the name, the list's
        // value as the code and, for the buyer alone, the no_person column as his kind. It serves
        // both a fresh choice and the check of typed text, so the two can't fill the boxes
        // differently.
        auto take_row = [this, p, name_box, code_box, buyer] {
            box(name_box)->setText(p->currentText().trimmed());
            box(code_box)->setText(p->value().toString().trimmed());
            if (buyer) box("mno_person")->setText(p->value(u"no_person"_s).toString().trimmed());
        };
        // Emptied: the buyer's code and kind go, his name stays in its box; the warehouse and the
        // centre lose their name and code.
        auto emptied = [this, name_box, code_box, buyer] {
            // The code goes in each case, because look-ups and saving must not go on using the
            // code of a row no longer chosen. The buyer's kind becomes "0", which open_person
            // treats as not being kind 1.
            box(code_box)->clear();
            if (buyer)
                box("mno_person")->setText(u"0"_s);
            else
                box(name_box)->clear();
        };
        // The name box holds the last accepted name, and the function passed here reads it at the
        // time of the check rather than now. The handlers capture the box names and flags by value
        // because they outlive this loop.
        require_last_choice(p, this, [this, name_box] { return box(name_box)->text(); }, emptied, take_row);
        connect(p, &widgets::lookup_combo::chosen, this, [take_row](int) { take_row(); });
        // Leaves the list without a chosen row, so its first entry does not look like the buyer,
        // warehouse or centre of the pro-forma.
        p->setCurrentIndex(-1);
    }
}

QString sale_sanad_pish::emptied_agent_code(const char* code_box) {
    // The view makes the comparison one of text, not of pointers. "mperson_code_sale2" gives "0",
    // while "mperson_code_sale" and "mperson_code_sale4" give an empty string; the whole name has
    // to match.
    const QLatin1StringView code{code_box};
    return code == "mperson_code_sale2"_L1 || code == "mperson_code_sale3"_L1 ? u"0"_s : QString();
}

// One query serves all four lists, limited by the marketer in the restrictions, so
// bind_header_lists has to have set them before. With restrictions set later, the lists would
// offer agents by the old ones.
void sale_sanad_pish::bind_agent_lists() {
    const db::row_set agents = sale_agent_list(*session().conn, session().company, restrictions().marketer);
    const std::tuple<const char*, const char*, const char*, const char*> agent_picks[] = {
        {"person_sale_list", "mperson_sale", "mperson_code_sale", "mno_person_sale"},
        {"person_sale_list2", "mperson_sale2", "mperson_code_sale2", nullptr},
        {"person_sale_list3", "mperson_sale3", "mperson_code_sale3", nullptr},
        {"person_sale_list4", "mperson_sale4", "mperson_code_sale4", nullptr}};
    // Only the first agent has a box for his kind. For agents 2 to 4 the pointer is null, and both
    // handlers below test it before use, since box needs a name.
    for (const auto& [name, name_box, code_box, kind_box] : agent_picks) {
        widgets::lookup_combo* agent = pick(name);
        agent->set_rows(agents);
        agent->set_columns(invoice_person_columns());
        agent->set_display_column(n("name"));
        agent->set_value_column(n("serial"));
        auto take_row = [this, agent, name_box, code_box, kind_box] {
            box(name_box)->setText(agent->currentText().trimmed());
            box(code_box)->setText(agent->value().toString().trimmed());
            if (kind_box) box(kind_box)->setText(agent->value(u"no_person"_s).toString().trimmed());
        };
        // Emptied: the agent's code (and kind) go, his name stays in its box.
        const QString empty_code = emptied_agent_code(code_box);
        // The emptied code differs by agent, so it is worked out once for this box and carried in
        // the handler as a copy.
        auto emptied = [this, code_box, kind_box, empty_code] {
            box(code_box)->setText(empty_code);
            if (kind_box) box(kind_box)->setText(u"0"_s);
        };
        require_last_choice(agent, this, [this, name_box] { return box(name_box)->text(); }, emptied, take_row);
        connect(agent, &widgets::lookup_combo::chosen, this, [take_row](int) { take_row(); });
        agent->setCurrentIndex(-1);
    }
}

// attach_sale_line_lists has to come first: the steps after it work on the lists it returns in
// line_lists_. The grid must have been built as well.
void sale_sanad_pish::bind_line_lists() {
    // The lists of the lines grid.
    const qint64 info = load_sale_settings(*session().conn, session().company).sale.sale_information;
    line_lists_ = attach_sale_line_lists(this, lines_, lookups_, session(), info);
    refuse_contracts_without_list(this, line_lists_);
    narrow_names_from_any_cell(this, lines_, line_lists_);
    // The item lists head the stock column "موجودي" on the pro-forma.
    for (widgets::grid_drop_down* items : {line_lists_.items_by_code, line_lists_.items_by_name}) {
        // Either item list may be absent, so a null one is passed over.
        if (!items) continue;
        // The columns are changed in a copy and set back as a whole. Only the caption of quantity
        // changes; its name stays, so look-ups by column name still work.
        std::vector<widgets::grid_column> columns = items->list().columns();
        for (widgets::grid_column& c : columns)
            if (c.name == u"quantity"_s) c.caption = u"موجودي"_s;
        items->set_columns(std::move(columns));
    }
    // An unlisted item code or name is refused without a message and empties the other cell.
    quiet_item_refusals(this, lines_, line_lists_, false);
    attach_characteristic_lists(this, lines_, session(), true, true, false, false);
    // The item's final stock per expiry date, read when the list opens, and the currency kinds.
    attach_expiry_list(this, lines_, session(), documents::expiry_list_form::final_only);
    attach_currency_list(this, lines_, session());
}

// The company's additions and deductions, chosen by name in the additions grid.
void sale_sanad_pish::bind_addition_list() {
    additions_list_ = new widgets::grid_drop_down(this);
    additions_list_->setObjectName(n("SSDBDropDown3"));
    std::vector<QVector<QVariant>> kinds;
    for (const salesmgmt::add_menu_kind& k : salesmgmt::sale_add_menus_sp(*session().conn, session().company))
        kinds.push_back({k.name.trimmed(), k.serial});
    additions_list_->set_rows(db::row_set({n("name"), n("serial")}, kinds));
    additions_list_->set_columns({document_column(n("name"), u"نام "_s, {}, 200),
                                  document_column(n("serial"), u"سريال"_s, {}, 60)});
    // The cell receives the name and not the serial, which is why the handler below has to find
    // the serial again from the name.
    additions_list_->set_value_column(n("name"));
    additions_->attach_drop_down(n("name"), additions_list_);
    // The amount takes a minus sign, for a deduction, but no decimal point, unlike the figures of
    // the lines grid.
    additions_->set_key_filter(n("amount"), [](QChar ch) { return ch.isDigit() || ch == u',' || ch == u'-'; });
    connect(additions_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        guarded(n("SSDBGrid3"), [this, row, column] {
            // The review has no list of kinds: a name typed there fills nothing.
            if (column != u"name"_s || review_) return;
            const QString name = additions_->text(row, n("name")).trimmed();
            // A name that is not in the list gives an empty serial. When no kind is found for the
            // serial, the handler returns and leaves the row's other cells as they are.
            const QString serial =
                additions_list_->find_equal(n("name"), name) ? additions_list_->value(n("serial")).toString() : QString();
            const auto kind = salesmgmt::find_add_menu_kind(*session().conn, session().company, serial);
            if (!kind) return;
            sale_invoice_addition a = addition_from_kind(*kind);
            // Uses the sums as last computed. Leaving the lines grid runs compute_totals, so the
            // sums already include the lines typed before the user moved to the additions.
            apply_chosen_kind(a, totals_.sum_amount, totals_.sum_takhfif);
            // The chosen row shows its own amount until the grid is left (the totals then follow).
            quietly([&] { put_proforma_addition(additions_, row, a); });
        });
    });
    connect(additions_, &widgets::data_grid::left, this, [this] { guarded(n("SSDBGrid3"), [this] { compute_totals(); }); });
}

// Needs the grid, the fee list, the calculation button and the two approval marks in place, since
// it changes each of them. It also sets fee_locked_, on which the cell look-up and propose_fees
// depend.
void sale_sanad_pish::apply_settings() {
    const sale_settings s = load_sale_settings(*session().conn, session().company);
    setup_ = s.sale;
    rounding_ = s.sale.rounding;
    fee_locked_ = s.sale.fee_edit_pish == 1;
    apply_proforma_line_settings(lines_, s, true);
    // With locked fees the cell gets no list to choose from. The list itself still exists; it is
    // only left unattached.
    if (!fee_locked_) lines_->attach_drop_down(n("fee"), findChild<widgets::grid_drop_down*>(n("fee_list")));
    // A company whose takhfif_s setting is 0 can't start the recalculation of the company
    // discounts.
    findChild<QPushButton*>(n("calc_takhfif"))->setEnabled(s.sale.takhfif_s != 0);
    check("mcontrol_red")->setText(s.sale.title_red);
    check("mcontrol_green")->setText(s.sale.title_green);
    apply_proforma_captions(this, s.sale);
    box("form_factor")->setText(QString::number(s.sale.form_pish));
}

proforma_header_keys sale_sanad_pish::line_keys() {
    // The values are matched by position: agent code, buyer code, date. The first two have the
    // same type, so swapping them would compile and quietly look prices up for the wrong persons.
    return {box("mperson_code_sale")->text(), box("mperson_code")->text(), date_->date_text()};
}

void sale_sanad_pish::on_current_moved() {
    const int row = lines_->current_row();
    const QString column = lines_->current_column();
    // Only the fee and company discount cells trigger a look-up; moving through the other columns
    // costs no query.
    if (column != u"fee"_s && column != u"takhfif_s"_s) return;
    // The keys are given as they are now and also as a function, so the line context can read the
    // header again when it needs to.
    quietly([&] {
        enter_proforma_cell(session(), lines_, row, column, line_keys(),
                            proforma_line_context(session(), [this] { return line_keys(); }, fee_locked_));
    });
}

// Fills fees in three passes: collect the lines to ask for, look them up in one call, write the
// answers. The question comes before the row check, so it appears for an empty grid too, and a yes
// then does nothing.
void sale_sanad_pish::propose_fees() {
    if (!active_prompts().yes_no(this, u" فقط براي رديفهايي که في ندارند في دوباره محاسبه شده و درج ميگردد "_s +
                                           u"\r\r"_s + u" ايا شما مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    // A buyer or agent no longer named takes its code with it.
    if (findChild<widgets::lookup_combo*>(n("person_list"))->currentText().trimmed().isEmpty())
        box("mperson_code")->clear();
    if (findChild<widgets::lookup_combo*>(n("person_sale_list"))->currentText().trimmed().isEmpty())
        box("mperson_code_sale")->clear();
    const proforma_header_keys keys = line_keys();
    // asked and rows grow together, so the answer at index k belongs to grid row rows[k]. If row 1
    // has no item and rows 0 and 2 qualify, rows is {0, 2} and the second fee goes to row 2.
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        // While fees may be edited, a line that already has one keeps it. With locked fees this
        // test is skipped, and every line with an item is priced anew.
        if (!fee_locked_ && cell_micros(lines_->text(r, n("fee"))) != 0) continue;
        asked.push_back(proforma_row_query(keys, lines_, r));
        rows.push_back(r);
    }
    const std::vector<core::quantity> fees = lookup_sale_prices(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k) {
            const int r = rows[k];
            // A zero answer leaves the fee cell blank instead of showing 0, and the amount below
            // then goes blank too. A quantity of 3 at a fee of 1500 gives an amount of 4500.
            lines_->set_text(r, n("fee"), fees[k].is_zero() ? QString() : fees[k].format(-1, false));
            // Quantity times fee as it comes, neither rounded nor limited.
            const core::quantity amount =
                screen_cells::unrounded_amount(cell_micros(lines_->text(r, n("quantity"))), fees[k]);
            lines_->set_text(r, n("amount"), amount.is_zero() ? QString() : amount.format(-1, false));
        }
    });
    // The cursor moves to the item cell, which is outside the columns that on_current_moved reacts
    // to, so the move starts no further look-up. The totals are then worked out once for all the
    // lines.
    lines_->set_current(0, n("part"));
    mark_dirty();
    compute_totals();
}

// Works like propose_fees but asks for every line with an item, so company discounts typed by hand
// are replaced. A zero discount is written as 0 here, not as a blank cell.
void sale_sanad_pish::propose_discounts() {
    if (!active_prompts().yes_no(this, u" ستون تخفيفات شرکتي دوباره محاسبه شده و اطلاعات جديد درج ميگردد "_s +
                                           u"\r\r"_s + u" ايا شما مطمئن هستيد ..... ادامه "_s) ||
        lines_->row_count() == 0)
        return;
    const proforma_header_keys keys = line_keys();
    // Lines without an item are skipped, so the list position and the grid row can differ; rows
    // keeps the row for each answer.
    std::vector<sale_line_query> asked;
    std::vector<int> rows;
    for (int r = 0; r < lines_->row_count(); ++r) {
        if (lines_->text(r, n("part")).trimmed().isEmpty()) continue;
        asked.push_back(proforma_row_query(keys, lines_, r));
        rows.push_back(r);
    }
    const std::vector<core::money> discounts = lookup_discounts(*session().conn, session().company, asked);
    quietly([&] {
        for (size_t k = 0; k < rows.size(); ++k)
            lines_->set_text(rows[k], n("takhfif_s"), QString::number(discounts[k].rials()));
    });
    lines_->set_current(0, n("part"));
    mark_dirty();
    compute_totals();
}

// The grid has to exist already, since its header click opens the frame. The frame is in no
// layout, which is why it is sized, placed and raised by hand.
void sale_sanad_pish::build_discount_frame(QWidget* page) {
    // A discount of the whole pro-forma, typed as rials or as a percentage: shown by a click on
    // the header of the discount column, hidden again when its amount box is left.
    auto* frame = new QFrame(page);
    frame->setObjectName(n("takhfif_Frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(u"لطفا مبلغ و يا درصد تخفيف را وارد نماييد"_s, frame), 0, 0, 1, 2);
    auto* percent = widgets::text_box(frame, "takhfif_percent", 6);
    auto* money = widgets::text_box(frame, "takhfif_money", 15);
    filter_number_keys(percent);
    filter_number_keys(money);
    g->addWidget(new QLabel(u"%"_s, frame), 1, 1);
    g->addWidget(percent, 1, 0);
    g->addWidget(money, 2, 0, 1, 2);
    frame->adjustSize();
    frame->hide();
    connect(lines_, &widgets::data_grid::header_clicked, this, [this, frame, percent](const QString& column) {
        if (column != u"takhfif"_s || mode() == screen_mode::empty || review_) return;
        // The grid's geometry is in its parent's coordinates, so this places the frame rightly
        // only while both have the same parent. It then stands 8 pixels in from the grid's top
        // left corner.
        frame->move(lines_->geometry().topLeft() + QPoint(8, 8));
        frame->raise();
        frame->show();
        percent->setFocus();
    });
    connect(money, &QLineEdit::editingFinished, this, [this, frame] {
        // editingFinished comes on Enter and again when the box loses the focus, which hiding the
        // frame can cause. Because the frame is hidden before the discount is applied, the second
        // signal ends here and the discount is not applied twice.
        if (frame->isHidden()) return;
        frame->hide();
        guarded(n("takhfif_money"), [this] { apply_lump_discount(); });
    });
}

// Turns the typed amount or percentage into discounts on the lines. Nothing is written until the
// discount is found to apply and the user has agreed.
void sale_sanad_pish::apply_lump_discount() {
    const core::money m = core::money::from_rials(fields::take_units(box("takhfif_money"), 0));
    const core::rate p = core::rate::from_units(fields::take_units(box("takhfif_percent"), core::rate::scale));
    // The sum of the amounts has to match the grid as it stands, because the test below and the
    // spreading both use it.
    compute_totals();
    if (!invoice_discount_applies(m, p, totals_.sum_amount)) return;
    if (!active_prompts().yes_no(this, u" آيا شما مايليد مبلغ تخفيف در رديفهاي فاکتور به نسبت مبلغ رديفها تقسيم گردد "_s +
                                           u"\n\n"_s + u" ..... ادامه "_s))
        return;
    // A temporary invoice that holds only the lines read from the grid; the spreading changes it,
    // and the results are copied back below.
    sale_invoice inv;
    read_proforma_lines(lines_, inv);
    spread_invoice_discount(inv, m, p, totals_.sum_amount);
    for (const sale_invoice_line& l : inv.lines) {
        // radif counts from 1 and grid rows from 0: a line with radif 3 goes back to row 2,
        // whatever its position in inv.lines.
        const int row = int(l.radif) - 1;
        const QString d = l.takhfif.rials() == 0 ? QString() : QString::number(l.takhfif.rials());
        // Cells whose text would stay the same are not written, and a zero discount counts as a
        // blank cell in this comparison.
        if (lines_->text(row, n("takhfif")) != d) lines_->set_text(row, n("takhfif"), d);
    }
    // The discounts have changed since the first computation, so the totals are worked out again
    // from the cells just written.
    compute_totals();
}

// Four buttons lead here. SSCommand5 and SSCommand7 open the buyer and the first agent,
// SSCommand17 the buyer's credit holder, and any other name falls to the agent's credit holder, so
// a new button needs a branch of its own.
void sale_sanad_pish::open_person(const QString& button) {
    QString code, kind;
    if (button == u"SSCommand5"_s || button == u"SSCommand7"_s) {
        const bool buyer = button == u"SSCommand5"_s;
        code = box(buyer ? "mperson_code" : "mperson_code_sale")->text().trimmed();
        kind = box(buyer ? "mno_person" : "mno_person_sale")->text().trimmed();
    } else {
        // The credit holders' kinds as their hidden boxes hold them.
        const bool buyer = button == u"SSCommand17"_s;
        // The two code boxes are not named alike: SSCommand17 reads mperson_code_atabar,
        // SSCommand6 reads mperson_sale_atabar, without "code" in the name.
        code = box(buyer ? "mperson_code_atabar" : "mperson_sale_atabar")->text().trimmed();
        kind = box(buyer ? "mno_person_atabar" : "mno_person_sale_atabar")->text().trimmed();
    }
    // Only the exact text "1" passes true; "0", an empty box or any other kind passes false. The
    // code is handed on even when it is empty.
    open_person_screen(this, session(), kind == u"1"_s, code);
}

}  // namespace sales

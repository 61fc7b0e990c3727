/*
 * Runs the cash desk: a sale with its header, scanned rows and totals is shown, typed, saved,
 * deleted or searched for on top of the general document screen. Choosing from a list fills hidden
 * name and code boxes, and `read_sale` gathers the sale from those boxes and the grid for the
 * checks, the total and the save. The store does the loading, saving and deleting. The identity,
 * number and final flag kept beside the widgets describe the stored invoice on the screen, so code
 * that changes which sale is shown has to keep them in step.
 */
#include "sales/sale_pos.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <set>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/text_format.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_store_texts.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;

// The base class receives these two names and the checks in this screen use them again, so the
// keys, the buttons and the base follow the same rights.
const QString update_right = u"MENU_SALE_UPDATEABLE"_s;
const QString delete_right = u"MENU_SALE_DELETEABLE"_s;

// Zero gives an empty text, not "0". Places that want a visible zero set it themselves, as `build`
// and `begin_new` do.
QString grouped(qint64 v, const char* pattern = "###,###") {
    return v == 0 ? QString() : widgets::format_number(QString::number(v), QString::fromLatin1(pattern));
}

}  // namespace

// The order matters: `bind_lists` finds by name the boxes that `build` creates, and the first sale
// can be shown only when both are done.
sale_pos::sale_pos(session_state& s, QWidget* parent)
    : documents::document_screen(s, update_right, delete_right, parent) {
    build();
    bind_lists();
    // Removes the connections the base class made from this button to the screen. Otherwise a
    // click would run the general deletion as well as `delete_sale`.
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_sale(); });
    guarded(u"sale_pos"_s, [this] { show_serial(last_serial()); });
    fit_to_work_area(QSize(1100, 720));
}

sale_pos_store sale_pos::store() {
    return sale_pos_store(sale_invoice_context::from(session()));
}

// `findChild` returns null for an unknown name, and the callers use the result directly. A box
// renamed in `build` must therefore be renamed in each string that asks for it; the same goes for
// `pick` and `check`.
QLineEdit* sale_pos::box(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}
widgets::lookup_combo* sale_pos::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(QString::fromLatin1(name));
}
QCheckBox* sale_pos::check(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void sale_pos::build() {
    setObjectName(u"sale_pos"_s);
    setWindowTitle(u"صندوق فروش & فروش "_s);
    auto* v = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    header->setObjectName(u"Frame1"_s);
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    auto* serial = widgets::read_only_box(header, "mserial", 10);
    auto* factor = widgets::text_box(header, "mfactor", 20);
    factor->installEventFilter(this);
    date_ = checked_date_box(header, "MDATE");
    auto* find = widgets::text_box(header, "mfind_sanad", 20, true);
    filter_number_keys(find);
    connect(find, &QLineEdit::editingFinished, this, [this] { find_factor(); });
    // Puts the caption in one column and the widget in the next, spanning `span` columns. Row 1,
    // column 0 with a span of 2 fills columns 0 to 2, so the next pair on that row starts at 3.
    auto pair = [&](int row, int col, const char* label, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(widgets::caption_label(header, label, caption), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    pair(0, 0, "Label6", u"ش سريال"_s, serial);
    pair(0, 2, "Label16", u"ش فاكتور"_s, factor);
    g->addWidget(find, 0, 4);
    pair(0, 5, "Label1", u"تاريخ فاكتور"_s, date_);
    pair(1, 0, "Label2", u"نام خريدار"_s, widgets::lookup_box(header, "person_list", lookup_min_width), 2);
    pair(1, 3, "Label7", u"نماينده فروش"_s, widgets::lookup_box(header, "person_sale_list", lookup_min_width), 2);
    pair(2, 0, "Label3", u"انبار كالا"_s, widgets::lookup_box(header, "stock_list", lookup_min_width), 2);
    pair(2, 3, "Label4", u"مركز فروش"_s, widgets::lookup_box(header, "center_list", lookup_min_width), 2);
    auto* attach = widgets::text_box(header, "Mattach", 200);
    pair(3, 0, nullptr, u"ملاحظات"_s, attach, 4);
    g->addWidget(widgets::check_box(header, "mbatel", u"باطل شده"_s), 1, 6);
    g->addWidget(widgets::check_box(header, "mby_pass", u"مرجوع شده"_s), 2, 6);
    auto* saver = widgets::text_box(header, "mperson_save", 50);
    auto* approver = widgets::text_box(header, "mperson_ok", 50);
    saver->setReadOnly(true);
    approver->setReadOnly(true);
    pair(3, 5, "Label18", u"ثبت كننده"_s, saver);
    pair(4, 5, "Label17", u"تاييد كننده"_s, approver);
    // These boxes are the screen's working memory. The lists write the chosen names and codes into
    // them and `read_sale` reads them, not the lists. The last two are the discount and payment
    // entries, shown only while a figure is being typed.
    for (const char* n :
         {"mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale", "mno_person_sale", "mstock",
          "mstock_code", "mcenter", "mcenter_code", "mtakhfif", "mmoshtari"})
        widgets::text_box(header, n, 0, true);
    // Both entries sit in the same grid cell. Opening one takes the focus from the other, which
    // then hides itself in `eventFilter`.
    for (const char* n : {"mtakhfif", "mmoshtari"}) {
        QLineEdit* b = box(n);
        filter_number_keys(b);
        b->installEventFilter(this);
        g->addWidget(b, 4, 1, 1, 2);
    }
    for (int c : {1, 4, 6}) g->setColumnStretch(c, 1);
    v->addWidget(header);
    for (QWidget* w :
         std::initializer_list<QWidget*>{date_, factor, attach, pick("person_list"), pick("person_sale_list"),
                                         pick("stock_list"), pick("center_list"), check("mbatel"), check("mby_pass")})
        watch(w);

    // `load_serial` adds cells by position in this order, while `read_sale` and `look_up_barcode`
    // use the column names. Moving or adding a column means changing the row built in
    // `load_serial` too.
    lines_ = make_grid(
        this, u"SSDBGrid1"_s,
        {document_column(u"barcode"_s, u"باركد"_s, {}, 160), document_column(u"part"_s, u"كد كالا"_s, {}, 90, false),
         document_column(u"part_name"_s, u"نام كالا"_s, {}, 260),
         document_column(u"fee"_s, u"قيمت"_s, u"###,###"_s, 110), document_column(u"quantity"_s, u"تعداد"_s, {}, 70),
         document_column(u"amount"_s, u"مبلغ"_s, u"###,###"_s, 110)});
    lines_->set_enter_as_tab(true);
    // The main window's position boxes follow the current scanned row.
    lines_->set_shows_position(true);
    // Every deletion of scanned rows asks first, the Delete key's as "حذف رديف"'s.
    documents::ask_before_delete_key(this, lines_);
    // Each scanned barcode fills its row from the item master; other cells change nothing.
    connect(lines_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        if (column == u"barcode"_s) guarded(u"SSDBGrid1"_s, [this, row] { look_up_barcode(row); });
    });
    // The total is refreshed when the focus leaves the grid, not after each cell, so it can lag
    // behind while rows are typed. `save_record` computes it again before saving.
    connect(lines_, &widgets::data_grid::left, this, [this] { compute_pos_total(); });
    auto* grid_row = new QHBoxLayout;
    grid_row->addWidget(lines_, 1);
    auto* side = new QVBoxLayout;
    const std::pair<const char*, QString> side_buttons[] = {{"insert_row", u"درج رديف"_s},
                                                            {"del_row", u"حذف رديف"_s},
                                                            {"f3_buttom", u"F3"_s},
                                                            {"f4_buttom", u"F4"_s},
                                                            {"SSCommand3", u"تعريف كالا"_s}};
    for (const auto& [name, caption] : side_buttons) side->addWidget(widgets::push_button(this, name, caption));
    side->addStretch(1);
    grid_row->addLayout(side);
    v->addLayout(grid_row, 1);
    v->addWidget(make_totals_panel(this, {{u"sum_amount"_s, u"جمع مبلغ"_s},
                                          {u"sum_takhfif"_s, u"جمع تخفيف"_s},
                                          {u"sum_moshtari"_s, u"پرداخت مشتري"_s},
                                          {u"sum_final"_s, u"مبلغ نهايي"_s}}));
    for (const char* n : {"sum_amount", "sum_takhfif", "sum_moshtari", "sum_final"})
        set_total(QString::fromLatin1(n), u"0"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    auto* f5 = widgets::push_button(this, "SSCommand5", u"F5 جديد"_s);
    auto* f2 = widgets::push_button(this, "SSCommand4", u"F2 ذخيره"_s);
    auto* final_button = widgets::push_button(this, "final", u"قطعي نمودن"_s);
    final_button->setCheckable(true);
    final_button->setEnabled(false);  // shows whether the invoice is final; takes no clicks
    for (QPushButton* b : {f5, f2, final_button}) buttons->addWidget(b);
    // Returns, printing and the ledger have no action at the cash desk: the buttons stand where
    // the clerk knows them, disabled.
    for (const auto& [name, caption] : {std::pair{"SSCommand8", u"F8 برگشتي"_s}, std::pair{"SSCommand1", u"F10 چاپ"_s},
                                        std::pair{"SSCommand2", u"دفتر حسابداري"_s}}) {
        QPushButton* idle = widgets::push_button(this, name, caption);
        idle->setEnabled(false);
        buttons->addWidget(idle);
    }
    buttons->addStretch(1);
    v->addLayout(buttons);

    // F5 and F2 press the record buttons instead of doing the work themselves, so a new sale or a
    // save takes the same path either way. The state of the record button also decides whether the
    // key does anything in the current mode.
    connect(f5, &QPushButton::clicked, this, [this] {
        if (session().has_right(update_right) && button("m_append")->isEnabled()) button("m_append")->click();
    });
    connect(f2, &QPushButton::clicked, this, [this] {
        if (session().has_right(update_right) && button("m_update")->isEnabled()) button("m_update")->click();
    });
    // The keys work wherever the focus is on the screen, the grid included.
    const std::pair<int, QPushButton*> keys[] = {
        {Qt::Key_F2, f2}, {Qt::Key_F5, f5}, {Qt::Key_F3, button("f3_buttom")}, {Qt::Key_F4, button("f4_buttom")}};
    for (const auto& [key, target] : keys) {
        auto* sc = new QShortcut(QKeySequence(key), this);
        // This context limits the key to focus on this screen or its children, so pressing it in
        // another window does not act here.
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut goes through the button, and Qt ignores `click` on a disabled button, so
        // disabling the button also silences its key.
        connect(sc, &QShortcut::activated, target, &QPushButton::click);
    }
    connect(button("f3_buttom"), &QPushButton::clicked, this, [this] { open_figure(box("mtakhfif")); });
    connect(button("f4_buttom"), &QPushButton::clicked, this, [this] { open_figure(box("mmoshtari")); });
    connect(button("insert_row"), &QPushButton::clicked, this, [this] {
        // With no current row the grid may report -1, which becomes 0, so the new row goes to the
        // top. The cursor then moves to its barcode cell, ready for the next scan.
        const int at = std::max(0, lines_->current_row());
        lines_->insert_row(at);
        lines_->set_current(at, u"barcode"_s);
        lines_->setFocus();
    });
    connect(button("del_row"), &QPushButton::clicked, this, [this] {
        // The total is computed again only if rows really went; a declined question leaves it
        // alone.
        if (documents::remove_chosen_rows(this, lines_)) compute_pos_total();
    });
    connect(button("SSCommand3"), &QPushButton::clicked, this, [this] {
        // Without the right the button does nothing and shows no message.
        if (!session().has_right(u"MENU_STOCK_PART"_s)) return;
        const int row = lines_->current_row();
        // With no current row an empty code is passed instead of reading a cell of row -1.
        open_named_screen_on(this, u"stock_part"_s, u"تعريف كالا"_s,
                             row >= 0 ? lines_->text(row, u"part"_s).trimmed() : QString());
    });
}

void sale_pos::bind_lists() {
    // Ties a list to its hidden name and code boxes. `kind` is null for the warehouse and centre,
    // which have no `no_person` value, so each use of `k` is tested first.
    auto coded = [this](widgets::lookup_combo* b, const char* name, const char* code, const char* kind) {
        QLineEdit* n = box(name);
        QLineEdit* c = box(code);
        QLineEdit* k = kind ? box(kind) : nullptr;
        // Read once, when `coded` is called, and captured by value. The list must have its value
        // column by then, which is why the `coded` calls stand after the lists are set up.
        const QString code_column = b->value_column();
        connect(b, &widgets::lookup_combo::chosen, this, [b, n, c, k, code_column](int) {
            n->setText(b->currentText().trimmed());
            c->setText(b->value(code_column).toString().trimmed());
            if (k) k->setText(b->value(u"no_person"_s).toString().trimmed());
        });
        // A text typed without choosing is refused; an empty list clears the code, not the name.
        b->set_leave_check([this, b, n, c, k, code_column] {
            // The typed text is compared with the hidden name box, which is filled by a choice or
            // a load and never by typing. If "A" was chosen and "B" is typed over it, the two
            // differ and the focus is refused.
            const QString typed = b->currentText().trimmed();
            if (typed.isEmpty()) {
                c->setText(u"0"_s);
                if (k) k->setText(u"0"_s);
                return true;
            }
            if (typed != n->text().trimmed()) {
                active_prompts().message(this, not_in_list_text());
                return false;
            }
            // Brings back a code that was set to "0" by emptying the list, once the same name is
            // typed again and the list still stands on its row. For a loaded name that is not in
            // the list, the code from the load is left untouched.
            if (b->position() >= 0 && b->value(b->display_column()).toString().trimmed() == typed) {
                c->setText(b->value(code_column).toString().trimmed());
                if (k) k->setText(b->value(u"no_person"_s).toString().trimmed());
            }
            return true;
        });
        b->setCurrentIndex(-1);
    };
    bind_lookup(pick("person_list"), lookups_, session(), u"list_file_person"_s,
                lookup_view{.columns = {document_column(u"serial"_s, u"سريال"_s, {}, 70),
                                        document_column(u"no_person"_s, {}, {}, 0, false),
                                        document_column(u"name"_s, u"نام"_s, {}, 220)}});
    filter_by_words_on_f9(pick("person_list"), u"name"_s);
    // The agents come from a query of their own and not through `bind_lookup`, so their columns,
    // display column and value column are set by hand below.
    agents_ = sale_agent_list(*session().conn, session().company, QString());
    widgets::lookup_combo* agent = pick("person_sale_list");
    agent->set_columns({document_column(u"serial"_s, u"سريال"_s, {}, 70),
                        document_column(u"no_person"_s, {}, {}, 0, false),
                        document_column(u"name"_s, u"نام"_s, {}, 220)});
    agent->set_display_column(u"name"_s);
    agent->set_value_column(u"serial"_s);
    agent->set_rows(agents_);
    bind_lookup(pick("stock_list"), lookups_, session(), u"list_stock"_s,
                lookup_view{.columns = {document_column(u"serial"_s, u"كد انبار"_s, {}, 60),
                                        document_column(u"name"_s, u"نام انبار"_s, {}, 180)},
                            .trimmed = {u"name"_s}});
    bind_lookup(pick("center_list"), lookups_, session(), u"list_center"_s,
                lookup_view{.columns = {document_column(u"center_code"_s, u"مركز"_s, {}, 70),
                                        document_column(u"center_name"_s, u"نام مركز"_s, {}, 200)}});
    coded(pick("person_list"), "mperson", "mperson_code", "mno_person");
    coded(agent, "mperson_sale", "mperson_code_sale", "mno_person_sale");
    coded(pick("stock_list"), "mstock", "mstock_code", nullptr);
    coded(pick("center_list"), "mcenter", "mcenter_code", nullptr);
    use_saved_layout(lines_, u"sale_pos.grd"_s);
}

std::optional<qint64> sale_pos::first_serial() {
    return store().first_serial();
}
std::optional<qint64> sale_pos::last_serial() {
    return store().last_serial();
}
// Plain arithmetic without asking the store: 5 gives 4, and 1 gives nothing. Whether a sale has
// that serial is found out by `load_serial`.
std::optional<qint64> sale_pos::serial_before(qint64 serial) {
    return serial > 1 ? std::optional<qint64>(serial - 1) : std::nullopt;
}
// Always offers the next number, even after the last sale; `load_serial` then returns false
// because the store has nothing under it.
std::optional<qint64> sale_pos::serial_after(qint64 serial) {
    return serial + 1;
}

// Returns false before touching a box when the serial has no sale, so what is on the screen stays
// as it was.
bool sale_pos::load_serial(qint64 serial) {
    const auto l = store().load(serial);
    if (!l) return false;
    const pos_sale& s = l->sale;
    quietly([&] {
        lines_->clear_rows();
        box("mserial")->setText(QString::number(s.serial));
        date_->set_date_text(s.date);
        box("mfactor")->setText(s.factor);
        box("Mattach")->setText(s.attach);
        auto show_party = [this](const char* list, const char* name, const char* code, const char* kind,
                                 const QString& shown, const QString& c, const QString& k) {
            box(name)->setText(shown);
            box(code)->setText(c);
            if (kind) box(kind)->setText(k);
            widgets::lookup_combo* b = pick(list);
            // The text is set after the row because selecting a row changes the text of the list.
            // A code that is no longer in the list leaves no row selected, but the stored name is
            // still shown.
            if (!b->select_value(c)) b->setCurrentIndex(-1);
            b->setEditText(shown);
        };
        show_party("person_list", "mperson", "mperson_code", "mno_person", s.person_name, s.person, s.no_person);
        show_party("person_sale_list", "mperson_sale", "mperson_code_sale", "mno_person_sale", s.person_sale_name,
                   s.person_sale, s.no_person_sale);
        show_party("stock_list", "mstock", "mstock_code", nullptr, s.stock_name, s.stock, QString());
        show_party("center_list", "mcenter", "mcenter_code", nullptr, s.center_name, s.center, QString());
        box("mperson_save")->setText(s.person_save);
        box("mperson_ok")->setText(s.person_ok);
        check("mbatel")->setChecked(s.batel);
        check("mby_pass")->setChecked(s.by_pass);
        for (const pos_row& r : s.rows) lines_->add_row({r.barcode, r.part, r.part_name, r.fee, r.quantity, r.amount});
        // This is the total the store delivered with the sale, not one added up from the grid; a
        // total of zero shows as blank.
        set_total(u"sum_amount"_s, grouped(l->total));
    });
    // Remembered for later requests: the flag goes back in `read_sale`, the number goes with a
    // deletion, and the identity goes with both a save and a deletion.
    loaded_final_ = s.final;
    loaded_factor_ = s.factor;
    identity_ = l->identity;
    button("final")->setChecked(s.final);
    return true;
}

// Names become empty but codes become "0", the same value a list writes when its text is emptied,
// so `read_sale` gets "0" and not an empty code.
void sale_pos::empty_file() {
    quietly([&] {
        lines_->clear_rows();
        date_->clear_date();
        box("mserial")->setText(u"0"_s);
        for (const char* n :
             {"mfactor", "Mattach", "mperson", "mperson_sale", "mstock", "mcenter", "mperson_save", "mperson_ok"})
            box(n)->clear();
        for (const char* n :
             {"mperson_code", "mno_person", "mperson_code_sale", "mno_person_sale", "mstock_code", "mcenter_code"})
            box(n)->setText(u"0"_s);
        for (const char* n : {"person_list", "person_sale_list", "stock_list", "center_list"}) {
            pick(n)->setCurrentIndex(-1);
            pick(n)->setEditText(QString());
        }
        check("mbatel")->setChecked(false);
        check("mby_pass")->setChecked(false);
        set_total(u"sum_amount"_s, QString());
    });
    // Once the screen is empty, nothing may point to the sale that was shown before.
    loaded_final_ = false;
    loaded_factor_.clear();
    identity_ = {};
    button("final")->setChecked(false);
}

void sale_pos::begin_new() {
    // The buyer, agent, warehouse and centre carry over from the sale shown before.
    quietly([&] {
        check("mbatel")->setChecked(false);
        check("mby_pass")->setChecked(false);
        // A new sale starts with the latest date found in the store, or with the empty date when
        // there is none.
        const QString latest = store().latest_date();
        date_->set_date_text(latest.isEmpty() ? empty_date() : latest);
        // The cleared serial box is read by `read_sale` as 0, since an empty text converts to 0.
        for (const char* n : {"mserial", "Mattach", "mfactor", "mperson_save", "mperson_ok"}) box(n)->clear();
        set_total(u"sum_amount"_s, u"0"_s);
        lines_->clear_rows();
    });
    // Without this a save of the new sale would still carry the identity of the sale shown before.
    loaded_final_ = false;
    identity_ = {};
    button("final")->setChecked(false);
    // An empty row has to exist before the barcode cell can become current; with the focus there,
    // the first item can be scanned at once.
    lines_->add_row(QStringList(lines_->column_count(), QString()));
    lines_->set_current(0, u"barcode"_s);
    lines_->setFocus();
}

// Names and codes are taken from the hidden boxes, so text typed in a list but not chosen does not
// get in. All rows of the grid are passed on, empty ones included; judging them is left to the
// functions that receive the sale.
pos_sale sale_pos::read_sale() const {
    pos_sale s;
    s.serial = box("mserial")->text().trimmed().toLongLong();
    s.factor = box("mfactor")->text().trimmed();
    s.date = date_->date_text();
    s.attach = box("Mattach")->text().trimmed();
    s.person = box("mperson_code")->text();
    s.person_name = box("mperson")->text();
    s.person_sale = box("mperson_code_sale")->text();
    s.person_sale_name = box("mperson_sale")->text();
    s.stock = box("mstock_code")->text();
    s.stock_name = box("mstock")->text();
    s.center = box("mcenter_code")->text();
    s.center_name = box("mcenter")->text();
    s.batel = check("mbatel")->isChecked();
    s.by_pass = check("mby_pass")->isChecked();
    // The flag comes from the last load, not from the button, which merely displays it.
    s.final = loaded_final_;
    for (int r = 0; r < lines_->row_count(); ++r) {
        auto cell = [&](const char* c) { return lines_->text(r, QString::fromLatin1(c)); };
        s.rows.push_back(
            {cell("barcode"), cell("part"), cell("part_name"), cell("fee"), cell("quantity"), cell("amount")});
    }
    return s;
}

void sale_pos::compute_pos_total() {
    set_total(u"sum_amount"_s, grouped(pos_total(read_sale().rows)));
}

// A refusal leaves this method as an exception, so the return value is true whenever it returns at
// all.
bool sale_pos::chk_sanad() {
    // Once every row was read (they passed, or none carries a barcode) the grid stands on its
    // first row again.
    auto first_row = [this] {
        if (lines_->row_count() > 0) lines_->set_current(0, u"barcode"_s);
    };
    try {
        // The visible list texts are passed beside the sale, because the sale itself holds the
        // hidden names, which can differ: emptying a list keeps its name box.
        check_pos_sale(read_sale(), pick("stock_list")->currentText(), pick("person_list")->currentText(),
                       pick("center_list")->currentText());
    } catch (const pos_no_row_refusal&) {
        // Only this refusal moves the cursor before it is passed on. Other refusals leave the grid
        // where it stands.
        first_row();
        throw;
    }
    first_row();
    return true;
}

// An empty result means the store did not save, for example after a declined question; a failure
// comes out as an exception instead.
std::optional<QString> sale_pos::save_record() {
    compute_pos_total();
    pos_save_request req;
    req.sale = read_sale();
    req.new_sale = adding();
    req.loaded = identity_;
    // Yes to storing a vanished invoice as a new one puts the screen in new mode at once, so a
    // save that then fails leaves the sale to be saved as new.
    const pos_save_outcome out = store().save(req, [this](const QString& q) {
        // One callback answers all the store's questions, so the text of the question tells which
        // one was asked. Only the one about a vanished invoice changes the state of the screen.
        const bool yes = active_prompts().yes_no(this, q);
        if (yes && q == store_texts::deleted_by_others) {
            identity_ = {};
            set_mode(screen_mode::adding);
        }
        return yes;
    });
    if (!out.saved()) return std::nullopt;
    // Held for `keep_typed_after_save`, which needs the number and identity as well as the serial
    // returned here.
    saved_ = out;
    return QString::number(out.serial);
}

// The saved sale stays on the screen as it was typed (empty rows and prices included); only the
// serial, the number and what identifies the stored invoice are taken from the save.
bool sale_pos::keep_typed_after_save(const QString& code) {
    // The kept outcome is used only for the record it belongs to: after saving serial 57 it is
    // accepted for "57", and for another code the method returns false and changes nothing.
    if (!saved_ || QString::number(saved_->serial) != code) return false;
    quietly([&] {
        box("mserial")->setText(code);
        box("mfactor")->setText(saved_->factor);
    });
    // From here the screen stands for the invoice just stored, so the next save or deletion must
    // carry the new number and identity.
    loaded_final_ = false;
    loaded_factor_ = saved_->factor;
    identity_ = saved_->identity;
    set_stored_code(code);
    // Used once; a leftover outcome could be matched with a later call.
    saved_.reset();
    return true;
}

void sale_pos::delete_sale() {
    // A sale still being typed has no stored invoice to remove, so the deletion runs only in shown
    // mode and with the right to delete.
    if (!can_delete() || mode() != screen_mode::shown) return;
    guarded(u"m_delete"_s, [this] {
        delete_request req;
        req.loaded = identity_;
        req.loaded_factor = loaded_factor_;
        const delete_outcome out =
            store().remove(req, [this](const QString& q) { return active_prompts().yes_no(this, q); });
        // Thrown inside `guarded`, so a refusal returned as a value takes the same path as one
        // raised by the store.
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        // The store suggests which sale to show next: 41 shows serial 41, while 0 falls back to
        // the last sale.
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : last_serial());
    });
}

// An empty or unknown barcode clears the item code, name and price, so a row never keeps the
// details of the barcode it held before. Quantity and amount are not touched here.
void sale_pos::look_up_barcode(int row) {
    const QString code = lines_->text(row, u"barcode"_s).trimmed();
    const auto item = code.isEmpty() ? std::nullopt : store().item_by_barcode(code);
    lines_->set_text(row, u"part"_s, item ? item->part : QString());
    lines_->set_text(row, u"part_name"_s, item ? item->part_name : QString());
    lines_->set_text(row, u"fee"_s, item ? item->fee : QString());
}

void sale_pos::find_factor() {
    QLineEdit* f = box("mfind_sanad");
    // Enter and the loss of focus both raise `editingFinished`, and hiding the box takes its focus
    // away. The second call finds the box hidden and stops, so the search runs once.
    if (f->isHidden()) return;
    f->hide();
    lines_->setEnabled(true);
    const QString typed = f->text().trimmed();
    if (typed.isEmpty() || typed == box("mserial")->text().trimmed()) return;
    guarded(u"mfind_sanad"_s, [this, typed] {
        const auto serial = store().find_factor(typed);
        if (!serial) {
            active_prompts().notice(this, u" اين شماره فاكتور وجود ندارد "_s);
            return;
        }
        show_serial(*serial);
    });
}

void sale_pos::open_figure(QLineEdit* b) {
    const QString label = b->objectName() == u"mtakhfif"_s ? u"sum_takhfif"_s : u"sum_moshtari"_s;
    // The entry starts from the figure its label shows, without the group commas: "12,500" becomes
    // "12500". When the entry is left, `eventFilter` writes the text back to the same label.
    b->setText(QString(total_text(label)).remove(u','));
    b->show();
    b->setFocus();
    // The discount box has the text before the cursor selected (the cursor stands at its end);
    // the payment box leaves its text as it is.
    if (b->objectName() == u"mtakhfif"_s) b->selectAll();
}

void sale_pos::apply_rights() {
    const bool update = session().has_right(update_right);
    // Here the right can only switch these buttons off; when they are on is decided by the mode.
    // The delete button below is set both ways, from the mode and its own right.
    for (const char* n : {"m_append", "m_update", "m_cancel"})
        if (!update) button(n)->setEnabled(false);
    button("m_delete")->setEnabled(mode() == screen_mode::shown && session().has_right(delete_right));
}

void sale_pos::mode_changed() {
    // The base runs first because it sets the buttons for the new mode; `apply_rights` at the end
    // then narrows them. In the other order a missing right could be overridden.
    documents::document_screen::mode_changed();
    set_fields_enabled(mode() != screen_mode::empty);
    // The serial takes typing while a new sale is typed (the save numbers it all the same).
    box("mserial")->setReadOnly(!adding());
    // Comes after the fields are switched, so the grid stays usable even when the screen is empty
    // and the header is disabled.
    lines_->setEnabled(true);
    apply_rights();
}

bool sale_pos::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QLineEdit*>(watched);
    // A double click on the invoice number opens the search box, but only while a stored sale is
    // shown. The event is consumed, so the number box does not act on it as well.
    if (w && event->type() == QEvent::MouseButtonDblClick && w->objectName() == u"mfactor"_s && !adding() &&
        mode() == screen_mode::shown) {
        QLineEdit* f = box("mfind_sanad");
        f->clear();
        f->show();
        f->setFocus();
        lines_->setEnabled(true);
        return true;
    }
    // The discount and the payment only show: the typed text goes to its label when left.
    if (w && event->type() == QEvent::FocusOut &&
        (w->objectName() == u"mtakhfif"_s || w->objectName() == u"mmoshtari"_s) && !w->isHidden()) {
        const QString label = w->objectName() == u"mtakhfif"_s ? u"sum_takhfif"_s : u"sum_moshtari"_s;
        const QString typed = w->text().trimmed();
        bool ok = false;
        // Commas are removed before the conversion, so "12,500" is read as 12500 and grouped
        // again. Text that is no whole number, an empty one included, goes to the label as typed,
        // and zero shows as "0".
        const qint64 v = QString(typed).remove(u',').toLongLong(&ok);
        set_total(label, ok ? (v == 0 ? u"0"_s : widgets::format_number(QString::number(v), u"###,###,###"_s)) : typed);
        // The hidden state also makes the condition above false for a further focus event, so the
        // label is written once for each entry.
        w->hide();
    }
    // The focus event still goes to the base after the label is written, since only the double
    // click above is kept from it.
    return documents::document_screen::eventFilter(watched, event);
}

void register_sale_pos_screen() {
    // The session is fetched when the screen is opened, so registration can take place before
    // there is one.
    screen_registry::add(u"sale_pos"_s, [](QWidget* p) { return new sale_pos(current_session(), p); });
}

}  // namespace sales

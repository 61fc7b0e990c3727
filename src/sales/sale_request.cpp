/*
 * Runs the entry screen of a customer's purchase request and the dialog that finalises requests
 * over a period, and registers both with the review screen and the print layouts. A request comes
 * from the store through load_serial() into loaded_ and the widgets, and goes back from the
 * widgets through read_request() and save_record(). loaded_ also keeps the identity handed back on
 * save and delete, and totals_ supplies the final sum for a save. Widgets are found by object
 * name, so those names tie the building code to loading, reading and rights.
 */
#include "sales/sale_request.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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
#include <array>
#include <set>
#include <tuple>
#include <vector>

#include "library/cartable_link.h"
#include "library/find_file.h"
#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/record_screen_rules.h"
#include "library/refusal.h"
#include "library/sale_price_queries.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/row_set.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "platform/widgets/widgets_style.h"
#include "reports/report_rights_store.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_request_parts.h"
#include "sales/sale_request_print.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_request_view.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

using documents::document_column;
namespace texts = request_texts;

using screen_cells::n;
using screen_cells::plain;
using screen_cells::plain_money;
using screen_cells::shown_money;
using namespace request_parts;

// The order of these fifteen columns is a contract: load_serial() adds its rows by position, in
// this same order, while read_request() and the settings go by name. Columns switched off by the
// settings are hidden, not left out, so the positions hold for each company. A new column needs
// its place in both functions.
std::vector<widgets::grid_column> line_columns() {
    return {document_column(n("part"), u"كد كالا"_s, {}, 90),
            document_column(n("part_name"), u"نام كالا"_s, {}, 200),
            document_column(n("quantity"), u"تعداد"_s, u"###,###.##"_s, 80),
            document_column(n("carton"), u"کارتن"_s, {}, 50).with_alignment(widgets::cell_alignment::centre),
            document_column(n("fee"), u"في"_s, u"###,###.##"_s, 90),
            document_column(n("amount"), u"مبلغ"_s, u"###,###"_s, 100),
            document_column(n("takhfif_s"), u"تخفيف شرکتي"_s, u"###,###"_s, 90),
            document_column(n("takhfif"), u"تخفيف"_s, u"###,###"_s, 90),
            document_column(n("center"), u"مرکز"_s, {}, 50),
            document_column(n("projeh"), u"پروژه"_s, {}, 50),
            document_column(n("gharar"), u"قرارداد"_s, {}, 80),
            document_column(n("description"), u"توضيحات"_s, {}, 200),
            document_column(n("expire_date"), u"تاريخ اعتبار"_s, {}, 80)
                .with_entry_mask(u"####/##/##"_s)
                .with_alignment(widgets::cell_alignment::centre),
            document_column(n("tolid_date"), u"تاريخ توليد"_s, {}, 80)
                .with_entry_mask(u"####/##/##"_s)
                .with_alignment(widgets::cell_alignment::centre),
            document_column(n("lot_number"), u"سريال ساخت"_s, {}, 80).with_alignment(widgets::cell_alignment::centre)};
}

}  // namespace

sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, QWidget* parent)
    : sale_request_screen(session, open_serial, false, parent) {}

// The review_of_one argument carries no value of its own here; it picks this overload, which sets
// review_ to true.
sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_request_screen(session, open_serial, true, parent) {}

// Builds the screen in an order that matters: grid and lists, tabs, watches, button wiring, grid
// layouts, settings, and the first request last. Later steps find widgets by the names that
// earlier steps gave them, so a step moved up would get null from findChild().
sale_request_screen::sale_request_screen(session_state& session, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent),
      review_(review) {
    // The object name also serves as the action name of the guarded() calls that pass
    // objectName(), so it is set before them.
    setObjectName(n("sale_request"));
    // The empty screen shows the serial and the buyer's code and kind as "0".
    set_empty_zero_boxes({n("mserial"), n("mperson_code"), n("mno_person")});
    // Cancel after New falls back to the last request of the user's scope.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::last);
    // Esc does not close the request screen (its review it does).
    set_closes_on_escape(this, false);
    // Delete follows the right even with no request on the screen.
    set_delete_button_rule(this, delete_button_rule::with_nothing_shown);
    setWindowTitle(u"درخواست خريد مشتري"_s);
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    // What is placed on this page takes part in the request's life: clear_request() empties the
    // line edits, check boxes and lookup lists found under it, and the constructor watches its
    // boxes for changes. A box that must survive a cleared request does not belong here.
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    lines_ = make_grid(entry_page_, n("SSDBGrid1"), line_columns());
    // A cell change is handled at once for its row and column. Leaving the grid recomputes the
    // totals as well, and both run in guarded() under the grid's name.
    connect(lines_, &widgets::data_grid::after_column_update, this,
            [this](int row, const QString& column) { guarded(n("SSDBGrid1"), [&] { on_cell_changed(row, column); }); });
    connect(lines_, &widgets::data_grid::left, this,
            [this] { guarded(n("SSDBGrid1"), [this] { refresh_request_totals(); }); });
    connect(lines_, &widgets::data_grid::row_column_changed, this,
            [this](int, const QString&) { guarded(n("SSDBGrid1"), [this] { on_current_moved(); }); });
    // Numbers only in the quantity, fee and amount cells; a percentage allowed in the discounts.
    for (const char* c : {"quantity", "fee", "amount"})
        lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u','; });
    // The percent sign is let through because a discount may be typed as a share; the quantity,
    // fee and amount filters above refuse it. The filter judges single characters, so a text such
    // as "1..5" passes it and is left to the code that reads the cell.
    for (const char* c : {"takhfif_s", "takhfif"})
        lines_->set_key_filter(n(c), [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u',' || ch == u'%'; });
    // The item, centre, project and contract lists of the lines, as on the invoice.
    guarded(n("SSDBGrid1"), [&] {
        const qint64 info = load_sale_settings(*session.conn, session.company).sale.sale_information;
        const sale_line_lists lists = attach_sale_line_lists(this, lines_, lookups_, session, info);
        // The name list opens with its name column as wide as the lines' item-name column stands.
        connect(lists.items_by_name, &widgets::grid_drop_down::opened, this, [this, list = lists.items_by_name] {
            // Works on a copy of the list's columns and sets the whole set back. The width is read
            // when the list opens, not when the screen is built, so it follows a column that has
            // been resized since.
            std::vector<widgets::grid_column> cols = list->list().columns();
            for (widgets::grid_column& c : cols)
                if (c.name == u"name") c.width = lines_->column(n("part_name")).width;
            list->set_columns(std::move(cols));
        });
        refuse_contracts_without_list(this, lists);
        narrow_names_from_any_cell(this, lines_, lists);
        // A centre or project code is found by any part of it; an item code or name not listed is
        // refused without a word, its partner cell emptied.
        for (widgets::grid_drop_down* l : {lists.center, lists.projeh})
            l->set_search_mode(widgets::lookup_combo::search_mode::contains);
        quiet_item_refusals(this, lines_, lists, false);
        // Kept as members because the lists themselves are local to this block, and other methods
        // of the screen need them later.
        items_ = lists.items_by_code;
        item_names_ = lists.items_by_name;
    });
    v->addWidget(lines_, 3);
    auto* line_buttons = new QHBoxLayout;
    auto* insert = widgets::push_button(entry_page_, "insert_row", u"درج رديف"_s);
    auto* remove = widgets::push_button(entry_page_, "del_row", u"حذف رديف"_s);
    for (QPushButton* b : {insert, remove}) line_buttons->addWidget(b);
    line_buttons->addStretch(1);
    v->addLayout(line_buttons);
    connect(insert, &QPushButton::clicked, this, [this] { insert_line(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_lines(); });
    // The list is filled each time it opens, because its prices depend on the current line's item
    // and on the buyer and agent codes standing in the header at that moment. Choosing a row hands
    // over the fee column, not the title.
    auto* fee_list = new widgets::grid_drop_down(this);
    fee_list->setObjectName(n("fee_list"));
    fee_list->set_columns({document_column(n("onvan"), u"عنوان"_s, {}, 160),
                           document_column(n("fee"), u"في"_s, u"###,###"_s, 100)});
    fee_list->set_value_column(n("fee"));
    connect(fee_list, &widgets::grid_drop_down::opened, this, [this, fee_list] {
        guarded(n("fee_list"), [this, fee_list] {
            // With no current line there is no item to look prices up for, so the list is left as
            // it was.
            const int row = lines_->current_row();
            if (row < 0) return;
            std::vector<QVector<QVariant>> rows;
            for (const auto& f : salesmgmt::fee_list(*this->session().conn, this->session().company,
                                                     lines_->text(row, n("part")), box("mperson_code")->text(),
                                                     box("mperson_sale_code")->text()))
                rows.push_back({f.onvan, f.fee.format(2, false)});
            // An item without prices gets one blank row, which replaces the rows of the item
            // opened before; otherwise the list would be set with no row at all.
            if (rows.empty()) rows.push_back({QString(), QString()});
            fee_list->set_rows(db::row_set({n("onvan"), n("fee")}, rows));
        });
    });
    // A request with no lines shows the quantity "0" and the amounts nothing.
    v->addWidget(make_totals_panel(entry_page_, {{n("sum_quantity"), QString()},
                                                 {n("sum_amount"), u"جمع مبلغ"_s, QString()},
                                                 {n("sum_takhfif_s"), u"تخفيف شرکتي"_s, QString()},
                                                 {n("sum_takhfif"), u"تخفيف"_s, QString()},
                                                 {n("sum_final"), u"جمع نهايي"_s, QString()}}));
    v->addWidget(build_inner_tabs(entry_page_), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    auto* final = widgets::push_button(entry_page_, "final", u"قطعي نمودن"_s);
    connect(final, &QPushButton::clicked, this, [this] {
        // The dialog lives on the stack of this handler, so it relies on show_form() returning
        // after the dialog is closed. Shown without waiting, it would be destroyed as soon as the
        // handler ended.
        sale_request_final dialog(this->session(), this);
        show_form(&dialog, form_kind::dialog);
    });
    buttons->addWidget(final);
    buttons->addStretch(1);
    v->addLayout(buttons);
    // The ledger button stands outside the screen's area and has no action of its own.
    auto* ledger = widgets::push_button(this, "SSCommand2", u"دفتر حسابداري"_s);
    ledger->setEnabled(false);
    ledger->hide();

    tabs->addTab(entry_page_, u"ورود اطلاعات"_s);
    tabs->addTab(build_search_tab(), u"  جستجو  "_s);
    tabs->addTab(build_list_tab(), u"ليست اطلاعات"_s);
    tabs->addTab(build_picture_tab(), u" تصوير "_s);
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    // Runs after the entry page is complete, since findChildren() sees just the boxes that exist
    // now. A box added to the page later has to be watched by itself. Boxes of the search, list
    // and picture tabs are outside this page and do not count as edits of the request.
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) watch(c);
    // Cuts the connections from the delete button to this screen before making a new one, so that
    // a click runs delete_request() and nothing else of this screen. In the reverse order the new
    // connection would be cut as well.
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_request(); });
    // The settings block follows the grid layouts, so where both touch a column's visibility or
    // width, the company's settings have the last word.
    guarded(objectName(), [this] { use_grid_layouts(); });
    guarded(objectName(), [this] {
        // A failure to read the settings is caught by the surrounding guard; the screen still
        // opens, with the columns and locks as they were built.
        const sale_settings s = load_sale_settings(*this->session().conn, this->session().company);
        check("mcontrol_red")->setText(s.sale.title_red);
        check("mcontrol_green")->setText(s.sale.title_green);
        f2f5_ = s.sale.f2f5 == 1;
        fee_locked_ = s.sale.fee_edit_request == 1;
        if (fee_locked_) {
            // The review's amount stays open to work a price out from; nothing of it is stored.
            lines_->set_column_locked(n("fee"), true);
            if (!review_) lines_->set_column_locked(n("amount"), true);
        } else {
            // The price list is attached only while the fee may be edited. With the fee locked,
            // the list exists but no cell opens it.
            lines_->attach_drop_down(n("fee"), findChild<widgets::grid_drop_down*>(n("fee_list")));
        }
        // Locking and hiding the company discount are separate settings: this one stops the
        // typing, the next decides whether the column and the calc_takhfif button are usable at
        // all.
        if (s.sale.takhfif_edit_request == 1) lines_->set_column_locked(n("takhfif_s"), true);
        lines_->set_column_visible(n("takhfif_s"), s.sale.takhfif_s != 0);
        findChild<QPushButton*>(n("calc_takhfif"))->setEnabled(s.sale.takhfif_s != 0);
        lines_->set_column_visible(n("center"), s.sale.center != 0);
        lines_->set_column_visible(n("projeh"), s.sale.projeh != 0);
        lines_->set_column_visible(n("gharar"), s.sale.gharar != 0);
        for (const auto& [c, twips] : {std::pair{"expire_date", 1200}, std::pair{"tolid_date", 1200},
                                       std::pair{"lot_number", 1500}}) {
            // The review shows the request's figures alone, without the production columns.
            lines_->set_column_visible(n(c), !review_ && s.sale.expire_date != 0);
            // The widths are given in twips, 1440 to the inch. At 96 dots per inch 1200 twips make
            // 80 pixels and 1500 make 100.
            lines_->set_column_width(n(c), widgets::widgets_style::twips_to_pixels(twips, this));
        }
    });
    fit_to_work_area(QSize(1200, 760));
    // The first request is the one asked for when the store can load it, otherwise the last one in
    // the user's scope. A review never falls back in this way, since another request would be
    // mistaken for the one under review; it then opens empty, as does the screen when the lookup
    // fails.
    std::optional<qint64> first;
    guarded(objectName(), [&] {
        if (open_serial != 0 && store().load(open_serial))
            first = open_serial;
        else if (!review_)
            first = last_serial();
    });
    // Comes last because showing a request fills the grid, the boxes and the totals, which have to
    // be built and configured by now.
    show_serial(first);
}

// Looks through the whole tree below the screen and gives null for an unknown name. Most callers
// use the result without a test, so renaming a box means changing the names passed here, in
// check() and in pick().
QLineEdit* sale_request_screen::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
QCheckBox* sale_request_screen::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* sale_request_screen::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

// Makes a new store for each call from the session and the restrictions as they stand now. Nothing
// is remembered in it between calls; what a later save or delete needs from the load is kept in
// loaded_.
sale_request_store sale_request_screen::store() {
    return sale_request_store(sale_invoice_context::from(session()), restrictions());
}

// The serial 0 stands for "no starting point": with direction 1 the search gives the first request
// and with -1 the last. By the same rule serial_before(0) makes the same call as last_serial().
std::optional<qint64> sale_request_screen::first_serial() {
    return request_serial_near(*session().conn, session().company, restrictions(), 0, 1);
}
std::optional<qint64> sale_request_screen::last_serial() {
    return request_serial_near(*session().conn, session().company, restrictions(), 0, -1);
}
std::optional<qint64> sale_request_screen::serial_before(qint64 serial) {
    return request_serial_near(*session().conn, session().company, restrictions(), serial, -1);
}
std::optional<qint64> sale_request_screen::serial_after(qint64 serial) {
    return request_serial_near(*session().conn, session().company, restrictions(), serial, 1);
}

// Next and previous without a search list: within a scope the nearest request of the scope; free
// of scope the serial one up or down. When that request cannot be shown, the last request (next)
// or the first (previous) of the scope is taken.
bool sale_request_screen::navigate_own(const QString& button) {
    // Buttons other than previous and next go to the base class. For these two, record_screen is
    // asked first, and the stepping below runs only if it did not deal with the click.
    const bool back = button == u"m_pre"_s;
    if (!back && button != u"m_next"_s) return document_screen::navigate_own(button);
    if (record_screen::navigate_own(button)) return true;
    // The box may show group separators, so "1,250" becomes 1250. An empty box gives 0: free of
    // scope, next then tries serial 1, and previous gets -1, which the test for a positive target
    // turns away.
    const qint64 from = box("mserial")->text().remove(u',').trimmed().toLongLong();
    std::optional<qint64> target = from + (back ? -1 : 1);
    // For a confined user the neighbour is searched for, so gaps in the numbering are skipped.
    // Free of scope it is plain arithmetic: from 57 next tries 58, and if 58 does not exist the
    // last request is shown, even where 59 does.
    if (confined_view()) target = back ? serial_before(from) : serial_after(from);
    bool found = false;
    if (target && *target > 0) {
        show_serial(*target);
        // Success is read from the screen's mode after the attempt, since show_serial() is not
        // asked for a result here.
        found = mode() == screen_mode::shown;
    }
    if (!found) show_serial(back ? first_serial() : last_serial());
    return true;
}

// Combines two conditions for the control marks: a request must be on the screen and the user must
// hold the right for that colour. It runs again on each change of mode, because the first
// condition changes with it.
void sale_request_screen::apply_rights() {
    check("mcontrol_red")->setEnabled(mode() != screen_mode::empty && session().has_right(n("MENU_SALE_CONTROL_RED")));
    // With no request on the screen its date, serial, buyer, attachment and cancel mark take nothing.
    if (!review_)
        for (const char* name : {"MDATE", "mserial", "Mperson", "person_list", "Mattach", "mbatel"})
            if (auto* w = findChild<QWidget*>(n(name))) w->setEnabled(mode() != screen_mode::empty);
    check("mcontrol_green")
        ->setEnabled(mode() != screen_mode::empty && session().has_right(n("MENU_SALE_CONTROL_GREEN")));
    // The link to a pro-forma follows its own right whatever the mode. The box is made read-only
    // rather than disabled, so the number stays readable and can be copied.
    box("mfactor")->setReadOnly(!session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE")));
    for (const char* b : {"picture_save", "picture_delete"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(session().has_right(n("MENU_SALE_UPDATEABLE")));
}

// The base class goes first and sets its own states; the rights are applied on top. In the other
// order the base could enable what the rights had closed.
void sale_request_screen::mode_changed() {
    documents::document_screen::mode_changed();
    apply_rights();
}

// Empties less than clear_request() does, and deliberately leaves the lines and the other fields
// in view. begin_new() relies on that when it carries agent, warehouse and centre over to the new
// request.
void sale_request_screen::empty_file() {
    // No request to show: the date, serial, remark and buyer go; the other header fields, the
    // lines, the totals and the histories keep what they showed. The pro-forma number goes too, so
    // that a request begun from here does not take over another request's pro-forma.
    quietly([this] {
        date_->clear_date();
        for (const char* b : {"Mattach", "Mperson", "mfactor"}) box(b)->clear();
        for (const char* b : {"mserial", "mperson_code", "mno_person"}) box(b)->setText(u"0"_s);
        pick("person_list")->setCurrentIndex(-1);
        pick("person_list")->setEditText(QString());
    });
    // Drops the stored identity together with the header, so a later save or delete cannot carry
    // that of a request no longer shown.
    loaded_ = {};
}

// Returns the entry page, the histories and the results of calculation to blank. The widgets are
// changed inside quietly(), as in the other places where code and not the user fills them.
void sale_request_screen::clear_request() {
    quietly([this] {
        lines_->clear_rows();
        if (referrals_) referrals_->clear_rows();
        if (history_) history_->clear_rows();
        // A date box is a line edit too, so the loop meets both kinds and sends dates to
        // clear_date() instead of clear(). Boxes are found by type and not by name, so a new
        // header field is covered without a change here.
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else
                b->clear();
        }
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        for (widgets::lookup_combo* p : entry_page_->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
        for (const char* t : {"sum_quantity", "sum_amount", "sum_takhfif_s", "sum_takhfif", "sum_final"})
            set_total(n(t), {});
    });
    loaded_ = {};
    totals_ = {};
}

// The store is asked before anything is cleared, so a serial that cannot be loaded returns false
// and leaves the screen as it was. After that the order is fixed: clear_request() resets loaded_,
// so the new request is assigned behind it, and the widgets are filled from there.
bool sale_request_screen::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    clear_request();
    loaded_ = *l;
    // A reference into loaded_, not a copy. Nothing below may reset loaded_ while the widgets are
    // still being filled from it.
    const sale_request& r = loaded_.request;
    quietly([&] {
        box("mserial")->setText(QString::number(r.serial));
        date_->set_date_text(r.date);
        box("mfactor")->setText(QString::number(r.factor));
        box("Mattach")->setText(r.attach);
        box("mtasvihe1")->setText(r.tasvihe1);
        box("mtasvihe2")->setText(r.tasvihe2);
        box("mtasvihe3")->setText(r.tasvihe3);
        check("mtayid")->setChecked(r.tayid);
        check("mbatel")->setChecked(r.batel);
        check("mcontrol_red")->setChecked(r.control_red);
        check("mcontrol_green")->setChecked(r.control_green);
        const std::tuple<const char*, QString, const char*, QString, const char*> shown[] = {
            {"person_list", r.person_name, "Mperson", r.person, "mperson_code"},
            {"person_sale_list", r.person_sale_name, "mperson_sale", r.person_sale, "mperson_sale_code"},
            {"stock_list", r.stock_name, "mstock", r.stock, "mstock_code"},
            {"center_list", r.center_name, "mcenter", r.center_sale, "mcenter_code"}};
        // A code whose row is gone shows no name but stays as stored.
        for (const auto& [list, name, name_box, code, code_box] : shown) {
            // The list is set before the two boxes, so the stored name and code are written last
            // and stand even if the list holds no such name.
            pick(list)->setCurrentText(name);
            box(name_box)->setText(name);
            box(code_box)->setText(code);
        }
        // The final button shows whether the request is final.
        if (auto* final = findChild<QPushButton*>(n("final"))) {
            final->setEnabled(true);
            widgets::show_picture(final, r.final != 0 ? widgets::picture::final_document
                                                      : widgets::picture::open_document);
        }
        box("mno_person")->setText(QString::number(r.no_person));
        // An agent whose name is no longer found is shown with kind 0; the buyer's kind above is
        // shown as stored.
        box("mno_person_sale")->setText(QString::number(r.person_sale_name.isEmpty() ? 0 : r.no_person_sale));
        for (const sale_request_line& l : r.lines) {
            // Values go in by position and must match line_columns(). A carton count of 0 is shown
            // as an empty cell, not as "0".
            lines_->add_row({l.part, l.part_name, plain(l.quantity), l.carton == 0 ? QString() : QString::number(l.carton),
                             plain(l.fee), plain_money(l.amount), plain_money(l.takhfif_s), plain_money(l.takhfif),
                             l.center, l.projeh, l.gharar, l.description, l.expire_date, l.tolid_date, l.lot_number});
        }
        show_referrals(referrals_, loaded_.referrals);
        for (const invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
    });
    // One calculation after all lines are in, instead of one for each added row. It stands outside
    // quietly(), and totals_ was reset by clear_request(), so without it the sums would stay
    // blank.
    calc_totals();
    return true;
}

// Takes the request from what the widgets show, not from loaded_, so unsaved edits are included.
// It converts without judging: nothing is refused here, and blank rows are passed on too. The
// party kinds and the final state are not filled in and keep the defaults of sale_request.
sale_request sale_request_screen::read_request() {
    sale_request r;
    r.company = session().company;
    r.serial = box("mserial")->text().trimmed().toLongLong();
    r.date = date_->date_text();
    r.person = box("mperson_code")->text().trimmed();
    r.person_name = pick("person_list")->currentText().trimmed();
    r.person_sale = box("mperson_sale_code")->text().trimmed();
    r.person_sale_name = pick("person_sale_list")->currentText().trimmed();
    r.stock = box("mstock_code")->text().trimmed();
    r.stock_name = box("mstock")->text().trimmed();
    r.center_sale = box("mcenter_code")->text().trimmed();
    r.center_name = pick("center_list")->currentText().trimmed();
    r.attach = box("Mattach")->text();
    r.tasvihe1 = box("mtasvihe1")->text();
    r.tasvihe2 = box("mtasvihe2")->text();
    r.tasvihe3 = box("mtasvihe3")->text();
    r.tayid = check("mtayid")->isChecked();
    r.batel = check("mbatel")->isChecked();
    r.control_red = check("mcontrol_red")->isChecked();
    r.control_green = check("mcontrol_green")->isChecked();
    // Dividing the units by core::quantity::one gives the whole number, so a box showing 125
    // yields 125.
    r.factor = cell_quantity(box("mfactor")->text()).units() / core::quantity::one;
    for (int i = 0; i < lines_->row_count(); ++i) {
        auto t = [&](const char* c) { return lines_->text(i, n(c)).trimmed(); };
        sale_request_line l;
        l.radif = i + 1;
        l.part = t("part");
        l.part_name = t("part_name");
        l.quantity = cell_quantity(t("quantity"));
        l.carton = cell_money(t("carton")).rials();
        l.fee = cell_quantity(t("fee"));
        l.amount = cell_money(t("amount"));
        l.takhfif_s = cell_money(t("takhfif_s"));
        l.takhfif = cell_money(t("takhfif"));
        l.center = t("center");
        l.projeh = t("projeh");
        l.gharar = t("gharar");
        l.description = t("description");
        // The trimmed text decides whether the date is empty, and an empty one becomes
        // empty_date(). A filled one is taken untrimmed, exactly as the masked cell holds it.
        l.expire_date = t("expire_date").isEmpty() ? empty_date() : lines_->text(i, n("expire_date"));
        l.tolid_date = t("tolid_date").isEmpty() ? empty_date() : lines_->text(i, n("tolid_date"));
        l.lot_number = t("lot_number");
        r.lines.push_back(l);
    }
    return r;
}

// Prepares a blank request dated by the store. The date is fetched before the screen is cleared,
// so if that query throws, the request shown before is still there.
void sale_request_screen::begin_new() {
    const QString date = store().new_request_date(session().today);
    // Without `tik_refresh` the new request keeps the requester, agent, warehouse and centre shown
    // before, with the codes behind them (the empty screen keeps all but the requester).
    const bool keep = load_sale_settings(*session().conn, session().company).sale.tik_refresh == 0;
    // Each row names a party's list, name box, code box and kind box. Warehouse and centre have no
    // kind, hence the null, which is tested before each use.
    const std::tuple<const char*, const char*, const char*, const char*> picks[] = {
        {"person_list", "Mperson", "mperson_code", "mno_person"},
        {"person_sale_list", "mperson_sale", "mperson_sale_code", "mno_person_sale"},
        {"stock_list", "mstock", "mstock_code", nullptr},
        {"center_list", "mcenter", "mcenter_code", nullptr}};
    // The texts are copied out before clear_request() wipes the very boxes they come from. Entry i
    // of kept belongs to entry i of picks, so both loops must run in the same order.
    std::vector<std::array<QString, 4>> kept;
    for (const auto& [list, name_box, code_box, kind_box] : picks)
        kept.push_back({pick(list)->currentText(), box(name_box)->text(), box(code_box)->text(),
                        kind_box ? box(kind_box)->text() : QString()});
    clear_request();
    quietly([&] {
        date_->set_date_text(date);
        if (!keep) return;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const auto& [list, name_box, code_box, kind_box] = picks[i];
            pick(list)->setCurrentText(kept[i][0]);
            box(name_box)->setText(kept[i][1]);
            box(code_box)->setText(kept[i][2]);
            if (kind_box) box(kind_box)->setText(kept[i][3]);
        }
    });
    date_->setFocus(Qt::OtherFocusReason);
}

// Gives the new or updated serial, or nothing when the store neither refused nor saved. The totals
// are recalculated first, because the final sum handed over comes from totals_ and a cell may have
// changed since the last calculation.
std::optional<QString> sale_request_screen::save_record() {
    calc_totals();
    request_save_request q;
    q.request = read_request();
    q.new_request = adding();
    q.loaded = loaded_.identity;
    q.sum_final = totals_.sum_final;
    const request_save_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (out.refused) {
        // When the refusal belongs to a line, the cursor is put on it before the throw, so the
        // user sees the message with the faulty line selected. The number is used as a grid row
        // directly and so counts from 0, unlike the stored line number; below 0 means no
        // particular line.
        if (const auto* line = dynamic_cast<const sale_check_refusal*>(&*out.refused); line && line->line() >= 0)
            lines_->set_current(line->line(), n("part"));
        throw *out.refused;
    }
    if (!out.saved()) return std::nullopt;
    // An earlier search is repeated so that its list shows the saved figures. With no rows listed
    // there is nothing to refresh.
    if (results_->row_count() > 0) run_search();
    return QString::number(out.serial);
}

// The delete button can be enabled with nothing on the screen, so the right, the mode and the
// serial are tested here, and a click without a request does nothing.
void sale_request_screen::delete_request() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        request_delete_request q;
        // The identity comes from the load, while the invoice number and the marks come from the
        // widgets and so include changes not yet saved.
        q.loaded = loaded_.identity;
        q.factor = box("mfactor")->text().remove(u',').trimmed().toLongLong();
        q.tayid = check("mtayid")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        q.control_green = check("mcontrol_green")->isChecked();
        const delete_outcome out =
            store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        // The refusal comes back as a value and is thrown here so that guarded() reports it. A
        // user who answered no gives neither a refusal nor a deletion, and the method ends
        // silently.
        if (out.refused) throw *out.refused;
        if (!out.deleted) return;
        // Nothing left to show: the deleted request's lines, totals and histories go with it (the
        // empty screen of a move that finds nothing keeps what it showed).
        if (out.show_serial <= 0) clear_request();
        // The store says which request to show next; a serial of 0 or below means none is left,
        // and the screen goes empty. The notice waits until the screen and the list no longer show
        // the deleted request.
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        if (results_->row_count() > 0) run_search();
        active_prompts().notice(this, texts::deleted);
    });
}

// Works on the whole result of the last search, found_, and not on the selected row. An empty list
// is refused by an exception, so the caller has to run this under a guard.
void sale_request_screen::issue_proformas() {
    if (results_->row_count() == 0) throw refusal(texts::nothing_found);
    const auto issued = store().issue_proformas(found_, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (issued.empty()) return;
    // Ends on the last request of the found set and reads it afresh, so the screen reflects what
    // the issue has stored.
    show_serial(found_.back());
    active_prompts().notice(this, texts::issued);
}

// The list and picture tabs are recognised by the widget they contain, so they may change places.
// The entry tab is recognised by index 0 and has to stay first.
void sale_request_screen::tab_shown(int index) {
    // The list stands on the first line of the shown request; when it lists none, on its last
    // line (a request after the current line) or its first.
    if (document_tabs()->widget(index)->isAncestorOf(results_) && results_->row_count() > 0) {
        const qint64 shown_number = box("mserial")->text().remove(u',').trimmed().toLongLong();
        const auto serial_at = [this](int row) { return results_->text(row, n("serial")).trimmed().toLongLong(); };
        int target = -1;
        // The loop ends at the first match, because target is part of its condition. A request
        // that appears on several lines is therefore found at its top line.
        for (int row = 0; row < results_->row_count() && target < 0; ++row)
            if (serial_at(row) == shown_number) target = row;
        if (target < 0) {
            // With no current row, -1 is raised to 0. Example: the list holds 10, 12 and 15 and
            // stands on 12. If request 20 is shown, 12 is smaller and the last line is taken; if
            // 11 is shown, it is the first line.
            const int at = std::max(results_->current_row(), 0);
            target = serial_at(at) < shown_number ? results_->row_count() - 1 : 0;
        }
        results_->set_current(target, results_->column_name(0));
    }
    auto* view = findChild<widgets::picture_panel*>(n("ImgEdit1"));
    if (document_tabs()->widget(index)->isAncestorOf(view) && shown_serial() != picture_serial_) {
        const auto bytes = store().picture(shown_serial());
        // Remembers whose picture is in the panel, so returning to the tab does not read it again.
        // A request without a picture leaves 0, and so the store is asked again at the next visit.
        picture_serial_ = bytes ? shown_serial() : 0;
        // Cleared before the test, so that a request without a picture does not show the one of
        // the request before it.
        view->clear();
        if (bytes) {
            view->set_fit(false);
            view->set_bytes(*bytes);
        }
    } else if (index == 0) {
        show_chosen(results_);
    }
}

// Offers the period the store proposes and finalises it on confirmation. The user can change the
// end date alone; the start is read-only and out of the tab order.
sale_request_final::sale_request_final(session_state& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(n("sale_request_final"));
    setWindowTitle(u"فرم قطعي نمودن درخواست هاي خريد مشتري & فروش "_s);
    set_placement(this, {3});
    set_window_colour(this, Qt::white);
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    auto* last = widgets::read_only_box(this, "Text2", 10);
    auto* from = checked_date_box(this, "Text3");
    from->setReadOnly(true);
    // The start of the period is shown only: Tab passes it by.
    from->setFocusPolicy(Qt::NoFocus);
    auto* to = checked_date_box(this, "text4");
    g->addWidget(new QLabel(u"آخرين درخواست قطعي شده"_s, this), 0, 0);
    g->addWidget(last, 0, 1);
    g->addWidget(new QLabel(u"درخواست خريد از تاريخ"_s, this), 1, 0);
    g->addWidget(from, 1, 1);
    g->addWidget(new QLabel(u"تا تاريخ"_s, this), 2, 0);
    g->addWidget(to, 2, 1);
    g->addWidget(new QLabel(u"قطعي ميگردند"_s, this), 2, 2);
    auto* ok = widgets::push_button(this, "ok", u"تاييد"_s);
    auto* cancel = widgets::push_button(this, "ansaraf", u"انصراف"_s);
    auto* help = widgets::push_button(this, "help", u"راهنماي نرم افزار"_s);
    g->addWidget(ok, 3, 0);
    g->addWidget(cancel, 3, 1);
    g->addWidget(help, 3, 2);
    g->addWidget(widgets::picture_label(this, "image_lock", widgets::picture::locked), 3, 3);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, n("help"), [this] {
            session_.help_caption = u"فرم قطعي نمودن درخواست هاي خريد مشتري & فروش"_s;
            session_.help_name = n("sale_request_final");
            // Like the finalising dialog itself, the help window is a local object, so show_form()
            // has to return after it is closed. The caption and name are put in the session before
            // it is built.
            help_system h(this, session_.conn);
            show_form(&h);
        });
    });
    // Builds a store on demand without the restrictions the request screen passes. The lambda is
    // copied into the click handler below, which runs long after the constructor's locals are
    // gone.
    auto store = [this] { return sale_request_store(sale_invoice_context::from(session_)); };
    guarded(this, objectName(), [&] {
        const request_final_range r = store().final_range();
        last->setText(r.last_final);
        from->set_date_text(r.from);
        to->set_date_text(r.to);
    });
    connect(ok, &QPushButton::clicked, this, [this, store, from, to] {
        // When finalising fails, guarded() gives false and the dialog stays open with its dates
        // for another try. The notice and the closing follow a success.
        const bool done = guarded(this, n("ok"), [&] { store().finalise(from->date_text(), to->date_text()); });
        if (!done) return;
        active_prompts().notice(this, request_texts::finalised);
        close();
    });
}

void sale_request_screen::keyPressEvent(QKeyEvent* e) {
    // The shortcut keys are tried only where the company has switched them on, and they bring the
    // totals up to date through the callback. A key not used there goes to the base class.
    if (f2f5_ && save_and_new_keys(e, [this] { guarded(n("SSDBGrid1"), [this] { refresh_request_totals(); }); }))
        return;
    documents::document_screen::keyPressEvent(e);
}

bool sale_request_screen::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the serial opens the search box in its place. It is ignored during a new
    // request, whose serial is not there to be looked up. Returning true ends the event here, so
    // the serial box does not act on it as well.
    if (event->type() == QEvent::MouseButtonDblClick && watched == box("mserial") && !adding()) {
        QLineEdit* find = box("mfind_sanad");
        find->clear();
        find->show();
        find->setFocus();
        lines_->setEnabled(true);
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

// Hides the search box first, so it is gone on each of the ways out below. An empty entry or the
// serial already shown changes nothing.
void sale_request_screen::find_typed_serial() {
    QLineEdit* find = box("mfind_sanad");
    find->hide();
    lines_->setEnabled(true);
    const QString typed = find->text().trimmed();
    if (typed.isEmpty() || typed == box("mserial")->text().trimmed()) return;
    // remove() changes the string it is called on, hence the copy of the constant text. "1,250"
    // becomes 1250, and text that does not parse becomes 0 and ends in the notice.
    const auto q = core::quantity::parse(QString(typed).remove(u','));
    const qint64 serial = q ? q->units() / core::quantity::one : 0;
    // The request is looked for before the user is asked about unsaved edits, so a mistyped number
    // costs no edits and raises no needless question.
    if (serial <= 0 || !store().load(serial)) {
        active_prompts().notice(this, u" اين شماره درخواست وجود ندارد "_s);
        return;
    }
    if (!may_drop_edits()) return;
    show_serial(serial);
}

// Serves the buttons beside the header by name. Buyer and agent share a branch each time, with a
// flag choosing whose boxes are read. The credit screens and the item screen return without a
// message when the right is missing.
void sale_request_screen::side_button(const QString& name) {
    db::connection& c = *session().conn;
    if (name == u"SSCommand5"_s || name == u"SSCommand7"_s) {
        const bool customer = name == u"SSCommand5"_s;
        // The kind box tells which sort of person screen to open: "1" means natural, and any other
        // text, an empty box included, means not.
        const bool natural = box(customer ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1"_s;
        open_person_screen(this, session(), natural, box(customer ? "mperson_code" : "mperson_sale_code")->text().trimmed());
    } else if (name == u"atabar"_s || name == u"SSCommand15"_s) {
        const bool customer = name == u"atabar"_s;
        // The credit reports' rights count by their caption, whatever their area word.
        if (!reports::holds_report_caption(c, session().company, session().user_serial,
                                           customer ? u"تحليلي اعتبار اشخاص"_s : u"تحليلي اعتبار نماينده هاي فروش"_s))
            return;
        const QString handed_code = box(customer ? "mperson_code" : "mperson_sale_code")->text().trimmed();
        open_named_screen_on(this, customer ? u"sale_atabar_person"_s : u"sale_atabar_person_sale"_s,
                          customer ? u"تحليلي اعتبار خريدار"_s : u"تحليلي اعتبار نماينده فروش"_s, handed_code);
    } else if (name == u"SSCommand4"_s) {
        if (!session().has_right(u"menu_stock_base"_s)) return;
        // The grid may have no current line, or one outside its rows; the item screen then opens
        // with an empty code.
        const int row = lines_->current_row();
        const QString part = row < 0 || row >= lines_->row_count() ? QString() : lines_->text(row, n("part")).trimmed();
        open_named_screen_on(this, u"stock_part"_s, u"تعريف كالا"_s, part);
    }
}

// Mixes two sources: the header is printed as it stands on the screen, edits included, and the
// lines as they were loaded.
void sale_request_screen::print_request(const QString& layout) {
    guarded(n("print"), [this, layout] {
        request_print_data data;
        data.serial = box("mserial")->text();
        data.date = date_->date_text();
        data.person = pick("person_list")->currentText();
        data.person_sale = pick("person_sale_list")->currentText();
        data.person_code = box("mperson_code")->text();
        data.attach = box("Mattach")->text();
        data.tasvihe1 = box("mtasvihe1")->text();
        data.tasvihe2 = box("mtasvihe2")->text();
        data.tasvihe3 = box("mtasvihe3")->text();
        // The lines as last loaded; what is typed and not saved is not printed.
        data.lines = loaded_.request.lines;
        // Holds one entry per line, so an item used on two lines appears twice in the list.
        QStringList parts;
        for (const sale_request_line& l : data.lines) parts << l.part;
        data.units = request_item_units(*session().conn, session().company, parts);
        data.parties = read_return_print_parties(*session().conn, session().company, data.person_code.trimmed());
        rendered_request out = render_request_print(layout, data, session());
        // The message does not stop the print; the preview opens after it.
        if (!out.message.isEmpty()) active_prompts().notice(this, out.message);
        // Allocated without a parent and set to delete itself on closing, because it stays open
        // after this method has returned. A local object would take the preview away at once.
        auto* preview = new report::report_preview(std::move(out.document));
        preview->setObjectName(layout);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void register_request_screens() {
    // Each layout name is copied into its handler, since the handler outlives the loop. The cast
    // makes the handler do nothing on a screen of another type.
    for (const QString& layout : {request_plain_layout, request_priced_layout})
        print_layouts::add(layout, [layout](QWidget* screen) {
            if (auto* r = qobject_cast<sale_request_screen*>(screen)) r->print_request(layout);
        });
    // A key that is empty or not a number becomes 0, which the constructor answers with the last
    // request in scope.
    screen_registry::add_keyed(n("sale_request"), [](QWidget* p, const QVariant& serial) {
        return new sale_request_screen(current_session(), serial.toLongLong(), p);
    });
    screen_registry::add_keyed(n("sale_request_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the request is the one its row refers; opened
        // elsewhere while the cartable stands on a row about it, that row.
        auto item = cartable_link::referral_for(request_automation_kind, key.toLongLong());
        // The serial is read from the item before the item is moved into the screen on the next
        // line. Written into that call, it could be read after the move.
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_request_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add(n("sale_request_final"),
                         [](QWidget* p) { return new sale_request_final(current_session(), p); });
}

// These eight columns are filled by position in show_referrals(), so the two must be changed
// together.
std::vector<widgets::grid_column> referral_columns() {
    return {document_column(n("faras"), u"فرستنده"_s, {}, 120),      document_column(n("date"), u"تاريخ ارسال"_s, {}, 120),
            document_column(n("arja"), u"گيرنده"_s, {}, 120),        document_column(n("pasokh"), u"پاسخ گيرنده"_s, {}, 200),
            document_column(n("return_date"), u"تاريخ پاسخ"_s, {}, 120), document_column(n("sound"), u"نام پاسخ دهنده"_s, {}, 120),
            document_column(n("ok"), u"تاييد"_s, {}, 50),            document_column(n("not_ok"), u"عدم تاييد"_s, {}, 50)};
}

// Clears the grid first, so a repeated call replaces the rows and does not add to them. The two
// marks are written as "-1" for true and "0" for false; a referral with neither mark set shows "0"
// in both columns.
void show_referrals(widgets::data_grid* grid, const std::vector<invoice_referral>& referrals) {
    grid->clear_rows();
    for (const invoice_referral& x : referrals)
        grid->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound, x.ok ? u"-1"_s : u"0"_s,
                       x.not_ok ? u"-1"_s : u"0"_s});
}

}  // namespace sales

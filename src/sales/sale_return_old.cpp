/*
 * Builds the sales return screen and moves one return between the store and the widgets, for the
 * editable screen and for its read-only review alike. The constructor creates the named controls,
 * and the other methods find them again by object name, so a renamed control is lost to them.
 * `load_serial` copies a stored return into `loaded_` and the controls, and `read_return` collects
 * the controls back into a record for saving and printing. `loaded_` stays the stored state
 * against which save and delete are requested, while `totals_` follows the grids. The flag
 * `review_` decides the differences between the two uses and is fixed at construction.
 */
#include "sales/sale_return_old.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "library/cartable_link.h"
#include "library/document_referral.h"
#include "library/field_binding.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_printing.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_checks.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_invoice_serials.h"
#include "sales/sale_line_lists.h"
#include "sales/sale_nagad.h"
#include "sales/sale_request.h"
#include "sales/sale_return_print.h"
#include "sales/sale_return_texts.h"
#include "sales/sale_return_view.h"
#include "sales/sale_sanad.h"
#include "sales/sale_sanad_line_rules.h"
#include "sales/sale_sanad_serial.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"
#include "sales/sale_settings.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace sales {

namespace {

using documents::document_column;
namespace texts = return_texts;

using namespace screen_cells;

}  // namespace

// The editable screen. A serial of 0 opens the last return of the company.
sale_return_old::sale_return_old(session_state& session, qint64 open_serial, QWidget* parent)
    : sale_return_old(session, open_serial, false, parent) {}

// The unnamed `review_of_one` argument carries no data; it only selects this overload, which turns
// the review on.
sale_return_old::sale_return_old(session_state& session, qint64 open_serial, review_of_one, QWidget* parent)
    : sale_return_old(session, open_serial, true, parent) {}

// Both public constructors end here. The order counts: controls first, then signals and settings
// that look them up by name, then the renaming for a review, and the return itself last, when
// everything it fills exists.
sale_return_old::sale_return_old(session_state& session, qint64 open_serial, bool review, QWidget* parent)
    : documents::document_screen(session, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent),
      review_(review) {
    // Set early because the guarded calls below pass `objectName()` on.
    setObjectName(n("sale_return_old"));
    // The empty screen shows the serial, the party codes and the prepayment as "0".
    set_empty_zero_boxes({n("mserial"), n("mperson_code"), n("mno_person"), n("mperson_code_sale"),
                          n("mno_person_sale"), n("mstock_code"), n("mcenter_code"), n("MPISH_PAR")});
    // Esc does not close the return screen (its review it does).
    set_closes_on_escape(this, false);
    // The additions grid takes the activation row heights too.
    set_activation_row_grids({QStringLiteral("history"), QStringLiteral("SSDBGrid_auto"), QStringLiteral("SSDBGrid3")});
    setWindowTitle(QStringLiteral("مرجوع فاكتور فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(n("SSTab1"));
    entry_page_ = new QWidget(this);
    auto* v = new QVBoxLayout(entry_page_);
    v->addWidget(build_header(entry_page_));
    // `lines_` has to exist before it joins the layout just below, and `additions_` before it
    // becomes a tab further down.
    build_grids(entry_page_);
    v->addWidget(lines_, 3);
    // The review writes no digit for a zero amount; the return screen shows "0".
    const QString zero = review_ ? QString() : QStringLiteral("0");
    // `empty_file` blanks these five totals by the same names, so a total added or renamed here
    // has to be changed there too.
    v->addWidget(make_totals_panel(entry_page_, {{n("sum_quantity"), QString()},
                                                 {n("sum_amount"), QStringLiteral("جمع مبلغ"), zero},
                                                 {n("sum_takhfif"), QStringLiteral("جمع تخفيف"), zero},
                                                 {n("sum_sayer"), QStringLiteral("جمع عوامل"), zero},
                                                 {n("sum_final"), QStringLiteral("جمع نهايي"), zero}}));
    auto* inner = new QTabWidget(entry_page_);
    inner->setObjectName(n("SSTab2"));
    if (review_) {
        // The review shows the remarks on several lines in a sunken frame, beside the remark's
        // picture button, which has no action.
        auto* remarks = new QFrame;
        remarks->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        remarks->setObjectName(n("Picture1"));
        auto* rl = new QHBoxLayout(remarks);
        auto* attach = new QPlainTextEdit(remarks);
        // The other branch gives the same name to a one-line box. `box()` looks for a `QLineEdit`
        // only, so in a review it returns null for this name, and `load_serial` and `read_return`
        // take that as the sign to use this editor.
        attach->setObjectName(n("Mattach"));
        fields::limit_length(attach, 500);
        rl->addWidget(attach);
        QPushButton* picture = widgets::push_button(remarks, "image_nameh", QString());
        widgets::show_picture(picture, widgets::picture::remark);
        rl->addWidget(picture);
        inner->addTab(remarks, QStringLiteral("ملاحظات"));
    } else {
        // Created without a parent: `addTab` makes the page a descendant of `entry_page_`, which
        // is how the searches through that page's children reach the remark box.
        auto* remark_page = new QWidget;
        auto* remark = new QVBoxLayout(remark_page);
        remark->addWidget(widgets::text_box(remark_page, "Mattach", 500));
        remark->addStretch(1);
        inner->addTab(remark_page, QStringLiteral("ملاحظات"));
    }
    inner->addTab(additions_, QStringLiteral("عوارض"));
    // `load_serial` adds its rows by position as carbar, amal, zaman, so the order of these
    // columns has to match.
    history_ = make_list_grid(nullptr, n("history"),
                              {document_column(n("carbar"), QStringLiteral("نام کاربر"), {}, 160),
                               document_column(n("amal"), QStringLiteral("نوع عمل"), {}, 120),
                               document_column(n("zaman"), QStringLiteral("تاريخ / زمان"), {}, 160)});
    inner->addTab(history_, QStringLiteral("اطلاعات ثبت"));
    build_supplementary(inner);
    inner->addTab(build_tools(entry_page_), QStringLiteral("ابزار"));
    referrals_ = make_list_grid(nullptr, n("SSDBGrid_auto"), referral_columns());
    inner->addTab(referrals_, QStringLiteral("اتوماسيون"));
    v->addWidget(inner, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_buttons());
    // `register_return_screens` passes the same 25 to `referral_for`, so the two belong together.
    add_referral_button(this, buttons, this->session(), QStringLiteral("MENU_SALE_SEND2AUTO"), 25);
    buttons->addStretch(1);
    v->addLayout(buttons);
    build_discount_frame(entry_page_);

    // The order of the tabs is relied on elsewhere: `tab_shown` tests index 0 for this page and 2
    // for the list, and the review sets apart the widgets at 1 and 2.
    tabs->addTab(entry_page_, QStringLiteral(" ورود اطلاعات "));
    tabs->addTab(build_search_tab(), QStringLiteral(" جستجو "));
    tabs->addTab(build_list_tab(), QStringLiteral("ليست اطلاعات "));
    // Kept in a member so that `tab_shown` recognises the page by its widget and not by its
    // position.
    picture_page_ = build_picture_tab();
    tabs->addTab(picture_page_, QStringLiteral(" تصوير  "));
    use_document_tabs(tabs, entry_page_);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    // Runs after all tabs are in place, since `findChildren` sees only the boxes that are already
    // descendants of the entry page. A box added to the page later is not watched.
    for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) watch(b);
    for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) watch(c);

    connect_marks();
    connect_links();
    // Drops every connection from the delete button to this screen first; otherwise an earlier
    // handler would run on the same click as `delete_return`.
    disconnect(button("m_delete"), nullptr, this, nullptr);
    connect(button("m_delete"), &QPushButton::clicked, this, [this] { delete_return(); });
    // Comes before the first return is shown, so that the list of natures is filled when
    // `show_nature` searches it.
    guarded(objectName(), [this] { apply_settings(); });
    fit_to_work_area(QSize(1200, 760));
    // Must precede the review's changes: it looks for SSCommand17 and SSCommand15, and these names
    // are gone once `set_apart_what_a_review_lacks` has renamed the buttons. A button not found is
    // left out of the row without notice.
    place_header_buttons();
    if (review_) set_apart_what_a_review_lacks(tabs, inner);
    // The requested return, or the last one when it is not there (a review shows nothing then).
    std::optional<qint64> first;
    // The load only tests whether the return is there; its result is not kept. With serial 0 the
    // editable screen falls to the last return, while a review tells the user that document 0 does
    // not exist.
    guarded(objectName(), [&] {
        if (open_serial != 0 && store().load(open_serial))
            first = open_serial;
        else if (!review_)
            first = last_serial();
        else
            active_prompts().message(this, QStringLiteral(" شماره سند ") + QString::number(open_serial) +
                                               QStringLiteral(" وجود ندارد "));
    });
    // An empty `first` leaves the screen without a return, which is what a review of a missing
    // serial shows.
    show_serial(first);
}

void sale_return_old::place_header_buttons() {
    // The receipt's, the voucher's and the buyer's buttons and the finality button sit on the
    // entry tab, in a row of the header, where the clerk sees them beside the return.
    QLineEdit* receipt = box("msanad_stock");
    // The header's grid is reached through the widget that holds the receipt box, so msanad_stock
    // has to stay directly in a widget laid out by a `QGridLayout`.
    auto* header = qobject_cast<QGridLayout*>(receipt->parentWidget()->layout());
    auto* row = new QHBoxLayout;
    for (const char* name : {"SSCommand17", "SSCommand15", "SSCommand5", "final"})
        if (QPushButton* b = button(name)) row->addWidget(b);
    row->addStretch(1);
    // `rowCount()` is the first row below those in use, so the buttons go under the header fields
    // without moving them, across six columns.
    header->addLayout(row, header->rowCount(), 0, 1, 6);
}

// Runs for a review only, once the signals are connected. Connections belong to the objects, so
// the renamed buttons keep theirs; only a later search by the old names finds nothing.
void sale_return_old::set_apart_what_a_review_lacks(QTabWidget* tabs, QTabWidget* inner) {
    // The receipt's and the voucher's buttons go under the review's names.
    for (const auto& [name, review_name] : {std::pair{"SSCommand17", "SSCommand1"}, std::pair{"SSCommand15", "SSCommand4"}})
        if (QPushButton* b = button(name)) b->setObjectName(n(review_name));
    // The tools page is found by its caption, which has to stay the same as the one given to
    // `addTab` in the constructor.
    set_apart({tabs->widget(1), tabs->widget(2), button("m_auto"), tab_page(inner, QStringLiteral("ابزار"))});
    // The official and control marks belong to the return screen; the review keeps them unseen.
    for (const char* mark : {"mrasmi", "mcontrol_red", "mcontrol_green"}) check(mark)->hide();
}

// Shows or hides the optional line columns by the company's settings, read anew at each call. A
// setting of 0 hides its column, any other value shows it, and some settings rule a group:
// `expire_date` also decides over the production date and the lot number.
void sale_return_old::apply_column_switches() {
    const sale_settings s = load_sale_settings(*session().conn, session().company);
    for (const char* c : {"dish", "dish_serial"}) lines_->set_column_visible(n(c), s.sale.dish != 0);
    lines_->set_column_visible(n("center"), s.sale.center != 0);
    lines_->set_column_visible(n("projeh"), s.sale.projeh != 0);
    for (const char* c : {"expire_date", "tolid_date", "lot_number"})
        lines_->set_column_visible(n(c), s.sale.expire_date != 0);
    lines_->set_column_visible(n("gharar"), s.sale.gharar != 0);
    // The letter columns follow the store's answer and not a field of the settings.
    const bool letters = store().letter_columns_shown();
    for (const char* c : {"dabir", "no_dabir"}) lines_->set_column_visible(n(c), letters);
    for (const char* c : {"dollar", "dollar_convert", "no_dollar"})
        lines_->set_column_visible(n(c), s.sale.dollar != 0);
}

// Meant to run once per screen: `addItems` appends, so a second run would list every nature twice.
void sale_return_old::apply_settings() {
    const sale_settings s = load_sale_settings(*session().conn, session().company);
    check("mcontrol_red")->setText(s.sale.title_red);
    check("mcontrol_green")->setText(s.sale.title_green);
    lines_->set_column_visible(n("takhfif"), true);
    apply_column_switches();
    // An empty name in the settings leaves the caption the column was built with.
    if (!s.stock.dish_name.isEmpty()) lines_->set_caption(n("dish"), s.stock.dish_name);
    if (!s.stock.dish_name2.isEmpty()) lines_->set_caption(n("dish_serial"), s.stock.dish_name2);
    auto* nature = findChild<QComboBox*>(n("MIN_OUT"));
    nature->addItems(sale_return_in_out_list(*session().conn, session().company));
    // A combo box selects its first item when an empty list is filled; this takes the choice back,
    // so no nature is entered that nobody chose.
    nature->setCurrentIndex(-1);
}

// Sets the controls that depend on a right or on the mode, and is run again at each change of
// mode. A control mark needs both a return on the screen and its own right.
void sale_return_old::apply_rights() {
    if (review_) return;  // the read-only mode holds every control
    const bool editable = mode() != screen_mode::empty;
    check("mcontrol_red")->setEnabled(editable && session().has_right(n("MENU_SALE_CONTROL_RED")));
    check("mcontrol_green")->setEnabled(editable && session().has_right(n("MENU_SALE_CONTROL_GREEN")));
    // Read-only and not disabled, so a user without the right can still select and copy the
    // numbers.
    for (const char* link : {"msanad_stock", "MHASAB"})
        box(link)->setReadOnly(!session().has_right(n("MENU_SALE_ARTABAT_UPDATEABLE")));
    // Cancelling is open only for a return that is shown, so a new one cannot be marked before it
    // is saved.
    check("mbatel")->setEnabled(mode() == screen_mode::shown);
    if (auto* b = findChild<QPushButton*>(n("serial_number"))) b->setEnabled(mode() == screen_mode::shown);
    for (const char* b : {"picture_save", "picture_delete"})
        if (auto* p = findChild<QPushButton*>(n(b))) p->setEnabled(session().has_right(n("MENU_SALE_UPDATEABLE")));
}

void sale_return_old::mode_changed() {
    documents::document_screen::mode_changed();
    if (!review_) {
        // With no return shown the header takes no input until New.
        const bool empty = mode() == screen_mode::empty;
        // Switches the header in one go, without regard to the user's rights.
        set_fields_enabled(!empty);
        for (const char* list : {"person_list", "person_sale_list", "stock_list", "center_list", "moein_list", "MIN_OUT"})
            if (auto* w = findChild<QWidget*>(n(list))) w->setEnabled(!empty);
    }
    // Has to come last: the general switch above would otherwise enable again what the rights had
    // closed.
    apply_rights();
}

// Searches all descendants by name and type and gives null where none fits, as for `Mattach` in a
// review. `check` and `pick` work the same way for their types, so the one name can serve two
// controls of different types.
QLineEdit* sale_return_old::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
QCheckBox* sale_return_old::check(const char* name) const {
    return findChild<QCheckBox*>(n(name));
}
widgets::lookup_combo* sale_return_old::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}

// Each call makes a new store from the session as it is then. Nothing is remembered from one call
// to the next; what has to last between load and save stands in `loaded_`.
sale_return_store sale_return_old::store() {
    return sale_return_store(sale_invoice_context::from(session()));
}

// The same search serves both ends: from 0 with step 1 it gives the first return, with step -1 the
// last.
std::optional<qint64> sale_return_old::first_serial() {
    return return_serial_near(*session().conn, session().company, 0, 1);
}
std::optional<qint64> sale_return_old::last_serial() {
    return return_serial_near(*session().conn, session().company, 0, -1);
}
// Serials are dense, so the neighbours are one step away; where that step finds no return the
// first (backwards) or the last (forwards) return stands in.
std::optional<qint64> sale_return_old::serial_before(qint64 serial) {
    // On serial 5 this tries 4. On serial 1 the test is skipped and the first return is the
    // answer, so stepping back from the beginning stays there.
    if (serial > 1 && return_exists(*session().conn, session().company, serial - 1)) return serial - 1;
    return first_serial();
}
std::optional<qint64> sale_return_old::serial_after(qint64 serial) {
    // With 9 as the last serial, 10 is not found and the answer is 9 again.
    if (return_exists(*session().conn, session().company, serial + 1)) return serial + 1;
    return last_serial();
}

// Blanks the controls and forgets the loaded return. Whatever is still needed of the old one has
// to be copied before the call, as `begin_new` does, and a new `loaded_` has to be set after it,
// as `load_serial` does.
void sale_return_old::empty_file() {
    quietly([this] {
        lines_->clear_rows();
        additions_->clear_rows();
        history_->clear_rows();
        referrals_->clear_rows();
        // Date boxes are line edits too and turn up in this search, hence the cast: they are
        // emptied through their own `clear_date`.
        for (QLineEdit* b : entry_page_->findChildren<QLineEdit*>()) {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
                d->clear_date();
            else
                b->clear();
        }
        for (QPlainTextEdit* p : entry_page_->findChildren<QPlainTextEdit*>()) p->clear();
        for (QCheckBox* c : entry_page_->findChildren<QCheckBox*>()) c->setChecked(false);
        for (widgets::lookup_combo* p : entry_page_->findChildren<widgets::lookup_combo*>()) p->setCurrentIndex(-1);
        // The nature list is a plain combo box, so the search for `lookup_combo` above does not
        // reach it.
        findChild<QComboBox*>(n("MIN_OUT"))->setCurrentIndex(-1);
        for (const char* t : {"sum_quantity", "sum_amount", "sum_takhfif", "sum_sayer", "sum_final"})
            set_total(n(t), {});
    });
    if (discount_frame_) discount_frame_->hide();
    show_finality(false);
    loaded_ = {};
    totals_ = {};
}

void sale_return_old::show_finality(bool final) {
    // The finality button shows whether the return is final: picture 2 of the shared list for a
    // final one, picture 3 otherwise (and for an empty screen).
    if (QPushButton* b = button("final")) widgets::show_list_picture(b, {"ImageList1", final ? 2 : 3});
}

// Ends a search by serial or by invoice number; the name of the box tells which. The box goes away
// whatever was typed.
void sale_return_old::find_by(QLineEdit* f) {
    f->hide();
    lines_->setEnabled(true);
    const QString typed = f->text().trimmed();
    const bool by_serial = f->objectName() == u"mfind_serial";
    guarded(f->objectName(), [&] {
        // An empty entry, or the number already on the screen, changes nothing and gives no
        // message.
        if (typed.isEmpty() || typed == box(by_serial ? "mserial" : "mfactor")->text().trimmed()) return;
        db::connection& c = *session().conn;
        std::optional<qint64> serial;
        if (by_serial) {
            // A serial is a whole number; grouping commas are taken, anything else finds nothing.
            bool ok = false;
            // "1,205" is read as 1205. "12a" fails the conversion and "-3" the test for a positive
            // number; both end in the notice that no such serial exists.
            const qint64 number = QString(typed).remove(u',').toLongLong(&ok);
            if (ok && number > 0 && return_exists(c, session().company, number)) serial = number;
        } else {
            serial = return_serial_by_factor(c, session().company, typed);
        }
        if (!serial) {
            active_prompts().notice(this, by_serial ? QStringLiteral(" اين شماره سريال فاكتور وجود ندارد ")
                                                    : QStringLiteral(" اين شماره فاكتور وجود ندارد "));
            return;
        }
        // Asked only when a return was found, so a mistyped number never puts unsaved edits in
        // question.
        if (may_drop_edits()) show_serial(*serial);
    });
}

// A double click on the serial or the invoice number opens the find box over it. While a return is
// being added, and in a review, the click goes on to the base class like other events.
bool sale_return_old::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::MouseButtonDblClick && !adding() && !review_ &&
        (w->objectName() == u"mserial" || w->objectName() == u"mfactor")) {
        QLineEdit* f = box(w->objectName() == u"mserial" ? "mfind_serial" : "mfind_factor");
        f->clear();
        f->show();
        f->setFocus();
        lines_->setEnabled(true);
        // The event ends here, so the box under the mouse does not act on the double click as
        // well.
        return true;
    }
    return documents::document_screen::eventFilter(watched, event);
}

// Selects a nature by its text. A stored text that the list lacks is appended, so that an old
// return still shows its own: in a list of three it becomes index 3. The entry stays for the
// returns shown later. An empty text selects nothing.
void sale_return_old::show_nature(const QString& nature) {
    auto* box = findChild<QComboBox*>(n("MIN_OUT"));
    int at = nature.isEmpty() ? -1 : box->findText(nature);
    if (at < 0 && !nature.isEmpty()) {
        box->addItem(nature);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// Fills the screen with a stored return. The store is asked first, so a missing serial returns
// false with the screen and `loaded_` as they were.
bool sale_return_old::load_serial(qint64 serial) {
    auto l = store().load(serial);
    if (!l) return false;
    empty_file();
    loaded_ = *l;
    // Refers into `loaded_`, so nothing below may reset or replace that member while the controls
    // are being filled.
    const sale_invoice& d = loaded_.ret.document;
    quietly([&] {
        box("mserial")->setText(QString::number(d.serial));
        box("mfactor")->setText(d.factor.trimmed());
        date_->set_date_text(d.date);
        if (QLineEdit* remark = box("Mattach"))
            remark->setText(d.attach.trimmed());
        else
            findChild<QPlainTextEdit*>(n("Mattach"))->setPlainText(d.attach.trimmed());
        show_nature(d.in_out.trimmed());
        check("old_year")->setChecked(loaded_.ret.old_year);
        check("mbatel")->setChecked(d.batel);
        check("mrasmi")->setChecked(d.rasmi);
        // Shown in a review only; `read_return` does not take these two marks back.
        if (review_) {
            check("mpos")->setChecked(d.pos != 0);
            check("mnasab")->setChecked(d.nasab != 0);
        }
        check("mcontrol_red")->setChecked(d.control_red);
        check("mcontrol_green")->setChecked(d.control_green);
        const std::tuple<const char*, QString, const char*, QString, const char*> shown[] = {
            {"person_list", d.person_name, "Mperson", d.person, "mperson_code"},
            {"stock_list", d.stock_name, "mstock", d.stock, "mstock_code"},
            {"center_list", d.center_name, "mcenter", d.center, "mcenter_code"}};
        for (const auto& [list, name, name_box, code, code_box] : shown) {
            // The name goes both into the list and into the box behind it, trimmed alike.
            // `read_return` compares the two and accepts the code only when they agree, so setting
            // one without the other would lose the party's code at the next save.
            pick(list)->setCurrentText(name.trimmed());
            box(name_box)->setText(name.trimmed());
            // The review shows the stored code also when its master row is gone.
            box(code_box)->setText(!review_ && name.trimmed().isEmpty() ? QString() : code.trimmed());
        }
        box("mno_person")->setText(QString::number(d.no_person));
        show_agent(d);
        widgets::lookup_combo* moein = pick("moein_list");
        moein->setCurrentIndex(-1);
        moein->select_value(d.moein.trimmed());
        // A code that the list does not offer selects no entry, yet its text is still shown. The
        // value read back for saving comes from the mmoein box set next, not from the list.
        moein->setEditText(d.moein.trimmed());
        box("mmoein")->setText(d.moein.trimmed());
        const std::pair<const char*, QString> supplementary[] = {
            {"mnum_barnameh", d.num_barnameh}, {"mnum_distribute", d.num_distribute}, {"mname_driver", d.name_driver},
            {"mnum_gomrok", d.num_gomrok},     {"mcar_driver", d.car_driver}};
        for (const auto& [name, text] : supplementary) box(name)->setText(text.trimmed());
        findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->set_date_text(date_or_empty(d.date_distribute));
        findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->set_date_text(date_or_empty(d.date_pool));
        // Zero is left blank here, and `read_return` turns a blank back into zero.
        box("MPISH_PAR")->setText(d.pish_par.rials() == 0 ? QString() : d.pish_par.format(true));
        for (const invoice_history_row& h : loaded_.history) history_->add_row({h.carbar, h.amal, h.zaman});
        show_referrals(referrals_, loaded_.referrals);
        // A link of 0 stands for none and is shown as a blank box; save and delete read the blank
        // as 0 again.
        box("msanad_stock")->setText(d.sanad_stock == 0 ? QString() : QString::number(d.sanad_stock));
        box("MHASAB")->setText(d.hasab == 0 ? QString() : QString::number(d.hasab));
        show_finality(d.final != 0);
        show_lines(d);
        show_additions(d);
    });
    // Comes after the lines and additions are in their grids, because the totals are worked out
    // from what stands there. The stored sums are not written to the total boxes in this method.
    calc_return_totals();
    return true;
}

// Opens the treasury for the invoice number as it stands on the screen, with the old-year mark
// passed as -1 when set and 0 when not.
void sale_return_old::open_treasury() {
    sale_nagad::open(session(), box("mfactor")->text().trimmed(), {-1, check("old_year")->isChecked() ? -1 : 0});
}

void sale_return_old::tab_shown(int index) {
    // The stored picture is fetched when its tab is opened, not with each return that is loaded.
    if (document_tabs()->widget(index) == picture_page_) {
        show_stored_picture();
        return;
    }
    // Coming back to the entry tab takes over the row chosen in the list, and going to the list
    // does the reverse. A review has neither, so both steps are skipped there.
    if (index == 0 && !review_) show_chosen(results_);
    if (index == 2 && !review_ && results_ && results_->row_count() > 0) stand_list_on_shown();
}

void sale_return_old::stand_list_on_shown() {
    // The list stands on the return shown; one not listed stands it on the last row when the
    // current row's serial is below it, on the first otherwise.
    stand_on_shown(results_, n("serial"), unlisted_shown::last_when_below);
    results_->setFocus();
}

void sale_return_old::begin_new() {
    // The buyer, the agent, the warehouse, the centre and the nature of the return shown before
    // stay as the new return's defaults.
    const char* const kept_boxes[] = {"Mperson", "mperson_code", "mno_person", "mperson_sale", "mperson_code_sale",
                                      "mno_person_sale", "mstock", "mstock_code", "mcenter", "mcenter_code"};
    const char* const kept_lists[] = {"person_list", "person_sale_list", "stock_list", "center_list"};
    // The mode is still that of the screen before New. Defaults are taken over only from a return
    // that was shown; from an empty screen the new one starts blank.
    const bool keep = mode() == screen_mode::shown;
    QStringList boxes, lists;
    for (const char* b : kept_boxes) boxes << box(b)->text();
    for (const char* l : kept_lists) lists << pick(l)->currentText();
    const QString nature = findChild<QComboBox*>(n("MIN_OUT"))->currentText();
    // Wipes the boxes just copied, so the copying cannot move below this call.
    empty_file();
    quietly([&] {
        if (keep) {
            // The saved texts are matched to the controls by position in the two name lists. Boxes
            // and lists get the same names again, which keeps the copied codes valid for
            // `read_return`.
            for (int i = 0; i < int(std::size(kept_boxes)); ++i) box(kept_boxes[i])->setText(boxes[i]);
            for (int i = 0; i < int(std::size(kept_lists)); ++i) pick(kept_lists[i])->setCurrentText(lists[i]);
            show_nature(nature);
        }
        date_->set_date_text(session().today);
        box("MPISH_PAR")->setText(QStringLiteral("0"));
        // A first empty line to type the returned goods in, by hand or copied from an invoice.
        lines_->add_row(QStringList(lines_->column_count(), QString()));
        additions_->add_row(QStringList(additions_->column_count(), QString()));
    });
    // A new return is typed from the invoice number on.
    box("mfactor")->setEnabled(true);
    box("mfactor")->setFocus();
}

// An empty line at the current one's place, the current line moving down (the first line of an
// empty grid); the cursor goes to it.
void sale_return_old::insert_line() {
    // With the cursor on row 2 the new line becomes row 2 and the old one row 3. An empty grid has
    // no current row, and the lower bound of 0 makes the new line the first.
    const int at = std::max(0, lines_->current_row());
    lines_->insert_row(at);
    lines_->set_current(at, n("part"));
    lines_->setFocus();
}

// Without a name the agent's code is shown as "0", whatever code was stored. `read_return` goes by
// the name too, so this "0" is not saved as a code.
void sale_return_old::show_agent(const sale_invoice& d) {
    const QString name = d.person_sale_name.trimmed();
    pick("person_sale_list")->setCurrentText(name);
    box("mperson_sale")->setText(name);
    box("mperson_code_sale")->setText(name.isEmpty() ? QStringLiteral("0") : d.person_sale.trimmed());
    box("mno_person_sale")->setText(QString::number(d.no_person_sale));
}

// Collects the screen into a record and works out the totals on the way. `save_record` and
// `print_data` both read `totals_` after this call, so it has to come first in them.
sale_return sale_return_old::read_return() {
    sale_return r;
    r.old_year = check("old_year")->isChecked();
    sale_invoice& d = r.document;
    d.company = session().company;
    // A new return has no serial yet and carries 0; otherwise the serial comes from the loaded
    // return and not from the box on the screen.
    d.serial = adding() ? 0 : loaded_.ret.document.serial;
    d.factor = box("mfactor")->text().trimmed();
    d.date = date_->date_text();
    // The review's remarks stand in a box of several lines.
    if (const QLineEdit* remark = box("Mattach"))
        d.attach = remark->text();
    else
        d.attach = findChild<QPlainTextEdit*>(n("Mattach"))->toPlainText();
    // A party is the name its box shows; the code kept behind it counts only while the box shows
    // the name chosen with that code (an emptied box names nobody, left or not).
    auto party = [this](const char* box_name, const char* name, const char* code, QString& out_name) {
        out_name = pick(box_name)->currentText().trimmed();
        // If a buyer was chosen with code 17 and another name is then typed over him, the list and
        // the box differ: the typed name is returned with an empty code, and 17 is not attached to
        // the wrong party.
        return !out_name.isEmpty() && out_name == box(name)->text().trimmed() ? box(code)->text().trimmed() : QString();
    };
    d.person = party("person_list", "Mperson", "mperson_code", d.person_name);
    d.stock = party("stock_list", "mstock", "mstock_code", d.stock_name);
    d.center = party("center_list", "mcenter", "mcenter_code", d.center_name);
    d.in_out = findChild<QComboBox*>(n("MIN_OUT"))->currentText().trimmed();
    d.batel = check("mbatel")->isChecked();
    d.rasmi = check("mrasmi")->isChecked();
    d.control_red = check("mcontrol_red")->isChecked();
    d.control_green = check("mcontrol_green")->isChecked();
    // A blank box counts as 0 here and is not handed to `take_units`.
    d.sanad_stock = box("msanad_stock")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("msanad_stock"), 0);
    d.hasab = box("MHASAB")->text().trimmed().isEmpty() ? 0 : fields::take_units(box("MHASAB"), 0);
    // The agent as the picker left him; an emptied picker names none.
    d.person_sale_name = box("mperson_sale")->text().trimmed();
    d.person_sale = d.person_sale_name.isEmpty() ? QString() : box("mperson_code_sale")->text().trimmed();
    d.moein = box("mmoein")->text().trimmed();
    d.name_driver = box("mname_driver")->text().trimmed();
    d.car_driver = box("mcar_driver")->text().trimmed();
    d.num_distribute = box("mnum_distribute")->text().trimmed();
    d.date_distribute = date_or_empty(findChild<widgets::jalali_date_edit*>(n("mdate_distribute"))->date_text());
    d.date_pool = date_or_empty(findChild<widgets::jalali_date_edit*>(n("mdate_pool"))->date_text());
    d.pish_par = box("MPISH_PAR")->text().trimmed().isEmpty()
                     ? core::money()
                     : core::money::from_rials(fields::take_units(box("MPISH_PAR"), 0));
    d.num_gomrok = box("mnum_gomrok")->text().trimmed();
    d.num_barnameh = box("mnum_barnameh")->text().trimmed();
    read_lines(d);
    read_additions(d);
    // Working out the totals can change the grids, so it stands before the second reading; without
    // that reading the record would hold the lines and additions from before the change.
    const invoice_totals t = calc_return_totals(line_rows::with_item);
    // The tax marks and the additions as the totals left them.
    read_lines(d);
    read_additions(d);
    d.sum_amount = t.sum_amount;
    d.sum_amount_f = t.sum_final;
    return r;
}

// Returns the serial as text when the return was stored, and nothing when the store neither saved
// nor refused. A refusal is thrown on to the caller.
std::optional<QString> sale_return_old::save_record() {
    return_save_request q;
    q.ret = read_return();
    // The checks look at the lines as the grid holds them, blank rows keeping their numbers.
    q.new_return = adding();
    q.loaded = loaded_.identity;
    q.loaded_factor = loaded_.ret.document.factor;
    // Copied out after `read_return` so that the check below compares with the total belonging to
    // this very record.
    const core::money sum_final = totals_.sum_final;
    // Handed to the store, which decides when the checks run. The total and the new-return flag
    // are captured by value, so the checks do not depend on `q` or on later changes of `totals_`.
    q.checks = [this, sum_final, is_new = q.new_return](sale_return& r) {
        try {
            store().check(r, is_new, sum_final);
        } catch (const sale_check_refusal& x) {
            // The refusal names an index in the record's lines, while the grid is addressed
            // through the line's own number, which starts at 1. Index 1 with radif 3 puts the
            // cursor on row 2, the third line. A negative index means that no line is at fault,
            // and the cursor stays.
            if (x.line() >= 0) lines_->set_current(int(r.document.lines[size_t(x.line())].radif) - 1, n("part"));
            // Passed on after the cursor has moved; swallowing it would let the save go on as if
            // the checks had passed.
            throw;
        }
    };
    const return_save_outcome out =
        store().save(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
    if (out.refused) throw *out.refused;
    if (!out.saved()) return std::nullopt;
    // Runs the search again so that the list reflects the return just stored.
    search_again();
    return QString::number(out.serial);
}

// Deletes the return shown after the store's own guards and questions. It does nothing without the
// right to delete or when no stored return is on the screen.
void sale_return_old::delete_return() {
    if (!can_delete() || mode() != screen_mode::shown || shown_serial() == 0) return;
    guarded(n("m_delete"), [this] {
        return_delete_request q;
        // The request carries both sides: identity and number as loaded, and below them the
        // number, marks and links as they stand on the screen.
        q.loaded = loaded_.identity;
        q.loaded_factor = loaded_.ret.document.factor;
        q.factor = box("mfactor")->text().trimmed();
        q.old_year = check("old_year")->isChecked();
        q.control_green = check("mcontrol_green")->isChecked();
        q.control_red = check("mcontrol_red")->isChecked();
        // A blank box converts to 0, the value for no link.
        q.hasab = box("MHASAB")->text().trimmed().toLongLong();
        q.sanad_stock = box("msanad_stock")->text().trimmed().toLongLong();
        const delete_outcome out =
            store().remove(q, [this](const QString& s) { return active_prompts().yes_no(this, s); });
        if (out.refused) throw *out.refused;
        // Neither refused nor deleted, so the return stays on the screen as it was.
        if (!out.deleted) return;
        // The store names the return to show next; a value of 0 or less leaves the screen empty.
        show_serial(out.show_serial > 0 ? std::optional<qint64>(out.show_serial) : std::nullopt);
        search_again();
        active_prompts().notice(this, texts::deleted);
    });
}

// Gathers what the printed sheet needs. Unlike the lines, the header comes from the controls
// through `read_return`.
return_print_data sale_return_old::print_data() {
    return_print_data data;
    data.ret = read_return();
    // The printed lines are the stored rows of the return shown, as it was last loaded: an edit
    // not yet saved is not printed under the stored serial. A return not yet saved has none.
    data.ret.document.lines = mode() == screen_mode::shown ? loaded_.ret.document.lines : std::vector<sale_invoice_line>{};
    data.totals = totals_;
    for (int row = 0; row < additions_->row_count(); ++row)
        data.addition_rows.emplace_back(additions_->text(row, n("amount")), additions_->text(row, n("name")));
    // Looked up by the buyer's code as `read_return` settled it, which is empty when the name was
    // typed and not chosen.
    data.parties = read_return_print_parties(*session().conn, session().company, data.ret.document.person);
    return data;
}

void sale_return_old::print_return() {
    guarded(n("print"), [this] {
        return_print_data data = print_data();
        const QString warning = return_overflow_warning(data);
        // Asked before anything is rendered; a no ends the printing without a preview.
        if (!warning.isEmpty() && !active_prompts().yes_no(this, warning)) return;
        rendered_return out = render_return_print(data, session());
        if (!out.message.isEmpty()) active_prompts().notice(this, out.message);
        auto* preview = new report::report_preview(std::move(out.document));
        preview->setObjectName(return_print_layout);
        // The preview is created without a parent, so this attribute is what frees it when the
        // user closes it.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

// Prints every return in the result list by showing one after the other, because `print_data`
// works from the screen. Afterwards the screen stands on the last one that was shown.
void sale_return_old::print_listed() {
    QStringList serials;
    // The serials are copied before the first return is shown, so the run does not depend on the
    // list while the screen changes. Blank rows are left out and a serial listed twice is printed
    // once.
    for (int row = 0; row < results_->row_count(); ++row) {
        const QString serial = results_->text(row, n("serial")).trimmed();
        if (!serial.isEmpty() && !serials.contains(serial)) serials << serial;
    }
    if (serials.isEmpty()) throw refusal(QStringLiteral(" سندي براي چاپ انتخاب نشده است "));
    if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    // A return the sheet cannot hold whole is announced before it is printed, once for the run:
    // going on prints it and the rest as they come; declining stops the run there.
    bool overflow_accepted = false;
    for (const QString& text : serials) {
        const qint64 serial = text.toLongLong();
        show_serial(serial);
        // A listed return may no longer be there when its turn comes. The check on mode and serial
        // keeps the return shown before it from being printed in its place.
        if (mode() != screen_mode::shown || shown_serial() != serial) {
            active_prompts().notice(this, QStringLiteral(" شماره سند ") + text + QStringLiteral(" وجود ندارد "));
            continue;
        }
        // A return without lines is passed over without a message.
        if (lines_->row_count() == 0) continue;
        const return_print_data data = print_data();
        const QString warning = return_overflow_warning(data);
        if (!warning.isEmpty() && !overflow_accepted) {
            // Suppose 5, 6 and 7 are listed and 6 and 7 are too long. Return 5 prints unasked and
            // 6 brings the question: a yes prints 6 and 7 without asking again, a no ends the run
            // with only 5 printed.
            if (!active_prompts().yes_no(this, QStringLiteral(" شماره سند ") + text + QLatin1Char('\n') + warning)) return;
            overflow_accepted = true;
        }
        const rendered_return out = render_return_print(data, session());
        // Nothing was rendered, so there is nothing to send and the run goes on.
        if (out.document.pages.empty()) continue;
        QString error;
        // A printer that refuses stops the run: the rest would fail the same way.
        if (!report::print_document(out.document, QString(), &error)) throw refusal(error);
    }
}

// Ties the return screens to their names, so that other parts of the program can open them by name
// and key without knowing the classes.
void register_return_screens() {
    // The print button of the return screen (its print rule names the layout).
    print_layouts::add(return_print_layout, [](QWidget* screen) { show_return_print(screen); });
    screen_registry::add_keyed(n("sale_return_view"), [](QWidget* p, const QVariant& key) {
        // Opened from the personal cartable, the return is the one its row refers;
        // opened elsewhere while the cartable stands on a row about it, that row.
        auto item = cartable_link::referral_for(25, key.toLongLong());
        // Read before `item` is moved into the view below. A referral decides which document
        // opens; without one the key itself is the serial.
        const qint64 serial = item ? item->document : key.toLongLong();
        return new sale_return_view(current_session(), serial, std::move(item), p);
    });
    screen_registry::add_keyed(n("sale_return_old"), [](QWidget* p, const QVariant& serial) {
        // A key that is not a number converts to 0, which opens the last return.
        return new sale_return_old(current_session(), serial.toLongLong(), p);
    });
}

}  // namespace sales

// The return screen's side actions: the control marks written at once, the picture tab (a picture
// chosen from a file, stored with the return, deleted, printed), the referral and voucher-issue
// buttons, and the links to the return's voucher, warehouse receipt, buyer and item.
// Screens of other areas open by their registered names; one that is not built yet shows the
// standard notice.

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "documents/linked_documents.h"
#include "library/cartable_link.h"
#include "library/field_binding.h"
#include "library/find_file.h"
#include "library/picture_scan.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_return_old.h"
#include "sales/sale_return_side.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

void open_named_screen(QWidget* owner, const QString& name, const QString& caption);

namespace {

const QString no_right_text = u"براي انجام اين عمل دسترسي لازم را نداريد"_s;

refusal without_right(const QString& action) {
    return refusal(action + u"\r\r"_s + no_right_text);
}

// findChild searches all descendants and gives null when no button has the name. build_picture_tab
// uses the result at once, so a name looked up there must also stand in its button table.
QPushButton* named_button(QWidget* owner, const QString& name) {
    return owner->findChild<QPushButton*>(name);
}

}  // namespace

// Each button's object name doubles as the key that side_button compares, so renaming a button
// here without changing its branch there leaves the click doing nothing.
void sale_return_old::build_side_tools(QBoxLayout* tools) {
    const std::pair<const char*, QString> buttons[] = {
        {"m_auto", u"ارسال سند به اتوماسيون"_s}, {"SSCommand3", u"تعريف كالا"_s},
        {"SSCommand5", u"پرونده خريدار"_s},     {"SSCommand15", u"سند حسابداري"_s},
        {"SSCommand17", u"رسيد انبار"_s},
    };
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = widgets::push_button(this, name, caption);
        b->setToolTip(caption);
        tools->addWidget(b);
        const QString n = QString::fromLatin1(name);
        // The name is copied into a QString held by the handler, because the loop variables are
        // gone when the click comes. side_button reports refusals by throwing, so the call runs
        // inside guarded.
        connect(b, &QPushButton::clicked, this, [this, n] { guarded(n, [this, n] { side_button(n); }); });
    }
}

void sale_return_old::add_batch_buttons(QBoxLayout* row) {
    const std::pair<const char*, QString> buttons[] = {
        {"m_hasab1", u"صدور سند حسابداري"_s},
        {"SSCommand4", u"چاپ سريالي فاکتورهاي فروش"_s},
    };
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = widgets::push_button(this, name, caption);
        row->addWidget(b);
        const QString n = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, n] { guarded(n, [this, n] { side_button(n); }); });
    }
}

void sale_return_old::connect_marks() {
    // The marks of a stored return are written at once; on a new one the save writes them.
    for (const char* name : {"mcontrol_red", "mcontrol_green"}) {
        QCheckBox* mark = check(name);
        // clicked comes from the user's click and not from setChecked, so showing another return
        // does not write its marks. When it arrives the box already has its new state, passed as
        // on.
        connect(mark, &QCheckBox::clicked, this, [this, mark](bool on) {
            if (read_only_mode() || mode() != screen_mode::shown) return;
            const bool red = mark->objectName() == u"mcontrol_red"_s;
            // The write comes first, so a refusal leaves loaded_ unchanged. The identity is read
            // again afterwards because the next write passes it, and it should describe the return
            // as this write left it.
            const bool written = guarded(mark->objectName(), [&] {
                write_return_control_mark(*session().conn, session().company, rights_guard::of(session()), loaded_.identity,
                                          red ? control_mark::red : control_mark::green, on);
                (red ? loaded_.ret.document.control_red : loaded_.ret.document.control_green) = on;
                loaded_.identity = store().identity(loaded_.identity.serial);
            });
            if (!written) {
                // A failed write puts the box back to what it showed before the click. The blocker
                // keeps this correction from sending signals of its own.
                const QSignalBlocker quiet(mark);
                mark->setChecked(!on);
            }
        });
    }
}

void sale_return_old::connect_links() {
    // The voucher and receipt numbers of a stored final return are written as each box is left;
    // on any other return the save writes them.
    for (const char* name : {"MHASAB", "msanad_stock"}) {
        QLineEdit* link = box(name);
        connect(link, &QLineEdit::editingFinished, this, [this, link] {
            // review_ opens these two boxes even in read-only mode, unlike the control marks,
            // which stay closed there.
            if ((read_only_mode() && !review_) || mode() != screen_mode::shown || loaded_.ret.document.final != 1)
                return;
            guarded(link->objectName(), [&] {
                sale_invoice& d = loaded_.ret.document;
                // An emptied box means 0, the value side_button treats as not yet issued, so
                // clearing the box removes the link.
                const qint64 typed = link->text().trimmed().isEmpty() ? 0 : fields::take_units(link, 0);
                const bool voucher = link->objectName() == u"MHASAB"_s;
                // Both numbers go into one write, so the one not being edited is taken from the
                // loaded return. With 45 held as sanad_stock, typing 120 in MHASAB writes 120 and
                // 45.
                const qint64 hasab = voucher ? typed : d.hasab;
                const qint64 sanad_stock = voucher ? d.sanad_stock : typed;
                // editingFinished can come twice for one edit, on Enter and again when focus
                // leaves. Comparing with the loaded numbers skips the needless second write.
                if (hasab == d.hasab && sanad_stock == d.sanad_stock) return;
                write_return_links(*session().conn, session().company, rights_guard::of(session()), loaded_.identity,
                                   hasab, sanad_stock);
                d.hasab = hasab;
                d.sanad_stock = sanad_stock;
                loaded_.identity = store().identity(loaded_.identity.serial);
            });
        });
    }
}

// One handler serves the buttons of both tables above and picks its branch by object name; a name
// without a branch does nothing. Rights are checked at the click, not when the buttons are built.
void sale_return_old::side_button(const QString& name) {
    db::connection& c = *session().conn;
    const int company = session().company;
    const qint64 serial = box("mserial")->text().trimmed().toLongLong();
    if (name == u"m_auto"_s) {
        if (!session().has_right(u"MENU_SALE_SEND2AUTO"_s))
            throw without_right(u" امکان ارسال سند به اتوماسيون وجود ندارد "_s);
        if (serial == 0) return;
        // The kind and serial are set before the screen opens, so that they are already in place
        // when it looks for them. 25 is the kind by which search_returns finds a return's
        // referrals.
        cartable_link::pending_document() = {25, serial};
        open_named_screen(this, u"dabir_auto_sanad"_s, u"ارسال سند به اتوماسيون"_s);
    } else if (name == u"SSCommand3"_s) {
        if (!session().has_right(u"menu_stock_base"_s)) return;
        // With no current row, or one past the end of the grid, the item screen opens with an
        // empty code instead of reading a cell that is not there.
        const int row = lines_->current_row();
        open_named_screen_on(this, u"stock_part"_s, u"تعريف كالا"_s,
                             row < 0 || row >= lines_->row_count() ? QString() : lines_->text(row, u"part"_s).trimmed());
    } else if (name == u"SSCommand5"_s || name == u"SSCommand7"_s) {
        // SSCommand5 reads the buyer's pair of boxes, SSCommand7 the pair ending in _sale. Code
        // and kind must come from the same pair, since together they describe one person.
        const bool buyer = name == u"SSCommand5"_s;
        const QString code = box(buyer ? "mperson_code" : "mperson_code_sale")->text().trimmed();
        // The kind held beside the person: 1 a natural person, anything else a legal one.
        const bool natural = box(buyer ? "mno_person" : "mno_person_sale")->text().trimmed() == u"1"_s;
        open_person_screen(this, session(), natural, code);
    } else if (name == u"SSCommand15"_s || name == u"SSCommand17"_s) {
        const bool voucher = name == u"SSCommand15"_s;
        // The box may show grouped digits, which toLongLong does not read: "12,345" becomes 12345
        // once the commas are gone.
        const qint64 number = box(voucher ? "MHASAB" : "msanad_stock")->text().remove(u',').trimmed().toLongLong();
        // The order of the checks decides the message: a number without a document is refused
        // first, then a missing right, then 0. So 0 skips the lookup, and a user without the right
        // never gets as far as the not-yet-issued message.
        if (number != 0 && !return_linked_document_exists(c, company, voucher, number))
            throw refusal(u" اين شماره سند وجود ندارد "_s);
        if (!session().has_right(u"MENU_AMKAN_ROYAT"_s)) throw without_right(u" رويت سند امكان پذير نيست "_s);
        if (number == 0)
            throw refusal(documents::not_yet_issued(voucher ? documents::linked_document::voucher
                                                            : documents::linked_document::receipt));
        if (voucher) {
            open_named_screen_on(this, u"hasab_sanad_view"_s, u"سند حسابداري"_s, number);
        } else {
            open_named_screen_on(this, u"stock_resid_view"_s, u"رسيد انبار"_s, number);
        }
    } else if (name == u"SSCommand4"_s) {
        print_listed();
    } else if (name == u"m_hasab1"_s) {
        if (!session().has_right(u"MENU_SALE_SODOR_SANAD"_s))
            throw without_right(u" امکان صدور اسناد حسابداري مالي وجود ندارد "_s);
        if (!results_ || results_->row_count() == 0) throw refusal(u" سندي براي انتقال وجود ندارد "_s);
        open_named_screen(this, u"sale_sanad_return_generate"_s, u"صدور سند حسابداري"_s);
    }
}

// The page is created without a parent, so the caller has to place it in the screen.
// show_stored_picture depends on that too: it finds the panel by the name ImgEdit1 among the
// screen's descendants.
QWidget* sale_return_old::build_picture_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(u"ImgEdit1"_s);
    v->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, QString> buttons[] = {
        {"mfind", u"انتخاب"_s},         {"mscanner", u"اسكنر"_s},  {"picture_save", u"ذخيره تصوير"_s},
        {"picture_delete", u"حذف تصوير"_s}, {"mprint", {}}, {"mzoom", u"بزرگ نمايي"_s},
        {"mclear", u"پاك كن"_s}};
    for (const auto& [name, caption] : buttons)
        // The print button is a picture alone.
        row->addWidget(caption.isEmpty() ? widgets::picture_button(page, name, widgets::picture::print, QString(), u"چاپ"_s)
                                         : widgets::push_button(page, name, caption));
    row->addStretch(1);
    v->addLayout(row);

    connect(named_button(page, u"mzoom"_s), &QPushButton::clicked, view, [view] {
        if (view->is_displayed()) view->set_fit(true);
    });
    connect(named_button(page, u"mclear"_s), &QPushButton::clicked, view, [view] { view->clear(); });
    connect(named_button(page, u"mfind"_s), &QPushButton::clicked, this, [this, view] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        if (path.isEmpty()) return;
        if (view->load_file(path)) view->set_fit(true);
    });
    connect(named_button(page, u"mscanner"_s), &QPushButton::clicked, this,
            [this, view] { library::scan_into(this, view); });
    connect(named_button(page, u"picture_save"_s), &QPushButton::clicked, this, [this, view] {
        guarded(u"picture_save"_s, [this, view] {
            if (read_only_mode() || mode() != screen_mode::shown) return;
            save_return_picture(*session().conn, session().company, rights_guard::of(session()), loaded_.identity,
                                view->stored_bytes());
            // picture_serial_ names the return whose stored picture the panel holds, 0 for none.
            // Setting it here spares show_stored_picture a reload of what has just been stored.
            picture_serial_ = view->is_displayed() ? loaded_.identity.serial : 0;
            active_prompts().notice(this, u" ذخيره شد "_s);
        });
    });
    connect(named_button(page, u"picture_delete"_s), &QPushButton::clicked, this, [this, view] {
        guarded(u"picture_delete"_s, [this, view] {
            if (read_only_mode() || mode() != screen_mode::shown || !view->is_displayed()) return;
            if (!active_prompts().yes_no(this, u" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "_s)) return;
            delete_return_picture(*session().conn, session().company, rights_guard::of(session()), loaded_.identity);
            // The panel is cleared after the delete has gone through, so a refusal leaves the
            // picture on view.
            view->clear();
            picture_serial_ = 0;
            active_prompts().notice(this, u" حذف شد "_s);
        });
    });
    connect(named_button(page, u"mprint"_s), &QPushButton::clicked, this,
            [this, view] { print_shown_picture(this, view); });
    // Pictures are stored and removed by a user who may change sales documents.
    for (const QString& b : {u"picture_save"_s, u"picture_delete"_s})
        named_button(page, b)->setEnabled(session().has_right(u"MENU_SALE_UPDATEABLE"_s));
    return page;
}

void sale_return_old::show_stored_picture() {
    const qint64 shown = shown_serial();
    // When the panel already holds this return's picture, no query is made. A return without a
    // picture leaves picture_serial_ at 0, so it is looked up again on each call.
    if (shown == picture_serial_) return;
    auto* view = findChild<widgets::picture_panel*>(u"ImgEdit1"_s);
    const auto bytes = return_picture(*session().conn, session().company, shown);
    picture_serial_ = bytes ? shown : 0;
    // Clearing first matters when the new return has no picture: otherwise the previous return's
    // picture would stay in view.
    view->clear();
    if (bytes) {
        view->set_fit(true);
        view->set_bytes(*bytes);
    }
}

}  // namespace sales

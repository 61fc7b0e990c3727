// The pro-forma screen's two picture tabs: the pro-forma's own picture (`ImgEdit1`) and the
// pictures of the customer's request (`ImgEdit2`), browsed one at a time. Pictures are scanned
// or come from a file; nothing passes through a temporary file: the viewer's bytes (a chosen
// bitmap file as read) are bound as the row's. Each save or delete is one transaction of the
// pictures store, after its change check.

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/find_file.h"
#include "library/picture_scan.h"
#include "library/user_prompts.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_proforma_pictures.h"
#include "sales/sale_sanad_pish.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// Object names here are plain ASCII, which Latin-1 decodes unchanged. The Persian captions and
// prompts must stay `u""_s` literals, because this helper would garble them.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// Both tabs share this builder and one slot, so the object names tell them apart: the request
// tab's buttons get the suffix `1` (`mfind` becomes `mfind1`), and the viewers are looked up later
// as `ImgEdit1` and `ImgEdit2`. `picture_button` decodes the same names, so a renamed button needs
// a change in both places.
QWidget* sale_sanad_pish::build_picture_tab(bool request) {
    const QString suffix = request ? u"1"_s : QString();
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* view = new widgets::picture_panel(page);
    view->setObjectName(request ? n("ImgEdit2") : n("ImgEdit1"));
    v->addWidget(view, 1);
    auto* row = new QHBoxLayout;
    std::vector<std::pair<QString, QString>> names = {{u"mfind"_s, u"انتخاب"_s},
                                                      {u"mscanner"_s, u"اسكنر"_s},
                                                      {u"mclear"_s, u"پاك كن"_s},
                                                      {u"mzoom"_s, u"بزرگ نمايي"_s},
                                                      {u"mprint"_s, u"چاپ"_s},
                                                      {u"picture_save"_s, u"ذخيره تصوير"_s},
                                                      {u"picture_delete"_s, u"حذف تصوير"_s}};
    if (request) {
        names.push_back({u"picture_pre"_s, u"تصوير قبلي"_s});
        names.push_back({u"picture_next"_s, u"تصوير بعدي"_s});
    }
    for (const auto& [base, caption] : names) {
        // The browse buttons carry no suffix.
        const QString name = base.startsWith(u"picture_pre"_s) || base.startsWith(u"picture_next"_s) ? base : base + suffix;
        auto* b = widgets::push_button(page, name, caption);
        row->addWidget(b);
        // `name` is captured by value because it is a local of the loop body and the click comes
        // long after the loop has ended.
        connect(b, &QPushButton::clicked, this, [this, name] { picture_button(name); });
    }
    row->addStretch(1);
    v->addLayout(row);
    return page;
}

// Index 3 is the pro-forma's own picture; every other index is handled as the request tab. Outside
// the shown mode the serial counts as 0, which reads nothing from the store and empties the
// viewer.
void sale_sanad_pish::show_picture_tab(int index) {
    guarded(n("SSTab1"), [&] {
        sale_proforma_pictures pics(sale_invoice_context::from(session()));
        const qint64 serial = mode() == screen_mode::shown ? shown_serial() : 0;
        if (index == 3) {
            // The viewer already holds this pro-forma's picture, so switching tabs back reads
            // nothing and keeps an unsaved scan or file. Serial 0 never takes this exit, so a
            // stale picture is cleared.
            if (picture_serial_ == serial && serial != 0) return;
            auto* view = findChild<widgets::picture_panel*>(n("ImgEdit1"));
            const auto bytes = serial != 0 ? pics.picture(serial) : std::nullopt;
            // Only a picture that was found is remembered. With none the field stays 0, and the
            // next visit to the tab asks the store again.
            picture_serial_ = bytes ? serial : 0;
            view->clear();
            if (bytes) {
                view->set_fit(true);
                view->set_bytes(*bytes);
            }
            return;
        }
        if (request_picture_serial_ == serial && serial != 0) return;
        auto* view = findChild<widgets::picture_panel*>(n("ImgEdit2"));
        // Browsing asks for the picture after a given radif, so starting from 0 gives the first
        // one.
        const auto first = serial != 0 ? pics.next_request_picture(serial, 0) : std::nullopt;
        request_picture_serial_ = first ? serial : 0;
        // The review's browsing goes on from where it stands (nothing browsed yet: 0).
        if (!review_) request_radif_ = first ? first->radif : 0;
        view->clear();
        if (first) {
            view->set_fit(true);
            view->set_bytes(first->bytes);
        }
    });
}

// Moves one picture from `request_radif_` in either direction. With no further picture, the viewer
// and the position both stay as they are. Exceptions are left to the caller: browsing swallows
// them, while save and delete run inside `guarded`.
void sale_sanad_pish::show_request_picture(bool next) {
    const qint64 serial = mode() == screen_mode::shown ? shown_serial() : 0;
    if (serial == 0) return;
    sale_proforma_pictures pics(sale_invoice_context::from(session()));
    const auto p = next ? pics.next_request_picture(serial, request_radif_)
                        : pics.previous_request_picture(serial, request_radif_);
    if (!p) return;
    auto* view = findChild<widgets::picture_panel*>(n("ImgEdit2"));
    view->set_fit(true);
    // The position moves only once the viewer has accepted the bytes; otherwise a later replace or
    // delete would hit a different row from the one on view.
    if (view->set_bytes(p->bytes)) request_radif_ = p->radif;
}

void sale_sanad_pish::picture_button(const QString& name) {
    const bool request = name.endsWith(u'1') || name == u"picture_pre"_s || name == u"picture_next"_s;
    auto* view = findChild<widgets::picture_panel*>(request ? n("ImgEdit2") : n("ImgEdit1"));
    // `mfind1` becomes `mfind`, so one set of branches serves both tabs. The browse names have no
    // suffix and pass through whole.
    const QString base = request && name.endsWith(u'1') ? name.chopped(1) : name;
    if (base == u"mfind"_s) {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        // The file goes into the viewer only; the store changes when the save button is pressed. A
        // cancelled dialog gives an empty path and leaves the current picture alone.
        if (!path.isEmpty() && view->load_file(path)) view->set_fit(true);
        return;
    }
    if (base == u"mscanner"_s) {
        library::scan_into(this, view);
        return;
    }
    if (base == u"mclear"_s) {
        // Clearing empties the viewer but not the row. A save afterwards sends empty bytes, which
        // the save branches treat separately.
        view->clear();
        return;
    }
    if (base == u"mzoom"_s) {
        if (view->is_displayed()) view->set_fit(true);
        return;
    }
    if (base == u"mprint"_s) {
        print_shown_picture(this, view);
        return;
    }
    if (base == u"picture_pre"_s || base == u"picture_next"_s) {
        // A failure while browsing leaves the view and the position as they were.
        try {
            show_request_picture(base == u"picture_next"_s);
        } catch (const std::exception&) {
        }
        return;
    }
    guarded(name, [&] {
        if (read_only_mode() || mode() != screen_mode::shown || shown_serial() == 0) return;
        // The owner carries the identity as it was loaded together with the two check box states
        // at the moment of the click, and every store call below is given it.
        const proforma_picture_owner owner{loaded_.identity, check("mcontrol_red")->isChecked(),
                                           check("mcontrol_green")->isChecked()};
        sale_proforma_pictures pics(sale_invoice_context::from(session()));
        const QByteArray image = view->stored_bytes();
        if (base == u"picture_save"_s && !request) {
            pics.save_picture(owner, image);
            // After an empty save the remembered serial goes back to 0, so the next visit to the
            // tab reads the store again.
            picture_serial_ = image.isEmpty() ? 0 : owner.loaded.serial;
            active_prompts().notice(this, u" ذخيره شد "_s);
        } else if (base == u"picture_save"_s) {
            // Yes adds the viewer's picture as a new one; no works on the current row, replacing
            // it or, with an empty viewer, removing it.
            if (active_prompts().yes_no(
                    this, u" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "_s)) {
                // An empty viewer adds no empty picture; the save still ends with its notice.
                if (!image.isEmpty()) request_radif_ = pics.add_request_picture(owner, image);
            } else if (!image.isEmpty()) {
                // Without a current picture there is none to replace.
                if (request_radif_ != 0) pics.replace_request_picture(owner, request_radif_, image);
            } else {
                // An empty viewer saved in place removes the picture; the next one is shown.
                if (request_radif_ == 0) return;
                pics.replace_request_picture(owner, request_radif_, QByteArray());
                // Stepping back one makes the following search land on the picture after the
                // removed one: with 3 removed the position is 2, and the next picture after 2 is
                // shown.
                request_radif_ = std::max<qint64>(0, request_radif_ - 1);
                show_request_picture(true);
                return;
            }
            // Marks the tab as loaded for this pro-forma, so returning to it does not jump back to
            // the first picture and lose the position.
            request_picture_serial_ = owner.loaded.serial;
            active_prompts().notice(this, u" ذخيره شد "_s);
        } else if (base == u"picture_delete"_s) {
            if (!view->is_displayed()) return;
            if (!active_prompts().yes_no(this, u" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "_s)) return;
            if (!request) {
                pics.delete_picture(owner);
                // The viewer is emptied only after the store call has returned, so a delete that
                // throws leaves the picture on view.
                view->clear();
                picture_serial_ = 0;
            } else {
                if (request_radif_ == 0) return;
                const qint64 left = pics.delete_request_picture(owner, request_radif_);
                // Deleting the last picture leaves the position past the end, so it first drops by
                // one. With 3 pictures and 3 deleted, `left` is 2 and the position becomes 2; the
                // step below makes it 1, and the search for the next shows picture 2. With 2
                // deleted instead, `left` is 2, this line does nothing, and the search again
                // starts from 1. The arithmetic relies on radif values running from 1 without
                // gaps.
                if (left < request_radif_) --request_radif_;
                if (left > 0) {
                    request_radif_ = std::max<qint64>(0, request_radif_ - 1);
                    show_request_picture(true);
                } else {
                    view->clear();
                    // With no pictures left, position 0 means there is no current row, so a later
                    // replace or delete does nothing.
                    request_radif_ = 0;
                }
            }
            active_prompts().notice(this, u" حذف شد "_s);
        }
    });
}

}  // namespace sales

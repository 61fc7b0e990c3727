// The invoice screen's picture tab: a picture scanned or chosen from a file, stored with the
// invoice, deleted and printed. Nothing passes through a temporary file: the viewer's bytes (a
// chosen bitmap file as read) are bound as the row's.

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "library/find_file.h"
#include "library/picture_scan.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/picture_panel.h"
#include "sales/sale_invoice_picture_store.h"
#include "sales/sale_sanad.h"

using namespace Qt::StringLiterals;

namespace sales {

void sale_sanad::connect_picture_buttons() {
    auto* view = findChild<widgets::picture_panel*>(u"ImgEdit1"_s);
    connect(button("mfind"), &QPushButton::clicked, this, [this, view] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), picture_file_filter());
        if (path.isEmpty()) return;
        if (view->load_file(path)) view->set_fit(true);
    });
    connect(button("mscanner"), &QPushButton::clicked, this,
            [this, view] { library::scan_into(this, view); });
    connect(button("picture_save"), &QPushButton::clicked, this, [this, view] {
        guarded(u"picture_save"_s, [this, view] {
            if (read_only_mode() || mode() != screen_mode::shown) return;
            save_invoice_picture(*session().conn, session().company, rights_guard::of(session()), identity_,
                                 view->stored_bytes());
            active_prompts().notice(this, u" ذخيره شد "_s);
        });
    });
    connect(button("picture_delete"), &QPushButton::clicked, this, [this, view] {
        guarded(u"picture_delete"_s, [this, view] {
            if (read_only_mode() || mode() != screen_mode::shown) return;
            // A final or control-locked invoice refuses first, even with nothing shown to delete.
            check_invoice_picture_writable(*session().conn, session().company, identity_);
            rights_guard::of(session()).require(u"MENU_SALE_UPDATEABLE"_s);
            if (!view->is_displayed()) return;
            if (!active_prompts().yes_no(this, u" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "_s)) return;
            delete_invoice_picture(*session().conn, session().company, rights_guard::of(session()), identity_);
            view->clear();
            active_prompts().notice(this, u" حذف شد "_s);
        });
    });
    connect(button("mprint"), &QPushButton::clicked, this, [this, view] { print_shown_picture(this, view); });
    // Pictures are stored by a user who may change sales documents.
    button("picture_save")->setEnabled(session().has_right(u"MENU_SALE_UPDATEABLE"_s));
}

}  // namespace sales

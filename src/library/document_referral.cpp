/*
 * Hands the serial shown on a screen to the referral dialog through the shared
 * cartable_link::pending_document(), which is filled before the dialog is created and emptied
 * after show_form returns. The button runs this same path inside guarded.
 */
#include "library/document_referral.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "library/cartable_link.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"

void refer_shown_document(QWidget* screen, const session_state& session, const QString& right, int kind) {
    if (!session.has_right(right))
        throw refusal(QStringLiteral(" امکان ارسال سند به اتوماسيون وجود ندارد ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    auto* box = screen->findChild<QLineEdit*>(QStringLiteral("mserial"));
    // Works on a copy of the text: "1,234" gives 1234. A missing box, or empty or non-numeric
    // text, gives 0 and ends quietly below.
    const qint64 serial = box ? box->text().remove(QLatin1Char(',')).trimmed().toLongLong() : 0;
    if (serial == 0) return;
    const QString dialog = QStringLiteral("dabir_auto_sanad");
    if (!screen_registry::has(dialog)) {
        active_prompts().notice(screen, QStringLiteral("صفحه «ارسال سند به اتوماسيون» هنوز در دسترس نيست"));
        return;
    }
    cartable_link::pending_document() = {kind, serial};
    // The pointer deletes the dialog on return, although screen is its parent; otherwise each
    // click would leave one more child on the screen.
    std::unique_ptr<QWidget> w(screen_registry::create(dialog, screen));
    if (w) show_form(w.get(), form_kind::dialog);
    cartable_link::pending_document() = {};
}

QPushButton* add_referral_button(QWidget* screen, QBoxLayout* bar, session_state& session, const QString& right,
                                 int kind) {
    auto* b = new QPushButton(QStringLiteral("ارسال سند به اتوماسيون"), screen);
    b->setObjectName(QStringLiteral("m_auto"));
    bar->addWidget(b);
    // The session is held by reference and must outlive the connection; its rights are read anew
    // at each click.
    QObject::connect(b, &QPushButton::clicked, screen, [screen, &session, right, kind] {
        guarded(screen, QStringLiteral("m_auto"), [&] { refer_shown_document(screen, session, right, kind); });
    });
    return b;
}

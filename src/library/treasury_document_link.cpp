/*
 * Turns a document kind into a row of a fixed table, checks the user's right to it, and passes
 * that row's screen and caption on with the document key.
 */
#include "library/treasury_document_link.h"

#include <QVariant>

#include "library/session_state.h"
#include "library/show_form.h"

QString open_treasury_document(QWidget* owner, session_state& session, int kind, qint64 serial) {
    struct target {
        const char* screen;
        const char* right;
        const char* caption;
    };
    // Row order is the kind numbering: kind 3 reads targets[2], so moving a row changes what
    // callers open.
    static const target targets[] = {
        {"nagad_sanad_res_nagad", "MENU_NAGAD_SANAD_RES_NAGAD", "دريافت نقدي"},
        {"nagad_sanad_pay_nagad", "MENU_NAGAD_SANAD_PAY_NAGAD", "پرداخت نقدي"},
        {"nagad_sanad_res_check", "MENU_NAGAD_SANAD_RES_CHECK", "دريافت چك"},
        {"nagad_sanad_pay_check", "MENU_NAGAD_SANAD_PAY_CHECK", "پرداخت چك"},
    };
    if (kind < 1 || kind > 4) return {};
    const target& t = targets[kind - 1];
    if (!session.has_right(QString::fromLatin1(t.right))) return {};
    const QString screen = QString::fromLatin1(t.screen);
    // Negative serials count as 0: both give an invalid QVariant.
    const QVariant key = serial > 0 ? QVariant(serial) : QVariant();
    return open_named_screen_on(owner, screen, QString::fromUtf8(t.caption), key) ? screen : QString();
}

/*
 * Sends refusals and beeps to a replaceable hook, or to Qt's warning box and beep when none is
 * set. Setting an empty function restores the default.
 */
#include "platform/widgets/widget_messages.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

namespace {
message_hook& hook() {
    // A local static is built on first use, so a hook may be set during static initialisation.
    static message_hook h;
    return h;
}
std::function<void()>& beep_hook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void refuse_key() {
    if (beep_hook())
        beep_hook()();
    else
        QApplication::beep();
}

void set_beep_hook(std::function<void()> h) {
    beep_hook() = std::move(h);
}

void set_message_hook(message_hook h) {
    hook() = std::move(h);
}

void show_refusal(QWidget* owner, const QString& text) {
    if (hook()) {
        hook()(owner, text);
        return;
    }
    QMessageBox::warning(owner, QString(), text);
}

}  // namespace widgets

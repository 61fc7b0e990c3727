#include "platform/widgets/widget_messages.h"

#include <QMessageBox>

namespace widgets {

namespace {
message_hook& hook() {
    static message_hook h;
    return h;
}
}  // namespace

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

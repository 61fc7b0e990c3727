/*
 * Passes modal display and the server login through a replaceable object, and places top-level
 * screens on the desktop. prompts() returns the object last given to set_prompts, or the built-in
 * one.
 */
#include "schema/admin/admin_prompts.h"

#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include "library/admin_login_dialog.h"
#include "library/show_form.h"

namespace schema::admin {

namespace {

class dialog_prompts : public admin_prompts {
public:
    void open_modal(QDialog* screen) override { show_form(screen); }
};

dialog_prompts standard;
admin_prompts* current = nullptr;

}  // namespace

std::optional<session::admin_credentials> admin_prompts::ask_admin_login(QWidget* parent, const QString& why) {
    const auto typed = ask_server_admin_login(parent, why);
    if (!typed) return std::nullopt;
    return session::admin_credentials{typed->first, typed->second};
}

admin_prompts& prompts() {
    return current ? *current : standard;
}
// Only the pointer is kept and nothing here deletes it, so the object must outlive its use or be
// reset with nullptr.
void set_prompts(admin_prompts* p) {
    current = p;
}

void place_on_desktop(QWidget* screen, int (*left)(int, int, int), int (*top)(int, int, int), int zoom) {
    if (!screen || !screen->isWindow() || !screen->screen()) return;
    const QRect desk = screen->screen()->availableGeometry();
    // Negative offsets become 0, so a screen larger than the desktop still shows its top-left
    // corner.
    screen->move(desk.left() + std::max(0, left(desk.width(), screen->width(), zoom)),
                 desk.top() + std::max(0, top(desk.height(), screen->height(), zoom)));
}

QString no_right_text() {
    return QStringLiteral(" امکان دسترسي نداريد ");
}

}  // namespace schema::admin

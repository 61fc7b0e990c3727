#include "session/session_prompts.h"

#include <QDialog>
#include <QFileDialog>

#include "library/admin_login_dialog.h"
#include "library/show_form.h"

namespace session {

namespace {

class dialog_prompts : public session_prompts {
public:
    // A screen the session opens by itself (the first run's company and users screens, help)
    // gets the frame's rules as every other screen does: Esc, typing, placement, pictures.
    void run_modal(QDialog* screen) override { show_form(screen, form_kind::dialog); }
    QString pick_folder(QWidget* parent, const QString& title, const QString& start) override {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

session_prompts*& installed() {
    static session_prompts* p = nullptr;
    return p;
}

}  // namespace

std::optional<admin_credentials> session_prompts::ask_admin_login(QWidget* parent, const QString& why) {
    const auto typed = ask_server_admin_login(parent, why);
    if (!typed) return std::nullopt;
    return admin_credentials{typed->first, typed->second};
}

session_prompts& prompts() {
    static dialog_prompts dialogs;
    return installed() ? *installed() : dialogs;
}

void set_prompts(session_prompts* p) {
    installed() = p;
}

QString no_right_message() {
    return QStringLiteral(" شما به اين بخش دسترسي نداريد ");
}

}  // namespace session

#pragma once

#include <QString>
#include <optional>

#include "session/admin_login.h"

class QDialog;
class QEvent;
class QWidget;

namespace schema::admin {

// What the administration screens ask of the program beyond messages and questions (those go
// through the library's active_prompts()): showing a screen modally, so that the screens can be
// driven without a person at the keyboard, and the server administrator's login.
class admin_prompts {
public:
    virtual ~admin_prompts() = default;
    // Shows a screen modally and returns when it has closed.
    virtual void open_modal(QDialog* screen) = 0;
    // The server administrator's login, asked for with `why`; nothing when cancelled.
    virtual std::optional<session::admin_credentials> ask_admin_login(QWidget* parent, const QString& why);
};

admin_prompts& prompts();
// Replaces the prompts (tests); nullptr restores the dialogs.
void set_prompts(admin_prompts* p);

// Moves a top-level screen so that its top-left corner is at (left, top) of the desktop it is
// shown on, as computed by `place` from the desktop's and the screen's sizes. A screen shown
// inside the main window's work area keeps its place.
void place_on_desktop(QWidget* screen, int (*left)(int desktop, int width, int zoom),
                      int (*top)(int desktop, int height, int zoom), int zoom);

// The refusal shown when an action needs a right the user does not hold.
QString no_right_text();

}  // namespace schema::admin

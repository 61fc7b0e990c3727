#pragma once

#include <QString>
#include <optional>

#include "session/admin_login.h"

class QDialog;
class QWidget;

namespace session {

// What the login and the session screens ask of the program beyond messages and questions
// (those go through the library's active_prompts()): running a screen modally over another and
// the folder picker, so that the screens can be driven without a person at the keyboard.
class session_prompts {
public:
    virtual ~session_prompts() = default;
    // Runs a screen opened modally by another (the first-run company and users screens, help).
    virtual void run_modal(QDialog* screen) = 0;
    // The folder-browse dialog: the chosen folder, or empty when it was cancelled.
    virtual QString pick_folder(QWidget* parent, const QString& title, const QString& start) = 0;
    // The server administrator's login and password, asked for with `why` (see admin_login.h);
    // nothing when cancelled. The dialog's boxes are `admin_login` and `admin_password`.
    virtual std::optional<admin_credentials> ask_admin_login(QWidget* parent, const QString& why);
};

session_prompts& prompts();
// Replaces the prompts (tests); nullptr restores the dialogs.
void set_prompts(session_prompts* p);

// The refusal shown when a screen is opened without the right that guards it.
QString no_right_message();

}  // namespace session

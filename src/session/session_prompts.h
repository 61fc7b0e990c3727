#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace session {

// Every message, notice and question of the login and the session screens goes through here, so
// that the screens can be driven without a person at the keyboard.
class session_prompts {
public:
    virtual ~session_prompts() = default;
    virtual void message(QWidget* parent, const QString& text) = 0;  // modal message dialog
    virtual void notice(QWidget* parent, const QString& text) = 0;   // short notice
    virtual bool confirm(QWidget* parent, const QString& text) = 0;  // yes / no
    // Runs a screen opened modally by another (the first-run company and users screens).
    virtual void run_modal(QDialog* screen) = 0;
    // The folder-browse dialog: the chosen folder, or empty when it was cancelled.
    virtual QString pick_folder(QWidget* parent, const QString& title, const QString& start) = 0;
};

session_prompts& prompts();
// Replaces the prompts (tests); nullptr restores the dialogs.
void set_prompts(session_prompts* p);

// The refusal shown when a screen is opened without the right that guards it.
QString no_right_message();

}  // namespace session

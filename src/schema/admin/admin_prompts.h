#pragma once

#include <QString>
#include <exception>

class QDialog;
class QEvent;
class QWidget;

namespace schema::admin {

// Every message, question and error report of the administration screens goes through here, so
// that the screens can be driven without a person at the keyboard.
class admin_prompts {
public:
    virtual ~admin_prompts() = default;
    virtual void message(const QString& text) = 0;      // the message dialog
    virtual void message_big(const QString& text) = 0;  // the large message dialog
    virtual void notice(const QString& text) = 0;       // the short notice
    virtual bool confirm(const QString& text) = 0;      // the confirmation dialog
    virtual bool confirm_big(const QString& text) = 0;  // the large confirmation dialog
    // The standard error handler (message and Error.txt).
    virtual void error(const std::exception_ptr& e, const QString& source) = 0;
    // Shows a screen modally and returns when it has closed.
    virtual void open_modal(QDialog* screen) = 0;
};

admin_prompts& prompts();
// Replaces the prompts (tests); nullptr restores the dialogs.
void set_prompts(admin_prompts* p);

// Moves a top-level screen so that its top-left corner is at (left, top) of the desktop it is
// shown on, as computed by `place` from the desktop's and the screen's sizes. A screen shown
// inside the main window's work area keeps its place.
void place_on_desktop(QWidget* screen, int (*left)(int desktop, int width, int zoom),
                      int (*top)(int desktop, int height, int zoom), int zoom);

// A key press that types a character (not Esc, Tab or a movement key).
bool typed_character(const QEvent* e);

// The refusal shown when an action needs a right the user does not hold.
QString no_right_text();

// Runs one user action of a screen: any error goes to the error handler and never leaves the
// event handler. True when the action ran to its end.
template <class F>
bool guarded(const QString& source, F&& action) noexcept {
    try {
        std::forward<F>(action)();
        return true;
    } catch (...) {
        try {
            prompts().error(std::current_exception(), source);
        } catch (...) {
        }
        return false;
    }
}

}  // namespace schema::admin

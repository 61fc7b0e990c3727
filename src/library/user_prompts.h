#pragma once

// One way for every screen to talk to its user: the message dialog, its larger twin, the yes/no
// question, the short notice and the standard error report. The program uses the library's own
// dialogs; a test puts a scripted set in place (library/scripted_prompts.h) so that screens run
// without a person at the keyboard.
//
// Moving an area's own prompts interface onto it: call `active_prompts()` where the area called
// its own `prompts()` (or keep `prompts()` as a one-line forwarder, as masterdata's
// screen_prompts.h does), replace `confirm` by `yes_no`, and let the area's tests use
// `scripted_prompts` instead of their own copy. What is not a message or a question (opening a
// screen modally, picking a folder, choosing a font) stays in the area's own interface. The
// interfaces that move onto this one: session/session_prompts.h, shell/shell_prompts.h (its
// message, notice and confirm), schema/admin/admin_prompts.h (message, confirm and error) and
// the prompts handed to shell/tittle_report.h.

#include <QString>
#include <exception>

class QWidget;

class user_prompts {
public:
    virtual ~user_prompts() = default;
    // The modal message dialog; `owner` is the screen that shows it (may be nullptr).
    virtual void message(QWidget* owner, const QString& text) = 0;
    // The yes/no question: true for OK / yes.
    virtual bool yes_no(QWidget* owner, const QString& text) = 0;
    // The short notice.
    virtual void notice(QWidget* owner, const QString& text) = 0;
    // The standard error handler: reports the error that stopped `source` and writes the error file.
    virtual void error(QWidget* owner, const std::exception_ptr& e, const QString& source) = 0;
    // The larger twins of the message and the question, for long texts. A scripted set that does
    // not care gets the ordinary ones.
    virtual void message_big(QWidget* owner, const QString& text) { message(owner, text); }
    virtual bool yes_no_big(QWidget* owner, const QString& text) { return yes_no(owner, text); }
};

// The library's own dialogs: msg_box, msg_yesno, the notice and report_error.
class standard_prompts : public user_prompts {
public:
    void message(QWidget* owner, const QString& text) override;
    bool yes_no(QWidget* owner, const QString& text) override;
    void notice(QWidget* owner, const QString& text) override;
    void error(QWidget* owner, const std::exception_ptr& e, const QString& source) override;
    void message_big(QWidget* owner, const QString& text) override;
    bool yes_no_big(QWidget* owner, const QString& text) override;
};

// The prompts every screen uses now.
user_prompts& active_prompts();
// Puts `p` in place for every screen (nullptr restores the standard dialogs). The caller keeps
// ownership.
void set_active_prompts(user_prompts* p);

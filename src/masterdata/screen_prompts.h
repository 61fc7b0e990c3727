#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace masterdata {

// How a master-data screen talks to its user: the modal message box, the yes/no question, the
// notice and the standard error report. The default shows Qt dialogs; tests put a scripted one
// in place with set_screen_prompts.
class screen_prompts {
public:
    virtual ~screen_prompts() = default;
    virtual void message(QWidget* owner, const QString& text);
    // True for OK / yes.
    virtual bool yes_no(QWidget* owner, const QString& text);
    virtual void notice(QWidget* owner, const QString& text);
    // The standard error handler: reports the error that stopped `source` and writes the error file.
    virtual void error(QWidget* owner, const std::exception_ptr& e, const QString& source);
};

screen_prompts& prompts();
// Replaces the prompts of every master-data screen (nullptr restores the default).
void set_screen_prompts(screen_prompts* p);

}  // namespace masterdata

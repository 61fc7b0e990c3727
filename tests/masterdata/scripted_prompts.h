#pragma once

#include <QStringList>
#include <deque>

#include "masterdata/screen_prompts.h"

namespace masterdata_test {

// Prompts that answer from a script and remember what was shown.
class scripted_prompts : public masterdata::screen_prompts {
public:
    scripted_prompts() { masterdata::set_screen_prompts(this); }
    ~scripted_prompts() override { masterdata::set_screen_prompts(nullptr); }

    void message(QWidget*, const QString& text) override { messages << text; }
    bool yes_no(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void notice(QWidget*, const QString& text) override { notices << text; }
    void error(QWidget*, const std::exception_ptr&, const QString& source) override { errors << source; }

    QStringList messages, questions, notices, errors;
    std::deque<bool> answers;
};

}  // namespace masterdata_test

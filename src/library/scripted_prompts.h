#pragma once

// Prompts for tests: answers questions from a script (yes when the script is empty) and keeps
// everything shown. While one exists it is the active set of every screen.

#include <QStringList>
#include <deque>

#include "library/user_prompts.h"

class scripted_prompts : public user_prompts {
public:
    scripted_prompts() { set_active_prompts(this); }
    ~scripted_prompts() override { set_active_prompts(nullptr); }
    scripted_prompts(const scripted_prompts&) = delete;
    scripted_prompts& operator=(const scripted_prompts&) = delete;

    void message(QWidget*, const QString& text) override { messages << text; }
    bool yes_no(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void notice(QWidget*, const QString& text) override { notices << text; }
    void error(QWidget*, const std::exception_ptr& e, const QString& source) override {
        errors << source;
        last_error = e;
    }

    QStringList messages, questions, notices, errors;
    std::deque<bool> answers;
    std::exception_ptr last_error;
};

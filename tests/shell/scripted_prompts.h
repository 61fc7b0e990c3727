#pragma once

// Prompts that answer from a script and remember what they were asked, so that the main
// window's actions run without a person at the keyboard.

#include <QStringList>
#include <deque>

#include "library/user_prompts.h"
#include "shell/shell_prompts.h"

// Answers the main window's own dialogs and, while it exists, every message, notice and
// question of the library's prompts (an unscripted question is answered no).
class scripted_prompts : public shell_prompts, public user_prompts {
public:
    scripted_prompts() { set_active_prompts(this); }
    ~scripted_prompts() override { set_active_prompts(nullptr); }
    scripted_prompts(const scripted_prompts&) = delete;
    scripted_prompts& operator=(const scripted_prompts&) = delete;

    void message(QWidget*, const QString& text) override { messages << text; }
    void notice(QWidget*, const QString& text) override { notices << text; }
    bool yes_no(QWidget*, const QString& text) override {
        questions << text;
        if (confirms.empty()) return false;
        const bool a = confirms.front();
        confirms.pop_front();
        return a;
    }
    void error(QWidget*, const std::exception_ptr&, const QString& source) override { errors << source; }
    QString pick_folder(const QString& start, const QString&) override {
        ++folder_picks;
        folder_starts << start;
        return folder;
    }
    bool ask_search(search_answers& answers, bool) override {
        if (searches.empty()) {
            answers.ok = false;
            return false;
        }
        const search_answers next = searches.front();
        searches.pop_front();
        answers = next;
        answers.ok = true;
        return true;
    }
    int run_chooser(const QString& chooser) override {
        choosers << chooser;
        return chooser_answer;
    }
    void run_comment(QWidget*, const QString& dialog) override { comments << dialog; }
    std::optional<font_choice> choose_font(const std::optional<font_choice>&) override { return font; }
    std::optional<chart_request> ask_chart(const std::vector<QString>&, const QString& title) override {
        chart_title_offered = title;
        return chart;
    }
    void show_sum(const QString& total) override { sums << total; }

    QStringList messages, notices, questions, choosers, comments, sums, errors, folder_starts;
    std::deque<bool> confirms;
    std::deque<search_answers> searches;
    QString folder;
    int folder_picks = 0;
    QString chart_title_offered;
    int chooser_answer = 0;
    std::optional<font_choice> font;
    std::optional<chart_request> chart;
};

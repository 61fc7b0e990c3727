#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

#include "library/user_prompts.h"
#include "shell/shell_state.h"

class QWidget;
class QFileDialog;

// Chosen font of the grid font button.
struct font_choice {
    QFont font;
    QColor color;
};

// The chart dialog's answers.
struct chart_request {
    int label_column = 0;
    int value_column = 0;
    int row_limit = 10;
    QString title;
    QString value_caption;
};

// The main window's talk with its user. Messages, notices and yes/no questions go through the
// library's one prompts interface (active_prompts); the main window's own dialogs (folder
// picker, search, choosers, font, chart, column sum) are the virtual ones here, so that the
// window's behaviour can be driven without a person at the keyboard.
class shell_prompts {
public:
    virtual ~shell_prompts() = default;
    void message(const QString& text) { active_prompts().message(nullptr, text); }          // message dialog
    void big_message(const QString& text) { active_prompts().message_big(nullptr, text); }  // its larger twin
    void notice(const QString& text) { active_prompts().notice(nullptr, text); }            // short notice
    bool confirm(const QString& text) { return active_prompts().yes_no(nullptr, text); }    // yes / no
    virtual QString pick_folder(const QString& start, const QString& title) = 0;  // empty: cancel
    // Search (filter = false) or filter dialog; the answers are shown and written back.
    virtual bool ask_search(search_answers& answers, bool filter) = 0;
    virtual int run_chooser(const QString& chooser) = 0;  // 1 to 4, 0 cancel
    // A list screen's comment dialog: edits the screen's `comment` box.
    virtual void run_comment(QWidget* screen, const QString& dialog) = 0;
    virtual std::optional<font_choice> choose_font(const std::optional<font_choice>& last) = 0;
    // The chart dialog: the captions of the grid's columns by index (blank ones are not offered).
    virtual std::optional<chart_request> ask_chart(const std::vector<QString>& captions, const QString& title) = 0;
    virtual void show_sum(const QString& total) = 0;
};

// Settings of the folder picker: the program's own dialog, folders only, no date column.
void configure_folder_dialog(QFileDialog& d);

// The prompts shown with the program's own dialogs.
class dialog_prompts : public shell_prompts {
public:
    explicit dialog_prompts(QWidget* owner) : owner_(owner) {}
    QString pick_folder(const QString& start, const QString& title) override;
    bool ask_search(search_answers& answers, bool filter) override;
    int run_chooser(const QString& chooser) override;
    void run_comment(QWidget* screen, const QString& dialog) override;
    std::optional<font_choice> choose_font(const std::optional<font_choice>& last) override;
    std::optional<chart_request> ask_chart(const std::vector<QString>& captions, const QString& title) override;
    void show_sum(const QString& total) override;

private:
    QWidget* owner_;
};

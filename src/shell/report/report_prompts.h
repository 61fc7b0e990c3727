#pragma once

#include <QString>
#include <functional>

class QWidget;

// How the print-side screens talk to the user: the confirmation dialog, the notice and the
// standard error handler. The main window sets them to its own dialogs; tests answer them.
struct report_prompts {
    std::function<bool(const QString& question)> ask;
    std::function<void(const QString& text)> notice;
    std::function<void(const QString& text)> error;

    // Message boxes over `parent`.
    static report_prompts message_boxes(QWidget* parent);
};

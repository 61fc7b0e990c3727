#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include "library/work_progress.h"

// A long task's progress window (library::work_progress) on the screen now.
inline bool progress_window_shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("work_progress") && w->isVisible()) return true;
    return false;
}

// Prompts that take their time as a person does: each question, message and notice is read for
// a while (the event loop running, as under a dialog) before it is answered, and what it said
// is listed in `covered` when a progress window was on the screen meanwhile (the program's own
// dialogs would put it aside; a screen must not rely on that). `Base` is a scripted set of
// prompts, which answers.
template <class Base>
class unhurried_prompts : public Base {
public:
    using Base::Base;

    bool yes_no(QWidget* owner, const QString& text) override {
        read(text);
        return Base::yes_no(owner, text);
    }
    void message(QWidget* owner, const QString& text) override {
        read(text);
        Base::message(owner, text);
    }
    void notice(QWidget* owner, const QString& text) override {
        read(text);
        Base::notice(owner, text);
    }

    QStringList covered;

private:
    void read(const QString& text) {
        QElapsedTimer t;
        t.start();
        bool seen = progress_window_shown();
        while (t.elapsed() < library::work_progress::show_after_ms + 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            seen = seen || progress_window_shown();
        }
        if (seen) covered << text;
    }
};

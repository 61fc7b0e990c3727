#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

// Presses the stop button of a long task's progress window (library::work_progress) as soon as
// the task lets the event loop run.
inline void press_stop_when_shown() {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->objectName() == QStringLiteral("work_progress"))
                if (auto* stop = w->findChild<QAbstractButton*>(QStringLiteral("cancel"))) stop->click();
    });
}

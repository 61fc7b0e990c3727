#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

// Presses the stop button of a long task's progress window (library::work_progress) as soon as
// the task lets the event loop run.
inline void press_stop_when_shown() {
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == QStringLiteral("work_progress"))
                d->cancel();
    });
}

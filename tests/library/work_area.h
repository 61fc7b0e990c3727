#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "library/show_form.h"

// The main window with its work area, shown and active, as the program opens its screens into it.
struct work_area {
    work_area() {
        area = new QMdiArea(&window);
        window.setCentralWidget(area);
        window.resize(1600, 1000);
        window.show();
        set_mdi_area(area);
        window.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~work_area() {
        area->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        set_mdi_area(nullptr);
    }
    work_area(const work_area&) = delete;
    work_area& operator=(const work_area&) = delete;
    bool active() const { return QApplication::activeWindow() == &window; }

    QMainWindow window;
    QMdiArea* area = nullptr;
};

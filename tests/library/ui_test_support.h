#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Acts on the next modal window as soon as it is open (the test's own code cannot run while
// show_form waits for it).
inline void on_next_modal(std::function<void(QWidget*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
        } else if (tries > 0) {
            on_next_modal(act, tries - 1);
        }
    });
}

// Names `path` in an open file dialog and accepts it at once. The name is typed into the
// dialog's name box: its own selection leaves the box alone once the box has the focus, and its
// own accept waits for the thread that reads its folder.
inline void accept_file_dialog(QFileDialog* d, const QString& path) {
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        d->selectFile(path);
    static_cast<QDialog*>(d)->done(QDialog::Accepted);
}

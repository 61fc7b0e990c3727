#pragma once

#include <QWidget>

// The plain child window a menu item opens while its screen is not built yet: it says so in
// Persian and carries the screen's name, so that the window list, the toolbar and the print
// button treat it like the screen it stands for.
class screen_not_ready : public QWidget {
    Q_OBJECT
public:
    screen_not_ready(const QString& name, const QString& caption, QWidget* parent = nullptr);
    static QString text_for(const QString& caption);
};

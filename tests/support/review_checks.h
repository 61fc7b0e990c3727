#pragma once

// What the review screen tests look at: the names a screen holds and the buttons left open on it.

#include <QAbstractButton>
#include <QChar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace test_db {

// The object names of everything on `screen`, in lower case (designs name some controls with
// other letter cases than the screens they follow).
inline QStringList names_in_lower_case(const QWidget& screen) {
    QStringList names;
    for (QObject* o : screen.findChildren<QObject*>()) names << o->objectName().toLower();
    return names;
}

// The named buttons and check boxes of `screen` that take a click, sorted and joined by commas;
// the tab bars' own buttons and the window's exit are left out.
inline QString open_buttons(const QWidget& screen) {
    QStringList open;
    for (QAbstractButton* b : screen.findChildren<QAbstractButton*>())
        if (b->isEnabled() && !b->objectName().isEmpty() && b->objectName() != QLatin1String("m_exit") &&
            !qobject_cast<QTabBar*>(b->parentWidget()))
            open << b->objectName();
    open.sort();
    return open.join(QLatin1Char(','));
}

}  // namespace test_db

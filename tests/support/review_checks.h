#pragma once

// What the review screen tests look at: the names a screen holds and the buttons left open on it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QChar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <initializer_list>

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

// Opens each named button or check box of `screen` by force and clicks it, as a screen whose
// locks were got round would; a name the screen lacks fails the test unless `all_there` is false.
inline void click_forced(QWidget& screen, std::initializer_list<const char*> names, bool all_there = true) {
    for (const char* name : names) {
        auto* b = screen.findChild<QAbstractButton*>(QString::fromLatin1(name));
        if (!b) {
            if (all_there) ADD_FAILURE() << "no control " << name;
            continue;
        }
        b->setEnabled(true);
        b->click();
    }
}

}  // namespace test_db

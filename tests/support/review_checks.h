#pragma once

// What the review screen tests look at: the names a screen holds and the buttons left open on it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QChar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>
#include <initializer_list>

#include "library/cartable_link.h"

namespace test_db {

// The cartable row a review is opened from to answer it: the referral `inbox` of `kind` about
// `document`, with the subject "بررسي", sent by `sender`.
inline cartable_link::item referral_to_answer(int kind, qint64 inbox, qint64 document, const QString& kind_text,
                                              const QString& sender = QStringLiteral("فرستنده")) {
    cartable_link::item item;
    item.kind = kind;
    item.inbox = inbox;
    item.document = document;
    item.kind_text = kind_text;
    item.subject = QStringLiteral("بررسي");
    item.sender = sender;
    item.answerable = true;
    return item;
}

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

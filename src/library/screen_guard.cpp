/*
 * Runs a screen's action so that its exceptions end in prompts, and uses the focus helper to lead
 * the user to the control a refusal names.
 */
#include "library/screen_guard.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "library/refusal.h"
#include "library/user_prompts.h"

void focus_control(QWidget* screen, const QString& object_name) {
    if (!screen || object_name.isEmpty()) return;
    QWidget* w = screen->findChild<QWidget*>(object_name);
    if (!w) return;
    // Walks outward to the screen, so nested tabs and stacks are all switched before the focus is
    // set.
    for (QWidget* child = w; child && child != screen; child = child->parentWidget()) {
        auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget());
        if (!pages) continue;
        // A QTabWidget keeps its pages in an inner stack; switching that stack alone would leave
        // the old tab marked.
        if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
            tabs->setCurrentWidget(child);
        else
            pages->setCurrentWidget(child);
    }
    w->setFocus();
}

bool guarded(QWidget* screen, const QString& source, const std::function<void()>& work) noexcept {
    const QString where =
        screen && !screen->objectName().isEmpty() ? screen->objectName() + QLatin1Char('.') + source : source;
    try {
        work();
        return true;
    } catch (const refusal& r) {
        try {
            active_prompts().message(screen, r.message());
            focus_control(screen, r.focus());
        } catch (...) {
            try {
                // Here the current exception is the one thrown while showing the refusal, not the
                // refusal itself.
                active_prompts().error(screen, std::current_exception(), where);
            } catch (...) {
            }
        }
    } catch (...) {
        try {
            active_prompts().error(screen, std::current_exception(), where);
        } catch (...) {
        }
    }
    return false;
}

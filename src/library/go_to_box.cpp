/*
 * Wires two line edits together through an event filter and a signal handler. A double-click on
 * `serial` clears, shows and focuses `find`; when editing there finishes, the handler hides it
 * again and passes a newly typed number to `open`. The filter belongs to `serial` and the
 * connection to `find`, so each ends with its edit.
 */
#include "library/go_to_box.h"

#include <QEvent>
#include <QLineEdit>

#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"

namespace {

class double_click_filter : public QObject {
public:
    double_click_filter(QLineEdit* find, std::function<bool()> enabled, QObject* parent)
        : QObject(parent), find_(find), enabled_(std::move(enabled)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick || !enabled_()) return QObject::eventFilter(watched, event);
        find_->clear();
        find_->show();
        find_->setFocus();
        return true;
    }

private:
    QLineEdit* find_;
    std::function<bool()> enabled_;
};

}  // namespace

void attach_go_to_box(QLineEdit* serial, QLineEdit* find, std::function<bool()> enabled,
                      std::function<bool(qint64)> open, QString missing) {
    find->setMaxLength(10);
    filter_number_keys(find);
    find->hide();
    serial->installEventFilter(new double_click_filter(find, std::move(enabled), serial));
    QObject::connect(find, &QLineEdit::editingFinished, find, [serial, find, open = std::move(open), missing] {
        // Hiding a focused edit can finish its editing a second time; this test, with the hide
        // ahead of all other work, lets only the first signal act.
        if (find->isHidden()) return;
        find->hide();
        const QString typed = find->text().trimmed();
        if (typed.isEmpty() || typed == serial->text().trimmed()) return;
        QWidget* screen = find->window();
        guarded(screen, find->objectName(), [&] {
            bool whole = false;
            const qint64 number = typed.toLongLong(&whole);
            // `open` is called only for a whole number above zero; 0 goes straight to the notice.
            if (!whole || number <= 0 || !open(number)) active_prompts().notice(screen, missing);
        });
    });
}

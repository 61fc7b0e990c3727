#include "platform/widgets/leave_guard.h"

#include <QTimer>
#include <QWidget>

namespace widgets {

bool leave_guard::run(QWidget* box, std::function<void()> select, const std::function<void()>& accepted) {
    if (running_) return true;
    running_ = true;
    bool ok = true;
    if (check_) {
        try {
            ok = check_();
        } catch (...) {
            ok = true;
        }
    }
    running_ = false;
    if (ok) {
        accepted();
        return true;
    }
    QTimer::singleShot(0, box, [box, select = std::move(select)] {
        box->setFocus(Qt::OtherFocusReason);
        select();
    });
    return false;
}

}  // namespace widgets

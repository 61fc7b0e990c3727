#pragma once

#include <functional>

class QWidget;

namespace widgets {

// The leave check of an input box: a handler that may refuse the text and keep the focus in the
// box. A check that throws lets the user go (a failing check must not trap the user), and a leave
// that starts while the check runs passes.
class leave_guard {
public:
    void set_check(std::function<bool()> check) { check_ = std::move(check); }
    // Runs the check; true when the box may be left, and then `accepted` runs (the box emits its
    // leave signal) unless this leave started inside the check. On a refusal the box takes the
    // focus back, once the pending events have run, and `select` selects its text.
    bool run(QWidget* box, std::function<void()> select, const std::function<void()>& accepted);

private:
    std::function<bool()> check_;
    bool running_ = false;
};

}  // namespace widgets

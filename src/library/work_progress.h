#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QDialog;
class QWidget;

namespace library {

// Thrown out of a long task's progress report once the person has asked it to stop. The
// work runs as one transaction, which the throw rolls back: nothing of a stopped run stays.
class work_cancelled : public std::runtime_error {
public:
    work_cancelled() : std::runtime_error("work cancelled") {}
};

// Progress of a long task (done of total), as the stores report it.
using progress_report = std::function<void(qint64 done, qint64 total)>;

// Runs a long task with its progress window, in this order: the task asks what it asks first
// (its window does not exist yet), its first progress report opens the window (shown once the
// work has run a moment, so that a quick run does not flash it), and the window is closed before
// this returns or throws, so that what the caller then says is never covered. True when the task
// ran to its end, false when the person stopped it from the window. While it runs, the main
// window's timed work leaves the session's connection alone.
bool run_with_progress(QWidget* parent, const QString& label, const std::function<void(const progress_report&)>& work);

// The progress window behind run_with_progress: a small application-modal window over `parent`
// (object name "work_progress") with a bar and a button "انصراف" that stops the work. report()
// gives the store's progress callback: it moves the bar, lets the window repaint and take the
// click, and throws work_cancelled at the first report after the click. finish() closes it.
class work_progress {
public:
    work_progress(QWidget* parent, const QString& label);
    ~work_progress();
    work_progress(const work_progress&) = delete;
    work_progress& operator=(const work_progress&) = delete;

    progress_report report();
    bool cancelled() const { return cancelled_; }
    void finish();

    // How long the work runs before its window is shown.
    static constexpr int show_after_ms = 300;

private:
    void step(qint64 done, qint64 total);
    void open();

    QPointer<QWidget> parent_;
    QString label_;
    QPointer<QDialog> window_;
    QElapsedTimer started_;
    bool cancelled_ = false;
    bool finished_ = false;
};

// While one lives no progress window is on the screen: each message and question of the program
// holds one, so that a question asked in the middle of long work is the active window, on top and
// answerable. The windows it put aside come back when it ends.
class progress_aside {
public:
    progress_aside();
    ~progress_aside();
    progress_aside(const progress_aside&) = delete;
    progress_aside& operator=(const progress_aside&) = delete;

private:
    std::vector<QPointer<QDialog>> hidden_;
};
bool progress_put_aside();

// A long task that reads or writes the session's connection between progress reports, which let
// the event loop run: while one runs, the main window's timed work leaves the connection alone
// (a statement of its own could break into the task's unfinished read).
class session_work_scope {
public:
    session_work_scope();
    ~session_work_scope();
    session_work_scope(const session_work_scope&) = delete;
    session_work_scope& operator=(const session_work_scope&) = delete;
};
bool session_work_running();

}  // namespace library

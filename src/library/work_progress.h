#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QProgressDialog;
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

// The progress of a long task in a small window over `parent`, with a button that stops
// it. report() gives the store's progress callback: it moves the bar, lets the window repaint
// and take the click, and throws work_cancelled at the first report after the click.
class work_progress {
public:
    work_progress(QWidget* parent, const QString& label);
    ~work_progress();
    work_progress(const work_progress&) = delete;
    work_progress& operator=(const work_progress&) = delete;

    progress_report report();
    bool cancelled() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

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

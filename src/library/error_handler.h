#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "library/error_report.h"

// The standard error handler: restores the pointer, keeps the error in `Error.txt` in the program
// folder (in the user's own data folder when the program folder cannot be written) and tells the
// user in the message dialog. It never throws and never asks anything; the
// caller's transaction has already been rolled back (db::transaction does it when the error
// leaves its scope).
void report_error(const error_info& e);
void report_error(const std::exception_ptr& e, const QString& source);
// Inside a catch block: reports the exception being handled.
void report_current_error(const QString& source);

// Runs one user action; any error is reported and never leaves the event handler. Returns true
// when the action ran to its end.
template <class F>
bool run_guarded(const QString& source, F&& action) noexcept {
    try {
        std::forward<F>(action)();
        return true;
    } catch (...) {
        report_current_error(source);
        return false;
    }
}

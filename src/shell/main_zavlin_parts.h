#pragma once

// What the source files of the main window share: the session and its open connection, and the
// guard that runs one action of the window.

#include <QString>
#include <functional>

#include "library/error_handler.h"
#include "library/session_state.h"
#include "platform/db/connection.h"

class shell_prompts;

namespace main_zavlin_parts {

inline session_state& the_session() {
    return current_session();
}

// The session connection when it is open.
inline db::connection* open_connection() {
    db::connection* c = the_session().conn;
    return c && c->handle().isOpen() ? c : nullptr;
}

// Runs one action of the window; an error never leaves the event handler: it goes to the
// standard error handler (or the window's message dialog where that is not built).
inline void guarded(const QString& source, shell_prompts&, const std::function<void()>& action) {
    run_guarded(source, action);
}

inline QString ends_rep(const QString& name) {
    return name.right(3).toUpper();
}
inline bool is_report_window(const QString& name) {
    return ends_rep(name) == QStringLiteral("REP");
}

}  // namespace main_zavlin_parts

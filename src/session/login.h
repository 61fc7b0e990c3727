#pragma once

#include "session/login_service.h"
#include "session/schema_seam.h"

class QWidget;

namespace session {

// The session of the running program: the login context (the session connection and the shared
// lists) and the schema runner the login and the session changes use. The program makes it
// after its application object and ends it before that object, so that the connection closes
// while Qt's SQL drivers are still there. One at a time.
class program_session {
public:
    explicit program_session(schema_runner runner);
    ~program_session();
    program_session(const program_session&) = delete;
    program_session& operator=(const program_session&) = delete;

    login_context& login() { return ctx_; }

private:
    login_context ctx_;
};

// The login context of the program's session; throws std::logic_error when none is running.
login_context& current_login();

// How the login dialog ended: a user logged in, the user cancelled before any refusal, or the
// login failed (an attempt refused and then cancelled, the fifth press, no SERVER.txt).
enum class login_outcome { logged_in, cancelled, failed };

// Runs the login dialog modally on the program's session (current_session()). A program folder
// without SERVER.txt gets a new one for the embedded store and leads into the first run.
// The program folder is current_session().program_folder.
login_outcome run_login(QWidget* parent);

// Registers the session's screens by name (company, carbar, carbar_control, company_change,
// new_daftar, information_riz) with the main window's screen registry. run_login calls it.
void register_session_screens();

}  // namespace session

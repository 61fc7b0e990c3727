/*
 * Holds the one running program session and runs the login dialog on it. The session object
 * publishes itself through a file-level pointer, which current_login reads, so it must exist
 * before run_login is called or a session screen that needs the login context is opened. The
 * screens are registered as factories that look up the session when they are called.
 */
#include "session/login.h"

#include <stdexcept>

#include "library/session_state.h"
#include "library/show_form.h"
#include "session/carbar.h"
#include "session/carbar_control.h"
#include "session/company.h"
#include "session/company_change.h"
#include "session/company_collection.h"
#include "session/information_riz.h"
#include "session/pass_word.h"
#include "library/screen_registry.h"

namespace session {

namespace {
program_session* running = nullptr;
}  // namespace

program_session::program_session(schema_runner runner) {
    // Thrown before anything is changed, so a second session leaves the running one untouched; its
    // destructor does not run either, since its construction never finished.
    if (running) throw std::logic_error("a program session is already running");
    running = this;
    set_schema_runner(std::move(runner));
}

program_session::~program_session() {
    // The shared state keeps a plain pointer to the connection; it must not outlive it.
    session_state& state = current_session();
    // The pointers are compared while the connection is still owned here. A shared state that has
    // since been given some other connection keeps it.
    if (state.conn == ctx_.conn.get()) state.conn = nullptr;
    ctx_.conn.reset();
    set_schema_runner(nullptr);
    running = nullptr;
}

login_context& current_login() {
    if (!running) throw std::logic_error("no program session is running");
    return running->login();
}

void register_session_screens() {
    // Repeated logins call this again; the flag keeps the screens from being registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    register_screen(QStringLiteral("company"), [](QWidget* p) { return new company(current_session(), false, p); });
    register_screen(QStringLiteral("carbar"), [](QWidget* p) { return new carbar(current_session(), false, p); });
    register_screen(QStringLiteral("carbar_control"),
                    [](QWidget* p) { return new carbar_control(current_session(), p); });
    register_screen(QStringLiteral("company_change"),
                    [](QWidget* p) { return new company_change(current_session(), current_login(), p); });
    register_screen(QStringLiteral("new_daftar"),
                    [](QWidget* p) { return new new_daftar(current_session(), current_login(), p); });
    register_screen(QStringLiteral("company_collection"),
                    [](QWidget* p) { return new company_collection(current_session(), p); });
    register_screen(QStringLiteral("information_riz"),
                    [](QWidget* p) { return new information_riz(current_session(), current_login(), p); });
}

login_outcome run_login(QWidget* parent) {
    register_session_screens();
    session_state& state = current_session();
    // Throws std::logic_error through current_login when no program session is running.
    pass_word dialog(state, current_login(), state.program_folder, parent);
    if (!dialog.load()) return login_outcome::failed;
    // Centred both ways on the screen for its width enlarged by the zoom factor.
    set_placement(&dialog, {2});
    show_form(&dialog);
    // Success is asked first, so a refused attempt followed by a good one counts as logged in.
    // Only without a login does an earlier refusal separate failed from cancelled.
    if (dialog.logged_in()) return login_outcome::logged_in;
    return dialog.refused() ? login_outcome::failed : login_outcome::cancelled;
}

}  // namespace session

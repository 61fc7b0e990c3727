#pragma once

class QWidget;

namespace session {

// Runs the login dialog modally on the program's session (current_session()). True when a user
// has logged in; false when the program is to end (cancel, the fifth press, no SERVER.txt).
// The program folder is current_session().program_folder.
bool run_login(QWidget* parent);

// Registers the session's screens by name (company, carbar, carbar_control, company_change,
// new_daftar, information_riz) with the main window's screen registry. run_login calls it.
void register_session_screens();

}  // namespace session

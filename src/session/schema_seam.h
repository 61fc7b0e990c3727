#pragma once

#include <functional>

namespace db {
class connection;
}

namespace session {

// The schema build sequence as the login, the company change and the fiscal-year change run it.
// The schema layer installs its runner here; until it does, nothing is built.
using schema_runner = std::function<void(db::connection&)>;
void set_schema_runner(schema_runner runner);
// Runs the installed sequence, then makes sure the password columns can hold the protected form.
void run_schema_sequence(db::connection& conn);
// Widens carbar.pass_word and carbar_report.pass_word where the server enforces a width.
void widen_password_columns(db::connection& conn);

}  // namespace session

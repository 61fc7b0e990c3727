#pragma once

#include <functional>

namespace db {
class connection;
}

namespace session {

// Who runs the schema build sequence: the login builds a database without `company` and always
// runs the last step; the login runs again, with the company now known, the data corrections
// that concern the active company alone; the company and fiscal-year changes run all the steps.
enum class schema_caller { login, login_company, company_change, year_change };

// What a pass of the sequence tells the session.
struct schema_outcome {
    bool replication_on = false;  // the database takes part in replication
};

// The schema build sequence, handed to the session by the program (the schema layer's runner,
// see schema/session_runner.h) or by a test. The session itself does not know the schema layer.
using schema_runner = std::function<schema_outcome(db::connection&, schema_caller, int active_company)>;
void set_schema_runner(schema_runner runner);
// Runs the installed sequence (nothing when none is installed), then makes sure the password
// columns can hold the protected form.
schema_outcome run_schema_sequence(db::connection& conn, schema_caller who, int active_company = 0);
// Widens carbar.pass_word and carbar_report.pass_word where the server enforces a width.
void widen_password_columns(db::connection& conn);

}  // namespace session

#pragma once

#include <functional>

namespace db {
class connection;
}

namespace session {

// Who runs the schema build sequence: the login builds a database without `company` and always
// runs the last step; the company and fiscal-year changes run all the steps.
enum class schema_caller { login, company_change, year_change };

// The schema build sequence as the login, the company change and the fiscal-year change run it:
// the schema layer's, unless a runner has been installed in its place.
using schema_runner = std::function<void(db::connection&, schema_caller)>;
void set_schema_runner(schema_runner runner);
// Runs the sequence, then makes sure the password columns can hold the protected form.
void run_schema_sequence(db::connection& conn, schema_caller who, int active_company = 0);
// The login step that runs at every login again with the company now known, so that the data
// corrections that concern the active company alone are made for it (once per company).
void run_company_corrections(db::connection& conn, int active_company);
// Widens carbar.pass_word and carbar_report.pass_word where the server enforces a width.
void widen_password_columns(db::connection& conn);

}  // namespace session

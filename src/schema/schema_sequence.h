#pragma once

// The fiscal-year database's schema sequence: the entry point for the login, the company and
// fiscal-year changes, the rebuild button and the update of all databases.
//
//   schema::report r = schema::run_sequence(conn, schema::caller::company_change, progress);
//   schema::report r = schema::run_login_steps(conn, progress);   // the login's own rule
//
// Both throw db::db_error (with a Persian message()) when a statement fails. What was created
// before the failure stays: each table, with its indexes, and each guarded upgrade group is one
// unit of work, so the failed pass can simply run again. Only one client upgrades a database
// at a time; a second one waits for the first and then finds nothing left to do.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class connection;
}

namespace schema {

// Who runs the sequence; the login runs steps 1 to 7 only on a database without `company`.
enum class caller { login, company_change, year_change, rebuild, update_all };

// The eight steps, in the order every caller runs them.
enum class step {
    create_tables_part1 = 1,
    create_tables_part2,
    create_tables_part3,
    create_tables_part4,
    upgrade_schema_part1,
    upgrade_schema_part2,
    upgrade_schema_part3,
    upgrade_schema_always,
};

QString step_name(step s);

// Progress of a pass: called before each step and as tables are checked. `done` of `total`
// units of work; `what` names the step (its operation name).
using progress_fn = std::function<void(const QString& what, int done, int total)>;

// What a pass did. A pass over an up-to-date database leaves everything empty.
struct report {
    QStringList steps_run;        // operation names of the steps that ran, in order
    QStringList created_tables;   // lower-case table names
    QStringList created_indexes;  // "table.index" (unique rules as well)
    // "table.rule": unique rules not made because the table holds rows that break them; the
    // database works on without them and every pass tries again.
    QStringList held_back;
    QStringList added_columns;    // "table.column"
    QStringList repaired;         // tables rebuilt or dropped for an outdated layout
    QStringList statements;       // data migrations and seed rows that changed something
    int seed_rows = 0;
    // The login only: the database takes part in replication (the session's replication flag)
    // and the tables that joined its publication in this pass.
    bool replication_on = false;
    QStringList published_tables;

    bool changed() const {
        return !created_tables.isEmpty() || !created_indexes.isEmpty() || !added_columns.isEmpty() ||
               !repaired.isEmpty() || !statements.isEmpty() || seed_rows > 0 || !published_tables.isEmpty();
    }
    void merge(const report& other);
};

// Runs the steps that `who` runs: every caller but the login runs all eight; the login runs
// steps 1 to 7 only when the database has no `company` table, and step 8 always, and then, on a
// database that takes part in replication, adds the tables not yet published.
// `active_company` is the session's company: the few data corrections that concern the active
// company only are made for it (once); 0 leaves them for a later pass that knows the company.
report run_sequence(db::connection& c, caller who, const progress_fn& progress = {}, int active_company = 0);

// The login's rule (same as run_sequence(c, caller::login, progress, active_company)).
report run_login_steps(db::connection& c, const progress_fn& progress = {}, int active_company = 0);

// Runs the given steps in order (the tests and the benchmarks use it).
report run_steps(db::connection& c, const std::vector<step>& steps, const progress_fn& progress = {},
                 int active_company = 0);

// True when the login would run the creation steps (no `company` table or view of that name).
bool needs_full_build(db::connection& c);

}  // namespace schema

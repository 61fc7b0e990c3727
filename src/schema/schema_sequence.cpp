/*
 * Entry points that build a fresh sequence_runner for each call, so no catalogue snapshot or
 * report carries over between passes; the runner takes the upgrade lock and picks the steps, and
 * merge() combines the reports of separate passes.
 */
#include "schema/schema_sequence.h"

#include "platform/db/connection.h"
#include "schema/sequence_runner.h"

namespace schema {

QString step_name(step s) {
    switch (s) {
        case step::create_tables_part1:
            return QStringLiteral("create_tables_part1");
        case step::create_tables_part2:
            return QStringLiteral("create_tables_part2");
        case step::create_tables_part3:
            return QStringLiteral("create_tables_part3");
        case step::create_tables_part4:
            return QStringLiteral("create_tables_part4");
        case step::upgrade_schema_part1:
            return QStringLiteral("upgrade_schema_part1");
        case step::upgrade_schema_part2:
            return QStringLiteral("upgrade_schema_part2");
        case step::upgrade_schema_part3:
            return QStringLiteral("upgrade_schema_part3");
        case step::upgrade_schema_always:
            return QStringLiteral("upgrade_schema_always");
    }
    return {};
}

// Lists are appended without removing duplicates, so a step that ran in both passes is listed
// twice; seed rows of 2 and 3 give 5.
void report::merge(const report& o) {
    steps_run << o.steps_run;
    created_tables << o.created_tables;
    created_indexes << o.created_indexes;
    held_back << o.held_back;
    added_columns << o.added_columns;
    repaired << o.repaired;
    statements << o.statements;
    seed_rows += o.seed_rows;
    replication_on = replication_on || o.replication_on;
    published_tables << o.published_tables;
}

report run_sequence(db::connection& c, caller who, const progress_fn& progress, int active_company) {
    return sequence_runner(c, progress, active_company).run(who);
}

report run_login_steps(db::connection& c, const progress_fn& progress, int active_company) {
    return run_sequence(c, caller::login, progress, active_company);
}

// A list of eight steps makes the runner fold upgrades into its CREATE statements; replication
// publishing is not done on this path.
report run_steps(db::connection& c, const std::vector<step>& steps, const progress_fn& progress, int active_company) {
    return sequence_runner(c, progress, active_company).run(steps);
}

// Only a forecast, taken without the upgrade lock: the login pass decides again from the catalogue
// it reads under that lock.
bool needs_full_build(db::connection& c) {
    return !c.sql().relations(c).contains(QStringLiteral("company"));
}

}  // namespace schema

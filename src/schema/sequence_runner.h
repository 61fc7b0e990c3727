#pragma once

// Runs steps of the schema sequence on one connection under the upgrader lock, with one
// catalogue read per pass. Each table with its indexes (and each repair) is one unit of work:
// it is created whole or not at all, so a failed pass leaves nothing half-built and simply runs
// again.

#include <QSet>

#include "platform/db/db_error.h"
#include "schema/catalogue_snapshot.h"
#include "schema/ddl_builder.h"
#include "schema/layout_planner.h"
#include "schema/schema_sequence.h"
#include "schema/upgrade_declaration.h"

namespace schema {

class sequence_runner {
public:
    sequence_runner(db::connection& c, const progress_fn& progress, int active_company = 0);

    // Takes the lock, reads the catalogue and runs the steps; the login's rule when `who` is
    // caller::login.
    report run(caller who);
    report run(const std::vector<step>& steps);

private:
    void read_catalogue();
    const ddl_builder& ddl();
    report run_locked(const std::vector<step>& steps);
    void run_create_step(int n);
    void ensure_table(const table_decl& t);
    void create_table_unit(const table_decl& t);
    void rebuild_table_unit(const table_decl& t);
    void rebuild_table(const table_decl& t);
    void create_table_now(const table_decl& t);
    void run_upgrade_step(int n);
    void ensure_history();
    bool guard_holds(const upgrade_group& g);
    void run_group(const upgrade_group& g);
    void apply(const upgrade_op& op);
    void apply_op(const upgrade_op& op);
    void make_unique_rule(const upgrade_op& op);
    void alter_column(const QString& table, const column_decl& to, bool drop_default = false);
    void sqlite_retype(const QString& table, const column_decl& to, bool drop_default);
    void refuse_cut_texts(const QString& table, const column_decl& to);
    QString expand(const QString& sql) const;
    QString zero_of(const column_decl& to) const;
    void add_column_unit(const table_decl& t, const column_decl& c);
    void tick();
    int units_of(const std::vector<step>& steps) const;
    [[noreturn]] void fail(const QString& table, const db::db_error& e);

    db::connection& c_;
    progress_fn progress_;
    ddl_builder ddl_;
    catalogue_snapshot cat_;
    bool collation_known_ = false;
    report report_;
    QString current_step_;
    layout_planner planner_;
    int company_ = 0;
    bool history_read_ = false;
    QSet<QString> history_;  // "fix|company" of the data corrections already made
    int done_ = 0;
    int total_ = 0;
};

}  // namespace schema

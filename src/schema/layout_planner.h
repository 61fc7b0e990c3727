#pragma once

// Plans the final layout of the tables that a full pass creates. A table created in this pass
// is empty, so the upgrade groups that touch only such tables have a known outcome: their data
// statements change no row, and their column additions, type changes, renames and drops can be
// folded into the CREATE statement. Building those tables in their final layout at once gives
// the same tables as running every group one by one (SQLite rereads its whole schema after each
// ALTER TABLE, so a new database would otherwise take seconds); the groups so folded in are
// skipped when the upgrade steps run. Groups that touch an existing table, copy a table, insert
// rows or make a data correction are left to run as usual.

#include <QHash>
#include <QSet>
#include <QString>

#include "schema/table_declaration.h"
#include "schema/upgrade_declaration.h"

namespace schema {

class layout_planner {
public:
    // `absent`: lower-case names of the tables that the pass will create (those of the create
    // steps and the empty copies that the upgrade steps make).
    void plan(const QSet<QString>& absent);

    // The final layout of a table the pass creates, or nullptr when it has no plan.
    const table_decl* planned(const QString& table) const;
    // True when the group's effect is already part of a planned layout.
    bool folded(const upgrade_group* g) const { return folded_.contains(g); }

private:
    bool applies(const upgrade_group& g) const;
    bool guard_holds(const upgrade_group& g) const;
    void apply(const upgrade_group& g);

    QHash<QString, table_decl> tables_;
    QSet<const upgrade_group*> folded_;
};

}  // namespace schema

#pragma once

// The column-upgrade steps and the step run at every login, declared as data in
// `tables/upgrade*.upgrades`: guarded groups of column additions, type changes, renames and
// data migrations (SQL valid on both dialects). Each group runs whole or not at all.
//
//   group TABLE [when GUARD]          a guarded group (default guard: its first added column is
//                                     missing from its table)
//   fix NAME [per_company] [each_pass] [postgres|sqlite] [on TABLE when GUARD]
//                                     a data correction, run once per database (per company) and
//                                     recorded in schema_history; `each_pass`: run at every pass
//                                     of its step and recorded nowhere (a correction that changes
//                                     only the rows it finds wrong, for rows that other programs
//                                     of the suite may store wrong again); `postgres`: on PostgreSQL only
//                                     (a statement the embedded store has no counterpart of);
//                                     `sqlite`: on the embedded store only
//   GUARD: COL missing | COL present | COL type T[,T...] | COL type_not T | COL length N |
//          COL length_not N | COL precision N | COL numeric_precision A-B | table missing | always
//          (types as the guards see them: tinyint int bigint numeric money varchar char ...)
//   operations (indented):
//     add [TABLE.]COL TYPE null|not null [default LITERAL]
//     alter [TABLE.]COL TYPE null|not null [default LITERAL | no default]
//                                               (without a default the column keeps its own,
//                                                unless text becomes a number or the reverse;
//                                                `no default`: its default is removed)
//     drop [TABLE.]COL
//     rename [TABLE.]OLD NEW
//     create TABLE                              (a declared table, with its indexes)
//     copy TABLE from SOURCE                    (an empty table with SOURCE's columns)
//     replace TABLE                             (rebuilt in its declared layout, rows kept)
//     drop_index TABLE.NAME | create_index TABLE.NAME (COL, ...)
//     unique TABLE.NAME (COL, ...)              (no two rows with the same values; held back, and
//                                                said so, while the table holds such rows)
//     sql STATEMENT                             ({company}: the active company; {rowid}: the
//                                                dialect's row identity)

#include <QString>
#include <QStringList>
#include <vector>

#include "schema/table_declaration.h"

namespace schema {

struct upgrade_guard {
    enum class kind {
        first_missing,
        missing,
        present,
        type,
        type_not,
        length,
        length_not,
        precision,
        numeric_precision,
        table_missing,
        always
    };
    kind k = kind::first_missing;
    QString column;
    QString value;
};

struct upgrade_op {
    enum class kind { add, alter, drop, rename, create, copy, replace, drop_index, create_index, unique, sql };
    kind k = kind::sql;
    QString table;        // lower case
    column_decl column;   // add, alter
    bool drop_default = false;  // alter: the column's own default is removed
    QString name;         // drop, rename (old), index name, copy source
    QString new_name;     // rename
    QStringList columns;  // create_index, unique
    QString text;         // sql
};

struct upgrade_group {
    QString table;
    upgrade_guard guard;
    std::vector<upgrade_op> ops;
    QString fix_name;  // a data correction when not empty
    bool per_company = false;
    bool each_pass = false;  // a correction run at every pass, not recorded
    bool postgres_only = false;
    bool sqlite_only = false;
    QString source;
    int line = 0;
};

std::vector<upgrade_group> parse_upgrades(const QString& text, const QString& source);

// The groups of upgrade step 1, 2, 3 or the login step (8), read once from the resources.
const std::vector<upgrade_group>& upgrade_groups(int step);

// A declared table of any step, including the tables that only the login step creates.
// `login_shape`: a table that the login step creates in a shape of its own (when it finds the
// table missing) is answered in that shape rather than the creation steps' one.
const table_decl* find_declared_table(const QString& name, bool login_shape = false);

}  // namespace schema

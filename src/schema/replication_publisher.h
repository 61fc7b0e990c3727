#pragma once

// Replication publishing. A PostgreSQL fiscal-year database that its administrator has set up for
// logical replication has a publication; every table that the schema sequence adds later must
// join it, or the subscribers would miss it. The embedded store has no replication: nothing to do.

#include <QString>
#include <QStringList>

namespace db {
class connection;
}

namespace schema {

// True when the database takes part in replication (it has a publication).
bool replication_published(db::connection& c);

// Gives a PostgreSQL table the row identity column `rowguid` (uuid, not null, a new identifier by
// default) as its primary key; `table` as the catalogue spells it. The caller has found that it
// has neither.
void add_row_identifier(db::connection& c, const QString& table);

// Adds each table of the database that is not yet in the publication (the first by name). A table
// with neither a primary key nor a `rowguid` column gains the `rowguid` key first; one that has a
// `rowguid` column but no primary key gets a full replica identity instead, since its updates and
// deletes would otherwise be refused once it is published. Returns the tables added, in name
// order. Safe to run again: a second run adds none.
QStringList publish_tables_for_replication(db::connection& c);

}  // namespace schema

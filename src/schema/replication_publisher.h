#pragma once

// Replication publishing. A PostgreSQL fiscal-year database that its administrator has set up for
// logical replication has a publication; every table that the schema sequence adds later must
// join it, or the subscribers would miss it. The embedded store has no replication: nothing to do.

#include <QStringList>

namespace db {
class connection;
}

namespace schema {

// True when the database takes part in replication (it has a publication).
bool replication_published(db::connection& c);

// Adds each table of the database that is not yet in the publication (the first by name) and
// gives a table without a primary key a full replica identity, so that its updates and deletes
// replicate. Returns the tables added, in name order. Safe to run again: a second run adds none.
QStringList publish_tables_for_replication(db::connection& c);

}  // namespace schema

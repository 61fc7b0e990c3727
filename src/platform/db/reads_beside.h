#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

using reads = std::vector<std::pair<QString, binds>>;

// Two lists of reads of a year's documents at once (PostgreSQL): `here` on `c` itself, as
// query_all() reads them, and `beside` on a second connection to the same database, opened for
// them in a thread of its own and closed after them. The server runs a connection's statements
// one after another, each on a few cores; a report whose reads take a few tenths of a second
// each then waits for their sum rather than for the longest. Answers the rows of `here`, then
// those of `beside`, each remembering `c` as its source. Every read runs with the settings of
// parallel_read (on both connections; those of `c` are put back after). Every read of both
// lists sees the database as committed when the call began: one snapshot, taken in a read-only
// transaction of `c` and shared with the second connection.
// Inside a transaction (whose uncommitted writes only `c` sees), on SQLite and when the server
// refuses the second connection (one past its limit), every read runs on `c`, `here` first. A
// failing read of either list throws, that of `here` first, once both lists ended.
// Each row is made with `room` for values added after it, as query_all() makes it.
std::vector<row_set> query_beside(connection& c, const reads& here, const reads& beside, int room = 0);

}  // namespace db

#pragma once

#include <QString>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

// A read of a whole list in the order of one of its indexes (the item list by name), which
// PostgreSQL reads through that index instead of sorting it.
//
// PostgreSQL's planner prices each visit of a table row behind an index entry as a page read
// from disk, and a comparison of two texts as cheaply as one of two numbers. For a list of a
// whole table whose index order is not its order on disk it therefore scans the table and sorts
// it, though its pages are in memory and each comparison of the sort goes through the
// database's language collation: three times as long as reading the rows in the index's order.
// While this read runs, the sort is priced out (the connection's own setting is put back in the
// same round trip); where no index gives the order, the server still sorts. The index keeps its
// entries in the order of the column's collation, so the rows come in the order the sort gives;
// only rows whose ordering values are equal may come in another order, which neither promises.
// SQLite already reads such a list through the index: nothing changes there.
row_set query_in_index_order(connection& c, const QString& sql, const binds& values = {});

}  // namespace db

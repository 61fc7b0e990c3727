#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

using reads = std::vector<std::pair<QString, binds>>;

// Several lists of reads of a year's documents at once (PostgreSQL): the first on `c` itself, as
// query_all() reads them, and each other one on a connection of its own to the same database, in
// a thread of its own, kept open for the session's next reads beside (kept_readers.h). The server
// runs a connection's statements one after another, each on a few cores; a report whose reads
// take a few tenths of a second each then waits for the longest list rather than for their sum.
// Answers the rows of every list, in the order of the lists and of their reads, each remembering
// `c` as its source. Every read runs with the settings of parallel_read (on every connection;
// those of `c` are put back after). Every read of every list sees the database as committed when
// the call began: one snapshot, taken in a read-only transaction of `c` and shared with the other
// connections.
// Inside a transaction (whose uncommitted writes only `c` sees), on SQLite and with fewer than
// two lists that hold reads, every read runs on `c`, in order. The lists of a connection the
// server refuses (one past its limit) are read on `c` after its own. A failing read throws, that
// of the earliest list first, once every list ended.
// Each row is made with `room` for values added after it, as query_all() makes it.
std::vector<row_set> query_beside(connection& c, const std::vector<reads>& lists, int room = 0);

// The same, and `each` is called with the index of each list and its rows once they are read, on
// the thread that read them, while the other lists may still be read: a caller that turns a long
// list into figures of its own does so beside the others and may take the rows, leaving the list
// empty in the answer. Calls for different lists may run at the same time (each must touch what
// is its list's own); a list that was not read is never handed on. A call that throws fails its
// list as a failing read does. Where every read runs on `c`, `each` is called there, in order.
using list_read = std::function<void(size_t list, std::vector<row_set>& rows)>;
std::vector<row_set> query_beside(connection& c, const std::vector<reads>& lists, const list_read& each, int room = 0);

// The same sharing of one snapshot among connections of their own, for `lists` lists that the
// caller reads itself (rows it takes as the server wrote them, pg_rows): `read(on, list)` is
// called once for each list, 0 to lists - 1, with the connection to read it on, in that
// connection's thread, while the other lists may still be read (each call must touch what is its
// list's own). The connections, their snapshot and settings, the lists read on `c` and the
// failures are those of query_beside(); where it reads every list on `c`, `read` is called on `c`
// for each list in order.
void read_beside(connection& c, size_t lists, const std::function<void(connection& on, size_t list)>& read);

// Whether a connection of its own to the database of `c`, opened with its parameters, reads what
// `c` reads: not inside a transaction, whose writes only `c` sees, nor for an SQLite database
// without a file.
bool readable_beside(connection& c);

// The bounds of `parts` ranges of one width of the serials `first` to `last`, for lists that each
// read one range: `parts` + 1 of them, range k holding the serials above bound k up to bound
// k + 1. The first bound is below any serial and the last above any, so that a document saved
// after `first` and `last` were read falls in one of the ranges too.
std::vector<qint64> serial_bounds(qint64 first, qint64 last, int parts);

// Two lists: `here` on `c`, `beside` on a second connection.
std::vector<row_set> query_beside(connection& c, const reads& here, const reads& beside, int room = 0);

}  // namespace db

#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/db/connection.h"

namespace db {

class streamed_row;

// How many parts each_row_in_slices hands out unless told otherwise: the `slice` numbers it
// passes are below this.
inline constexpr int read_slices = 4;
// The parts of a read of a year's lines joined to their documents, summed or gathered per code
// while they are stepped through: each part still took some three tenths of a second in four.
inline constexpr int year_slices = 8;

// A read over a year's lines in parts at once (SQLite): connection::each_row over `slices`
// consecutive ranges of the row numbers of `table`, read as `alias` in `sql`, each range on a
// read-only handle of its own to the same file (kept for the session's next read in parts, see
// kept_readers.h) and in a thread of its own. SQLite steps through a statement on one core only,
// and a year's lines take it most of a second.
//
// `sql` ends with its WHERE conditions (no grouping or order): the range is added as one more.
// `each(slice, row)` runs in the slice's own thread, at the same time as the other slices: it
// must only touch what is that slice's own (the caller merges the slices' results after the
// call). Every part reads the same committed state of the file: when another client commits while
// the parts begin their reads, they begin again. Inside an open transaction (whose uncommitted
// writes only this connection sees), on PostgreSQL or for a database without a file, the whole
// read runs on the connection itself as slice 0, as it does for fewer than two slices. A failure
// throws as each_row does.
void each_row_in_slices(connection& c, const QString& sql, const binds& values, const QString& table,
                        const QString& alias, const std::function<void(int slice, const streamed_row&)>& each,
                        int slices = read_slices);

// A read stepped through whole beside the slices: `each(row)` runs in a thread of its own, at the
// same time as the slices and the other reads beside them.
struct read_beside_slices {
    QString sql;
    binds values;
    std::function<void(const streamed_row&)> each;
};

// The same, and each of `beside` read whole on a read-only handle of its own, in the same
// committed state of the file as the slices. Where the slices' read runs on the connection
// itself, so do these, one after another after it.
void each_row_in_slices(connection& c, const QString& sql, const binds& values, const QString& table,
                        const QString& alias, const std::function<void(int slice, const streamed_row&)>& each,
                        int slices, const std::vector<read_beside_slices>& beside);

// Each of `reads` stepped through whole at once, each on a read-only handle of its own and in a
// thread of its own, in one committed state of the file, as the reads beside the slices are.
// Inside an open transaction, on PostgreSQL, for a database without a file or for fewer than two
// reads, they run on the connection itself, one after another.
void each_row_at_once(connection& c, const std::vector<read_beside_slices>& reads);

}  // namespace db

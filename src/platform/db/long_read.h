#pragma once

#include "platform/db/connection.h"
#include "platform/db/dialect.h"

namespace db {

// How a connection's back-end reads a long read (most of a year's rows) in parts at once.
enum class long_read_way {
    // Slices of a table's row numbers, each stepped through on a read-only handle of its own to
    // the same file, in a thread of its own (each_row_in_slices): the embedded file.
    slices,
    // Ranges of a whole-number key (the documents' serials), each read on a connection of its
    // own beside the session's, all in one snapshot (read_beside, query_beside), rows handed as
    // the server wrote them: the server.
    ranges,
};

inline long_read_way long_read_way_of(const connection& c) {
    return c.sql().reads_on_server() ? long_read_way::ranges : long_read_way::slices;
}

}  // namespace db

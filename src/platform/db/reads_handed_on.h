#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace db {

// The reads of connection::query_all(), each handed to `each` as soon as it is read, in order,
// before the reads after it are handed on: on PostgreSQL the server is asked to send each read's
// rows once it has them, so that the caller works on them while the server runs the reads after
// it. A call that throws stops the calls; its exception comes out once every read has run (a
// failing read's error first).
std::vector<row_set> query_all_handed_on(connection& c, const std::vector<std::pair<QString, binds>>& reads,
                                         const read_handler& each, int room = 0);

}  // namespace db

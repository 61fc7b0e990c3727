#pragma once

#include <QtGlobal>
#include <functional>

namespace db {

// Runs `work(from, to)` over the items [0, count), split into consecutive parts of at least
// `least` items each, on a few threads at once (the caller's among them): for the work on every
// row of a large result (converting a statement's values, building a report's rows), whose rows
// do not depend on each other. A count too small for two parts runs on the caller's thread
// alone. Returns when every part is done; when a part throws, the first exception is thrown
// again here after the others have ended. `work` must only read what the parts share and write
// to its own items.
void in_row_parts(qsizetype count, qsizetype least, const std::function<void(qsizetype from, qsizetype to)>& work);

// The number of items a part needs for the work on rows of `columns` values each to be worth a
// thread of its own.
qsizetype rows_per_part(qsizetype columns);

}  // namespace db

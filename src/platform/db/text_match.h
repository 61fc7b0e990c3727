#pragma once

#include <QString>

#include "platform/db/dialect.h"

namespace db {

// The pattern match that takes Latin letters in either case on both back-ends, as SQLite's LIKE
// does ("bolt" finds "Bolt"): ILIKE on PostgreSQL, whose LIKE tells them apart.
inline QString like_any_case(const dialect& d) {
    return d.kind() == backend::postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

}  // namespace db

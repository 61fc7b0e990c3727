#pragma once

#include <QString>
#include <optional>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace session {

// The rows of the audit table whose date (the first ten characters of `datetime`) lies between
// two Solar Hijri dates, of every company, optionally of one user, oldest first.
db::row_set carbar_control_rows(db::connection& conn, const QString& from_date, const QString& to_date,
                                std::optional<int> user_serial);
// The users of a company for the viewer's user list: serial and name, each once.
db::row_set company_users(db::connection& conn, int company);

}  // namespace session

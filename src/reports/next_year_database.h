#pragma once

#include <optional>

#include "platform/db/connection.h"

struct session_state;

namespace reports {

// The next fiscal year's database on the session's server ("account" followed by the session's
// fiscal year plus one, any letter case); nullopt when the server has none.
std::optional<db::connection_params> next_year_database(const session_state& s);

// The message shown when it is missing: " سال مالي " + the year + " وجود ندارد ".
QString missing_year_text(const session_state& s);

}  // namespace reports

#pragma once

#include <optional>

#include "platform/db/connection.h"

class QWidget;
struct session_state;

namespace reports {

// The next fiscal year's database on the session's server ("account" followed by the session's
// fiscal year plus one, any letter case); nullopt when the server has none.
std::optional<db::connection_params> next_year_database(const session_state& s);

// The message shown when it is missing: " سال مالي " + the year + " وجود ندارد ".
QString missing_year_text(const session_state& s);

// For a calculation that reads the next fiscal year too when `asked`: its database into `next`.
// When the server has none, the message is shown on `screen` and false returned (the
// calculation does not start). Not asked: true, with `next` empty.
bool next_year_if_asked(QWidget* screen, const session_state& s, bool asked, std::optional<db::connection_params>& next);

}  // namespace reports

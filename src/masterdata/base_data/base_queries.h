#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// Row sets of the sales and purchase base data that screens read: the activity logs, the users
// of a company, the shared centre and project pick lists. Every condition is built from fixed
// fragments with bound values.
namespace masterdata::base_data {

enum class log_side { sale, kharid };

// The distinct users (`serial`, `name`) of the company, by name.
db::row_set company_users(db::connection& c, int company);

// The log rows of the company whose date (the first ten characters of `datetime`) lies between
// the two Solar Hijri dates, both included, of one user when `user_serial` is given, in time
// order; every column of the log.
db::row_set activity_log(db::connection& c, log_side side, int company, const QString& from, const QString& to,
                         std::optional<int> user_serial = std::nullopt);

// The shared pick list of centres (`center_name`, `center_code`) or projects, by name: only the
// active ones when the company's settings row asks for it.
db::row_set cost_pick_list(db::connection& c, bool projects, int company);

}  // namespace masterdata::base_data

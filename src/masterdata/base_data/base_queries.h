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

// The company's ledger accounts (level 4) by `number`: `number`, `name` and `taf_ok` shown as
// "بله" for an account that takes detail accounts and "خير" otherwise.
db::row_set ledger_account_list(db::connection& c, int company);
// The company's detail accounts (level 5) by `number`: `number`, `name`.
db::row_set detail_account_list(db::connection& c, int company);

// The company's addition and deduction kinds marked as value-added tax (`serial`, `name`), by
// `serial`.
db::row_set tax_kind_list(db::connection& c, int company);

// The name of the company's centre of that code; empty when there is none.
QString center_name_of(db::connection& c, int company, const QString& code);

}  // namespace masterdata::base_data

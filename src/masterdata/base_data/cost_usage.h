#pragma once

#include <optional>
#include <vector>

#include "masterdata/base_data/cost_side.h"
#include "masterdata/usage_check.h"

namespace db {
class connection;
}

// The usage check of cost centres and projects (`chk_exist` of their screens): the tables that
// refer to a code, in a fixed order, and the message that names the first use.
namespace masterdata::base_data {

std::vector<usage_lookup> cost_usage_lookups(db::connection& c, const cost_side& side);

// The first use of `code` (trimmed) in the company's data, or nullopt when it is free.
std::optional<usage_hit> find_cost_use(db::connection& c, const cost_side& side, const QString& code, int company);

}  // namespace masterdata::base_data

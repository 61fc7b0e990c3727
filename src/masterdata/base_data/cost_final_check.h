#pragma once

#include <QString>
#include <optional>

#include "masterdata/base_data/cost_side.h"

namespace db {
class connection;
}

namespace masterdata::base_data {

// The final-documents check before a change of code or name: the message naming the first
// final (or approved) document of the company that uses the code, or nullopt when none does.
std::optional<QString> find_final_use(db::connection& c, const cost_side& side, const QString& code, int company);

}  // namespace masterdata::base_data

#pragma once

#include "library/rights_guard.h"
#include "masterdata/base_data/cost_side.h"

namespace db {
class connection;
}

namespace masterdata::base_data {

// The centre (project) settings row of a company: whether the shared pick list leaves out the
// inactive centres (projects).
class cost_setup_store {
public:
    cost_setup_store(db::connection& c, const cost_side& side, int company, rights_guard rights = {})
        : c_(c), side_(side), company_(company), rights_(std::move(rights)) {}

    // The `active` setting; a company without a row is given one with the defaults first.
    bool only_active();
    // Needs the right of the settings screen (`MENU_AMKAN_CENTER_SETUP`, `MENU_AMKAN_PROJEH_SETUP`).
    void save(bool only_active);

private:
    db::connection& c_;
    const cost_side& side_;
    int company_;
    rights_guard rights_;
};

}  // namespace masterdata::base_data

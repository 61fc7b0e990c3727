#pragma once

#include "library/session_state.h"
#include "masterdata/base_data/base_queries.h"
#include "platform/db/row_set.h"
#include "platform/report/report_page.h"

// The printed activity logs `SALE_CARBAR_CONTROL_REP` and `kharid_CARBAR_CONTROL_REP`: the rows
// the log screen shows, in its order, one line each with a running row number, the time, the
// user, the action and the description, under the screen's dates and user.
namespace masterdata::base_data {

struct activity_log_print {
    db::row_set rows;  // columns `datetime`, `name`, `amal`, `attach`
    QString from, to, user;
};

struct printed_activity_log {
    report::report_document document;
    QString message;  // Persian notice when the user's edited layout could not be read
};

QString activity_log_layout(log_side side);

printed_activity_log print_activity_log(log_side side, const activity_log_print& what, const session_state& s);

}  // namespace masterdata::base_data

#pragma once

// Small helpers shared by the schema area's screens: the session's audit identity and the
// administration right that the maintenance actions check inside themselves.

#include "schema/maintenance_store.h"

namespace schema {

// The session's user, company and the server's Solar Hijri date-time, for an audit row.
audit_info session_audit();

// True when the session's user holds an administration right (user definition or updates);
// otherwise tells the user so and returns false.
bool check_admin_right();

}  // namespace schema

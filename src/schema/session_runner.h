#pragma once

#include "session/schema_seam.h"

namespace schema {

// The schema layer's build and upgrade sequence in the session's terms. The program hands it to
// the session (session::set_schema_runner) at start; the session's own code never calls the
// schema layer.
session::schema_runner session_runner();

}  // namespace schema

#pragma once

#include "session/schema_seam.h"

namespace session {

// The schema layer's build and upgrade sequence in the session's terms. The program hands it to
// the session (set_schema_runner) at start; the session's own code never calls the schema layer.
schema_runner schema_layer_runner();

}  // namespace session

#pragma once

// The refusal of the master-data checks and stores is the library's refusal (library/refusal.h):
// a Persian message and the control to focus; nothing was written.

#include "library/refusal.h"

namespace masterdata {

using master_refusal = ::refusal;

}  // namespace masterdata

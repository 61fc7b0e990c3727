#pragma once

// The master-data tests use the library's scripted prompts under their own namespace.
#include "library/scripted_prompts.h"

namespace masterdata_test {
using ::scripted_prompts;
}  // namespace masterdata_test

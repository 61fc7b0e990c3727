#pragma once

// The screen registry lives in the library; this header stays for the areas that include it
// from here.
#include "library/screen_registry.h"

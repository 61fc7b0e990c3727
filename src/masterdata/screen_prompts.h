#pragma once

// The master-data screens use the library's prompts (library/user_prompts.h); these names stay
// so that the screens and their tests keep compiling.

#include "library/user_prompts.h"

namespace masterdata {

using screen_prompts = ::user_prompts;

screen_prompts& prompts();
// Replaces the prompts of every screen (nullptr restores the default).
void set_screen_prompts(screen_prompts* p);

}  // namespace masterdata

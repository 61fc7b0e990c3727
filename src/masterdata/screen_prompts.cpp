/*
 * Passes both calls on to the library, which holds the active prompts.
 */
#include "masterdata/screen_prompts.h"

namespace masterdata {

screen_prompts& prompts() {
    return active_prompts();
}
void set_screen_prompts(screen_prompts* p) {
    set_active_prompts(p);
}

}  // namespace masterdata

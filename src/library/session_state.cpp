/*
 * Holds the session state, built on first call and shared afterwards.
 */
#include "library/session_state.h"

session_state& current_session() {
    static session_state state;
    return state;
}

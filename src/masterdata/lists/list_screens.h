#pragma once

// Registers every list editor with the main window's screen registry under its screen name
// (the generic editor's members, `list_in_out` and `list_dollar_change`). Call once at start.
namespace masterdata::lists {
void register_list_screens();
}

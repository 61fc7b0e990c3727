#pragma once

namespace session::transfer {

// Registers the three transfer screens (`new_year`, `new_year_company`, `new_server`) with the
// main window's screen registry.
void register_transfer_screens();

}  // namespace session::transfer

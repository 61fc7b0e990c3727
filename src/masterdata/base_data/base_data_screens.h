#pragma once

// Registers the screens of cost centres, projects and the sales and purchase base data with
// the main window's screen registry under their screen names. Call once at start.
namespace masterdata::base_data {
void register_base_data_screens();
}

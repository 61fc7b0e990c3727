#pragma once

// Registers every area's screens and printed layouts with the main window's registries. Called
// once at start, before the main window opens any screen; calling it from here also keeps the
// linker from dropping the areas' registration code out of their static libraries.
void register_all_screens();

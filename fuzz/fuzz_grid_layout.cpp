// The grid-layout files (.grd) kept per screen and user.
#include "fuzz_support.h"
#include "platform/widgets/grid_layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    widgets::grid_layout layout;
    (void)widgets::grid_layout_file::parse(fuzz::bytes(data, size), layout);
    return 0;
}

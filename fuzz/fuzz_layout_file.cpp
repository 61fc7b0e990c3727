// The printed-layout files (.rpx) a user may edit and put in the print-layout folder.
#include "fuzz_support.h"
#include "platform/report/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    try {
        (void)report::read_layout(fuzz::bytes(data, size));
    } catch (const report::layout_error&) {
    }
    return 0;
}

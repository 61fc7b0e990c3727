// Amounts in words over the whole 64-bit range.
#include <cstring>

#include "fuzz_support.h"
#include "library/amount_words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qint64 v = 0;
    std::memcpy(&v, data, size < sizeof v ? size : sizeof v);
    (void)amount_in_words(v);
    (void)hundreds_in_words(static_cast<int>(v));
    return 0;
}

// The package-code reader (GS1 element strings, GTINs, HIBC codes), as raw bytes and as typed text;
// every reading it returns must point inside the code and a failed one must have its message.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "stock/barcode/barcode_parser.h"

namespace {

void inside(std::string_view field, std::string_view code) {
    if (field.empty()) return;
    if (field.data() < code.data() || field.data() + field.size() > code.data() + code.size()) std::abort();
}

void check(const stock::barcode::reading& r, std::string_view code) {
    using namespace stock::barcode;
    if (!r.ok()) {
        if (fault_message(r).isEmpty()) std::abort();
        return;
    }
    for (std::string_view f : {r.gtin, r.sscc, r.lot, r.serial, r.labeler, r.product}) inside(f, code);
    for (int i = 0; i < r.element_count; ++i) inside(r.elements[i].data, code);
    if (r.kind == code_kind::gtin && !gs1_check_digit_ok(r.gtin)) std::abort();
    for (const code_date& d : {r.expiry, r.production, r.best_before})
        if (d.present() && (d.month < 1 || d.month > 12 || d.day < 0 || d.day > 31)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string code(reinterpret_cast<const char*>(data), size);
    check(stock::barcode::parse(std::string_view(code), 2026), code);
    std::string bytes;
    const stock::barcode::reading typed = stock::barcode::parse(fuzz::text(data, size), 2026, bytes);
    check(typed, bytes);
    return 0;
}

// The strict readers of typed amounts, quantities and rates, the master-data screens' number
// fields and the layout engine's reader of field values.
#include "fuzz_support.h"
#include "masterdata/stock_part_record.h"
#include "platform/core/money.h"
#include "platform/report/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    if (auto m = core::money::parse(t)) (void)m->format();
    if (auto q = core::quantity::parse(t)) (void)q->format();
    if (auto r = core::rate::parse(t)) (void)r->format();
    for (int scale : {0, 2, 6}) {
        qint64 out = 0;
        (void)core::detail::parse_fixed(t, scale, core::rounding::half_even, out, true);
        __int128 wide = 0;
        (void)core::detail::parse_wide(t, scale, core::rounding::half_even, wide, false);
    }
    qint64 whole = 0;
    (void)masterdata::text::parse_hundredths(t, whole);
    (void)masterdata::text::parse_whole(t, whole);
    double d = 0;
    (void)report::parse_number(t, d);
    return 0;
}

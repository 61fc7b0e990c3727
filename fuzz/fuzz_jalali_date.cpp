// The Solar Hijri date reader and validator, and the date arithmetic that takes typed dates.
#include "fuzz_support.h"
#include "library/jalali_calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    (void)jalali_date_error(t);
    (void)read_date_number(t);
    const qsizetype half = t.size() / 2;
    QString first = t.left(half), second = t.mid(half);
    (void)days_between_jalali(first, second);
    (void)add_days_to_jalali_date(t, size > 0 ? int(data[0]) * 400 - 50000 : 1);
    return 0;
}

// Converts every day from 1950-01-01 to 2080-12-31 into the Solar Hijri calendar with our
// calendar and with ICU's Persian calendar, counts the days on which they differ and compares
// the time each takes per day.

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "library/jalali_calendar.h"

namespace {

struct day {
    int y, m, d;
};

}  // namespace

int main() {
    // Listed beforehand so that date stepping is not timed; the range holds 47,848 days. Both
    // result vectors use the same index as this one.
    std::vector<day> days;
    for (QDate g(1950, 1, 1); g <= QDate(2080, 12, 31); g = g.addDays(1))
        days.push_back({g.year(), g.month(), g.day()});

    UErrorCode st = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it is given, while getGMT() returns a shared
    // object, so each calendar gets its own clone.
    std::unique_ptr<icu::Calendar> persian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), st));
    std::unique_ptr<icu::GregorianCalendar> greg(new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), st));
    // One test covers both creations, because ICU calls do nothing once the status holds a
    // failure.
    if (U_FAILURE(st)) {
        std::fprintf(stderr, "ICU calendar not available\n");
        return 1;
    }

    // One pass of ICU, keeping its answers.
    std::vector<jalali_date> icu_out(days.size());
    QElapsedTimer t;
    const int icu_rounds = bench::size(3, 1);
    t.start();
    for (int r = 0; r < icu_rounds; ++r) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            // Clears leftover fields, milliseconds included, before the day is set at noon. ICU
            // counts months from 0 in both calendars: 2024-03-20 is set with month 2, and the
            // Persian month 0 read back becomes 1, giving 1403/1/1.
            greg->clear();
            greg->set(days[i].y, days[i].m - 1, days[i].d, 12, 0, 0);
            persian->setTime(greg->getTime(st), st);
            icu_out[i] = {persian->get(UCAL_YEAR, st), persian->get(UCAL_MONTH, st) + 1, persian->get(UCAL_DATE, st)};
        }
    }
    const double icu_ns = double(t.nsecsElapsed()) / double(icu_rounds * days.size());

    std::vector<jalali_date> ours(days.size());
    // Far more rounds than for ICU; each total is divided by its own number of rounds, so the
    // figures per day remain comparable.
    const int our_rounds = bench::size(200, 2);
    t.restart();
    for (int r = 0; r < our_rounds; ++r)
        for (std::size_t i = 0; i < days.size(); ++i) ours[i] = gregorian_to_jalali(days[i].y, days[i].m, days[i].d);
    const double our_ns = double(t.nsecsElapsed()) / double(our_rounds * days.size());

    int mismatches = 0;
    for (std::size_t i = 0; i < days.size(); ++i)
        if (!(ours[i] == icu_out[i])) ++mismatches;

    std::printf("days: %zu\n", days.size());
    bench::print("icu_ns_per_day", icu_ns, "ns");
    bench::print("ours_ns_per_day", our_ns, "ns");
    std::printf("mismatches: %d\n", mismatches);
    // ICU's time over ours, so a value above 1 means ours is faster: 300 ns against 10 ns gives
    // 30.
    bench::print("ratio", icu_ns / our_ns);
    // Only a differing day fails the run; the times do not affect the exit code.
    return mismatches == 0 ? 0 : 1;
}

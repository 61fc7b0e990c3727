#pragma once

// The inbox alarm's minute counter: the main window's timer ticks once a minute, and every
// `period`-th tick the alarm checks the inbox. A period of 0 keeps the alarm off; the count then
// stops at its limit instead of growing without bound.
// One tick on the session's count `ticks`: true when the check runs now (the count is then 1).
inline bool alarm_tick(long long period, int& ticks) {
    if (period != 0 && ticks >= period) {
        ticks = 1;
        return true;
    }
    if (ticks < 32767) ++ticks;
    return false;
}

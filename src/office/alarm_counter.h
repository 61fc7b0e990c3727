#pragma once

// The inbox alarm's minute counter: the main window's timer ticks once a minute, and every
// `period`-th tick the alarm checks the inbox. A period of 0 keeps the alarm off; the counter
// then stops at its limit instead of growing without bound.
struct alarm_counter {
    long long period = 0;  // minutes, from the user's profile at login and company change
    long long ticks = 1;

    void reset(long long minutes) {
        period = minutes;
        ticks = 1;
    }
    // One tick: true when the check runs now.
    bool tick() {
        if (period != 0 && ticks >= period) {
            ticks = 1;
            return true;
        }
        if (ticks < 32767) ++ticks;
        return false;
    }
};

/*
 * Keeps one poll callback in a function-local static; set_poll replaces it and tick passes it the
 * connection flag.
 */
#include "shell/inbox_alarm.h"

namespace {

std::function<void(bool)>& poll() {
    static std::function<void(bool)> p;
    return p;
}

}  // namespace

namespace inbox_alarm {

void set_poll(std::function<void(bool)> p) {
    poll() = std::move(p);
}

void tick(bool connection_open) {
    if (poll()) poll()(connection_open);
}

}  // namespace inbox_alarm

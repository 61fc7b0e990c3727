#include "shell/inbox_alarm.h"

namespace {

std::function<void()>& poll() {
    static std::function<void()> p;
    return p;
}

}  // namespace

namespace inbox_alarm {

void set_poll(std::function<void()> p) {
    poll() = std::move(p);
}

void tick() {
    if (poll()) poll()();
}

}  // namespace inbox_alarm

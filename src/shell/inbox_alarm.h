#pragma once

#include <functional>

// The inbox alarm the main window's one-minute timer drives: the office automation registers
// its poll (it counts the minutes against the user's alarm period and shows the notice).
namespace inbox_alarm {

void set_poll(std::function<void()> poll);
// One tick: runs the registered poll, if any.
void tick();

}  // namespace inbox_alarm

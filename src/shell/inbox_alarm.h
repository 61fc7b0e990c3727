#pragma once

#include <functional>

// The inbox alarm the main window's one-minute timer drives: the office automation registers
// its poll (it counts the minutes against the user's alarm period and shows the notice). Every
// tick is counted; `connection_open` is false while the session's connection cannot be used.
namespace inbox_alarm {

void set_poll(std::function<void(bool connection_open)> poll);
// One tick: runs the registered poll, if any.
void tick(bool connection_open);

}  // namespace inbox_alarm

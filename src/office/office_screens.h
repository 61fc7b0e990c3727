#pragma once

#include <QString>
#include <functional>

// Registers the office automation's screens with the screen registry (`payam`, `messager`,
// `dabir_auto_sanad`, `dabir_auto_car_report`, `dabir_auto_list_arja`, `dabir_auto_sanad_payam`),
// the inbox alarm's poll on the main window's minute timer and the cartable opener of the
// automation notice.
namespace office {

void register_office_screens();

// The inbox alarm's tick, as the main window's timer runs it: every alarm period (read from the
// user's profile when the session's user or company changes) it checks the inbox and shows
// the automation notice through `notify`, unless a search or filter dialog is open.
void poll_automation_inbox(const std::function<void(const QString&)>& notify);

}  // namespace office

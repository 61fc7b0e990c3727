#pragma once

#include <QString>
#include <functional>

// Registers the office automation's screens with the screen registry (`payam`, `messager`,
// `dabir_auto_sanad`, `dabir_auto_car_report`, `dabir_auto_list_arja`, `dabir_auto_sanad_payam`),
// the inbox alarm's poll on the main window's minute timer and the cartable opener of the
// automation notice.
namespace office {

void register_office_screens();

// The inbox alarm's tick, as the main window's timer runs it: it counts the minute on the
// session's count, and every alarm period (the session's, set at the login and the company and
// year changes) it checks the inbox and shows the automation notice through `notify`, unless a
// search or filter dialog is open. Without an open connection a due check is skipped.
void poll_automation_inbox(bool connection_open, const std::function<void(const QString&)>& notify);

}  // namespace office

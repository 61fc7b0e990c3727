#pragma once

#include <QSet>
#include <QString>
#include <functional>

// The main window listens here for a user's rights being loaded again (a change of company or
// fiscal year): it enables its menu items and toolbar buttons anew.
namespace rights_listener {

void set(std::function<void(const QSet<QString>& granted)> listener);
// Called by whoever reloaded the session's rights (upper-case right names).
void rights_reloaded(const QSet<QString>& granted);

}  // namespace rights_listener

#pragma once

#include <QString>

namespace db {
class connection;
}

namespace session {

// Failed sign-ins are counted in the database per company and user name (whether or not a user
// of that name exists, so that the count tells nothing about the names), so that starting the
// program again does not start the count again. After `login_fail_limit` failures in a row the
// name is refused, even with the right password, until `login_lock_minutes` have passed since
// the last failure; a successful sign-in clears the count.
inline constexpr int login_fail_limit = 5;
inline constexpr int login_lock_minutes = 15;

namespace login_attempts {

// Minutes the name stays locked (rounded up), or 0 when it may try.
int locked_minutes(db::connection& conn, int company, const QString& name);
// Counts one failure; answers the failures in a row now counted.
int count_failure(db::connection& conn, int company, const QString& name);
void clear(db::connection& conn, int company, const QString& name);

}  // namespace login_attempts

namespace messages {
// The refusal of a locked name.
QString login_locked(int minutes);
}  // namespace messages

}  // namespace session

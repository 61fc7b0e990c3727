#pragma once

#include <QString>
#include <optional>

#include "library/refusal.h"
#include "session/audit_log.h"

namespace db {
class connection;
}

namespace session {

// What the user's own-data screen shows and changes of his rows.
struct own_data {
    int message = 0;
    int background = 0;  // 1, 2 or 3 by the chosen box, 0 for none
    int background_set = 0;
};

// What the screen hands to the save.
struct own_data_input {
    QString old_password;  // empty: the password is not changed
    QString new_password;
    QString new_password_again;
    bool message = false;
    int background = 0;
};

namespace own_data_store {

std::optional<own_data> load(db::connection& conn, int company, int serial);
// Checks and saves in one transaction; a refusal writes an audit row (password refusals are the
// ones a guesser would meet). `session_background_set` is the session's background flag, which
// a fixed background keeps (set to 1 when it was 0); the value saved is returned in it.
std::optional<refusal> save(db::connection& conn, int company, int serial, const own_data_input& in,
                            int& session_background_set, const audit_actor& who);
// Whether the save refused the old password as not the user's (a guess that failed).
bool is_wrong_password(const refusal& r);

}  // namespace own_data_store

}  // namespace session

#pragma once

// What the mail and SMS screens ask before they touch the company's sender accounts.

#include <QByteArray>
#include <QString>

#include "library/refusal.h"
#include "library/session_state.h"
#include "platform/io/secret_box.h"

namespace office {

// The company's mail and SMS accounts are changed by an administrator only (the users' or the
// installation's administration right).
inline bool is_administrator(const session_state& s) {
    return s.has_right(QStringLiteral("MENU_AMKAN_CARBAR")) || s.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
}

// The installation's key for the account passwords; a key file that cannot be read or made is a
// refusal with its message (the file is never replaced).
inline QByteArray installation_key(const QString& program_folder) {
    try {
        return io::installation_secret_key(program_folder);
    } catch (const io::secret_error& e) {
        throw refusal(e.message());
    }
}

}  // namespace office

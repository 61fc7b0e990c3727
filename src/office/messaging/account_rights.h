#pragma once

// The key the mail and SMS screens protect the accounts' passwords with.

#include <QByteArray>
#include <QString>

#include "library/refusal.h"
#include "library/session_state.h"
#include "platform/io/secret_box.h"

namespace office {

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

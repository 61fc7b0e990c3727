#pragma once

#include <QString>

namespace db {
class connection;
}

namespace session {

// Who an audit row names: the logged-in user and the session's active company.
struct audit_actor {
    int serial = 0;
    QString name;
    int company = 0;
};

// One row of the main audit table `carbar_control`, stamped with the server's Solar Hijri time.
void write_audit(db::connection& conn, const audit_actor& who, const QString& amal, const QString& attach);

// The login row: also the keyboard check's result and, where the table has them, the client's
// computer name and network address as the server sees them.
void write_login_audit(db::connection& conn, const audit_actor& who, const QString& farsi_saz);

}  // namespace session

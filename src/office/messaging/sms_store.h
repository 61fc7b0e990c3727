#pragma once

// The SMS screen's SQL: the company's settings row (with its password protected under the
// installation's key), the log rows of a period and the deletion of the active company's log.
// Every value is bound.

#include <QByteArray>
#include <QString>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

struct sms_sender;

struct sms_settings {
    QString mode, protocol, parameter, port, carbar1, subject, select_sms;
    // Never read back from the row: on a save, a new password typed into the write-only box
    // (empty: the stored one stays as it is).
    QString password1;
    bool password_stored = false;  // the row holds a password
    qint64 no_sms = 1;
};

// The active company's row; a company without one gets an empty row first. The password is not
// opened: the screen shows only whether one is stored.
sms_settings load_sms_settings(db::connection& c, int company);
// The stored web-service password in clear, opened only for a send (an older clear value as it
// stands). Throws refusal when it does not open under the key.
QString sms_account_password(db::connection& c, int company, const QByteArray& key);
// Writes the boxes into the company's row, for a user who may send messages (throws refusal
// otherwise, and nothing is written); a typed password is protected under the key, an empty one
// leaves the stored password alone. A password that cannot be protected is refused, never
// stored empty.
void save_sms_settings(db::connection& c, int company, const sms_settings& s, const QByteArray& key,
                       const rights_guard& rights);

// The log rows of the company whose date (the first ten characters of `datetime`) lies between
// the two dates, both included; of one user when `user_serial` is not 0. Ordered by `datetime`.
db::row_set sms_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial);
// Empties the active company's log and writes the row that records it, in one transaction.
// Only a user who may send messages deletes the company's log; throws refusal otherwise.
void delete_sms_log(const sms_sender& who, const QString& stamp, const rights_guard& rights);

}  // namespace office

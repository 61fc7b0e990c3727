#pragma once

// The SMS screen's SQL: the company's settings row (with its password protected under the
// installation's key), the log rows of a period and the deletion of the active company's log.
// Every value is bound.

#include <QByteArray>
#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

struct sms_sender;

struct sms_settings {
    QString mode, protocol, parameter, port, carbar1, password1, subject, select_sms;
    qint64 no_sms = 1;
};

// The active company's row; a company without one gets an empty row first. The password comes
// back in clear (an older clear value as it stands).
sms_settings load_sms_settings(db::connection& c, int company, const QByteArray& key);
// Writes the boxes into the company's row, the password protected.
void save_sms_settings(db::connection& c, int company, const sms_settings& s, const QByteArray& key);

// The log rows of the company whose date (the first ten characters of `datetime`) lies between
// the two dates, both included; of one user when `user_serial` is not 0. Ordered by `datetime`.
db::row_set sms_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial);
// Empties the active company's log and writes the row that records it, in one transaction.
void delete_sms_log(const sms_sender& who, const QString& stamp);

}  // namespace office

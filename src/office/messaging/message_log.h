#pragma once

// The deletion of a messaging log (SMS, fax, e-mail archive) with the row that records it.

#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

// Who deletes, and the server's time stamp of the deletion.
struct log_deletion {
    int company = 0;
    int user_serial = 0;
    QString user_name;
    QString stamp;
    QString amal;    // the action word of the record row
    QString attach;  // its text
};

// In one transaction: empties the company's rows of `log_table` and writes the row that records
// it (time stamp, user's serial and name, action word, text, company) into `record_table`, which
// is the log itself where it has those columns, and the main audit table otherwise. The caller
// has checked the right. Table names are the callers' constants, never typed values.
void delete_message_log(db::connection& c, const QString& log_table, const QString& record_table,
                        const log_deletion& who);

// The text of the record row of a cleared SMS or fax log.
QString cleared_log_text();

// The users a log can be narrowed to: the distinct `serial`, `name` and `company` of the active
// company's `carbar` rows, by name.
db::row_set message_log_users(db::connection& c, int company);

}  // namespace office

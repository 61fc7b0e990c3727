#pragma once

// The recipient list files of the messaging screens: an XML row set with the fields `subject`,
// `person_name` and the address field (`email`, `tel` or `fax`), named after its screen
// ("email_file", "SMS_file", "fax_file") + the server's date as yyyymmdd + "_" + hour + "_" +
// minute (no leading zeros) + ".xml" in the export folder.

#include <QString>
#include <QTime>
#include <vector>

namespace office {

struct listed_recipient {
    QString subject;
    QString person_name;
    QString address;
};

// The file name for the server's date-time text ("1403/05/09  ...") and the workstation's time.
QString recipient_file_name(const QString& prefix, const QString& server_now, const QTime& now);
// Writes the rows (trimmed) under that name in `folder`, replacing a file of the same name;
// returns the path. Throws std::runtime_error when it cannot be written.
QString save_recipient_file(const QString& folder, const QString& prefix, const QString& address_field,
                            const QString& server_now, const std::vector<listed_recipient>& rows);
// The rows of a list file, sorted by `person_name`. Throws std::runtime_error for a file that is
// not such a list.
std::vector<listed_recipient> load_recipient_file(const QString& path, const QString& address_field);

}  // namespace office

#pragma once

// The fax side: this system has no fax modem or fax service, so a fax "send" puts the document,
// as PDF, into the outbox folder together with a list of the numbers to dial, for whatever fax
// program the company runs; the log records each recipient handed on. Settings and log SQL are
// here too (every value bound).

#include <QString>
#include <vector>

#include "library/rights_guard.h"
#include "platform/db/row_set.h"

namespace db {
class connection;
}

namespace office {

struct fax_settings {
    QString display_name;  // the sender name
    QString mail_address;  // the fax server's computer name (kept; nothing dials here)
    QString mail_port;     // the switchboard code dialled before each number
    QString file_attach1;  // the document to send
};
fax_settings load_fax_settings(db::connection& c, int company);
// The company's fax sender settings, written at the screen's close by a user who may send faxes
// (`MENU_AMKAN_FAX`); refusal otherwise.
void save_fax_settings(db::connection& c, int company, const rights_guard& rights, const fax_settings& s);

struct fax_recipient {
    QString fax;
    QString person_name;
};

// The number as dialled: the switchboard code and "," before it when one is set.
QString fax_dial_number(const QString& switchboard_code, const QString& fax);
// The outbox folder of the installation: "automation/fax_outbox" under the program folder.
QString fax_outbox_folder(const QString& program_folder);
// The list written beside the document: one "number<TAB>name" line per recipient, UTF-8, with
// the sender on the first line. Returns its path; throws std::runtime_error when it cannot be
// written.
QString write_fax_job_list(const QString& pdf_path, const QString& sender, const QString& switchboard_code,
                           const std::vector<fax_recipient>& rows);

// One log row per recipient whose fax was put into the outbox: the row says it waits there to be
// sent, as nothing here dials. And the deletion of the active company's log.
void log_fax_queued(db::connection& c, int company, int user_serial, const QString& user_name, const QString& stamp,
                    const QString& document, const fax_recipient& r);
db::row_set fax_log(db::connection& c, int company, const QString& from, const QString& to, int user_serial);
// Only a user who may send faxes deletes the company's log; throws refusal otherwise.
void delete_fax_log(db::connection& c, int company, int user_serial, const QString& user_name, const QString& stamp,
                    const rights_guard& rights);

}  // namespace office

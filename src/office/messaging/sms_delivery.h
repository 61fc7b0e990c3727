#pragma once

// The ways an SMS reaches the telephone network, and what each writes: AT commands to a GSM
// modem on a serial port, a file for an outside modem program, and the SMS web service over
// HTTPS. A message is logged in `sms_carbar_control` only when the modem reports it sent or the
// service accepted it; a refusal, an error reply or a time-out is never logged as sent.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace db {
class connection;
}
namespace io {
class gsm_modem;
}

namespace office {

// One row of the recipients grid.
struct sms_recipient {
    QString subject;  // the text this recipient gets
    QString tel;
    QString person_name;
};

// Who sends: written into every log row.
struct sms_sender {
    db::connection* conn = nullptr;
    int company = 0;
    int user_serial = 0;
    QString user_name;
};

// The ten entries of the method list, in their order.
QStringList sms_methods();
enum class sms_method { component, at_commands, modem_file, web_persian, web_unsupported, none };
sms_method sms_method_of(const QString& entry);

// Connection kinds and protocols of the GSM component's lists: the number of a text, 1 when the
// text is in neither table.
int sms_mode_number(const QString& text);
int sms_protocol_number(const QString& text);
// The message of a component status (a signed 16-bit whole number).
QString sms_status_message(std::int16_t status);

// `attach` of a log row.
QString sms_log_attach(const sms_recipient& r);
// Writes the log row of a delivered message, on its own, outside any transaction.
void log_sms_sent(const sms_sender& who, const QString& stamp, const sms_recipient& r);

// What a delivery run did: rows sent (and logged) and rows not sent, in grid order.
struct sms_run {
    int sent = 0;
    std::vector<int> not_sent;  // row indexes
    QString stopped;            // why the run stopped before the last row (transport failure)
    bool all_sent() const { return not_sent.empty() && stopped.isEmpty(); }
};

// AT commands on an open modem: text mode and UCS2 once, then one message per row.
sms_run sms_send_at_commands(io::gsm_modem& modem, const sms_sender& who, const QString& stamp,
                             const std::vector<sms_recipient>& rows);

// The modem file: `<user serial>_sms.CSV` in `folder`, UTF-16 little-endian with a byte-order
// mark, CR LF lines; replaces an earlier file. Returns its path; throws std::runtime_error when
// it cannot be written.
QString sms_modem_file_name(int user_serial);
// One quoted cell of the file (RFC 4180: quotes doubled); a text that begins with a formula
// character ("=", "+", "-", "@", tab, CR) gets a leading apostrophe.
QString sms_csv_cell(const QString& text);
QString sms_write_modem_file(const QString& folder, int user_serial, const std::vector<sms_recipient>& rows);

// The web service of one entry: its address (https), the pattern a reply body must match to be
// an acceptance, and certificates to trust in place of the system's (tests).
struct sms_web_service {
    QString address;
    QString accepted_reply;  // a regular expression over the trimmed reply body
    QString ca_file;
    int timeout_seconds = 30;
};
// The service of the installation's settings (`messaging.ini` beside SERVER.txt, section [sms]).
sms_web_service persian_sms_service(const QString& program_folder);
// True when the reply is an acceptance: HTTP 2xx and a body the service's pattern matches.
bool sms_web_accepted(const sms_web_service& s, long status, const QByteArray& body);
// One message through the service; the reply body, or throws std::runtime_error on a transport
// failure (the password is never part of the error).
struct sms_web_reply {
    long status = 0;
    QByteArray body;
};
sms_web_reply Persian_sms(const sms_web_service& s, const QString& user, const QString& password,
                          const QString& number, const QString& text);
sms_run sms_send_web(const sms_web_service& s, const QString& user, const QString& password, const sms_sender& who,
                     const QString& stamp, const std::vector<sms_recipient>& rows);

}  // namespace office

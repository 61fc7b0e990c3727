#pragma once

// Sends a mail_message to an SMTP server through libcurl: STARTTLS on a plain port or TLS from
// the first byte on port 465 when the account asks for a secure connection, login when a user
// name is given. A send is done only when the server accepted the whole message.

#include <QString>

#include "platform/io/mail_message.h"

namespace io {

struct smtp_account {
    QString server;  // host name or address
    int port = 25;
    bool ssl = false;  // the connection must be encrypted (TLS on 465, STARTTLS elsewhere)
    QString user_name;
    QString password;
    QString ca_file;  // certificates to trust in place of the system's (empty: the system's)
    int timeout_seconds = 60;
};

struct send_result {
    bool ok = false;
    QString error;  // what failed, for the log and the error handler; never holds the password
};

// The port of the settings text: digits, else the usual port of the connection kind.
int smtp_port(const QString& port_text, bool ssl);
send_result send_mail(const smtp_account& account, const mail_message& m);

}  // namespace io

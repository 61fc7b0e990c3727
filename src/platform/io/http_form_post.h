#pragma once

// One form POST over HTTPS through libcurl, waiting for the reply: the way the SMS web service
// is reached. Only https addresses are used and the server's certificate is checked; the form's
// values travel in the body, never in the address.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace io {

struct http_reply {
    bool transport_ok = false;  // a reply came back
    long status = 0;            // HTTP status
    QByteArray body;
    QString error;  // transport failure; names no form value
};

struct http_options {
    QString ca_file;  // certificates to trust in place of the system's (empty: the system's)
    int timeout_seconds = 30;
};

// "application/x-www-form-urlencoded" text of the fields, each value taken as UTF-8.
QByteArray form_encoded(const std::vector<std::pair<QString, QString>>& fields);
// The service address with "https://" put in front when no scheme is written; empty when the
// address names another scheme, which is refused.
QString https_address(const QString& address);
http_reply post_form(const QString& address, const std::vector<std::pair<QString, QString>>& fields,
                     const http_options& options = {});

}  // namespace io

#pragma once

// An e-mail as it goes over SMTP: the header, a text or HTML body and attachments, written as a
// MIME message of our own. Every text is UTF-8; the subject and the display names are written as
// encoded words, bodies and attachments in base64, so Persian texts and binary files arrive whole.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace io {

struct mail_attachment {
    QString file_name;   // the name the recipient sees (no folder)
    QByteArray content;  // the file's bytes
    QString mime_type = QStringLiteral("application/octet-stream");
};

struct mail_message {
    QString from_address;
    QString from_name;
    QStringList to;  // addresses only
    QStringList cc;
    QStringList bcc;  // receive the mail, never named in the header
    QString subject;
    QString body;
    bool html = false;
    std::vector<mail_attachment> attachments;
    QDateTime date;  // the Date header; now when invalid
};

// Reads a file into an attachment named after the file; false when it cannot be read.
bool attachment_from_file(const QString& path, mail_attachment& out);
// The MIME text of the message, lines ending in CR LF.
QByteArray mime_text(const mail_message& m);
// Every address the message goes to (to, cc and bcc), in that order, without duplicates.
QStringList envelope_recipients(const mail_message& m);
// "=?UTF-8?B?...?=" words for a header text that is not plain ASCII; the text itself otherwise.
QByteArray encoded_header_text(const QString& text);
// An address is taken when it has one "@" with text on both sides and no blank, comma, angle
// bracket or line break, so that it cannot add a recipient or a header line.
bool is_plain_address(const QString& address);

}  // namespace io

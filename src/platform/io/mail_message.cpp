/*
 * Turns a mail_message into the text handed to the SMTP server. mime_text writes the header, then
 * the body part, and wraps that part in a multipart only when there are attachments. The subject
 * and names that are not plain ASCII pass through encoded_header_text, and bodies and files
 * through base64_lines. Addresses are written here without a check: send_mail runs
 * is_plain_address over the sender and over envelope_recipients before it asks for the text.
 */
#include "platform/io/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimeZone>

namespace io {

namespace {

// Control characters count as not plain, so a text holding a line break takes the base64 path and
// cannot start a header line of its own. An empty text is plain.
bool is_plain_ascii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// Base64 in lines of 76 characters, as MIME asks.
QByteArray base64_lines(const QByteArray& data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    // 100 bytes give 136 characters, written as lines of 76 and 60. The last line ends in CR LF
    // too, so a boundary can follow directly; empty data gives no line.
    for (qsizetype i = 0; i < b.size(); i += 76) {
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

QByteArray mailbox(const QString& name, const QString& address) {
    if (name.trimmed().isEmpty()) return "<" + address.toUtf8() + ">";
    QString n = name.trimmed();
    if (is_plain_ascii(n)) {
        // Backslashes are doubled first; the other order would double those just put before the
        // quotes.
        n.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return "\"" + n.toLatin1() + "\" <" + address.toUtf8() + ">";
    }
    return encoded_header_text(n) + " <" + address.toUtf8() + ">";
}

// The underscore is not in the base64 alphabet, so no encoded body or file can contain the
// boundary.
QByteArray new_boundary() {
    QByteArray b = "=_zavlin_";
    for (int i = 0; i < 4; ++i) b += QByteArray::number(QRandomGenerator::global()->generate(), 16);
    return b;
}

QByteArray rfc2822_date(QDateTime when) {
    if (!when.isValid()) when = QDateTime::currentDateTime();
    // Minutes from UTC, split again below without the sign: 12600 seconds give 210 and "+0330",
    // -16200 give -270 and "-0430".
    const int offset = when.offsetFromUtc() / 60;
    const char sign = offset < 0 ? '-' : '+';
    const int a = offset < 0 ? -offset : offset;
    // The C locale keeps day and month names English, as mail headers need, whatever the user's
    // locale.
    return QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + sign +
           QByteArray::number(a / 60).rightJustified(2, '0') + QByteArray::number(a % 60).rightJustified(2, '0');
}

// Name parameter of an attachment: plain when ASCII, else the encoded-word form that mail
// programs read in a quoted parameter.
QByteArray name_parameter(const QString& name) {
    QString n = name;
    n.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (is_plain_ascii(n)) return "\"" + n.toLatin1() + "\"";
    return "\"" + encoded_header_text(n) + "\"";
}

}  // namespace

// Reads the whole file into memory; when it cannot be opened, `out` is left untouched.
bool attachment_from_file(const QString& path, mail_attachment& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    out.content = f.readAll();
    out.file_name = QFileInfo(path).fileName();
    out.mime_type = QMimeDatabase().mimeTypeForFile(path).name();
    if (out.mime_type.isEmpty()) out.mime_type = QStringLiteral("application/octet-stream");
    return true;
}

QByteArray encoded_header_text(const QString& text) {
    if (is_plain_ascii(text)) return text.toLatin1();
    // Encoded words of at most 75 characters: cut the UTF-8 text between whole characters.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        // Both halves of a surrogate pair go into one word, since half a pair has no UTF-8 form.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        const QByteArray bytes = one.toUtf8();
        // 45 bytes make 60 base64 characters, 72 with the 12 of the markers. With two-byte Persian
        // letters a word closes at 22 letters (44 bytes), as the next would make 46.
        if (chunk.size() + bytes.size() > 45) flush();
        chunk += bytes;
    }
    flush();
    return out;
}

// A blank at either end refuses the address, so callers trim it first.
bool is_plain_address(const QString& address) {
    if (address.isEmpty() || address.count(QLatin1Char('@')) != 1) return false;
    if (address.startsWith(QLatin1Char('@')) || address.endsWith(QLatin1Char('@'))) return false;
    for (QChar c : address)
        if (c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('"') || c.unicode() < 0x20)
            return false;
    return true;
}

QStringList envelope_recipients(const mail_message& m) {
    QStringList all;
    for (const QStringList* list : {&m.to, &m.cc, &m.bcc})
        for (const QString& a : *list)
            if (!all.contains(a.trimmed(), Qt::CaseInsensitive)) all << a.trimmed();
    return all;
}

QByteArray mime_text(const mail_message& m) {
    QByteArray h;
    h += "Date: " + rfc2822_date(m.date) + "\r\n";
    h += "From: " + mailbox(m.from_name, m.from_address) + "\r\n";
    // The bcc list is not written in any header; those addresses reach the server only through
    // envelope_recipients.
    QList<QByteArray> to;
    for (const QString& a : m.to) to << "<" + a.trimmed().toUtf8() + ">";
    if (!to.isEmpty()) h += "To: " + to.join(",\r\n ") + "\r\n";
    QList<QByteArray> cc;
    for (const QString& a : m.cc) cc << "<" + a.trimmed().toUtf8() + ">";
    if (!cc.isEmpty()) h += "Cc: " + cc.join(",\r\n ") + "\r\n";
    h += "Subject: " + encoded_header_text(m.subject) + "\r\n";
    h += "MIME-Version: 1.0\r\n";

    QByteArray body_part;
    body_part += QByteArray("Content-Type: ") + (m.html ? "text/html" : "text/plain") + "; charset=UTF-8\r\n";
    body_part += "Content-Transfer-Encoding: base64\r\n\r\n";
    QString body = m.body;
    // Existing CR LF pairs become LF first, or the second step would turn them into CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    body_part += base64_lines(body.toUtf8());

    // The header has no Content-Type yet: without attachments the body part's own lines complete
    // it, with them the multipart line does.
    if (m.attachments.empty()) return h + body_part;

    const QByteArray boundary = new_boundary();
    QByteArray out = h + "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + body_part;
    for (const mail_attachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + a.mime_type.toLatin1() + ";\r\n name=" + name_parameter(a.file_name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n filename=" + name_parameter(a.file_name) + "\r\n\r\n";
        out += base64_lines(a.content);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace io

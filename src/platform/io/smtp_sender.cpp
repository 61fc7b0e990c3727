/*
 * Sends one mail_message through libcurl and waits for the outcome. send_mail checks the server
 * and every address before it opens a connection, then gives curl the envelope and lets
 * read_payload feed it the text from mime_text. Each call has its own curl handle; only the
 * library's start is shared between calls. Failures come back as text in send_result, not as
 * exceptions.
 */
#include "platform/io/smtp_sender.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace io {

namespace {

void global_init() {
    static std::once_flag once;
    // curl's global start may not be safe to run from several threads at once, so it happens once,
    // before the first handle.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct payload {
    QByteArray data;
    qsizetype at = 0;
};

// curl calls this until it returns 0, which ends the message. With 100000 bytes and room for
// 65536, the calls return 65536, 34464 and 0.
size_t read_payload(char* buffer, size_t size, size_t count, void* user) {
    auto* p = static_cast<payload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(p->data.size() - p->at);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, p->data.constData() + p->at, n);
    p->at += static_cast<qsizetype>(n);
    return n;
}

}  // namespace

int smtp_port(const QString& port_text, bool ssl) {
    bool ok = false;
    const int p = port_text.trimmed().toInt(&ok);
    // Anything that is not a port falls back to the default: " 587 " gives 587, while an empty
    // text or "70000" gives 465 with ssl and 25 without.
    if (ok && p > 0 && p < 65536) return p;
    return ssl ? 465 : 25;
}

send_result send_mail(const smtp_account& account, const mail_message& m) {
    send_result r;
    if (account.server.trimmed().isEmpty()) {
        r.error = QStringLiteral("no SMTP server");
        return r;
    }
    if (!is_plain_address(m.from_address.trimmed())) {
        r.error = QStringLiteral("sender address is not valid");
        return r;
    }
    const QStringList rcpt = envelope_recipients(m);
    if (rcpt.isEmpty()) {
        r.error = QStringLiteral("no recipient");
        return r;
    }
    // One bad address stops the whole mail, so it is never sent to only some of the recipients
    // because of a typing error.
    for (const QString& a : rcpt)
        if (!is_plain_address(a)) {
            r.error = QStringLiteral("recipient address is not valid: ") + a;
            return r;
        }

    global_init();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("mail client could not start");
        return r;
    }
    // Port 465 speaks TLS from the first byte. With ssl on another port, such as 587, the
    // connection starts plain and must switch to TLS before login, or curl gives up.
    const bool implicit_tls = account.ssl && account.port == 465;
    const QByteArray url = QByteArray(implicit_tls ? "smtps://" : "smtp://") + account.server.trimmed().toUtf8() + ":" +
                           QByteArray::number(account.port);
    const QByteArray from = "<" + m.from_address.trimmed().toUtf8() + ">";
    const QByteArray user = account.user_name.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray ca = account.ca_file.toUtf8();
    curl_slist* recipients = nullptr;
    // The list copies each text, so the temporary may go; the list itself is not copied by curl
    // and must live until the transfer is over.
    for (const QString& a : rcpt) recipients = curl_slist_append(recipients, ("<" + a.toUtf8() + ">").constData());
    // curl keeps only pointers to this and to the error buffer, so both must outlive
    // curl_easy_perform.
    payload body{mime_text(m), 0};
    char error_buffer[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Encryption: required when the account says so; otherwise used whenever the server offers it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, account.ssl ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl match the certificate's name against the server's; the option above checks only
    // who signed it.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Without a user name no login is tried.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_payload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &body);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    // Limits the whole exchange, the 20 seconds for connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(account.timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);

    const CURLcode rc = curl_easy_perform(curl);
    long reply = 0;
    // Must be read before the cleanup, which frees the handle. It stays 0 when the server never
    // answered.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (rc == CURLE_OK) {
        r.ok = true;
        return r;
    }
    // curl may leave the buffer empty; its general text for the code is used then. A refused login
    // can so end in " (SMTP 535)".
    r.error = QString::fromUtf8(error_buffer[0] ? error_buffer : curl_easy_strerror(rc));
    if (reply > 0) r.error += QStringLiteral(" (SMTP %1)").arg(reply);
    return r;
}

}  // namespace io

/*
 * Sends form fields as one blocking HTTPS POST through libcurl and gathers the answer in an
 * http_reply. The address is checked before libcurl is touched, so a refused one costs no
 * connection. The reply keeps two outcomes apart: transport_ok tells that the exchange finished,
 * status what the server said, so an answer of 500 still has transport_ok true.
 */
#include "platform/io/http_form_post.h"

#include <curl/curl.h>

#include <QUrl>
#include <mutex>

namespace io {

namespace {

// Called once per piece of the body as it arrives. libcurl aborts the transfer when the returned
// count differs from what it handed over.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

}  // namespace

QByteArray form_encoded(const std::vector<std::pair<QString, QString>>& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty()) out += '&';
        // Encoding both sides keeps separators inside a value apart from the real ones: x = "1&2
        // 3" becomes x=1%262%203.
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QString https_address(const QString& address) {
    const QString a = address.trimmed();
    if (a.isEmpty()) return {};
    const qsizetype scheme_end = a.indexOf(QStringLiteral("://"));
    if (scheme_end < 0) return QStringLiteral("https://") + a;
    if (a.left(scheme_end).compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0) return {};
    return a;
}

http_reply post_form(const QString& address, const std::vector<std::pair<QString, QString>>& fields,
                     const http_options& options) {
    http_reply r;
    const QString url_text = https_address(address);
    if (url_text.isEmpty()) {
        r.error = QStringLiteral("the service address is not an https address");
        return r;
    }
    static std::once_flag once;
    // libcurl's global setup must run once before handles are made, also when several threads post
    // at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("web client could not start");
        return r;
    }
    const QByteArray url = url_text.toUtf8();
    const QByteArray body = form_encoded(fields);
    const QByteArray ca = options.ca_file.toUtf8();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    char error_buffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a file of the caller's, libcurl keeps its default certificate authorities.
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the bytes, so `body` must live until the transfer
    // ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(options.timeout_seconds));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc == CURLE_OK) {
        r.transport_ok = true;
    } else {
        // The buffer holds the more detailed message but may be left empty, and then the general
        // text for the code stands in.
        r.error = QString::fromUtf8(error_buffer[0] ? error_buffer : curl_easy_strerror(rc));
    }
    return r;
}

}  // namespace io

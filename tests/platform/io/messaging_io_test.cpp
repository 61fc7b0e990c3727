// Mail over SMTP to a local server, SMS over HTTPS to a local service and SMS through a scripted
// modem on a pseudo-terminal pair: each test starts its own server on loopback and reads back
// what arrived.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/io/gsm_modem.h"
#include "platform/io/http_form_post.h"
#include "platform/io/mail_message.h"
#include "platform/io/secret_box.h"
#include "platform/io/smtp_sender.h"

#include "local_servers.h"

using namespace local_servers;

namespace {

// Has the helper script parse a stored mail and print it as JSON, so the mail is judged by a
// reader other than the code that wrote it. If the script fails or prints no valid JSON, the
// result is an empty object, and the failure shows up in the caller's comparisons.
QJsonObject read_mail(const QString& path) {
    QProcess p;
    p.start(python, {helper("read_mail.py"), path});
    p.waitForFinished(20000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The message shared by the mail tests. Its subject is long enough to need header folding, and its
// body has characters that are special in HTML and in quoted-printable text.
io::mail_message persian_mail() {
    io::mail_message m;
    m.from_address = QStringLiteral("office@example.test");
    m.from_name = QStringLiteral("دفتر فروش");
    m.to = {QStringLiteral("ali@example.test")};
    m.bcc = {QStringLiteral("archive@example.test")};
    m.subject = QStringLiteral("پیش فاکتور شماره ۱۲ - یک موضوع نسبتاً بلند برای آزمودن شکستن سطرهای سرآیند نامه");
    m.body = QStringLiteral("با سلام\nپیش فاکتور پیوست است.\n& < > =");
    io::mail_attachment a;
    a.file_name = QStringLiteral("فاکتور ۱۲.pdf");
    // Cycles through all 256 byte values, NUL, CR and LF included (5000 = 19 * 256 + 136), so any
    // treatment of the attachment as text would change it.
    for (int i = 0; i < 5000; ++i) a.content += static_cast<char>(i % 256);
    a.mime_type = QStringLiteral("application/pdf");
    m.attachments.push_back(a);
    return m;
}

}  // namespace

TEST(mail_message_text, headers_cannot_be_injected_and_addresses_are_checked) {
    struct address_case {
        const char* address;
        // Only a bare local@domain passes. A space, a line break, a comma or angle brackets could
        // turn one address into several or into another header line, and both sides of the @ must
        // be there.
        bool plain;
    } cases[] = {{"a@b.c", true},       {"a b@c.d", false}, {"a@b.c\r\nBcc: x@y.z", false}, {"a@b.c,x@y.z", false},
                 {"<a@b.c>", false},    {"@b.c", false},    {"a@", false},                  {"", false}};
    for (const auto& c : cases) EXPECT_EQ(io::is_plain_address(QString::fromUtf8(c.address)), c.plain) << c.address;

    io::mail_message m = persian_mail();
    // Copied raw, the line break would end the Subject header and start a Bcc header of the
    // sender's making. The check looks for the break together with the name, so the name alone may
    // remain inside the subject.
    m.subject = QStringLiteral("سلام\r\nBcc: evil@example.test");
    const QByteArray text = io::mime_text(m);
    EXPECT_FALSE(text.contains("\r\nBcc:"));
    EXPECT_FALSE(text.contains("archive@example.test")) << "a blind copy is never named in the header";
    // 998 characters is the limit of a mail line without its CRLF. Splitting at LF leaves the CR
    // on the line, so the CR counts towards the size here and in the header check.
    for (const QByteArray& line : text.split('\n')) EXPECT_LE(line.size(), 998) << line.constData();
    // The first blank line ends the top-level header; only these lines are held to the stricter
    // 78, which the subject meets only if it is folded.
    const QByteArray header = text.left(text.indexOf("\r\n\r\n"));
    for (const QByteArray& line : header.split('\n')) EXPECT_LE(line.size(), 78) << line.constData();
}

TEST(smtp, persian_mail_with_attachment_arrives_whole) {
    QTemporaryDir inbox;
    // Started without a user and password, so it takes mail from an account that has no login set.
    local_server server({helper("smtp_server.py"), inbox.path()});
    // The port stays 0 when the helper did not start or print its port in time; going on would
    // only produce misleading failures.
    ASSERT_GT(server.port(), 0);
    io::smtp_account account;
    account.server = QStringLiteral("127.0.0.1");
    account.port = server.port();
    const io::mail_message m = persian_mail();
    const io::send_result r = io::send_mail(account, m);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const QJsonObject got = read_mail(inbox.filePath(QStringLiteral("1.eml")));
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), m.subject);
    EXPECT_EQ(got[QStringLiteral("from")].toString(), QStringLiteral("دفتر فروش <office@example.test>"));
    // Mail text travels with CRLF line ends and may gain a final one, so both are evened out
    // before the comparison.
    EXPECT_EQ(got[QStringLiteral("body")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), m.body);
    EXPECT_FALSE(got[QStringLiteral("bcc_header")].toBool());
    const QJsonArray att = got[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(att.size(), 1);
    EXPECT_EQ(att[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("فاکتور ۱۲.pdf"));
    // The script passes the attachment as base64 because JSON strings cannot carry arbitrary
    // bytes.
    EXPECT_EQ(QByteArray::fromBase64(att[0].toObject()[QStringLiteral("content")].toString().toLatin1()),
              m.attachments[0].content);
    // The envelope lists the sender first and then the recipients. The blind copy must appear here
    // although the header hides it, since delivery follows the envelope.
    const QList<QByteArray> envelope = read_all(inbox.filePath(QStringLiteral("1.env"))).split('\n');
    EXPECT_EQ(envelope.value(0), "office@example.test");
    EXPECT_TRUE(envelope.contains("ali@example.test"));
    EXPECT_TRUE(envelope.contains("archive@example.test"));
}

TEST(smtp, login_refusals_and_unreachable_servers_are_failures) {
    QTemporaryDir inbox;
    local_server server({helper("smtp_server.py"), inbox.path(), QStringLiteral("office"), QStringLiteral("s3cret")});
    ASSERT_GT(server.port(), 0);
    io::smtp_account account;
    account.server = QStringLiteral("127.0.0.1");
    account.port = server.port();
    account.user_name = QStringLiteral("office");
    account.password = QStringLiteral("s3cret");
    io::mail_message m = persian_mail();
    // The one mail in this test that may arrive; it becomes 1.eml. The absence of 2.eml at the end
    // therefore shows that none of the later attempts was delivered.
    EXPECT_TRUE(io::send_mail(account, m).ok);

    account.password = QStringLiteral("wrong-pass");
    const io::send_result bad_login = io::send_mail(account, m);
    EXPECT_FALSE(bad_login.ok);
    // Error texts may be shown or logged, so the password must not appear in them.
    EXPECT_FALSE(bad_login.error.contains(QStringLiteral("wrong-pass")));

    // The right password is restored and the blind copy removed, so the refused recipient is the
    // only possible reason for the failure.
    account.password = QStringLiteral("s3cret");
    m.to = {QStringLiteral("refused@example.test")};
    m.bcc.clear();
    EXPECT_FALSE(io::send_mail(account, m).ok) << "a refused recipient is no sent mail";

    account.ssl = true;  // the local server offers no STARTTLS: a secure account must not send
    // An accepted recipient again, which leaves the missing STARTTLS as the only obstacle.
    m.to = {QStringLiteral("ali@example.test")};
    EXPECT_FALSE(io::send_mail(account, m).ok);
    EXPECT_FALSE(QFile::exists(inbox.filePath(QStringLiteral("2.eml"))));

    // Port 1 on loopback normally has no listener, and the short timeout bounds the wait if the
    // connection attempt hangs.
    io::smtp_account nowhere;
    nowhere.server = QStringLiteral("127.0.0.1");
    nowhere.port = 1;
    nowhere.timeout_seconds = 5;
    EXPECT_FALSE(io::send_mail(nowhere, m).ok);
    // A readable port number is used as given, even with SSL on. Otherwise the default applies:
    // 465 with SSL, 25 without.
    EXPECT_EQ(io::smtp_port(QStringLiteral("587"), true), 587);
    EXPECT_EQ(io::smtp_port(QStringLiteral("ab"), true), 465);
    EXPECT_EQ(io::smtp_port(QString(), false), 25);
}

TEST(sms_web, posts_the_form_over_https_and_reports_what_came_back) {
    sms_service service;
    ASSERT_GT(service.port(), 0);
    // Given without a scheme: post_form() has to supply https itself.
    const QString address = QStringLiteral("127.0.0.1:%1/API/SendSMS.aspx").arg(service.port());
    io::http_options trusted;
    trusted.ca_file = service.cert();
    // Must stay below the delay of the service's late answer, or the case for number 09124 would
    // succeed.
    trusted.timeout_seconds = 2;
    // The last digit of the number selects the service's answer. The password and text contain &
    // and =, which would split the form into wrong fields if left unencoded: "p&=" has to travel
    // as p%26%3D.
    auto fields = [](const QString& to) {
        return std::vector<std::pair<QString, QString>>{{QStringLiteral("username"), QStringLiteral("u")},
                                                        {QStringLiteral("password"), QStringLiteral("p&=")},
                                                        {QStringLiteral("to"), to},
                                                        {QStringLiteral("text"), QStringLiteral("سلام & a=b")}};
    };
    const io::http_reply ok = io::post_form(address, fields(QStringLiteral("09121")), trusted);
    EXPECT_TRUE(ok.transport_ok);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "123456789");
    const QByteArray requests = service.requests();
    EXPECT_TRUE(requests.startsWith("/API/SendSMS.aspx application/x-www-form-urlencoded username=u&password=p%26%3D&to=09121&text="));
    EXPECT_TRUE(requests.contains(QUrl::toPercentEncoding(QStringLiteral("سلام & a=b"))));

    // A refusal by the service arrives in the body and an HTTP 500 in the status; callers must
    // look at both. Only a missing reply makes transport_ok false, as the late case shows.
    EXPECT_EQ(io::post_form(address, fields(QStringLiteral("09122")), trusted).body, "-5");
    EXPECT_EQ(io::post_form(address, fields(QStringLiteral("09123")), trusted).status, 500);
    const io::http_reply late = io::post_form(address, fields(QStringLiteral("09124")), trusted);
    EXPECT_FALSE(late.transport_ok);
    EXPECT_FALSE(late.error.contains(QStringLiteral("p&=")));

    // The certificate is checked: without trusting it nothing is sent; plain http is refused.
    io::http_options untrusted;
    untrusted.timeout_seconds = 2;
    // Same address and number as the accepted request, so the missing ca_file is the only
    // difference. The next check keeps the trusted options and changes only the scheme.
    EXPECT_FALSE(io::post_form(address, fields(QStringLiteral("09121")), untrusted).transport_ok);
    EXPECT_FALSE(io::post_form(QStringLiteral("http://") + address, fields(QStringLiteral("09121")), trusted).transport_ok);
    EXPECT_EQ(io::https_address(QStringLiteral("sms.example.test")), QStringLiteral("https://sms.example.test"));
    // An address with another scheme gives an empty result; it is not rewritten to https.
    EXPECT_EQ(io::https_address(QStringLiteral("ftp://x")), QString());
}

TEST(gsm_modem_port, sends_in_ucs2_and_counts_only_what_the_modem_reports_sent) {
    modem_pair pair;
    ASSERT_TRUE(pair.started());
    io::gsm_modem port;
    ASSERT_TRUE(port.open(pair.device(), false));
    EXPECT_FALSE(port.open(pair.device(), false)) << "a port already open is not opened twice";
    // Number 09124 gets no answer, so its send() waits this long before it reports "no reply".
    port.set_reply_timeout(1500);
    EXPECT_TRUE(port.prepare().ok);
    const QString text = QStringLiteral("سلام، فاکتور آماده است");
    struct send_case {
        const char* number;
        bool sent;
        const char* reply;
    } cases[] = {{"09121", true, "OK"}, {"09122", false, "ERROR"}, {"09123", false, "+CMS ERROR: 500"}, {"09124", false, "no reply"}};
    for (const auto& c : cases) {
        const io::modem_reply r = port.send(QString::fromLatin1(c.number), text);
        EXPECT_EQ(r.ok, c.sent) << c.number;
        EXPECT_EQ(r.text, QString::fromLatin1(c.reply)) << c.number;
    }
    port.close();
    const QString seen = pair.seen();
    // prepare() must select text mode before the UCS2 character set, and both before the first
    // message.
    EXPECT_TRUE(seen.contains(QStringLiteral("AT+CMGF=1\nAT+CSCS=\"UCS2\"")));
    // The modem's log shows the decoded text, so a match proves that the UCS2 encoding kept the
    // Persian letters.
    EXPECT_TRUE(seen.contains(QStringLiteral("NUMBER 09121\nTEXT ") + text));

    io::gsm_modem closed;
    EXPECT_FALSE(closed.send(QStringLiteral("09121"), text).ok);
    // A bare number counts ports from 1, as COM names do, while ttyS devices count from 0: "3"
    // becomes /dev/ttyS2. A full device path passes through unchanged.
    EXPECT_EQ(io::gsm_modem::device_name(QStringLiteral("3")), QStringLiteral("/dev/ttyS2"));
    EXPECT_EQ(io::gsm_modem::device_name(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

TEST(secret_box, passwords_round_trip_and_clear_legacy_values_read_as_they_stand) {
    QTemporaryDir dir;
    // The first call in an empty folder creates the key and stores it in secrets.ini; later calls
    // must read that same key back.
    const QByteArray key = io::installation_secret_key(dir.path());
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(io::installation_secret_key(dir.path()), key) << "the key is kept";
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("secrets.ini"))) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QString sealed = io::seal_secret(QStringLiteral("رمز-123"), key);
    EXPECT_TRUE(io::is_sealed(sealed));
    // The password is nowhere in what is stored: not as typed, nor its bytes in the sealed part.
    // (The stored text's letters and digits are random, so a part of the password, such as its
    // digits, may turn up in them by chance.)
    EXPECT_FALSE(sealed.contains(QStringLiteral("رمز-123")));
    const QByteArray sealed_part = QByteArray::fromBase64(sealed.section(QLatin1Char('$'), -1).toLatin1());
    // The password takes 10 bytes in UTF-8. Without this size check, a part that failed to decode
    // would be empty and pass the next check without proving anything.
    EXPECT_GT(sealed_part.size(), QStringLiteral("رمز-123").toUtf8().size());
    EXPECT_FALSE(sealed_part.contains(QStringLiteral("رمز-123").toUtf8()));
    EXPECT_NE(sealed, io::seal_secret(QStringLiteral("رمز-123"), key)) << "a fresh nonce each time";
    EXPECT_EQ(io::open_secret(sealed, key), QStringLiteral("رمز-123"));
    // Text without the sealed form is returned as it is, so passwords stored in the clear stay
    // readable.
    EXPECT_EQ(io::open_secret(QStringLiteral("plain"), key), QStringLiteral("plain"));
    EXPECT_TRUE(io::sealed_under(sealed, key));
    // Another key does not open it, and says so rather than giving an empty password.
    QByteArray other = key;
    // Flips a single bit, the smallest possible difference between two keys.
    other[0] = static_cast<char>(other[0] ^ 1);
    EXPECT_FALSE(io::sealed_under(sealed, other));
    EXPECT_THROW(io::open_secret(sealed, other), io::secret_error);
    QString tampered = sealed;
    // An A becomes B and anything else becomes A, so the character changes whatever the random
    // sealing put there.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW(io::open_secret(tampered, key), io::secret_error);
    // An unset password stays unset instead of turning into a sealed value.
    EXPECT_EQ(io::seal_secret(QString(), key), QString());
    // Nothing is sealed under a key that is not one.
    EXPECT_THROW(io::seal_secret(QStringLiteral("x"), QByteArray()), io::secret_error);
    // A damaged key file is refused, never replaced by a new key (which would lose every secret
    // sealed under the old one).
    {
        // The inner scope closes the file, so the damaged content is on disk before the key is
        // read again.
        QFile f(dir.filePath(QStringLiteral("secrets.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[secrets]\nkey=c2hvcnQ=\n");
    }
    EXPECT_THROW(io::installation_secret_key(dir.path()), io::secret_error);
    // Asked twice, because a first refusal that quietly wrote a new key would let the second call
    // succeed. The last check confirms that the file's content is still there.
    EXPECT_THROW(io::installation_secret_key(dir.path()), io::secret_error);
    EXPECT_TRUE(local_servers::read_all(dir.filePath(QStringLiteral("secrets.ini"))).contains("c2hvcnQ="));
}

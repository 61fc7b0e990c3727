/*
 * Sends SMS rows through a GSM modem or a web service, or writes them to a file for an outside
 * modem program. sms_method_of turns the text of the method list into the route to take. The two
 * sending routes walk the rows in order, write a log row right after each accepted message and
 * return an sms_run whose `not_sent` holds indexes into the given rows. The file route logs
 * nothing, since writing the file delivers no message.
 */
#include "office/messaging/sms_delivery.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/sql_text.h"
#include "platform/io/gsm_modem.h"
#include "platform/io/http_form_post.h"

namespace office {

// The order is part of the contract: sms_method_of decides by position, so a new or moved entry
// needs its switch changed too.
QStringList sms_methods() {
    return {QStringLiteral("Gsm روش اول"),          QStringLiteral("Gsm روش دوم"),
            QStringLiteral("Gsm روش سوم"),          QStringLiteral("اينترنت - Persian"),
            QStringLiteral("اينترنت - ArianSMS"),   QStringLiteral("اينترنت - PayamakPars"),
            QStringLiteral("اينترنت - Payamresun"), QStringLiteral("اينترنت - RightSMS"),
            QStringLiteral("اينترنت - PanaSMS"),    QStringLiteral("اينترنت - IranSMSPanel")};
}

// The text must match an entry exactly. The second entry has index 1 and gives `at_commands`;
// indexes 4 to 9 fall to the default as unsupported, and a text outside the list, the empty one
// included, gives `none`.
sms_method sms_method_of(const QString& entry) {
    const QStringList m = sms_methods();
    const qsizetype i = m.indexOf(entry);
    switch (i) {
    case 0: return sms_method::component;
    case 1: return sms_method::at_commands;
    case 2: return sms_method::modem_file;
    case 3: return sms_method::web_persian;
    case -1: return sms_method::none;
    default: return sms_method::web_unsupported;
    }
}

// Numbers start at 1: "Usb mode" has index 3 and gives 4. An unknown text gives the same 1 as
// "Serial".
int sms_mode_number(const QString& text) {
    const QStringList t{QStringLiteral("Serial"), QStringLiteral("Infrared"), QStringLiteral("Bluetooth"),
                        QStringLiteral("Usb mode")};
    const qsizetype i = t.indexOf(text);
    return i < 0 ? 1 : static_cast<int>(i) + 1;
}

// Counts from 1 in the same way, so "AT Command" and an unknown text both give 1.
int sms_protocol_number(const QString& text) {
    const QStringList t{QStringLiteral("AT Command"), QStringLiteral("Nokia Command"), QStringLiteral("Nokia FBUS"),
                        QStringLiteral("Nokia MBUS")};
    const qsizetype i = t.indexOf(text);
    return i < 0 ? 1 : static_cast<int>(i) + 1;
}

// A status outside the table is shown with its number, so that it can still be looked up.
QString sms_status_message(std::int16_t status) {
    switch (status) {
    case -59: return QStringLiteral(" ERR_PORT_NOT_EXIST ");
    case -20: return QStringLiteral(" ERR_SMS_SERVICE ");
    case -9: return QStringLiteral(" ERR_PHONE_BUSY ");
    case -5: return QStringLiteral(" ERR_PORT_CLOSED ");
    case -4: return QStringLiteral(" ERR_PORT_OPENED ");
    case -2: return QStringLiteral(" ERR_PORT_FAIL ");
    case -1: return QStringLiteral(" ERR_FAIL ");
    default: return QStringLiteral(" ايراد نامشخص است ") + QString::number(status);
    }
}

QString sms_log_attach(const sms_recipient& r) {
    return QStringLiteral(" متن ارسالي : ") + r.subject.trimmed() + QStringLiteral(" ارسال بشماره : ") + r.tel.trimmed() +
           QStringLiteral(" به شرکت : ") + r.person_name.trimmed();
}

void log_sms_sent(const sms_sender& who, const QString& stamp, const sms_recipient& r) {
    // The log keeps 500 characters of the description; a longer text is cut rather than losing
    // the record of a message that did go out.
    who.conn->exec(db::named(*who.conn,
                             u"INSERT INTO sms_carbar_control ({datetime}, serial, name, amal, {attach}, company) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
                   {stamp, who.user_serial, who.user_name.left(50), QStringLiteral("ارسال SMS"),
                    sms_log_attach(r).left(500), who.company});
}

// An unopened port or a modem that refuses text mode throws before the first message, so nothing
// has been sent or logged at that point. After that, a refused message is a result in the returned
// run and not an exception.
sms_run sms_send_at_commands(io::gsm_modem& modem, const sms_sender& who, const QString& stamp,
                             const std::vector<sms_recipient>& rows) {
    sms_run run;
    if (!modem.is_open()) throw std::runtime_error("modem port not open");
    const io::modem_reply ready = modem.prepare();
    if (!ready.ok) throw std::runtime_error(("modem refused text mode: " + ready.text).toStdString());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const io::modem_reply r = modem.send(rows[i].tel, rows[i].subject.trimmed());
        if (r.ok) {
            // The log row follows the modem's confirmation directly, so a run that breaks off
            // later keeps the record of what already went out.
            log_sms_sent(who, stamp, rows[i]);
            ++run.sent;
        } else {
            run.not_sent.push_back(static_cast<int>(i));
            // These two replies mean that the port itself has failed, so the run ends. Any other
            // refusal concerns one message, and the next row is still tried. The texts are
            // compared literally and must stay equal to those gsm_modem returns.
            if (r.text == QStringLiteral("port closed") || r.text == QStringLiteral("write failed")) {
                run.stopped = r.text;
                break;
            }
        }
    }
    return run;
}

// The user's serial in the name keeps users who share an export folder from overwriting each
// other's file.
QString sms_modem_file_name(int user_serial) {
    return QString::number(user_serial) + QStringLiteral("_sms.CSV");
}

// `=1+2` becomes `"'=1+2"`, and `say "hi"` becomes `"say ""hi"""`. An empty text gives a pair of
// quotes.
QString sms_csv_cell(const QString& text) {
    QString t = text;
    // A cell that a spreadsheet would take for a formula starts with an apostrophe instead.
    if (!t.isEmpty() && QStringLiteral("=+-@\t\r").contains(t.front())) t.prepend(QLatin1Char('\''));
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString sms_write_modem_file(const QString& folder, int user_serial, const std::vector<sms_recipient>& rows) {
    const QString path = QDir(folder).filePath(sms_modem_file_name(user_serial));
    QString text = QStringLiteral("\"Name\",\"Mobile\"\r\n");
    // The number keeps its leading apostrophe, so that the outside program reads it as text.
    for (const sms_recipient& r : rows)
        text += sms_csv_cell(r.person_name.trimmed()) + QLatin1Char(',') +
                sms_csv_cell(QLatin1Char('\'') + r.tel.trimmed()) + QStringLiteral(",\"\"\r\n");
    // The encoder puts the byte-order mark before its first output, so the whole text is encoded
    // in one call.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray bytes = utf16.encode(text);
    QFile f(path);
    // The flush is part of the test because QFile buffers writes: a full disk may show only when
    // the buffer is written out.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error("modem file cannot be written");
    return path;
}

// A missing file or key is no error here: the address stays empty, which Persian_sms refuses, and
// the other values take their defaults.
sms_web_service persian_sms_service(const QString& program_folder) {
    sms_web_service s;
    QSettings ini(QDir(program_folder).filePath(QStringLiteral("messaging.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("sms"));
    s.address = ini.value(QStringLiteral("persian_address")).toString();
    // A message id (a positive number) is the usual acceptance of these services.
    s.accepted_reply = ini.value(QStringLiteral("persian_accepted_reply"), QStringLiteral("^[1-9][0-9]*$")).toString();
    s.ca_file = ini.value(QStringLiteral("ca_file")).toString();
    s.timeout_seconds = ini.value(QStringLiteral("timeout_seconds"), 30).toInt();
    return s;
}

// The pattern is searched for anywhere in the trimmed body, so it needs its own `^` and `$` to
// cover the whole reply. With the default, "12345" is an acceptance, while "0", "-3" and "Error 5"
// are not. A pattern that does not compile accepts nothing, so a typing error in the settings
// cannot log messages as sent.
bool sms_web_accepted(const sms_web_service& s, long status, const QByteArray& body) {
    if (status < 200 || status > 299) return false;
    const QRegularExpression pattern(s.accepted_reply);
    if (!pattern.isValid()) return false;
    return pattern.match(QString::fromUtf8(body).trimmed()).hasMatch();
}

sms_web_reply Persian_sms(const sms_web_service& s, const QString& user, const QString& password,
                          const QString& number, const QString& text) {
    QString address = s.address.trimmed();
    if (address.isEmpty()) throw std::runtime_error("no address set for the SMS service");
    // The setting may hold the full address or only its base. A base loses its trailing slashes
    // first, so that the joined address has just one before "API".
    if (!address.endsWith(QStringLiteral("/API/SendSMS.aspx"), Qt::CaseInsensitive)) {
        while (address.endsWith(QLatin1Char('/'))) address.chop(1);
        address += QStringLiteral("/API/SendSMS.aspx");
    }
    io::http_options o;
    o.ca_file = s.ca_file;
    o.timeout_seconds = s.timeout_seconds;
    const io::http_reply r = io::post_form(address,
                                           {{QStringLiteral("username"), user},
                                            {QStringLiteral("password"), password},
                                            {QStringLiteral("to"), number},
                                            {QStringLiteral("text"), text}},
                                           o);
    // Only a transport failure throws. An HTTP error status is returned like any reply, and
    // sms_web_accepted turns it down.
    if (!r.transport_ok) throw std::runtime_error(r.error.toStdString());
    return {r.status, r.body};
}

// A refused row is noted and the next one tried, while a transport failure ends the run. If row 2
// of 5 (counted from 0) cannot reach the service, `not_sent` gains 2, 3 and 4. The log write
// stands outside the try, so a database error is not taken for an unreachable service and leaves
// this function as an exception.
sms_run sms_send_web(const sms_web_service& s, const QString& user, const QString& password, const sms_sender& who,
                     const QString& stamp, const std::vector<sms_recipient>& rows) {
    sms_run run;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sms_web_reply reply;
        try {
            reply = Persian_sms(s, user.trimmed(), password.trimmed(), rows[i].tel.trimmed(), rows[i].subject.trimmed());
        } catch (const std::runtime_error& e) {
            // The service cannot be reached: the remaining rows would only wait for the same
            // time-out.
            for (std::size_t j = i; j < rows.size(); ++j) run.not_sent.push_back(static_cast<int>(j));
            run.stopped = QString::fromUtf8(e.what());
            break;
        }
        if (sms_web_accepted(s, reply.status, reply.body)) {
            log_sms_sent(who, stamp, rows[i]);
            ++run.sent;
        } else {
            run.not_sent.push_back(static_cast<int>(i));
        }
    }
    return run;
}

}  // namespace office

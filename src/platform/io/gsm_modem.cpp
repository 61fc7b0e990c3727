/*
 * Talks to the modem in blocking steps on the caller's thread: a line is written, then
 * wait_final() gathers input until a result line, the prompt or the deadline ends the wait. The
 * calls go in the order open(), prepare(), send(), since send() writes hex text that the modem
 * reads rightly only in the character set prepare() selects. Failures come back as a modem_reply
 * with ok false, not as exceptions.
 */
#include "platform/io/gsm_modem.h"

#include <QDeadlineTimer>

namespace io {

gsm_modem::gsm_modem() : port_(std::make_unique<QSerialPort>()) {}
gsm_modem::~gsm_modem() {
    close();
}

QString gsm_modem::device_name(const QString& port_text) {
    const QString t = port_text.trimmed();
    bool numeric = false;
    const double n = t.toDouble(&numeric);
    if (numeric) {
        // Rounds to the nearest whole port, so "2" gives /dev/ttyS1 and "2.6" gives /dev/ttyS2;
        // zero and negative numbers fall to /dev/ttyS0.
        const int port = static_cast<int>(n + (n < 0 ? -0.5 : 0.5));
        return QStringLiteral("/dev/ttyS%1").arg(port > 0 ? port - 1 : 0);
    }
    return t;
}

bool gsm_modem::open(const QString& port_text, bool rts_handshake) {
    // A port already open stays as it is, and the caller gets false; close() comes first when
    // changing ports.
    if (port_->isOpen()) return false;
    port_->setPortName(device_name(port_text));
    if (!port_->open(QIODevice::ReadWrite)) return false;
    const bool set = port_->setBaudRate(QSerialPort::Baud9600) && port_->setParity(QSerialPort::NoParity) &&
                     port_->setDataBits(QSerialPort::Data8) && port_->setStopBits(QSerialPort::OneStop) &&
                     port_->setFlowControl(rts_handshake ? QSerialPort::HardwareControl : QSerialPort::NoFlowControl);
    if (!set) {
        port_->close();
        return false;
    }
    port_->setDataTerminalReady(true);
    // Under hardware flow control the driver runs RTS itself and Qt refuses to set it, so it is
    // raised by hand only without the handshake.
    if (!rts_handshake) port_->setRequestToSend(true);
    port_->clear();
    return true;
}

bool gsm_modem::is_open() const {
    return port_->isOpen();
}

void gsm_modem::close() {
    if (port_ && port_->isOpen()) port_->close();
}

QByteArray gsm_modem::ucs2_hex(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 4);
    // Padding keeps every unit at four digits: "A" is 41 in hex and goes out as 0041. A character
    // outside the basic plane is two units, hence eight digits.
    for (QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

modem_reply gsm_modem::wait_final(bool prompt_ends) {
    QByteArray buffer;
    QDeadlineTimer deadline(timeout_ms_);
    while (true) {
        // Look at complete lines for a final result code.
        const QList<QByteArray> lines = buffer.split('\n');
        // The whole buffer is looked through again on each pass, so a result split between two
        // reads is found once its rest arrives.
        for (const QByteArray& raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line == "OK") return {true, QStringLiteral("OK")};
            if (line == "ERROR" || line.startsWith("+CMS ERROR") || line.startsWith("+CME ERROR") ||
                line == "NO CARRIER")
                return {false, QString::fromLatin1(line)};
        }
        // The prompt comes without a line end, so it is sought anywhere in the buffer, after the
        // error lines have had their chance.
        if (prompt_ends && buffer.contains('>')) return {true, QStringLiteral(">")};
        if (deadline.hasExpired()) return {false, QStringLiteral("no reply")};
        const qint64 left = deadline.remainingTime();
        // Waits in slices of at most 500 ms; a slice without data is no failure by itself, and the
        // loop goes on until the deadline.
        if (!port_->waitForReadyRead(static_cast<int>(qMin<qint64>(left, 500))) && !port_->isOpen())
            return {false, QStringLiteral("port closed")};
        buffer += port_->readAll();
    }
}

modem_reply gsm_modem::command(const QByteArray& line) {
    if (!port_->isOpen()) return {false, QStringLiteral("port not open")};
    // Drops what is left of an earlier exchange, so that a late OK is not taken for the answer to
    // this command.
    port_->readAll();
    if (port_->write(line + "\r") < 0 || !port_->waitForBytesWritten(timeout_ms_))
        return {false, QStringLiteral("write failed")};
    return wait_final(false);
}

modem_reply gsm_modem::prepare() {
    for (const char* c : {"AT+CMGF=1", "AT+CSCS=\"UCS2\"", "AT+CSMP=17,167,0,8"}) {
        modem_reply r = command(c);
        if (!r.ok) return r;
    }
    return {true, QStringLiteral("OK")};
}

// Has up to four waits, two for writing and two for replies, each with the full timeout: at the
// default 15 seconds a silent line can hold the caller for about a minute.
modem_reply gsm_modem::send(const QString& number, const QString& text) {
    if (!port_->isOpen()) return {false, QStringLiteral("port not open")};
    port_->readAll();
    const QByteArray head = "AT+CMGS=\"" + ucs2_hex(number.trimmed()) + "\"\r";
    if (port_->write(head) < 0 || !port_->waitForBytesWritten(timeout_ms_))
        return {false, QStringLiteral("write failed")};
    modem_reply prompt = wait_final(true);
    if (!prompt.ok) return prompt;
    // Character 26 (Ctrl-Z) ends the message text and makes the modem send it.
    if (port_->write(ucs2_hex(text) + char(26)) < 0 || !port_->waitForBytesWritten(timeout_ms_))
        return {false, QStringLiteral("write failed")};
    // The modem may take several seconds to hand the message to the network.
    modem_reply done = wait_final(false);
    return done;
}

}  // namespace io

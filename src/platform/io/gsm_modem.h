#pragma once

// A GSM modem driven with AT commands over a serial port. Messages go in text mode with the UCS2
// character set, so Persian texts arrive as written; every command waits for the modem's final
// reply, and a message counts as sent only when the modem answers "+CMGS" and "OK".

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <memory>

namespace io {

struct modem_reply {
    bool ok = false;
    QString text;  // what the modem answered (final line, or "no reply")
};

class gsm_modem {
public:
    gsm_modem();
    ~gsm_modem();
    gsm_modem(const gsm_modem&) = delete;
    gsm_modem& operator=(const gsm_modem&) = delete;

    // The device of a port box: a number n names the n-th serial port (1 is /dev/ttyS0), any
    // other text is the device itself.
    static QString device_name(const QString& port_text);
    // Opens the port at 9600 bit/s, no parity, 8 data bits, 1 stop bit, with RTS and DTR on.
    bool open(const QString& port_text, bool rts_handshake = true);
    bool is_open() const;
    void close();
    // Text mode and the UCS2 character set; false with the reply when the modem refuses them.
    modem_reply prepare();
    // One message; ok only when the modem reports it sent.
    modem_reply send(const QString& number, const QString& text);
    // How long each command waits for the modem's final reply.
    void set_reply_timeout(int ms) { timeout_ms_ = ms; }

    // The four hex digits per UTF-16 unit that the UCS2 character set expects.
    static QByteArray ucs2_hex(const QString& text);

private:
    modem_reply command(const QByteArray& line);
    modem_reply wait_final(bool prompt_ends);
    std::unique_ptr<QSerialPort> port_;
    int timeout_ms_ = 15000;
};

}  // namespace io

#pragma once

// Local stand-ins that the messaging tests start for themselves on loopback: the SMTP server,
// the HTTPS SMS service (with a self-signed certificate) and a scripted GSM modem on one end of
// a pseudo-terminal pair made by socat. The scripts lie beside this header.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace local_servers {

inline const QString python = QStringLiteral("/usr/bin/python3");  // Debian's, which has aiosmtpd

inline QString helper(const char* name) {
    return QDir(QStringLiteral(ZAVLIN_IO_TEST_DIR)).filePath(QString::fromLatin1(name));
}

inline QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A helper program that prints its port on its first line and ends when its input closes.
class local_server {
public:
    explicit local_server(const QStringList& args) {
        proc_.setProgram(python);
        proc_.setArguments(args);
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start();
        if (proc_.waitForStarted(10000) && proc_.waitForReadyRead(20000)) port_ = proc_.readLine().trimmed().toInt();
    }
    ~local_server() {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(2000);
        }
    }
    int port() const { return port_; }

private:
    QProcess proc_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 (cert.pem, key.pem in `dir`), made with openssl.
inline bool make_certificate(const QString& dir) {
    QProcess p;
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), QDir(dir).filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
             QDir(dir).filePath(QStringLiteral("cert.pem"))});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A local SMTP server that offers STARTTLS under a self-signed certificate and takes no mail
// before it; its messages are written into `inbox`. With a user and password it takes mail
// only after that login.
class tls_smtp_server {
public:
    explicit tls_smtp_server(const QString& inbox, const QString& user = {}, const QString& password = {}) {
        if (!make_certificate(dir_.path())) return;
        QStringList args{helper("smtp_server.py"), QStringLiteral("--tls"), cert(),
                         dir_.filePath(QStringLiteral("key.pem")), inbox};
        if (!user.isEmpty()) args << user << password;
        server_ = std::make_unique<local_server>(args);
    }
    int port() const { return server_ ? server_->port() : 0; }
    QString cert() const { return dir_.filePath(QStringLiteral("cert.pem")); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<local_server> server_;
};

// The HTTPS SMS service: answers by the number's last digit (1 accepted, 2 refused, 3 HTTP 500,
// 4 late); its requests are kept in requests.txt of the folder.
class sms_service {
public:
    sms_service() {
        if (!make_certificate(dir_.path())) return;
        server_ = std::make_unique<local_server>(QStringList{helper("sms_service.py"), dir_.path(), cert(),
                                                            dir_.filePath(QStringLiteral("key.pem"))});
    }
    int port() const { return server_ ? server_->port() : 0; }
    QString cert() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QByteArray requests() const { return read_all(dir_.filePath(QStringLiteral("requests.txt"))); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<local_server> server_;
};

// A scripted modem on a pty pair: open device() as the modem's serial port. It answers by the
// number's last digit (1 sent, 2 ERROR, 3 +CMS ERROR, 4 nothing) and logs what it got in log().
class modem_pair {
public:
    modem_pair() {
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("pty,raw,echo=0,link=") + device(), QStringLiteral("pty,raw,echo=0,link=") + far()});
        if (!socat_.waitForStarted(10000)) return;
        for (int i = 0; i < 100 && !(QFile::exists(device()) && QFile::exists(far())); ++i) QThread::msleep(50);
        modem_.setProcessChannelMode(QProcess::ForwardedChannels);
        modem_.start(python, {helper("gsm_modem.py"), far(), log()});
        started_ = modem_.waitForStarted(10000);
        QThread::msleep(300);
    }
    ~modem_pair() {
        socat_.terminate();
        socat_.waitForFinished(3000);
        if (!modem_.waitForFinished(3000)) {
            modem_.kill();
            modem_.waitForFinished(2000);
        }
    }
    bool started() const { return started_; }
    QString device() const { return dir_.filePath(QStringLiteral("ours")); }
    QString log() const { return dir_.filePath(QStringLiteral("modem.log")); }
    QString seen() const { return QString::fromUtf8(read_all(log())); }

private:
    QString far() const { return dir_.filePath(QStringLiteral("modem")); }
    QTemporaryDir dir_;
    QProcess socat_;
    QProcess modem_;
    bool started_ = false;
};

}  // namespace local_servers

#include "library/crash_report.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int fatal_signals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS};
constexpr int signal_count = int(sizeof(fatal_signals) / sizeof(fatal_signals[0]));

// Everything the handler touches is made before any signal can come: the open file and the
// finished bytes of each report.
volatile sig_atomic_t report_fd = -1;
QByteArray* reports[signal_count] = {};

QString signal_name(int s) {
    switch (s) {
        case SIGSEGV: return QStringLiteral("SIGSEGV");
        case SIGABRT: return QStringLiteral("SIGABRT");
        case SIGFPE: return QStringLiteral("SIGFPE");
        case SIGBUS: return QStringLiteral("SIGBUS");
        default: return QString::number(s);
    }
}

QString signal_description(int s) {
    switch (s) {
        case SIGSEGV: return QStringLiteral("دسترسي به حافظه نامعتبر (segmentation fault)");
        case SIGABRT: return QStringLiteral("توقف برنامه (abort)");
        case SIGFPE: return QStringLiteral("خطاي محاسبه (floating point exception)");
        case SIGBUS: return QStringLiteral("خطاي گذرگاه حافظه (bus error)");
        default: return QString();
    }
}

// The standard error file's encoding: UTF-16 little endian with its byte-order mark.
QByteArray utf16_file_bytes(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void on_fatal_signal(int s) {
    const int fd = report_fd;
    if (fd >= 0) {
        for (int i = 0; i < signal_count; ++i) {
            if (fatal_signals[i] != s || !reports[i]) continue;
            if (ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0) {
                const char* p = reports[i]->constData();
                ssize_t left = reports[i]->size();
                while (left > 0) {
                    const ssize_t n = write(fd, p, size_t(left));
                    if (n <= 0) break;
                    p += n;
                    left -= n;
                }
                fsync(fd);
            }
        }
    }
    // The program ends as the signal would have ended it (exit status and core dump kept).
    std::signal(s, SIG_DFL);
    raise(s);
}

}  // namespace

QString crash_report_text(int s) {
    return QStringLiteral("-1\r\n") + signal_name(s) + QStringLiteral("\r\n") +
           QStringLiteral("برنامه به علت خطاي داخلي بسته شد: ") + signal_description(s) + QStringLiteral("\r\n");
}

void install_crash_report(const QString& folder) {
    for (int i = 0; i < signal_count; ++i)
        if (!reports[i]) reports[i] = new QByteArray(utf16_file_bytes(crash_report_text(fatal_signals[i])));
    const QString path = QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(QStringLiteral("Error.txt"));
    // Opened without emptying it: the error file of an earlier run stays until a crash replaces it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;  // a folder that cannot be written keeps the report it had, if any
    const int old = report_fd;
    report_fd = fd;
    if (old >= 0) ::close(old);
    struct sigaction act;
    std::memset(&act, 0, sizeof act);
    act.sa_handler = &on_fatal_signal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int s : fatal_signals) sigaction(s, &act, nullptr);
}

#include "library/error_report.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

QString error_number_text(int number) {
    return number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
}

QString error_message_text(const error_info& e) {
    return QStringLiteral(
               " اشكالي بوجود آمده است لطفا دوباره سعي نماييد در صورت بروز مجدد اشكال فوق با شركت نرم افزاري کوروند "
               "تماس بگيريد  شماره خطا ") +
           error_number_text(e.number) + QLatin1Char('\r') + e.source + QLatin1Char('\r') + e.description;
}

namespace {

// A field stays on its own line of the file.
QString one_line(QString s) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

}  // namespace

bool write_error_file(const QString& folder, const error_info& e) {
    const QString path = (folder.isEmpty() ? QDir::currentPath() : folder) + QStringLiteral("/Error.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QString text = error_number_text(e.number) + QStringLiteral("\r\n") + one_line(e.source) +
                         QStringLiteral("\r\n") + one_line(e.description) + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

QString scrub_secrets(QString text, const QStringList& secrets) {
    for (const QString& s : secrets)
        if (!s.isEmpty()) text.replace(s, QStringLiteral("***"));
    static const QRegularExpression assignment(
        QStringLiteral(R"(\b(password|passwd|pwd)\s*=\s*('[^']*'|"[^"]*"|[^\s;]+))"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(assignment, QStringLiteral("\\1=***"));
    return text;
}

namespace {

// The leading number of a driver's error code ("19", "23505: ..."), when it has one.
bool leading_number(const QString& text, int& number) {
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d{1,9})\\b"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return false;
    number = m.captured(1).toInt();
    return true;
}

QStringList session_secrets() {
    QStringList out;
    const session_state& s = current_session();
    if (s.conn) {
        out << s.conn->params().password << s.conn->params().password_alt;
    }
    return out;
}

}  // namespace

error_info error_from_exception(const std::exception_ptr& e, const QString& source) {
    error_info info;
    info.source = source;
    info.number = -1;
    try {
        if (e) std::rethrow_exception(e);
        info.description = QStringLiteral("خطای ناشناخته");
    } catch (const db::db_error& d) {
        int n = 0;
        if (leading_number(d.native(), n)) info.number = n;
        info.description = d.native().isEmpty() ? d.message() : d.message() + QLatin1Char(' ') + d.native();
    } catch (const std::exception& x) {
        info.description = QString::fromUtf8(x.what());
    } catch (...) {
        info.description = QStringLiteral("خطای ناشناخته");
    }
    info.description = scrub_secrets(info.description, session_secrets());
    info.source = scrub_secrets(info.source, session_secrets());
    return info;
}

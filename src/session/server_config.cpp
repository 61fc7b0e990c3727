#include "session/server_config.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace session {

int server_config::timeout_seconds() const {
    bool ok = false;
    const int n = timeout_text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList split_list_line(const QString& line) {
    QStringList parts;
    QString rest = line;
    while (parts.size() < 4) {
        const int at = rest.indexOf(QLatin1Char(';'));
        if (at < 0) break;
        parts << rest.left(at);
        rest = rest.mid(at + 1);
    }
    parts << rest;
    return parts;
}

server_config parse_server_lines(const QStringList& lines) {
    server_config c;
    const QString line1 = lines.value(0).trimmed();
    const QString line2 = lines.value(1);
    c.timeout_text = lines.value(2);
    c.server_entries = split_list_line(line1);
    for (const QString& part : std::as_const(c.server_entries))
        if (!part.trimmed().isEmpty()) c.servers << part;
    const QStringList year_parts = split_list_line(line2);
    for (const QString& part : year_parts)
        if (part.trimmed().size() == 4) c.years << part;
    c.first_server_shown = !c.server_entries.value(0).trimmed().isEmpty();
    c.first_year_shown = year_parts.value(0).trimmed().size() == 4;
    return c;
}

QString server_file_path(const QString& program_folder) {
    return QDir(program_folder).filePath(QStringLiteral("SERVER.txt"));
}

std::optional<server_config> read_server_file(const QString& program_folder) {
    QFile f(server_file_path(program_folder));
    if (!f.exists()) return std::nullopt;
    QStringList lines;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (lines.size() < 3 && !in.atEnd()) lines << in.readLine();
    }
    return parse_server_lines(lines);
}

bool write_first_server_file(const QString& program_folder, int year) {
    if (year < 1 || year > 9999) return false;
    if (!QDir().mkpath(program_folder)) return false;
    QFile f(server_file_path(program_folder));
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) return false;
    const QByteArray text = QStringLiteral("local\n%1\n30\n").arg(year).toUtf8();
    return f.write(text) == text.size() && f.flush();
}

std::optional<int> single_company(const QString& program_folder) {
    QFile f(QDir(program_folder).filePath(QStringLiteral("password.txt")));
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    const QString first = QString::fromUtf8(f.readLine()).trimmed();
    bool ok = false;
    const int code = first.toInt(&ok);
    return ok ? code : 0;
}

bool is_embedded_server(const QString& server_name) {
    const QString s = server_name.trimmed();
    return s.compare(QStringLiteral("local"), Qt::CaseInsensitive) == 0 || s.contains(QLatin1Char('/')) ||
           s.contains(QLatin1Char('\\'));
}

QString server_caption(const QString& server_name) {
    if (server_name.trimmed().compare(QStringLiteral("local"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("بانك اطلاعاتي محلي");
    return server_name;
}

db::connection_params server_params(const QString& server_name, const QString& program_folder,
                                    const db::db_settings& settings, int timeout_seconds) {
    db::connection_params p;
    const QString s = server_name.trimmed();
    if (timeout_seconds > 0) p.timeout_seconds = timeout_seconds;
    if (is_embedded_server(s)) {
        p.kind = db::backend::sqlite;
        p.folder = s.compare(QStringLiteral("local"), Qt::CaseInsensitive) == 0
                       ? QDir(program_folder).filePath(QStringLiteral("data"))
                       : QDir(program_folder).absoluteFilePath(s);
        p.create_if_missing = true;
        return p;
    }
    p.kind = db::backend::postgres;
    p.host = s;
    p.port = settings.port;
    const int colon = s.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = s.mid(colon + 1).toInt(&ok);
        if (ok) {
            p.host = s.left(colon);
            p.port = port;
        }
    }
    p.login = settings.login;
    p.password = settings.password;
    p.password_alt = settings.password_alt;
    p.ssl_mode = settings.ssl_mode;
    p.ssl_root_cert = settings.ssl_root_cert;
    p.channel_binding = settings.channel_binding;
    return p;
}

}  // namespace session

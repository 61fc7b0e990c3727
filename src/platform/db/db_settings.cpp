/*
 * Keeps the server login in an INI file inside the program folder. Loading and saving build the
 * same path and use the same "server" group and key names, so a key renamed in one must be renamed
 * in the other. Loading lays the file's values over the struct's defaults, while saving restricts
 * the file's permissions before any value goes in.
 */
#include "platform/db/db_settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace db {

QString db_settings_path(const QString& program_folder) {
    return QDir(program_folder).filePath(QStringLiteral("database.ini"));
}

db_settings load_db_settings(const QString& program_folder) {
    db_settings s;
    const QString path = db_settings_path(program_folder);
    // Without a file the caller gets the defaults, such as port 5432 and a null password.
    if (!QFile::exists(path)) return s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    s.login = ini.value(QStringLiteral("login"), s.login).toString();
    s.password = ini.value(QStringLiteral("password")).toString();
    s.password_alt = ini.value(QStringLiteral("password_alt")).toString();
    s.port = ini.value(QStringLiteral("port"), s.port).toInt();
    s.ssl_mode = ini.value(QStringLiteral("sslmode")).toString().trimmed();
    s.ssl_root_cert = ini.value(QStringLiteral("sslrootcert")).toString().trimmed();
    s.channel_binding = ini.value(QStringLiteral("channel_binding")).toString().trimmed();
    return s;
}

bool save_db_settings(const QString& program_folder, const db_settings& s) {
    const QString path = db_settings_path(program_folder);
    {
        // Append mode creates a missing file but leaves an existing one's contents alone, so other
        // keys in it survive.
        QFile touch(path);
        if (!touch.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
        touch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("server"));
    ini.setValue(QStringLiteral("login"), s.login);
    ini.setValue(QStringLiteral("password"), s.password);
    ini.setValue(QStringLiteral("password_alt"), s.password_alt);
    ini.setValue(QStringLiteral("port"), s.port);
    if (!s.ssl_mode.isEmpty()) ini.setValue(QStringLiteral("sslmode"), s.ssl_mode);
    if (!s.ssl_root_cert.isEmpty()) ini.setValue(QStringLiteral("sslrootcert"), s.ssl_root_cert);
    if (!s.channel_binding.isEmpty()) ini.setValue(QStringLiteral("channel_binding"), s.channel_binding);
    ini.endGroup();
    // sync() writes now rather than in the destructor, so the permissions below reach the final
    // file and status() reports this write.
    ini.sync();
    // The settings file is rewritten through a new file; keep it private whatever it inherited.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.status() == QSettings::NoError;
}

}  // namespace db

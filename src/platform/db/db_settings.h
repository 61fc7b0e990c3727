#pragma once

#include <QString>

namespace db {

// The installation's database credentials, kept in `database.ini` beside SERVER.txt (readable
// by its owner only). They are never written into code, logs, messages or Error.txt.
struct db_settings {
    QString login = QStringLiteral("zavlin");
    QString password;
    QString password_alt;
    int port = 5432;
    // TLS to the server: libpq's sslmode (e.g. "verify-full") and the root certificate's file.
    QString ssl_mode;
    QString ssl_root_cert;
    // libpq's channel_binding ("require" where the server has a certificate).
    QString channel_binding;
};

QString db_settings_path(const QString& program_folder);
db_settings load_db_settings(const QString& program_folder);
// Writes the file with owner-only permissions; returns false when it cannot be written.
bool save_db_settings(const QString& program_folder, const db_settings& s);

}  // namespace db

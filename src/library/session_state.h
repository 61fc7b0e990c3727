#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace db {
class connection;
}

// What the running session knows: who is working, in which company and fiscal year, on which
// connection, with which folders and rights. One object per running program, set up by the
// login and changed by the company and fiscal-year changes; screens and services read it.
struct session_state {
    QString system_code = QStringLiteral("ZAVLIN");

    // Where the program keeps its files (SERVER.txt, password.txt, Error.txt, the folders below).
    QString program_folder;
    QString layout_report_folder;  // saved grid layouts (.grd), per user
    QString layout_print_folder;   // user-edited printed layouts (.rpx)
    QString export_folder;
    QString backup_folder;

    // Database
    db::connection* conn = nullptr;  // the session connection, owned by the session
    QString server_name;
    int fiscal_year = 0;

    // Company
    int company = 0;
    QString company_name;
    QString report_line1, report_line2, report_line3;  // the company's report description lines
    QByteArray company_logo;

    // User
    int user_serial = 0;
    QString user_name;
    int zoom = 0;  // 0, 12, 25, 50 or 75 per cent larger
    QSet<QString> rights;  // granted right names (upper case, as in the rights catalogue)

    // Today's date as the server's clock gives it, in the Solar Hijri calendar ("1403/01/15").
    QString today;

    // Lookup stamps read when a cached list was loaded, per table (lower case).
    QHash<QString, QDateTime> lookup_stamps;

    bool has_right(const QString& name) const { return rights.contains(name.toUpper()); }
};

// The one session of this program.
session_state& current_session();

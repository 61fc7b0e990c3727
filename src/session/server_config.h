#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/db_settings.h"

namespace session {

// What SERVER.txt in the program folder offers: the servers (line 1), the fiscal years (line 2)
// and the time-out in seconds (line 3). Only the first three lines are read.
struct server_config {
    QStringList servers;         // the server line's entries that are not blank, untrimmed
    QStringList server_entries;  // the server line's entries in their places, blanks included
    QStringList years;
    // Whether the line's first part entered its list: only then is it the list's shown text.
    bool first_server_shown = false;
    bool first_year_shown = false;
    QString timeout_text;
    // The time-out as a number, or 0 when line 3 is empty or not a whole number.
    int timeout_seconds() const;
};

// Splits a list line on ";" into at most five parts: the fifth is the whole rest of the line.
QStringList split_list_line(const QString& line);
// Applies the file's rules to its lines (missing lines count as empty).
server_config parse_server_lines(const QStringList& lines);
QString server_file_path(const QString& program_folder);
// Reads SERVER.txt; nothing when the file does not exist.
std::optional<server_config> read_server_file(const QString& program_folder);
// A new installation's SERVER.txt: the embedded store in the program folder (`local`), the
// fiscal year `year` and a time-out of 30 seconds. Never replaces a file that is there; false
// when it cannot be written.
bool write_first_server_file(const QString& program_folder, int year);

// Single-company mode: the company code of the first line of password.txt (0 when the line is
// empty or not a number), or nothing when the file is not there.
std::optional<int> single_company(const QString& program_folder);

// A server name is the embedded store (the word "local", meaning the program folder's "data"
// folder, or a folder path) or a PostgreSQL host ("host" or "host:port"). The database of one
// fiscal year on that server; the administrator login and passwords come from the installation
// settings, never from the code.
bool is_embedded_server(const QString& server_name);
// What a server is called on screen: the word `local` of SERVER.txt as the embedded store's
// Persian name, any other name (a folder, a host) as it stands.
QString server_caption(const QString& server_name);
db::connection_params server_params(const QString& server_name, const QString& program_folder,
                                    const db::db_settings& settings, int timeout_seconds);

}  // namespace session

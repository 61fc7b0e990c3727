#pragma once

// The checks of the transfer screens' targets and the texts they show, without a window or SQL.
// A failed check throws `refusal` with the screen's message and the control to focus.

#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

namespace session::transfer {

// --- shared texts
QString no_groups_text();
// The two questions before a run; a no to either ends it.
QString first_question();
QString second_question();
QString delete_rows_question();
QString note_current_company();
QString note_users_line1();
QString note_users_line2();

// --- another fiscal year
// The target year of the year screen: refuses an empty box and the session's own year; returns
// the year. A year must be four digits (the databases are named by them).
int checked_target_year(const QString& new_year, const QString& active_year);
QString year_missing_text();
// The question before a target year that has no database yet is created.
QString create_year_question(int year);
QString year_audit_text(const QString& active_company_code, const QString& active_year, const QString& target_company,
                        const QString& target_year);

// --- another company
// The target company code: refuses an empty box and the session's own company.
int checked_target_company(const QString& code, int active_company);
QString company_missing_text();
QString company_audit_text(const QString& active_company_code, const QString& active_year,
                           const QString& target_company_name);

// --- another server
// The servers the server box offers: the entries of SERVER.txt's server line that are not blank
// and not the session's own server, in the file's order.
QStringList offered_servers(const QStringList& server_line_entries, const QString& login_server);
// The server box's text at opening: the line's first entry when the box offers it, else empty.
QString first_offered_server(const QStringList& server_line_entries, const QString& login_server);
// Refuses a blank server name and the session's own server.
void check_target_server(const QString& server, const QString& login_server);
// The typed year of the server screen: refuses an empty box; digits only.
int checked_server_year(const QString& year_text);
QString server_year_missing_list_text();  // shown when the company list cannot be filled
QString server_year_missing_text();       // shown by the run
QString server_company_missing_text();
QString server_unreachable_text();
QString server_not_named_text();          // a typed server the installation's settings do not name
QString server_audit_text(const QString& login_server, const QString& target_server);
// Connection parameters of a fiscal-year database on another server. Its login and passwords
// are the installation's settings: the section of that server in the settings file beside
// SERVER.txt when there is one, else the installation's own database login, which goes only to a
// server of SERVER.txt's server line: another server named nowhere is refused (a refusal
// focused on the server box) before anything connects. Nothing is built in.
db::connection_params other_server_params(const QString& server, const QString& program_folder, int timeout_seconds);
// True when the parameters reach the same database as `own` (same file, or same host, port and
// database), which a server transfer must never write into.
bool same_database(const db::connection_params& a, const db::connection_params& own);

}  // namespace session::transfer

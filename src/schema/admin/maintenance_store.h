#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "library/rights_guard.h"

namespace db {
class connection;
}
namespace session {
struct audit_actor;
}

// The SQL of the maintenance and backup screens: the two settings of `main_setup`, the user's
// zoom factor, the action-log purge, the letter-form and tab corrections over every text column,
// the typed command of the administrator and the row counts of the database information screen.
// Every action that changes rows runs in one transaction with its audit row and rolls back
// whole on any error (db::db_error is thrown with a Persian message).
namespace schema::admin {

// First weekday of the year: the seven names of the list, Saturday = 1 ... Friday = 7.
QStringList weekday_names();
// The number of a name; a name not in the list gives 1.
int weekday_number(const QString& name);
// The name of a number; a number outside 1 to 7 gives "شنبه".
QString weekday_name(int number);

// The first weekday of the single `main_setup` row, set by every user of the maintenance screen;
// a number equal to the stored one is not written again.
int read_first_day_year(db::connection& c);
void write_first_day_year(db::connection& c, int number);
// The backup hour holds for the whole installation: only an administrator (MENU_AMKAN_UPDATEABLE
// or MENU_AMKAN_CARBAR) writes it; anyone else is refused with nothing written.
QString read_backup_hour(db::connection& c);
void write_backup_hour(db::connection& c, const rights_guard& rights, const QString& hour_text);
// Stores the zoom factor on every row of the user.
void write_zoom(db::connection& c, int user_serial, int zoom);

// The action-log tables the purge empties, in its order.
QStringList action_log_tables();
// Empties the action-log tables of every company of the fiscal year, as the screen's question
// says, with an audit row naming the purge (written in the administrator's company), then gives
// the freed space back to the file system (SQLite) or the server (PostgreSQL). Refused without an
// administration right. Under a user's own server login the server's function empties the
// tables and checks that right in his rows itself; its refusal is this one, nothing removed.
void purge_action_logs(db::connection& c, const rights_guard& rights, const session::audit_actor& who);
// VACUUM; must run outside any transaction.
void shrink_database(db::connection& c);

// Text columns (any char, varchar or text) of every user table, lower-case names.
std::map<QString, QStringList> text_columns(db::connection& c);

// The letter forms of yeh and kaf in every text column of every table. `to_arabic` false removes
// the Windows Persian keyboard's effect (Arabic yeh and kaf become Persian yeh and keheh), true
// applies it (the reverse). Then clears the keyboard-check results of the login rows of
// `company`. Returns the number of rows changed.
int convert_letters(db::connection& c, bool to_arabic, int company);
// Removes every tab character from every text column of every table; returns the rows changed.
int remove_tabs(db::connection& c);

// Runs the administrator's typed command, one statement only, in a transaction together with the
// audit row holding the statement; returns the rows it changed (0 for a read). Refused without an
// administration right. The statement may change what the session's login may change (under the
// users' own server logins, what the administrator's role may); one that ends the transaction,
// changes the session's settings, attaches another file or copies between the server's files and
// the database is refused (db::connection::exec_single). A failure rolls back both, is audited
// as a failed attempt, then thrown.
int run_typed_command(db::connection& c, const rights_guard& rights, const QString& sql,
                      const session::audit_actor& who);

// Moves the returned lines out of the active company's sales invoices into new sales returns:
// every invoice (`no_sanad` 1, not cancelled) with a returned amount gets a return (`no_sanad` 7)
// numbered after the highest return of kinds 5 and 7, in invoice serial order; the return takes
// the invoice's header (its account the invoice's return account, its totals 0, not final), its
// lines of negative quantity and a copy of its additions and deductions; the invoice's returned
// amounts become 0 and its return date empty. All of it in one transaction, the return serials
// taken under the numbering lock. `moving` is told each invoice serial before it is moved.
// Returns the pairs (invoice serial, return serial).
std::vector<std::pair<qint64, qint64>> move_returned_lines(db::connection& c, int company,
                                                           const std::function<void(qint64 invoice)>& moving = {});

// Row identifiers for replication (PostgreSQL; the embedded store does not replicate and keeps
// its tables as they are: both return -1 there). build: every table of the schema that has
// neither a `rowguid` column nor a primary key gets `rowguid` (uuid, not null, a new identifier
// by default) as its primary key. remove: every table with a `rowguid` column loses its primary
// key and that column. One transaction; returns the number of tables changed.
int build_row_identifiers(db::connection& c);
int remove_row_identifiers(db::connection& c);

// Row count of every user table, in table-name order; a table that cannot be counted carries
// the reason and -1.
struct table_count {
    QString table;
    qint64 rows = -1;
    QString error;
};
std::vector<table_count> table_row_counts(db::connection& c);

}  // namespace schema::admin

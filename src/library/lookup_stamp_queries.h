#pragma once

#include <QDateTime>
#include <QString>

#include "platform/db/row_set.h"

namespace db {
class connection;
}

// Lookup-cache stamps of the shared lists, and the helpers that guard typed query text.

// The change stamp of a master table for a company (`tables_status`), as opaque text that is the
// same for every reading of one stamp; the empty text when there is no row. The table name is
// compared without regard to case.
QString get_table_status_time(db::connection& c, const QString& table, int company);
// That stamp text as a time, for callers that keep stamps as times: the server's timestamp and
// the embedded store's text read alike, with or without milliseconds; invalid for the empty text.
QDateTime table_status_stamp(const QString& stamp_text);

// Moves the stamp of a master table for a company to a new value (a newer time, and never the
// one it held), creating the row when missing. Writers call it inside their save transaction.
void update_tables_status(db::connection& c, const QString& table, int company);

// The stamp protocol of a lookup list: true (and `kept` takes the new stamp) when the table's
// stamp differs from the one the session kept, so the list must be read again.
bool lookup_stamp_moved(db::connection& c, const QString& table, int company, QString& kept);

// The table's column names, sorted, joined by "," (the replication column `rowguid` left out);
// the empty text when the table does not exist.
QString table_column_list(db::connection& c, const QString& table);

// Up to three words of the typed text as a filter on `column`: each word must occur in it
// (`like '%word%'`, joined by AND). The text is cleaned in the caller's variable: apostrophes
// removed, blanks folded, one blank at the end. Text that is empty or only blanks and
// apostrophes matches every non-null value.
db::filter build_like_filter(const QString& column, QString& typed);

// False when the text holds a character or word that must not reach a query text.
bool is_safe_text_rule(const QString& text);
// The refusal shown by `is_safe_text`.
QString unsafe_text_message();

// Rows of `dabir_adari` that make an active automation profile for the user in the company.
int automation_profile_count(db::connection& c, int company, const QString& user_name);

// The stamp of a table for the session's connection and active company; the empty text without
// a connection.
QString get_table_status_time(const QString& table);

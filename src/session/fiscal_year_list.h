#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

// The fiscal-year databases of one server.
namespace session {

// A fiscal-year database: a name beginning with "account" (any letter case) whose last four
// characters begin with a number from 1 to 9999 ("Account1403"; "account_copy" is not one).
bool is_fiscal_year_database(const QString& name);

// The fiscal-year databases of the server the parameters point at, newest first (names in
// descending order): the `Account*.sqlite` files of the embedded store's folder (names without
// the extension), or the `account*` databases of the PostgreSQL server, read from its catalogue
// over a connection to its `postgres` database. Throws db::db_error.
QStringList list_fiscal_year_databases(const db::connection_params& server);

// Parameters of one listed database on the same server.
db::connection_params database_params(const db::connection_params& server, const QString& name);

}  // namespace session

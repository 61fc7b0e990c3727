#pragma once

#include <memory>

#include "platform/db/connection.h"

namespace session {

// Opens the fiscal-year database of `year` on the server for the login. The embedded store makes
// a missing year's file (when the server parameters allow it). On PostgreSQL a missing year's
// database is created when the server's login may create databases; otherwise the refusal says
// which database is missing on which server and what the server's administrator must do. Every
// other failure keeps the connection's own message (server unreachable, login refused). Throws
// db::db_error.
std::unique_ptr<db::connection> open_fiscal_year(const db::connection_params& server, int year);

// Creates the empty fiscal-year database of `year` (an SQLite file, or a PostgreSQL database
// when the login may create one, with the refusal above when it may not) and opens it.
std::unique_ptr<db::connection> create_fiscal_year(const db::connection_params& server, int year);

}  // namespace session

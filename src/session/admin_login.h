#pragma once

// The server administrator's login, asked for when an administrator does what only it may do on
// a server whose users sign in with roles of their own (see server_roles.h): make a fiscal-year
// database, bring a schema up to date, keep the users and their roles. It is typed at that
// moment, held only by the connection it opens, and never written anywhere.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/connection.h"

namespace session {

struct admin_credentials {
    QString login;
    QString password;
};

// Asks for the administrator's login, saying why; nothing when the person cancels.
using admin_asker = std::function<std::optional<admin_credentials>(const QString& why)>;

// Opens the database of `where` under `who`. Throws db::db_error (login refused, server down).
std::unique_ptr<db::connection> open_as_admin(const db::connection_params& where, const admin_credentials& who);

// The refusal of a login that may not keep roles (no CREATEROLE).
QString not_an_administrator(const QString& login);

}  // namespace session

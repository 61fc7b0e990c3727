#pragma once

#include <optional>

#include "library/rights_guard.h"
#include "platform/db/connection.h"

// The installation of the help database from the system-information screen.
namespace schema::admin {

enum class help_install {
    already,    // the server has its help database with the topics table
    installed,  // made now, with its tables
};

// Makes the help database of the session's server (library/help_store.h: `help_account` on
// PostgreSQL, `help_account.sqlite` beside the year files of the embedded store) when it is
// missing, and creates its tables from their declarations, so that topics can be written. On
// PostgreSQL the session's login needs the right to create databases (refused with a message
// naming the server and the login otherwise); on a server whose users sign in by roles of their
// own, every clerk may then read the topics and the help authors alone write them
// (session/server_roles.h). Only an administrator
// (MENU_AMKAN_CARBAR or MENU_AMKAN_UPDATEABLE) installs it; refused otherwise. `where` stands in
// for the server's help database (tests).
help_install install_help_database(db::connection& session, const rights_guard& rights,
                                   const std::optional<db::connection_params>& where = std::nullopt);

}  // namespace schema::admin

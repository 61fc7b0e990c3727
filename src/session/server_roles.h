#pragma once

// The server logins of the program's users on PostgreSQL (the embedded store has none: its
// file's permissions guard it).
//
// Every user signs in to the server with a role of his own whose password is the one he types
// at the login. His role holds no attribute beyond LOGIN and is a member of one group role,
// `zavlin_clerks`, which holds what a clerk may touch in every fiscal-year database: the rows of
// the tables, never the schema, the other users' rows or their password hashes. A second role,
// `zavlin_list`, the only login a client keeps in its settings, reads the company names the
// login dialog offers and counts failed sign-ins, nothing else. What changes the schema and the
// roles runs under an administrator login asked for when it is needed.
//
// A user's role name is made from his company and user name (see user_role), so the login finds
// it from what was typed before anything of the user can be read. Every name reaches a statement
// through the server's own quoting (`format('%I')`), and a password only as its SCRAM form.

#include <QString>
#include <optional>

namespace db {
class connection;
}

namespace session::server_roles {

inline constexpr const char* group_role = "zavlin_clerks";
// The company-list login's usual name (each server may name its own).
inline constexpr const char* list_role = "zavlin_list";
// The names-only view of the companies that the list role reads.
inline constexpr const char* company_names_view = "company_names";
// The group of the users who write the help topics of the server's help database: those the
// users screen last saved with an administration right (`MENU_AMKAN_CARBAR` or
// `MENU_AMKAN_UPDATEABLE`).
inline constexpr const char* help_authors_role = "zavlin_help_authors";

// The role of user `name` of `company`: "zavlin_u<company>_" and sixteen hex digits of a hash of
// the name as the login compares it (the two spellings of yeh and kaf, case and outer blanks
// make no difference).
QString user_role(int company, const QString& name);

// Whether `conn` is a PostgreSQL login of a server set up for the users' roles: the company-list
// login or a user's role (no superuser, no CREATEROLE, no CREATE on the schema). An owner login
// that builds the tables is the shared login of an installation not set up so.
bool signs_in_by_user_role(db::connection& conn);
// Whether `conn` may make and change roles (a superuser or CREATEROLE), the group exists and
// its database was prepared (prepare_database): the users screen then keeps each user's role
// with his row.
bool manages_user_roles(db::connection& conn);

// Cluster-wide, under an administrator login: makes the group role, the help authors' group and
// the company-list login `list_login` when missing, with the attributes above, and sets the list
// login's password.
void prepare_server(db::connection& admin, const QString& list_login, const QString& list_password);
// In the fiscal-year database of `admin`: the group's privileges on every table and sequence (and
// on those the administrator makes later), the users' tables readable without their password
// columns and writable only in the columns of a user's own settings, the company names view for
// the list role, and no CREATE on the schema for anybody else; the users holding an
// administration right there join the help authors; the server's own purge of the action logs
// (zavlin_purge_action_logs) and of one log's rows of the login's company (zavlin_purge_company_log),
// which an administrator's login runs. Safe to run again.
void prepare_database(db::connection& admin, const QString& list_login);
// In the help database shared by the fiscal years (`help_account`), under an administrator
// login: every clerk connects and reads the help topics, the help authors alone change them,
// nobody else creates anything there. Safe to run again.
void prepare_help_database(db::connection& admin);

// Wrong passwords tried at the server itself, past the program's own count: the server waits
// `milliseconds` after each failed sign-in once its `auth_delay` module is loaded at start.
enum class sign_in_delay {
    active,      // loaded, with a wait
    at_restart,  // written now to the server's own settings; loaded at its next start
    not_set,     // not a superuser login, or a server without the module
};
// Under a superuser login on a server that has the module, writes `shared_preload_libraries`
// (with the libraries it already loads) and `auth_delay.milliseconds` by ALTER SYSTEM.
sign_in_delay slow_down_wrong_passwords(db::connection& admin, int milliseconds);

// The user's role as the users screen saves him: made when missing, renamed when his company or
// name changed (`before`), LOGIN unless disabled, with `password` when one is given. A role that
// must be made needs a password (refusal otherwise); a member of the help authors exactly when
// `administrator` (where the server has that group). Runs inside the caller's transaction.
struct user_login {
    int company = 0;
    QString name;
    bool disabled = false;
    // Holds an administration right (`MENU_AMKAN_CARBAR` or `MENU_AMKAN_UPDATEABLE`).
    bool administrator = false;
};
void keep_user_role(db::connection& admin, const std::optional<user_login>& before, const user_login& now,
                    const QString& password);
// Removes the user's role (nothing when there is none).
void drop_user_role(db::connection& admin, int company, const QString& name);
// Whether the role exists on the server.
bool role_exists(db::connection& conn, const QString& role);
// A signed-in user changes his own password (a role may do that to itself alone).
void change_own_password(db::connection& own, const QString& password);

}  // namespace session::server_roles

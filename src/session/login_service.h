#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/db_settings.h"
#include "session/admin_login.h"
#include "session/schema_seam.h"
#include "session/company_store.h"
#include "session/server_config.h"
#include "session/shared_lookups.h"
#include "session/user_store.h"

namespace session {

// What the running session keeps beyond the shared session state: the connection it owns, the
// server it came from, the user's settings that the state has no field for, and the shared lists.
struct login_context {
    std::unique_ptr<db::connection> conn;
    db::connection_params server;  // the server, without a fiscal year
    QString server_name;           // as typed in the login dialog, trimmed
    QString timeout_text;
    QString computer_name;
    QString backup_place;
    int background_set = 0;
    QString temp_folder;
    QString company_arm;     // the company's logo file
    QString keyboard_check;  // the login row's keyboard-check result
    bool replication_on = false;
    // PostgreSQL: the settings' login only reads the company list; each user signs in with his
    // own role (see server_roles.h), and `conn` is his once he has.
    bool by_user_role = false;
    shared_lookups lookups;
};

// The two steps of the login and the set-up of the session that follows a found user; the
// company and fiscal-year changes reuse the set-up.
class login_service {
public:
    login_service(session_state& state, login_context& ctx, QString program_folder, db::db_settings settings);

    // The server step: connects the session to the fiscal year's database on that server and
    // brings its schema up to date. Returns the message to show, or empty on success.
    QString server_step(const QString& server_name, const QString& year_text, const QString& timeout_text);
    std::vector<company_entry> companies();

    // The first run: on a database without a company the administrator is led through the
    // company screen and then the users screen; with companies but no user, through the users
    // screen alone.
    struct first_run_screens {
        bool company_screen = false;
        bool users_screen = false;
        QString message;  // why the first run cannot be made (the administrator's login failed)
        bool any() const { return company_screen || users_screen; }
    };
    // The screens the first run still needs (none once a company and a user exist); when some
    // are needed the zoom factor for them is 12. Where the users sign in with roles of their own
    // and the server has no company yet, the first run is the administrator's: his login is
    // asked for and the first-run screens work through it.
    first_run_screens first_run();

    struct user_result {
        enum class outcome { logged_in, wrong_password, disabled, locked, first_run } what = outcome::wrong_password;
        bool show_company_screen = false;  // first run: no company yet
        bool show_users_screen = false;    // first run: no user yet
        QString message;
    };
    // The user step: finds the user by name and password within the company and sets the
    // session up. On a first run nobody can be found, and nobody is refused: the outcome names
    // the screens. Failures are counted per name; a name with too many in a row is locked.
    user_result user_step(const QString& typed_name, const QString& typed_password, int company,
                          const QString& keyboard_result);

    // What moves the session: the login, a change of company, a change of fiscal year.
    enum class session_move { login, company_change, year_change };

    // Fills the session from a found user of `company`, creates his folders, binds the shared
    // lists and loads his rights (by his serial, after the password has been verified). The login
    // and the company change read the company's description lines and logo; the year change keeps
    // them. Only the login makes the office-automation folders. The login takes the user's alarm
    // period as stored, the company change only an alarm that is set; the year change reads its
    // alarm before the session moves and sets it itself.
    void set_up_session(db::connection& conn, const found_user& user, int company, session_move move);

    // The per-user folders (created when missing); `with_automation` also makes the four
    // office-automation folders.
    void make_folders(int user_serial, bool with_automation);

    // Where the users sign in with roles of their own, what only the server administrator may do
    // (make a missing fiscal-year database, bring the schema up to date) asks for his login
    // through `ask` when it is needed; without it such a login reports what is missing.
    void ask_admin_with(admin_asker ask) { ask_admin_ = std::move(ask); }

    // A server whose users sign in with roles of their own: the connection of the role of user
    // `name` of `company` to the fiscal year's database, signed in with `password`. Throws
    // db::db_error when the server refuses it (a wrong password, no such role, a disabled one).
    std::unique_ptr<db::connection> open_own_role(int year, int company, const QString& name, const QString& password);
    // The company names of the session's server that the company-list view of `conn` shows.
    static std::vector<company_entry> listed_companies(db::connection& conn);

    QString program_folder() const { return program_folder_; }
    const db::db_settings& settings() const { return settings_; }

private:
    // Signs the user in with his own role (a server whose settings' login only lists the
    // companies): the session's connection becomes his. Refused as a wrong password otherwise.
    user_result sign_in_by_role(const QString& typed_name, const QString& typed_password, int company);
    // The company-list login found no database for the year: with the administrator's login
    // (asked for) the year is made, built and prepared, and its connection kept for the first
    // run that follows. Nothing when that is not the case or the administrator's login is not
    // given.
    std::unique_ptr<db::connection> year_made_by_admin(int year);
    QString connection_failed(const db::db_error& e) const;
    // Runs the schema sequence on the user's own connection; when his role may not make what it
    // needs, the administrator's login (asked for) runs it, prepares the database for the users'
    // roles, and the user's runs again. Answers the message of a failure, or empty.
    QString run_schema_as_user(db::connection& conn, schema_caller who, int company);

    session_state& state_;
    login_context& ctx_;
    QString program_folder_;
    db::db_settings settings_;
    admin_asker ask_admin_;
    bool first_run_as_admin_ = false;  // the session's connection is the administrator's
};

// A four-digit fiscal year from its text, or 0.
int year_of(const QString& text);

}  // namespace session

#pragma once

#include <QSet>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "library/refusal.h"
#include "library/rights_guard.h"
#include "session/audit_log.h"

namespace db {
class connection;
}

namespace session {

// A user: the rows of `carbar` sharing one serial (one per granted operation right) and his
// report rights in `carbar_report`.
struct user_record {
    int serial = 0;
    QString name;
    int company = 0;
    int active = 0;  // 1 = disabled
    int message = 1;
    int zarib_resize = 25;
    QString computer_name;
    QString backup_place;
    QString attach;
    int background = 0;
    int background_set = 0;
    QString mail_display_name, mail_user_name, mail_pass_word, mail_server, mail_address, mail_port;
    qint64 mail_ssl = 0;
    QString mail_file_attach1, mail_file_attach2, mail_file_attach3, mail_subject, mail_body;
    QString stored_password;                           // the protected form as stored
    std::vector<std::pair<QString, QString>> rights;   // (caption, right name) in radif order
    std::vector<std::pair<QString, QString>> reports;  // (caption, area word)
};

// A user found by the login: the fields of his first row.
struct found_user {
    int serial = 0;
    QString name;
    int company = 0;
    int active = 0;
    QString computer_name;
    QString backup_place;
    int zarib_resize = 0;
    int background_set = 0;
};

// One entry of the users list: every user of every company once, with his company's name.
struct user_entry {
    int serial = 0;
    QString name;
    int company = 0;
    QString company_name;
};

// What the users screen hands to the save: the record as shown and edited (with the values the
// screen does not edit kept from the last display), and the password box's text.
struct user_input {
    bool is_new = false;
    user_record record;      // record.company 0: no company chosen
    QString typed_password;  // empty: an existing user keeps his stored password
    QString company_text;    // what the company box shows
};

namespace user_store {

// A user name as the login compares it (trimmed, case and the two spellings of yeh and kaf
// ignored); also the key of the failed-login count.
QString login_name_key(const QString& name);

// The shortest password a user may be given or give himself (any letters, digits and signs):
// each is also his server login. Existing shorter passwords still sign in.
inline constexpr int minimum_password_length = 10;
// The user of the company with that name whose password the typed one verifies against. A
// verified password stored in an older form (clear text, fewer iterations, a shared salt) is
// written again in the current form.
std::optional<found_user> find_user(db::connection& conn, int company, const QString& name, const QString& typed);
// On a server where each user signs in with a role of his own, the server has verified the
// password: the user of the company with that name (the first, where an older database holds
// two of one name).
std::optional<found_user> find_signed_in(db::connection& conn, int company, const QString& name);
// Writes a user's protected password into all his rows.
void store_password(db::connection& conn, int serial, const QString& stored);
// The right names (upper case) a user holds in a company.
QSet<QString> rights_of(db::connection& conn, int serial, int company);
// The period of a user's inbox alarm in a company, 0 without an alarm row. `switched_on_only`
// takes only a row whose alarm is set (a period other than 0, and all or urgent messages).
int inbox_alarm_period(db::connection& conn, int company, const QString& name, bool switched_on_only);
// Whether the database holds any company / any user.
bool has_companies(db::connection& conn);
bool has_users(db::connection& conn);
// The administration writes (companies, company groups, users) need their right; only while the
// database holds no user at all, when nobody can have logged in, the first company and the first
// user are written without one. Throws refusal otherwise.
void require_right_or_first_run(db::connection& conn, const rights_guard& rights, const QString& right);

std::optional<user_record> load(db::connection& conn, int serial);
std::vector<user_entry> users_list(db::connection& conn);
int next_serial(db::connection& conn);
std::optional<int> first_serial(db::connection& conn);
std::optional<int> last_serial(db::connection& conn);
std::optional<int> serial_after(db::connection& conn, int serial);
std::optional<int> serial_before(db::connection& conn, int serial);

// The activity check: the message of the first usage log holding a row of the user, or empty.
QString activity_message(db::connection& conn, int serial);
// Whether another user of the company holds the name.
bool name_taken(db::connection& conn, int company, const QString& name, int except_serial);
// The checks of a save, in their order (short password, name, record check).
std::optional<refusal> check_save(db::connection& conn, const user_input& in);

// Writes the user in one transaction with its audit row: a new user under the next serial taken
// inside the transaction (two clients never take the same one), an existing one replacing all
// his rows. Needs MENU_AMKAN_CARBAR (see require_right_or_first_run). Returns the serial saved under.
int save(db::connection& conn, const user_input& in, const audit_actor& who, const rights_guard& rights);
// Deletes the user's rows and report rights with an audit row, in one transaction. Needs
// MENU_AMKAN_CARBAR.
void remove(db::connection& conn, int serial, const QString& name, const audit_actor& who, const rights_guard& rights);

}  // namespace user_store

}  // namespace session

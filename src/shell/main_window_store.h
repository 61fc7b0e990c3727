#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class connection;
}

// What the main window reads and writes in the database: the start-up reads, the audit rows
// of exit and of the noon warning, the menus' setting reads and the print command's checks.
// Every value goes in as a bound parameter.
namespace main_window_store {

// `clock_backup` of the single main_setup row ("" when there is none).
QString read_backup_clock(db::connection& c);

// `dashbord` of the user's first carbar row (any company); nullopt when there is no row or the
// value is empty.
std::optional<int> read_dashboard_seen(db::connection& c, int user_serial);
// Marks every carbar row of the user as having seen the dashboard.
void mark_dashboard_seen(db::connection& c, int user_serial);
// Whether the start-up shows the user the dashboard: once, to a user who may see it.
bool dashboard_due_at_start(db::connection& c, int user_serial, bool may_see_dashboard);

// One audit row in carbar_control. Extra columns are written only where the table has them.
struct audit_row {
    QString datetime;
    int serial = 0;
    QString name;
    QString amal;
    QString attach;
    int company = 0;
    // Written only when set: a row that does not name the keyboard check leaves the column to
    // its default.
    std::optional<QString> farsi_saz;
    std::optional<QString> computer_name;
    std::optional<QString> computer_ip;
};
void write_audit(db::connection& c, const audit_row& row);

// The client's host name and address as the server sees this connection.
QString client_address(db::connection& c);
QString client_host_name(db::connection& c);

// Whether the company's login rows show both results of the keyboard check.
bool keyboard_check_mixed(db::connection& c, int company);

// Whether the company has at least one report-title row.
bool has_report_titles(db::connection& c, int company);

// Settings read by the menus and the print command, from a fixed list of tables and columns.
// nullopt when the company has no settings row (or the column is missing).
enum class setting {
    sale_final_by_date,
    kharid_final_by_date,
    sale_form_factor,
    sale_form_request,
    kharid_form_factor_request,
};
std::optional<QVariant> read_setting(db::connection& c, setting which, int company);
// Whether the company has a settings row of the table that holds `which`.
bool has_settings_row(db::connection& c, setting which, int company);

// The marketer check of the marketers' performance item: the company's first sale_control_bazar
// row of the user with bazar 'دارد' exists and is active (active = 0).
bool marketer_control_active(db::connection& c, int company, const QString& user_name);

// The user's background choice (carbar.background of the company's row); nullopt without a row.
std::optional<int> read_background_choice(db::connection& c, int company, int user_serial);

// The rotating background pictures: each start shows the next picture of the help database's
// `background` table (radif from 1, picture bytes), remembering the number in the user's
// carbar_control rows of the year database. `no_store` without the help database, the table or
// its picture column (the built-in picture is used then); `none` when there is no picture to show.
struct background_pick {
    enum class result { no_store, none, picture } what = result::no_store;
    QByteArray picture;
    int number = 0;
};
background_pick next_background(db::connection& year, db::connection* help, int company, int user_serial);

// Whether the user holds the report right of the taxpayer system (either kaf form).
bool has_taxpayer_report_right(db::connection& c, int company, int user_serial);

}  // namespace main_window_store

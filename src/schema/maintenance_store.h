#pragma once

// The work behind the system-information and maintenance screen and the database information
// screen: settings of the database and the user, the letter-form and tab conversions over every
// text column, the administrator's typed SQL, the service code and the row counts of the tables.
// Every change runs in a transaction and writes its audit row; errors are thrown as db_error.

#include <QString>
#include <functional>
#include <vector>

namespace db {
class connection;
}

namespace schema {

// Who acted, for the audit row in carbar_control.
struct audit_info {
    QString datetime;  // the server's Solar Hijri date-time text
    QString user_name;
    int user_serial = 0;
    int company = 0;
};

void write_audit(db::connection& c, const audit_info& who, const QString& amal, const QString& attach);

// main_setup.first_day_year: 1 Saturday ... 7 Friday; a stored value outside 1..7 reads as 1.
int read_first_day_year(db::connection& c);
void save_first_day_year(db::connection& c, int day);
// carbar.zarib_resize on every row of the user.
void save_zoom(db::connection& c, int user_serial, int zoom);

struct table_count {
    QString table;
    qint64 rows = 0;
};
// Every table of the database in name order with its row count (names quoted, so every name counts).
std::vector<table_count> count_table_rows(db::connection& c);

// Text columns of every table: table → columns.
std::vector<std::pair<QString, QStringList>> text_columns(db::connection& c);

// Progress over tables: done of total.
using table_progress_fn = std::function<void(int done, int total)>;

// Persian yeh and keheh (to_persian) or their Arabic forms (to_arabic) in every text column of
// every table, one transaction per table and only on rows that change; then clears the keyboard
// check results (carbar_control.farsi_saz) of the active company. Returns the rows changed.
enum class letter_form { to_persian, to_arabic };
int convert_letter_forms(db::connection& c, letter_form form, int company, const table_progress_fn& progress = {});

// Removes tab characters from every text column of every table (one transaction per table).
int remove_tabs(db::connection& c, const table_progress_fn& progress = {});

// Runs the administrator's typed statement in a transaction with its audit row; returns the
// rows it changed. Throws db_error (rolled back whole) when the server refuses it.
int run_admin_sql(db::connection& c, const QString& statement, const audit_info& who);

// The service code: a setting of the installation (maintenance.ini beside SERVER.txt) kept as a
// salted hash; without the setting its default value applies.
bool service_code_matches(const QString& program_folder, const QString& typed);
// Stores a new service code (hashed); false when the file cannot be written.
bool save_service_code(const QString& program_folder, const QString& code);

// Deletes every file of the grid-layout folder; returns how many, or -1 when it holds none.
int delete_layout_files(const QString& folder);

}  // namespace schema

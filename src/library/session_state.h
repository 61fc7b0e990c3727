#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace db {
class connection;
}

// What the running session knows: who is working, in which company and fiscal year, on which
// connection, with which folders and rights. One object per running program, set up by the
// login and changed by the company and fiscal-year changes; screens and services read it.
struct session_state {
    QString system_code = QStringLiteral("ZAVLIN");

    // Where the program keeps its files (SERVER.txt, password.txt, Error.txt, the folders below).
    QString program_folder;
    QString layout_report_folder;  // saved grid layouts (.grd), per user
    QString layout_print_folder;   // user-edited printed layouts (.rpx)
    QString export_folder;
    QString backup_folder;

    // Database
    db::connection* conn = nullptr;  // the session connection, owned by the session
    QString server_name;
    QString server_timeout_text;  // the connection time-out in seconds, as the server file gives it
    int fiscal_year = 0;

    // Company
    int company = 0;
    QString company_name;
    QString report_line1, report_line2, report_line3;  // the company's report description lines
    QString company_arm;  // the path of the company's logo picture file (may be empty)

    // User
    int user_serial = 0;
    QString user_name;
    int zoom = 0;          // 0, 12, 25, 50 or 75 per cent larger
    // Wrong guesses of the user's own old password on the own-data screen in this session.
    int old_password_misses = 0;
    QSet<QString> rights;  // granted right names (upper case, as in the rights catalogue)

    // The inbox alarm: the user's period in minutes (0 keeps it off), read by the login and the
    // company and fiscal-year changes, and the minutes the main window's timer has counted since
    // the last check (1 again after each of them).
    int inbox_alarm_time = 0;
    int inbox_alarm_ticks = 1;

    // Today's date as the server's clock gives it, in the Solar Hijri calendar ("1403/01/15").
    QString today;

    // The shared look-up lists and the change stamps the session has seen are held with the
    // session connection (library/lookup_catalogue.h, session_lists::of(*conn)).

    // The purchase request last opened on its review or approval by the cartable or a report;
    // the request screens opened from the menu show it. 0 while none was.
    qint64 open_kharid_request_serial = 0;
    // The person another screen last handed over; the person screens open on it, from the menu
    // too, until a screen empties it. Empty while none was.
    QString open_person_code;

    // Answer of the last confirmation dialog: 1 after its OK button, 0 otherwise.
    int dialog_result = 0;

    // Search and filter dialogs: the phrase and its options, kept for the whole session.
    QString search_text;
    int search_ok = 0;                              // 1 after OK, 0 after cancel
    int search_option = 0;                          // 1 from the current row, 2 (or 0) from the first row
    int search_tarkib = 0;                          // 1: the words are searched one by one and combined
    int search_or_flag = 0;                         // 1: the words are combined with AND, 0: with OR
    int search_form_left = 0, search_form_top = 0;  // where the last search dialog stood

    // Help: topic key and title set by a help button before the help screen opens.
    QString help_name;
    QString help_caption;

    // Print settings of the layout being set up (loaded for each printed layout).
    int print_no_form = 2;   // 1 portrait, 2 landscape
    int print_no_paper = 9;  // paper code; 256 a custom size
    int print_topmargin = 150, print_bottommargin = 150, print_leftmargin = 150, print_rightmargin = 150;
    int print_height = 1000, print_width = 1000;
    int print_hide_date_time = 0;  // not 0: the print time is left off the page
    QString print_server_time;     // the server's date-time text taken when printing began

    // File and folder pickers: what the last dialog showed and chose.
    QString find_file_drive;
    QString find_file_folder;
    QString find_file_pattern;
    QString chosen_file_path;
    QString last_browse_folder;
    QString last_file_folder;

    bool has_right(const QString& name) const { return rights.contains(name.toUpper()); }
};

// The one session of this program.
session_state& current_session();

#pragma once

#include <QString>
#include <QStringList>
#include <array>

struct session_state;

// The answers the search and filter dialogs leave for the grid tools; offered again the next
// time either dialog opens, also from another screen.
struct search_answers {
    QString text;
    bool ok = false;
    bool combined = false;   // "ترکيبي"
    bool and_words = false;  // words joined by AND (else OR)
    int option = 1;          // 1 from the current row, 2 from the first row
};

// Session fields the main window and its toolbar keep beside the shared session state.
struct shell_state {
    bool print_time_flag = true;
    QString login_server;
    QString login_timeout = QStringLiteral("0");
    QString msg_invalid_code;
    QStringList month_names;  // 12 names
    QStringList month_days;   // 12 lengths as text, filled after the login
    QString auto_backup_clock;
    bool password_file = false;  // password.txt lies in the program folder

    // Printing
    QString print_server_time;
    int sanad_print_variant = 0;

    // Grid tools
    search_answers search;
    QString sum_tooltip;

    // Chart of the active grid
    std::array<QString, 101> chart_captions;
    QString chart_title;
    int chart_rows = 0;
    int chart_cols = 0;
    QString chart_value_caption;
    int chart_row_limit = 10;

    // Toolbar
    QString help_caption;
    QString help_name;
    QString chosen_gharar_number;
    bool main_activated = false;
};

// The one shell state of this program.
shell_state& shell_session();

// The start values the main window's load gives the session before the login (the login
// then fills the user, company and folders).
void reset_session_defaults(shell_state& shell, session_state& session);

// Month lengths of the Solar Hijri year as text (31 for months 1 to 6, 30 for 7 to 11, 29 for 12).
QStringList month_days_text();

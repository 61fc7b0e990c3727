#pragma once

class QApplication;
class QPlainTextEdit;
class QWidget;

// Starts the program: finds the program folder (--home, else $ZAVLIN_HOME, else the user's
// data folder), creates the main window, runs its start-up and the login, then the event loop.
int app_start(QApplication& app);

// Installs Qt's own Persian texts (standard buttons, edit menus, file dialogs); false when the
// installation has no Persian translation of Qt.
bool install_persian_qt_texts(QApplication& app);

// The login dialog: 0 when a user has logged in; otherwise the program ends with the answer as
// its exit code (1 for a failed login, -1 for a login cancelled, which ends with code 0). Set by
// the program's main before app_start when the login is built in.
using login_function = int (*)(QWidget* parent);
inline constexpr int login_cancelled = -1;
void set_login_function(login_function login);

// Plain-text boxes of a right-to-left screen show their text from the right edge: one box, or
// every box the application polishes from now on (whose Tab then also moves on to the next
// control, as in a one-line box).
void align_plain_text(QPlainTextEdit* box);
void align_plain_texts(QApplication& app);

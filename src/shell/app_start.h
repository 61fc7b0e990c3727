#pragma once

class QApplication;

// Starts the program: finds the program folder (--home, else $ZAVLIN_HOME, else the user's
// data folder), creates the main window, runs its start-up and the login, then the event loop.
int app_start(QApplication& app);

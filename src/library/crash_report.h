#pragma once

#include <QString>

// A fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGBUS) writes a short report into `Error.txt` of
// `folder` before the program ends, in the layout of the standard error handler's file (error
// number, source, description). The file is opened here, not when the signal arrives, and is
// only emptied and written then; the program still ends with the signal. Calling it again moves
// the report to another folder (the program folder becomes known after the start).
void install_crash_report(const QString& folder);

// The text the report holds for a signal (also what tests compare).
QString crash_report_text(int signal_number);

#pragma once

#include <QString>
#include <QStringList>

// The program folder: where SERVER.txt, password.txt and the working folders live. It must be
// writable, so it is the folder given on the command line (--home), else $ZAVLIN_HOME, else the
// user's data folder (default_program_folder).
QString resolve_program_folder(const QStringList& arguments);

// The program folder when none is named: "zavlin" in the user's data folder
// (~/.local/share/zavlin), or the folder of that name one level below it where an earlier version
// set one up and the folder above holds no SERVER.txt of its own.
QString default_program_folder();

// The working folders created under the program folder at start.
const QStringList& program_subfolders();

// Creates the working folders that are missing; an existing folder is not touched. Returns the
// folders that could not be created (a read-only program folder), which the start-up goes past.
QStringList prepare_program_folder(const QString& folder);

// Whether password.txt lies in the program folder.
bool has_password_file(const QString& folder);

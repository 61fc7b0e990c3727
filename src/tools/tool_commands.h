#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The program's tools, run from a terminal beside the program (`zavlin-tools COMMAND ...`). They
// work on the fiscal-year databases of the server that the program folder's SERVER.txt names,
// with the login of its database.ini, as the program does:
//
//   zavlin-tools [--home FOLDER] load-base-data WORKBOOK.xlsx [--year YYYY] [--company N]
//   zavlin-tools [--home FOLDER] restore-backup YYYY FILE1 [FILE2 ...] [--replace]
//
// The program folder is --home, else $ZAVLIN_HOME, else the user's data folder (as the program's).
namespace tools {

// Runs one command line (without the program name). Progress and the outcome go to `out`,
// refusals to `err`, both in Persian. Answers the exit code: 0 done, 1 refused or failed,
// 2 a command line that names no command or lacks its arguments.
int run_tool(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace tools

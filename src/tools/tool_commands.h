#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// The program's tools, run from a terminal beside the program (`zavlin-tools COMMAND ...`). They
// work on the fiscal-year databases of the server that the program folder's SERVER.txt names,
// with the login of its database.ini, as the program does:
//
//   zavlin-tools [--home FOLDER] load-base-data WORKBOOK.xlsx [--year YYYY] [--company N]
//   zavlin-tools [--home FOLDER] restore-backup YYYY FILE1 [FILE2 ...] [--replace]
//   zavlin-tools [--home FOLDER] setup-server [--login ADMIN] [--year YYYY]
//
// setup-server asks for the server administrator's password on the terminal and keeps it
// nowhere; it leaves in database.ini the company-list login alone (see session/server_roles.h).
//
// The program folder is --home, else $ZAVLIN_HOME, else the user's data folder (as the program's).
namespace tools {

// Runs one command line (without the program name). Progress and the outcome go to `out`,
// refusals to `err`, both in Persian. Answers the exit code: 0 done, 1 refused or failed,
// 2 a command line that names no command or lacks its arguments.
int run_tool(const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same, with the question that asks for a secret (the terminal's, without echo, above).
using secret_prompt = std::function<QString(const QString& prompt)>;
int run_tool(const QStringList& arguments, QTextStream& out, QTextStream& err, const secret_prompt& ask);

}  // namespace tools

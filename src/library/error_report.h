#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// The error that stopped an operation, as the standard error handler reports it.
struct error_info {
    int number = 0;
    QString source;
    QString description;
};

// The number as the error file and the message write it: " 5" for 0 and up, "-5" below 0.
QString error_number_text(int number);

// The Persian message with the number, source and description, separated by bare carriage
// returns.
QString error_message_text(const error_info& e);

// Writes `Error.txt` into `folder` (the current folder when empty), replacing what it held: the
// number, source and description, one line each ended by CR LF, UTF-16 LE with a byte-order mark.
// Returns false when the file cannot be written.
bool write_error_file(const QString& folder, const error_info& e);

// Blanks out secrets: every text in `secrets` and every "password=..." or "pwd=..." assignment.
QString scrub_secrets(QString text, const QStringList& secrets = {});

// The error carried by an exception (a database error gives the driver's number when it has
// one). `source` names the operation that failed. Secrets of the session connection are removed.
error_info error_from_exception(const std::exception_ptr& e, const QString& source);

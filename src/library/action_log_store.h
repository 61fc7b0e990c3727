#pragma once

#include <QString>

namespace db {
class connection;
class write_group;
}

// The document action log: one row per action on a document, in the log table of its family.

// The action-log table of a log code (1..29), or the empty text for any other code.
QString action_log_table(int code);

// Writes the action row(s) on `c`, inside the caller's transaction. A serial of 0 logs every
// voucher (code 1), every open warehouse receipt (code 6) or issue (code 7) of the company;
// other codes with serial 0, and codes outside the table, write nothing. The user's name, the
// action word (trimmed) and every value are bound.
void log_document_action(db::connection& c, const QString& user_name, int company, qint64 serial, int code,
                         const QString& action);

// The same, the row of one document (a serial other than 0) sent with the other writes of `g`
// (see db::write_group); a serial of 0 runs at once.
void log_document_action(db::write_group& g, const QString& user_name, int company, qint64 serial, int code,
                         const QString& action);

// The same for the session's connection, user and company.
void log_document_action(qint64 serial, int code, const QString& action);

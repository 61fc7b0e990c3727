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

// One row of a usage log `table` (`hasab_carbar_control`, `stock_carbar_control`, ...):
// `datetime` from the server clock, the user's serial and name, the action word and its text, and
// the company, sent with the other writes of `g`.
void add_usage_row(db::write_group& g, const QString& table, qint64 user_serial, const QString& user_name,
                   const QString& action, const QString& attach, int company);

// The same for the session's connection, user and company.
void log_document_action(qint64 serial, int code, const QString& action);

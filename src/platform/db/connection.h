#pragma once

#include "platform/db/db_error.h"
#include "platform/db/dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

class row_set;

// Where a fiscal-year database lives and how to reach it. The embedded store keeps the year
// as `AccountYYYY.sqlite` in `folder`; PostgreSQL keeps it as the database `accountYYYY`.
struct connection_params {
    backend kind = backend::sqlite;
    QString folder;             // embedded store: the folder of the year files
    QString host;               // PostgreSQL
    int port = 5432;
    QString database;           // PostgreSQL database, or the SQLite file name / full path
    QString login;              // PostgreSQL administrator login (a setting, never in code)
    QString password;
    QString password_alt;       // a second credential to try when the first is refused
    int timeout_seconds = 30;   // command time-out
    bool create_if_missing = false;  // the embedded store may create the year's file

    // The database of one fiscal year on this server.
    connection_params for_year(int year) const;
    // Full path of the SQLite file (embedded store only).
    QString sqlite_path() const;
};

using binds = std::vector<QVariant>;

// One open session connection. Every statement goes through here with bound values; a failure
// throws db_error with a Persian message. Not copyable; closes itself when destroyed.
class connection {
public:
    // Opens the database, or throws db_error with a clear Persian message (server down, login
    // refused, database missing, file not a database).
    static std::unique_ptr<connection> open(const connection_params& params);
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    backend kind() const { return params_.kind; }
    const dialect& sql() const { return *dialect_; }
    const connection_params& params() const { return params_; }
    QSqlDatabase& handle() { return db_; }
    QString name() const { return name_; }

    // Runs one statement with its values bound (`?` placeholders, in order). Returns the active query.
    QSqlQuery exec(const QString& sql, const binds& values = {});
    // Rows changed by an insert, update or delete.
    int exec_count(const QString& sql, const binds& values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const binds& values = {});
    // The whole result as a client-side row set (it remembers the statement for requery()).
    row_set query(const QString& sql, const binds& values = {});
    // Runs several statements given as one script without values (DDL); splits on `;` at line ends.
    void exec_script(const QString& script);

    // Transaction depth kept by `transaction`; nested transactions use savepoints.
    int transaction_depth() const { return depth_; }

    // Catalogue probes; see dialect. Case-insensitive names.
    bool table_exists(const QString& table);
    bool column_exists(const QString& table, const QString& column);

    void set_timeout(int seconds);

private:
    friend class transaction;
    explicit connection(const connection_params& params);
    void prepare_session();

    connection_params params_;
    QString name_;
    QSqlDatabase db_;
    std::unique_ptr<dialect> dialect_;
    int depth_ = 0;
};

// Turns a driver error into db_error with the Persian message for a failed statement.
[[noreturn]] void throw_query_error(const QSqlQuery& query, const QString& sql);

}  // namespace db

#pragma once

#include <QAnyStringView>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <utility>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/dialect.h"

namespace db {

class row_set;
class reads_ahead;
class statement;
class streamed_row;
struct kept_statements;
class wal_checkpointer;

// Called with the index of a read and its rows; it may take the rows, leaving the read empty in
// the answer. It must not use the connection, whose round trip is still under way.
using read_handler = std::function<void(size_t read, row_set& rows)>;

// Where a fiscal-year database lives and how to reach it. The embedded store keeps the year
// as `AccountYYYY.sqlite` in `folder`; PostgreSQL keeps it as the database `accountYYYY`.
struct connection_params {
    backend kind = backend::sqlite;
    QString folder;  // embedded store: the folder of the year files
    QString host;    // PostgreSQL
    int port = 5432;
    QString database;  // PostgreSQL database, or the SQLite file name / full path
    QString login;     // PostgreSQL administrator login (a setting, never in code)
    QString password;
    QString password_alt;            // a second credential to try when the first is refused
    int timeout_seconds = 30;        // connection and command time-out; 0 waits without limit
    // PostgreSQL: libpq's sslmode ("verify-full" refuses a server without a certificate that the
    // root certificate signs for its very name) and that root certificate's file; empty: the
    // libpq defaults.
    // A server on another machine is reached with "verify-full" unless `ssl_mode` says otherwise.
    QString ssl_mode;
    QString ssl_root_cert;
    // libpq's channel_binding ("require": the SCRAM exchange is bound to the TLS channel, so that
    // no one between the client and the server can relay it); empty: the libpq default.
    QString channel_binding;
    bool create_if_missing = false;  // the embedded store may create the year's file

    // The database of one fiscal year on this server.
    connection_params for_year(int year) const;
    // Full path of the SQLite file (embedded store only).
    QString sqlite_path() const;
};

using binds = std::vector<QVariant>;

// The connection options of a PostgreSQL connection: the wait for the server and the TLS
// settings of `p`.
QString postgres_options(const connection_params& p, int wait_seconds);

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
    // A failure throws db_error and, inside a transaction, dooms that transaction: its commit()
    // then rolls it back and throws (use a nested transaction for a step that may fail harmlessly).
    // Read a returned result to its end, or drop it, before the next unit of work: on SQLite an
    // unfinished query keeps this connection on an old snapshot of the file. Many rows through
    // one statement: see db::statement.
    QSqlQuery exec(const QString& sql, const binds& values = {});
    // Rows changed by an insert, update or delete.
    int exec_count(const QString& sql, const binds& values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const binds& values = {});
    // The whole result as a client-side row set (it remembers the statement for requery()).
    // `room`: each row is made with room for that many more values, which the caller appends
    // (a report that fills columns of its own beside those read) without the row being moved.
    row_set query(const QString& sql, const binds& values = {}, int room = 0);
    // Runs a text typed by a person as exactly one statement, never more: a second statement after
    // a ";" is refused before anything runs (PostgreSQL's extended protocol, SQLite's statement
    // tail). It runs inside the caller's transaction and stays there: a statement that ends it,
    // changes the session's settings, attaches another file or copies between the server's files
    // and the database is refused. What it may change beyond that is what the login may. Returns
    // the rows it changed (0 for a read). A failure throws as exec() does.
    int exec_single(const QString& sql);
    // Runs several statements given as one script without values (DDL); splits on `;` at line ends.
    void exec_script(const QString& script);

    // A write whose outcome the caller does not need (a log or audit row, the rows of a batch).
    // Inside a transaction on PostgreSQL it is held and sent with this connection's next
    // statement, in order before it: in the same round trip when that statement is a read of
    // query() or query_all() or the end of the unit of work (commit of the transaction or of a
    // nested one), in one round trip of its own for several held writes before any other
    // statement. A rollback drops what its unit still holds. A failure throws from that next
    // statement, names the held write, and dooms the transaction as exec() does. Outside a
    // transaction, and on SQLite, it runs at once.
    void exec_later(const QString& sql, const binds& values = {});
    // SQLite only: steps through the rows of a read, handing each to `each` as the library reads
    // it; nothing is kept (a report that sums a year's lines by a key of its own, where SQLite's
    // grouping would sort them all first). A failure throws as query() does.
    void each_row(const QString& sql, const binds& values, const std::function<void(const streamed_row&)>& each);
    // Several reads of query() whose values are known together, as query() would read them one
    // after another, each row made with `room` as query() makes it; one round trip on PostgreSQL.
    std::vector<row_set> query_all(const std::vector<std::pair<QString, binds>>& reads, int room = 0);

    // Transaction depth kept by `transaction`; nested transactions use savepoints.
    int transaction_depth() const { return depth_; }

    // Values that hold until the outermost open transaction ends: a numbering lock already taken,
    // the server's clock read once for every row of one save. Nothing is kept outside a
    // transaction, and a rollback of any level forgets everything (a lock taken inside a rolled
    // back savepoint may be gone).
    QVariant remembered(const QString& key) const;
    void remember(const QString& key, const QVariant& value);

    // Catalogue probes; see dialect. Case-insensitive names.
    bool table_exists(const QString& table);
    bool column_exists(const QString& table, const QString& column);

    // Command time-out in seconds (0: no limit). PostgreSQL cancels a longer statement on the
    // server; SQLite interrupts it, and waits at most this long for another client's write lock.
    void set_timeout(int seconds);
    int timeout_seconds() const { return params_.timeout_seconds; }

    // Expires when this connection closes; lets a row set tell that its source has gone.
    std::weak_ptr<const int> liveness() const { return alive_; }

private:
    friend class transaction;
    friend class statement;
    friend class reads_ahead;
    friend std::vector<row_set> query_all_handed_on(connection& c, const std::vector<std::pair<QString, binds>>& reads,
                                                    const read_handler& each, int room);
    explicit connection(const connection_params& params);
    void prepare_session();
    void apply_sqlite_timeout();
    // SQLite: before a write transaction begins (see wal_checkpointer.h).
    void before_write();
    // SQLite only: the library's handle (sqlite3*) of this connection.
    void* sqlite_handle();
    // PostgreSQL only: libpq's handle (PGconn*) of the driver's connection.
    void* postgres_handle();
    // query() and query_all() on PostgreSQL, through libpq on the driver's connection: the held
    // writes, then `reads`, then `closing` (a transaction command, or nothing), in one round trip;
    // each read handed to `each`, when given, as soon as it is read (see query_all_handed_on).
    std::vector<row_set> run_postgres(const std::vector<std::pair<QString, binds>>& reads,
                                      const QString& closing = {}, int room = 0,
                                      const read_handler* each = nullptr);
    // Sends the held writes (see exec_later) before a statement that goes through the driver.
    void send_held();
    // Runs a command that ends a unit of work (COMMIT, RELEASE SAVEPOINT) after the held writes,
    // in the same round trip on PostgreSQL.
    void exec_closing(const QString& sql);
    // Drops the held writes of a unit of work being rolled back; answers whether the transaction's
    // BEGIN was among them (the server then never saw the transaction).
    bool drop_held() {
        held_.clear();
        return std::exchange(begin_held_, false);
    }
    // Starts and stops the command time-out of the statement about to run (SQLite; the
    // PostgreSQL server keeps its own).
    void arm_timeout();
    void disarm_timeout() { deadline_ms_ = 0; }
    static int progress_check(void* self);
    // Records a failed statement against the innermost open transaction, then throws.
    [[noreturn]] void fail(const QString& code, const QString& native, const QString& sql);
    [[noreturn]] void fail(const QSqlQuery& query, const QString& sql);
    QString redact(QString text) const;

    connection_params params_;
    QString name_;
    QSqlDatabase db_;
    std::unique_ptr<dialect> dialect_;
    int depth_ = 0;
    std::vector<char> failed_;            // per open transaction level: a statement inside it failed
    std::vector<statement*> statements_;  // prepared statements to release before closing
    // Statements run with values, prepared once per text and run again with new values: a
    // prepare costs SQLite more than a small statement's run, and PostgreSQL two round trips more
    // (PREPARE and DEALLOCATE around each EXECUTE). `kept_writes_` holds what exec() ran that
    // returns no rows; `kept_reads_` the reads of query(), scalar() and exec_count(), whose
    // results are read (or dropped) before they return, so no caller ever holds one. Both are
    // emptied by a statement that changes the schema, and before the connection closes.
    QSqlQuery kept_query(bool read, const QString& sql, const binds& values);
    // The kept prepared write of this text (prepared now when there is none yet), for a
    // db::statement: a save that makes its statements again finds them prepared.
    QSqlQuery kept_write(const QString& sql);
    // SQLite: the library's statement (sqlite3_stmt*) of `query`, a kept prepared statement;
    // it stays valid while `query` or a copy of it lives.
    void* sqlite_statement(const QSqlQuery& query, const QString& sql);
    // SQLite: runs the library's statement once with `values` bound, to its end, then resets it
    // and clears its values; answers the rows changed. A failure throws as exec() does.
    int run_sqlite(void* stmt, const binds& values, const QString& sql);
    void forget_kept();
    // SQLite: the statement of a read, kept prepared by its text when it has values (prepared now
    // when it is not kept yet; `second` says it was), with the command time-out armed.
    std::pair<QSqlQuery, bool> kept_read(const QString& sql, const binds& values);
    // SQLite: binds `values` to the library's statement, their UTF-8 copies kept in `texts`.
    void bind_read(void* stmt, const binds& values, std::vector<QByteArray>& texts, const QString& sql);
    std::unique_ptr<kept_statements> kept_;
    std::unique_ptr<wal_checkpointer> checkpointer_;  // SQLite: see wal_checkpointer.h
    QHash<QString, QVariant> remembered_;  // see remembered(); emptied by transaction
    // The writes held by exec_later, in order. All belong to the innermost open unit of work:
    // every statement that opens or ends one sends them first.
    std::vector<std::pair<QString, binds>> held_;
    bool begin_held_ = false;  // PostgreSQL: the transaction's BEGIN is still in held_
    reads_ahead* ahead_ = nullptr;        // PostgreSQL: reads to go with the next round trip of reads
    qint64 deadline_ms_ = 0;              // monotonic time at which the running SQLite statement is interrupted
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// Reads whose values a caller knows before it hands the connection to code of others (a check
// passed in by the screen) and whose rows it needs after that code ran. On PostgreSQL they are
// held and go to the server after the reads of the connection's next round trip of query() or
// query_all() (one with no writes held, at the transaction depth they were made at), in the same
// round trip; take() answers their rows, read then or read now when no such round trip came. On
// SQLite take() reads them, as query_all() would. Rows read with another round trip are those the
// server had before that code's later statements; the caller must know that nothing it reads
// changes in between (code that only reads).
class reads_ahead {
public:
    reads_ahead(connection& c, std::vector<std::pair<QString, binds>> reads);
    ~reads_ahead();
    reads_ahead(const reads_ahead&) = delete;
    reads_ahead& operator=(const reads_ahead&) = delete;

    const std::vector<std::pair<QString, binds>>& reads() const { return reads_; }
    // The rows of the reads, once (the reads are no longer held after).
    std::vector<row_set> take();

private:
    friend class connection;
    connection& c_;
    std::vector<std::pair<QString, binds>> reads_;
    int depth_ = 0;
    bool read_ = false;
    std::vector<row_set> rows_;
};

// Turns a driver error into db_error with the Persian message for a failed statement (a
// time-out and a lock held too long by another client get messages of their own). A password
// literal in the statement or the driver's text is masked.
[[noreturn]] void throw_query_error(const QSqlQuery& query, const QString& sql);

// The Persian message for a failed statement, chosen by the driver's error code.
db_error query_error(backend kind, const QString& code, const QString& native, const QString& sql);
// Masks the literal of every `PASSWORD '...'` clause, so that no error text carries one.
QString mask_passwords(QString text);

// The one way SQL text names a table or column: the identifier quoted for the connection's
// back-end (dialect::quote). Values never go through here: they are bound.
QString quoted(const connection& c, QAnyStringView identifier);

}  // namespace db

#pragma once

#include <QString>
#include <memory>

#include "platform/db/connection.h"

namespace db {

class statement;
class write_group;
struct copy_plan;

// Many rows into one table with as few round trips as the back-end needs. On PostgreSQL the rows
// are held and sent as multi-row INSERTs, one statement per `chunk` rows instead of one per row,
// and a batch of many rows goes as one COPY of them all (the server reads a COPY's rows at a
// fraction of the cost of as many rows of INSERTs), each value reaching its column as the
// INSERT's bound value would; a row of anything but `?` marks and plain constants, or a value
// whose text the column would read otherwise than the INSERT does, keeps its batch on INSERTs.
// On SQLite, where a statement costs no round trip, each row runs at once through the
// connection's kept statement of one row (a multi-row statement would cost more there: the
// library then keeps a journal of every page the statement touches, so that it can undo a row
// that fails half-way, which one row alone never needs).
//
//   db::row_batch lines(conn, "INSERT INTO t (a, b, c)", "(?, ?, 0)");
//   for (...) lines.add({a, b});
//   lines.flush();  // before the rows are read back, and before the transaction commits
//
// A failure throws db_error and dooms the open transaction, as connection::exec does; with
// PostgreSQL it may come from flush(), from a later add() or from the connection's next statement
// rather than from the add() of the faulty row. Rows still held when the batch is destroyed are
// not written (a destructor may not throw).
class row_batch {
public:
    // `head`: "INSERT INTO t (a, b, c)"; `row`: the parenthesised values of one row, with a `?`
    // for every value that add() binds.
    row_batch(connection& c, const QString& head, const QString& row);
    // The same, its statements run with the other writes of `group` on PostgreSQL (flush() hands
    // them to the group, whose run() sends them).
    row_batch(write_group& group, const QString& head, const QString& row);
    ~row_batch();
    row_batch(const row_batch&) = delete;
    row_batch& operator=(const row_batch&) = delete;

    void add(const binds& values);
    void flush();

private:
    row_batch(connection& c, write_group* group, const QString& head, const QString& row);

    connection& c_;
    write_group* group_ = nullptr;
    QString head_, row_;
    int per_row_ = 0;   // `?` marks of one row
    int chunk_ = 0;     // rows per statement (PostgreSQL)
    int held_rows_ = 0;
    binds held_;
    std::unique_ptr<statement> one_;  // SQLite
    std::unique_ptr<copy_plan> copy_;  // PostgreSQL: how a batch of many rows goes by COPY, when it can
};

}  // namespace db

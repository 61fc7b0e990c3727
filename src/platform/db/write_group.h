#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

namespace db {

// Writes that do not depend on one another, sent together. On PostgreSQL they are held and run
// as one statement (every write but the last a part of its WITH clause), so that the inserts
// of one save cost one round trip instead of one each; on SQLite, where a statement costs no
// round trip, each write runs at once, as connection::exec would run it.
//
//   db::write_group g(conn);
//   g.add("INSERT INTO a (x, y) VALUES (?, ?)", {x, y});
//   g.add("UPDATE b SET n = n + 1 WHERE k = ?", {k});
//   g.run();  // before anything reads what they wrote, and before the transaction commits
//
// Only INSERT, UPDATE and DELETE statements without RETURNING, none of which reads what another
// write of the group changes or touches the same rows as another: PostgreSQL runs the parts of
// one statement on one snapshot and in no set order. Two inserts into one table are fine.
// A failure throws db_error and dooms the open transaction, as connection::exec does; on
// PostgreSQL it comes from run() (or from an add() that first runs what is held, when the
// values would pass what one statement can bind). Writes still held when the group is
// destroyed are not run (a destructor may not throw).
class write_group {
public:
    explicit write_group(connection& c) : c_(c) {}
    write_group(const write_group&) = delete;
    write_group& operator=(const write_group&) = delete;

    connection& conn() { return c_; }
    void add(const QString& sql, const binds& values);
    void run();

private:
    connection& c_;
    QStringList held_;
    binds values_;
};

}  // namespace db

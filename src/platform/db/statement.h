#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/connection.h"

namespace db {

// One statement prepared once and run many times with new values: the path for loops that
// write many rows (document lines, imports, renumbering), best inside one transaction.
//
//   db::transaction tx(conn);
//   db::statement ins(conn, "INSERT INTO t (a, b) VALUES (?, ?)");
//   for (...) ins.exec({a, b});
//   tx.commit();
//
// Values are bound exactly as connection::exec binds them; a failure throws db_error and dooms
// the open transaction the same way. For statements that change rows (results are not read).
// A statement must not outlive its connection; one that does is released with it and then
// refuses to run.
class statement {
public:
    statement(connection& c, const QString& sql);
    ~statement();
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;

    // Runs with these values bound to the `?` placeholders in order; returns the rows changed.
    int exec(const binds& values);

    const QString& sql() const { return sql_; }

private:
    friend class connection;
    void detach();  // the connection is closing
    int exec_qt(const binds& values);

    connection* c_;
    QString sql_;
    void* stmt_ = nullptr;  // SQLite: the library's statement of query_
    int parameters_ = 0;
    std::unique_ptr<QSqlQuery> query_;  // the connection's kept prepared query of this text
};

}  // namespace db

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

class connection;

// Many rows into one table of a PostgreSQL database through COPY ... FROM STDIN, inside the
// connection's open transaction: the rows stream to the server while the caller reads or makes
// the next ones, and the server reads each value from its text as it reads a bound parameter's.
// Nothing else runs on the connection until finish(). A failure throws db_error and dooms the
// open transaction, as connection::exec does; it may come from a later add() or from finish()
// rather than from the add() of the faulty row. A copy not finished when the object is destroyed
// is cancelled: none of its rows is written, and the transaction is doomed.
//
//   db::copy_in rows(conn, "t", {"a", "b"});
//   for (...) rows.add({a, b});
//   rows.finish();
class copy_in {
public:
    copy_in(connection& c, const QString& table, const QStringList& columns);
    ~copy_in();
    copy_in(const copy_in&) = delete;
    copy_in& operator=(const copy_in&) = delete;

    void add(const QVector<QVariant>& row);
    // Rows already in COPY's text form: each line a row, its values escaped (append_text) and
    // parted by tabs, ended by a newline.
    void add_text(const QByteArray& lines);
    // Ends the copy and answers the rows the server wrote.
    qint64 finish();

    // A value as COPY's text format writes it (without the separators around it): \N for NULL.
    static void append_value(QByteArray& out, const QVariant& v);
    // A text (UTF-8) as COPY's text format writes it: its backslashes and control characters escaped.
    static void append_text(QByteArray& out, const QByteArray& utf8);

private:
    void send();
    void put(const char* data, qsizetype size);
    [[noreturn]] void failed(const QString& code, const QString& native);

    connection& c_;
    QString sql_;
    QByteArray buffer_;
    int columns_ = 0;
    bool open_ = false;
};

}  // namespace db

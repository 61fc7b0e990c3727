#pragma once

// Values between Qt and the SQLite library, for the paths that call the library directly
// (db::statement's writes, connection::query's reads): bound and read exactly as Qt's SQLite
// driver binds and reads them, so that a row reads the same whichever path wrote or read it.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/column_kind.h"

namespace db {

// Binds `v` to parameter `i` (from 1) as the driver does: NULL for no value and for null texts,
// byte arrays, dates and times; whole numbers, doubles, blobs and texts by their type. A text is
// bound as UTF-8, the file's own encoding, so the library neither converts nor copies it while
// the statement runs (the driver binds UTF-16, which the library converts into a buffer of its
// own for every value: most of the cost of a row of many texts). The UTF-8 copy goes into
// `texts`, which must outlive the statement's run (until its bindings are cleared).
int bind_sqlite_value(sqlite3_stmt* s, int i, const QVariant& v, std::vector<QByteArray>& texts);

class column_texts;

// The rows of a statement as the library gives them, kept until the last row is read: the values
// are then made as the driver reads them (a whole number as qlonglong, a real as double, NULL as
// a null value of text type, a blob as QByteArray, anything else as text), a large result in
// parts at once on several threads, which also share the making and later the freeing of the
// rows' memory.
class sqlite_rows {
public:
    explicit sqlite_rows(int columns) : columns_(columns) {}
    // Appends the statement's current row.
    void add(sqlite3_stmt* s);
    qsizetype size() const { return rows_; }
    // Row `row`'s value in column `i`, its text shared through `texts` (the column's own for the
    // caller's thread). Only reads what add() kept: several threads may call it at once.
    QVariant value(qsizetype row, int i, column_texts& texts) const;

private:
    struct cell {
        qint64 word = 0;  // the whole number, the real's bits, or where a text's or blob's bytes lie
        qint32 size = 0;  // a text's or blob's length in bytes
        int type = 0;     // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    };
    // Kept in blocks that never move as more rows come: a store that grew by copying itself
    // into ever larger ones cost a tenth of the read of a year's documents.
    static constexpr qsizetype cells_per_block = 4096;
    static constexpr qsizetype bytes_per_block = 65536;
    char* keep_bytes(const char* data, qsizetype size);
    int columns_;
    qsizetype rows_ = 0;
    qsizetype cells_ = 0;
    std::vector<std::unique_ptr<cell[]>> cell_blocks_;
    std::vector<std::unique_ptr<char[]>> byte_blocks_;
    char* free_bytes_ = nullptr;  // the room left in the last block of bytes
    qsizetype free_size_ = 0;
};

// The name of column `i` as the driver reports it (double quotes removed).
QString sqlite_column_name(sqlite3_stmt* s, int i);

// The kinds of the statement's result columns, by the type each was declared with in its table
// (a view's or a sub-select's column by its table's); unknown for an expression.
std::vector<column_kind> sqlite_column_kinds(sqlite3_stmt* s);

}  // namespace db

#pragma once

// Values between Qt and the SQLite library, for the paths that call the library directly
// (db::statement's writes, connection::query's reads): bound and read exactly as Qt's SQLite
// driver binds and reads them, so that a row reads the same whichever path wrote or read it.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// Binds `v` to parameter `i` (from 1) as the driver does: NULL for no value and for null texts,
// byte arrays, dates and times; whole numbers, doubles, blobs and texts by their type. A text is
// bound as UTF-8, the file's own encoding, so the library neither converts nor copies it while
// the statement runs (the driver binds UTF-16, which the library converts into a buffer of its
// own for every value: most of the cost of a row of many texts). The UTF-8 copy goes into
// `texts`, which must outlive the statement's run (until its bindings are cleared).
int bind_sqlite_value(sqlite3_stmt* s, int i, const QVariant& v, std::vector<QByteArray>& texts);

class column_texts;

// Column `i` of the current row as the driver reads it: a whole number as qlonglong, a real as
// double, NULL as a null value of text type, a blob as QByteArray, anything else as text (shared
// through `texts`, the column's own).
QVariant sqlite_column_value(sqlite3_stmt* s, int i, column_texts& texts);

// The name of column `i` as the driver reports it (double quotes removed).
QString sqlite_column_name(sqlite3_stmt* s, int i);

}  // namespace db

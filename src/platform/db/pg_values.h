#pragma once

// Values between Qt and libpq, for connection::query's reads on PostgreSQL, which take the
// whole result of a statement from libpq instead of a row at a time through Qt's driver: each
// value read exactly as the driver reads it (the same type, value and null-ness for every column
// type), and each bound value written as the driver writes it.

#include <libpq-fe.h>

#include <QByteArray>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include "platform/db/column_kind.h"

namespace db {

class column_texts;

// How the values of one result column are read, by the column's type (the driver's grouping).
enum class pg_kind { boolean, int64, int32, numeric, real, date, time, timestamp, bytes, text };
pg_kind pg_kind_of(Oid type);
// The column's type as the driver names it: the type of its null values too.
QMetaType pg_meta_type(pg_kind kind);

// The kind of result column `column` of `r` by its type and size (a numeric of 19 digits and 4
// places is money), where the server reports that it was read from a table or view; unknown for
// an expression, as SQLite knows no declared type of one.
column_kind pg_column_kind(const PGresult* r, int column);

// Value (`row`, `column`) of `r`, as the driver reads it under `precision` (the policy for
// NUMERIC columns). Texts are shared through `texts`, the column's own.
QVariant pg_value(const PGresult* r, int row, int column, pg_kind kind, QSql::NumericalPrecisionPolicy precision,
                  column_texts& texts);

// `sql` with its `?` placeholders numbered `$1`, `$2`, ... as the driver numbers them (a `?`
// inside quotes is text); `count` is set to the number of placeholders.
QString numbered_placeholders(const QString& sql, int& count);

// A bound value as the driver writes it into the statement that runs a prepared one.
QString pg_literal(const QSqlDriver& driver, const QVariant& v);

// A bound value as a parameter in text, sent beside the statement instead of written into it:
// the text the server reads from the driver's literal (the contents of a quoted one; a whole
// number as written; a truth value as the server writes it), so that the prepared statement gets
// the same value either way; appended to what `text` holds. `null` is set for the driver's NULL,
// which appends nothing. False for a value that the server reads otherwise from the statement
// than from a text: a date and time, written with its type (`TIMESTAMP WITH TIME ZONE '...'`), a
// number with a fraction (rounded into a whole-number parameter), an escaped text or bytes. Such
// a value can only be sent inside the statement; nothing is appended then.
bool pg_text_value(const QSqlDriver& driver, const QVariant& v, QByteArray& text, bool& null);

}  // namespace db

#pragma once

#include <QByteArrayView>

namespace db {

// The kind a result column was declared with in its table, whatever type the driver hands its
// values as: SQLite hands every whole number as one type (a tinyint as a bigint) and a decimal
// kept as text as a text; PostgreSQL hands a decimal and a real alike. Unknown for a computed
// column (an expression, a sum) and for rows made by hand.
enum class column_kind : unsigned char {
    unknown,
    small_integer,  // tinyint, smallint, bit
    integer,        // int (32 bits)
    big_integer,    // bigint
    decimal,        // numeric, decimal
    money,          // money
    real,           // float, real, double
    text,           // char, varchar, text
    date_time,      // date, time, datetime, timestamp
    truth,          // boolean
    bytes,          // blob, image, bytea
};

// The schema declares money as a decimal of 19 digits and 4 places, a shape it gives no other
// column: a column of that shape reads as money, whichever back-end spells it.
inline constexpr int money_precision = 19;
inline constexpr int money_scale = 4;

// The kind of a type as SQLite keeps it declared (sqlite3_column_decltype: "INTEGER",
// "TINYINT", "NUMERIC(15,2)", "DECIMAL_TEXT(19,4)", "VARCHAR(50)"), case aside; unknown for none
// and for a name it does not know.
column_kind kind_of_declared_type(QByteArrayView declared);

}  // namespace db

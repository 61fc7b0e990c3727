/*
 * Turns a declared SQL type into a column_kind by splitting it into an upper-cased name and its
 * bracketed size, then matching the whole name against fixed lists, where the size matters only to
 * tell money from decimal.
 */
#include "platform/db/column_kind.h"

#include <QByteArray>
#include <QList>

namespace db {

column_kind kind_of_declared_type(QByteArrayView declared) {
    const QByteArray t = declared.toByteArray().trimmed().toUpper();
    if (t.isEmpty()) return column_kind::unknown;
    const qsizetype open = t.indexOf('(');
    // Inner runs of blanks shrink to one, so "double  precision" still matches; whatever follows
    // the closing bracket is dropped.
    const QByteArray name = (open < 0 ? t : t.left(open)).simplified();
    QList<QByteArray> size;
    if (open >= 0) {
        const qsizetype close = t.indexOf(')', open);
        // "NUMERIC(19,4)" has its brackets at 7 and 12, so 4 characters, "19,4", are split; with
        // no closing bracket, -1 takes the rest.
        for (const QByteArray& n : t.mid(open + 1, close < 0 ? -1 : close - open - 1).split(',')) size << n.trimmed();
    }
    if (name == "INTEGER" || name == "INT" || name == "INT4" || name == "MEDIUMINT") return column_kind::integer;
    if (name == "BIGINT" || name == "INT8" || name == "UNSIGNED BIG INT") return column_kind::big_integer;
    if (name == "TINYINT" || name == "SMALLINT" || name == "INT2" || name == "BIT") return column_kind::small_integer;
    if (name == "NUMERIC" || name == "DECIMAL" || name == "DECIMAL_TEXT" || name == "NUM") {
        // Both numbers must match: NUMERIC(15,2), NUMERIC(19) and a bare NUMERIC stay decimal, and
        // a part that is no number reads as 0.
        const bool money =
            size.size() == 2 && size.at(0).toInt() == money_precision && size.at(1).toInt() == money_scale;
        return money ? column_kind::money : column_kind::decimal;
    }
    if (name == "MONEY" || name == "SMALLMONEY") return column_kind::money;
    if (name == "REAL" || name == "FLOAT" || name == "DOUBLE" || name == "DOUBLE PRECISION" || name == "FLOAT4" ||
        name == "FLOAT8")
        return column_kind::real;
    if (name == "TEXT" || name == "CHAR" || name == "VARCHAR" || name == "NVARCHAR" || name == "NCHAR" ||
        name == "CHARACTER" || name == "CHARACTER VARYING" || name == "CLOB")
        return column_kind::text;
    if (name == "DATE" || name == "DATETIME" || name == "TIME" || name == "TIMESTAMP") return column_kind::date_time;
    if (name == "BOOLEAN" || name == "BOOL") return column_kind::truth;
    if (name == "BLOB" || name == "IMAGE" || name == "BYTEA") return column_kind::bytes;
    return column_kind::unknown;
}

}  // namespace db

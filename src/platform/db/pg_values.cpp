#include "platform/db/pg_values.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QStringEncoder>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "platform/db/driver_values.h"

namespace db {

namespace {

// The type numbers of PostgreSQL's catalogue (pg_type) that the driver tells apart.
constexpr Oid bool_oid = 16, bytea_oid = 17, int8_oid = 20, int2_oid = 21, int4_oid = 23, regproc_oid = 24,
              xid_oid = 28, cid_oid = 29, float4_oid = 700, float8_oid = 701, abstime_oid = 702, reltime_oid = 703,
              date_oid = 1082, time_oid = 1083, timestamp_oid = 1114, timestamptz_oid = 1184, timetz_oid = 1266,
              numeric_oid = 1700, void_oid = 2278;

// Reads a text of plain decimal digits (at most 19, a minus before them allowed), as the server
// writes whole numbers: the library's general reading of a number costs more than the rest of
// the row. Anything else is left to it.
bool whole_number(const char* val, int size, quint64& n, bool& negative) {
    negative = size > 0 && val[0] == '-';
    const int from = negative ? 1 : 0;
    if (size <= from || size - from > 19) return false;
    n = 0;
    for (int k = from; k < size; ++k) {
        if (val[k] < '0' || val[k] > '9') return false;
        n = n * 10 + quint64(val[k] - '0');
    }
    return true;
}

// Whole numbers up to this one are held by a double exactly, so converting one gives what
// reading its digits as a real gives.
constexpr quint64 exact_in_double = quint64(1) << 53;

// The powers of ten a double holds exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads a decimal as the server writes a NUMERIC with a fraction ("-12.50"), when its digits
// without the point make a whole number a double holds exactly: that number divided by the
// power of ten of its fraction digits, both exact, is rounded once by the division, to the
// double nearest the decimal, which is what the library's general reading gives. Anything else
// (more digits, an exponent, NaN) is left to it.
bool short_decimal(const char* val, int size, double& d) {
    const bool negative = size > 0 && val[0] == '-';
    int k = negative ? 1 : 0;
    quint64 n = 0;
    int digits = 0, fraction = -1;  // fraction: digits after the point, -1 before one is seen
    for (; k < size; ++k) {
        const char ch = val[k];
        if (ch == '.' && fraction < 0 && digits > 0) {
            fraction = 0;
            continue;
        }
        if (ch < '0' || ch > '9' || ++digits > 19) return false;
        n = n * 10 + quint64(ch - '0');
        if (fraction >= 0) ++fraction;
    }
    if (fraction <= 0 || n > exact_in_double || fraction >= int(std::size(exact_powers_of_ten))) return false;
    d = double(n) / exact_powers_of_ten[fraction];
    if (negative) d = -d;
    return true;
}

}  // namespace

pg_kind pg_kind_of(Oid type) {
    switch (type) {
        case bool_oid:
            return pg_kind::boolean;
        case int8_oid:
            return pg_kind::int64;
        case int2_oid:
        case int4_oid:
        case void_oid:  // the driver reads it as a whole number
        case regproc_oid:
        case xid_oid:
        case cid_oid:
            return pg_kind::int32;
        case numeric_oid:
            return pg_kind::numeric;
        case float4_oid:
        case float8_oid:
            return pg_kind::real;
        case abstime_oid:
        case reltime_oid:
        case date_oid:
            return pg_kind::date;
        case time_oid:
        case timetz_oid:
            return pg_kind::time;
        case timestamp_oid:
        case timestamptz_oid:
            return pg_kind::timestamp;
        case bytea_oid:
            return pg_kind::bytes;
        default:
            return pg_kind::text;
    }
}

column_kind pg_column_kind(const PGresult* r, int column) {
    if (PQftable(r, column) == InvalidOid) return column_kind::unknown;
    // Further type numbers of the catalogue, for the kinds alone.
    constexpr Oid char_oid = 18, name_oid = 19, text_oid = 25, money_oid = 790, bpchar_oid = 1042, varchar_oid = 1043;
    switch (PQftype(r, column)) {
        case int2_oid:
            return column_kind::small_integer;
        case int4_oid:
            return column_kind::integer;
        case int8_oid:
            return column_kind::big_integer;
        case numeric_oid: {
            // The size is kept as (precision << 16 | scale) + 4; -1 for a numeric of any size.
            const int size = PQfmod(r, column) - 4;
            const bool money = size >= 0 && (size >> 16) == money_precision && (size & 0xffff) == money_scale;
            return money ? column_kind::money : column_kind::decimal;
        }
        case money_oid:
            return column_kind::money;
        case float4_oid:
        case float8_oid:
            return column_kind::real;
        case char_oid:
        case name_oid:
        case text_oid:
        case bpchar_oid:
        case varchar_oid:
            return column_kind::text;
        case date_oid:
        case time_oid:
        case timetz_oid:
        case timestamp_oid:
        case timestamptz_oid:
            return column_kind::date_time;
        case bool_oid:
            return column_kind::truth;
        case bytea_oid:
            return column_kind::bytes;
        default:
            return column_kind::unknown;
    }
}

QMetaType pg_meta_type(pg_kind kind) {
    switch (kind) {
        case pg_kind::boolean:
            return QMetaType::fromType<bool>();
        case pg_kind::int64:
            return QMetaType::fromType<qlonglong>();
        case pg_kind::int32:
            return QMetaType::fromType<int>();
        case pg_kind::numeric:
        case pg_kind::real:
            return QMetaType::fromType<double>();
        case pg_kind::date:
            return QMetaType::fromType<QDate>();
        case pg_kind::time:
            return QMetaType::fromType<QTime>();
        case pg_kind::timestamp:
            return QMetaType::fromType<QDateTime>();
        case pg_kind::bytes:
            return QMetaType::fromType<QByteArray>();
        case pg_kind::text:
            break;
    }
    return QMetaType::fromType<QString>();
}

QVariant pg_value(const PGresult* r, int row, int column, pg_kind kind, QSql::NumericalPrecisionPolicy precision,
                  column_texts& texts) {
    if (PQgetisnull(r, row, column)) return QVariant(pg_meta_type(kind));
    const char* val = PQgetvalue(r, row, column);
    const int size = PQgetlength(r, row, column);
    switch (kind) {
        case pg_kind::text:
            return texts.text(val, size);
        case pg_kind::boolean:
            return QVariant(val[0] == 't');
        case pg_kind::int64: {
            // A positive number comes as unsigned, as the driver gives it.
            quint64 n = 0;
            bool negative = false;
            if (whole_number(val, size, n, negative)) {
                if (negative) return QVariant(qlonglong(0 - n));
                return QVariant(qulonglong(n));
            }
            if (val[0] == '-') return QByteArray::fromRawData(val, size).toLongLong();
            return QByteArray::fromRawData(val, size).toULongLong();
        }
        case pg_kind::int32:
            return std::atoi(val);
        case pg_kind::numeric:
        case pg_kind::real: {
            const bool numeric = kind == pg_kind::numeric;
            if (numeric && precision == QSql::HighPrecision) return QString::fromLatin1(val, size);
            bool ok = false;
            double d = 0;
            quint64 n = 0;
            bool negative = false;
            if (whole_number(val, size, n, negative) && n <= exact_in_double) {
                ok = true;
                d = negative ? -double(n) : double(n);
            } else if (short_decimal(val, size, d)) {
                ok = true;
            } else {
                d = QByteArray::fromRawData(val, size).toDouble(&ok);
            }
            if (!ok) {
                if (qstricmp(val, "NaN") == 0)
                    d = std::numeric_limits<double>::quiet_NaN();
                else if (qstricmp(val, "Infinity") == 0)
                    d = std::numeric_limits<double>::infinity();
                else if (qstricmp(val, "-Infinity") == 0)
                    d = -std::numeric_limits<double>::infinity();
                else
                    return QVariant();
            }
            if (numeric && precision == QSql::LowPrecisionInt64) return QVariant(qlonglong(d));
            if (numeric && precision == QSql::LowPrecisionInt32) return QVariant(int(d));
            return QVariant(d);
        }
        case pg_kind::date:
            return QVariant(QDate::fromString(QString::fromLatin1(val, size), Qt::ISODate));
        case pg_kind::time:
            return QVariant(QTime::fromString(QString::fromLatin1(val, size), Qt::ISODate));
        case pg_kind::timestamp:
            return QVariant(QDateTime::fromString(QString::fromLatin1(val, size), Qt::ISODate).toLocalTime());
        case pg_kind::bytes: {
            size_t length = 0;
            unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &length);
            QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(length));
            PQfreemem(data);
            return QVariant(bytes);
        }
    }
    return QVariant();
}

QString numbered_placeholders(const QString& sql, int& count) {
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    count = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote) quote = QChar();
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++count);
        } else {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) quote = ch;
            out += ch;
        }
    }
    return out;
}

QString pg_literal(const QSqlDriver& driver, const QVariant& v) {
    QSqlField f(QString(), v.metaType());
    if (bound_as_null(v))
        f.clear();
    else
        f.setValue(v);
    return driver.formatValue(f);
}

namespace {

// Appends a whole number's decimal text, as QByteArray::number writes it.
void append_whole(QByteArray& text, quint64 magnitude, bool negative) {
    char digits[21];
    char* at = std::end(digits);
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--at = '-';
    text.append(at, std::end(digits) - at);
}

void append_whole(QByteArray& text, qint64 n) {
    append_whole(text, n < 0 ? 0 - quint64(n) : quint64(n), n < 0);
}

}  // namespace

bool pg_text_value(const QSqlDriver& driver, const QVariant& v, QByteArray& text, bool& null) {
    null = false;
    // The driver writes NULL for every value it binds as null (an empty customer's code).
    if (bound_as_null(v)) {
        null = true;
        return true;
    }
    switch (v.typeId()) {
        case QMetaType::QString: {
            // A text is written quoted, its quotes doubled (and its backslashes, where the server
            // reads them as escapes): the server reads back the text itself. Encoded straight
            // after what `text` holds, as toUtf8() encodes it; a text that ends in half a pair of
            // surrogates, which an encoder would keep for what follows, goes through toUtf8().
            const QString& s = *static_cast<const QString*>(v.constData());
            if (!s.isEmpty() && s.back().isHighSurrogate()) {
                text += s.toUtf8();
                return true;
            }
            QStringEncoder utf8(QStringEncoder::Utf8);
            const qsizetype at = text.size();
            text.resize(at + utf8.requiredSpace(s.size()));
            text.truncate(utf8.appendToBuffer(text.data() + at, s) - text.constData());
            return true;
        }
        // A whole number as the driver writes it, without making its literal first (the rows of
        // a large batch are mostly numbers).
        case QMetaType::Int:
            append_whole(text, *static_cast<const int*>(v.constData()));
            return true;
        case QMetaType::LongLong:
            append_whole(text, *static_cast<const qlonglong*>(v.constData()));
            return true;
        case QMetaType::Short:
            append_whole(text, *static_cast<const short*>(v.constData()));
            return true;
        case QMetaType::UInt:
            append_whole(text, *static_cast<const uint*>(v.constData()), false);
            return true;
        case QMetaType::ULongLong:
            append_whole(text, *static_cast<const qulonglong*>(v.constData()), false);
            return true;
        case QMetaType::UShort:
            append_whole(text, *static_cast<const ushort*>(v.constData()), false);
            return true;
        case QMetaType::Bool:
            // TRUE and FALSE: a truth value, which the server writes as true and false.
            text.append(v.toBool() ? "true" : "false");
            return true;
        default:
            break;
    }
    const QString literal = pg_literal(driver, v);
    if (literal == u"NULL") {
        null = true;
        return true;
    }
    if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\'')) {
        QString inside = literal.mid(1, literal.size() - 2);
        // Only a plain quoted text: an escape (a backslash) means another reading.
        if (inside.contains(u'\\')) return false;
        inside.replace(QStringLiteral("''"), QStringLiteral("'"));
        text += inside.toUtf8();
        return true;
    }
    // A whole number, as written. A number with a point or an exponent is a decimal constant in
    // the statement, which the server rounds into a whole-number parameter where a text of it
    // would be refused: it stays in the statement.
    const qsizetype from = literal.startsWith(u'-') ? 1 : 0;
    if (literal.size() <= from) return false;
    for (qsizetype i = from; i < literal.size(); ++i)
        if (!literal[i].isDigit()) return false;
    text += literal.toUtf8();
    return true;
}

}  // namespace db

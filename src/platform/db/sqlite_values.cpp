#include "platform/db/sqlite_values.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/db/driver_values.h"

namespace db {

// Binds one value the way Qt's SQLite driver does, so that a row written here reads back the
// same as one written through connection::exec.
int bind_sqlite_value(sqlite3_stmt* s, int i, const QVariant& v, std::vector<QByteArray>& texts) {
    if (bound_as_null(v)) return sqlite3_bind_null(s, i);
    // A text as UTF-8, kept in `texts` until the bindings are cleared. A moved QByteArray keeps
    // its data where it was, so a later push_back leaves the bound pointer valid.
    auto text = [&](const QString& t) {
        texts.push_back(t.toUtf8());
        const QByteArray& b = texts.back();
        return sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_STATIC);
    };
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return sqlite3_bind_int(s, i, v.toInt());
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            return sqlite3_bind_int64(s, i, v.toLongLong());
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(s, i, qint64(v.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(s, i, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::QDateTime:
            return text(v.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        case QMetaType::QString:
            return text(*static_cast<const QString*>(v.constData()));
        default:
            return text(v.toString());
    }
}

QVariant sqlite_column_value(sqlite3_stmt* s, int i, column_texts& texts) {
    // The column's value is taken once and read through the value interface: each column call
    // locks the connection again, and a row of twenty columns made sixty such calls. The value
    // stays valid until the statement steps on, and is read on this connection's thread only.
    sqlite3_value* v = sqlite3_column_value(s, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
            return QVariant(QByteArray(data, sqlite3_value_bytes(v)));
        }
        default: {
            // The file keeps text as UTF-8: decoding it here costs less than the library's own
            // conversion to UTF-16, and gives the same text.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return texts.text(text, qsizetype(sqlite3_value_bytes(v)));
        }
    }
}

QString sqlite_column_name(sqlite3_stmt* s, int i) {
    return QString(static_cast<const QChar*>(sqlite3_column_name16(s, i))).remove(QLatin1Char('"'));
}

}  // namespace db

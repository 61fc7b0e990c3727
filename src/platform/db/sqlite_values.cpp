#include "platform/db/sqlite_values.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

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

char* sqlite_rows::keep_bytes(const char* data, qsizetype size) {
    if (size > free_size_) {
        // A long value gets a block of its own; the rest of the last block stays in use.
        if (size > bytes_per_block / 4) {
            byte_blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
            std::memcpy(byte_blocks_.back().get(), data, size_t(size));
            return byte_blocks_.back().get();
        }
        byte_blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_t(bytes_per_block)));
        free_bytes_ = byte_blocks_.back().get();
        free_size_ = bytes_per_block;
    }
    char* at = free_bytes_;
    std::memcpy(at, data, size_t(size));
    free_bytes_ += size;
    free_size_ -= size;
    return at;
}

void sqlite_rows::add(sqlite3_stmt* s) {
    ++rows_;
    for (int i = 0; i < columns_; ++i, ++cells_) {
        if (cells_ % cells_per_block == 0) cell_blocks_.push_back(std::make_unique_for_overwrite<cell[]>(size_t(cells_per_block)));
        cell& c = cell_blocks_.back()[size_t(cells_ % cells_per_block)];
        // The column's value is taken once and read through the value interface: each column
        // call locks the connection again, and a row of twenty columns made sixty such calls.
        sqlite3_value* v = sqlite3_column_value(s, i);
        c.type = sqlite3_value_type(v);
        c.size = 0;
        c.word = 0;
        switch (c.type) {
            case SQLITE_INTEGER:
                c.word = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                std::memcpy(&c.word, &d, sizeof d);
                break;
            }
            case SQLITE_NULL:
                break;
            default: {
                // A blob's bytes, or a text as the file keeps it (UTF-8): decoding it later costs
                // less than the library's own conversion to UTF-16, and gives the same text.
                const auto* data = c.type == SQLITE_BLOB ? static_cast<const char*>(sqlite3_value_blob(v))
                                                         : reinterpret_cast<const char*>(sqlite3_value_text(v));
                c.size = sqlite3_value_bytes(v);
                if (c.size > 0) c.word = qint64(reinterpret_cast<quintptr>(keep_bytes(data, c.size)));
                break;
            }
        }
    }
}

QVariant sqlite_rows::value(qsizetype row, int i, column_texts& texts) const {
    const qsizetype at = row * columns_ + i;
    const cell& c = cell_blocks_[size_t(at / cells_per_block)][size_t(at % cells_per_block)];
    const char* bytes = reinterpret_cast<const char*>(quintptr(c.word));
    switch (c.type) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(c.word));
        case SQLITE_FLOAT: {
            double d;
            std::memcpy(&d, &c.word, sizeof d);
            return QVariant(d);
        }
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        // An empty blob reads as no bytes at all, an empty text as an empty text (not a null one),
        // as the library gives them.
        case SQLITE_BLOB:
            return c.size == 0 ? QVariant(QByteArray()) : QVariant(QByteArray(bytes, c.size));
        default:
            return c.size == 0 ? texts.text("", 0) : texts.text(bytes, qsizetype(c.size));
    }
}

QString sqlite_column_name(sqlite3_stmt* s, int i) {
    return QString(static_cast<const QChar*>(sqlite3_column_name16(s, i))).remove(QLatin1Char('"'));
}

std::vector<column_kind> sqlite_column_kinds(sqlite3_stmt* s) {
    const int count = sqlite3_column_count(s);
    std::vector<column_kind> kinds;
    kinds.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const char* declared = sqlite3_column_decltype(s, i);
        kinds.push_back(declared ? kind_of_declared_type(QByteArrayView(declared)) : column_kind::unknown);
    }
    return kinds;
}

}  // namespace db

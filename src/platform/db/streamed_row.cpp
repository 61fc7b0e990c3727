/*
 * Reads single columns of a prepared SQLite statement at its current row; nothing here steps,
 * resets or finalizes it. The text readers build on one another: trimmed() and qstring() start
 * from text(), and units() goes through qstring() when its quicker parse refuses a text. The
 * string views point into memory that SQLite owns, while qstring() makes a copy.
 */
#include "platform/db/streamed_row.h"

#include <sqlite3.h>

#include <QVariant>

#include "platform/core/exact_total.h"
#include "platform/db/driver_values.h"

namespace db {

namespace {

sqlite3_stmt* st(void* s) { return static_cast<sqlite3_stmt*>(s); }

}  // namespace

int streamed_row::columns() const { return sqlite3_column_count(st(s_)); }

QVariant streamed_row::value(int i, column_texts& texts) const {
    sqlite3_value* v = sqlite3_column_value(st(s_), i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_value_double(v));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(v));
            const int size = sqlite3_value_bytes(v);
            // SQLite gives a null pointer for a blob of no bytes, so the pointer is used only when
            // there is a size.
            return size == 0 ? QVariant(QByteArray()) : QVariant(QByteArray(bytes, size));
        }
        default: {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int size = sqlite3_value_bytes(v);
            return size == 0 ? texts.text("", 0) : texts.text(bytes, size);
        }
    }
}

bool streamed_row::is_null(int i) const { return sqlite3_column_type(st(s_), i) == SQLITE_NULL; }

streamed_row::stored_as streamed_row::stored(int i) const {
    switch (sqlite3_column_type(st(s_), i)) {
        case SQLITE_NULL:
            return stored_as::null;
        case SQLITE_INTEGER:
            return stored_as::integer;
        case SQLITE_FLOAT:
            return stored_as::real;
        case SQLITE_TEXT:
            return stored_as::text;
        default:
            return stored_as::blob;
    }
}

std::string_view streamed_row::text(int i) const {
    // The text is asked for before its length: this call may convert the value to UTF-8, and the
    // byte count is that of the converted form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st(s_), i));
    if (!p) return {};
    return {p, size_t(sqlite3_column_bytes(st(s_), i))};
}

// Takes off spaces alone, so a tab or a line break at either end stays. The result is a narrower
// view of the same memory.
std::string_view streamed_row::trimmed(int i) const {
    std::string_view t = text(i);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

QString streamed_row::qstring(int i) const {
    const std::string_view t = text(i);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

bool streamed_row::units(int i, __int128& out) const {
    out = 0;
    switch (sqlite3_column_type(st(s_), i)) {
        case SQLITE_NULL:
            return false;
        case SQLITE_INTEGER:
            // Widened before the multiplication, so even the largest 64-bit integer cannot
            // overflow: a stored 3 gives 3000000.
            out = __int128(sqlite3_column_int64(st(s_), i)) * 1000000;
            return true;
        case SQLITE_FLOAT: {
            core::exact_total t;
            if (!t.add(QVariant(sqlite3_column_double(st(s_), i)))) return false;
            out = t.units();
            return true;
        }
        default: {
            if (plain_decimal_units(text(i), out)) return true;
            core::exact_total t;
            if (!t.add(QVariant(qstring(i)))) return false;
            out = t.units();
            return true;
        }
    }
}

bool streamed_row::whole_number(int i, qint64& out) const {
    // Goes by the storage class and not by the amount: a 5.0 stored as a real is refused.
    const bool whole = sqlite3_column_type(st(s_), i) == SQLITE_INTEGER;
    out = whole ? qint64(sqlite3_column_int64(st(s_), i)) : 0;
    return whole;
}

}  // namespace db

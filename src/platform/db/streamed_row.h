#pragma once

#include <QString>
#include <QVariant>
#include <string_view>

namespace db {

class column_texts;

// The current row of a read that connection::each_row steps through (SQLite): its values as the
// library holds them, valid only while the call that was handed the row runs.
class streamed_row {
public:
    explicit streamed_row(void* statement) : s_(statement) {}
    int columns() const;
    bool is_null(int i) const;
    // The value's storage class, as SQL's typeof() names it: asked before the value is read as
    // another kind (reading a number as text leaves it one).
    enum class stored_as { null, integer, real, text, blob };
    stored_as stored(int i) const;
    // The value as UTF-8 text (a number as the library writes it; empty for NULL).
    std::string_view text(int i) const;
    // The text trimmed of blanks at both ends, as SQL's TRIM(COALESCE(x, '')) gives it.
    std::string_view trimmed(int i) const;
    QString qstring(int i) const;
    // The exact value in millionths, as core::exact_total reads a database value: false (and 0)
    // for NULL and for a text that is not a number.
    bool units(int i, __int128& out) const;
    // The value when it is stored as a whole number: false (and 0) for NULL, a real or a text.
    bool whole_number(int i, qint64& out) const;
    // The value as connection::query reads it (a whole number as qlonglong, a real as double,
    // NULL as a null text, a blob as QByteArray, anything else as text), its text shared through
    // `texts` (the column's own, of the caller's thread).
    QVariant value(int i, column_texts& texts) const;

private:
    void* s_;
};

}  // namespace db

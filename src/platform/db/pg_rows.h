#pragma once

#include <QSql>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <string_view>

#include "platform/db/connection.h"

namespace db {

class column_texts;

// The rows of one read on PostgreSQL as the server wrote them (its texts, as libpq holds them),
// for a report that sums a year's lines itself: no value is made of them, where query() makes one
// of every value of the year. Valid only while the call that was handed them runs.
class pg_rows {
public:
    explicit pg_rows(const void* result, QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble)
        : r_(result), precision_(precision) {}
    int count() const;
    bool is_null(int row, int column) const;
    // The value's text (a number as the server writes it; empty for NULL).
    std::string_view text(int row, int column) const;
    // The exact value in millionths, as core::exact_total reads the value: false (and 0) for NULL
    // and for a text that is not a number.
    bool units(int row, int column, __int128& out) const;
    // The value read as a whole number: false (and 0) for NULL and for any other text.
    bool whole_number(int row, int column, qint64& out) const;
    // The value as connection::query reads it (the driver's type for the column's type; texts
    // shared through `texts`, the column's own).
    QVariant value(int row, int column, column_texts& texts) const;

private:
    const void* r_;
    QSql::NumericalPrecisionPolicy precision_;
};

// Runs the read `sql` with `values` on `c` (PostgreSQL) and hands its rows to `each`, in the
// caller's thread, once the whole result has come. The writes the open transaction still holds
// go first. A failing read throws as query() does, and dooms the open transaction.
void read_pg_rows(connection& c, const QString& sql, const binds& values, const std::function<void(const pg_rows&)>& each);

// The same, each row handed on alone (`each` sees rows of one row) as it arrives, while the
// server still sends the rest: none of the answer is held beyond the row handed. The connection
// is busy until the call ends (`each` reads nothing through it). Where `each` throws, the server
// is asked to stop, the rest of its answer is dropped and the throw goes on.
void read_pg_rows_as_they_come(connection& c, const QString& sql, const binds& values,
                               const std::function<void(const pg_rows&)>& each);

}  // namespace db

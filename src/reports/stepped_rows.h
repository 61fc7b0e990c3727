#pragma once

#include <QString>
#include <QVariant>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/pg_rows.h"
#include "platform/db/streamed_row.h"

// The rows of a read stepped through as they are read, on either back-end, for a report that
// turns a year's rows into figures of its own: nothing of the read is kept as values (the row set
// of a year's documents or links took hundreds of megabytes). A row reads its values the same way
// whichever back-end it comes from.
namespace reports {

// A row of a read stepped through on SQLite, each value as query() reads it.
class sqlite_row {
public:
    sqlite_row(const db::streamed_row& r, std::vector<db::column_texts>& texts) : r_(r), texts_(texts) {}
    bool null(int i) const { return r_.is_null(i); }
    // The value's text, as its QVariant's toString() gives it ("" for NULL).
    std::string_view utf8(int i, std::string& held) const {
        const auto stored = r_.stored(i);
        if (stored == db::streamed_row::stored_as::text || stored == db::streamed_row::stored_as::integer ||
            stored == db::streamed_row::stored_as::null)
            return r_.text(i);
        held = r_.value(i, texts_[size_t(i)]).toString().toStdString();
        return held;
    }
    qint64 whole(int i) const {
        qint64 v = 0;
        if (!r_.whole_number(i, v)) v = r_.value(i, texts_[size_t(i)]).toLongLong();
        return v;
    }
    __int128 units(int i) const {
        __int128 u = 0;
        r_.units(i, u);
        return u;
    }

private:
    const db::streamed_row& r_;
    std::vector<db::column_texts>& texts_;
};

// A row of a read on PostgreSQL, its values as the server wrote them.
class pg_row {
public:
    pg_row(const db::pg_rows& r, int row) : r_(r), row_(row) {}
    bool null(int i) const { return r_.is_null(row_, i); }
    std::string_view utf8(int i, std::string&) const { return r_.text(row_, i); }
    qint64 whole(int i) const {
        qint64 v = 0;
        if (!r_.whole_number(row_, i, v)) {
            const std::string_view t = r_.text(row_, i);
            v = QString::fromUtf8(t.data(), qsizetype(t.size())).toLongLong();
        }
        return v;
    }
    __int128 units(int i) const {
        __int128 u = 0;
        r_.units(row_, i, u);
        return u;
    }

private:
    const db::pg_rows& r_;
    int row_;
};

// Steps through the rows of a read on `on`, handing each to `add` as a row of the back-end's
// kind (sqlite_row, pg_row): nothing of the read is kept but what `add` makes of it.
template <class Add>
void each_read_row(db::connection& on, const QString& sql, const db::binds& values, int columns, Add add) {
    if (on.kind() == db::backend::postgres) {
        db::read_pg_rows(on, sql, values, [&](const db::pg_rows& r) {
            for (int i = 0; i < r.count(); ++i) add(pg_row(r, i));
        });
        return;
    }
    std::vector<db::column_texts> texts(static_cast<size_t>(columns));
    on.each_row(sql, values, [&](const db::streamed_row& r) { add(sqlite_row(r, texts)); });
}

}  // namespace reports

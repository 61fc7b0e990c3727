#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/driver_values.h"
#include "platform/db/pg_rows.h"
#include "platform/db/streamed_row.h"

// A read handed on row by row as it arrives, on either back-end, for a caller that turns a year's
// rows into figures of its own: nothing of the read is kept as values (the row set of a year's
// documents or links takes hundreds of megabytes). A row reads its values the same way whichever
// back-end it comes from.
namespace db {

// One row of such a read: a row stepped through on SQLite (its values as query() reads them) or a
// row of a server's answer (its values as the server wrote them). Valid only while the call it
// was handed to runs.
class read_row {
public:
    read_row(const streamed_row& r, std::vector<column_texts>& texts) : s_(&r), texts_(&texts) {}
    read_row(const pg_rows& r, int row) : p_(&r), row_(row) {}

    bool null(int i) const { return s_ ? s_->is_null(i) : p_->is_null(row_, i); }
    // The value's text, as its QVariant's toString() gives it ("" for NULL); `held` keeps a text
    // made for the call.
    std::string_view utf8(int i, std::string& held) const {
        if (!s_) return p_->text(row_, i);
        const auto stored = s_->stored(i);
        if (stored == streamed_row::stored_as::text || stored == streamed_row::stored_as::integer ||
            stored == streamed_row::stored_as::null)
            return s_->text(i);
        held = s_->value(i, (*texts_)[size_t(i)]).toString().toStdString();
        return held;
    }
    // The value as a whole number (0 for NULL or a text that is none).
    qint64 whole(int i) const {
        qint64 v = 0;
        if (s_) {
            if (!s_->whole_number(i, v)) v = s_->value(i, (*texts_)[size_t(i)]).toLongLong();
            return v;
        }
        if (!p_->whole_number(row_, i, v)) {
            const std::string_view t = p_->text(row_, i);
            v = QString::fromUtf8(t.data(), qsizetype(t.size())).toLongLong();
        }
        return v;
    }
    // The value when it is a whole number (stored as one on SQLite, written as one by the server):
    // false (and 0) for NULL and anything else.
    bool whole_number(int i, qint64& out) const {
        out = 0;
        return s_ ? s_->whole_number(i, out) : p_->whole_number(row_, i, out);
    }
    // The value as connection::query reads it, of the type its driver gives.
    QVariant value(int i, column_texts& texts) const { return s_ ? s_->value(i, texts) : p_->value(row_, i, texts); }
    // The exact value in millionths (0 for NULL or a text that is no number).
    __int128 units(int i) const {
        __int128 u = 0;
        if (s_)
            s_->units(i, u);
        else
            p_->units(row_, i, u);
        return u;
    }

private:
    const streamed_row* s_ = nullptr;
    std::vector<column_texts>* texts_ = nullptr;
    const pg_rows* p_ = nullptr;
    int row_ = 0;
};

using row_step = std::function<void(const read_row&)>;

// Runs `sql` with `values` (its `columns` columns) on `on` and hands each row to `each` as it is
// read: on SQLite as the statement steps, on PostgreSQL once the server's answer has come. A
// failing read throws as query() does.
void each_read_row(connection& on, const QString& sql, const binds& values, int columns, const row_step& each);

// A read stepped through whole beside a read in parts, on a connection (or read-only handle) of
// its own, in the same committed state of the database as the parts.
struct read_beside_parts {
    QString sql;
    binds values;
    int columns = 0;
    row_step each;
};

// A read of a table's rows in parts at once.
struct parted_read {
    // Ends with its WHERE conditions (no grouping or order): the part's bounds are added as one more.
    QString sql;
    binds values;
    int columns = 0;
    // The table whose rows are parted, and its alias in `sql`.
    QString table, alias;
    // The whole-number column of the alias whose ranges are the parts on the server, and the read
    // of its least and greatest value (one row of two values) among the rows `sql` may read.
    QString key;
    std::pair<QString, binds> key_span;
    int parts = 4;
    // On the server, how many connections read the parts, each its share of consecutive parts one
    // after another (0: each part on a connection of its own, all at once): the server's answer to
    // a part is held whole until its rows are handed on, and many answers at once may hold more
    // than what is made of them. A slice stepped through holds no answer: on SQLite the parts are
    // read at once whatever this says.
    int readers = 0;
    // A whole-number column of a subquery of `sql` that equals the key (the column a look-up of
    // another table's rows joins on), put within each part's bounds too where `sql` holds the
    // mark `{part}`: a planner that cannot carry the part's bounds over to that table reads all of
    // it for every part. Where the parts are no ranges of the key, the mark is dropped.
    QString key_within;
};

// Hands each row of `r` to `each(part, row)` as it arrives, `part` below r.parts, each part read
// in a thread of its own at the same time as the others (`each` must touch only what is that
// part's own), and each of `beside` read whole at the same time: on PostgreSQL each part is a
// range of one width of the key's values, read on a connection of its own or after the parts
// before it on one (`readers`; read_beside: one snapshot, the connections kept for the
// session); on SQLite each part is a slice of the table's
// row numbers on a read-only handle of its own (each_row_in_slices). Every part and every read
// beside sees the database as committed when the call began. Inside an open transaction, or where
// the back-end cannot read beside, every part and read runs on `c`, one after another. The parts
// together read exactly the rows `sql` reads. A failure throws once every read ended.
void each_row_in_parts(connection& c, const parted_read& r, const std::function<void(int part, const read_row&)>& each,
                       const std::vector<read_beside_parts>& beside = {});

// A read in the order of its first key, in parts that are ranges of that key's values.
struct ordered_read {
    // Ends with its WHERE conditions (no grouping or order): a part's bounds are added as more.
    QString sql;
    binds values;
    int columns = 0;
    // The key the rows are ordered by first (never NULL among the rows `sql` reads), and the
    // order whole, beginning with it: ORDER BY <order>.
    QString key, order;
    // Where the parts after the first begin, ascending as the database compares the key: part 0
    // holds the rows whose key lies below bounds[0], part k those from bounds[k - 1] up to below
    // bounds[k], the last part those from the last bound up. None: one part.
    binds bounds;
    // How many read the parts, each its share of consecutive parts (0: one for each part).
    int readers = 0;
};

// How many readers each_row_in_order hands rows of: its `reader` numbers are below this.
int ordered_readers(const ordered_read& r);

// Hands each row of `r` to `each(reader, row)`: each reader's rows in the order, and the readers'
// rows one after another (reader 0's first) are the rows of `sql ORDER BY order`, in the order
// the database gives them. Every part is ordered by the database itself (texts by the key's own
// collation, NULLs where it puts them), never here. The readers read at the same time, each in a
// thread of its own (`each` must touch only what is that reader's own), and each of `beside` is
// read whole at the same time: on PostgreSQL each reader on a connection of its own, its parts
// one after another (read_beside: one snapshot, the connections kept for the session); on SQLite
// each reader's parts as one range, stepped through on a read-only handle of its own
// (each_row_at_once: one committed state of the file). Inside an open transaction, or where the
// back-end cannot read beside, every read runs on `c`, one after another. A failure throws once
// every read ended.
void each_row_in_order(connection& c, const ordered_read& r, const std::function<void(int reader, const read_row&)>& each,
                       const std::vector<read_beside_parts>& beside = {});

}  // namespace db

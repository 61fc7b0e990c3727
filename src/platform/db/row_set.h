#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/column_kind.h"
#include "platform/db/connection.h"
#include "platform/db/value_text.h"

namespace db {

// One condition of a structured filter. The column comes from the caller's fixed list, never
// from user text; the value is compared in memory (row sets) or bound (queries).
struct condition {
    enum class op { eq, ne, lt, le, gt, ge, like, not_like, is_null, not_null };
    QString column;
    op how = op::eq;
    QVariant value;
};

// Conditions joined all by AND or all by OR.
struct filter {
    std::vector<condition> conditions;
    bool any = false;  // true: OR
};

class row_set;
struct row_block;

// One row of a row set, its values read as they were stored (the same type, value and null-ness).
// It reads the set it came from, which must outlive it and not change meanwhile, as a reference
// into the set's rows would; `values()` (or the conversion) copies the row out.
class row_values {
public:
    row_values() = default;
    row_values(const row_block* block, int row, int width) : block_(block), row_(row), width_(width) {}
    QVariant operator[](qsizetype column) const;
    QVariant at(qsizetype column) const { return (*this)[column]; }
    // A missing column reads as no value, as QVector's value() does.
    QVariant value(qsizetype column) const { return column >= 0 && column < width_ ? (*this)[column] : QVariant(); }
    qsizetype size() const { return width_; }
    qsizetype count() const { return width_; }
    bool isEmpty() const { return width_ == 0; }
    QVector<QVariant> values() const { return mid(0); }
    operator QVector<QVariant>() const { return values(); }  // NOLINT: a row read where a row is asked
    QVector<QVariant> mid(qsizetype from, qsizetype length = -1) const;
    friend bool operator==(const row_values& a, const row_values& b) { return a.values() == b.values(); }
    friend bool operator==(const row_values& a, const QVector<QVariant>& b) { return a.values() == b; }

    class iterator {
    public:
        using value_type = QVariant;
        using reference = QVariant;
        using difference_type = qsizetype;
        iterator(const row_values* r, qsizetype at) : r_(r), at_(at) {}
        QVariant operator*() const { return (*r_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        const row_values* r_;
        qsizetype at_;
    };
    using const_iterator = iterator;
    using value_type = QVariant;
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, width_}; }

private:
    const row_block* block_ = nullptr;
    int row_ = 0;
    int width_ = 0;
};

// Client-side row set, the thing screens and the query functions hand around: named columns,
// a cursor (first/next/previous/last, BOF/EOF), clone, requery, structured filter, sort,
// find forward or backward, bookmarks. The filter and the sort make a view over the rows;
// bookmarks stay valid across both and across deleting other rows. A filter keeps the sort, a
// sort keeps the filter, and requery() keeps both. Text sorts in Persian alphabetical order.
class row_set {
public:
    row_set() = default;
    row_set(QStringList columns, std::vector<QVector<QVariant>> rows);
    ~row_set();
    row_set(const row_set&) = default;
    row_set(row_set&&) noexcept = default;
    row_set& operator=(const row_set&) = default;
    row_set& operator=(row_set&&) noexcept = default;

    // Columns
    const QStringList& columns() const { return columns_; }
    int column_index(const QString& name) const;  // case-insensitive, -1 when missing
    bool has_column(const QString& name) const { return column_index(name) >= 0; }
    // The kind each column was declared with, where the statement read it from a table (see
    // column_kind.h); unknown otherwise and for rows made by hand. Copies, filters, sorts and
    // requery() keep them.
    column_kind kind(int column) const;
    column_kind kind(const QString& name) const { return kind(column_index(name)); }
    const std::vector<column_kind>& kinds() const { return kinds_; }  // empty: every one unknown
    // One kind per column; a list of another length leaves every kind unknown.
    void set_kinds(std::vector<column_kind> kinds);
    // Other rows in this row set's columns, with their kinds (a read's rows kept, sorted or added up).
    row_set with_rows(std::vector<QVector<QVariant>> rows) const {
        row_set out(columns_, std::move(rows));
        out.kinds_ = kinds_;
        return out;
    }

    // Size and cursor over the current view
    int record_count() const { return int(view_.size()); }
    bool empty() const { return view_.empty(); }
    bool bof() const { return pos_ < 0 || view_.empty(); }
    bool eof() const { return pos_ >= int(view_.size()) || view_.empty(); }
    int position() const { return pos_; }
    void move_first() { pos_ = 0; }
    void move_last() { pos_ = int(view_.size()) - 1; }
    void move_next() {
        if (pos_ < int(view_.size())) ++pos_;
    }
    void move_previous() {
        if (pos_ >= 0) --pos_;
    }
    bool move_to(int position);

    // Values of the current row (throws db_error when there is no current row or no column)
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    // Texts as value_text writes them (a real number in plain decimal).
    QString text(const QString& column) const { return value_text(value(column)); }
    QString text(int column) const { return value_text(value(column)); }
    qint64 integer(const QString& column) const { return value(column).toLongLong(); }
    void set_value(const QString& column, const QVariant& v);
    // Values of the row at a view position
    QVariant value_at(int position, const QString& column) const;
    QVariant value_at(int position, int column) const;
    QString text_at(int position, const QString& column) const { return value_text(value_at(position, column)); }
    QString text_at(int position, int column) const { return value_text(value_at(position, column)); }

    // Edits of the underlying rows
    void add_row(const QVector<QVariant>& values);  // appended to the view and made current
    void delete_current();

    // Bookmarks: a stable identity of a row across filter and sort.
    using bookmark = int;
    bookmark current_bookmark() const;
    bool go_to(bookmark b);

    // Filter and sort. Filter replaces any earlier filter; clear_filter shows every row again.
    // Both leave the cursor on the first row of the new view; sort keeps the current row.
    void apply_filter(const filter& f);
    void apply_filter(const std::function<bool(const row_set&, int row)>& keep);
    void clear_filter();
    void sort(const QString& column, bool ascending = true);
    void sort(const QStringList& columns, const std::vector<bool>& ascending);

    // Searches forward or backward from the current row (excluded, unless `from_current`: then
    // the current row is tested first); moves there on success and stays put otherwise.
    bool find(const condition& c, bool forward = true, bool from_current = false);

    // A copy with its own cursor; the rows are shared until one of the two changes them.
    row_set clone() const { return *this; }
    // Whether this set and `other` hold some of their rows in common (a copy, before either
    // changed every part of them).
    bool shares_rows_with(const row_set& other) const;

    // Runs the remembered statement again (on the connection it was read from, which must still
    // be open), applies the same filter and sort, and keeps the cursor on the same position when
    // it can.
    void requery();
    void remember_source(connection* c, const QString& sql, const binds& values);

    // Every row of the view, for exports and grids.
    row_values row_at(int position) const { return row_of(view_[size_t(position)]); }
    // The rows as read (deleted ones too, as rows of no values), handed over whole and the row set
    // left empty: for a query function that makes its own rows out of the ones read. Each row has
    // room for the values `room` (given by the read) more.
    std::vector<QVector<QVariant>> take_rows();
    // The rows of `later` (of these columns) after this set's rows, their values shared, not
    // copied: the parts of a read joined in order. The filter and sort in force take them in; the
    // first row of the view is current.
    void append(row_set&& later);

    class filler;
    // A set of these columns made of `count` rows in parts on a few threads at once (see
    // row_parts.h): `make(from, to, into)` puts the values of rows [from, to) into `into`, each
    // row's in column order followed by into.end_row().
    static row_set made_in_parts(QStringList columns, qsizetype count, int room,
                                 const std::function<void(qsizetype from, qsizetype to, filler& into)>& make);

    // Filling a row set a value at a time, as a read makes its rows: `put` the values of a row in
    // column order, `end_row` after each. The rows are kept compact as they come, so a read never
    // holds its rows as separate values beside them.
    class filler {
    public:
        explicit filler(int columns, int room = 0);
        ~filler();
        filler(filler&&) noexcept;
        filler& operator=(filler&&) noexcept;
        void put(QVariant v);
        void end_row();
        qsizetype rows() const { return rows_; }
        row_set done(QStringList columns);

    private:
        friend class row_set;
        void close_block();
        void end_row_start();
        int width_;
        int room_;
        int column_ = 0;  // the next column put into the open row
        qsizetype rows_ = 0;
        std::vector<std::shared_ptr<row_block>> blocks_;
        std::shared_ptr<row_block> open_;
    };
    // A page read with one row more than it shows: keeps the first `rows` rows as read (none
    // when negative means all) and answers whether any were left out.
    bool keep_first(int rows);

    static bool matches(const QVariant& v, const condition& c);

private:
    friend class filler;
    void set_columns(QStringList columns);
    void add_blocks(filler&& f);
    row_values row_of(int row) const;
    QVariant cell(int row, int column) const;
    // The block that holds physical row `row`, and the row's place in it.
    std::pair<const row_block*, int> block_of(int row) const;
    // The block of row `row`, made this set's own (copied first while another set shares it).
    std::pair<row_block*, int> own_block_of(int row);
    int row_count() const { return int(deleted_.size()); }
    void reset_view();
    void build_view();
    void sort_view();
    int require_column(const QString& name) const;
    int require_row() const;

    QStringList columns_;
    std::vector<column_kind> kinds_;
    QHash<QString, int> index_;
    // The rows in blocks of a few thousand, each column of a block kept in the narrowest form that
    // gives its values back exactly; copies of the set share the blocks, and a change copies only
    // the block it changes (see row_set.cpp).
    std::vector<std::shared_ptr<row_block>> blocks_;
    std::vector<int> block_start_;  // the first row of each block
    int room_ = 0;
    std::vector<char> deleted_;  // rows stay in place when deleted, so bookmarks keep their row
    std::vector<int> view_;
    int pos_ = -1;
    // The filter and sort in force, applied again after requery().
    std::optional<filter> filter_;
    std::function<bool(const row_set&, int)> keep_;
    QStringList sort_columns_;
    std::vector<bool> sort_ascending_;
    connection* source_ = nullptr;
    std::weak_ptr<const int> source_alive_;
    QString sql_;
    binds binds_;
};

}  // namespace db

#include "platform/db/row_set.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/db/row_parts.h"

namespace db {

// The rows are kept in blocks of up to `block_rows` rows. A block is filled open (each column a
// list of the values as handed) and then closed: each of its columns is kept in the narrowest of
// these forms that gives every value back exactly (its type, value and null-ness):
// - same: one value for every cell (a column of nulls, or of one code, costs one value);
// - coded: each distinct value once and a one- or two-byte code per cell (texts of a few kinds,
//   repeated dates and names);
// - fixed: numbers of one type as words less the least of them, in one to eight bytes a cell, and
//   a byte a cell for the nulls of that type where there are any;
// - plain: the values as handed (a column of mixed or unusual types, or one that costs no less).
// A value set in a closed block turns that column of that block plain. Copies of a set share its
// blocks; a change copies the block it changes first while another set holds it.
struct column_cells {
    enum form : quint8 { plain, same, coded, fixed };
    form how = plain;
    quint8 width = 0;  // coded, fixed: bytes a cell in `bytes`
    int type = 0;      // fixed: the type of every value
    qint64 base = 0;   // fixed: the least word
    QVariant one;      // same
    std::vector<QVariant> values;  // plain: every cell; coded: each distinct value once
    std::vector<quint8> bytes;     // coded: each cell's code; fixed: each cell's word less `base`
    std::vector<quint8> nulls;     // fixed: 1 for a null of `type`; empty when there is none

    quint64 stored(int row) const {
        const quint8* at = bytes.data() + size_t(row) * width;
        switch (width) {
            case 1:
                return *at;
            case 2: {
                quint16 w;
                std::memcpy(&w, at, sizeof w);
                return w;
            }
            case 4: {
                quint32 w;
                std::memcpy(&w, at, sizeof w);
                return w;
            }
            default: {
                quint64 w;
                std::memcpy(&w, at, sizeof w);
                return w;
            }
        }
    }
    QVariant get(int row) const;
    void close(int rows);
    void make_plain(int rows);
};

struct row_block {
    int rows = 0;
    bool open = true;
    std::vector<column_cells> columns;
};

namespace {

constexpr int block_rows = 2048;

bool fixed_type(int type) {
    switch (type) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// The types a closed column keeps in a form of its own; a value of another type keeps its column
// plain.
bool kept_apart(int type) {
    return fixed_type(type) || type == QMetaType::UnknownType || type == QMetaType::QString ||
           type == QMetaType::QByteArray || type == QMetaType::QDate;
}

// The word of a value of a fixed type (not null).
qint64 word_of(const QVariant& v) {
    const void* d = v.constData();
    switch (v.typeId()) {
        case QMetaType::Int:
            return *static_cast<const int*>(d);
        case QMetaType::UInt:
            return *static_cast<const uint*>(d);
        case QMetaType::Bool:
            return *static_cast<const bool*>(d) ? 1 : 0;
        default: {  // eight bytes: qlonglong, qulonglong, double
            qint64 w;
            std::memcpy(&w, d, sizeof w);
            return w;
        }
    }
}

QVariant value_of_word(int type, qint64 w) {
    switch (type) {
        case QMetaType::Int:
            return QVariant(int(w));
        case QMetaType::UInt:
            return QVariant(uint(w));
        case QMetaType::Bool:
            return QVariant(w != 0);
        case QMetaType::LongLong:
            return QVariant(qlonglong(w));
        case QMetaType::ULongLong:
            return QVariant(qulonglong(w));
        default: {
            double d;
            std::memcpy(&d, &w, sizeof d);
            return QVariant(d);
        }
    }
}

// Whether two values of the kept types are the same value: the same type, null-ness and value
// (a null text apart from an empty one, a real by its bits).
bool same_value(const QVariant& a, const QVariant& b) {
    const int t = a.typeId();
    if (t != b.typeId() || a.isNull() != b.isNull()) return false;
    if (a.isNull() || t == QMetaType::UnknownType) return true;
    const void* x = a.constData();
    const void* y = b.constData();
    switch (t) {
        case QMetaType::QString: {
            const QString& p = *static_cast<const QString*>(x);
            const QString& q = *static_cast<const QString*>(y);
            return p.isNull() == q.isNull() && p == q;
        }
        case QMetaType::QByteArray: {
            const QByteArray& p = *static_cast<const QByteArray*>(x);
            const QByteArray& q = *static_cast<const QByteArray*>(y);
            return p.isNull() == q.isNull() && p == q;
        }
        case QMetaType::QDate:
            return *static_cast<const QDate*>(x) == *static_cast<const QDate*>(y) &&
                   static_cast<const QDate*>(x)->isNull() == static_cast<const QDate*>(y)->isNull();
        default:
            return word_of(a) == word_of(b);
    }
}

size_t hash_of(const QVariant& v) {
    const int t = v.typeId();
    size_t h = size_t(t) * 0x9E3779B97F4A7C15ull;
    if (v.isNull() || t == QMetaType::UnknownType) return h ^ 0x51ED27;
    const void* d = v.constData();
    switch (t) {
        case QMetaType::QString:
            return h ^ qHash(*static_cast<const QString*>(d));
        case QMetaType::QByteArray:
            return h ^ qHash(*static_cast<const QByteArray*>(d));
        case QMetaType::QDate:
            return h ^ qHash(static_cast<const QDate*>(d)->toJulianDay());
        default:
            return h ^ qHash(word_of(v));
    }
}

quint8 width_of(quint64 range) {
    if (range <= 0xFF) return 1;
    if (range <= 0xFFFF) return 2;
    if (range <= 0xFFFFFFFFull) return 4;
    return 8;
}

void put_stored(std::vector<quint8>& bytes, size_t at, quint8 width, quint64 w) {
    switch (width) {
        case 1:
            bytes[at] = quint8(w);
            break;
        case 2: {
            const quint16 x = quint16(w);
            std::memcpy(bytes.data() + at * 2, &x, sizeof x);
            break;
        }
        case 4: {
            const quint32 x = quint32(w);
            std::memcpy(bytes.data() + at * 4, &x, sizeof x);
            break;
        }
        default:
            std::memcpy(bytes.data() + at * 8, &w, sizeof w);
    }
}

}  // namespace

QVariant column_cells::get(int row) const {
    switch (how) {
        case plain:
            return values[size_t(row)];
        case same:
            return one;
        case coded:
            return values[size_t(stored(row))];
        case fixed:
            if (!nulls.empty() && nulls[size_t(row)]) return QVariant(QMetaType(type));
            return value_of_word(type, qint64(quint64(base) + stored(row)));
    }
    return {};
}

void column_cells::make_plain(int rows) {
    if (how == plain) return;
    std::vector<QVariant> all;
    all.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) all.push_back(get(r));
    values = std::move(all);
    how = plain;
    one = QVariant();
    bytes = std::vector<quint8>();  // an empty list assigned would keep the room
    nulls = std::vector<quint8>();
    width = 0;
}

void column_cells::close(int rows) {
    if (how != plain || rows == 0) return;
    const std::vector<QVariant>& v = values;
    const int t = v[0].typeId();
    bool kept = true, one_type = true, all_same = true;
    for (int r = 0; r < rows && kept; ++r) {
        const int ty = v[size_t(r)].typeId();
        kept = kept_apart(ty);
        one_type = one_type && ty == t;
        if (all_same && r > 0) all_same = same_value(v[size_t(r)], v[0]);
    }
    if (!kept) {
        values.shrink_to_fit();
        return;
    }
    if (all_same) {
        one = v[0];
        values = std::vector<QVariant>();  // let go, room and all
        how = same;
        return;
    }
    // What each form costs in bytes (a value held apart about 48 with its place in a table).
    const size_t n = size_t(rows);
    size_t best = n * sizeof(QVariant);
    form chosen = plain;
    qint64 least = 0;
    quint8 fixed_width = 0;
    bool any_null = false;
    if (one_type && fixed_type(t)) {
        qint64 most = 0;
        bool first = true;
        for (const QVariant& x : v) {
            if (x.isNull()) {
                any_null = true;
                continue;
            }
            const qint64 w = word_of(x);
            if (first || w < least) least = w;
            if (first || w > most) most = w;
            first = false;
        }
        fixed_width = width_of(quint64(most) - quint64(least));
        const size_t cost = n * fixed_width + (any_null ? n : 0);
        if (cost < best) {
            best = cost;
            chosen = fixed;
        }
    }
    // The distinct values, found by their hash, given up once they cost more than the best so far.
    std::vector<QVariant> distinct;
    std::vector<quint16> codes(n);
    size_t mask = 1;
    while (mask < 2 * n) mask <<= 1;
    std::vector<int> table(mask, -1);
    --mask;
    bool coded_fits = true;
    for (size_t r = 0; r < n && coded_fits; ++r) {
        size_t at = hash_of(v[r]) & mask;
        while (table[at] >= 0 && !same_value(distinct[size_t(table[at])], v[r])) at = (at + 1) & mask;
        if (table[at] < 0) {
            if (distinct.size() >= 0xFFFF || (distinct.size() + 1) * 48 + n >= best) {
                coded_fits = false;
                break;
            }
            table[at] = int(distinct.size());
            distinct.push_back(v[r]);
        }
        codes[r] = quint16(table[at]);
    }
    if (coded_fits) {
        const quint8 w = distinct.size() <= 0x100 ? 1 : 2;
        bytes.assign(n * w, 0);
        for (size_t r = 0; r < n; ++r) put_stored(bytes, r, w, codes[r]);
        width = w;
        values = std::move(distinct);
        values.shrink_to_fit();
        how = coded;
        return;
    }
    if (chosen == fixed) {
        bytes.assign(n * fixed_width, 0);
        if (any_null) nulls.assign(n, 0);
        for (size_t r = 0; r < n; ++r) {
            if (v[r].isNull()) {
                nulls[r] = 1;
                continue;
            }
            put_stored(bytes, r, fixed_width, quint64(word_of(v[r])) - quint64(least));
        }
        type = t;
        base = least;
        width = fixed_width;
        values = std::vector<QVariant>();  // let go, room and all
        how = fixed;
        return;
    }
    values.shrink_to_fit();
}

QVariant row_values::operator[](qsizetype column) const {
    if (!block_ || column < 0 || column >= width_) return {};
    return block_->columns[size_t(column)].get(row_);
}

QVector<QVariant> row_values::mid(qsizetype from, qsizetype length) const {
    QVector<QVariant> out;
    if (from < 0) from = 0;
    const qsizetype to = length < 0 ? width_ : qMin<qsizetype>(width_, from + length);
    if (from >= to) return out;
    out.reserve(to - from);
    for (qsizetype c = from; c < to; ++c) out.append((*this)[c]);
    return out;
}

row_set::filler::filler(int columns, int room) : width_(columns), room_(room) {}
row_set::filler::~filler() = default;
row_set::filler::filler(filler&&) noexcept = default;
row_set::filler& row_set::filler::operator=(filler&&) noexcept = default;

void row_set::filler::put(QVariant v) {
    if (column_ >= width_) return;  // a row longer than the columns keeps their width
    if (!open_) end_row_start();
    open_->columns[size_t(column_++)].values.push_back(std::move(v));
}

void row_set::filler::end_row_start() {
    open_ = std::make_shared<row_block>();
    open_->columns.resize(size_t(width_));
    // Room for a few rows in a first block (most reads are a row or a page), for a whole block
    // after one was filled: a column grown a row at a time moves its values again and again.
    const size_t room = blocks_.empty() ? 16 : size_t(block_rows);
    for (column_cells& c : open_->columns) c.values.reserve(room);
}

void row_set::filler::end_row() {
    if (!open_) end_row_start();
    while (column_ < width_) put(QVariant());  // a short row is filled with no values
    column_ = 0;
    ++open_->rows;
    ++rows_;
    if (open_->rows >= block_rows) close_block();
}

void row_set::filler::close_block() {
    if (!open_) return;
    for (column_cells& c : open_->columns) c.close(open_->rows);
    open_->open = false;
    blocks_.push_back(std::move(open_));
    open_.reset();
}

row_set row_set::filler::done(QStringList columns) {
    close_block();
    row_set out;
    out.set_columns(std::move(columns));
    out.room_ = room_;
    out.add_blocks(std::move(*this));
    out.reset_view();
    return out;
}

void row_set::set_columns(QStringList columns) {
    columns_ = std::move(columns);
    // With two columns of one name (a join), the name means the first, as in SQL: the names are
    // placed from the last, the first of a name placed over the others.
    index_.clear();
    index_.reserve(columns_.size());
    for (qsizetype i = columns_.size() - 1; i >= 0; --i) index_.insert(columns_[i].toLower(), int(i));
}

void row_set::add_blocks(filler&& f) {
    f.close_block();
    for (std::shared_ptr<row_block>& b : f.blocks_) {
        if (b->rows == 0) continue;
        block_start_.push_back(row_count());
        deleted_.resize(deleted_.size() + size_t(b->rows), 0);
        blocks_.push_back(std::move(b));
    }
    f.blocks_.clear();
    f.rows_ = 0;
}

row_set row_set::made_in_parts(QStringList columns, qsizetype count, int room,
                               const std::function<void(qsizetype from, qsizetype to, filler& into)>& make) {
    const int width = int(columns.size());
    std::mutex m;
    std::vector<std::pair<qsizetype, filler>> parts;
    in_row_parts(count, rows_per_part(width), [&](qsizetype from, qsizetype to) {
        filler f(width, room);
        make(from, to, f);
        f.close_block();
        const std::lock_guard<std::mutex> hold(m);
        parts.emplace_back(from, std::move(f));
    });
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    row_set out;
    out.set_columns(std::move(columns));
    out.room_ = room;
    for (auto& [from, f] : parts) out.add_blocks(std::move(f));
    out.reset_view();
    return out;
}

row_set::row_set(QStringList columns, std::vector<QVector<QVariant>> rows) {
    // Each row handed is let go as soon as its values are kept.
    const int width = int(columns.size());
    *this = made_in_parts(std::move(columns), qsizetype(rows.size()), 0,
                          [&rows, width](qsizetype from, qsizetype to, filler& into) {
                              for (qsizetype row = from; row < to; ++row) {
                                  const QVector<QVariant> r = std::move(rows[size_t(row)]);
                                  const qsizetype n = qMin<qsizetype>(r.size(), width);
                                  for (qsizetype i = 0; i < n; ++i) into.put(r[i]);
                                  into.end_row();
                              }
                          });
}

row_set::~row_set() = default;

bool row_set::shares_rows_with(const row_set& other) const {
    for (const auto& b : blocks_)
        for (const auto& o : other.blocks_)
            if (b == o) return true;
    return false;
}

std::pair<const row_block*, int> row_set::block_of(int row) const {
    const auto it = std::upper_bound(block_start_.begin(), block_start_.end(), row);
    const size_t b = size_t(it - block_start_.begin()) - 1;
    return {blocks_[b].get(), row - block_start_[b]};
}

std::pair<row_block*, int> row_set::own_block_of(int row) {
    const auto it = std::upper_bound(block_start_.begin(), block_start_.end(), row);
    const size_t b = size_t(it - block_start_.begin()) - 1;
    if (blocks_[b].use_count() > 1) blocks_[b] = std::make_shared<row_block>(*blocks_[b]);
    return {blocks_[b].get(), row - block_start_[b]};
}

row_values row_set::row_of(int row) const {
    const auto [block, at] = block_of(row);
    return row_values(block, at, int(columns_.size()));
}

QVariant row_set::cell(int row, int column) const {
    const auto [block, at] = block_of(row);
    return block->columns[size_t(column)].get(at);
}

std::vector<QVector<QVariant>> row_set::take_rows() {
    std::vector<QVector<QVariant>> out(static_cast<size_t>(row_count()));
    const int width = int(columns_.size());
    in_row_parts(qsizetype(out.size()), rows_per_part(width), [&](qsizetype from, qsizetype to) {
        for (qsizetype row = from; row < to; ++row) {
            QVector<QVariant>& r = out[size_t(row)];
            if (deleted_[size_t(row)]) {
                r = QVector<QVariant>(width);
                continue;
            }
            r.reserve(width + room_);
            const auto [block, at] = block_of(int(row));
            for (int c = 0; c < width; ++c) r.append(block->columns[size_t(c)].get(at));
        }
    });
    blocks_.clear();
    block_start_.clear();
    deleted_.clear();
    reset_view();
    return out;
}

void row_set::append(row_set&& later) {
    if (columns_.isEmpty() && blocks_.empty()) {
        set_columns(later.columns_);
        kinds_ = later.kinds_;
        room_ = later.room_;
    }
    // This set's open block is closed first: rows are only ever added to the last.
    if (!blocks_.empty() && blocks_.back()->open) {
        if (blocks_.back().use_count() > 1) blocks_.back() = std::make_shared<row_block>(*blocks_.back());
        row_block& b = *blocks_.back();
        for (column_cells& c : b.columns) c.close(b.rows);
        b.open = false;
    }
    int start = row_count();
    for (std::shared_ptr<row_block>& b : later.blocks_) {
        block_start_.push_back(start);
        start += b->rows;
        blocks_.push_back(std::move(b));
    }
    const int first = int(deleted_.size());
    deleted_.insert(deleted_.end(), later.deleted_.begin(), later.deleted_.end());
    later = row_set();
    if (filter_ || keep_ || !sort_columns_.isEmpty()) {
        build_view();
        return;
    }
    for (int r = first; r < row_count(); ++r)
        if (!deleted_[size_t(r)]) view_.push_back(r);
    pos_ = view_.empty() ? -1 : 0;
}

bool row_set::keep_first(int rows) {
    if (rows < 0 || record_count() <= rows) return false;
    const int width = int(columns_.size());
    filler f(width, room_);
    for (int r = 0; r < rows && r < row_count(); ++r) {
        if (!deleted_[size_t(r)]) {
            const auto [block, at] = block_of(r);
            for (int c = 0; c < width; ++c) f.put(block->columns[size_t(c)].get(at));
        }
        f.end_row();
    }
    std::vector<column_kind> kinds = std::move(kinds_);
    *this = f.done(columns());
    set_kinds(std::move(kinds));
    return true;
}

void row_set::reset_view() {
    view_.clear();
    view_.reserve(deleted_.size());
    for (int r = 0; r < row_count(); ++r)
        if (!deleted_[size_t(r)]) view_.push_back(r);
    pos_ = view_.empty() ? -1 : 0;
}

column_kind row_set::kind(int column) const {
    return column >= 0 && size_t(column) < kinds_.size() ? kinds_[size_t(column)] : column_kind::unknown;
}

void row_set::set_kinds(std::vector<column_kind> kinds) {
    if (kinds.size() == size_t(columns_.size()))
        kinds_ = std::move(kinds);
    else
        kinds_.clear();
}

int row_set::column_index(const QString& name) const {
    return index_.value(name.toLower(), -1);
}

int row_set::require_column(const QString& name) const {
    const int i = column_index(name);
    if (i < 0) throw db_error(QStringLiteral("ستون %1 در فهرست نیست.").arg(name));
    return i;
}

int row_set::require_row() const {
    if (bof() || eof()) throw db_error(QStringLiteral("رکورد جاری وجود ندارد."));
    return view_[size_t(pos_)];
}

bool row_set::move_to(int position) {
    if (position < 0 || position >= int(view_.size())) return false;
    pos_ = position;
    return true;
}

QVariant row_set::value(const QString& column) const {
    const int c = require_column(column);
    return cell(require_row(), c);
}

QVariant row_set::value(int column) const {
    if (column < 0 || column >= columns_.size()) throw db_error(QStringLiteral("ستون %1 در فهرست نیست.").arg(column));
    return cell(require_row(), column);
}

void row_set::set_value(const QString& column, const QVariant& v) {
    const int c = require_column(column);
    const auto [block, at] = own_block_of(require_row());
    column_cells& cells = block->columns[size_t(c)];
    cells.make_plain(block->rows);
    cells.values[size_t(at)] = v;
}

QVariant row_set::value_at(int position, const QString& column) const {
    return value_at(position, require_column(column));
}

QVariant row_set::value_at(int position, int column) const {
    if (position < 0 || position >= int(view_.size()) || column < 0 || column >= columns_.size()) return {};
    return cell(view_[size_t(position)], column);
}

void row_set::add_row(const QVector<QVariant>& values) {
    const int width = int(columns_.size());
    // Added to the last block while it is open (made this set's own first), else to a new one.
    if (blocks_.empty() || !blocks_.back()->open || blocks_.back()->rows >= block_rows) {
        auto b = std::make_shared<row_block>();
        b->columns.resize(size_t(width));
        block_start_.push_back(row_count());
        blocks_.push_back(std::move(b));
    } else if (blocks_.back().use_count() > 1) {
        blocks_.back() = std::make_shared<row_block>(*blocks_.back());
    }
    row_block& b = *blocks_.back();
    const qsizetype n = qMin<qsizetype>(values.size(), width);
    for (qsizetype c = 0; c < width; ++c) b.columns[size_t(c)].values.push_back(c < n ? values[c] : QVariant());
    ++b.rows;
    if (b.rows >= block_rows) {
        for (column_cells& c : b.columns) c.close(b.rows);
        b.open = false;
    }
    deleted_.push_back(0);
    view_.push_back(row_count() - 1);
    pos_ = int(view_.size()) - 1;
}

void row_set::delete_current() {
    // The row stays in its block, out of every view; take_rows() gives it as a row of no values.
    const int row = require_row();
    deleted_[size_t(row)] = 1;
    view_.erase(view_.begin() + pos_);
    if (pos_ >= int(view_.size())) pos_ = int(view_.size()) - 1;
}

row_set::bookmark row_set::current_bookmark() const {
    return require_row();
}

bool row_set::go_to(bookmark b) {
    const auto it = std::find(view_.begin(), view_.end(), b);
    if (it == view_.end()) return false;
    pos_ = int(it - view_.begin());
    return true;
}

namespace {

bool is_number(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

bool is_integer(const QVariant& v) {
    return is_number(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Persian alphabetical order (پ after ب, گ after ک), which plain code order gets wrong; texts
// that the collation calls equal are then told apart by code, so that only equal texts compare
// equal.
const QCollator& persian_collator() {
    thread_local const QCollator persian(QLocale(QLocale::Persian, QLocale::Iran));
    return persian;
}

int compare_text(const QString& a, const QString& b) {
    if (a == b) return 0;
    const int r = persian_collator().compare(a, b);
    if (r != 0) return r < 0 ? -1 : 1;
    return QString::compare(a, b) < 0 ? -1 : 1;
}

// Null first; numbers as numbers (whole numbers exactly), dates as dates, everything else as text.
int compare(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (is_integer(a) && is_integer(b)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (is_number(a) || is_number(b)) {
        bool oka = false, okb = false;
        const double x = a.toDouble(&oka), y = b.toDouble(&okb);
        if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int ta = a.typeId(), tb = b.typeId();
    if ((ta == QMetaType::QDate || ta == QMetaType::QDateTime) &&
        (tb == QMetaType::QDate || tb == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compare_text(value_text(a), value_text(b));
}

// One character for a class of a regular expression, escaped where the class would read it.
QString class_member(QChar ch) {
    return ch.isLetterOrNumber() ? QString(ch) : QStringLiteral("\\") + ch;
}

// The bracketed class of a LIKE pattern that starts at `open` ("[abc]", "[a-f]", "[^abc]") as a
// class of a regular expression; the index of its closing bracket in `close`. No closing
// bracket, or nothing between the brackets: none, the bracket stands for itself.
std::optional<QString> like_class(const QString& pattern, qsizetype open, qsizetype& close) {
    close = pattern.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) return std::nullopt;
    qsizetype i = open + 1;
    const bool negated = pattern.at(i) == QLatin1Char('^');
    if (negated) ++i;
    if (i >= close) return std::nullopt;
    QString members;
    for (; i < close; ++i) {
        const QChar from = pattern.at(i);
        if (i + 2 < close && pattern.at(i + 1) == QLatin1Char('-')) {
            const QChar to = pattern.at(i + 2);
            if (from <= to) members += class_member(from) + QLatin1Char('-') + class_member(to);
            i += 2;  // a range from a higher to a lower letter holds no letter
        } else {
            members += class_member(from);
        }
    }
    if (members.isEmpty()) return negated ? QStringLiteral(".") : QStringLiteral("(?!)");
    return QStringLiteral("[") + (negated ? QStringLiteral("^") : QString()) + members + QLatin1Char(']');
}

// SQL LIKE turned into a whole-text match, case-insensitive: % any run of characters, _ one
// character, [..] one of the characters between the brackets.
QRegularExpression like_pattern(const QString& pattern) {
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar ch = pattern.at(i);
        qsizetype close = -1;
        if (ch == QLatin1Char('%')) {
            rx += QStringLiteral(".*");
        } else if (ch == QLatin1Char('_')) {
            rx += QLatin1Char('.');
        } else if (const std::optional<QString> set = ch == QLatin1Char('[') ? like_class(pattern, i, close) : std::nullopt) {
            rx += *set;
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(ch));
        }
    }
    return QRegularExpression(
        QRegularExpression::anchoredPattern(rx),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// One condition ready to test many values (the LIKE pattern is compiled once).
class matcher {
public:
    explicit matcher(const condition& c) : c_(c) {
        if (c.how == condition::op::like || c.how == condition::op::not_like) rx_ = like_pattern(c.value.toString());
    }

    bool operator()(const QVariant& v) const {
        using op = condition::op;
        switch (c_.how) {
            case op::is_null:
                return v.isNull();
            case op::not_null:
                return !v.isNull();
            case op::like:
                return !v.isNull() && rx_.match(value_text(v)).hasMatch();
            case op::not_like:
                return v.isNull() || !rx_.match(value_text(v)).hasMatch();
            default:
                break;
        }
        if (v.isNull()) return false;
        const int r = compare(v, c_.value);
        switch (c_.how) {
            case op::eq:
                return r == 0;
            case op::ne:
                return r != 0;
            case op::lt:
                return r < 0;
            case op::le:
                return r <= 0;
            case op::gt:
                return r > 0;
            case op::ge:
                return r >= 0;
            default:
                return false;
        }
    }

private:
    const condition& c_;
    QRegularExpression rx_;
};

}  // namespace

bool row_set::matches(const QVariant& v, const condition& c) {
    return matcher(c)(v);
}

void row_set::build_view() {
    if (filter_) {
        const filter& f = *filter_;
        std::vector<int> cols;
        std::vector<matcher> tests;
        for (const condition& c : f.conditions) {
            cols.push_back(require_column(c.column));
            tests.emplace_back(c);
        }
        view_.clear();
        for (int r = 0; r < row_count(); ++r) {
            if (deleted_[size_t(r)]) continue;
            const auto [block, at] = block_of(r);
            bool keep = !f.any || tests.empty();
            for (size_t i = 0; i < tests.size(); ++i) {
                const bool m = tests[i](block->columns[size_t(cols[i])].get(at));
                if (f.any && m) {
                    keep = true;
                    break;
                }
                if (!f.any && !m) {
                    keep = false;
                    break;
                }
            }
            if (keep) view_.push_back(r);
        }
    } else if (keep_) {
        view_.clear();
        for (int r = 0; r < row_count(); ++r)
            if (!deleted_[size_t(r)] && keep_(*this, r)) view_.push_back(r);
    } else {
        reset_view();
    }
    sort_view();
    pos_ = view_.empty() ? -1 : 0;
}

void row_set::apply_filter(const filter& f) {
    for (const condition& c : f.conditions) require_column(c.column);
    filter_ = f;
    keep_ = nullptr;
    build_view();
}

void row_set::apply_filter(const std::function<bool(const row_set&, int)>& keep) {
    filter_.reset();
    keep_ = keep;
    build_view();
}

void row_set::clear_filter() {
    filter_.reset();
    keep_ = nullptr;
    build_view();
}

void row_set::sort(const QString& column, bool ascending) {
    sort(QStringList{column}, {ascending});
}

void row_set::sort(const QStringList& columns, const std::vector<bool>& ascending) {
    for (const QString& c : columns) require_column(c);
    const int keep = (pos_ >= 0 && pos_ < int(view_.size())) ? view_[size_t(pos_)] : -1;
    sort_columns_ = columns;
    sort_ascending_ = ascending;
    sort_view();
    if (keep >= 0) go_to(keep);
}

namespace {

// One sort column's values prepared once per sort, so that the comparisons of the sort are
// cheap: whole numbers and reals as such, texts as collation keys. Values of mixed kinds fall
// back to the general comparison.
class sort_column {
public:
    // `values`: the column's value of each row of the view, by row.
    explicit sort_column(std::vector<QVariant> values, const std::vector<int>& view)
        : values_(std::move(values)), kind_(values_.size(), none) {
        number_.resize(values_.size());
        text_.resize(values_.size());
        for (int r : view) {
            const QVariant& v = values_[size_t(r)];
            if (v.isNull()) {
                kind_[size_t(r)] = null;
            } else if (is_integer(v)) {
                kind_[size_t(r)] = integer;
                number_[size_t(r)].i = v.toLongLong();
            } else if (is_number(v)) {
                kind_[size_t(r)] = real;
                number_[size_t(r)].d = v.toDouble();
            } else if (v.typeId() == QMetaType::QString) {
                kind_[size_t(r)] = text;
                text_[size_t(r)].emplace(persian_collator().sortKey(v.toString()));
            }
        }
    }

    int compare_rows(int a, int b) const {
        const char ka = kind_[size_t(a)], kb = kind_[size_t(b)];
        if (ka == kb) {
            switch (ka) {
                case null:
                    return 0;
                case integer:
                    return three_way(number_[size_t(a)].i, number_[size_t(b)].i);
                case real:
                    return three_way(number_[size_t(a)].d, number_[size_t(b)].d);
                case text: {
                    const QVariant& x = values_[size_t(a)];
                    const QVariant& y = values_[size_t(b)];
                    const QString& sx = *static_cast<const QString*>(x.constData());
                    const QString& sy = *static_cast<const QString*>(y.constData());
                    if (sx == sy) return 0;
                    const int r = text_[size_t(a)]->compare(*text_[size_t(b)]);
                    if (r != 0) return r < 0 ? -1 : 1;
                    return QString::compare(sx, sy) < 0 ? -1 : 1;
                }
                default:
                    break;
            }
        }
        return compare(values_[size_t(a)], values_[size_t(b)]);
    }

private:
    enum : char { none, null, integer, real, text };
    union number {
        qint64 i;
        double d;
    };
    template <class T>
    static int three_way(T x, T y) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }

    std::vector<QVariant> values_;
    std::vector<char> kind_;
    std::vector<number> number_;
    std::vector<std::optional<QCollatorSortKey>> text_;
};

}  // namespace

void row_set::sort_view() {
    // Rows of equal keys keep the order the statement returned them in.
    std::sort(view_.begin(), view_.end());
    if (sort_columns_.isEmpty()) return;
    std::vector<sort_column> keys;
    keys.reserve(size_t(sort_columns_.size()));
    for (const QString& c : sort_columns_) {
        const int column = require_column(c);
        std::vector<QVariant> values(deleted_.size());
        for (int r : view_) values[size_t(r)] = cell(r, column);
        keys.emplace_back(std::move(values), view_);
    }
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const int r = keys[i].compare_rows(a, b);
            if (r != 0) return (i < sort_ascending_.size() && !sort_ascending_[i]) ? r > 0 : r < 0;
        }
        return false;
    });
}

bool row_set::find(const condition& c, bool forward, bool from_current) {
    const int col = require_column(c.column);
    const matcher test(c);
    const int n = int(view_.size());
    const int step = forward ? 1 : -1;
    int start = from_current ? pos_ : pos_ + step;
    if (from_current && (bof() || eof())) start = forward ? qMax(0, pos_) : qMin(n - 1, pos_);
    for (int p = start; p >= 0 && p < n; p += step) {
        if (test(cell(view_[size_t(p)], col))) {
            pos_ = p;
            return true;
        }
    }
    return false;
}

void row_set::remember_source(connection* c, const QString& sql, const binds& values) {
    source_ = c;
    source_alive_ = c ? c->liveness() : std::weak_ptr<const int>();
    sql_ = sql;
    binds_ = values;
}

void row_set::requery() {
    if (!source_) throw db_error(QStringLiteral("این فهرست از پایگاه داده خوانده نشده است."));
    if (source_alive_.expired()) throw db_error(QStringLiteral("ارتباط با پایگاه داده بسته شده است."));
    const int keep = pos_;
    row_set fresh = source_->query(sql_, binds_);
    fresh.filter_ = std::move(filter_);
    fresh.keep_ = std::move(keep_);
    fresh.sort_columns_ = std::move(sort_columns_);
    fresh.sort_ascending_ = std::move(sort_ascending_);
    *this = std::move(fresh);
    // A filter on a column the statement no longer returns is dropped rather than failing.
    if (filter_ && std::any_of(filter_->conditions.begin(), filter_->conditions.end(),
                               [&](const condition& c) { return column_index(c.column) < 0; }))
        filter_.reset();
    for (const QString& c : sort_columns_)
        if (column_index(c) < 0) {
            sort_columns_.clear();
            sort_ascending_.clear();
            break;
        }
    build_view();
    if (keep >= 0 && keep < record_count()) pos_ = keep;
}

}  // namespace db

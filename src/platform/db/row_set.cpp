#include "platform/db/row_set.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <optional>
#include <algorithm>

#include "platform/db/row_parts.h"

namespace db {

row_set::row_set(QStringList columns, std::vector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)), deleted_(rows_.size(), 0) {
    // With two columns of one name (a join), the name means the first, as in SQL: the names are
    // placed from the last, the first of a name placed over the others.
    index_.reserve(columns_.size());
    for (qsizetype i = columns_.size() - 1; i >= 0; --i) index_.insert(columns_[i].toLower(), int(i));
    reset_view();
}

row_set::~row_set() {
    in_row_parts(qsizetype(rows_.size()), rows_per_part(columns_.size()), [this](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) rows_[size_t(i)] = QVector<QVariant>();
    });
}

std::vector<QVector<QVariant>> row_set::take_rows() {
    std::vector<QVector<QVariant>> out = std::move(rows_);
    rows_.clear();
    deleted_.clear();
    reset_view();
    return out;
}

bool row_set::keep_first(int rows) {
    if (rows < 0 || record_count() <= rows) return false;
    std::vector<QVector<QVariant>> kept = take_rows();
    kept.resize(size_t(rows));
    std::vector<column_kind> kinds = std::move(kinds_);
    *this = row_set(columns(), std::move(kept));
    set_kinds(std::move(kinds));
    return true;
}

void row_set::reset_view() {
    view_.clear();
    view_.reserve(rows_.size());
    for (int r = 0; r < int(rows_.size()); ++r)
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
    return rows_[size_t(require_row())][require_column(column)];
}

QVariant row_set::value(int column) const {
    if (column < 0 || column >= columns_.size()) throw db_error(QStringLiteral("ستون %1 در فهرست نیست.").arg(column));
    return rows_[size_t(require_row())][column];
}

void row_set::set_value(const QString& column, const QVariant& v) {
    rows_[size_t(require_row())][require_column(column)] = v;
}

QVariant row_set::value_at(int position, const QString& column) const {
    return value_at(position, require_column(column));
}

QVariant row_set::value_at(int position, int column) const {
    if (position < 0 || position >= int(view_.size()) || column < 0 || column >= columns_.size()) return {};
    return rows_[size_t(view_[size_t(position)])][column];
}

void row_set::add_row(const QVector<QVariant>& values) {
    QVector<QVariant> r = values;
    // A row of the set's width is kept as handed, its values shared with the caller's: a resize,
    // even to the same width, copies every value of a shared row, and a book's lines appended to
    // the list read and to each of its grids were held once per holder.
    if (r.size() != columns_.size()) r.resize(columns_.size());
    rows_.push_back(std::move(r));
    deleted_.push_back(0);
    view_.push_back(int(rows_.size()) - 1);
    pos_ = int(view_.size()) - 1;
}

void row_set::delete_current() {
    const int row = require_row();
    deleted_[size_t(row)] = 1;
    rows_[size_t(row)] = QVector<QVariant>(columns_.size());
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
        for (int r = 0; r < int(rows_.size()); ++r) {
            if (deleted_[size_t(r)]) continue;
            bool keep = !f.any || tests.empty();
            for (size_t i = 0; i < tests.size(); ++i) {
                const bool m = tests[i](rows_[size_t(r)][cols[i]]);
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
        for (int r = 0; r < int(rows_.size()); ++r)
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
    sort_column(const std::vector<QVector<QVariant>>& rows, const std::vector<int>& view, int column)
        : rows_(rows), column_(column), kind_(rows.size(), none) {
        number_.resize(rows.size());
        text_.resize(rows.size());
        for (int r : view) {
            const QVariant& v = rows[size_t(r)][column];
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
                    const QVariant& x = rows_[size_t(a)][column_];
                    const QVariant& y = rows_[size_t(b)][column_];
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
        return compare(rows_[size_t(a)][column_], rows_[size_t(b)][column_]);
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

    const std::vector<QVector<QVariant>>& rows_;
    int column_;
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
    for (const QString& c : sort_columns_) keys.emplace_back(rows_, view_, require_column(c));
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
        if (test(rows_[size_t(view_[size_t(p)])][col])) {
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

#include "platform/db/row_set.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace db {

row_set::row_set(QStringList columns, std::vector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    for (int i = 0; i < columns_.size(); ++i) index_.insert(columns_[i].toLower(), i);
    reset_view();
}

void row_set::reset_view() {
    view_.resize(rows_.size());
    std::iota(view_.begin(), view_.end(), 0);
    pos_ = view_.empty() ? -1 : 0;
}

int row_set::column_index(const QString& name) const { return index_.value(name.toLower(), -1); }

int row_set::require_column(const QString& name) const {
    const int i = column_index(name);
    if (i < 0) throw db_error(QStringLiteral("ستون %1 در فهرست نیست.").arg(name));
    return i;
}

int row_set::require_row() const {
    if (bof() || eof()) throw db_error(QStringLiteral("رکورد جاری وجود ندارد."));
    return view_[pos_];
}

bool row_set::move_to(int position) {
    if (position < 0 || position >= int(view_.size())) return false;
    pos_ = position;
    return true;
}

QVariant row_set::value(const QString& column) const { return rows_[require_row()][require_column(column)]; }

QVariant row_set::value(int column) const {
    if (column < 0 || column >= columns_.size()) throw db_error(QStringLiteral("ستون %1 در فهرست نیست.").arg(column));
    return rows_[require_row()][column];
}

void row_set::set_value(const QString& column, const QVariant& v) { rows_[require_row()][require_column(column)] = v; }

QVariant row_set::value_at(int position, const QString& column) const { return value_at(position, require_column(column)); }

QVariant row_set::value_at(int position, int column) const {
    if (position < 0 || position >= int(view_.size()) || column < 0 || column >= columns_.size()) return {};
    return rows_[view_[position]][column];
}

void row_set::add_row(const QVector<QVariant>& values) {
    QVector<QVariant> r = values;
    r.resize(columns_.size());
    rows_.push_back(std::move(r));
    view_.push_back(int(rows_.size()) - 1);
    pos_ = int(view_.size()) - 1;
}

void row_set::delete_current() {
    const int row = require_row();
    rows_.erase(rows_.begin() + row);
    view_.erase(view_.begin() + pos_);
    for (int& v : view_)
        if (v > row) --v;
    if (pos_ >= int(view_.size())) pos_ = int(view_.size()) - 1;
}

row_set::bookmark row_set::current_bookmark() const { return require_row(); }

bool row_set::go_to(bookmark b) {
    const auto it = std::find(view_.begin(), view_.end(), b);
    if (it == view_.end()) return false;
    pos_ = int(it - view_.begin());
    return true;
}

namespace {

bool is_number(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Numbers compare as numbers, everything else as text.
int compare(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (is_number(a) || is_number(b)) {
        bool oka = false, okb = false;
        const double x = a.toDouble(&oka), y = b.toDouble(&okb);
        if (oka && okb) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

// SQL LIKE with % and _ turned into a whole-text match.
bool like(const QString& text, const QString& pattern) {
    QString rx;
    for (const QChar ch : pattern) {
        if (ch == QLatin1Char('%')) rx += QStringLiteral(".*");
        else if (ch == QLatin1Char('_')) rx += QLatin1Char('.');
        else rx += QRegularExpression::escape(QString(ch));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
        .match(text)
        .hasMatch();
}

}  // namespace

bool row_set::matches(const QVariant& v, const condition& c) {
    using op = condition::op;
    switch (c.how) {
    case op::is_null: return v.isNull();
    case op::not_null: return !v.isNull();
    case op::like: return !v.isNull() && like(v.toString(), c.value.toString());
    case op::not_like: return v.isNull() || !like(v.toString(), c.value.toString());
    default: break;
    }
    if (v.isNull()) return false;
    const int r = compare(v, c.value);
    switch (c.how) {
    case op::eq: return r == 0;
    case op::ne: return r != 0;
    case op::lt: return r < 0;
    case op::le: return r <= 0;
    case op::gt: return r > 0;
    case op::ge: return r >= 0;
    default: return false;
    }
}

void row_set::apply_filter(const filter& f) {
    std::vector<int> cols;
    for (const condition& c : f.conditions) cols.push_back(require_column(c.column));
    apply_filter([&](const row_set& rs, int row) {
        if (f.conditions.empty()) return true;
        for (size_t i = 0; i < f.conditions.size(); ++i) {
            const bool m = matches(rs.rows_[row][cols[i]], f.conditions[i]);
            if (f.any && m) return true;
            if (!f.any && !m) return false;
        }
        return !f.any;
    });
}

void row_set::apply_filter(const std::function<bool(const row_set&, int)>& keep) {
    view_.clear();
    for (int r = 0; r < int(rows_.size()); ++r)
        if (keep(*this, r)) view_.push_back(r);
    pos_ = view_.empty() ? -1 : 0;
}

void row_set::clear_filter() { reset_view(); }

void row_set::sort(const QString& column, bool ascending) { sort(QStringList{column}, {ascending}); }

void row_set::sort(const QStringList& columns, const std::vector<bool>& ascending) {
    std::vector<int> cols;
    for (const QString& c : columns) cols.push_back(require_column(c));
    const int keep = (pos_ >= 0 && pos_ < int(view_.size())) ? view_[pos_] : -1;
    std::stable_sort(view_.begin(), view_.end(), [&](int a, int b) {
        for (size_t i = 0; i < cols.size(); ++i) {
            const int r = compare(rows_[a][cols[i]], rows_[b][cols[i]]);
            if (r != 0) return (i < ascending.size() && !ascending[i]) ? r > 0 : r < 0;
        }
        return false;
    });
    if (keep >= 0) go_to(keep);
}

bool row_set::find(const condition& c, bool forward) {
    const int col = require_column(c.column);
    const int n = int(view_.size());
    for (int p = forward ? pos_ + 1 : pos_ - 1; p >= 0 && p < n; p += forward ? 1 : -1) {
        if (matches(rows_[view_[p]][col], c)) {
            pos_ = p;
            return true;
        }
    }
    return false;
}

void row_set::remember_source(connection* c, const QString& sql, const binds& values) {
    source_ = c;
    sql_ = sql;
    binds_ = values;
}

void row_set::requery() {
    if (!source_) throw db_error(QStringLiteral("این فهرست از پایگاه داده خوانده نشده است."));
    const int keep = pos_;
    row_set fresh = source_->query(sql_, binds_);
    *this = std::move(fresh);
    if (keep >= 0 && keep < record_count()) pos_ = keep;
}

}  // namespace db

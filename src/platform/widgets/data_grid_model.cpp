#include "platform/widgets/data_grid_model.h"

#include <QApplication>
#include <QBrush>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"

namespace widgets {

namespace {

// The grid's flag columns are kept by name on its model, so that a new set of columns or a
// layout loaded keeps them.
const char* const check_box_property = "check box columns";

bool is_check_box(const QObject* model, const grid_column& c) {
    const QVariant names = model->property(check_box_property);
    return names.isValid() && names.toStringList().contains(c.name);
}

}  // namespace

bool flag_ticked(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    bool number = false;
    const double v = t.toDouble(&number);
    return number && v != 0;
}

void show_as_check_box(data_grid* grid, const QString& column, bool on) {
    data_grid_model& m = grid->grid_model();
    QStringList names = m.property(check_box_property).toStringList();
    names.removeAll(column);
    if (on) names << column;
    m.setProperty(check_box_property, names);
    if (m.rows() > 0 && m.columnCount() > 0) emit m.dataChanged(m.index(0, 0), m.index(m.rows() - 1, m.columnCount() - 1));
}

QStringList check_box_columns(const data_grid* grid) {
    return grid->model()->property(check_box_property).toStringList();
}

data_grid_model::data_grid_model(QObject* parent) : QAbstractTableModel(parent) {
    idle_timer_.setSingleShot(true);
    idle_timer_.setInterval(0);
    connect(&idle_timer_, &QTimer::timeout, this, [this] { idle_turn(); });
}

void data_grid_model::set_columns(std::vector<grid_column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    selected_columns_.clear();
    below_of_.clear();
    for (QStringList& r : rows_) {
        while (r.size() < int(columns_.size())) r.append(QString());
        while (r.size() > int(columns_.size())) r.removeLast();
    }
    endResetModel();
}

int data_grid_model::column_index(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void data_grid_model::append(QStringList values) {
    insert(rows(), std::move(values));
}

void data_grid_model::insert(int at, QStringList values) {
    at = std::clamp(at, 0, rows());
    while (values.size() < int(columns_.size())) values.append(QString());
    while (values.size() > int(columns_.size())) values.removeLast();
    if (!highlighted_.isEmpty()) {
        QSet<int> moved;
        for (int h : std::as_const(highlighted_)) moved.insert(h >= at ? h + 1 : h);
        highlighted_ = moved;
    }
    if (!batch_) beginInsertRows({}, at, at);
    rows_.insert(rows_.begin() + at, std::move(values));
    if (!batch_) endInsertRows();
}

void data_grid_model::append_rows(std::vector<QStringList> rows) {
    if (rows.empty()) return;
    const int n = int(columns_.size());
    for (QStringList& values : rows) {
        while (values.size() < n) values.append(QString());
        while (values.size() > n) values.removeLast();
    }
    const int first = this->rows();
    if (!batch_) beginInsertRows({}, first, first + int(rows.size()) - 1);
    rows_.reserve(rows_.size() + rows.size());
    for (QStringList& values : rows) rows_.push_back(std::move(values));
    if (!batch_) endInsertRows();
}

void data_grid_model::remove(int at) {
    if (at < 0 || at >= rows()) return;
    if (!highlighted_.isEmpty()) {
        QSet<int> moved;
        for (int h : std::as_const(highlighted_))
            if (h != at) moved.insert(h > at ? h - 1 : h);
        highlighted_ = moved;
    }
    if (!batch_) beginRemoveRows({}, at, at);
    rows_.erase(rows_.begin() + at);
    if (!batch_) endRemoveRows();
}

void data_grid_model::clear_rows() {
    if (!batch_) beginResetModel();
    rows_.clear();
    highlighted_.clear();
    if (!batch_) endResetModel();
}

namespace {
int idle_holds = 0;
// A held or modal turn tries again after this long.
constexpr int held_retry_ms = 100;
}  // namespace

void data_grid_model::hold_idle_reads(bool on) { idle_holds += on ? 1 : -1; }

bool data_grid_model::idle_held() { return idle_holds > 0 || QApplication::activeModalWidget() != nullptr; }

void data_grid_model::set_rest(rest_reader read, int whole) {
    // A list read whole (or dropped) ends its stop: the next list is read while idle again.
    if (!read) idle_stopped_ = false;
    rest_ = std::move(read);
    whole_ = rest_ ? whole : -1;
    ++rest_set_;
    if (idle_reads_wanted())
        idle_timer_.start(0);
    else
        idle_timer_.stop();
}

bool data_grid_model::fetch_rows(int rows) {
    if (!rest_ || fetching_) return false;
    const rest_reader read = rest_;  // a copy: the reader sets the next one
    fetching_ = true;
    const QScopeGuard done([this] { fetching_ = false; });
    read(std::max(rows, 0));
    return true;
}

void data_grid_model::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) fetch_rows(0);
}

void data_grid_model::fetch_all() {
    if (!rest_ || fetching_) return;
    const rest_reader read = std::exchange(rest_, nullptr);
    idle_timer_.stop();
    fetching_ = true;
    const QScopeGuard done([this] { fetching_ = false; });
    read(-1);
}

void data_grid_model::set_read_while_idle(bool on) {
    idle_ = on;
    if (idle_reads_wanted())
        idle_timer_.start(0);
    else
        idle_timer_.stop();
}

void data_grid_model::stop_idle_reads() {
    idle_stopped_ = true;
    idle_timer_.stop();
}

bool data_grid_model::idle_reads_wanted() const {
    return idle_ && rest_ && !idle_stopped_ && rows() < idle_rows_bound;
}

void data_grid_model::idle_turn() {
    if (!idle_reads_wanted()) return;
    if (fetching_ || idle_held()) {
        idle_timer_.start(held_retry_ms);
        return;
    }
    QElapsedTimer turn;
    turn.start();
    while (idle_reads_wanted()) {
        const unsigned before = rest_set_;
        fetch_rows(0);
        // A read that set no reader again failed (and said so): the list is not read on by itself.
        if (rest_set_ == before) {
            stop_idle_reads();
            return;
        }
        if (turn.elapsed() >= idle_turn_ms || idle_held()) break;
    }
    if (idle_reads_wanted()) idle_timer_.start(0);
}

QString data_grid_model::text(int r, int c) const {
    if (r < 0 || r >= rows() || c < 0 || c >= int(columns_.size())) return {};
    return rows_[size_t(r)][c];
}

void data_grid_model::set_text(int r, int c, const QString& text) {
    if (r < 0 || r >= rows() || c < 0 || c >= int(columns_.size())) return;
    rows_[size_t(r)][c] = text;
    if (!batch_) emit dataChanged(index(r, c), index(r, c));
}

void data_grid_model::begin_batch() {
    if (batch_) return;
    beginResetModel();
    batch_ = true;
}

void data_grid_model::end_batch() {
    if (!batch_) return;
    batch_ = false;
    endResetModel();
}

cell_look data_grid_model::look(int r, int c) const {
    const grid_column& col = columns_[size_t(c)];
    const QString& raw = rows_[size_t(r)][c];
    cell_look l;
    l.text = col.format.isEmpty() ? raw : format_number(raw, col.format);
    if (even_.isValid() && r % 2 == 0) l.back = even_;
    if (odd_.isValid() && r % 2 == 1) l.back = odd_;
    if (highlighted_.contains(r)) l.back = highlight_;
    if (hook_) {
        try {
            hook_(r, col.name, l);
        } catch (...) {
            // A failing drawing hook leaves the cell as the grid would draw it.
        }
    }
    return l;
}

void data_grid_model::set_highlighted(int row, bool on) {
    if (row < 0 || row >= rows()) return;
    if (on)
        highlighted_.insert(row);
    else
        highlighted_.remove(row);
    if (!batch_ && !columns_.empty()) emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

QList<int> data_grid_model::highlighted_rows() const {
    QList<int> out(highlighted_.begin(), highlighted_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void data_grid_model::clear_highlights() {
    highlighted_.clear();
    if (!batch_ && rows() > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows() - 1, int(columns_.size()) - 1));
}

void data_grid_model::set_column_selected(int column, bool on) {
    if (column < 0 || column >= int(columns_.size())) return;
    if (on)
        selected_columns_.insert(column);
    else
        selected_columns_.remove(column);
    refresh_header();
}

void data_grid_model::clear_column_selection() {
    selected_columns_.clear();
    refresh_header();
}

QVariant data_grid_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows() || index.column() >= int(columns_.size())) return {};
    switch (role) {
        case Qt::DisplayRole:
            if (is_check_box(this, columns_[size_t(index.column())])) return QString();
            return look(index.row(), index.column()).text;
        case Qt::CheckStateRole:
            if (!is_check_box(this, columns_[size_t(index.column())])) return {};
            return flag_ticked(rows_[size_t(index.row())][index.column()]) ? Qt::Checked : Qt::Unchecked;
        case Qt::EditRole:
            return rows_[size_t(index.row())][index.column()];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(to_qt(columns_[size_t(index.column())].alignment));
        case Qt::ForegroundRole: {
            const QColor c = look(index.row(), index.column()).fore;
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        case Qt::BackgroundRole: {
            const QColor c = look(index.row(), index.column()).back;
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        default:
            return {};
    }
}

bool data_grid_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rows() || index.column() >= int(columns_.size())) return false;
    const bool tick = role == Qt::CheckStateRole && is_check_box(this, columns_[size_t(index.column())]);
    if (role != Qt::EditRole && !tick) return false;
    const QString t = tick ? flag_text(value.toInt() == Qt::Checked) : value.toString();
    QString& cell = rows_[size_t(index.row())][index.column()];
    const bool changed = cell != t;
    cell = t;
    emit dataChanged(index, index);
    if (changed) emit cell_edited(index.row(), index.column());
    return true;
}

void data_grid_model::set_stacked(int below, int over) {
    below_of_.insert(over, below);
    emit headerDataChanged(Qt::Horizontal, over, over);
}

QVariant data_grid_model::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && section >= 0 && section < int(columns_.size())) {
        if (role == Qt::DisplayRole) {
            const int below = stacked_below(section);
            if (below >= 0) return columns_[size_t(section)].caption + u'\n' + columns_[size_t(below)].caption;
            return columns_[size_t(section)].caption;
        }
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role == Qt::ForegroundRole && selected_columns_.contains(section)) return QBrush(QColor(0, 0, 200));
        return {};
    }
    if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}

Qt::ItemFlags data_grid_model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const grid_column& c = columns_[size_t(index.column())];
    if (!read_only_ && !c.locked) f |= is_check_box(this, c) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

}  // namespace widgets

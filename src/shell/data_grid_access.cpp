#include "shell/data_grid_access.h"

#include <QItemSelectionModel>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/text_format.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether a text is a code written with leading zeros ("00042"), which must keep them.
bool zero_filled(const QString& t) {
    return t.size() > 1 && t.at(0) == u'0' && t.at(1).isDigit();
}

// Texts that all read as whole numbers (or all as numbers) become numbers, so that sorting and
// searching a numeric column compare numbers, not texts. A column of zero-filled codes stays
// text: the grid shows the view's values again, and "00042" must not come back as "42" (codes
// of one width sort the same as text).
db::row_set typed(const db::row_set& texts) {
    const int ncols = int(texts.columns().size());
    std::vector<QVector<QVariant>> rows;
    rows.reserve(size_t(texts.record_count()));
    for (int r = 0; r < texts.record_count(); ++r) rows.push_back(texts.row_at(r));
    for (int c = 0; c < ncols; ++c) {
        bool all_int = true, all_num = true, any = false;
        for (const auto& row : rows) {
            const QString t = db::value_text(row.value(c)).trimmed();
            if (t.isEmpty()) continue;
            any = true;
            if (zero_filled(t)) {
                all_num = false;
                break;
            }
            bool ok = false;
            t.toLongLong(&ok);
            if (!ok) all_int = false;
            t.toDouble(&ok);
            if (!ok) all_num = false;
            if (!all_num) break;
        }
        if (!any || !all_num) {
            // An empty cell the grid was filled with (a null value) stays apart from an empty
            // text: the column sum stops at it, as it does in a bound grid.
            for (auto& row : rows) {
                const QVariant& v = row.at(c);
                if (v.typeId() == QMetaType::QString && v.toString().isNull()) row[c] = QVariant();
            }
            continue;
        }
        for (auto& row : rows) {
            const QString t = db::value_text(row.value(c)).trimmed();
            if (t.isEmpty())
                row[c] = QVariant();
            else
                row[c] = all_int ? QVariant(t.toLongLong()) : QVariant(t.toDouble());
        }
    }
    db::row_set out(texts.columns(), std::move(rows));
    out.set_kinds(texts.kinds());
    return out;
}

// The column a refilled grid keeps its current cell in: the current one, or its first.
QString current_or_first_column(const widgets::data_grid& grid) {
    const QString current = grid.current_column();
    return current.isEmpty() && grid.column_count() > 0 ? grid.column_name(0) : current;
}

}  // namespace

grid_row_keeper::grid_row_keeper(widgets::data_grid* grid) : QObject(grid), grid_(grid) {
    setObjectName(u"toolbar_rows"_s);
    auto drop = [this] {
        if (!refilling_) valid_ = false;
    };
    QAbstractItemModel* m = grid->model();
    connect(m, &QAbstractItemModel::modelReset, this, drop);
    connect(m, &QAbstractItemModel::rowsInserted, this, drop);
    connect(m, &QAbstractItemModel::rowsRemoved, this, drop);
    connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (!refilling_ && valid_) take_changes(from.row(), to.row(), from.column(), to.column());
    });
}

// A cell the screen changes in place (a box ticked, a row marked) changes in the kept rows too:
// they stay whole, so that a filter in force can still be cleared to show every row.
void grid_row_keeper::take_changes(int first_row, int last_row, int first_column, int last_column) {
    if (first_row < 0 || last_row >= rows_.record_count()) {
        valid_ = false;
        return;
    }
    const int pos = rows_.position();
    for (int r = first_row; r <= last_row; ++r) {
        rows_.move_to(r);
        for (int c = std::max(0, first_column); c <= last_column && c < grid_->column_count(); ++c) {
            const QString text = grid_->text(r, grid_->column_name(c));
            const QVariant kept = rows_.value(c);
            if (kept.isNull() ? text.isNull() : db::value_text(kept) == text) continue;
            QVariant now = text.isNull() ? QVariant() : QVariant(text);
            // A number column keeps numbers.
            if (kept.typeId() == QMetaType::LongLong || kept.typeId() == QMetaType::Double) {
                bool ok = false;
                const QString t = text.trimmed();
                if (t.isEmpty())
                    now = QVariant();
                else if (const qlonglong i = t.toLongLong(&ok); ok && kept.typeId() == QMetaType::LongLong)
                    now = i;
                else if (const double d = t.toDouble(&ok); ok)
                    now = d;
            }
            rows_.set_value(rows_.columns().at(c), now);
        }
    }
    if (!rows_.move_to(pos)) {
        if (pos < 0) {
            rows_.move_first();
            rows_.move_previous();
        } else {
            rows_.move_last();
            rows_.move_next();
        }
    }
}

db::row_set& grid_row_keeper::rows() {
    if (!valid_) {
        rows_ = typed(grid_->rows());
        rows_.move_first();
        valid_ = true;
    }
    return rows_;
}

void grid_row_keeper::show_view() {
    refilling_ = true;
    const int pos = rows_.position();
    grid_->fill(rows_);
    refilling_ = false;
    if (pos >= 0 && pos < grid_->row_count()) grid_->set_current(pos, current_or_first_column(*grid_));
}

// A grid that shows the first rows of a longer list reads the others first: the tools act on
// every row.
data_grid_access::data_grid_access(widgets::data_grid* grid, bool whole) : grid_(grid) {
    if (!grid_) return;
    if (whole || !walks_pages()) grid_->fetch_rest();
    // The tools start from the row the user is on: the record they read as current is the grid's
    // current row, wherever the user moved it since the last tool.
    const int row = grid_->current_row();
    if (data_mode() == 0 && row >= 0 && row < grid_->row_count())
        if (db::row_set* r = rows(); r && r->position() != row) r->move_to(row);
}

QString data_grid_access::name() const {
    return grid_ ? grid_->objectName() : QString();
}

int data_grid_access::data_mode() const {
    if (!grid_) return -1;
    const QVariant mode = grid_->property("data_mode");
    if (mode.isValid()) return mode.toInt();
    // A grid whose rows the screen adds one by one is unbound: its screen saves from it row by
    // row, so the toolbar searches it but never sorts, filters, totals or exports it.
    return grid_->entry_grid() ? 2 : 0;
}

db::row_set* data_grid_access::rows() {
    if (!grid_ || data_mode() != 0) return nullptr;
    // A grid bound to a row set of its screen is filtered and sorted in that row set itself, so
    // that the screen, reading its row set by the grid's row, reads the row the grid shows.
    if (grid_->bound()) return &grid_->source();
    auto* keeper = grid_->findChild<grid_row_keeper*>(u"toolbar_rows"_s, Qt::FindDirectChildrenOnly);
    if (!keeper) keeper = new grid_row_keeper(grid_);
    return &keeper->rows();
}

int data_grid_access::column_count() const {
    return grid_ ? grid_->column_count() : 0;
}

grid_column data_grid_access::column(int index) const {
    grid_column c;
    if (!grid_ || index < 0 || index >= grid_->column_count()) return c;
    const widgets::grid_column w = grid_->column(grid_->column_name(index));
    // A bound grid's tools act on its row set, where a column reads its own field.
    c.field = grid_->bound() ? w.bound_field() : w.name;
    c.caption = w.caption;
    c.format = w.format;
    c.visible = w.visible && !grid_->isColumnHidden(index);
    // Selected by the user's clicks on the headers (Ctrl+click adds or drops one), never by the
    // cells selected below it.
    c.selected = grid_->grid_model().column_selected(index);
    return c;
}

int data_grid_access::row_count() const {
    return grid_ ? grid_->row_count() : 0;
}

int data_grid_access::current_row() const {
    if (!grid_) return -1;
    if (data_mode() == 0) {
        if (grid_->bound()) return grid_->source().position();
        auto* keeper = grid_->findChild<grid_row_keeper*>(u"toolbar_rows"_s, Qt::FindDirectChildrenOnly);
        if (keeper) return keeper->rows().position();
    }
    return grid_->current_row();
}

void data_grid_access::set_current_row(int row) {
    if (!grid_ || row < 0 || row >= grid_->row_count()) return;
    // The current cell moves (and comes into view) without selecting anything: the rows a
    // search highlighted stay as they are, and the rows it passed are not selected.
    const int col = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
    if (QItemSelectionModel* sel = grid_->selectionModel())
        sel->setCurrentIndex(grid_->model()->index(row, col), QItemSelectionModel::NoUpdate);
    if (data_mode() == 0) {
        if (grid_->bound()) {
            grid_->source().move_to(row);
            return;
        }
        auto* keeper = grid_->findChild<grid_row_keeper*>(u"toolbar_rows"_s, Qt::FindDirectChildrenOnly);
        if (keeper) keeper->rows().move_to(row);
    }
}

QString data_grid_access::cell_text(int row, int column) const {
    if (!grid_ || column < 0 || column >= grid_->column_count()) return QString();
    return shown_text(column, grid_->text(row, grid_->column_name(column)));
}

QString data_grid_access::shown_text(int column, const QString& stored) const {
    if (!grid_ || column < 0 || column >= grid_->column_count()) return QString();
    // As the cell shows it: the column's number format applied to the stored text.
    const QString format = grid_->column(grid_->column_name(column)).format;
    return format.isEmpty() ? stored : widgets::format_number(stored, format);
}

QString data_grid_access::cell_value(int row, int column) const {
    if (!grid_ || column < 0 || column >= grid_->column_count()) return QString();
    return grid_->text(row, grid_->column_name(column));
}

void data_grid_access::highlight_row(int row) {
    if (!grid_ || !grid_->selectionModel()) return;
    grid_->selectionModel()->select(grid_->model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void data_grid_access::set_redraw(bool on) {
    if (!grid_) return;
    // The tools only read the grid while its painting is off: the rows stay (no reset), and with
    // them the highlighted rows and the current row.
    grid_->setUpdatesEnabled(on);
}

void data_grid_access::rows_changed() {
    if (!grid_) return;
    if (grid_->bound()) {
        const int pos = grid_->source().position();
        grid_->refresh_bound();
        if (pos >= 0 && pos < grid_->row_count()) grid_->set_current(pos, current_or_first_column(*grid_));
        return;
    }
    auto* keeper = grid_->findChild<grid_row_keeper*>(u"toolbar_rows"_s, Qt::FindDirectChildrenOnly);
    if (keeper) keeper->show_view();
}

bool data_grid_access::walks_pages() const {
    return grid_ && data_mode() == 0 && grid_->bound() && grid_->walks_pages();
}

bool data_grid_access::walk_pages(const std::function<bool(const db::row_set& page)>& each) {
    return walks_pages() && grid_->walk_pages(each);
}

#include "platform/widgets/data_grid.h"

#include <QApplication>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QMouseEvent>
#include <QSet>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QtDebug>
#include <climits>

#include "platform/db/value_text.h"
#include "platform/widgets/grid_delegate.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/text_format.h"
#include "platform/widgets/widget_messages.h"

namespace widgets {

namespace {

// The column header with an optional band of group captions above the columns' own captions.
// Without groups it is the plain header.
class grouped_header : public QHeaderView {
public:
    struct group {
        QString caption;
        int first = 0, last = 0;  // logical columns
    };

    explicit grouped_header(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        // As the table view's own header: its sections take clicks.
        setSectionsClickable(true);
        // A group's cell spans several sections: redraw it whole when one of them changes.
        connect(this, &QHeaderView::sectionResized, this, [this] {
            if (!groups_.empty()) viewport()->update();
        });
        connect(this, &QHeaderView::sectionMoved, this, [this] {
            if (!groups_.empty()) viewport()->update();
        });
    }

    void set_groups(std::vector<group> groups) {
        groups_ = std::move(groups);
        updateGeometry();
        viewport()->update();
    }
    const group* group_of(int logical) const {
        for (const group& g : groups_)
            if (logical >= g.first && logical <= g.last) return &g;
        return nullptr;
    }

    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        if (!groups_.empty()) s.setHeight(s.height() + band());
        return s;
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override {
        const group* g = group_of(logical);
        if (!g) {
            QHeaderView::paintSection(p, rect, logical);
            return;
        }
        const int b = band();
        p->save();
        QHeaderView::paintSection(p, rect.adjusted(0, b, 0, 0), logical);
        p->restore();
        // The group's cell over all its shown columns, each section drawing its own piece of it.
        int left = INT_MAX, right = INT_MIN;
        for (int i = g->first; i <= g->last; ++i) {
            if (isSectionHidden(i)) continue;
            const int x = sectionViewportPosition(i);
            left = std::min(left, x);
            right = std::max(right, x + sectionSize(i));
        }
        if (left >= right) return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, rect.top(), right - left, b);
        opt.text = g->caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        opt.section = logical;
        p->save();
        p->setClipRect(QRect(rect.left(), rect.top(), rect.width(), b));
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
        p->restore();
    }

private:
    int band() const { return fontMetrics().height() + 8; }

    std::vector<group> groups_;
};

// Ctrl+Tab inside a grid (or a cell being typed into) leaves the grid. It is taken before any
// other handler sees it, the child-window area's window switching included: installed anew each
// time a grid takes the focus, this filter is the first the application asks.
class leave_key_filter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !data_grid::is_leave_key(static_cast<QKeyEvent*>(e)))
            return QObject::eventFilter(watched, e);
        for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget())
            if (auto* grid = qobject_cast<data_grid*>(w)) {
                grid->take_leave_key(static_cast<QKeyEvent*>(e));
                return true;
            }
        return QObject::eventFilter(watched, e);
    }
};

// A click on a cell with a drop-down list opens the cell's list box at once, and its list too
// when the click fell on the box's arrow: one click, as on any list box, not one to choose the
// cell, one to open its editor and one more for the list.
class drop_down_click : public QObject {
public:
    explicit drop_down_click(data_grid* grid) : QObject(grid), grid_(grid) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton) return false;
        const QPoint at = m->position().toPoint();
        const QModelIndex index = grid_->indexAt(at);
        if (!index.isValid() || !grid_->drop_down(index.column()) || grid_->indexWidget(index) ||
            !(grid_->model()->flags(index) & Qt::ItemIsEditable))
            return false;
        QPointer<data_grid> grid(grid_);
        const QPersistentModelIndex cell(index);
        QTimer::singleShot(0, grid_, [grid, cell, at] {
            if (!grid || !cell.isValid() || grid->indexWidget(cell)) return;
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            auto* combo = qobject_cast<lookup_combo*>(grid->indexWidget(cell));
            if (!combo) return;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.subControls = QStyle::SC_All;
            const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
            if (arrow.contains(combo->mapFrom(grid->viewport(), at))) combo->showPopup();
        });
        return false;
    }

private:
    data_grid* grid_;
};

leave_key_filter& the_leave_key_filter() {
    static auto* f = new leave_key_filter;
    return *f;
}

}  // namespace

data_grid::data_grid(QWidget* parent) : QTableView(parent), model_(new data_grid_model(this)) {
    setHorizontalHeader(new grouped_header(this));
    setModel(model_);
    setItemDelegate(new grid_delegate(this));
    // Cells are edited one at a time; whole rows are chosen by their row header (Ctrl adds one,
    // Shift a range), and only those count as chosen for a row delete.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setTabKeyNavigation(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    connect(model_, &data_grid_model::cell_edited, this,
            [this](int row, int column) { emit after_column_update(row, column_name(column)); });
    // A column is chosen by its header alone: the view's own handler would also select every cell
    // of the column (every row then reads as chosen) and move the current cell to the top row on
    // screen. The delegate shades the chosen columns instead.
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionPressed, nullptr, nullptr);
    QObject::disconnect(horizontalHeader(), &QHeaderView::sectionEntered, nullptr, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        click_header(column_name(logical), QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, viewport(), qOverload<>(&QWidget::update));
    // Rows are chosen by their header here, not by the view's own handler: under right-to-left
    // layout that one finds no column for the row and chooses nothing. A click chooses the row
    // alone, Ctrl+click adds or drops it, Shift+click or a drag over the header chooses the rows
    // from the last one clicked; the current cell moves to the row without choosing more.
    QObject::disconnect(verticalHeader(), &QHeaderView::sectionPressed, nullptr, nullptr);
    QObject::disconnect(verticalHeader(), &QHeaderView::sectionEntered, nullptr, nullptr);
    const auto choose_rows = [this](int row, Qt::KeyboardModifiers mods, bool dragged) {
        if (selectionMode() == QAbstractItemView::SingleSelection || row < 0 || row >= row_count()) return;
        QItemSelectionModel* sel = selectionModel();
        const int last = model_->columnCount() - 1;
        const auto whole = [&](int from, int to) {
            return QItemSelection(model_->index(std::min(from, to), 0), model_->index(std::max(from, to), last));
        };
        const int anchor = property("row anchor").isValid() ? property("row anchor").toInt() : row;
        choosing_by_header_ = true;
        if (dragged || (mods & Qt::ShiftModifier)) {
            sel->select(whole(anchor, row), QItemSelectionModel::ClearAndSelect);
        } else if (mods & Qt::ControlModifier) {
            sel->select(whole(row, row), QItemSelectionModel::Toggle);
            setProperty("row anchor", row);
        } else {
            sel->select(whole(row, row), QItemSelectionModel::ClearAndSelect);
            setProperty("row anchor", row);
        }
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        sel->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
        choosing_by_header_ = false;
        chosen_by_header_ = true;
    };
    // A selection made otherwise (a cell clicked, Shift with the arrows) is no choice by the header.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!choosing_by_header_) chosen_by_header_ = false;
    });
    connect(this, &QAbstractItemView::pressed, this, [this] { chosen_by_header_ = false; });
    connect(verticalHeader(), &QHeaderView::sectionPressed, this,
            [choose_rows](int row) { choose_rows(row, QApplication::keyboardModifiers(), false); });
    connect(verticalHeader(), &QHeaderView::sectionEntered, this, [choose_rows](int row) {
        if (QApplication::mouseButtons() & Qt::LeftButton) choose_rows(row, Qt::NoModifier, true);
    });
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, changed, this, [this] { emit row_count_changed(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { emit row_count_changed(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& previous) {
                emit row_column_changed(previous.isValid() ? previous.row() : -1,
                                        previous.isValid() ? column_name(previous.column()) : QString());
            });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // The column keeps its width while hidden (the header then reports 0); a column drawn under
        // it takes the same width.
        if (size > 0 && logical < column_count() && !isColumnHidden(logical)) {
            model_->column_at(logical).width = size;
            for (int b = 0; b < column_count(); ++b)
                if (model_->stacked_over(b) == logical) model_->column_at(b).width = size;
        }
    });
    connect(qApp, &QApplication::focusChanged, this, &data_grid::on_focus_changed);
    viewport()->installEventFilter(new drop_down_click(this));
    // A list read in pages gives its next page once the last screen of its rows comes into view;
    // at the bar's end the view itself asks for it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = verticalScrollBar();
        if (value >= bar->maximum() - bar->pageStep() && value < bar->maximum() && model_->canFetchMore({}))
            model_->fetchMore({});
    });
}

void data_grid::show_column(int logical) {
    const grid_column c = model_->columns()[size_t(logical)];  // a copy: unhiding reports the old size
    if (model_->stacked_over(logical) >= 0) {
        setColumnHidden(logical, true);  // drawn under its partner
        return;
    }
    setColumnHidden(logical, !c.visible);
    if (c.visible) setColumnWidth(logical, c.width);
}

// ---- columns

void data_grid::set_columns(std::vector<grid_column> columns) {
    model_->set_columns(std::move(columns));
    QHeaderView* h = horizontalHeader();
    for (int i = 0; i < column_count(); ++i) {
        h->moveSection(h->visualIndex(i), i);
        show_column(i);
    }
    drop_downs_.clear();
    key_filters_.clear();
    any_keys_.clear();
    unchecked_dates_.clear();
    kinds_.clear();
}

void data_grid::add_column(grid_column column) {
    std::vector<grid_column> cols = model_->columns();
    const QStringList order = visual_order();
    const auto drops = drop_downs_;
    const auto filters = key_filters_;
    const auto any = any_keys_;
    const auto unchecked = unchecked_dates_;
    cols.push_back(std::move(column));
    set_columns(std::move(cols));
    drop_downs_ = drops;
    key_filters_ = filters;
    any_keys_ = any;
    unchecked_dates_ = unchecked;
    for (int v = 0; v < order.size(); ++v)
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column_index(order[v])), v);
}

QString data_grid::column_name(int logical) const {
    return logical >= 0 && logical < column_count() ? model_->columns()[size_t(logical)].name : QString();
}

QStringList data_grid::column_names() const {
    QStringList out;
    for (const grid_column& c : model_->columns()) out << c.name;
    return out;
}

int data_grid::require(const QString& column) const {
    const int i = model_->column_index(column);
    if (i < 0) qWarning("data_grid %s: no column %s", qPrintable(objectName()), qPrintable(column));
    return i;
}

grid_column data_grid::column(const QString& name) const {
    const int i = require(name);
    if (i < 0) return {};
    return model_->columns()[size_t(i)];
}

void data_grid::set_caption(const QString& column, const QString& caption) {
    const int i = require(column);
    if (i < 0) return;
    model_->column_at(i).caption = caption;
    model_->refresh_header();
}

void data_grid::set_column_width(const QString& column, int width) {
    const int i = require(column);
    if (i < 0) return;
    model_->column_at(i).width = width;
    show_column(i);
    for (int b = 0; b < column_count(); ++b)
        if (model_->stacked_over(b) == i) model_->column_at(b).width = width;
}

void data_grid::stack_under(const QString& below, const QString& over) {
    const int b = require(below);
    const int o = require(over);
    if (b < 0 || o < 0) return;
    model_->set_stacked(b, o);
    model_->column_at(b).width = model_->columns()[size_t(o)].width;  // the second line as wide as the first
    show_column(b);
    const int two_lines = 2 * fontMetrics().height() + 8;
    if (verticalHeader()->defaultSectionSize() < two_lines) verticalHeader()->setDefaultSectionSize(two_lines);
}

void data_grid::set_column_groups(const std::vector<column_group>& groups) {
    std::vector<grouped_header::group> out;
    for (const column_group& g : groups) out.push_back({g.caption, require(g.first), require(g.last)});
    static_cast<grouped_header*>(horizontalHeader())->set_groups(std::move(out));
    updateGeometries();
}

QString data_grid::column_group_of(const QString& column) const {
    const auto* g = static_cast<const grouped_header*>(horizontalHeader())->group_of(column_index(column));
    return g ? g->caption : QString();
}

QString data_grid::stacked_over(const QString& below) const {
    const int b = column_index(below);
    const int o = b < 0 ? -1 : model_->stacked_over(b);
    return o < 0 ? QString() : column_name(o);
}

void data_grid::set_column_visible(const QString& column, bool visible) {
    const int i = require(column);
    if (i < 0) return;
    model_->column_at(i).visible = visible;
    show_column(i);
}

void data_grid::set_column_locked(const QString& column, bool locked) {
    const int i = require(column);
    if (i >= 0) model_->column_at(i).locked = locked;
}

void data_grid::set_column_format(const QString& column, const QString& format) {
    const int i = require(column);
    if (i < 0) return;
    model_->column_at(i).format = format;
    viewport()->update();
}

void data_grid::set_column_alignment(const QString& column, cell_alignment a) {
    const int i = require(column);
    if (i < 0) return;
    model_->column_at(i).alignment = a;
    viewport()->update();
}

QStringList data_grid::visual_order() const {
    QStringList out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < column_count(); ++v) out << column_name(h->logicalIndex(v));
    return out;
}

void data_grid::move_column(const QString& column, int visual_index) {
    const int i = require(column);
    if (i < 0 || visual_index < 0 || visual_index >= column_count()) return;
    horizontalHeader()->moveSection(horizontalHeader()->visualIndex(i), visual_index);
}

void data_grid::scale_column_widths(double factor) {
    for (int i = 0; i < column_count(); ++i) {
        grid_column& c = model_->column_at(i);
        c.width = int(c.width * factor + 0.5);
        show_column(i);
    }
}

// ---- rows

void data_grid::add_row(const QStringList& values) {
    rows_added_ = true;
    model_->append(values);
}

void data_grid::add_item(const QString& tab_separated) {
    rows_added_ = true;
    model_->append(tab_separated.split(u'\t'));
}

void data_grid::insert_row(int at) {
    rows_added_ = true;
    model_->insert(at, {});
}

void data_grid::remove_row(int row) {
    model_->remove(row);
}

void data_grid::clear_rows() {
    model_->clear_rows();
}

void data_grid::set_row_selection(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> data_grid::chosen_rows() const {
    QList<int> rows;
    // In a grid of one column a selected cell is its whole row: there only the header chooses.
    if (model_->columnCount() == 1 && !chosen_by_header_) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (i.row() < row_count()) rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}


QString data_grid::text(int row, const QString& column) const {
    return model_->text(row, require(column));
}

void data_grid::set_text(int row, const QString& column, const QString& text) {
    model_->set_text(row, require(column), text);
}

double data_grid::number(int row, const QString& column) const {
    return leading_number(text(row, column));
}

core::exact_total data_grid::column_sum(const QString& column) const {
    const int c = require(column);
    core::exact_total sum;
    if (c < 0) return sum;
    for (int r = 0; r < row_count(); ++r) sum.add_text(leading_decimal(model_->text(r, c)));
    return sum;
}

// ---- current cell and redraw

int data_grid::current_row() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

QString data_grid::current_column() const {
    return currentIndex().isValid() ? column_name(currentIndex().column()) : QString();
}

void data_grid::set_current(int row, const QString& column) {
    const int c = require(column);
    if (row >= 0 && row < row_count() && c >= 0) setCurrentIndex(model_->index(row, c));
}

void data_grid::set_redraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (on) {
        model_->end_batch();
        setUpdatesEnabled(true);
    } else {
        setUpdatesEnabled(false);
        model_->begin_batch();
    }
}

// ---- row sets

void data_grid::fill(const db::row_set& rs) {
    if (column_count() == 0) {
        std::vector<grid_column> cols;
        for (const QString& name : rs.columns()) {
            grid_column c;
            c.name = name;
            c.caption = name;
            cols.push_back(std::move(c));
        }
        set_columns(std::move(cols));
    }
    bound_ = false;
    rows_added_ = false;
    kinds_.assign(size_t(column_count()), db::column_kind::unknown);
    for (int i = 0; i < column_count(); ++i) kinds_[size_t(i)] = rs.kind(model_->columns()[size_t(i)].bound_field());
    const bool was = redraw_;
    set_redraw(false);
    model_->clear_rows();
    append_texts(rs, false);
    set_redraw(was);
}

void data_grid::append_texts(const db::row_set& rs, bool to_source) {
    std::vector<int> from(static_cast<size_t>(column_count()));
    for (int i = 0; i < column_count(); ++i)
        from[size_t(i)] = rs.column_index(model_->columns()[size_t(i)].bound_field());
    const int n = column_count();
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.record_count()));
    for (int r = 0; r < rs.record_count(); ++r) {
        const QVector<QVariant>& row = rs.row_at(r);
        if (to_source) source_.add_row(row);
        QStringList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int s = from[size_t(i)];
            values.append(s < 0 || row[s].isNull() ? QString() : db::value_text(row[s]));
        }
        rows.push_back(std::move(values));
    }
    // Rows added under the ones shown leave the view where it is: its current cell, selection
    // and scroll position stay while the pages of a long list come in.
    model_->append_rows(std::move(rows));
}

void data_grid::bind(db::row_set rows) {
    model_->set_rest(nullptr);
    pages_ = nullptr;
    source_ = std::move(rows);
    refresh_bound();
}

void data_grid::append_bound(const db::row_set& more) { append_texts(more, true); }

void data_grid::refresh_bound() {
    fill(source_);
    bound_ = true;
}

QString data_grid::chosen_column() const {
    for (int i = 0; i < column_count(); ++i)
        if (model_->column_selected(i)) return column_name(i);
    return {};
}

void data_grid::click_header(const QString& column, bool add) {
    const int logical = require(column);
    if (logical < 0) return;
    const bool was = model_->column_selected(logical);
    if (!add) model_->clear_column_selection();
    model_->set_column_selected(logical, add ? !was : true);
    emit header_clicked(column_name(logical));
}

void data_grid::set_column_selected(const QString& column, bool selected) {
    model_->set_column_selected(require(column), selected);
}

db::row_set data_grid::rows() const {
    std::vector<QVector<QVariant>> out;
    out.reserve(size_t(row_count()));
    for (int r = 0; r < row_count(); ++r) {
        QVector<QVariant> v;
        v.reserve(column_count());
        for (const QString& cell : model_->row(r)) v.append(cell);
        out.push_back(std::move(v));
    }
    db::row_set rows(column_names(), std::move(out));
    rows.set_kinds(kinds_);
    return rows;
}

// ---- layout

grid_layout data_grid::layout() const {
    grid_layout l;
    l.marker = marker_;
    for (const QString& name : visual_order()) {
        const grid_column c = column(name);
        l.columns.push_back({c.name, c.caption, c.width, c.visible, c.alignment});
    }
    return l;
}

void data_grid::apply_layout(const grid_layout& l) {
    QHeaderView* h = horizontalHeader();
    // The column showing a field under a name of its own; -1 when none does.
    auto by_field = [this](const QString& field) {
        const std::vector<grid_column>& cols = model_->columns();
        for (size_t i = 0; i < cols.size(); ++i)
            if (!cols[i].field.isEmpty() && cols[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    };
    // A file written while the grid named its columns by their fields (before some had names of
    // their own) names a field where the grid has no such column: such a file is read by the
    // fields, so that an old name another column now bears is not taken for that column.
    const bool old_names = std::any_of(l.columns.begin(), l.columns.end(), [&](const grid_layout::column& lc) {
        return model_->column_index(lc.name) < 0 && by_field(lc.name) >= 0;
    });
    int next = 0;  // visual place of the next column named by the layout
    QSet<int> placed;
    for (const grid_layout::column& lc : l.columns) {
        int i = old_names ? by_field(lc.name) : -1;
        if (i < 0) i = model_->column_index(lc.name);
        if (i < 0 || placed.contains(i)) continue;  // a column this grid no longer has
        placed.insert(i);
        grid_column& c = model_->column_at(i);
        c.caption = lc.caption;
        c.width = lc.width;
        c.visible = lc.visible;
        c.alignment = lc.alignment;
        show_column(i);
        h->moveSection(h->visualIndex(i), next++);
    }
    // Columns the layout does not know keep their settings and follow in their present order.
    model_->refresh_header();
    marker_ = marker_ || l.marker;
    viewport()->update();
}

layout_result data_grid::save_layout(const QString& path) const {
    return grid_layout_file::write(path, layout());
}

layout_result data_grid::load_layout(const QString& path) {
    grid_layout l;
    const layout_result r = grid_layout_file::read(path, l);
    if (r) apply_layout(l);
    return r;
}

// ---- drop-downs and behaviour

void data_grid::attach_drop_down(const QString& column, grid_drop_down* list) {
    const int i = require(column);
    if (i < 0) return;
    if (list)
        drop_downs_.insert(i, list);
    else
        drop_downs_.remove(i);
}

void data_grid::set_key_filter(const QString& column, std::function<bool(QChar)> accept) {
    const int i = require(column);
    if (i >= 0) key_filters_.insert(i, std::move(accept));
}

void data_grid::set_number_keys(const QString& column, number_keys keys) {
    const int logical = require(column);
    if (logical < 0) return;
    if (keys == number_keys::any)
        any_keys_.insert(logical);
    else
        any_keys_.remove(logical);
}

void data_grid::set_date_check(const QString& column, bool on) {
    const int logical = require(column);
    if (logical < 0) return;
    if (on)
        unchecked_dates_.remove(logical);
    else
        unchecked_dates_.insert(logical);
}

bool data_grid::checks_date(int logical_column) const {
    return logical_column >= 0 && logical_column < column_count() && !unchecked_dates_.contains(logical_column) &&
           !drop_downs_.contains(logical_column) && is_date_format(model_->columns()[size_t(logical_column)].format);
}

bool data_grid::check_dates() {
    for (int c = 0; c < column_count(); ++c) {
        if (!checks_date(c) || model_->columns()[size_t(c)].locked) continue;
        for (int r = 0; r < row_count(); ++r) {
            const QString message = jalali_date_edit::date_error(text(r, column_name(c)));
            if (message.isEmpty()) continue;
            set_current(r, column_name(c));
            show_refusal(this, message);
            setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

const std::function<bool(QChar)>* data_grid::key_filter(int logical_column) const {
    const auto it = key_filters_.constFind(logical_column);
    return it == key_filters_.constEnd() ? nullptr : &it.value();
}

void data_grid::set_bands(const QColor& even, const QColor& odd) {
    model_->set_bands(even, odd);
    viewport()->update();
}

bool data_grid::is_form_key(const QKeyEvent* e) {
    return (e->key() == Qt::Key_F2 || e->key() == Qt::Key_F5) && !(e->modifiers() & ~Qt::KeypadModifier);
}

bool data_grid::is_leave_key(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier);
}

void data_grid::take_leave_key(const QKeyEvent* e) {
    if (QWidget* editor = indexWidget(currentIndex()); editor && state() == EditingState) {
        emit itemDelegate()->commitData(editor);
        emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    leave(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
}

void data_grid::focusInEvent(QFocusEvent* e) {
    // Now and once more after this focus change is handled: a child window that the focus
    // activates puts its area's filter in front on the way.
    qApp->installEventFilter(&the_leave_key_filter());
    QTimer::singleShot(0, qApp, [] { qApp->installEventFilter(&the_leave_key_filter()); });
    QTableView::focusInEvent(e);
}

void data_grid::leave(bool forward) {
    QWidget* w = this;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this) return;
        if (owns(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisible() || w->focusProxy())
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

bool data_grid::begin_first_line() {
    if (!allow_add_new_ || model_->read_only() || !isEnabled() || row_count() > 0) return false;
    insert_row_below();
    return true;
}

void data_grid::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && begin_first_line()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QTableView::mousePressEvent(e);
}

void data_grid::insert_row_below() {
    const int at = current_row() < 0 ? row_count() : current_row() + 1;
    QString column = current_column();
    if (column.isEmpty()) {
        const QHeaderView* h = horizontalHeader();
        for (int v = 0; v < column_count() && column.isEmpty(); ++v)
            if (!isColumnHidden(h->logicalIndex(v))) column = column_name(h->logicalIndex(v));
    }
    insert_row(at);
    set_current(at, column);
}

void data_grid::keyPressEvent(QKeyEvent* e) {
    emit key_down(e->key(), e->modifiers());
    // F2 (save) and F5 (new) belong to the screen: an entry still open is taken into its cell
    // first, and the key goes on to the screen.
    if (is_form_key(e)) {
        if (state() == EditingState) {
            if (QWidget* editor = indexWidget(currentIndex()); editor) {
                emit itemDelegate()->commitData(editor);
                emit itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
            } else {
                setFocus();
            }
        }
        e->ignore();
        return;
    }
    if (is_leave_key(e)) {
        take_leave_key(e);
        return;
    }
    // Insert adds an empty line below the current one in an entry grid, so that lines typed one
    // after another stay in their order.
    if (allow_add_new_ && e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier && state() != EditingState &&
        !model_->read_only()) {
        insert_row_below();
        return;
    }
    // Typing or moving down into an empty entry grid begins its first line there.
    if (row_count() == 0 && state() != EditingState && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (e->key() == Qt::Key_Down || (!e->text().isEmpty() && e->text().at(0).isPrint())) && begin_first_line()) {
        if (e->key() == Qt::Key_Down) return;
    }
    if (drops_enter_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        e->accept();
        return;
    }
    if (enter_as_tab_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid()) setCurrentIndex(next);
        return;
    }
    // The Delete key takes the rows chosen whole by their header, the last first; the current
    // cell alone chooses none, so a key pressed in a cell never drops its line.
    // The check, when the screen set one, is asked once for all of them.
    if (allow_delete_ && e->key() == Qt::Key_Delete && state() != EditingState) {
        const QList<int> rows = chosen_rows();
        if (rows.isEmpty()) return;
        bool ok = true;
        if (before_delete_) {
            try {
                ok = before_delete_(rows);
            } catch (...) {
                ok = false;  // a failing check keeps the rows
            }
        }
        if (!ok) return;
        for (auto r = rows.crbegin(); r != rows.crend(); ++r) remove_row(*r);
        return;
    }
    // A character typed where no cell takes typing (a read-only grid, a locked column) is thrown
    // away. A tick box takes Space only, which the view turns into a tick.
    if (state() != EditingState && !e->text().isEmpty() && e->text().at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !(model_->flags(currentIndex()) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

int data_grid::held_row_count() const {
    const int rows = row_count();
    if (!allow_add_new_ || rows == 0) return rows;
    for (const QString& cell : model_->row(rows - 1))
        if (!cell.trimmed().isEmpty()) return rows;
    return rows - 1;
}

QModelIndex data_grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (allow_add_new_ && !model_->read_only() && current.isValid() && current.row() == row_count() - 1 &&
        (action == MoveDown || action == MoveNext)) {
        const QHeaderView* h = horizontalHeader();
        int last_visual = column_count() - 1;
        while (last_visual > 0 && isColumnHidden(h->logicalIndex(last_visual))) --last_visual;
        const bool at_end = action == MoveDown || h->visualIndex(current.column()) >= last_visual;
        bool blank = true;
        for (const QString& cell : model_->row(current.row())) blank = blank && cell.trimmed().isEmpty();
        if (at_end && !blank) {
            add_row({});
            int first_visual = 0;
            while (first_visual < last_visual && isColumnHidden(h->logicalIndex(first_visual))) ++first_visual;
            const int column = action == MoveDown ? current.column() : h->logicalIndex(first_visual);
            return model_->index(row_count() - 1, column);
        }
    }
    return QTableView::moveCursor(action, modifiers);
}

bool data_grid::owns(QWidget* w) const {
    for (; w; w = w->parentWidget())
        if (w == this) return true;
    return false;
}

void data_grid::on_focus_changed(QWidget* old_widget, QWidget* now) {
    if (now && old_widget && owns(old_widget) && !owns(now)) emit left();
}

}  // namespace widgets

#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/widgets/grid_column.h"

namespace widgets {

// The rows of a data grid: every cell holds text, columns are named. Shown texts go through
// the column's number pattern and then the row-drawing hook.
class data_grid_model : public QAbstractTableModel {
    Q_OBJECT
public:
    using look_hook = std::function<void(int row, const QString& column, cell_look& look)>;

    explicit data_grid_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Columns (logical order = the designed order, in which tab-separated rows are read)
    void set_columns(std::vector<grid_column> columns);
    const std::vector<grid_column>& columns() const { return columns_; }
    grid_column& column_at(int i) { return columns_[size_t(i)]; }
    // Two-line rows: logical column `below` is drawn under `over`; -1 when a column has no partner.
    void set_stacked(int below, int over);
    int stacked_below(int over) const { return below_of_.value(over, -1); }
    int stacked_over(int below) const { return below_of_.key(below, -1); }
    int column_index(const QString& name) const;  // case-insensitive, -1 when missing

    // Rows
    int rows() const { return int(rows_.size()); }
    void append(QStringList values);
    void insert(int at, QStringList values);
    void remove(int at);
    void clear_rows();
    void reserve(int n) { rows_.reserve(size_t(n)); }
    const QStringList& row(int r) const { return rows_[size_t(r)]; }
    QString text(int r, int c) const;
    void set_text(int r, int c, const QString& text);  // from code: no "edited" signal

    // Batches many changes into one reset (redraw off ... on).
    void begin_batch();
    void end_batch();
    bool in_batch() const { return batch_; }

    void set_bands(QColor even, QColor odd) {
        even_ = even;
        odd_ = odd;
    }
    void set_look_hook(look_hook h) { hook_ = std::move(h); }

    // Highlighted rows (the toolbar's search marks the rows it found); they follow inserts and
    // removals and go with clear_rows.
    void set_highlighted(int row, bool on);
    bool highlighted(int row) const { return highlighted_.contains(row); }
    QList<int> highlighted_rows() const;
    void clear_highlights();
    void set_highlight_colour(QColor c) { highlight_ = c; }

    // Columns the user selected by clicking their headers; shown with a bold caption.
    void set_column_selected(int column, bool on);
    bool column_selected(int column) const { return selected_columns_.contains(column); }
    void clear_column_selection();
    void set_read_only(bool r) { read_only_ = r; }
    bool read_only() const { return read_only_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A model showing the first rows of a longer list: `read(all)` appends the next page of them
    // (all: every row left) and sets the reader anew, or none once the list is whole. It handles
    // its own failures. The view asks for the next page (canFetchMore/fetchMore) as it is
    // scrolled to its last rows; fetch_all() reads the rest, and no reader is set again until the
    // caller sets one.
    using rest_reader = std::function<void(bool all)>;
    void set_rest(rest_reader read) { rest_ = std::move(read); }
    bool has_rest() const { return bool(rest_); }
    void fetch_all();
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && rest_ && !fetching_; }
    void fetchMore(const QModelIndex& parent) override;

    void refresh_header() {
        if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    }

signals:
    // The user changed a cell (its edit was committed).
    void cell_edited(int row, int column);

private:
    cell_look look(int r, int c) const;

    std::vector<grid_column> columns_;
    std::vector<QStringList> rows_;
    QColor even_, odd_;
    look_hook hook_;
    bool batch_ = false;
    bool read_only_ = false;
    QSet<int> highlighted_;
    QSet<int> selected_columns_;
    QHash<int, int> below_of_;  // over -> below
    QColor highlight_{255, 236, 139};
    rest_reader rest_;
    bool fetching_ = false;  // a reader runs: the rows it appends ask for no page more
};

}  // namespace widgets

#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "platform/db/row_set.h"
#include "platform/widgets/grid_column.h"

namespace widgets {

// A row set shown as a table: the list of a lookup combo or of a grid drop-down. Its columns
// are the row set's columns; `set_columns` gives them captions, widths, formats and
// visibility (columns not described stay hidden once any are described); a list shows the
// described columns in the order of their descriptions. Filtering and sorting
// act on the row set itself, through `rows()` followed by `reset()`.
class row_set_model : public QAbstractTableModel {
    Q_OBJECT
public:
    using look_hook = std::function<void(int position, const QString& column, cell_look& look)>;

    explicit row_set_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void set_rows(db::row_set rows);
    db::row_set& rows() { return rows_; }
    const db::row_set& rows() const { return rows_; }
    void reset();  // after the caller changed rows() (filter, sort, requery)

    void set_columns(std::vector<grid_column> columns);
    // The described columns, in the order a list shows them.
    const std::vector<grid_column>& columns() const { return columns_; }
    // The description of a row-set column, or nullptr when it has none.
    const grid_column* column(const QString& name) const;
    void set_look_hook(look_hook h) { hook_ = std::move(h); }

    // Text of a row set column at a position of the view, as shown.
    QString shown_text(int position, int rs_column) const;
    QString raw_text(int position, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.record_count(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.columns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    db::row_set rows_;
    std::vector<grid_column> columns_;
    look_hook hook_;
};

}  // namespace widgets

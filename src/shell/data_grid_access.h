#pragma once

#include <QObject>
#include <QPointer>

#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "shell/grid_access.h"

namespace widgets {
class data_grid;
}

// The toolbar's view of a screen's data grid. A grid is bound (data mode 0) unless its dynamic
// property "data_mode" says otherwise or it is an entry grid (data mode 2); a bound grid's rows are kept as a row set beside the grid, so
// that filters and sorts work on the whole result and can be replaced or cleared. When the
// screen fills the grid anew, the kept row set is dropped and read again.
class data_grid_access : public grid_access {
public:
    // The grid's rest is read first, unless `whole` is off and the grid reads its whole list
    // again page by page (walks_pages).
    explicit data_grid_access(widgets::data_grid* grid, bool whole = true);

    QString name() const override;
    int data_mode() const override;
    db::row_set* rows() override;
    int column_count() const override;
    grid_column column(int index) const override;
    int row_count() const override;
    int current_row() const override;
    void set_current_row(int row) override;
    QString cell_text(int row, int column) const override;
    QString cell_value(int row, int column) const override;
    void highlight_row(int row) override;
    void set_redraw(bool on) override;
    void rows_changed() override;
    bool walks_pages() const override;
    QString shown_text(int column, const QString& stored) const override;
    bool walk_pages(const std::function<bool(const db::row_set& page)>& each) override;

    widgets::data_grid* grid() const { return grid_; }

private:
    QPointer<widgets::data_grid> grid_;
};

// The rows kept beside a bound grid (a child object of the grid).
class grid_row_keeper : public QObject {
    Q_OBJECT
public:
    explicit grid_row_keeper(widgets::data_grid* grid);
    db::row_set& rows();
    // Shows the row set's current view in the grid without dropping the kept rows.
    void show_view();

private:
    void take_changes(int first_row, int last_row, int first_column, int last_column);

    widgets::data_grid* grid_;
    db::row_set rows_;
    bool valid_ = false;
    bool refilling_ = false;
};

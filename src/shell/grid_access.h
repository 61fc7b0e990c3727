#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class row_set;
}

// What the toolbar's grid tools need of a screen's data grid, whatever widget shows it. The
// main window adapts the focused grid of the active screen to this; tests use plain row sets.
struct grid_column {
    QString field;  // data-field name: the row-set column it shows
    QString caption;
    QString format;  // number format text ("#,###", "" ...)
    bool visible = true;
    bool selected = false;  // chosen by a click on its header
};

class grid_access {
public:
    virtual ~grid_access() = default;

    // Object name, "SSDBGrid1" to "SSDBGrid9".
    virtual QString name() const = 0;
    // 0: bound (shows the row set of the screen's data control of the same number); 2: unbound.
    virtual int data_mode() const = 0;
    // The row set a bound grid shows, with its cursor, filter and sort; nullptr for unbound grids.
    virtual db::row_set* rows() = 0;

    virtual int column_count() const = 0;
    virtual grid_column column(int index) const = 0;

    // Rows as the grid shows them, the current one and the displayed text of a cell.
    virtual int row_count() const = 0;
    virtual int current_row() const = 0;
    virtual void set_current_row(int row) = 0;
    virtual QString cell_text(int row, int column) const = 0;
    // What the cell holds, before the column's number format shapes it for display.
    virtual QString cell_value(int row, int column) const = 0;

    // Adds the row to the highlighted rows (several may be highlighted at once).
    virtual void highlight_row(int row) = 0;
    // Repaint switch; the tools switch it off during long walks.
    virtual void set_redraw(bool on) = 0;
    // The row set's view changed (filter or sort): the grid shows it again.
    virtual void rows_changed() = 0;

    // A grid showing the first rows of a longer list that its screen reads again from the first,
    // a page at a time (row sets holding the columns' fields, in the grid's order): row_count and
    // the cells are then those of the rows shown only, and walk_pages hands `each` every page,
    // answering false when a read failed or `each` stopped it.
    virtual bool walks_pages() const { return false; }
    // A value of such a page as the column shows it (cell_text's shaping of a stored text).
    virtual QString shown_text(int column, const QString& stored) const {
        (void)column;
        return stored;
    }
    virtual bool walk_pages(const std::function<bool(const db::row_set& page)>& each) {
        (void)each;
        return false;
    }
};

// The number of a grid by its name ("SSDBGRID3" → 3, any case); 0 when it is no data grid name.
int grid_number(const QString& name);

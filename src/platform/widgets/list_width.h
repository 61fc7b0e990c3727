#pragma once

// A grid's drop-down list whose column opens as wide as a column of the grid it drops from.

#include <QString>

namespace widgets {

class data_grid;
class grid_drop_down;

// Each time `list` opens, its column `list_column` takes the width `grid`'s column `grid_column`
// has then. Nothing for a null list.
void widen_on_open(data_grid* grid, grid_drop_down* list, const QString& list_column, const QString& grid_column);

}  // namespace widgets

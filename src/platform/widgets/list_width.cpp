#include "platform/widgets/list_width.h"

#include <vector>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"

namespace widgets {

void widen_on_open(data_grid* grid, grid_drop_down* list, const QString& list_column, const QString& grid_column) {
    if (!list || !grid) return;
    QObject::connect(list, &grid_drop_down::opened, grid, [grid, list, list_name = list_column, grid_name = grid_column] {
        const int c = grid->column_index(grid_name);
        if (c < 0) return;
        const int width = grid->columnWidth(c);
        std::vector<widgets::grid_column> columns = list->list().columns();
        bool changed = false;
        for (widgets::grid_column& g : columns)
            if (g.name == list_name && g.width != width) {
                g.width = width;
                changed = true;
            }
        if (changed) list->set_columns(std::move(columns));
    });
}

}  // namespace widgets

#include "platform/widgets/grid_totals.h"

#include <QHeaderView>
#include <QLabel>

#include "platform/widgets/data_grid.h"

namespace widgets {

void place_under_columns(data_grid* grid, QWidget* strip, const std::vector<std::pair<QString, QLabel*>>& totals) {
    QHeaderView* h = grid->horizontalHeader();
    const int offset = grid->viewport()->mapTo(strip->parentWidget(), QPoint(0, 0)).x() - strip->x();
    for (const auto& [column, label] : totals) {
        const int logical = grid->column_index(column);
        const int x = logical < 0 ? -1 : h->sectionViewportPosition(logical);
        if (logical < 0 || h->isSectionHidden(logical) || x < 0 ||
            x + h->sectionSize(logical) > grid->viewport()->width()) {
            label->hide();
            continue;
        }
        label->setGeometry(offset + x, 2, h->sectionSize(logical), strip->height() - 4);
        label->show();
    }
}

}  // namespace widgets

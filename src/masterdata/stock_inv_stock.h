#pragma once

#include <QWidget>

#include <vector>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"
#include "platform/widgets/grid_column.h"

class QCheckBox;

namespace widgets {
class data_grid;
}

namespace masterdata {

// The screen "موجودي كالا در انبارهاي مختلف ": the stock of the chosen item in every warehouse,
// or, for composite products, how many units the final stock of the components allows.
class stock_inv_stock : public QWidget {
    Q_OBJECT
public:
    explicit stock_inv_stock(session_state& session, const QString& open_part_number = {}, QWidget* parent = nullptr);

    // Recomputes the figures of the current item row.
    void refresh_figures();
    widgets::data_grid* items() const { return items_; }
    widgets::data_grid* figures() const { return figures_; }

private:
    void fill_items();
    // Gives the warehouse grid `columns`, shaped by its saved layout when there is one.
    void shape_figures(const std::vector<widgets::grid_column>& columns);

    session_state& session_;
    lookup_lists lookups_;  // the shared item list (`list_part`)
    widgets::data_grid* items_;
    widgets::data_grid* figures_;
    QCheckBox* products_only_;
};

}  // namespace masterdata

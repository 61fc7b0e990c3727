#pragma once

#include <QString>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace widgets {

class data_grid;

// Places each total label of `strip` under its column of `grid`, as wide as the column; a total
// whose column is missing, hidden or scrolled out of sight, wholly or in part, is hidden with it.
// Callers place the totals again whenever the grid scrolls or its columns move or resize.
void place_under_columns(data_grid* grid, QWidget* strip, const std::vector<std::pair<QString, QLabel*>>& totals);

}  // namespace widgets

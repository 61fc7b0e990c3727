#pragma once

#include <QHash>
#include <QSet>

class QWidget;
namespace widgets {
class data_grid;
}

// The per-kind rules of scaling a screen for the user's zoom factor (12, 25, 50 or 75), applied
// by resize_form_controls after the screen and its controls have been enlarged: button heights,
// fonts by kind of control, grid rows, centred and widened grid columns, the growth of a fresh
// grid's last column, columns filling their grid's width, the captions of the item class and
// group lists, and the unit and contract columns of the item and contract lists. Sizes given in twips are converted to the screen's pixels.
namespace zoom_rules {

// (z + 98) / 100 for 25, 50 and 75; otherwise (z + 100) / 100.
double button_height_factor(int zoom);

// The rules above; `fresh` are the grids that had never been scaled (their last column grows).
// `designed_button_heights` maps each hand-placed button to its height before the enlargement.
void apply(QWidget* screen, int zoom, const QSet<widgets::data_grid*>& fresh,
           const QHash<QWidget*, int>& designed_button_heights);

// Widens the first visible column so that the visible columns fill the grid's width (less the
// room kept for the record selectors, when the grid shows them).
void fill_grid_width(widgets::data_grid* grid);

}  // namespace zoom_rules

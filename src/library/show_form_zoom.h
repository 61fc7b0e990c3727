#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/widgets/grid_column.h"
#include "platform/widgets/lookup_combo.h"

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

// Converts a size in twips to the screen's pixels.
using twips_to_pixels = std::function<int(int)>;

// How combo lists (`drop_down` false) and grid drop-down lists show at the zoom factor: heading
// and row fonts and the row height (in twips).
struct list_fonts {
    int row_height_twips = 330;
    double heading_points = 0;
    bool heading_bold = false;
    double points = 0;
};
list_fonts list_fonts_at(int zoom);

// The columns of a combo list after the rules of its name: `columns` are the list's columns in
// the order it shows them (their widths already scaled), `fields` the fields of its rows and
// `list_width` the box's width after scaling, in pixels. Widths, alignments and captions change,
// and the item and contract lists gain their unit and contract columns.
std::vector<widgets::grid_column> combo_list_columns(const QString& name, std::vector<widgets::grid_column> columns,
                                                     const QStringList& fields, int list_width,
                                                     const twips_to_pixels& twips);

// The columns of a grid drop-down list: each width × the screen's factor `f`, then the rules of
// its name and of its columns' names.
std::vector<widgets::grid_column> drop_down_list_columns(const QString& name,
                                                         std::vector<widgets::grid_column> columns,
                                                         const QStringList& fields, double f,
                                                         const twips_to_pixels& twips);

// Widens the first visible column so that the visible columns fill the grid's width (less the
// room kept for the record selectors, when the grid shows them).
void fill_grid_width(widgets::data_grid* grid);

}  // namespace zoom_rules

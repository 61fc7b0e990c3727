#pragma once

// The lines of a request (goods or purchase) as its grids show them: the entry screen, the review
// of one request and the approval screens build, show and read their lines grid from one lines
// description.

#include <QString>
#include <vector>

#include "documents/request/request_store.h"
#include "library/line_description.h"

namespace widgets {
class data_grid;
}

namespace documents {

// Which grid shows the lines.
enum class request_grid {
    entry,     // the entry screen: the requested quantity is typed
    review,    // the review of one request: the approved quantity beside the requested one
    approval,  // the approval screens: the approved quantity typed, the line's number kept hidden
};

struct request_line_look {
    request_grid grid = request_grid::entry;
    QString grid_name;  // the grid a refused cell sends the focus to
    QString table;      // the stored lines, whose columns limit the typed cells (empty: no limits)
    // The declared length and digits of a column of `table` (none: no limits).
    line_description<request_line>::length_fn lengths;
    line_description<request_line>::digits_fn digits;
    // The widths of the item name, the quantities, the centre and project, and the description.
    int part_name = 220, quantity = 80, centre = 60, description = 200;
    // The review's approved quantity shows empty on a line that requests nothing.
    bool approved_empty_without_request = false;
};

// The item, its name, the requested quantity (and the approved one, but on the entry screen), the
// centre, project, contract and description, (the hidden line number of the approval grid,) and
// the two attributes, whose captions are the company's. A quantity shows without grouping, 0
// empty; on a line with an item a quantity that is no number is refused, naming the line. Only
// the approved quantity takes typing on the approval grid.
line_description<request_line> request_lines(const request_line_look& look);

// The lines `grid` holds. The entry and review grids give every row (blank ones too), numbered by
// position from 1; the approval grid gives the rows with an item, numbered as stored.
std::vector<request_line> read_request_lines(const widgets::data_grid* grid, const line_description<request_line>& d,
                                             request_grid kind);

}  // namespace documents

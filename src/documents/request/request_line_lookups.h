#pragma once

// The centre, project and contract lists of a request's line grid (goods requests and purchase
// requests): under a user's request control only the centres, projects and contracts of the
// user's restriction rows, when the rows name any; otherwise the shared centre and project lists
// and the company's final contracts. A code typed in a cell must be in its list.

#include "documents/request/request_queries.h"
#include "library/lookup_catalogue.h"

class QWidget;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace documents {

struct request_line_lookups {
    widgets::grid_drop_down* centres = nullptr;
    widgets::grid_drop_down* projects = nullptr;
    widgets::grid_drop_down* contracts = nullptr;
};

// Attaches the three lists to the grid's `center`, `projeh` and `gharar` columns.
request_line_lookups attach_request_line_lookups(QWidget* owner, widgets::data_grid* lines, session_state& session,
                                                 lookup_lists& lookups, const request_restrictions& limits);

}  // namespace documents

#pragma once

// The master-data screens' frame is the library's record-screen frame (library/record_screen.h,
// where the guide to making a new screen stands); master_data_screen adds what the main window
// asks of every screen (toolbar_screen).

#include <QString>

#include "library/record_screen.h"
#include "platform/db/row_set.h"
#include "platform/widgets/grid_column.h"
#include "shell/toolbar_screen.h"

namespace widgets {
class data_grid;
}

namespace masterdata {

// The rows of a search result in the order its list grid shows them: the toolbar's filter and
// sort show a view of the grid's own rows, and each shown row is found again in the result by
// its code in column `key`, with every column the search read.
db::row_set rows_as_listed(const db::row_set& result, const widgets::data_grid& list, const QString& key);

class master_data_screen : public record_screen, public toolbar_screen {
    Q_OBJECT
public:
    using record_screen::record_screen;

    // toolbar_screen, answered by the frame.
    bool has_unsaved_edits() const override { return record_screen::has_unsaved_edits(); }
    bool may_close_at_exit() override { return record_screen::may_close_at_exit(); }
};

}  // namespace masterdata

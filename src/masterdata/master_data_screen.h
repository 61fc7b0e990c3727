#pragma once

// The master-data screens' frame is the library's record-screen frame (library/record_screen.h,
// where the guide to making a new screen stands); master_data_screen adds what the main window
// asks of every screen (toolbar_screen).

#include <QString>

#include "library/record_screen.h"
#include "platform/widgets/grid_column.h"
#include "shell/toolbar_screen.h"

namespace masterdata {

// A grid column of a screen: its field name, caption, width and visibility.
inline widgets::grid_column grid_col(const QString& name, const QString& caption, int width = 100,
                                     bool visible = true) {
    widgets::grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

class master_data_screen : public record_screen, public toolbar_screen {
    Q_OBJECT
public:
    using record_screen::record_screen;

    // toolbar_screen, answered by the frame.
    bool has_unsaved_edits() const override { return record_screen::has_unsaved_edits(); }
    bool may_close_at_exit() override { return record_screen::may_close_at_exit(); }
};

}  // namespace masterdata

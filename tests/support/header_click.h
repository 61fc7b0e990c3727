#pragma once

// Choosing a grid's columns by their headers as a user does, for the screen and window tests.

#include <QString>

#include "platform/widgets/data_grid.h"

namespace test_db {

// A click on the column's header; with `ctrl` a Ctrl+click, which adds the column to the chosen
// ones or drops it from them.
inline void click_header(widgets::data_grid* g, const QString& column, bool ctrl = false) {
    g->click_header(column, ctrl);
}

}  // namespace test_db

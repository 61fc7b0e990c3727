#pragma once

#include <QString>

#include "platform/widgets/grid_column.h"

namespace documents {

// A column of a document screen's grids: field name, caption, number format, width and
// visibility. A column shown by a number format sits on the far side, as figures are read.
inline widgets::grid_column document_column(const QString& name, const QString& caption, const QString& format = {},
                                            int width = 90, bool visible = true) {
    widgets::grid_column c = widgets::make_column(name, caption, width, visible).with_format(format);
    if (!format.isEmpty()) c.alignment = widgets::cell_alignment::trailing;
    return c;
}

}  // namespace documents

#pragma once

// The quantity cells of the request grids (goods and purchase requests, their approval and their
// review): a quantity shows without grouping and a 0 shows empty; a cell is read back with its
// group separators dropped, an empty cell as 0.

#include <QString>
#include <optional>

#include "platform/core/money.h"

namespace documents {

inline QString request_cell(core::quantity q) { return q.is_zero() ? QString() : q.format(-1, false); }

// The quantity a line of an item holds, as its cell keeps it: a zero stays "0", which the column's
// format shows empty, so that a line saved with a quantity of 0 reads back as that 0 and not as a
// quantity never typed.
inline QString request_quantity_text(core::quantity q) { return q.format(-1, false); }

// Nullopt when the text is not a number.
inline std::optional<core::quantity> read_request_cell(const QString& text) {
    const QString t = QString(text).remove(QLatin1Char(',')).trimmed();
    if (t.isEmpty()) return core::quantity();
    return core::quantity::parse(t);
}

}  // namespace documents

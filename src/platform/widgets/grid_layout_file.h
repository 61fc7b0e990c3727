#pragma once

#include <QString>
#include <vector>

#include "platform/widgets/grid_column.h"

namespace widgets {

// A grid's saved arrangement: its columns in the order the user sees them, each with caption,
// width, visibility and alignment, and the marker that the layout has been scaled and written
// once (the grid's default layout file exists).
struct grid_layout {
    struct column {
        QString name;
        QString caption;
        int width = 0;
        bool visible = true;
        cell_alignment alignment = cell_alignment::leading;
    };
    std::vector<column> columns;  // visual order
    bool marker = false;
};

// Result of reading or writing a layout file: ok, or a Persian message for the user.
struct layout_result {
    bool ok = true;
    QString message;
    explicit operator bool() const { return ok; }
};

// The .grd file: UTF-8 JSON of our own, {"format": "zavlin-grid-layout", "version": 1,
// "marker": bool, "columns": [{"name", "caption", "width", "visible", "alignment"}, ...]}.
// Files are written whole through a temporary file and renamed, so a failed write never leaves
// a half-written layout; a file is read whole and rejected whole when any part is wrong.
class grid_layout_file {
public:
    static constexpr int version = 1;

    static layout_result write(const QString& path, const grid_layout& layout);
    static layout_result read(const QString& path, grid_layout& out);
    static layout_result parse(const QByteArray& bytes, grid_layout& out);
    static QByteArray to_bytes(const grid_layout& layout);

    // The path of `file_name` in `folder`, matched without regard to letter case when such a
    // file exists (screens spell some names in another case); otherwise folder/file_name.
    static QString find(const QString& folder, const QString& file_name);
};

}  // namespace widgets

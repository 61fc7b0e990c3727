#pragma once

#include <QColor>
#include <QString>
#include <Qt>

namespace widgets {

// Where a cell's text sits. Leading is the reading side: the right in a right-to-left screen.
enum class cell_alignment { leading, centre, trailing };

Qt::Alignment to_qt(cell_alignment a);
QString alignment_word(cell_alignment a);  // "leading", "centre", "trailing"
bool alignment_from_word(const QString& w, cell_alignment& out);

// One named column of a data grid or of a lookup list. `name` is the field the column stands
// for (code addresses columns by it); the rest is how it shows.
struct grid_column {
    QString name{};
    QString caption{};
    QString format{};  // number pattern such as "###,###"; empty shows the text as it is
    int width = 100;  // pixels
    bool visible = true;
    bool locked = false;  // the user cannot edit its cells
    cell_alignment alignment = cell_alignment::leading;
    int max_length = 0;  // characters a typed cell takes at most; 0: no limit
};

// A plain column: the field `name` under `caption`, `width` pixels wide, shown or hidden.
inline grid_column make_column(const char* name, const QString& caption, int width, bool visible = true) {
    grid_column c;
    c.name = QString::fromLatin1(name);
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

// What a cell looks like when it is drawn; a row-drawing hook may change any of it.
struct cell_look {
    QString text;
    QColor fore;
    QColor back;
};

}  // namespace widgets

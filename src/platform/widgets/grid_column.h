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

// One named column of a data grid or of a lookup list. `name` addresses the column (code and the
// layout files know it by it) and is the row-set field it shows unless `field` names another;
// the rest is how it shows.
struct grid_column {
    QString name{};
    QString caption{};
    QString format{};  // number pattern such as "###,###"; empty shows the text as it is
    int width = 100;  // pixels
    bool visible = true;
    bool locked = false;  // the user cannot edit its cells
    cell_alignment alignment = cell_alignment::leading;
    int max_length = 0;  // characters a typed cell takes at most; 0: no limit
    bool button = false;  // the cell's entry carries a button (data_grid::cell_button_pressed)
    // The shape a cell is typed into, such as "##.##": a digit at each "#", the other characters
    // standing; empty: the format's shape for a date or a time format, else none.
    QString entry_mask{};
    QString field{};  // the row-set field the column shows; empty: the one of its name

    // The row-set field the column shows.
    const QString& bound_field() const { return field.isEmpty() ? name : field; }

    // The same column with one thing changed, so that a column is made in one expression:
    //   make_column("debit", caption, 100).with_format(u"###,###"_s).read_only()
    grid_column with_field(const QString& bound) const {
        grid_column c = *this;
        c.field = bound;
        return c;
    }
    grid_column with_format(const QString& pattern) const {
        grid_column c = *this;
        c.format = pattern;
        return c;
    }
    grid_column read_only(bool on = true) const {
        grid_column c = *this;
        c.locked = on;
        return c;
    }
    grid_column with_alignment(cell_alignment a) const {
        grid_column c = *this;
        c.alignment = a;
        return c;
    }
    grid_column with_max_length(int characters) const {
        grid_column c = *this;
        c.max_length = characters;
        return c;
    }
    grid_column with_entry_mask(const QString& shape) const {
        grid_column c = *this;
        c.entry_mask = shape;
        return c;
    }
    grid_column with_button(bool on = true) const {
        grid_column c = *this;
        c.button = on;
        return c;
    }
};

// A plain column: the field `name` under `caption`, `width` pixels wide, shown or hidden. Every
// column of a screen is made here; a format, locked cells, an alignment or a length are added with
// the set-up above.
inline grid_column make_column(const QString& name, const QString& caption, int width, bool visible = true) {
    grid_column c;
    c.name = name;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}
inline grid_column make_column(const char* name, const QString& caption, int width, bool visible = true) {
    return make_column(QString::fromLatin1(name), caption, width, visible);
}

// What a cell looks like when it is drawn; a row-drawing hook may change any of it.
struct cell_look {
    QString text;
    QColor fore;
    QColor back;
};

}  // namespace widgets

#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

namespace widgets {

class data_grid;

// How the totals of a grid stand under it, in pixels: the first line `gap` below the grid's bottom
// edge (the top of the strip under the grid), a total of a column's second, stacked line one
// label height down instead (no further gap); each at the left edge of its column (of the column
// above, for a stacked one), `wider` wider than it and `height` high.
struct totals_geometry {
    int gap = 1;
    int wider = 1;
    int height = 0;
};
// The one placement of every screen: the gap `margin_twips` (10 unless the screen's design sets
// another) and a widening of 10 twips at the zoom factor (per cent), the labels as high as the tallest
// of them, or `designed_twips` at the zoom factor when that is more.
totals_geometry common_totals_geometry(int zoom, const std::vector<std::pair<QString, QLabel*>>& totals,
                                       int designed_twips = 0, int margin_twips = 10);

// Places each total label of `strip` under its column of `grid` as `g` says, and makes the strip
// as high as its lines need; a total whose column is missing, hidden or scrolled out of sight,
// wholly or in part, is hidden with it. Callers place the totals again whenever the grid scrolls
// or its columns move or resize.
void place_under_columns(data_grid* grid, QWidget* strip, const std::vector<std::pair<QString, QLabel*>>& totals,
                         const totals_geometry& g);

// A strip of captions that stand over spans of a grid's columns (the group captions above a
// grid's own column captions) and follow the columns when they are resized, moved, hidden or
// scrolled. A span whose end columns are hidden, or that is out of sight, is hidden with them;
// one partly in sight is cut to the part shown.
class column_band : public QWidget {
public:
    column_band(data_grid* grid, QWidget* parent);

    // A caption over the columns `first` to `last` (by name, adjacent on screen); answers it.
    QLabel* add(const QString& text, const QString& first, const QString& last);
    // A control of the strip (a button) that follows `column`'s left edge: with its own width, or
    // as wide as the column and `wider` pixels more.
    void add_widget(QWidget* w, const QString& column, bool width_of_column, int wider = 0);
    // Places every caption over its columns again.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct span {
        QWidget* label;
        QString first, last;
        bool own_width = false;
        int wider = 0;
    };
    data_grid* grid_;
    std::vector<span> spans_;
};

}  // namespace widgets

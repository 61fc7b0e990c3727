#pragma once

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

namespace widgets {

class data_grid;

// Places each total label of `strip` under its column of `grid`, as wide as the column; a total
// whose column is missing, hidden or scrolled out of sight, wholly or in part, is hidden with it.
// Callers place the totals again whenever the grid scrolls or its columns move or resize.
void place_under_columns(data_grid* grid, QWidget* strip, const std::vector<std::pair<QString, QLabel*>>& totals);

// A strip of captions that stand over spans of a grid's columns (the group captions above a
// grid's own column captions) and follow the columns when they are resized, moved, hidden or
// scrolled. A span whose end columns are hidden, or that is out of sight, is hidden with them;
// one partly in sight is cut to the part shown.
class column_band : public QWidget {
public:
    column_band(data_grid* grid, QWidget* parent);

    // A caption over the columns `first` to `last` (by name, adjacent on screen); answers it.
    QLabel* add(const QString& text, const QString& first, const QString& last);
    // Places every caption over its columns again.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct span {
        QLabel* label;
        QString first, last;
    };
    data_grid* grid_;
    std::vector<span> spans_;
};

}  // namespace widgets

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "shell/grid_access.h"

// The values the chart button draws from the active grid: bar labels from one column, bar
// heights from another, over the first rows of the grid.
struct chart_data {
    QString value_caption;
    // As the sheet shows them: the text and its closing apostrophe (the opening one only marks a
    // spreadsheet cell as text, and a text cell of the workbook needs no mark).
    QStringList labels;
    std::vector<double> values;
};

namespace chart_rules {

// The captions of the grid's columns by index (blank beyond the grid's last column), 101 of them.
std::vector<QString> column_captions(const grid_access& grid);

// Reads `limit` rows (every row when limit <= 0) of grids SSDBGrid1 to SSDBGrid6; other grids give
// no rows. The labels are the cells as shown, the values the cells' values. The grid ends on its
// first row.
chart_data collect(grid_access& grid, int label_column, int value_column, int limit, const QString& value_caption);

QString msg_same_row_and_column();

// The chart's workbook: A2 the value caption, row 1 from column B the labels, row 2 the values,
// and a chart sheet with a column chart of them under the title. Returns false with `error` set
// when the file cannot be written.
bool write_workbook(const chart_data& data, const QString& title, const QString& path,
                    QString* error = nullptr);  // " لطفا سطر و ستون را صحيح انتخاب نماييد ... "

}  // namespace chart_rules

// A workbook handed to the spreadsheet program, removed when this object goes (the program's
// end) only while it is as it was written: a workbook the user changed and saved in the
// spreadsheet (its size or modification time differs) is his and stays.
class handed_workbook : public QObject {
public:
    // Takes the file's size and modification time as written.
    handed_workbook(QString path, QObject* parent);
    ~handed_workbook() override;
    const QString& path() const { return path_; }
    bool unchanged() const;

private:
    QString path_;
    qint64 size_ = -1;
    QDateTime modified_;
};

/*
 * Turns two columns of a grid into chart labels and heights, saves them as a workbook with a
 * chart, and ties a workbook's lifetime to an object. collect adds one label and one value per
 * row, and write_workbook depends on that when it walks both lists with one index. A
 * handed_workbook has to be created after its file is saved, because the constructor records the
 * size and time that the destructor compares.
 */
#include "shell/chart_data.h"

#include <QFile>
#include <QFileInfo>

#include "library/excel_chart.h"
#include "library/key_filter_rules.h"
#include "platform/io/xlsx_writer.h"
#include "shell/grid_tools.h"

using namespace Qt::Literals::StringLiterals;

namespace chart_rules {

namespace {

// A value cell as it is held, unformatted: a number is read whole, also when a text holds it
// with digit-group commas ("1,250,000") or in Persian digits; any other text counts by its
// leading number ("12 عدد" is 12).
double chart_value(const QString& cell) {
    if (const auto q = read_number_text(cell.trimmed())) return q->format(-1, false).toDouble();
    return grid_tools::leading_number(cell);
}

}  // namespace

std::vector<QString> column_captions(const grid_access& grid) {
    std::vector<QString> out(101);
    for (int i = 0; i < grid.column_count() && i < 101; ++i) out[size_t(i)] = grid.column(i).caption;
    return out;
}

chart_data collect(grid_access& grid, int label_column, int value_column, int limit, const QString& value_caption) {
    chart_data d;
    d.value_caption = value_caption;
    const int number = grid_number(grid.name());
    // A grid outside the six, or one without rows, returns with the caption alone, and its current
    // row is not moved.
    if (number < 1 || number > 6 || grid.row_count() == 0) return d;
    for (int r = 0; r < grid.row_count(); ++r) {
        d.labels << grid.cell_text(r, label_column).trimmed() + u"'"_s;
        d.values.push_back(chart_value(grid.cell_value(r, value_column)));
        // Tested after the row is taken: limit 1 stops after row 0, while 0 or a negative limit
        // never equals r + 1, so the loop runs to the last row.
        if (r + 1 == limit) break;
    }
    grid.set_current_row(0);
    return d;
}

QString msg_same_row_and_column() {
    return u" لطفا سطر و ستون را صحيح انتخاب نماييد ... "_s;
}

bool write_workbook(const chart_data& data, const QString& title, const QString& path, QString* error) {
    io::xlsx_writer book(path);
    book.write_text(1, 0, data.value_caption);
    for (int j = 0; j < data.labels.size(); ++j) {
        book.write_text(0, j + 1, data.labels.at(j));
        book.write_number(1, j + 1, data.values.at(size_t(j)));
    }
    excel_add_chart(book, title, 0, 1, 1, std::max(1, int(data.labels.size())));
    if (!book.save()) {
        if (error) *error = book.error();
        return false;
    }
    return true;
}

}  // namespace chart_rules

handed_workbook::handed_workbook(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {
    const QFileInfo f(path_);
    size_ = f.size();
    modified_ = f.lastModified();
}

handed_workbook::~handed_workbook() {
    if (unchanged()) QFile::remove(path_);
}

bool handed_workbook::unchanged() const {
    // A new QFileInfo asks the disk again instead of reusing the recorded state. A file already
    // deleted counts as changed, so the destructor leaves it alone.
    const QFileInfo f(path_);
    return f.exists() && f.size() == size_ && f.lastModified() == modified_;
}

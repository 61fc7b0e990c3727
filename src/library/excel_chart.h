#pragma once

#include <QString>

namespace io {
class xlsx_writer;
}

// Adds the chart of a report's spreadsheet export: a column chart titled `title` over the filled
// block the callers write (labels such as month names in one row, values in the next, columns
// `first_col` to `last_col`), its one series named by the value row's cell just before the block.
void excel_add_chart(io::xlsx_writer& workbook, const QString& title, int label_row, int value_row, int first_col,
                     int last_col);

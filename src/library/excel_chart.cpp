#include "library/excel_chart.h"

#include "platform/io/xlsx_writer.h"

void excel_add_chart(io::xlsx_writer& workbook, const QString& title, int label_row, int value_row, int first_col,
                     int last_col) {
    if (last_col < first_col) return;
    // The series is named by the value row's cell before the block (A2 beside values from B2), as
    // a new chart of the whole filled block would be.
    workbook.add_column_chart(title, label_row, value_row, first_col, last_col, first_col > 0 ? first_col - 1 : 0);
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace io {

// One row of a worksheet: its number as the sheet shows it (1 for the first) and the texts of
// its cells from column A on (an empty cell is an empty text; trailing empty cells are left off).
struct xlsx_row {
    int number = 0;
    QStringList cells;
};

struct xlsx_sheet {
    QString name;
    std::vector<xlsx_row> rows;  // rows that hold at least one cell, in sheet order
};

// Reads the worksheets of an Office Open XML workbook (.xlsx), in the workbook's order. Cells
// are read as the texts the workbook stores: shared and inline strings as written, numbers in
// their stored form ("12", "2.5"), booleans as "1" or "0", formulas by their cached result.
// Returns nothing, with `error` set to a Persian text, when the file cannot be read, is not a
// workbook, or is damaged (a checksum that does not match, an entry too large to be a sheet).
std::optional<std::vector<xlsx_sheet>> read_xlsx(const QString& path, QString* error = nullptr);
std::optional<std::vector<xlsx_sheet>> read_xlsx_bytes(const QByteArray& file, QString* error = nullptr);

}  // namespace io

#pragma once

#include <QString>

#include "shell/grid_access.h"

// The grid exports of the toolbar's export list: the focused grid's visible columns and rows
// into a spreadsheet, and a bound grid's row set into an XML row-set file.
namespace grid_export {

// Writes the workbook: a right-to-left sheet whose row 1 holds the captions of the visible
// columns in the grid's order (column A, at the sheet's right edge, is the grid's first visible
// column, as the right-to-left grid shows it); each grid row follows as text cells. A column whose
// number format does not begin with "#" gets text-formatted cells, so codes keep their zeros.
// Nothing is ever written as a formula. A grid that is no data grid or has no rows gives an
// empty sheet. A failure while the cells are filled, or rows past the sheet's last row, set
// `fill_failed` and the cells filled so far are written. A grid that reads its whole list again
// page by page (walks_pages) has each page written as it comes. Returns false with `error` set when the file cannot be written.
bool write_workbook(grid_access& grid, const QString& path, QString* error = nullptr, bool* fill_failed = nullptr);

// Writes the bound grid's row set (grids 1 to 7, with records) with all its columns; of a grid
// that reads its whole list again page by page, every page as it comes. Returns
// false without writing when there is nothing to write; `error` is set when writing failed.
bool write_xml(grid_access& grid, const QString& path, QString* error = nullptr);

// "<window name><n>" for the spreadsheet, n a random number 0 to 999.
QString workbook_base_name(const QString& window_name);

}  // namespace grid_export

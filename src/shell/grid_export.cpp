#include "shell/grid_export.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "platform/db/row_set.h"
#include "platform/io/xlsx_writer.h"
#include "platform/io/xml_rowset.h"

namespace grid_export {

bool write_workbook(grid_access& grid, const QString& path, QString* error, bool* fill_failed) {
    io::xlsx_writer book(path);
    const int number = grid_number(grid.name());
    if (fill_failed) *fill_failed = false;
    if (number >= 1 && number <= 8 && grid.row_count() > 0) {
        grid.set_redraw(false);
        try {
            // The visible columns from the grid's last down to its first: column A holds the last
            // one, so that the left-to-right sheet shows the grid's first column at its right edge,
            // as the right-to-left grid does.
            std::vector<int> order;
            for (int c = grid.column_count() - 1; c >= 0; --c)
                if (grid.column(c).visible) order.push_back(c);
            for (size_t i = 0; i < order.size(); ++i) book.write_text(0, int(i), grid.column(order[i]).caption);
            for (int r = 0; r < grid.row_count(); ++r) {
                for (size_t i = 0; i < order.size(); ++i) {
                    const grid_column col = grid.column(order[i]);
                    const bool as_text = !col.format.startsWith(QLatin1Char('#'));
                    book.write_text(r + 1, int(i), grid.cell_text(r, order[i]), as_text);
                }
            }
            // The walk leaves the grid on its last row, as moving through the rows does.
            grid.set_current_row(grid.row_count() - 1);
        } catch (const std::exception&) {
            // The cells filled so far are saved.
            if (fill_failed) *fill_failed = true;
        }
        grid.set_redraw(true);
    }
    if (!book.save()) {
        if (error) *error = book.error();
        return false;
    }
    return true;
}

bool write_xml(grid_access& grid, const QString& path, QString* error) {
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (grid.data_mode() != 0 || number < 1 || number > 7 || !rs || rs->record_count() == 0) return false;
    return io::write_xml_rowset(path, *rs, error);
}

QString workbook_base_name(const QString& window_name) {
    return window_name + QString::number(QRandomGenerator::global()->bounded(1000));
}

}  // namespace grid_export

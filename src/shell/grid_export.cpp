#include "shell/grid_export.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "platform/db/row_set.h"
#include "platform/io/xlsx_writer.h"
#include "platform/io/xml_rowset.h"

namespace grid_export {

namespace {

// The visible columns from the grid's last down to its first: column A holds the last one, so
// that the left-to-right sheet shows the grid's first column at its right edge, as the
// right-to-left grid does.
std::vector<int> sheet_order(const grid_access& grid) {
    std::vector<int> order;
    for (int c = grid.column_count() - 1; c >= 0; --c)
        if (grid.column(c).visible) order.push_back(c);
    return order;
}

// The rows of a grid that reads its whole list again page by page, written as each page comes
// and let go: the cells the grid would show for those rows (each column's field, its number
// format applied).
bool write_pages(grid_access& grid, const std::vector<int>& order, io::xlsx_writer& book) {
    std::vector<grid_column> cols;
    for (int c : order) cols.push_back(grid.column(c));
    int r = 1;
    return grid.walk_pages([&](const db::row_set& page) {
        std::vector<int> from;
        for (const grid_column& col : cols) from.push_back(page.column_index(col.field));
        for (int p = 0; p < page.record_count(); ++p, ++r) {
            // A list longer than a sheet stops at its last row: what was written is told as cut.
            if (r >= io::xlsx_writer::sheet_rows) return false;
            const db::row_values row = page.row_at(p);
            for (size_t i = 0; i < cols.size(); ++i) {
                const int at = from[i];
                const QString text = at < 0 || row[at].isNull() ? QString() : db::value_text(row[at]);
                const bool as_text = !cols[i].format.startsWith(QLatin1Char('#'));
                book.write_text(r, int(i), grid.shown_text(order[i], text), as_text);
            }
        }
        return true;
    });
}

}  // namespace

bool write_workbook(grid_access& grid, const QString& path, QString* error, bool* fill_failed) {
    const bool paged = grid.walks_pages();
    io::xlsx_writer book(path, paged);
    const int number = grid_number(grid.name());
    if (fill_failed) *fill_failed = false;
    if (number >= 1 && number <= 8 && grid.row_count() > 0) {
        grid.set_redraw(false);
        try {
            const std::vector<int> order = sheet_order(grid);
            for (size_t i = 0; i < order.size(); ++i) book.write_text(0, int(i), grid.column(order[i]).caption);
            if (paged) {
                if (!write_pages(grid, order, book) && fill_failed) *fill_failed = true;
            } else {
                for (int r = 0; r < grid.row_count(); ++r) {
                    if (r + 1 >= io::xlsx_writer::sheet_rows) {
                        if (fill_failed) *fill_failed = true;
                        break;
                    }
                    for (size_t i = 0; i < order.size(); ++i) {
                        const grid_column col = grid.column(order[i]);
                        const bool as_text = !col.format.startsWith(QLatin1Char('#'));
                        book.write_text(r + 1, int(i), grid.cell_text(r, order[i]), as_text);
                    }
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
    if (!grid.walks_pages()) return io::write_xml_rowset(path, *rs, error);
    // A list read again page by page is read twice: for its columns' types and widths, then to
    // write its rows.
    const io::rows_walk walk = [&grid](const std::function<bool(const db::row_set&)>& each) {
        return grid.walk_pages(each);
    };
    return io::write_xml_rowset(path, io::infer_xml_columns(walk), walk, error);
}

QString workbook_base_name(const QString& window_name) {
    return window_name + QString::number(QRandomGenerator::global()->bounded(1000));
}

}  // namespace grid_export

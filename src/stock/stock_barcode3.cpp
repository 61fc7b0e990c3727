/*
 * Collects units identified by two codes a row and turns them into grouped invoice lines. An edit
 * of either code goes through `code_edited`, which lets `pair_cell_edited` decide whether to look
 * up an item, blank it or leave the row alone. The total is counted afresh when the grid is left,
 * so no per-row quantities are remembered. `hand_over` orders the pairs, checks them, asks and
 * then groups them by item.
 */
#include "stock/stock_barcode3.h"

#include <QLocale>

#include "platform/widgets/data_grid.h"
#include "stock/barcode/package_collector.h"

namespace stock {

using barcode::pair_row;

stock_barcode3::stock_barcode3(session_state& session, QWidget* parent)
    : barcode_collector_frame(session, QStringLiteral("stock_barcode3"),
                              {widgets::make_column("barcode1", QStringLiteral("باركد 1"), 220).with_max_length(50),
                               widgets::make_column("barcode2", QStringLiteral("باركد 2"), 220).with_max_length(50),
                               widgets::make_column("part", QStringLiteral("كد كالا"), 110).read_only().with_max_length(20),
                               widgets::make_column("part_name", QStringLiteral("نام كالا"), 200)
                                   .read_only()
                                   .with_max_length(40),
                               widgets::make_column("quantity", QStringLiteral("تعداد"), 70)
                                   .with_format(QStringLiteral("###,###"))
                                   .read_only()
                                   .with_max_length(12)},
                              5, missing_layout::saved, parent) {
    connect(grid(), &widgets::data_grid::after_column_update, this, &stock_barcode3::code_edited);
    connect(grid(), &widgets::data_grid::left, this, &stock_barcode3::count_total);
}

std::vector<pair_row> stock_barcode3::rows() const {
    std::vector<pair_row> out;
    // Cells are taken by position, in the column order of the constructor; `set_rows` writes them
    // back in the same order.
    for (const QStringList& r : grid_rows()) out.push_back({r[0], r[1], r[2], r[3], r[4]});
    return out;
}

void stock_barcode3::set_rows(const std::vector<pair_row>& rows) {
    std::vector<QStringList> cells;
    for (const pair_row& r : rows) cells.push_back({r.barcode1, r.barcode2, r.part, r.part_name, r.quantity});
    set_grid_rows(cells);
}

void stock_barcode3::code_edited(int row, const QString& column) {
    const bool first = column == QLatin1String("barcode1");
    if (!first && column != QLatin1String("barcode2")) return;
    auto t = [&](const char* c) { return grid()->text(row, QString::fromLatin1(c)); };
    pair_row r{t("barcode1"), t("barcode2"), t("part"), t("part_name"), t("quantity")};
    // Three outcomes follow: a code to look up rewrites quantity, item code and name; `clear_item`
    // blanks code and name but leaves the quantity cell alone; otherwise the row stays untouched.
    const barcode::pair_edit e = barcode::pair_cell_edited(r, first);
    if (!e.lookup.isEmpty()) {
        barcode::identify_pair(r, lookup(e.lookup));
        grid()->set_text(row, QStringLiteral("quantity"), r.quantity);
    } else if (e.clear_item) {
        r.part.clear();
        r.part_name.clear();
    } else {
        return;
    }
    grid()->set_text(row, QStringLiteral("part"), r.part);
    grid()->set_text(row, QStringLiteral("part_name"), r.part_name);
}

void stock_barcode3::count_total() {
    grid()->set_redraw(false);
    qint64 sum = 0;
    // Sums the quantity cells rather than counting rows, so a row with an empty quantity adds
    // nothing.
    for (const pair_row& r : rows()) sum += barcode::leading_whole_number(r.quantity);
    grid()->set_redraw(true);
    // The count walks the rows and leaves the grid on its first row.
    if (grid()->row_count() > 0) grid()->set_current(0, grid()->column_name(0));
    // The pattern "###,###" shows no digit for zero.
    set_total_text(sum == 0 ? QString() : QLocale(QLocale::English).toString(sum));
}

void stock_barcode3::hand_over() {
    std::vector<pair_row> list = rows();
    // The pairs are put in order on the screen, whatever follows.
    barcode::order_pairs(list);
    // The ordered list goes to the screen before the check, so that the row named in a refusal is
    // the one the user sees at that place.
    set_rows(list);
    if (const auto refused = barcode::check_pairs(list)) {
        refuse_row(*refused);
        return;
    }
    if (!confirm_hand_over()) return;
    QStringList lines;
    // Three units of one item and two of another give two lines, with quantities 3 and 2, and the
    // unit codes of a group travel in its `serials`.
    for (const barcode::pair_group& g : barcode::group_pairs(list))
        lines << barcode::unit_invoice_line(g.part, g.part_name, QString::number(g.quantity), g.serials,
                                            barcode_source());
    append_to_invoice(lines);
    finish_hand_over();
}

}  // namespace stock

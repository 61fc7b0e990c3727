#pragma once

// How the sales invoice, sales return and purchase invoice screens show amounts, quantities and
// dates in their boxes and cells, and read what a clerk types into a grid cell.

#include <QString>
#include <QStringList>

#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_invoice_record.h"

namespace sales::screen_cells {

inline QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Whole rials as the totals show them: grouped, zero shown empty.
inline QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
inline QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}
inline QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
inline QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}
inline QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() ? empty_date() : d;
}

// A number typed into a grid cell, read strictly: thousands separators dropped, "." the decimal
// point; text that is no number is refused (focus on the grid).
inline core::quantity typed_quantity(const QString& text) {
    const auto q = core::quantity::parse(text);
    if (!q)
        throw refusal(QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()),
                      n("SSDBGrid1"));
    return *q;
}
inline core::money cell_money(const QString& text) {
    const core::quantity q = typed_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

// The cells a purchase or a sales line shows alike: the item, its name, quantity, cartons, fee
// and amount, then `own` (the cell the kinds show differently), then the centre, project,
// dates, lot, currency, contract, correspondence, attributes and description.
template <class Line>
QStringList line_row(const Line& l, const QString& own) {
    return {l.part.trimmed(),      l.part_name.trimmed(), plain(l.quantity),    plain(l.carton),
            plain(l.fee),          plain_money(l.amount), own,                  l.center.trimmed(),
            l.projeh.trimmed(),    l.expire_date,         l.tolid_date,         l.lot_number.trimmed(),
            plain(l.dollar),       l.no_dollar.trimmed(), whole(l.dollar_convert), l.gharar.trimmed(),
            whole(l.dabir),        l.no_dabir.trimmed(),  l.dish.trimmed(),     l.dish_serial.trimmed(),
            l.description.trimmed()};
}

// Reads those cells of a grid row back into a line; `cell` gives a cell's text by column name.
template <class Line, class Cell>
void read_line_row(Line& l, const Cell& cell) {
    l.part = cell("part").trimmed();
    l.part_name = cell("part_name").trimmed();
    l.quantity = typed_quantity(cell("quantity"));
    l.carton = typed_quantity(cell("carton"));
    l.fee = typed_quantity(cell("fee"));
    l.amount = cell_money(cell("amount"));
    l.center = cell("center").trimmed();
    l.projeh = cell("projeh").trimmed();
    l.expire_date = date_or_empty(cell("expire_date"));
    l.tolid_date = date_or_empty(cell("tolid_date"));
    l.lot_number = cell("lot_number").trimmed();
    l.dollar = typed_quantity(cell("dollar"));
    l.no_dollar = cell("no_dollar").trimmed();
    l.dollar_convert = cell_money(cell("dollar_convert")).rials();
    l.gharar = cell("gharar").trimmed();
    l.dabir = cell_money(cell("dabir")).rials();
    l.no_dabir = cell("no_dabir").trimmed();
    l.dish = cell("dish").trimmed();
    l.dish_serial = cell("dish_serial").trimmed();
    l.description = cell("description").trimmed();
}

// An addition of the additions grid as its cells give it.
template <class Cell>
sale_invoice_addition addition_from_cells(const Cell& cell) {
    sale_invoice_addition a;
    a.serial = cell("serial").trimmed();
    a.name = cell("name").trimmed();
    a.amount = cell_money(cell("amount"));
    a.percent_add = core::rate::parse(cell("percent_add")).value_or(core::rate());
    a.num_add = cell_money(cell("num_add"));
    a.no_add = cell_money(cell("no_add")).rials();
    a.arzesh = cell_money(cell("arzesh")).rials();
    a.mabna = cell_money(cell("mabna")).rials();
    a.mabna_takhfif = cell_money(cell("mabna_takhfif")).rials();
    a.takhfif = cell_money(cell("takhfif")).rials();
    return a;
}

// Shows an addition on row `row` of the additions grid, writing only the cells that change.
inline void put_addition_cells(widgets::data_grid* grid, int row, const sale_invoice_addition& a) {
    auto put = [&](const char* column, const QString& v) {
        if (grid->text(row, n(column)) != v) grid->set_text(row, n(column), v);
    };
    put("amount", QString::number(a.amount.rials()));
    put("name", a.name);
    put("serial", a.serial);
    put("percent_add", a.percent_add.format(-1, false));
    put("num_add", QString::number(a.num_add.rials()));
    put("no_add", QString::number(a.no_add));
    put("arzesh", QString::number(a.arzesh));
    put("mabna", QString::number(a.mabna));
    put("mabna_takhfif", QString::number(a.mabna_takhfif));
    put("takhfif", QString::number(a.takhfif));
}

}  // namespace sales::screen_cells

#pragma once

// How the sales return and purchase invoice screens show amounts, quantities and dates in their
// boxes and cells, and read what a clerk types into a grid cell.

#include <QString>

#include "library/refusal.h"
#include "platform/core/money.h"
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

}  // namespace sales::screen_cells

#pragma once

// How the source files of the customer request screen read what a clerk types into a box or a
// grid cell: group separators dropped, an empty text read as 0, and text that is no number
// refused (focus on the grid).

#include <QString>

#include "library/refusal.h"
#include "platform/core/money.h"

namespace sales::request_parts {

inline core::quantity cell_quantity(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const auto q = core::quantity::parse(QString(text).remove(u',').trimmed());
    if (!q)
        throw refusal(QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()),
                      QStringLiteral("SSDBGrid1"));
    return *q;
}
inline core::money cell_money(const QString& text) {
    const core::quantity q = cell_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, core::rounding::half_even, r);
    return core::money::from_rials(r);
}

}  // namespace sales::request_parts

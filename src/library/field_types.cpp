#include "library/field_types.h"

namespace fields {

std::optional<qint64> parse_units(const QString& text, int decimals, bool round) {
    qint64 out = 0;
    if (!core::detail::parse_fixed(text, decimals, core::rounding::half_even, out, round)) return std::nullopt;
    return out;
}

QString units_text(qint64 units, int decimals) {
    return core::detail::format_fixed(units, decimals, -1, false);
}

}  // namespace fields

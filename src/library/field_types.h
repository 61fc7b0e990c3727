#pragma once

// The number types of records are the platform's exact types (platform/core/money.h): money in
// whole rials, quantities with 6 decimals, percentage rates with 4. Table maps
// (library/table_map.h) and field bindings (library/field_binding.h) reach them only through the
// three names and the traits below, so that a record may hold them under these names and the
// maps and bindings need no other knowledge of them.

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "platform/core/money.h"

using record_money = core::money;
using record_quantity = core::quantity;
using record_rate = core::rate;

namespace fields {

// How many decimals a number type holds and how it is made from and broken into units.
template <class T>
struct number_traits;
template <>
struct number_traits<core::money> {
    static constexpr int decimals = 0;
    static qint64 units(core::money v) { return v.rials(); }
    static core::money from_units(qint64 u) { return core::money::from_rials(u); }
};
template <>
struct number_traits<core::quantity> {
    static constexpr int decimals = core::quantity::scale;
    static qint64 units(core::quantity v) { return v.units(); }
    static core::quantity from_units(qint64 u) { return core::quantity::from_units(u); }
};
template <>
struct number_traits<core::rate> {
    static constexpr int decimals = core::rate::scale;
    static qint64 units(core::rate v) { return v.units(); }
    static core::rate from_units(qint64 u) { return core::rate::from_units(u); }
};

// Parses a decimal text into whole units of 10^-decimals by the platform's rules (Persian and
// Arabic digits, grouping commas, one point; blank is 0). With `round` false, digits beyond
// `decimals` places must be zeros; with `round` true they are rounded half to even (stored
// values of a wider column). nullopt for anything else, and for a value outside 64 bits.
std::optional<qint64> parse_units(const QString& text, int decimals, bool round);
// The plain decimal text of a number of units: "-1234.5", "0.000001", "12".
QString units_text(qint64 units, int decimals);

template <class T>
std::optional<T> parse_decimal(const QString& text, bool round = false) {
    const auto u = parse_units(text, number_traits<T>::decimals, round);
    if (!u) return std::nullopt;
    return number_traits<T>::from_units(*u);
}
template <class T>
QString decimal_text(const T& v) {
    return units_text(number_traits<T>::units(v), number_traits<T>::decimals);
}
// The value bound for a column: money as a 64-bit integer, fractions as exact decimal text.
template <class T>
QVariant bind_value(const T& v) {
    return v.to_db();
}

}  // namespace fields

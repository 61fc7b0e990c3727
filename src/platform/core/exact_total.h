#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

#include "platform/core/money.h"

namespace core {

// A running total of a column of numbers of any kind (amounts, quantities, percentages), kept
// exactly: a decimal with 6 places in 128 bits, so that neither a long column of large amounts
// nor fractional quantities lose a digit. Report totals and grid column sums add up with it.
// Digits beyond 6 decimals are rounded half to even as they are added; a total beyond 10^30
// stops growing and reports it (overflowed()).
class exact_total {
public:
    static constexpr int scale = 6;

    // A database or cell value: integer, decimal text, a binary number as SQLite returns it.
    // Null adds nothing. Returns false (adding nothing) when the value is not a number.
    bool add(const QVariant& v);
    // A decimal written as text (see money.h for the digits and separators accepted).
    bool add_text(QStringView text);
    void add(money m);
    void add(quantity q);
    exact_total& operator+=(const exact_total& o);

    bool is_zero() const { return units_ == 0; }
    // The total in millionths (10^-scale).
    __int128 units() const { return units_; }
    bool overflowed() const { return overflow_; }
    // The exact decimal: "1234.5", "-3", "0".
    QString decimal_text() const;
    // Grouped or not, with between min_places and max_places decimals (rounded half away from
    // zero to max_places, trailing zeros dropped down to min_places).
    QString format(int min_places, int max_places, bool grouping = true) const;
    // Whole rials, the fraction rounded by `mode`; empty beyond 64 bits.
    std::optional<money> to_money(rounding mode = rounding::half_even) const;

    bool operator==(const exact_total& o) const { return units_ == o.units_; }

    // Adds a value already in millionths (a sum kept apart, then added at once).
    bool add_units(__int128 u);

private:
    __int128 units_ = 0;
    bool overflow_ = false;
};

}  // namespace core

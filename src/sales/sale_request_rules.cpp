/*
 * Works out the figures of a request in whole units rather than floating point: quantities and
 * fees as millionths, money as rials. Each division goes through one half-even helper, and
 * products are widened to 128 bits first so that they cannot overflow before they are scaled back.
 * No function keeps state or changes its arguments, so the calls need no order between them.
 */
#include "sales/sale_request_rules.h"

namespace sales {

namespace {

constexpr qint64 amount_limit = 999'999'999'999;

}  // namespace

// The step is the number of millionths in one unit of the last kept place: 10,000 for two places,
// so 1.245 becomes 124.5 steps, then 124, and returns as 1.24. `places` must stay within 0 to 6,
// since a seventh division would leave a step of 0.
core::quantity round_places(core::quantity q, int places) {
    qint64 step = core::quantity::one;
    for (int i = 0; i < places; ++i) step /= 10;
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), step, core::rounding::half_even, r);
    return core::quantity::from_units(r * step);
}

std::optional<core::money> request_line_amount(core::quantity quantity, core::quantity fee, bool empty_when_zero) {
    // Both carry six decimals: the product carries twelve.
    const __int128 product = __int128(quantity.units()) * fee.units();
    qint64 rials = 0;
    if (!core::detail::divide_rounded(product, __int128(core::quantity::one) * core::quantity::one,
                                      core::rounding::half_even, rials))
        return std::nullopt;
    // The limit holds for both signs, so a large negative product is turned down like a large
    // positive one.
    if (rials > amount_limit || rials < -amount_limit) return std::nullopt;
    if (empty_when_zero && rials == 0) return std::nullopt;
    return core::money::from_rials(rials);
}

std::optional<core::quantity> request_line_fee(core::money amount, core::quantity quantity) {
    if (quantity.is_zero()) return std::nullopt;
    qint64 units = 0;
    // Multiplying by `one` twice leaves a quotient in millionths once the quantity's own six
    // decimals divide out: 1,000 rials over 3 give 333.333333, then 333.33.
    if (!core::detail::divide_rounded(__int128(amount.rials()) * core::quantity::one * core::quantity::one,
                                      quantity.units(), core::rounding::half_even, units))
        return std::nullopt;
    const core::quantity fee = round_places(core::quantity::from_units(units), 2);
    if (fee.units() > amount_limit * core::quantity::one + 990000) return std::nullopt;
    return fee;
}

std::optional<core::money> request_discount(const QString& typed, core::money amount) {
    QString t = typed.trimmed();
    const bool percent = t.startsWith(QLatin1Char('%')) || t.endsWith(QLatin1Char('%'));
    if (percent) t.remove(QLatin1Char('%'));
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    // An emptied cell, or a lone percent sign, is a discount of 0 and not an error.
    if (t.isEmpty()) return core::money();
    const auto n = core::quantity::parse(t);
    if (!n) return std::nullopt;
    qint64 rials = 0;
    // Both forms are brought to the same divisor: 12% of 2,505 rials is 300.6 and gives 301, while
    // a plain 300 is multiplied by 100 only to cancel the divisor's 100.
    const __int128 scaled = percent ? __int128(n->units()) * amount.rials() : __int128(n->units()) * 100;
    if (!core::detail::divide_rounded(scaled, __int128(core::quantity::one) * 100, core::rounding::half_even, rials))
        return std::nullopt;
    return core::money::from_rials(rials);
}

request_totals calc_request_totals(const sale_request& r) {
    request_totals t;
    for (const sale_request_line& l : r.lines) {
        t.sum_quantity += l.quantity;
        t.sum_amount += l.amount;
        t.sum_takhfif += l.takhfif;
        t.sum_takhfif_s += l.takhfif_s;
    }
    t.sum_final = t.sum_amount - t.sum_takhfif - t.sum_takhfif_s;
    return t;
}

std::vector<sale_request_line> written_request_lines(const std::vector<sale_request_line>& grid) {
    std::vector<sale_request_line> out;
    for (size_t i = 0; i < grid.size(); ++i) {
        sale_request_line l = grid[i];
        l.part = l.part.trimmed();
        if (l.part.isEmpty()) continue;
        // Taken from the grid index, not from the size of `out`: items in rows 1 and 3 stay 1 and
        // 3.
        l.radif = qint64(i) + 1;
        l.quantity = round_places(l.quantity, 2);
        l.fee = round_places(l.fee, 2);
        l.quantity_ok = {};
        l.lot_number = l.lot_number.trimmed();
        out.push_back(l);
    }
    return out;
}

}  // namespace sales

#pragma once

// The arithmetic of a customer request, with no widget and no SQL: a line's amount from its
// quantity and fee, a fee from an amount, a discount typed as a percentage, the totals under the
// lines grid, and the values a save writes (quantities and fees to two decimals, amounts to whole
// rials). Rounding is to the nearest value with halves to the even neighbour.

#include <QString>
#include <optional>

#include "sales/sale_request_record.h"

namespace sales {

// quantity × fee in whole rials; nothing when the result is above 999,999,999,999, and with
// `empty_when_zero` also when it is 0.
std::optional<core::money> request_line_amount(core::quantity quantity, core::quantity fee, bool empty_when_zero);

// amount ÷ quantity to two decimals; nothing for a zero quantity or a fee above 999,999,999,999.99.
std::optional<core::quantity> request_line_fee(core::money amount, core::quantity quantity);

// A discount cell as typed: "%12" or "12%" is 12 percent of `amount` in whole rials, anything
// else a number of rials (thousands separators allowed). Nothing when the text is no number.
std::optional<core::money> request_discount(const QString& typed, core::money amount);

// `q` rounded to `places` decimals.
core::quantity round_places(core::quantity q, int places);

struct request_totals {
    core::quantity sum_quantity;
    core::money sum_amount, sum_takhfif, sum_takhfif_s;
    core::money sum_final;  // amount − both discounts
};

// Sums every line (lines without an item included).
request_totals calc_request_totals(const sale_request& r);

// The lines a save writes: those with an item, keeping their grid positions, quantities and fees
// to two decimals, quantity_ok 0.
std::vector<sale_request_line> written_request_lines(const std::vector<sale_request_line>& grid);

}  // namespace sales

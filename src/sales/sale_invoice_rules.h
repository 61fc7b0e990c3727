#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/core/money.h"
#include "sales/sale_invoice_record.h"

namespace salesmgmt {
struct add_menu_kind;
}

// The arithmetic of a sales invoice as a whole: prices and company discounts of its lines, the
// spread of a discount of the whole invoice over its lines, additions and deductions with their
// percentages, fixed amounts and bases, the value-added tax with its levy, and the totals. Plain
// functions over the invoice record; what they need of the database comes in through
// `line_lookups`. (The arithmetic of one grid row as it is typed is in sale_sanad_line_rules.h;
// what the save writes, the lines' levy and tax included, in sale_invoice_writing.h.)
//
// Rounding: "round" is to whole rials with halves to the even neighbour; "cut" is the largest
// whole number not above the value. Every intermediate value is exact.
namespace sales {

// The tax flags of an item of the item master.
struct item_tax_flags {
    qint64 arzesh = 0;         // 1 = value-added tax does not apply
    core::rate arzesh_number;  // the item's own rate, 0 = none
};

// What the rules read of the announcements and the item master for a line. The database
// version is database_lookups (sale_invoice_rule_queries.h); tests hand in their own.
struct line_lookups {
    // The announced unit price of the line (or the item's base price).
    std::function<core::quantity(const sale_invoice&, const sale_invoice_line&)> sale_price;
    // The company discount of the whole line.
    std::function<core::money(const sale_invoice&, const sale_invoice_line&)> company_discount;
    // The item's tax flags; nothing when the item is not in the item master.
    std::function<std::optional<item_tax_flags>(const QString& part)> item_tax;
};

// The figures the foot of the invoice shows.
struct invoice_totals {
    core::quantity sum_quantity;  // quantities of all lines
    core::money sum_amount;       // gross: amounts of all lines
    core::money sum_takhfif;      // both discounts of all lines
    core::money sum_sayer;        // amounts of all named additions and deductions, tax rows included
    core::money sum_final;        // payable: gross + additions − discounts
};

// Brings the whole invoice into a consistent state: re-reads every line's company discount,
// marks every line with its tax treatment (`sample2`), recomputes the additions and deductions
// that depend on the invoice (percentages, the value-added-tax row, the sign of deductions),
// spreads the discount-type deductions over the lines (`sample1`) and returns the totals.
// `rounding` is the sales setting: 1 rounds the tax of items with their own rate, other values
// cut it. The entry screen cuts an increasing tax row on the whole invoice's base (`mabna` 1)
// down to whole rials. The review of a saved invoice rounds that row half to even like every
// other, and takes no item's own rate: an item that bears the tax is taxed at the invoice's row,
// marked 1.
// A pro-forma takes no item's own rate either, and keeps its tax rows' exact amounts in the
// totals: each row shows its amount rounded half to even, `sum_sayer` is the rounded sum of the
// exact amounts and `sum_final` is rounded from the exact sum as it is shown (halves away from
// zero). A pro-forma without a discount-type deduction has no discount share on any line.
enum class totals_for { entry, review, proforma };
invoice_totals compute_totals(sale_invoice& invoice, const line_lookups& lookups, qint64 rounding,
                              totals_for of = totals_for::entry);

// Re-prices the lines with an item whose fee is 0 (every line with an item when the fee column
// is locked): the announced price, and the amount quantity × fee.
void reprice_lines(sale_invoice& invoice, const line_lookups& lookups, bool fee_locked);

// Takes the company discount of every line with an item from the announcements.
void rediscount_lines(sale_invoice& invoice, const line_lookups& lookups);

// Whether a discount of the whole invoice, typed as rials (`money`) or a percentage, applies:
// exactly one of the two is given, a percentage is at most 100 and an amount stays below the
// gross amount `gross`.
bool invoice_discount_applies(core::money money, core::rate percent, core::money gross);

// Spreads a discount of the whole invoice over the lines in proportion to their amounts,
// replacing each line's `takhfif`; the rounding remainder goes to the first line so that the
// lines' discounts add up to the discount exactly. `gross` is the gross amount last shown.
void spread_invoice_discount(sale_invoice& invoice, core::money money, core::rate percent, core::money gross);

// An additions row for an entry of the company's list of additions and deductions, with its
// name, code and flags and no amount yet.
sale_invoice_addition addition_from_kind(const salesmgmt::add_menu_kind& kind);

// The amount a row takes when its entry is chosen: a percentage of the gross amount (before the
// lines' discounts) or of the gross less both discounts (after them), or the fixed amount, signed
// by increase or reduction. A tax row and a row with neither keep their amount. `gross` and
// `discounts` are the totals last shown.
void apply_chosen_kind(sale_invoice_addition& row, core::money gross, core::money discounts);

// Whether a line carries a quantity or an amount but no item. The trade documents' saves store
// only the lines with an item while their totals count every line, so such a line would be lost.
bool lacks_item(const QString& part, const core::quantity& quantity, const core::money& amount);

// The first of `lines` that lacks its item (lacks_item), if any: its row number (`radif`). Any
// line type with `radif`, `part`, `quantity` and `amount` (the sales and the purchase lines).
template <class Lines>
std::optional<qint64> first_line_without_item(const Lines& lines) {
    for (const auto& l : lines)
        if (lacks_item(l.part, l.quantity, l.amount)) return l.radif;
    return std::nullopt;
}
std::optional<qint64> line_without_item(const sale_invoice& invoice);

// The refusal of the save for such a line, naming its row number.
QString line_without_item_text(qint64 radif);

}  // namespace sales

#pragma once

// The arithmetic of a sales return, with no widget and no SQL: the totals under its grids (the
// lines' tax marks, the percentage additions and deductions, the value-added-tax rows and the five
// sums) and the rows its save writes, with the signs a return is stored in. The lump discount of
// a return is the invoice's (invoice_discount_applies and spread_invoice_discount in
// sale_invoice_rules.h): one amount or percent spread over the lines by their amounts.
//
// Rounding: "round" is to whole rials with halves to the even neighbour; every intermediate
// value is exact.

#include <QString>
#include <functional>
#include <optional>

#include "sales/sale_invoice_rules.h"
#include "sales/sale_invoice_writing.h"
#include "sales/sale_return_record.h"
#include "sales/sale_sanad_line_rules.h"

namespace sales {

// The item master's `arzesh` of an item (1: no value-added tax), nothing when the item is not
// there. The database version is return_item_tax (sale_return_store.h); tests hand in their own.
using item_arzesh_lookup = std::function<std::optional<qint64>(const QString& part)>;

// Marks every line whose item bears value-added tax (`sample2` 1, else 0; a line whose item is
// not in the item master keeps its mark), works out the percentage additions and deductions and
// the tax rows, gives typed deductions their minus sign, and returns the five sums: quantities,
// gross, line discounts, all named additions and deductions, and the final sum (gross +
// additions − line discounts).
invoice_totals calc_return_totals(sale_return& r, const item_arzesh_lookup& item_arzesh);

// The same sums as the return's review shows them: the tax rows' amounts are added into the
// additions total with their fractions (the rows themselves still rounded), so that `sum_sayer` is
// the rounded total rather than a total of rounded rows, and `sum_final` the gross plus that exact
// total less the line discounts; and the document-level discount rows (`takhfif` 1, as they stand
// before the run) are spread over the lines by their amounts into `sample1`, the rounding's
// remainder on the first line, every line 0 when the gross is 0.
invoice_totals calc_return_view_totals(sale_return& r, const item_arzesh_lookup& item_arzesh);

// After the clerk changed `column` of a return line: the quantity is rewritten with at most two
// decimals; a changed quantity or price gives the amount (quantity × price, empty when 0 or above
// 999,999,999,999 rials), a carton count the quantity by the item's `zarib1` and then the amount,
// an amount on a line with a quantity the price (empty above 999,999,999,999.99). Other cells,
// the discount among them, change nothing else.
void after_return_line_change(line_cells& line, const QString& column,
                              const std::function<std::optional<double>(const QString& part)>& zarib1);

// What the save writes for the return on the screen, numbered `serial` and saved by `user_name`:
// the header with the totals the screen shows (`sum_amount`, `sum_amount_f` of the document,
// positive) negated, the tax totals of the written additions split into levy and tax by the rates
// of the first tax row, the lines with an item (quantities, amounts, currency and tax negated;
// prices, cartons and discounts as shown), their unit serials, and the additions with a name and
// an amount. Never final, never approved by referral.
sale_invoice written_return(const sale_return& screen, qint64 serial, tax_rates rates, const QString& user_name);

}  // namespace sales

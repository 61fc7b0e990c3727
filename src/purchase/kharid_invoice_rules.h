#pragma once

// The arithmetic of a purchase invoice, with no widget and no SQL: the cell rule of the lines
// grid, the totals (each line's tax class, the percentage-based additions and deductions, the
// five figures at the foot), the spreading of the open additions into the lines' amounts, and
// what the save writes (the header's tax and discount sums, the lines' levy and tax, the unit
// serial rows). What the rules read of the item master and of the company's list of additions
// and deductions comes in as `kharid_facts`.
//
// Rounding: computed amounts round halves to the even neighbour; a stored quantity, fee or
// carton count is rounded to its decimals with halves away from zero; the "whole part" of a value
// is the largest whole number not above it. Every intermediate value is exact.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/money.h"
#include "purchase/kharid_invoice_record.h"
#include "sales/sale_invoice_rule_queries.h"
#include "salesmgmt/sale_announcement_queries.h"

namespace purchase {

// What the rules read: items by trimmed code, kinds of addition and deduction by trimmed code.
struct kharid_facts {
    std::map<QString, sales::item_facts> items;
    std::map<QString, salesmgmt::add_menu_kind> kinds;

    const sales::item_facts* item(const QString& part) const;
    const salesmgmt::add_menu_kind* kind(const QString& serial) const;
};

// The five figures at the foot of the invoice.
struct kharid_totals {
    core::quantity sum_quantity;
    core::money sum_amount;    // the lines' amounts
    core::money sum_sayer;     // open additions and deductions other than the tax
    core::money sum_arzesh;    // the tax rows
    core::money sum_amount_f;  // sum_amount + sum_arzesh + sum_sayer
};

// Which rules the totals follow. The invoice's entry screen taxes an item with a rate of its own
// (`arzesh_number`) at that rate (class −rate, out of the invoice's base) and lowers the base by
// the open discounts (`takhfif` 1). The return's entry screen takes no item's own rate: an item
// that bears the tax is in the base (class 1), and the open discounts lower it. The review of a
// stored invoice or return takes neither: the base is the amount of every item that bears the tax.
enum class kharid_totals_for { entry, returns, review };

// Classifies every line for value-added tax (`sample2`), recomputes the open additions and
// deductions (percentages of the items total, the tax on its base, deductions held negative) and
// returns the totals. The invoice's `sum_amount` and `sum_amount_f` take the figures.
kharid_totals compute_kharid_totals(kharid_invoice& inv, const kharid_facts& facts,
                                    kharid_totals_for of = kharid_totals_for::entry);

// The amount of an additions row to six decimals: its unrounded share where it keeps one, else
// its whole amount.
core::quantity exact_amount(const sales::sale_invoice_addition& a);
// Gives the row the amount `q` unrounded and, in `amount`, rounded half to even.
void set_exact_amount(sales::sale_invoice_addition& a, core::quantity q);
// items_total × r ÷ 100, exact to the millionth of a rial.
core::quantity percentage_share(core::money items_total, core::rate r);

// The totals of a received pro-forma, which knows no tax rows and no spreading: every line adds
// its amount and quantity; every additions row with an amount is brought up to date (a
// percentage row takes its percentage of the items total unrounded, negative unless it is an
// addition; a row with neither percentage nor fixed amount keeps an addition as typed and holds a
// deduction negative; a fixed row keeps its amount) and then adds it to the net, a row whose name
// was typed (no kind) counting as a deduction. A row whose amount is 0 is never recomputed.
// `sum_sayer` is the net and `sum_amount_f` the items total plus the net, each rounded once to
// whole rials (a half away from zero, as the totals show them); `sum_arzesh` 0.
kharid_totals compute_pish_totals(kharid_invoice& inv);

// The totals of a received pro-forma as it was stored: its lines' amounts and quantities and the
// additions' amounts as they stand, none brought up to date.
kharid_totals stored_pish_totals(const kharid_invoice& inv);

// The amount proposed when a kind is picked in the additions grid, with s = +1 for an addition
// and -1 for a deduction: s × its percentage of `items_total` (the items total shown), halves to
// the even neighbour; then s × its fixed amount, which replaces a percentage. A kind with neither
// leaves the row's amount as it was.
void propose_addition_amount(sales::sale_invoice_addition& row, core::money items_total);
// The same on the received pro-forma, whose percentage share is kept unrounded (`exact`).
void propose_pish_addition_amount(sales::sale_invoice_addition& row, core::money items_total);

// A quantity total as the purchase screens show it ("###,##0.0#"): grouped, one or two decimals
// ("5.0", "2.25", "1,250.5").
QString kharid_quantity_total(core::quantity q);

// What spreading the open additions did.
enum class spread_result {
    spread,          // the lines' amounts and fees changed; the spread rows are marked
    nothing_open,    // no open addition other than the tax: nothing changed
    no_items_total,  // the items total is 0: there is nothing to spread over, nothing changed
};

// Spreads the open additions and deductions other than the tax over the lines' amounts and fees
// in proportion to the amounts, marks every non-tax row as spread (`tik` -1) and recomputes the
// totals. `shown_sum_amount` is the items total the screen shows. A line with an amount but no
// quantity keeps its fee and takes the whole part of its new amount.
spread_result spread_open_additions(kharid_invoice& inv, const kharid_facts& facts, core::money shown_sum_amount,
                                    kharid_totals_for of = kharid_totals_for::entry);

// The cells of a line that the cell rule reads and writes, as the grid holds them.
struct kharid_cells {
    QString part, quantity, carton, fee, amount;
};
// The grid columns the cell rule reacts to.
enum kharid_cell_column { cell_quantity = 2, cell_carton = 3, cell_fee = 4, cell_amount = 5 };

// After the clerk changed column `column` of a line: the quantity is rewritten with at most two
// decimals and the dependent cells follow (amount = quantity × fee, quantity = cartons × units per
// carton, fee = amount ÷ quantity). `zarib1` gives the item's units per carton (nothing when the
// item is unknown).
void after_kharid_cell(kharid_cells& cells, int column,
                       const std::function<std::optional<core::quantity>(const QString& part)>& zarib1);
// A received pro-forma's line takes the price (rials) of the item chosen for it: with a price the
// fee is that price and the amount quantity × fee, whole rials with halves to even and no upper
// limit; without one (0) the fee and the amount are emptied.
void take_item_price(kharid_cells& cells, qint64 price);

// The levy and tax percentages of the invoice: those of the kind of the first additions row that
// is the value-added tax; both 0 when there is none, or when its kind is not in the list.
struct kharid_rates {
    core::rate zarib24;  // levy
    core::rate zarib36;  // tax
};
kharid_rates invoice_rates(const kharid_invoice& inv, const kharid_facts& facts);

// Everything the save writes, from the invoice on the screen: the header's written values and
// sums, the lines with an item (rounded, with their levy and tax), the additions with a name and
// an amount. `stored_final` is whether the save stores it final.
kharid_invoice written_kharid_invoice(const kharid_invoice& screen, bool stored_final, const QString& user_name,
                                      kharid_rates rates);

// The unit serial rows of the lines (`sale_book_serial`), from each line's lists: one row per
// entry of its `serial_in`, numbered from 1, with the line's position counted from 0.
std::vector<sales::sale_invoice_serial> unit_serial_rows(const std::vector<kharid_line>& lines);
// The lists of one line from its stored unit serial rows (in their order).
sales::serial_lists serial_lists_of(const std::vector<sales::sale_invoice_serial>& rows);

// The serial sheet's rows packed into a line's lists: serials and remark trimmed, one blank for
// an empty one; dates as typed, the empty date for a blank one; a ";" typed in a value becomes a
// blank (it would split the unit when the lists are read again). Each unit is stored as its own
// row, so the lists have no length limit; a value longer than its stored column (serials 20
// characters, dates 10, remark 50) refuses the whole sheet, naming the row, before anything is
// written into the line. With `counts` (the return's sheet) the units' counts make the sixth
// list, trimmed, one blank for an empty one, at most 12 characters each; they live only in the
// lines grid.
struct packed_serials {
    std::optional<sales::serial_lists> lists;  // nullopt: refused
    QString message;                           // why it was refused
    int row = -1;                              // the refused row, from 0
};
packed_serials pack_kharid_serial_rows(const std::vector<sales::serial_row>& rows, bool counts = false);

// A decimal rounded to `decimals` places with halves away from zero.
core::quantity rounded(core::quantity q, int decimals);

}  // namespace purchase

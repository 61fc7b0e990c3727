#pragma once

// The pro-forma's lines grid `SSDBGrid1` and additions grid `SSDBGrid3` as the entry screen and
// the review screen both hold them: their columns, the moves between the grids and the
// pro-forma record, the arithmetic of a changed line and the totals worked out by the invoice's
// rules (company discounts re-read, value-added tax, additions and deductions), written back
// into the grids.

#include <QString>
#include <functional>
#include <vector>

#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_rules.h"
#include "library/sale_price_queries.h"
#include "sales/sale_sanad_line_rules.h"

struct session_state;
class QWidget;

namespace widgets {
class data_grid;
struct grid_column;
}  // namespace widgets

template <class L>
class line_description;

namespace sales {

struct sale_settings;
struct sale_setup;

// The lines grid `SSDBGrid1` column by column, in its fixed order: caption, width, number format,
// how a line shows in the cell and how the cell is read back (a number cell that holds no number
// is refused), and the hidden cells the totals write. The grid's columns, the shown rows and the
// lines read for the totals and the save all come from it.
const line_description<sale_invoice_line>& proforma_lines();
// The lines grid's 25 columns, the captions of `dish` and `dish_serial` from the stock settings.
std::vector<widgets::grid_column> proforma_line_columns(const QString& dish_name, const QString& dish_name2);
std::vector<widgets::grid_column> proforma_addition_columns();

// Shows and hides the optional columns as the sales settings say (16 columns of the review
// grid: only those it has); `entry` also locks fee and amount under `fee_edit_pish` (the review
// locks only the fee).
void apply_proforma_line_settings(widgets::data_grid* g, const sale_settings& s, bool entry);

// The term labels `mtakmil1`..`mtakmil6`, the agent labels `mtakmil7`..`mtakmil10` and the search
// tab's agent labels `mtakmil71`..`mtakmil101` of `screen` take the company's captions; a blank
// caption leaves the label empty.
void apply_proforma_captions(QWidget* screen, const sale_setup& s);

void show_proforma_lines(widgets::data_grid* g, const sale_invoice& inv);
// Adds the lines of another pro-forma after the grid's rows, each with its item, amounts,
// discounts, centre, project, expiry, currency, contract, characteristics and remark only, and
// sets `sum_quantity` and `sum_amount` of `screen` from the lines added.
void copy_proforma_lines(widgets::data_grid* g, const sale_invoice& from, QWidget* screen);

// The lines with an item (with `every_row`: every row, also one with no item), `radif` their row
// number counting from 1.
void read_proforma_lines(const widgets::data_grid* g, sale_invoice& inv, bool every_row = false);

void put_proforma_addition(widgets::data_grid* g, int row, const sale_invoice_addition& a);
void show_proforma_additions(widgets::data_grid* g, const sale_invoice& inv, bool blank_row);
void read_proforma_additions(const widgets::data_grid* g, sale_invoice& inv);

// What the price look-up of a line reads from the header.
struct proforma_header_keys {
    QString agent, customer, date;
};
line_context proforma_line_context(session_state& s, std::function<proforma_header_keys()> header, bool fee_locked);

// The look-up keys of the line in `row` with the header's agent, buyer and date.
sale_line_query proforma_row_query(const proforma_header_keys& header, const widgets::data_grid* g, int row);

// The lines grid takes only number characters in `quantity`, `fee` and `amount`, and the percent
// sign besides in the two discount columns.
void filter_line_keys(widgets::data_grid* g);

// After the user changed `column` of `row`: the line's dependent cells (entry grid arithmetic).
void recalc_proforma_line(widgets::data_grid* g, int row, const QString& column, const line_context& ctx);

// The current cell moved into `column` of `row`: the fee cell of a line whose fee is 0 or
// locked takes the announced price (a price of 0 leaves it empty) and the amount follows; the
// company-discount cell, while shown, takes the announced discount, whatever it held.
void enter_proforma_cell(session_state& s, widgets::data_grid* g, int row, const QString& column,
                         const proforma_header_keys& header, const line_context& ctx);

// The totals of the pro-forma in the grids with `header` (buyer, agent, date): every line's
// company discount re-read from the announcements, the tax marks, the additions' amounts and the
// lines' share of discount-type deductions, written back into the grids. A review of a stored
// pro-forma works them out with the review's rule (`of`), as the invoice review does.
// With `every_row` the lines are every row of the grid, one with no item too (the review's sums).
invoice_totals rework_proforma_totals(session_state& s, sale_invoice header, widgets::data_grid* lines,
                                      widgets::data_grid* additions, qint64 rounding, totals_for of,
                                      bool every_row = false);

// Writes the totals into the labels `sum_quantity`, `sum_amount`, `sum_takhfif_s`,
// `sum_takhfif`, `sum_sayer` and `sum_final` found under `screen`.
void show_proforma_totals(QWidget* screen, const invoice_totals& t, const sale_invoice& worked);
// The totals of an invoice or pro-forma under `screen`: the quantity "###,##0.0#", the amounts
// "###,###" (nothing for zero); `sum_sayer` and `sum_final` blue above zero, red otherwise.
void show_invoice_totals(QWidget* screen, const invoice_totals& t);

}  // namespace sales

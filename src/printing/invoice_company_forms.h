#pragma once

#include "printing/invoice_layouts.h"
#include "printing/invoice_official_forms.h"

// Fixed-slot invoice sheets made for client firms: forms 32, 33, 36 and 37 (with its two
// continuation pages), the form-35 overlay for pre-printed stationery, form 40 (with its two
// continuation pages) and the three sheets of the form-44 chooser (ten, five and fifteen lines).
namespace printing {

// The unit price a slot derives from a line: `amount` / quantity to two places, halves to the
// even neighbour, printed "###,###". A quantity of 0 leaves the cell empty.
QString derived_unit_price(qint64 amount, core::quantity quantity);

// The quantity as the form-44 sheets print it: a whole quantity by its digits alone (a bare
// point after them reads as a fraction on a right-to-left sheet), a fraction up to two places
// with no zero before the point (.5), zero nothing.
QString pointed_quantity(core::quantity quantity);

// The value-added-tax row of the additions: the first named addition marked as such, with its
// rate (rate units) and its basis (2: the amount before deductions, else the net); zero when none.
struct vat_row {
    qint64 rate_units = 0;
    qint64 basis = 0;
};
vat_row first_vat_row(const sales::sale_invoice& inv);
// A line's tax at that rate on its amount or its net (the amount less its discounts and its share
// of the invoice-level discounts), rounded down (or to the nearest, halves to the even neighbour);
// none for an item outside the tax or unknown.
qint64 line_tax_at(const sales::sale_invoice_line& l, const vat_row& vat, invoice_print_queries& q,
                   bool half_even = false);

// The sheets of up to fifteen slots: slot k's cells as put_official_slot names them, but the
// amount-before-discount cell of slots 11 to 15 is `amount110` … `amount150` (`amount11` is slot
// 1's net cell).
QString wide_amount_cell(int k);
void put_wide_slot(report::report_run& r, int k, const official_slot& c);
// Empties a slot; its tax cell keeps the layout's own blank.
void blank_wide_slot(report::report_run& r, int k);
// The five totals as sums of the printed cells of slots 1 to `slot_count`.
void wide_printed_sums(report::report_run& r, int slot_count);
// The buyer block; `msabat2` shows the registration number, or the national identifier when it
// has none, or both joined by " / ".
enum class buyer_ids { sabat, sabat_else_shenaseh, both };
void fill_wide_buyer(report::report_run& r, const invoice_print_job& job, buyer_ids ids);

// The notes of the document in the text box `TextBox1` laid over the notes cell `attach1`,
// centred, after a zero-width non-joiner.
void lay_notes_box(report::report_run& r, const invoice_print_job& job);

void register_company_forms();

}  // namespace printing

#pragma once

#include "printing/invoice_layouts.h"

// Fixed-slot invoice sheets made for client firms: forms 32, 33, 36 and 37 (with its two
// continuation pages), the form-35 overlay for pre-printed stationery, form 40 (with its two
// continuation pages) and the three sheets of the form-44 chooser (ten, five and fifteen lines).
namespace printing {

// The unit price a slot derives from a line: `amount` / quantity to two places, halves to the
// even neighbour, printed "###,###". A quantity of 0 leaves the cell empty.
QString derived_unit_price(qint64 amount, core::quantity quantity);

// The quantity as "###,###.##" prints it on the form-44 sheets: a whole quantity keeps a bare
// point after its digits ("3."), a fraction up to two places, zero nothing.
QString pointed_quantity(core::quantity quantity);

void register_company_forms();

}  // namespace printing

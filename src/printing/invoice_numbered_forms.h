#pragma once

#include "printing/invoice_layouts.h"

// The fixed-slot invoice forms 5 to 20 and the medical and multi-page forms 28 to 31 and 61:
// every control stands in the page header and the start procedure writes them all from the
// invoice, the company row and the person, item and additions rows.
namespace printing {

// Whole rials of a line total less its prepayment, as forms 5, 8 and 10 print the balance.
qint64 balance_after_prepayment(qint64 payable, qint64 prepayment);

// A unit price worked out as amount / quantity, printed whole; empty for a zero quantity.
QString unit_price_of(qint64 amount, core::quantity quantity);

void register_numbered_forms();

}  // namespace printing

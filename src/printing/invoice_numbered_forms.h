#pragma once

#include "printing/invoice_layouts.h"

// The fixed-slot invoice forms 5 to 20 and the medical and multi-page forms 28 to 31 and 61:
// every control stands in the page header and the start procedure writes them all from the
// invoice, the company row and the person, item and additions rows.
namespace printing {

// A unit price worked out as amount / quantity to two places, printed whole; empty for a zero
// quantity, which has no unit price.
QString unit_price_of(qint64 amount, core::quantity quantity);

void register_numbered_forms();

}  // namespace printing

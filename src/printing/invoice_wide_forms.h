#pragma once

#include "printing/invoice_layouts.h"

// List-style invoice layouts with their own header blocks and columns (form 41 and its kin).
namespace printing {

// The discount percentage of a line: 100 × discounts / amount in whole numbers, halves to the
// even neighbour; empty for a zero amount.
QString discount_percent(qint64 amount, qint64 discounts);

void register_wide_forms();

}  // namespace printing

#pragma once

#include "printing/invoice_layouts.h"

// The list-style pro-forma layouts beyond form 1: formats 2 to 5 (the buyer from the person
// master, the total in words), 6 (the additions inside the totals column), 7 with its shipping
// order (8), 12, 20 and 27 (seller and buyer blocks, line discounts, the final sum in words).
// They run on the invoice layouts' machinery and share form 1's steps.
namespace printing {

// The buyer's name, address and telephones from the person master: `MPERSON`, `maddress`,
// `meconomy`, `mtel` (first telephone) and `mfax` (second telephone).
void fill_proforma_buyer(report::report_run& r, const invoice_print_job& job);

void register_proforma_list_forms();

}  // namespace printing

#pragma once

#include "printing/invoice_layouts.h"

// The fixed-slot pro-forma sheets: the official pages of five, ten and fifteen lines (formats 13
// and 22) and the client pages of five lines (formats 14 and 22). Each line's tax is worked out
// at the rate of the pro-forma's tax row.
namespace printing {

void register_proforma_official_forms();

}  // namespace printing

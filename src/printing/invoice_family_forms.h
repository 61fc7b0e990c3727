#pragma once

#include "printing/invoice_layouts.h"

// The form-54 family: the official invoice of ten lines a page with the item's barcode (form 54)
// or its international code (form 55) in the item-code column, each with two continuation
// pages. The form-56 family: one page of ten lines, captioned (form 56), its data alone at the
// same places (form 57), and its data for pre-printed stationery without the buyer (form 58).
namespace printing {

void register_family_forms();

}  // namespace printing

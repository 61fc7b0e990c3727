#pragma once

#include "printing/invoice_layouts.h"

// The form-54 family: the official invoice of ten lines a page with the item's barcode (form 54)
// or its international code (form 55) in the item-code column, each with two continuation
// pages. The form-56 family: one page of ten lines, captioned (form 56), its data alone at the
// same places (form 57), and its data for pre-printed stationery without the buyer (form 58).
// The form-59 family: the same three of seven lines with expiry dates and international codes
// (forms 62, 63 and 64). Forms 42, 65 (form 53's first answer, with barcodes) and 52 (form 57's first answer, with
// batches and production dates): the invoice's data laid over pre-printed stationery, nine lines.
// The three pages of form 45 (47, 48 and 49) and the unofficial page of form 53 (53, with
// barcodes): the sales agent, the warehouse and each line's production number.
namespace printing {

void register_family_forms();

}  // namespace printing

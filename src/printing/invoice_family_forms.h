#pragma once

#include "printing/invoice_layouts.h"

// The form-54 family: the official invoice of ten lines a page with the item's barcode (form 54)
// or its international code (form 55) in the item-code column, each with two continuation
// pages.
namespace printing {

void register_family_forms();

}  // namespace printing

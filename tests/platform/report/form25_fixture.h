#pragma once

#include "platform/report/report_layout.h"

// A fixed-slot official invoice page (form 25) transcribed from its control table: header,
// seller and buyer blocks, a line table of ten slots, totals, payment terms, description and
// signatures, all in the page header of a landscape A4 page.
report::layout form25_layout();

#pragma once

#include "library/session_state.h"
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

// The printed item list `STOCK_PART1_REP`: the rows of the item screen's search result, in the
// order and with the filter they have, one line per item with a running row number.
namespace masterdata {

// The built-in design of the layout: the layout file stock_part1_rep.rpx of the printed layouts
// (src/printing/layouts), compiled in as a resource.
report::layout stock_part1_rep_layout();

struct printed_list {
    report::report_document document;
    QString message;  // Persian notice when the user's edited layout could not be read
};

// Renders the list: the company's report lines, the print time (unless the settings hide it),
// the logo, the fiscal year, the remark and the rows. A user's copy `stock_part1_rep.rpx` in the
// print-layout folder replaces the built-in design; without one, the built-in design is written
// there.
printed_list print_stock_part_list(const db::row_set& rows, const session_state& s, const QString& remark);

}  // namespace masterdata

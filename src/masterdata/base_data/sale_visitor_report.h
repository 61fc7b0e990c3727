#pragma once

#include "library/session_state.h"
#include "platform/db/row_set.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"

// The printed list of sales visitors `SALE_VISITOR_REP`: the visitors list as last loaded or
// saved, one line per person with a running row number, the code and the name.
namespace masterdata::base_data {

// The built-in design: the layout file sale_visitor_rep.rpx of the printed layouts
// (src/printing/layouts), compiled in as a resource.
report::layout sale_visitor_rep_layout();

struct printed_visitors {
    report::report_document document;
    QString message;  // Persian notice when the user's edited layout could not be read
};

// `rows` has the columns `person` and `NAME`. A user's copy `sale_visitor_rep.rpx` in the
// print-layout folder replaces the built-in design; without one, the built-in design is written
// there.
printed_visitors print_sale_visitor_list(const db::row_set& rows, const session_state& s);

}  // namespace masterdata::base_data

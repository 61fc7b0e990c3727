#pragma once

#include "reports/report_description.h"
#include "reports/turnover_query.h"

// The report screens said as descriptions, each in its own file beside its query; the report
// registration makes them known.
namespace reports {

// `sale_part_unit` and `kharid_part_unit`.
report_description part_unit_report(report_side side);
// `kharid_moghayer`.
report_description request_control_report();
// `sale_turn_tabag`, `kharid_turn_tabag` (key tabag) and `sale_turn_group`, `kharid_turn_group` (band).
report_description turn_group_report(report_side side, turn_key key);

}  // namespace reports

#pragma once

#include "reports/report_description.h"

// The reports of src/reports/described: each folder there is one report, or one family of reports
// on one design, and holds everything it needs: its description and query (or, where the
// described frame does not fit the screen, the screen's own code), its printed layouts, its book
// description and its tests. The build takes every folder as it stands, so adding a report is
// adding a folder.
//
// A folder's file says, outside any namespace, what the folder registers:
//
//   ZAVLIN_DESCRIBED(part_unit) {
//       for (reports::report_side side : {reports::report_side::sale, reports::report_side::kharid})
//           reports::register_report(reports::part_unit_report(side));
//   }
//
// with the folder's own name; the build writes the list that calls every folder's registration.
#define ZAVLIN_DESCRIBED(folder)   \
    namespace reports::described { \
    void add_##folder();           \
    }                              \
    void reports::described::add_##folder()

namespace reports {

// Registers the reports of every folder, in the order of the folders' names.
void register_described_reports();

}  // namespace reports

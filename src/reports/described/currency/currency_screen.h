#pragma once

#include "reports/currency_query.h"
#include "reports/described_report.h"

namespace reports {

// The currency breakdown screens, one design over a key: `sale_part_dollar`, `kharid_part_dollar`
// (item), `sale_center_dollar` (the document's centre), `kharid_center_dollar` (the line's
// centre), `kharid_projeh_dollar` (the line's project), `sale_person_dollar` and
// `kharid_person_dollar` (buyer, supplier). Each sums the period's currency and rial amounts per
// key and currency kind, with the two totals under the grid; it opens without a run.
class currency_screen : public described_report {
    Q_OBJECT
public:
    currency_screen(session_state& s, currency_key key, report_side side, QWidget* parent = nullptr);

    static report_description description(currency_key key, report_side side);
    static QString screen_name(currency_key key, report_side side);
    // The printed layout of the screen; empty for those without one.
    static QString layout_name(currency_key key, report_side side);
};

}  // namespace reports

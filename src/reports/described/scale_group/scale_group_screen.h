#pragma once

#include "reports/described_report.h"

namespace reports {

// The sales of a period compared side by side: by an attribute of the buyer (`sale_scale_city`,
// with the items sold to the buyers of the current value in a second grid) or by sales centre
// (`sale_scale_center`); each group's goods total and final total.
class scale_group_screen : public described_report {
    Q_OBJECT
public:
    scale_group_screen(session_state& s, bool by_centre, QWidget* parent = nullptr);
    static report_description description(bool by_centre);

    // Fills the item grid for the current row of the grouped grid (nothing without a row).
    void show_items();

private:
    bool by_centre_;
    QString run_caption_;  // the attribute of the last run
};

}  // namespace reports

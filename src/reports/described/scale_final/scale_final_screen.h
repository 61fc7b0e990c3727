#pragma once

#include "reports/described_report.h"

namespace reports {

// `sale_scale_final` and `kharid_scale_final`: the company's totals for each of the twelve months,
// of the current fiscal year alone or of every fiscal year found on the server side by side, month
// by month. The other years are read from their own databases, opened read-only for the run; a
// year that cannot be read is named in a notice and the others are shown.
class scale_final_screen : public described_report {
    Q_OBJECT
public:
    scale_final_screen(session_state& s, report_side side, QWidget* parent = nullptr);
    static report_description description(report_side side);

    // The fiscal years of the list beside the ticks, in name order.
    QStringList years() const;
    void set_years(const QStringList& years);
};

}  // namespace reports

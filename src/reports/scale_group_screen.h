#pragma once

#include <memory>

#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;

namespace reports {

// The sales of a period compared side by side: by an attribute of the buyer (`sale_scale_city`,
// with the items sold to the buyers of the current value in a second grid) or by sales centre
// (`sale_scale_center`); each group's goods total and final total.
class scale_group_screen : public report_frame {
    Q_OBJECT
public:
    scale_group_screen(session_state& s, bool by_centre, QWidget* parent = nullptr);

    // Fills the item grid for the current row of the grouped grid (nothing without a row).
    void show_items();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    bool by_centre_;
    QComboBox* attribute_ = nullptr;
    QCheckBox* returns_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QString run_caption_;  // the attribute of the last run
};

}  // namespace reports

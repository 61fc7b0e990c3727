#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/turnover_query.h"

class QCheckBox;
class QComboBox;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The periodic turnover by item class (`sale_turn_tabag`, `kharid_turn_tabag`) and by item group
// (`sale_turn_group`, `kharid_turn_group`): before the period, within it, returned and net, in
// quantity and amount, one row per class or group, with the eight totals under the grid.
class turn_group_screen : public report_frame {
    Q_OBJECT
public:
    turn_group_screen(session_state& s, report_side side, turn_key key, QWidget* parent = nullptr);

    turn_filters filters() const;
    const turn_result* result() const { return result_.get(); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_result(std::shared_ptr<turn_result> r);
    bool sale() const { return side_ == report_side::sale; }

    report_side side_;
    turn_key key_;
    lookup_lists lists_;
    widgets::lookup_combo* stock_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QCheckBox* takhfif_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    std::shared_ptr<turn_result> result_;
};

}  // namespace reports

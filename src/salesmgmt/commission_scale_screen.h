#pragma once

#include "reports/report_frame.h"
#include "salesmgmt/commission_report_queries.h"

namespace report {
struct report_document;
}

namespace widgets {
class jalali_date_edit;
}

namespace salesmgmt {

// `sale_porsant_scale_center`, `sale_porsant_person_scale` and `sale_porsant_person_collection`:
// the commission and the sales of a period side by side, one row per sales centre, per sales
// agent or per sales manager, with the two grand totals under the grid.
class commission_scale_screen : public reports::report_frame {
    Q_OBJECT
public:
    enum class kind { center, agent, manager };
    commission_scale_screen(session_state& s, kind k, QWidget* parent = nullptr);

    commission_period period() const;
    kind scale_kind() const { return kind_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    kind kind_;
    int date_report_ = 1;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
};

report::report_document commission_scale_document(commission_scale_screen& screen, QString* message = nullptr);

void register_commission_scale_screens();

}  // namespace salesmgmt

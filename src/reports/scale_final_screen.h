#pragma once

#include <memory>

#include "reports/comparison_query.h"
#include "reports/report_frame.h"

class QCheckBox;

namespace reports {

// `sale_scale_final` and `kharid_scale_final`: the company's totals for each of the twelve months,
// of the current fiscal year alone or of every fiscal year found on the server side by side, month
// by month. The other years are read from their own databases, opened read-only for the run; a
// year that cannot be read is named in a notice and the others are shown.
class scale_final_screen : public report_frame {
    Q_OBJECT
public:
    scale_final_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    QStringList years() const;
    void set_years(const QStringList& years);
    const year_comparison* result() const { return result_.get(); }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_result(std::shared_ptr<year_comparison> r, bool current_only);
    bool sale() const { return side_ == report_side::sale; }

    report_side side_;
    QCheckBox *only_year_ = nullptr, *last_year_ = nullptr, *returns_ = nullptr;
    std::shared_ptr<year_comparison> result_;
};

}  // namespace reports

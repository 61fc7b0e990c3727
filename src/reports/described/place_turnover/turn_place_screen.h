#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/turnover_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The periodic turnover of the invoices by warehouse (`sale_turn_stock`, `kharid_turn_stock`),
// by person (`sale_turn_person`, `kharid_turn_person`) and by sales centre (`sale_turn_center`):
// before the period, within it and up to its end, in quantity and amount, one row per key. The
// sales screens add each key's additions and deductions (deductions shown as positive figures)
// and the totals under the grid; the person screens filter the shown rows by the person's index
// letter, and the purchase one opens the person of the current row.
class turn_place_screen : public report_frame {
    Q_OBJECT
public:
    turn_place_screen(session_state& s, report_side side, turn_key key, QWidget* parent = nullptr);

    turn_filters filters() const;
    const place_result* result() const { return result_.get(); }
    // The grid the result shows in (grid 2 on the purchase warehouse screen).
    int result_grid() const { return side_ == report_side::kharid && key_ == turn_key::stock ? 2 : 1; }
    // Shows the result's rows filed under `letter` ("همه": all); the totals stay those of the run.
    void filter_letter(const QString& letter);
    // m_person: opens the person of the current row when the user holds the right to its screen.
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_result(std::shared_ptr<place_result> r);
    bool sale() const { return side_ == report_side::sale; }
    QString code_of(widgets::lookup_combo* p, const QString& name) const;

    report_side side_;
    turn_key key_;
    lookup_lists lists_;
    widgets::lookup_combo* stock_ = nullptr;
    widgets::lookup_combo* mix_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QCheckBox* only_agent_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    std::shared_ptr<place_result> result_;
};

}  // namespace reports

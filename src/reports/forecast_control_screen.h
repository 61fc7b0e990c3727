#pragma once

#include "library/lookup_catalogue.h"
#include "reports/purchase_forecast.h"
#include "reports/report_frame.h"

class QComboBox;
class QLineEdit;

namespace reports {

// The purchase control `kharid_bojeh_part`: for every item of the purchase forecast, the forecast
// quantity and amount, what final purchase invoices bought up to a date, and what remains; an
// item bought beyond its forecast shows its remainder in red.
class forecast_control_screen : public report_frame {
    Q_OBJECT
public:
    explicit forecast_control_screen(session_state& s, QWidget* parent = nullptr);

    forecast_control_filters filters() const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    widgets::jalali_date_edit* date_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    widgets::lookup_combo *center_ = nullptr, *projeh_ = nullptr;
    lookup_lists lists_;
};

void register_forecast_control_screens();

}  // namespace reports

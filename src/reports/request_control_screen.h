#pragma once

#include "reports/purchase_forecast.h"
#include "reports/report_frame.h"

class QComboBox;

namespace reports {

// `kharid_moghayer`: the approved purchase requests whose items were bought in another quantity
// than approved, the approved and bought quantities side by side; a row bought beyond its
// approval is red. `m_request` opens the request's approval screen.
class request_control_screen : public report_frame {
    Q_OBJECT
public:
    explicit request_control_screen(session_state& s, QWidget* parent = nullptr);

    request_control_filters filters() const;
    // Refills the requesting units from the coded list, keeping the typed text.
    void refill_units();
    // Opens the approval of the current row's request; false when nothing opened.
    bool open_request();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QComboBox *person_ = nullptr, *vahead_ = nullptr;
};

void register_request_control_screen();

}  // namespace reports

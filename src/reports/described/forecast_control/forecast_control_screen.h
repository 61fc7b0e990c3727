#pragma once

#include "library/lookup_catalogue.h"
#include "reports/purchase_forecast.h"
#include "reports/described_report.h"
#include "reports/report_frame.h"

class QComboBox;
class QLineEdit;

namespace reports {

// The purchase control `kharid_bojeh_part`: for every item of the purchase forecast, the forecast
// quantity and amount, what final purchase invoices bought up to a date, and what remains; an
// item bought beyond its forecast shows its remainder in red.
class forecast_control_screen : public described_report {
    Q_OBJECT
public:
    explicit forecast_control_screen(session_state& s, QWidget* parent = nullptr);

    static report_description description();
};

// The purchase-fee control `kharid_bojeh_scale`: for every forecast item and forecast fee, the
// average fee paid on the year's final purchase invoices month by month; it calculates at opening.
class forecast_fee_screen : public described_report {
    Q_OBJECT
public:
    explicit forecast_fee_screen(session_state& s, QWidget* parent = nullptr);

    static report_description description();
    // SSCommand3: the item master on the current row's item.
    QString open_item();
    // A double-click on the list names the current row's item, twice: as the grid shows it and
    // as the listed row holds it.
    void name_item();
};

}  // namespace reports

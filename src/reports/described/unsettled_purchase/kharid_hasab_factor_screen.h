#pragma once

#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "reports/described_report.h"

namespace reports {

// The unsettled purchase invoices `kharid_hasab_factor`: up to a date, the final purchase invoices
// that still have a remaining amount and are not marked settled (or, ticked, the settled ones),
// with their totals, deductions, returns, receipts, payments and the remaining amount, for one
// supplier or agent or all, filtered by the supplier's first letter.
//
// Its twin `kharid_hasab_return` lists the purchase returns the same way: the returned amount,
// what was received and paid against each return and what remains, optionally only the returns
// of earlier years' purchases.
class kharid_hasab_factor_screen : public described_report {
    Q_OBJECT
public:
    explicit kharid_hasab_factor_screen(session_state& s, bool returns = false, QWidget* parent = nullptr);

    // The next year's database the run reads besides this one's, set as each run starts.
    using next_year = std::shared_ptr<std::optional<db::connection_params>>;
    static report_description description(bool returns, next_year next = {});
    // Opens the person of grid 1's current row on its own screen; the screen's name, or empty.
    QString open_person();

protected:
    calc_job prepare_calc() override;

private:
    kharid_hasab_factor_screen(session_state& s, bool returns, next_year next, QWidget* parent);

    bool returns_ = false;
    next_year next_;
};

}  // namespace reports

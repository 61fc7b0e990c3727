#pragma once

#include "reports/settlement_frame.h"
#include "reports/supplier_account_query.h"

namespace reports {

// The settlement of purchase invoices `kharid_hasab_money_ok` on the settlement frame: the final
// purchase invoices of the suppliers.
class kharid_hasab_money_ok_screen : public settlement_frame {
    Q_OBJECT
public:
    explicit kharid_hasab_money_ok_screen(session_state& s, QWidget* parent = nullptr);

    settlement_filters filters() const;
    // The rows the printed list shows (work_rows()): serial, factor, date, stock, person (the
    // supplier's name), person_sale, center, amount, check_number (the remaining amount), ok (the
    // mark read), mok ("بله" for a settled one).

protected:
    calc_job calculation(std::optional<db::connection_params> next_year) override;
    std::vector<qint64> write_marks(db::connection& c, int company, db::connection* next_year) override;

private:
    settlement_filters calculated_;  // the filters of the last calculation
};

}  // namespace reports

#pragma once

#include <optional>

#include "accounting/receivables_query.h"
#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;

namespace accounting {

// `sale_sanad_hasab`: the final sales invoices of a period with their voucher and issue slip, to
// find those not yet posted or issued, or whose printed number repeats; `kharid_sanad_hasab`
// (`purchase`): the same list of the final purchase invoices with their warehouse receipt.
class sale_sanad_hasab : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_sanad_hasab(session_state& s, QWidget* parent = nullptr, bool purchase = false);

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    // The list shows its first rows with the count of all; the others are read as the grid asks.
    void read_more(int rows);
    void offer_rest();

    bool purchase_ = false;
    std::optional<posting_control_filter> shown_;  // the filters of the list shown
    db::row_set last_;                             // its last row read, which marks the place
    qint64 read_ = 0, count_ = 0;
    widgets::jalali_date_edit* date1_ = nullptr;
    widgets::jalali_date_edit* date2_ = nullptr;
    QCheckBox *sanad_ok_ = nullptr, *sanad_not_ok_ = nullptr, *haval_ok_ = nullptr, *haval_not_ok_ = nullptr,
              *repeated_ = nullptr;
};

}  // namespace accounting

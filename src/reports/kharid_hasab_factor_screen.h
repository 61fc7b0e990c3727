#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/supplier_account_query.h"

class QCheckBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The unsettled purchase invoices `kharid_hasab_factor`: up to a date, the final purchase invoices
// that still have a remaining amount and are not marked settled (or, ticked, the settled ones),
// with their totals, deductions, returns, receipts, payments and the remaining amount, for one
// supplier or agent or all, filtered by the supplier's first letter.
//
// Its twin `kharid_hasab_return` lists the purchase returns the same way: the returned amount,
// what was received and paid against each return and what remains, optionally only the returns
// of earlier years' purchases.
class kharid_hasab_factor_screen : public report_frame {
    Q_OBJECT
public:
    explicit kharid_hasab_factor_screen(session_state& s, bool returns = false, QWidget* parent = nullptr);

    const unsettled_result* result() const { return result_.get(); }
    void filter_letter(const QString& letter);
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo *person_ = nullptr, *agent_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    bool returns_ = false;
    QCheckBox *only_ok_ = nullptr, *with_sanad_ = nullptr, *new_year_ = nullptr, *old_year_ = nullptr;
    std::shared_ptr<unsettled_result> result_;
};

void register_unsettled_screens();

}  // namespace reports

#pragma once

#include <memory>

#include "reports/report_frame.h"
#include "reports/supplier_account_query.h"

class QCheckBox;

namespace reports {

// The creditors list `kharid_hasab_credit`: the suppliers' summary up to a date with the
// company's totals; the letter bar also hides the suppliers whose balance is zero, and the
// `sms_vijeh` switch makes the main window's SMS action send each supplier a reminder of its
// balance.
class kharid_hasab_credit_screen : public report_frame {
    Q_OBJECT
public:
    explicit kharid_hasab_credit_screen(session_state& s, QWidget* parent = nullptr);

    const supplier_summary* summary() const { return summary_.get(); }
    void filter_letter(const QString& letter);
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr, *sms_ = nullptr;
    std::shared_ptr<supplier_summary> summary_;
};

}  // namespace reports

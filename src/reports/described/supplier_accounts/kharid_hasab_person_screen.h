#pragma once

#include <memory>

#include "library/screen_registry.h"
#include "reports/report_frame.h"
#include "reports/supplier_account_query.h"

class QCheckBox;

namespace reports {

// The suppliers' accounts `kharid_hasab_person`: up to a date, every supplier with unsettled
// purchase invoices and its purchases, deductions, returns, receipts, payments and balance, with
// the company's totals; the chosen supplier's invoices, and the returns and the cash and cheque
// items of the chosen invoice on the tabs below it, from which the documents open.
class kharid_hasab_person_screen : public report_frame, public keyed_screen {
    Q_OBJECT
public:
    // `person`: the supplier the opener names, shown first.
    explicit kharid_hasab_person_screen(session_state& s, QWidget* parent = nullptr, const QString& person = {});

    const supplier_summary* summary() const { return summary_.get(); }
    void filter_letter(const QString& letter);
    // The lower lists of the current supplier and of its current invoice.
    void show_invoices();
    void show_invoice_details();
    QString open_invoice();
    QString open_treasury();
    QString open_person();
    // Another screen names a supplier while this one is open: the next calculation comes up on it.
    void show_key(const QVariant& person) override;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_summary(std::shared_ptr<supplier_summary> r);
    supplier_options options() const;
    std::unique_ptr<db::connection> next_year() const;

    widgets::jalali_date_edit* date_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr;
    std::shared_ptr<supplier_summary> summary_;
    bool with_next_year_ = false;
    QString handed_person_;
    bool handed_since_ = false;  // a supplier was named since the last calculation
};

}  // namespace reports

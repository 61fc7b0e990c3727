#pragma once

#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QComboBox;

namespace accounting {

// `sale_hasab_debit_dollar`: what each buyer owes in each foreign currency, from the currency
// lines of the unsettled sales invoices of the period and the currency received and paid on the
// buyer's treasury lines of that currency; a letter filter and the buyer's person screen.
// With `purchase` it is `kharid_hasab_credit_dollar`, the same list for the suppliers.
class currency_debtors_screen : public reports::report_frame {
    Q_OBJECT
public:
    explicit currency_debtors_screen(session_state& s, bool purchase = false, QWidget* parent = nullptr);

    void apply_letter();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_rows(const db::row_set& rows);

    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QComboBox* currency_ = nullptr;
    widgets::data_grid* letters_ = nullptr;
    db::row_set rows_;  // before the letter filter
    bool purchase_ = false;
};

void register_currency_debtors_screen();

}  // namespace accounting

#pragma once

#include "platform/db/row_set.h"
#include "reports/report_frame.h"

class QCheckBox;

namespace accounting {

// `sale_hasab_debit`: what each buyer owes. The sales tab lists the debtors from the sales and
// treasury documents up to `mdate1`; the accounting tab the buyers whose detail account has a
// ledger balance up to `mdate2` (`m_calc1`); the ledger tab the lines of the detail account of
// the accounting tab's current buyer, with a running balance that `calc_mandeh` recomputes in the
// order shown and `Label7` totals down to the current line.
class sale_hasab_debit : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_hasab_debit(session_state& s, QWidget* parent = nullptr);

    // The accounting tab's calculation and the ledger of its current buyer.
    void calculate_ledger_debtors();
    void build_ledger();
    void recompute_balance();
    void total_to_current();
    // The buyer of the current row of grid 1 or 2 in his person screen; the screen opened.
    QString open_person(int grid_number);
    // Applies the letter of the letter grid (3 or 4) to its debtors grid.
    void apply_letter(int letter_grid);

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}
    void showEvent(QShowEvent* e) override;

private:
    void show_debtors(const db::row_set& rows);
    void show_ledger_debtors(const db::row_set& rows);

    widgets::jalali_date_edit* date1_ = nullptr;
    widgets::jalali_date_edit* date2_ = nullptr;
    QCheckBox* with_sanad_ = nullptr;
    QCheckBox* new_year_ = nullptr;
    widgets::data_grid* letters1_ = nullptr;
    widgets::data_grid* letters2_ = nullptr;
    db::row_set debtors_, ledger_debtors_;  // the calculated rows, before the letter filters
    bool activated_ = false;
};

void register_receivables_screens();

}  // namespace accounting

#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/ras_factor_query.h"
#include "reports/report_frame.h"

class QCheckBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The due-date averages of the sales invoices `sale_ras_factor` and of the purchase invoices
// `kharid_ras_factor`: per invoice of the period the amount-weighted days to its settling
// receipts and payments ("راس فاکتور"), the legal deductions and the total, with the treasury
// lines of the current invoice on the second tab. The sales screen also sets the average
// against the invoice's agreed settlement date and can keep only settled invoices; both can add
// the next fiscal year's links.
class ras_factor_screen : public report_frame {
    Q_OBJECT
public:
    ras_factor_screen(session_state& s, report_side side, QWidget* parent = nullptr);

    ras_filters filters() const;
    const ras_result* result() const { return result_.get(); }
    void filter_letter(const QString& letter);
    // Fills the details of the current invoice; false when there is no invoice row.
    bool show_details();
    QString open_person();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void build();
    void show_result(std::shared_ptr<ras_result> r);
    // The invoices shown are the first rows of the calculation's; the others are made as the
    // grid asks for them.
    void read_more(int rows);
    void offer_rest();
    bool sale() const { return side_ == report_side::sale; }

    report_side side_;
    lookup_lists lists_;
    widgets::lookup_combo *person_ = nullptr, *agent_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QCheckBox *only_ok_ = nullptr, *new_year_ = nullptr;
    std::shared_ptr<ras_result> result_;
    int shown_rows_ = 0;  // the calculation's rows in the grid, while it shows them unfiltered
    bool lettered_ = false;  // the grid shows the rows of a letter
    bool with_next_year_ = false;  // the last run added the next year's links
};

}  // namespace reports

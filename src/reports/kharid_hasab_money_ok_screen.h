#pragma once

#include <memory>

#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/supplier_account_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace reports {

// The settlement of purchase invoices `kharid_hasab_money_ok`: the final purchase invoices up to a
// date with their totals and remaining amounts, each with its settlement mark, which the user
// ticks or unticks and saves. The save is refused when an invoice changed since the list was
// calculated.
class kharid_hasab_money_ok_screen : public report_frame {
    Q_OBJECT
public:
    explicit kharid_hasab_money_ok_screen(session_state& s, QWidget* parent = nullptr);

    settlement_filters filters() const;
    // m_update: writes the marks. Returns false when nothing was written.
    bool save();
    // SSCommand2: every row takes the current row's mark, after the question.
    void copy_mark();
    void set_mark(int row, bool settled);
    bool mark(int row) const;
    // Marks changed since the calculation or the last save: closing the screen asks first.
    bool has_unsaved_edits() const override;
    bool may_close_at_exit() override;
    // The rows the printed list shows, as the last calculation read them: serial, factor, date,
    // stock, person (the supplier's name), person_sale, center, amount, check_number (the
    // remaining amount), ok (the mark read), mok ("بله" for a settled one).
    const db::row_set& work_rows() const { return work_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_rows(std::shared_ptr<db::row_set> rows);
    std::unique_ptr<db::connection> next_year() const;

    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr, *serial1_ = nullptr, *serial2_ = nullptr;
    QComboBox *money_ok_ = nullptr, *sort_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr;
    std::shared_ptr<db::row_set> rows_;  // the last calculation, as read
    db::row_set work_;
    std::vector<bool> baseline_;  // the marks as calculated or last saved
    settlement_filters calculated_;      // the filters of the last calculation
    bool with_next_year_ = false;
};

void register_settlement_screens();

}  // namespace reports

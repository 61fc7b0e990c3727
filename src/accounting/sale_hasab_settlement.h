#pragma once

#include <memory>

#include "accounting/unsettled_query.h"
#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class lookup_combo;
}

namespace accounting {

// `sale_hasab_return`: the final sales returns up to `mdate1`, one row per returned invoice
// number, buyer and kind, with the returned amount, what was received and paid against the
// returns and what remains; settled rows stay in the list.
class sale_hasab_return : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_hasab_return(session_state& s, QWidget* parent = nullptr);

    void filter_letter(const QString& letter);
    QString open_person();
    const db::row_set& calculated() const { return rows_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo *person_ = nullptr, *agent_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr;
    QCheckBox *old_year_ = nullptr, *with_sanad_ = nullptr;
    db::row_set rows_;
};

// `sale_hasab_money_ok`: the final sales invoices up to `mdate1` with their totals and remaining
// amounts, each with its settlement mark, which the user ticks or unticks and saves. The save is
// refused when an invoice changed since the list was calculated.
class sale_hasab_money_ok : public reports::report_frame {
    Q_OBJECT
public:
    explicit sale_hasab_money_ok(session_state& s, QWidget* parent = nullptr);

    unsettled_filter filters() const;
    // m_update: writes the marks. Returns false when nothing was written.
    bool save();
    // SSCommand2: every row takes the current row's mark, after the question.
    void copy_mark();
    void set_mark(int row, bool settled);
    bool mark(int row) const;
    // Marks changed since the calculation or the last save: closing the screen asks first.
    bool has_unsaved_edits() const override;
    bool may_close_at_exit() override;
    // The rows of the printed list as the last calculation read them: serial, factor, date,
    // stock, person (the buyer's name), person_sale (empty), center, amount, mandeh, ok, mok
    // ("بله" for a settled one).
    const db::row_set& work_rows() const { return work_; }

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    void show_rows(std::shared_ptr<db::row_set> rows);

    lookup_lists lists_;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    QLineEdit *person_code_ = nullptr, *person_name_ = nullptr, *serial1_ = nullptr, *serial2_ = nullptr;
    QComboBox *money_ok_ = nullptr, *sort_ = nullptr;
    QCheckBox *with_sanad_ = nullptr, *new_year_ = nullptr;
    std::shared_ptr<db::row_set> rows_;  // the last calculation, as read
    db::row_set work_;
    std::vector<bool> baseline_;    // the marks as calculated or last saved
    unsettled_filter calculated_;  // the filters of the last calculation
    bool with_next_year_ = false;
};

}  // namespace accounting

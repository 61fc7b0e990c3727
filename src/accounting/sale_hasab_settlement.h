#pragma once

#include <memory>

#include "accounting/unsettled_query.h"
#include "library/lookup_catalogue.h"
#include "reports/report_frame.h"
#include "reports/settlement_frame.h"

class QCheckBox;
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

// `sale_hasab_money_ok` on the settlement frame: the final sales invoices of the buyers.
class sale_hasab_money_ok : public reports::settlement_frame {
    Q_OBJECT
public:
    explicit sale_hasab_money_ok(session_state& s, QWidget* parent = nullptr);

    unsettled_filter filters() const;
    // The rows of the printed list (work_rows()): serial, factor, date, stock, person (the
    // buyer's name), person_sale (empty), center, amount, mandeh, ok, mok ("بله" for a settled
    // one).

protected:
    calc_job calculation(std::optional<db::connection_params> next_year) override;
    std::vector<qint64> write_marks(db::connection& c, int company, db::connection* next_year) override;

private:
    unsettled_filter calculated_;  // the filters of the last calculation
};

}  // namespace accounting

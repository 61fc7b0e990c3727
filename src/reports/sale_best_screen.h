#pragma once

#include "reports/report_frame.h"

class QComboBox;
class QLineEdit;

namespace reports {

// The rankings `sale_best_Part` (items by the quantity sold) and `sale_best_person` (buyers by the
// goods amount bought) of a period, keeping the first N rows (N typed, 10 at opening).
class sale_best_screen : public report_frame {
    Q_OBJECT
public:
    enum class kind { parts, persons };
    sale_best_screen(session_state& s, kind k, QWidget* parent = nullptr);
    // N as the box holds it: a typed decimal rounded to whole, an empty box 0.
    int count() const;

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    kind kind_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    QLineEdit* number_ = nullptr;
};

// The stock of each warehouse valued at the items' recorded sale price `sale_inv_stock_price` or
// at their last sale price `sale_inv_stock_last_price`, up to a date, with the total under the
// grid.
class sale_inv_stock_screen : public report_frame {
    Q_OBJECT
public:
    sale_inv_stock_screen(session_state& s, bool last_price, QWidget* parent = nullptr);

protected:
    calc_job prepare_calc() override;
    void clear_filters() override {}

private:
    bool last_price_;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
    QLineEdit* pattern_ = nullptr;
};

// Registers the four screens and declares their layouts.
void register_best_screens();

}  // namespace reports

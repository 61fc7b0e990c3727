#pragma once

#include "reports/described_report.h"

namespace reports {

// The rankings `sale_best_Part` (items by the quantity sold) and `sale_best_person` (buyers by the
// goods amount bought) of a period, keeping the first N rows (N typed, 10 at opening).
class sale_best_screen : public described_report {
    Q_OBJECT
public:
    enum class kind { parts, persons };
    sale_best_screen(session_state& s, kind k, QWidget* parent = nullptr);
    static report_description description(kind k);
    // N as the box holds it: a typed decimal rounded to whole, an empty box 0.
    int count() const;
    static int count(const QString& typed);
};

// The stock of each warehouse valued at the items' recorded sale price `sale_inv_stock_price` or
// at their last sale price `sale_inv_stock_last_price`, up to a date, with the total under the
// grid.
report_description sale_inv_stock_report(bool last_price);

}  // namespace reports

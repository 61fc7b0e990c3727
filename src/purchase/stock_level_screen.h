#pragma once

#include "library/lookup_catalogue.h"
#include "purchase/stock_level_queries.h"
#include "reports/report_frame.h"

class QComboBox;
class QPushButton;

namespace widgets {
class lookup_combo;
}

namespace purchase {

// `stock_min_stk`, `stock_max_stk` and `stock_limit_stk`: the items whose stock over a period
// has reached their minimum stock, their maximum stock or their reorder point, for a warehouse,
// an item class and an item group; the minimum-stock and reorder-point screens also raise one
// purchase request from the rows listed (m_request).
class stock_level_screen : public reports::report_frame {
    Q_OBJECT
public:
    stock_level_screen(session_state& s, stock_level_kind kind, QWidget* parent = nullptr);

    stock_level_filter filters() const;
    // Raises the purchase request from the rows on screen, after the question; returns its serial
    // (0 when nothing was written).
    qint64 raise_request();

protected:
    calc_job prepare_calc() override;
    void clear_filters() override;

private:
    void load();
    void show_rows(const db::row_set& rows);

    stock_level_kind kind_;
    lookup_lists lists_;
    widgets::jalali_date_edit *date1_ = nullptr, *date2_ = nullptr;
    widgets::lookup_combo* stock_ = nullptr;
    QComboBox *tabag_ = nullptr, *group_ = nullptr;
};

// Registers the three screens (opened from the purchase report tree).
void register_stock_level_screens();

}  // namespace purchase

#pragma once

#include <QHash>

#include "library/lookup_catalogue.h"
#include "stock/barcode_collector_frame.h"

class QCheckBox;

namespace widgets {
class grid_drop_down;
}

namespace stock {

// The joined unit-barcode collector: one unit barcode a row, the row's item picked from the
// item lists once "انتقال بارکدها" is cleared; the aggregation joins each item's barcodes with
// ";" and counts its units, and the hand-over gives one invoice line per row with the joined
// barcodes in the line's unit serials.
class stock_barcode4 : public barcode_collector_frame {
    Q_OBJECT
public:
    explicit stock_barcode4(session_state& session, QWidget* parent = nullptr);

    std::vector<barcode::joined_row> rows() const;
    void set_rows(const std::vector<barcode::joined_row>& rows);

    void enter_items();  // `only_barcode` cleared: items and quantities may be typed
    void aggregate() override;
    void hand_over() override;

private:
    void cell_edited(int row, const QString& column);
    void rows_moved() override;
    void take_item(widgets::grid_drop_down* list);

    QCheckBox* only_barcode_ = nullptr;
    widgets::grid_drop_down *by_code_ = nullptr, *by_name_ = nullptr;
    lookup_lists lists_;
    QHash<int, QString> quantities_;  // each row's quantity as last counted in the total
};

}  // namespace stock

#pragma once

#include "stock/barcode_collector_frame.h"

namespace stock {

// The barcode-pair collector: each row holds the two codes of one unit, the item's code
// (beginning with G) and the unit's own code (beginning with N), in either order; the item is
// found by its G code, and the hand-over gives one invoice line per item with the number of its
// units and their N codes in the line's unit serials.
class stock_barcode3 : public barcode_collector_frame {
    Q_OBJECT
public:
    explicit stock_barcode3(session_state& session, QWidget* parent = nullptr);

    std::vector<barcode::pair_row> rows() const;
    void set_rows(const std::vector<barcode::pair_row>& rows);

    void code_edited(int row, const QString& column);
    void count_total();  // when the grid loses the focus
    void hand_over() override;
};

}  // namespace stock

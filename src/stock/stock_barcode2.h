#pragma once

#include <QDialog>

#include "stock/barcode/package_collector.h"

class QLineEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
}

namespace stock {

// The GS1 and HIBC collector "جمع آوري اطلاعات از طريق باركد ": packages are scanned into the
// grid, up to two codes a row; each code is read as it is left, the item found by its reference,
// and the rows handed over to the invoice screen that opened the collector (a `sale_sanad` or
// `kharid_sanad` among its parents) as one line per item, batch and dates.
class stock_barcode2 : public QDialog {
    Q_OBJECT
public:
    explicit stock_barcode2(session_state& session, QWidget* parent = nullptr);

    // The kind of document that opened the collector: 4 sales invoice, 3 purchase invoice, 0 none.
    int barcode_source() const;

    std::vector<barcode::package_row> rows() const;
    void set_rows(const std::vector<barcode::package_row>& rows);

    void read_code(int row, const QString& column);  // `parse_barcode` of a code cell
    void aggregate();                                // SSCommand1
    void hand_over();                                // Command1
    void count_total();                              // when the grid loses the focus

protected:
    void showEvent(QShowEvent* e) override;

private:
    session_state& session_;
    widgets::data_grid* grid_ = nullptr;
    QLineEdit* sum_quantity_ = nullptr;
};

void register_barcode_screens();

}  // namespace stock

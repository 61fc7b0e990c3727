#pragma once

#include <QHash>

#include "stock/barcode_collector_frame.h"

class QCheckBox;
class QLineEdit;

namespace stock {

// The text-file collector: the codes of a data collector's text file (a code and a quantity a
// record, or one code a line) are copied into the list, each looked up among the items, added
// up per code and handed over to the invoice as item, name and quantity.
class stock_barcode1 : public barcode_collector_frame {
    Q_OBJECT
public:
    explicit stock_barcode1(session_state& session, QWidget* parent = nullptr);

    std::vector<barcode::file_row> rows() const;
    void set_rows(const std::vector<barcode::file_row>& rows);

    void copy_file();  // mview
    void aggregate() override;
    void hand_over() override;

private:
    void choose_file();
    void cell_edited(int row, const QString& column);
    void remember_quantities();
    void rows_moved() override { remember_quantities(); }

    QLineEdit* file_path_ = nullptr;
    QCheckBox* only_barcode_ = nullptr;
    barcode::file_row row_at(int r) const;
    QHash<int, QString> quantities_;  // each row's quantity as last counted in the total
};

}  // namespace stock

#pragma once

#include <QDialog>
#include <vector>

#include "platform/widgets/grid_column.h"
#include "stock/barcode/unit_collectors.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct session_state;

namespace widgets {
class data_grid;
}

namespace stock {

// What a collector does at opening when its grid layout file is not in the user's layout folder:
// saves the grid's own layout under that name, or leaves the folder as it is.
enum class missing_layout { saved, left };

// What the barcode collectors `stock_barcode1`, `stock_barcode3` and `stock_barcode4` share: the
// caption, the grid `SSDBGrid1` (its layout kept in the user's layout folder), the buttons to
// aggregate, insert a row, delete the chosen rows, hand the rows over and close, the total
// `sum_quantity`, the placement, the barcode lookup and the invoice screen that receives the
// lines. Each collector adds its controls and its rules.
class barcode_collector_frame : public QDialog {
    Q_OBJECT
public:
    // The kind of document that opened the collector: 4 sales invoice, 3 purchase invoice, 0 none.
    int barcode_source() const;

    widgets::data_grid* grid() const { return grid_; }
    QString total_text() const;

    virtual void aggregate() {}  // SSCommand1
    virtual void hand_over() = 0;  // Command1

protected:
    barcode_collector_frame(session_state& session, const QString& name, std::vector<widgets::grid_column> columns,
                            int top_divisor, missing_layout missing, QWidget* parent);

    // The rows of the grid, each as its cells in column order. The wholly blank rows at the end
    // are left out (the row that typing goes on into is no data); a blank row inserted among
    // the others stays, so that the checks refuse it as an unidentified row.
    std::vector<QStringList> grid_rows() const;
    void set_grid_rows(const std::vector<QStringList>& rows);

    // The one item of the company with this barcode.
    barcode::found_item lookup(const QString& code) const;

    // Hand-over steps: the refusal of a row (it becomes current), the question, the lines
    // appended to the invoice's line grid with its repainting off, the notice and the closing.
    void refuse_row(const barcode::row_refusal& r);
    bool confirm_hand_over();
    void append_to_invoice(const QStringList& lines);
    void finish_hand_over();

    // After a row was inserted or deleted.
    virtual void rows_moved() {}

    void set_total_text(const QString& text);
    void showEvent(QShowEvent* e) override;

    session_state& session_;
    QVBoxLayout* top_ = nullptr;  // where a collector puts its own controls, above the grid
    QHBoxLayout* buttons_ = nullptr;

private:
    void delete_chosen_rows();

    widgets::data_grid* grid_ = nullptr;
    QLineEdit* sum_quantity_ = nullptr;
    int top_divisor_ = 4;
};

// What every collector's window does at opening: the grid takes its layout from `name`.grd in the
// user's layout folder when the file is there; and the pictures of the row buttons, the hand-over
// and the close.
void keep_collector_layout(const session_state& session, widgets::data_grid* grid, const QString& name,
                           missing_layout missing);
void show_collector_pictures(QPushButton* insert_row, QPushButton* del_row, QPushButton* ok, QPushButton* close);

// Registers `stock_barcode1`, `stock_barcode3` and `stock_barcode4` with the screens that can be
// opened by name.
void register_unit_collectors();

}  // namespace stock

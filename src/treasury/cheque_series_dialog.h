#pragma once

// The serial cheque dialog `nagad_sanad_check_serial`: a run of received cheques with
// consecutive numbers and shared data, built in a grid of its own, corrected there, and handed
// over to the end of the received-cheque screen's cheque grid. It writes nothing to the
// database; the rows are stored when the document is saved on that screen.

#include <QDialog>
#include <vector>

#include "platform/widgets/data_grid.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace treasury {

struct account_choice;

// The captions over the first twelve columns of a cheque grid, which the series grid and the
// received-cheque screen's cheque grid share: the cheque, its state and its further details.
std::vector<widgets::data_grid::column_group> cheque_column_groups();

class cheque_series_dialog : public QDialog {
    Q_OBJECT
public:
    // `cash_boxes`: the company's cash boxes; `target`: the cheque grid the rows go to.
    cheque_series_dialog(const std::vector<account_choice>& cash_boxes, widgets::data_grid* target,
                         QWidget* parent = nullptr);

    // `SSCommand3`: builds the run into the dialog's grid (a refusal is shown, the grid kept).
    void build_run();
    // `Command1`: asks, appends the grid's rows to the target grid and closes.
    void hand_over();

private:
    widgets::data_grid* target_;
    QLineEdit* first_ = nullptr;
    QLineEdit* last_ = nullptr;
    QLineEdit* money_ = nullptr;
    widgets::jalali_date_edit* due_ = nullptr;
    QLineEdit* situation_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::lookup_combo* bank_list_ = nullptr;
    QString picked_bank_;  // `MBANK`: the text of the cash box last picked
    QLineEdit* bank_ = nullptr;
    QLineEdit* shoab_ = nullptr;
    QLineEdit* number_hasab_ = nullptr;
    QLineEdit* sorat_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QCheckBox* city_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
};

}  // namespace treasury

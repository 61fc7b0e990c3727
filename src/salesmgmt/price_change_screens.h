#pragma once

// The bulk product price change `sale_price_adding`: filters over the price announcement rows,
// the list of the rows selected (what the change will touch), and the change by an amount and a
// percentage, added or taken, written in one transaction.

#include <QWidget>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

class price_adding_screen : public QWidget {
    Q_OBJECT
public:
    explicit price_adding_screen(session_state& s, QWidget* parent = nullptr);

    // The buttons' handlers.
    void select_rows();
    void apply_change();
    void clear_filters();

    widgets::data_grid* rows_grid() const { return grid_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    session_state& s_;
    lookup_lists lookups_;
    widgets::data_grid* grid_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* onvan_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    QLineEdit* serial1_ = nullptr;
    QLineEdit* serial2_ = nullptr;
    widgets::jalali_date_edit* date1_ = nullptr;
    widgets::jalali_date_edit* date2_ = nullptr;
    QRadioButton* increase_ = nullptr;
    QRadioButton* decrease_ = nullptr;
    QLineEdit* percent_ = nullptr;
    QLineEdit* money_ = nullptr;
};

// Registers the price-change screens under their names.
void register_price_change_screens();

}  // namespace salesmgmt

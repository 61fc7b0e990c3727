#pragma once

#include <QWidget>

#include "masterdata/base_data/seller_control_store.h"

class QCheckBox;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace masterdata::base_data {

// Seller control `sale_control_center`: users of the sales side bound to one centre.
class seller_control_screen : public QWidget {
    Q_OBJECT
public:
    explicit seller_control_screen(session_state& s, QWidget* parent = nullptr);

    std::vector<seller_control_row> grid_rows() const;
    widgets::data_grid* grid() const { return grid_; }
    bool save();  // `Command1`

private:
    void load();

    session_state& s_;
    QString seen_;  // digest of the stored list when it was read
    bool loaded_ = false;  // the stored list was read
    master_context ctx_;
    widgets::data_grid* grid_;
    widgets::grid_drop_down *users_, *centres_, *yes_no_;
    QCheckBox* mactive_;
};

}  // namespace masterdata::base_data

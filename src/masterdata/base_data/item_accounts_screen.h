#pragma once

#include <QWidget>

#include "masterdata/base_data/item_accounts_store.h"

class QComboBox;
class QLineEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
}

namespace masterdata::base_data {

// Ledger accounts per item: `sale_part_factor` (the sales pair) and `kharid_part_factor` (the
// purchase pair). Items are loaded by class, group, code pattern or mix; the pairs are typed
// or copied onto every row and saved together.
class item_accounts_screen : public QWidget {
    Q_OBJECT
public:
    item_accounts_screen(session_state& s, item_account_side side, QWidget* parent = nullptr);

    void calc();         // `m_calc`
    void copy_to_all();  // `SSDBCommand1`
    bool save();         // `m_update`
    widgets::data_grid* grid() const { return grid_; }

private:
    std::vector<item_account_row> grid_rows() const;

    session_state& s_;
    item_account_side side_;
    master_context ctx_;
    QComboBox *tabag_, *group_, *mix_;
    QLineEdit* pattern_;
    widgets::data_grid* grid_;
    QPushButton* update_;
};

}  // namespace masterdata::base_data

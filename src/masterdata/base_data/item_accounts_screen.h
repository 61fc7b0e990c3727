#pragma once

#include <QWidget>
#include <optional>

#include "library/lookup_catalogue.h"
#include "masterdata/base_data/item_accounts_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
class lookup_combo;
}

namespace masterdata::base_data {

// Ledger accounts per item: `sale_part_factor` (the sales pair) and `kharid_part_factor` (the
// purchase pair). Items are loaded by class, group, code pattern or mix; the pairs are typed or
// picked from the account drop-downs of the grid's two account columns (a typed code must be an
// open account of its list), or copied onto every row, and saved together.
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
    // The check of a cell of `list` when it is left: false (after the message) refuses it.
    bool accept_account(widgets::grid_drop_down* list, const QString& typed);
    // The general, ledger and detail account names of the current row.
    void show_names();

    session_state& s_;
    item_account_side side_;
    master_context ctx_;
    QComboBox *tabag_, *group_;
    widgets::lookup_combo* mix_;
    QLineEdit* pattern_;
    widgets::data_grid* grid_;
    lookup_lists lists_;
    widgets::grid_drop_down *moein_list_, *taf_list_;
    QLabel *col_name_, *moein_name_, *taf_name_;
    int general_width_ = 0;
    // The mix last picked from its list (its serial and name); a typed name stands only as that.
    std::optional<qint64> chosen_mix_;
    QString chosen_mix_name_;
    QPushButton* update_;
};

}  // namespace masterdata::base_data

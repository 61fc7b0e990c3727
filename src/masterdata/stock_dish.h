#pragma once

#include <QWidget>

#include "library/session_state.h"
#include "masterdata/stock_dish_store.h"

class QTabWidget;

namespace widgets {
class data_grid;
}

namespace masterdata {

// The screen "تعريف مشخصه & انبارداري": the two lists of item attributes, each saved whole by its
// own button.
class stock_dish : public QWidget {
    Q_OBJECT
public:
    explicit stock_dish(session_state& session, QWidget* parent = nullptr);

    // Saves list 1 (kind 94) or list 2 (kind 93) from its grid.
    void save_list(int kind);
    widgets::data_grid* grid(int kind) const { return kind == attribute1_kind ? grid1_ : grid2_; }

private:
    void load_list(int kind);

    stock_dish_store store_;
    QTabWidget* tabs_;
    widgets::data_grid* grid1_;
    widgets::data_grid* grid2_;
    QString fingerprint1_, fingerprint2_;
    bool loaded1_ = false, loaded2_ = false;
};

}  // namespace masterdata

#pragma once

// The raw-material screens of the sales prices: the share percentages `sale_MAVAD` (for each
// sellable product, the raw materials it contains and each one's share of its sale price) and
// the raw-material price change `sale_price_add` (materials with an increase or a decrease
// percentage rolled, under the chosen sales titles, into the announced prices of the products
// that contain them, in one transaction).

#include <QWidget>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"

class QComboBox;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace salesmgmt {

class material_shares_screen : public QWidget {
    Q_OBJECT
public:
    explicit material_shares_screen(session_state& s, QWidget* parent = nullptr);

    // The buttons' handlers: the product list by class and group, the save of the shares.
    void list_products();
    void save();
    // The shares of the product on the current row of the product grid.
    void show_shares();

    widgets::data_grid* products_grid() const { return products_; }
    widgets::data_grid* shares_grid() const { return shares_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    QString current_product() const;

    session_state& s_;
    lookup_lists lookups_;
    widgets::data_grid* products_ = nullptr;
    widgets::data_grid* shares_ = nullptr;
    QComboBox* tabag_ = nullptr;
    QComboBox* band_ = nullptr;
    QString shown_;  // the product whose shares the share grid holds
};

class material_price_screen : public QWidget {
    Q_OBJECT
public:
    explicit material_price_screen(session_state& s, QWidget* parent = nullptr);

    void all_titles();
    void apply_change();

    widgets::data_grid* materials_grid() const { return materials_; }
    widgets::data_grid* titles_grid() const { return titles_; }

protected:
    void changeEvent(QEvent* e) override;

private:
    session_state& s_;
    lookup_lists lookups_;
    widgets::data_grid* materials_ = nullptr;
    widgets::data_grid* titles_ = nullptr;
    widgets::grid_drop_down* title_list_ = nullptr;
};

void register_raw_material_screens();

}  // namespace salesmgmt

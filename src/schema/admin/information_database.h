#pragma once

#include <QDialog>

struct session_state;

namespace widgets {
class data_grid;
}

namespace schema::admin {

// Every user table of the fiscal-year database with its number of rows, in table-name order.
// A table that cannot be counted shows the reason in place of its count; the others still fill.
class information_database : public QDialog {
public:
    explicit information_database(session_state& s, QWidget* parent = nullptr);
    void fill();
    widgets::data_grid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    session_state& s_;
    widgets::data_grid* grid_;
};

}  // namespace schema::admin

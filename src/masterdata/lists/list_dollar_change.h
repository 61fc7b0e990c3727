#pragma once

#include <QWidget>

#include "masterdata/lists/dollar_change_store.h"

class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace masterdata::lists {

// Conversion factors between the company's currencies: first currency, factor, "=", second
// currency per row, saved as a whole; stays open after a save.
class list_dollar_change : public QWidget {
    Q_OBJECT
public:
    explicit list_dollar_change(session_state& s, QWidget* parent = nullptr);

    std::vector<dollar_change_row> grid_rows() const;
    bool save();  // the `Command1` button; true when saved
    widgets::data_grid* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();

    session_state& s_;
    widgets::data_grid* grid_;
    widgets::grid_drop_down* currencies1_;
    widgets::grid_drop_down* currencies2_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* help_;
};

}  // namespace masterdata::lists

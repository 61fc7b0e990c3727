#pragma once

#include <QWidget>

#include "library/lookup_catalogue.h"
#include "platform/db/row_set.h"
#include "shell/toolbar_screen.h"

class QLabel;
class QPushButton;
struct session_state;

namespace widgets {
class data_grid;
}

namespace reports {

// The purchase forecast `kharid_bojeh`: the company's forecast lines in one editable grid (item by
// code or name, centre, project, quantity, fee and amount, each of the last two worked out from
// the other), with the quantity and amount totals under the grid. Saving replaces the stored
// forecast with the grid's lines; the printed list shows the forecast as last read.
class kharid_bojeh_screen : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    explicit kharid_bojeh_screen(session_state& s, QWidget* parent = nullptr);

    widgets::data_grid* lines() const { return grid_; }
    // The forecast as last read from the database (at opening and after each save).
    const db::row_set& stored() const { return stored_; }
    // Reads the stored forecast into the grid.
    void swap();
    // The `ok` button: stores the grid's lines. Returns whether they were stored.
    bool save();
    void insert_line();
    // Deletes the selected lines after the user's confirmation.
    void delete_lines();
    void update_totals();

    bool has_unsaved_edits() const override { return dirty_; }
    bool may_close_at_exit() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void edited(int row, const QString& column);
    void place_totals();

    session_state& s_;
    widgets::data_grid* grid_;
    QPushButton *ok_, *close_;
    QLabel *sum_quantity_, *sum_amount_;
    QWidget* strip_;
    lookup_lists lookups_;
    db::row_set stored_;
    QString seen_;         // the digest of the stored forecast as last read or saved
    bool loaded_ = false;  // the stored forecast was read: only then may the grid replace it
    bool dirty_ = false;
};

}  // namespace reports

#pragma once

#include <QWidget>

#include "masterdata/base_data/base_queries.h"

class QComboBox;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace masterdata::base_data {

// The activity-log viewers `sale_carbar_control` and `kharid_carbar_control`: the log rows of
// the active company between two dates, of one user or of all, in time order. Log rows are
// never changed or deleted here.
class activity_log_screen : public QWidget {
    Q_OBJECT
public:
    activity_log_screen(session_state& s, log_side side, QWidget* parent = nullptr);

    void set_dates(const QString& from, const QString& to);
    void choose_user(const QString& name);  // empty: all users
    void calc();                            // the `m_calc` button
    void print_log();                       // the toolbar's print: the printed log of the rows shown
    widgets::data_grid* grid() const { return grid_; }
    // The rows shown, in the grid's order, under the log's own field names (the printed log's).
    db::row_set shown_rows() const;

private:
    QString grid_file() const;  // the saved grid layout in the report-layout folder
    session_state& s_;
    log_side side_;
    widgets::jalali_date_edit *from_, *to_;
    QComboBox* users_;
    widgets::data_grid* grid_;
};

}  // namespace masterdata::base_data

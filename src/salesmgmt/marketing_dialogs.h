#pragma once

#include <QDialog>

#include "library/lookup_catalogue.h"

class QCheckBox;
class QLabel;
struct session_state;

namespace widgets {
class data_grid;
class grid_drop_down;
}  // namespace widgets

namespace salesmgmt {

// `sale_bazar_today`: the contacts whose next follow-up falls on a day, for one marketer; the
// ticked customers go back to the marketing screen's contact grid.
class follow_up_dialog : public QDialog {
    Q_OBJECT
public:
    follow_up_dialog(session_state& s, const QString& date, const QString& marketer, QWidget* parent = nullptr);
    widgets::data_grid* list() const { return list_; }
    // Ticks or clears the `mark` cell of a line.
    void toggle(int row);
    // The customers of the ticked lines, in list order.
    QStringList chosen() const;

private:
    widgets::data_grid* list_ = nullptr;
    QLabel* attach_ = nullptr;
};

// `sale_bazar_history`: every marketer's contacts with a customer.
class customer_history_dialog : public QDialog {
    Q_OBJECT
public:
    customer_history_dialog(session_state& s, const QString& customer, QWidget* parent = nullptr);
    widgets::data_grid* list() const { return list_; }

private:
    widgets::data_grid* list_ = nullptr;
    QLabel* attach_ = nullptr;
};

// `sale_control_bazar`: the ties of users to marketers and the screens each holds for, saved as
// one set per company.
class marketer_control_screen : public QDialog {
    Q_OBJECT
public:
    explicit marketer_control_screen(session_state& s, QWidget* parent = nullptr);
    widgets::data_grid* grid() const { return grid_; }
    // `Command1`: true when the set was saved.
    bool save();
    // `del_row`: removes the selected lines after asking.
    void delete_rows();

private:
    session_state& s_;
    lookup_lists lookups_;
    widgets::data_grid* grid_ = nullptr;
    QCheckBox* inactive_ = nullptr;
};

void register_marketing_dialogs();

}  // namespace salesmgmt

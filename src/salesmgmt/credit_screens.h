#pragma once

// The credit screens: the credit limits register `sale_atabar` (the buyers' five credit settings
// in one editable grid, saved together) and the credit approval `sale_atabar_set` (unapproved
// invoices or pro-formas approved against their holders' remaining credit).

#include <QWidget>
#include <vector>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"
#include "salesmgmt/credit_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

class credit_register_screen : public QWidget {
    Q_OBJECT
public:
    explicit credit_register_screen(session_state& s, QWidget* parent = nullptr);

    void search();
    void save();
    void copy_cell_to_column();
    void copy_row_to_all();
    void clear();
    // m_person: the current row's person in its master screen (when the user may open it); the
    // screen's name, or empty when nothing opened.
    QString open_person();
    widgets::data_grid* rows_grid() const { return grid_; }

private:
    std::vector<credit_settings> on_grid() const;

    session_state& s_;
    lookup_lists lookups_;
    std::vector<credit_settings> read_;  // the rows as the search read them
    widgets::data_grid* grid_ = nullptr;
    widgets::grid_drop_down* flags_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    QLineEdit* name_ = nullptr;
    QCheckBox* real_ = nullptr;
    QCheckBox* unreal_ = nullptr;
    QCheckBox* visitor_ = nullptr;
    QCheckBox* with_amount_ = nullptr;
    std::vector<QComboBox*> lists_;
};

class credit_approval_screen : public QWidget {
    Q_OBJECT
public:
    explicit credit_approval_screen(session_state& s, QWidget* parent = nullptr);

    void list();
    void approve();
    // The m_sanad button: opens the current row's invoice or pro-forma. Returns the screen.
    QString open_document();
    widgets::data_grid* rows_grid() const { return grid_; }
    // The position, from 0, of the grid's column named `column`.
    qint16 ret_col(const QString& column) const;

private:
    session_state& s_;
    lookup_lists lookups_;
    std::vector<approval_row> rows_;
    widgets::data_grid* grid_ = nullptr;
    widgets::grid_drop_down* buyers_ = nullptr;
    widgets::grid_drop_down* agents_ = nullptr;
    widgets::jalali_date_edit* date1_ = nullptr;
    widgets::jalali_date_edit* date2_ = nullptr;
    QLineEdit* serial1_ = nullptr;
    QLineEdit* serial2_ = nullptr;
    widgets::lookup_combo* person_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    QCheckBox* pish_ = nullptr;
};

// The credit control per user `sale_atabar_control`: the users and the buyers and agents whose
// credit each handles, one editable grid filled only from its drop-downs, saved as a whole.
class credit_control_screen : public QWidget {
    Q_OBJECT
public:
    explicit credit_control_screen(session_state& s, QWidget* parent = nullptr);

    void save();
    void delete_rows();
    widgets::data_grid* rows_grid() const { return grid_; }

private:
    std::vector<credit_control_row> on_grid() const;

    session_state& s_;
    lookup_lists lookups_;
    std::vector<credit_control_row> read_;  // the assignments as the screen read them
    widgets::data_grid* grid_ = nullptr;
};

void register_credit_screens();

}  // namespace salesmgmt

#pragma once

#include <QWidget>

#include "library/session_state.h"

class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace session {

// The user-activity viewer: the audit rows of a date range, optionally of one user.
class carbar_control : public QWidget {
    Q_OBJECT
public:
    explicit carbar_control(session_state& state, QWidget* parent = nullptr);
    bool refused() const { return refused_; }
    void m_calc();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load_layout();

    session_state& state_;
    bool refused_ = false;
    widgets::jalali_date_edit* mdate1;
    widgets::jalali_date_edit* mdate2;
    widgets::lookup_combo* list_carbar;
    widgets::data_grid* SSDBGrid1;
};

}  // namespace session

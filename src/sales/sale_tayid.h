#pragma once

#include <QDialog>

struct session_state;

namespace widgets {
class data_grid;
}

namespace sales {

// The approvers of the printed sales invoice and pro-forma sheets "تاييد كنندگان برگه هاي فاكتور و
// پيش فاكتور فروش": one row per approver (name and title), at least three rows shown; saving
// replaces the company's list with every row shown.
class sale_tayid : public QDialog {
    Q_OBJECT
public:
    explicit sale_tayid(session_state& session, QWidget* parent = nullptr);
    // `Command1`: saves the rows and closes; on an error the dialog stays open as it was.
    void save();

private:
    session_state& session_;
    widgets::data_grid* grid_ = nullptr;
};

}  // namespace sales

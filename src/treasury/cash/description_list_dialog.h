#pragma once

// The standard descriptions of treasury documents (`nagad_list_babat`): a one-column grid the
// user edits freely and saves as a whole (a repeated text refuses the save). The cash and cheque
// screens offer the saved list in their description box.

#include <QDialog>

struct session_state;

namespace widgets {
class data_grid;
}

namespace treasury {

void register_description_list_dialog();

class description_list_dialog : public QDialog {
    Q_OBJECT
public:
    description_list_dialog(session_state& session, QWidget* parent = nullptr);

    // `Command1`: saves the list and closes; a refusal keeps the dialog open.
    void save();

private:
    session_state& session_;
    widgets::data_grid* grid_ = nullptr;
};

}  // namespace treasury

#pragma once

// The standard descriptions of treasury documents (`nagad_list_babat`): a one-column grid the
// user edits freely and saves as a whole (a repeated text refuses the save). The cash and cheque
// screens offer the saved list in their description box.

#include <QDialog>
#include <QString>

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

    // `Command1`: saves the list and closes; a refusal keeps the dialog open. A list another
    // user saved since the dialog read it is replaced only when the user agrees; a list that
    // could not be read is not saved at all (the button stays disabled).
    void save();

private:
    session_state& session_;
    widgets::data_grid* grid_ = nullptr;
    bool loaded_ = false;
    QString seen_;  // the digest of the stored list as it was read
};

}  // namespace treasury

#pragma once

#include "session/transfer/transfer_screen.h"

namespace widgets {
class lookup_combo;
}

namespace session::transfer {

// Transfer of the session company's base data into another company of the same database: every
// copied row carries the target company's code.
class new_year_company : public transfer_screen {
    Q_OBJECT
public:
    explicit new_year_company(session_state& s, QWidget* parent = nullptr);

    widgets::lookup_combo* company_list() const { return list_company_; }
    // Chooses the company of that code in the list, as a click on its row does.
    bool choose_company(int serial);

protected:
    void run_action() override;

private:
    widgets::lookup_combo* list_company_;
    QLineEdit* new_active_company_;
};

// The company list of the company and server screens: name and code, the name shown. Leaving it
// with a typed name that is not the chosen row's shows the invalid-entry message.
widgets::lookup_combo* company_box(QWidget* parent, QLineEdit* code_box);

}  // namespace session::transfer
